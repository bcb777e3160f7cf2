// The start of a modem game: the machine that chose the battle sends the
// game type and the file's name; the other checks that it has the same
// scenario, or stores the saved game it received; then both load the game
// and settle who moves.
//
// Every wait ends: the description screen's loop ends when that screen is
// done or the program quits, the waits for the peer are bounded, and a
// failed exchange ends the modem game and returns to the title.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

#include "TOLV/tolv_services.h"
#include "data/campaign_catalogue.h"
#include "modem/modem_clock.h"
#include "modem/modem_errors.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "modem/modem_peer_actions.h"
#include "modem/modem_play.h"
#include "modem/modem_session.h"
#include "data/save_state_block.h"
#include "data/campaign_database.h"
#include "screens/battle_selection.h"
#include "screens/map_view.h"
#include "shell/game_state.h"
#include "shell/nowait_message.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/system_message_box.h"

int gModemPollDisabled = 0;
int gModemScenarioBattle = -1;
ModemIdleHook gModemIdleHook = nullptr;

namespace {

constexpr int PHASE_DESCRIPTION = 992;
constexpr int MAX_SENT_NAME = 19;
constexpr int MAX_HELD_PACKETS = 16;
constexpr uint32_t KEEP_ALIVE_MS = 60000;
// A sender makes 12 attempts at a packet.
constexpr int MAX_RESENDS = 12;

int failed(const char *where, int code)
{
    close_nowait_message();
    modem_peer_lost(where, code);
    return 0;
}

// What the peer sent while this machine's player read the description
// page: answered at once, carried out once the game is loaded here.
ReceivedPacketRecord held_packets[MAX_HELD_PACKETS];
int num_held_packets = 0;
int held_reply = 0;

// One packet of the peer, if one waits: a disconnect is carried out, the
// rest is kept.
void hold_incoming_packet()
{
    if (!gModemLinkActive || !modem_port || SpaceUsedInRXBuffer(modem_port) <= 2)
        return;
    if (get_packet(0) != 0 || gLastAcceptedType < 0)
        return;
    gLastAcceptedType = -2;
    int type = gLastPacket.type;
    if (type == DISCONNECT_PACKET) {
        modem_packet_loop();
    } else if (type == REPLY_PACKET) {
        held_reply = 1;
    } else if (type != WAIT_FOR_NEXT_PACKET && num_held_packets < MAX_HELD_PACKETS) {
        held_packets[num_held_packets++] = gLastPacket;
    }
    clear_incoming_packet();
}

} // namespace

// The description screen (phase 992) until it is done; 0 when the program
// quits or the link went down meanwhile.
int run_modem_description_page()
{
    gModemDescDone = 0;
    gModemDescWait = 1;
    // The page shows the chosen battle (the list is read when there is none).
    int listed = find_listed_board_battle(SelectedBattle);
    if (listed >= 0)
        gScenarioListCurrent = listed;
    change_phase(PHASE_DESCRIPTION);
    int ok = 1;
    MSG msg;
    uint32_t last_sign = modem_now_ms();
    while (!gModemDescDone) {
        if (!modem_game) {
            ok = 0;
            break;
        }
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                ok = 0;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        // The peer may be done with its page and wait for this machine: what
        // it sends is answered and kept for the game loaded after this page;
        // the master's sign of life now and then keeps the slave's wait for
        // its reply going.
        ModemBusyCount++;
        hold_incoming_packet();
        if (modem_game && gModemMaster && modem_now_ms() - last_sign >= KEEP_ALIVE_MS) {
            last_sign = modem_now_ms();
            int result = transmit_packet(WAIT_FOR_NEXT_PACKET);
            if (result) {
                ModemBusyCount--;
                failed("In description page", result);
                ok = 0;
                break;
            }
        }
        if (ModemBusyCount > 0)
            ModemBusyCount--;
        music_refill();
        detect_edge_scroll();
        if (gModemIdleHook)
            gModemIdleHook();
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    gModemDescWait = 0;
    return ok;
}

namespace {

// The peer's next packet, whatever its type: a resend of the packet handled
// last (its good reply was lost) is answered by the receive and passed over.
// 0, or the code of the failed wait.
int wait_for_next_packet(int type)
{
    int result = 0;
    for (int resends = 0; resends <= MAX_RESENDS; resends++) {
        result = wait_for_packet_type(type);
        if (result || gLastPacket.sequence != gModemLastHandledSequence)
            return result;
        modem_log_message("We got a repeat packet of #=%d", gLastPacket.sequence);
    }
    return 3;
}

const char *name_after_last_backslash(const char *file)
{
    const char *slash = strrchr(file, '\\');
    return slash ? slash + 1 : file;
}


} // namespace

int take_held_reply()
{
    int had = held_reply;
    held_reply = 0;
    return had;
}

void carry_out_held_packets()
{
    int n = num_held_packets;
    num_held_packets = 0;
    for (int i = 0; i < n && modem_game; i++) {
        gLastPacket = held_packets[i];
        modem_packet_loop();
    }
}

void forget_held_packets()
{
    num_held_packets = 0;
    held_reply = 0;
}

void modem_return_to_title()
{
    if (CurrentPhase != 983)
        change_phase(PHASE_TITLE);
}

int send_filename_and_info(int kind, const char *file, const char *)
{
    if (!file)
        return 0;
    const char *name = name_after_last_backslash(file);
    int length = static_cast<int>(strlen(name));
    if (length == 0 || length > MAX_SENT_NAME) {
        system_message_box("The file name %s cannot be sent to the other machine.", name);
        return 0;
    }
    // The layer sends nothing outside a modem game: the game is one from
    // its first packet (the peer's becomes one with the game type).
    modem_game = 1;
    modem_packet_byte = GameType;
    int result = transmit_packet(GAME_TYPE_PACKET);
    if (result)
        return failed("In send_filename_and_info", result);
    char_ptr_data = name;
    result = transmit_packet(kind == MODEM_FILE_SAVED_GAME ? SAVED_GAME_PACKET : STANDARD_SCENARIO_PACKET);
    char_ptr_data = nullptr;
    if (result)
        return failed("In send_filename_and_info #1", result);

    nowait_message(0, 1, "Please wait -- File Transferring");
    if (kind != MODEM_FILE_SAVED_GAME) {
        modem_packet_value = file_xor_checksum(file);
        modem_packet_byte = 1;
        result = transmit_packet(SCENARIO_EXISTANCE_CHECK_PACKET);
        if (result)
            return failed("In send saved game", result);
        gScenarioExistsAnswer = 0;
        result = wait_for_next_packet(SCENARIO_EXISTANCE_REPLY_PACKET);
        if (result)
            return failed("In send saved game", result);
        modem_packet_loop();
        if (!modem_game && !gModemLinkActive) {
            close_nowait_message();
            return 0;  // the peer disconnected
        }
        // The next packets are this machine's again.
        modem_turnaround();
        if (!gScenarioExistsAnswer)
            return failed("In send saved game", 24);
    }
    close_nowait_message();
    return 1;
}

int start_modem_game_with_file(int kind, const char *file, const char *info)
{
    set_local_side_from_roles();
    if (!send_filename_and_info(kind, file, info))
        return 0;
    modem_game = 1;
    int loaded;
    if (kind != MODEM_FILE_SAVED_GAME) {
        // Quitting or a disconnect: the shutdown or the packet loop ends the game.
        if (!run_modem_description_page())
            return 0;
        loaded = peer_start_loaded_battle(file);
    } else {
        loaded = peer_start_game_from_file(file);
    }
    if (!loaded)
        return failed("In send_filename_and_info", 14);
    if (ModemTransferRole == 1 || ModemTransferRole == 2) {
        if (!handle_modem_syncing_after_file_transfer())
            return 0;
        if (ModemTransferRole == 1) {
            modem_wait_ms(500);
            int result = transmit_packet(FLAGS_PACKET_1);
            if (result)
                return failed("In send_filename_and_info", result);
        }
    }
    return 1;
}

void receive_modem_game(int type, const char *name)
{
    ModemTransferRole = 2;
    close_nowait_message();
    char stored[MAX_PATH] = "";
    int saved_game = type == SAVED_GAME_PACKET;
    if (saved_game) {
        nowait_message(0, 1, "Please wait -- File Transferring");
        gModemPollDisabled = 0;
        int result = store_received_saved_game(name, stored, sizeof stored);
        close_nowait_message();
        if (result) {
            failed("In get saved game #1", result);
            return;
        }
        set_local_side_from_roles();
        modem_game = 1;
    } else {
        gModemScenarioBattle = find_battle_by_file_name(name);
        if (gModemScenarioBattle >= 0)
            select_battle(0, 0, gModemScenarioBattle, 0);
        request_map_redraw(1);
        gScenarioExistsAnswer = 0;
        int result = wait_for_next_packet(SCENARIO_EXISTANCE_CHECK_PACKET);
        if (result) {
            failed("In get saved game #2", result);
            return;
        }
        if (gLastPacket.type == DISCONNECT_PACKET) {
            // The master left: nothing to tell it.
            close_nowait_message();
            modem_take_disconnect();
            return;
        }
        if (gLastPacket.type != SCENARIO_EXISTANCE_CHECK_PACKET) {
            system_message_box("We were expecting a saved game or standard scenario packet");
            failed(nullptr, 0);
            return;
        }
        modem_packet_loop();
        if (!modem_game && !gModemLinkActive)
            return;
        if (!gScenarioExistsAnswer) {
            failed("In get saved game #2", 24);
            return;
        }
        if (!run_modem_description_page())
            return;
    }
    if (ModemTransferRole != 2)
        return;
    // A scenario's battle (the one the name selected) starts as the title closes.
    int loaded = peer_close_title(saved_game);
    if (loaded && saved_game)
        loaded = peer_start_game_from_file(stored);
    if (!loaded) {
        failed("In get saved game #1", 13);
        return;
    }
    handle_modem_syncing_after_file_transfer();
}
