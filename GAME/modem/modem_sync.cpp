// The sides of a modem game and the synchronisation of the two machines.
//
// At a synchronisation point each machine sends 'c' (99) every few hundred
// milliseconds until it hears from the peer: a 'c' is answered with 'b' (98)
// and ends the wait, a 'b' ends it at once. So one lost byte costs a resend,
// not the whole wait. The bytes left over (resent 'c's, the answering 'b')
// are dropped from the head of the port when the wait ends; the packet
// receiver skips any that come later ahead of a packet. A packet that comes
// during the wait is a resend of one whose good reply was lost: it is
// answered, or the peer would wait for that reply and never come here. A
// disconnect ends the wait and the modem game.
#include <windows.h>

#include "modem/modem_clock.h"
#include "modem/modem_errors.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "modem/modem_port.h"
#include "modem/modem_session.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/nowait_message.h"
#include "shell/system_message_box.h"

namespace {

constexpr uint32_t SYNC_WAIT_MS = 300000;
constexpr uint32_t SYNC_LONG_WAIT_MS = 3000000;
constexpr uint32_t SYNC_RESEND_MS = 300;

void drop_sync_bytes_at_head()
{
    for (;;) {
        int ch = port_read_byte(modem_port);
        if (ch < 0)
            return;
        if (ch != SYNC_BYTE_SAME_POINT && ch != SYNC_BYTE_END) {
            port_unread_byte(modem_port, ch);
            return;
        }
    }
}

int sync_wait(int from_where, uint32_t limit_ms)
{
    if (!modem_game || !modem_port)
        return 1;
    ModemBusyCount++;
    if (TopLevelWindow)
        EnableWindow(TopLevelWindow, FALSE);
    int saved_chat = gChatAllowed;
    gChatAllowed = 0;
    int saved_cursor = gMouseCursorMode;
    gMouseCursorMode = MOUSE_MODE_WAIT;
    refresh_mouse_cursor();
    allow_incoming_packets = 1;
    modem_log_message("About to sync   from_where=%d   CurrentUnit=%d, EnemyUnit=%d", from_where,
                      CurrentUnit, EnemyUnit);

    modem_wait_ms(125);
    clear_modem_buffers();
    int exit_out = 0;
    int peer_left = 0;
    int found_empty = 0;
    uint32_t start = modem_now_ms();
    uint32_t last_sent = start - SYNC_RESEND_MS;
    while (modem_now_ms() - start < limit_ms) {
        if (modem_now_ms() - last_sent >= SYNC_RESEND_MS) {
            port_write_byte(modem_port, SYNC_BYTE_SAME_POINT);
            last_sent = modem_now_ms();
        }
        int ch = port_read_byte(modem_port);
        if (ch == SYNC_BYTE_SAME_POINT) {
            port_write_byte(modem_port, SYNC_BYTE_END);
            modem_wait_ms(25);
            modem_wait_ms(25);
            modem_wait_ms(100);
            exit_out = 1;
            break;
        }
        if (ch == SYNC_BYTE_END) {
            exit_out = 2;
            break;
        }
        if (ch == PACKET_SIG_1) {
            // The peer resends a packet whose good reply it missed, and
            // would never come to this point without an answer; or it left.
            int answer = answer_packet_in_sync();
            if (answer == 2 || answer == 3) {
                peer_left = answer == 3;
                exit_out = 2;
                break;
            }
            continue;
        }
        if (ch < 0) {
            found_empty = 1;
            modem_wait_ms(100);
        }
    }
    if (exit_out != 1 && !found_empty)
        modem_wait_ms(25);
    modem_wait_ms(125);
    modem_wait_ms(100);
    drop_sync_bytes_at_head();
    clear_modem_buffers();
    modem_log_message("After it exit_out=%d", exit_out);

    gMouseCursorMode = saved_cursor;
    refresh_mouse_cursor();
    gChatAllowed = saved_chat;
    if (TopLevelWindow)
        EnableWindow(TopLevelWindow, TRUE);
    if (ModemBusyCount > 0)
        ModemBusyCount--;
    if (peer_left)
        modem_take_disconnect();
    if (exit_out == 0) {
        system_message_box("Things have gone astray - Exit the program, write down what you were");
        system_message_box("doing and save the dump files, then give all this to Tech Support");
        system_message_box(" -- About to cleanup for Shutdown");
        // The peer is gone: this machine leaves the game for the title.
        modem_peer_lost(nullptr, 0);
    }
    return exit_out;
}

} // namespace

int local_side_for(int game_type, int master)
{
    if (game_type == 4)
        return master ? 0 : 1;
    if (game_type == 5)
        return master ? 1 : 0;
    return -1;
}

void set_local_side_from_roles()
{
    LocalSide = (gModemSlave && GameType == 4) || (gModemMaster && GameType == 5) ? 1 : 0;
}

int sync_up_with_peer(int from_where) { return sync_wait(from_where, SYNC_WAIT_MS); }
int sync_up_with_peer_long_wait(int from_where) { return sync_wait(from_where, SYNC_LONG_WAIT_MS); }

int handle_modem_syncing_after_file_transfer()
{
    nowait_message(0, 1, "Waiting for other machine to load and setup game");
    if (TopLevelWindow)
        EnableWindow(TopLevelWindow, FALSE);
    modem_game = 1;
    int result;
    if (gModemMaster) {
        result = transmit_packet(REPLY_PACKET);
        if (result) {
            close_nowait_message();
            modem_peer_lost("In #1-1 master sync", result);
            return 0;
        }
    } else {
        result = take_held_reply() ? 0 : wait_for_reply_packet();
        if (result == 8) {
            close_nowait_message();
            if (TopLevelWindow)
                EnableWindow(TopLevelWindow, TRUE);
            modem_take_disconnect();
            return 0;
        }
        if (result) {
            close_nowait_message();
            modem_peer_lost("In #2-1 master sync", result);
            return 0;
        }
    }
    AutoPlay = 0;
    LocalSide = 0;
    int side = local_side_for(GameType, gModemMaster);
    if (side < 0) {
        // Only types 4 and 5 are taken from the peer; a game loaded with any
        // other ends the link instead of asserting.
        system_message_box("This is not a modem save game");
        if (TopLevelWindow)
            EnableWindow(TopLevelWindow, TRUE);
        close_nowait_message();
        modem_peer_lost("In #1-1 master sync", 13);
        return 0;
    }
    if (CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF) {
        int to_move = CurrentPhase == PHASE_BATTLE_FIRST_HALF ? 0 : 1;
        LocalSide = side;
        AutoPlay = side == to_move ? 0 : 1;
    } else {
        system_message_box("Modem game saved during invalid phase");
    }
    if (TopLevelWindow)
        EnableWindow(TopLevelWindow, TRUE);
    close_nowait_message();
    // What the peer sent while this machine's player read the description.
    carry_out_held_packets();
    return 1;
}
