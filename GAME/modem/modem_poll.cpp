// The main loop's modem step: receives one packet when the port holds one
// and carries it out; the end of a lost link.
#include <windows.h>

#include "modem/modem_errors.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "modem/modem_port.h"
#include "modem/modem_session.h"
#include "shell/game_state.h"
#include "shell/video.h"

// Takes at most one packet per call, and only once more than two bytes are waiting: with 2 it
// returns, with 3 it reads. It does not look at ModemBusyCount, so loops already inside a modem
// routine can still receive through it.
void modem_poll_step()
{
    if (!gModemLinkActive || !modem_port || SpaceUsedInRXBuffer(modem_port) <= 2)
        return;
    // Packet handling can run message loops, so player input to the main window is held off until
    // the packet is carried out.
    if (TopLevelWindow)
        EnableWindow(TopLevelWindow, FALSE);
    int result = get_packet(0);
    if (result == 0)
        modem_packet_loop();
    else if (result != 22 && result != 10)
        report_modem_error(result, "In play_mode loop");
    if (TopLevelWindow)
        EnableWindow(TopLevelWindow, TRUE);
}

void modem_idle_poll()
{
    // modem_packet_loop raises ModemBusyCount while it works, so an idle poll from a nested
    // message loop cannot start a second packet over the first.
    if (VideoInProgress || gModemPollDisabled || ModemBusyCount > 0 || !gModemLinkActive)
        return;
    modem_poll_step();
}

void modem_peer_lost(const char *where, int code)
{
    if (code)
        report_modem_error(code, where);
    cleanup_chat_mode(0);
    // Calls transmit_packet directly, since send_action_to_peer would re-enter this routine if the
    // send failed.
    if (modem_port) {
        // The peer may still hear: it is told, once, without waiting.
        transmit_packet(DISCONNECT_PACKET);
        end_modem_game();
    }
    modem_game = 0;
    gModemLinkActive = 0;
    AutoPlay = 0;
    modem_return_to_title();
}

int send_action_to_peer(int type, const char *where)
{
    // Without a modem game this also gives 0, so callers need no separate case; non-zero means the
    // link has already been ended here.
    if (!modem_game || !modem_port)
        return 0;
    int result = transmit_packet(type);
    if (result)
        modem_peer_lost(where, result);
    return result;
}

void reset_modem_play_state()
{
    forget_held_packets();
    // With -1 a first packet numbered 0 is not dropped as a repeat.
    gModemLastHandledSequence = -1;
    gModemDescWait = 0;
    gModemDescDone = 0;
    gScenarioExistsAnswer = 0;
    gModemPollDisabled = 0;
    gOptionChangeAccepted = 0;
    gRemoteClick = 0;
    gRemoteClickHex = 0;
    gModemPacketWord = 0;
    gModemScenarioBattle = -1;
    gChatAllowed = 1;
    gChatOn = 0;
    gChatSettingUp = 0;
    gChatStarter = 0;
    gPeerChatAllowed = 0;
    gChatRemoteText[0] = 0;
    gWaitingForAnswer = 0;
}
