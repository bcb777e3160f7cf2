// The reset of all modem state at start-up.
#include <cstdio>
#include <cstring>

#include "modem/modem_config.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "modem/modem_session.h"

// Puts the link back to its unconnected state in one pass: flags, buffers and sequence memory
// first, then the port, and last the play state, settings and answer queue.
void modem_new_game_reset()
{
    memset(gLocalVersionText, 0, sizeof gLocalVersionText);
    memset(gPeerVersionText, 0, sizeof gPeerVersionText);
    // Gives "Test1.39"; accept_packet refuses a connection check whose text does not begin with
    // "Test".
    snprintf(gLocalVersionText, sizeof gLocalVersionText, "Test%.2f", 1.39);

    write_modem_log(MLOG_NEW_GAME, 0);
    write_click_log(-1, "START OF NEW GAME");

    gModemLinkActive = 0;
    ModemTransferRole = 0;
    clear_modem_buffers();
    gLastAcceptedType = -2;
    gReplyPacketFlag = 0;
    allow_incoming_packets = 1;
    gIncomingRefusals = 0;
    // This sets the last number to -1, so the next packet passes the sequence check whatever its
    // number.
    reset_receive_sequence();
    gModemMaster = 0;
    gModemSlave = 0;
    // A port left open would stay open with nobody to close it.
    if (modem_port)
        port_close(modem_port);
    modem_port = nullptr;
    link_established = 0;
    ModemBusyCount = 0;
    char_ptr_data = nullptr;

    reset_modem_play_state();
    load_modem_config();
    clear_modem_message_replies();
}
