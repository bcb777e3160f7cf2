// The packet loop: carries out the packet the peer sent last by calling the
// board model's own routines, so that both machines play the same game.
//
// Every value that becomes a game type, a side, an index, a hex, a choice or
// an answer is checked first, and a player's action is taken only while the
// peer's side is to move; anything else ends the link with
// MODEM_ERROR_BAD_PEER_VALUE instead of reaching a table or an assertion.
#include <cstdio>
#include <cstring>
#include <windows.h>

#include "board/board_tables.h"
#include "modem/modem_errors.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "modem/modem_peer_actions.h"
#include "modem/modem_play.h"
#include "modem/modem_port.h"
#include "modem/modem_replies.h"
#include "modem/modem_session.h"
#include "screens/map_view.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/menu_state.h"
#include "shell/nowait_message.h"
#include "shell/random.h"
#include "shell/system_message_box.h"

int gModemLastHandledSequence = -1;
int gScenarioExistsAnswer = 0;
int gOptionChangeAccepted = 0;
int gModemPacketWord = 0;
int gModemCombatWord = 0;

namespace {

constexpr int FIRST_REST_CHOICE = 1040;
constexpr int LAST_REST_CHOICE = 1044;
constexpr int LAST_SEED = 29999;
constexpr int LAST_MESSAGE_ID = 9999;
constexpr int LAST_ANSWER = 255;
constexpr UINT UM_CONNECT_SCREEN_REDRAW = 1281;
constexpr int PHASE_REASSIGN = 979;
constexpr int PHASE_REST_CHOICE = 990;
constexpr int PHASE_COMBAT_REPORT = 991;

int32_t data_word(int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++)
        v |= static_cast<uint32_t>(gLastPacket.data[offset + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// A value the peer cannot have meant: the link is not to be trusted.
void bad_peer_value(const char *what, int value)
{
    modem_log_message("Bad value from the peer: %s=%d", what, value);
    char where[96];
    snprintf(where, sizeof where, "In play_mode loop (%s=%d)", what, value);
    modem_peer_lost(where, MODEM_ERROR_BAD_PEER_VALUE);
}

// The value of an action packet's word (its type rides in the word too).
int action_value() { return tagged_word_value(gLastPacket.data); }

// A hex of the map in play (the scenario's columns and rows): the click
// handler takes no other, and the peer would wait for it in vain.
int check_hex(int hex)
{
    int cols = ScenarioData.x_hex > 0 && ScenarioData.x_hex <= BOARD_COLS ? ScenarioData.x_hex : BOARD_COLS;
    int rows = ScenarioData.y_hex > 0 && ScenarioData.y_hex <= BOARD_ROWS ? ScenarioData.y_hex : BOARD_ROWS;
    if (is_board_hexnum(hex) && hex / 100 < cols && hex % 100 < rows)
        return 1;
    bad_peer_value("hexnum", hex);
    return 0;
}

int check_current_unit()
{
    if (CurrentUnit >= 0 && CurrentUnit < NumOfUnitsOnBoard)
        return 1;
    bad_peer_value("CurrentUnit", CurrentUnit);
    return 0;
}

int check_rest_choice(int choice)
{
    if (choice >= FIRST_REST_CHOICE && choice <= LAST_REST_CHOICE)
        return 1;
    bad_peer_value("rest choice", choice);
    return 0;
}

int check_flag(const char *what, int value)
{
    if (value == 0 || value == 1)
        return 1;
    bad_peer_value(what, value);
    return 0;
}

// A game starts from the title: a game type or a file while a battle is
// played here would change the sides or the game under it.
int check_no_battle_running(int type)
{
    switch (CurrentPhase) {
    case PHASE_BATTLE_FIRST_HALF:
    case PHASE_BATTLE_SECOND_HALF:
    case PHASE_REASSIGN:
    case PHASE_REST_CHOICE:
    case PHASE_COMBAT_REPORT:
        bad_peer_value("start of a game during a battle, packet_type", type);
        return 0;
    default:
        return 1;
    }
}

// The actions of a player come only from the machine whose side is to move.
int check_peer_to_move(int type)
{
    if (modem_game && (CurrentPlayer == 0 || CurrentPlayer == 1) && LocalSide != CurrentPlayer)
        return 1;
    bad_peer_value("action of the side not to move, packet_type", type);
    return 0;
}

void toggle_resupply(int side)
{
    GameOptions.eot_resupply[side] = GameOptions.eot_resupply[side] ? 0 : 1;
    save_flags_cfg();
    update_menu_items();
}

void take_flags_packet()
{
    int level = gLastPacket.data[0];
    int los = gLastPacket.data[1];
    int fow = gLastPacket.data[2];
    int seed = data_word(3);
    if (level > 2) {
        bad_peer_value("play level", level);
        return;
    }
    if (!check_flag("LOS", los) || !check_flag("FOW", fow))
        return;
    if (seed < 0 || seed > LAST_SEED) {
        bad_peer_value("seed", seed);
        return;
    }
    GameOptions.play_level = static_cast<uint8_t>(level);
    GameOptions.LOS = static_cast<uint8_t>(los);
    GameOptions.FOW = static_cast<uint8_t>(fow);
    save_flags_cfg();
    set_random_seed(static_cast<uint32_t>(seed));
}

void take_message_box_choice()
{
    int answer = data_word(0);
    int id = data_word(4);
    // A button's id, or the id of a box's own answers ("Just Artillery"...).
    const int custom = answer >= 2345 && answer <= 2349;
    if (!custom && (answer < -1 || answer > LAST_ANSWER)) {
        bad_peer_value("answer", answer);
        return;
    }
    if (id < 0 || id > LAST_MESSAGE_ID) {
        bad_peer_value("message id", id);
        return;
    }
    gModemPacketWord = answer;
    gModemLastReplyId = id;
    if (!gWaitingForAnswer)
        queue_message_reply(id, answer);
}

} // namespace

void modem_take_disconnect()
{
    cleanup_chat_mode(0);
    nowait_message(0, 1, "Please wait -- Disconnecting");
    if (modem_port)
        end_modem_game();
    else
        modem_game = 0;
    gModemLinkActive = 0;
    close_nowait_message();
    if (gModemConnectWindow)
        SendMessageA(gModemConnectWindow, UM_CONNECT_SCREEN_REDRAW, 0, 0);
    modem_return_to_title();
}

void modem_packet_loop()
{
    ModemBusyCount++;
    if (gLastPacket.sequence == gModemLastHandledSequence) {
        modem_log_message("We got a repeat packet of #=%d", gLastPacket.sequence);
        clear_incoming_packet();
        ModemBusyCount--;
        return;
    }
    gModemLastHandledSequence = gLastPacket.sequence;
    gModemPacketWord = 0;
    gModemCombatWord = 0;

    int type = gLastPacket.type;
    switch (type) {
    case GAME_VERSION_CHECK_PACKET:
        if (gLastPacket.data[0] != 1) {
            if (modem_port)
                end_modem_game();
            gModemLinkActive = 0;
            system_message_box("Both Machines must be using same version of game");
        }
        break;
    case EMPTY_PACKET:
    case REPLY_PACKET:
        break;
    case SAVED_GAME_PACKET:
    case STANDARD_SCENARIO_PACKET:
        if (check_no_battle_running(type))
            receive_modem_game(type, reinterpret_cast<const char *>(gLastPacket.data));
        break;
    case START_CHAT_PACKET:
        enter_chat_mode(0);
        break;
    case CHAT_PACKET:
        if (gChatOn)
            receive_chat_piece(gLastPacket.data);
        break;
    case END_CHAT_PACKET:
        cleanup_chat_mode(0);
        break;
    case DISCONNECT_PACKET:
        modem_take_disconnect();
        break;
    case WAIT_FOR_NEXT_PACKET:
        debug_message_box("WAIT_FOR_NEXT_PACKET");
        break;
    case DONE_LOADING_FILE_PACKET:
        debug_message_box("DONE_LOADING_FILE_PACKET");
        break;
    case WAIT_FOR_FILE_SELECTION_PACKET:
        if (gModemSlave) {
            if (gModemConnectWindow)
                SendMessageA(gModemConnectWindow, WM_COMMAND, IDCANCEL, 0);
            nowait_message(0, 1, "Waiting for Master machine to select scenario to play");
        }
        break;
    case PUT_UNIT_TO_SLEEP_PACKET:
        if (check_peer_to_move(type) && check_current_unit())
            peer_put_unit_to_sleep();
        break;
    case WANT_CC_REASSIGN_NEXT_TURN:
        if (CurrentPlayer == 0 || CurrentPlayer == 1)
            ReassignCommanders[CurrentPlayer] = ReassignCommanders[CurrentPlayer] ? 0 : 1;
        break;
    case GAME_TYPE_PACKET: {
        int game_type = gLastPacket.data[0];
        if (!check_no_battle_running(type))
            break;
        if (game_type != 4 && game_type != 5) {
            bad_peer_value("game type", game_type);
            break;
        }
        GameType = game_type;
        set_local_side_from_roles();
        modem_game = 1;
        break;
    }
    case TOGGLE_CONF_RESUPPLY_PACKET:
    case TOGGLE_UNION_RESUPPLY_PACKET: {
        // The side to move toggles its own option.
        int side = type == TOGGLE_UNION_RESUPPLY_PACKET;
        if (!check_peer_to_move(type))
            break;
        if (side != CurrentPlayer) {
            bad_peer_value("resupply side", side);
            break;
        }
        toggle_resupply(side);
        break;
    }
    case END_MOVEMENT_PACKET: {
        int choice = action_value();
        // The peer ends only its own half-turn.
        if (AutoPlay != 1) {
            bad_peer_value("AutoPlay", AutoPlay);
            break;
        }
        if (!check_rest_choice(choice))
            break;
        // The end of the half-turn says who moves now: the peer again when
        // this side had nothing to move and passed.
        peer_end_turn(choice);
        break;
    }
    case SELECT_FIRST_UNIT_PACKET: {
        int hex = action_value();
        if (check_hex(hex)) {
            gRemoteClickHex = hex;
            gRemoteClick = 0;
        }
        break;
    }
    case SELECT_SECOND_UNIT_PACKET:
        system_message_box("SELECT_SECOND_UNIT_PACKET");
        break;
    case SELECT_SOURCE_HEX: {
        int hex = action_value();
        if (!check_peer_to_move(type) || !check_hex(hex))
            break;
        gRemoteClick = 1;
        gRemoteClickHex = hex;
        peer_select_in_hex(hex);
        gRemoteClick = 0;
        gRemoteClickHex = 0;
        break;
    }
    case SELECT_DEST_HEX: {
        int hex = action_value();
        if (!check_peer_to_move(type) || !check_hex(hex))
            break;
        gRemoteClick = 1;
        gRemoteClickHex = hex;
        peer_click_in_hex(hex);
        gRemoteClick = 0;
        break;
    }
    case COMBAT_DATA_1_PACKET:
        break;
    case COMBAT_DATA_2_PACKET:
        system_message_box("Need to setup for modem battle");
        break;
    case DIG_IN_PACKET:
    case REST_PACKET: {
        int choice = action_value();
        if (!check_peer_to_move(type) || !check_current_unit() || !check_rest_choice(choice))
            break;
        if (type == DIG_IN_PACKET)
            peer_dig_in(choice);
        else
            peer_rest(choice);
        break;
    }
    case CHANGE_FORMATION_PACKET:
        if (!check_peer_to_move(type) || !check_current_unit())
            break;
        // The formation change itself meets the peer (once, on each side).
        peer_change_formation();
        break;
    case MESSAGE_BOX_CHOICE_PACKET:
        take_message_box_choice();
        break;
    case PRESS_CHARGE_BUTTON_PACKET:
        if (check_peer_to_move(type))
            peer_press_charge_button(CurrentPlayer);
        break;
    case CORP_COMMANDER_DONE:
    case CORP_COMMANDER_PREV:
    case CORP_COMMANDER_NEXT:
        if (check_peer_to_move(type))
            peer_press_reassign_button(type - CORP_COMMANDER_DONE);
        break;
    case SELECT_NEXT_UNIT_PACKET:
        if (check_peer_to_move(type))
            peer_select_next_unit();
        break;
    case SELECT_PREV_UNIT_PACKET:
        if (check_peer_to_move(type))
            peer_select_prev_unit();
        break;
    case GAME_OVER_PACKET:
        // Ended here already by the peer's last end of turn.
        if (gBattleEnded)
            break;
        CurrentTurn = ScenarioData.last_turn;
        peer_end_battle();
        break;
    case FLAGS_PACKET_1:
        take_flags_packet();
        break;
    case OPTION_CHANGE_REQUEST_PACKET:
        system_message_box("Need to put in code to process change request packet");
        break;
    case OPTION_CHANGE_OK_PACKET:
        gOptionChangeAccepted = 1;
        break;
    case OPTION_CHANGE_NOT_OK_PACKET:
        gOptionChangeAccepted = 0;
        break;
    case SCENARIO_EXISTANCE_CHECK_PACKET: {
        int exists = check_scenario_exists(gModemScenarioBattle, data_word(0), gLastPacket.data[4]);
        modem_turnaround();
        modem_packet_byte = exists;
        int result = transmit_packet(SCENARIO_EXISTANCE_REPLY_PACKET);
        gScenarioExistsAnswer = exists;
        if (result)
            modem_peer_lost("In get saved game #2", result);
        break;
    }
    case SCENARIO_EXISTANCE_REPLY_PACKET:
        if (check_flag("existence answer", gLastPacket.data[0]))
            gScenarioExistsAnswer = gLastPacket.data[0];
        break;
    case OK_FOR_CHAT_MODE:
        modem_turnaround();
        modem_packet_byte = gChatAllowed ? 1 : 0;
        transmit_packet(OK_FOR_CHAT_RESPONSE);
        break;
    case OK_FOR_CHAT_RESPONSE:
        if (check_flag("chat allowed", gLastPacket.data[0]))
            gPeerChatAllowed = gLastPacket.data[0];
        break;
    case REQUEST_CHAT_MODE:
        if (TopLevelWindow)
            PostMessageA(TopLevelWindow, WM_COMMAND, 40099, 0);
        break;
    case REQUEST_EXIT_CHAT:
        if (gChatOn) {
            modem_turnaround();
            chat_menu_command(1);
            // A lost link may have ended the game (and the count) meanwhile.
            if (ModemBusyCount > 0)
                ModemBusyCount--;
            return;
        }
        break;
    default:
        clear_incoming_packet();
        send_bad_reply();
        system_message_box("Packet_Type of %d received in main modem loop", type);
        break;
    }
    if (modem_port) {
        memset(data_in, 0, sizeof data_in);
        num_of_packets_in = 0;
        clear_incoming_packet();
    }
    // A lost link may have ended the game (and the count) meanwhile.
    if (ModemBusyCount > 0)
        ModemBusyCount--;
}
