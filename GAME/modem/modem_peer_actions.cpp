// Forwarders from the packet loop to the board model and the screens.
#include "modem/modem_peer_actions.h"
#include "modem/modem_play.h"

#include "board/board_records.h"
#include "board/board_tables.h"
#include "board/board_turn.h"
#include "board/formation_rest.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/turn_sequence.h"
#include "data/board_campaign_carry.h"
#include "screens/board_map_clicks.h"
#include "screens/commander_reassignment.h"
#include "screens/screen_services.h"
#include "screens/screen_windows.h"
#include "screens/map_clicks.h"
#include "screens/title_screen.h"
#include "screens/unit_cycle.h"
#include "screens/unit_panels.h"
#include "shell/game_state.h"
#include "shell/trace_log.h"

namespace {

constexpr unsigned STATUS_ASLEEP = 8192;
constexpr int KIND_DIG_IN = 64;
constexpr int KIND_REST = 128;

int current_unit_valid() { return CurrentUnit >= 0 && CurrentUnit < NumOfUnitsOnBoard; }

} // namespace

// A click of the peer in a hex, carried out as a click by hex through the
// click handler of the model in play, which checks the hex first.
static void replay_click(int hexnum, int left)
{
    const int saved = gRemoteClick, saved_hex = gRemoteClickHex;
    gRemoteClick = 1;
    gRemoteClickHex = hexnum;
    if (HexWorldMode)
        left ? map_left_click(0) : map_right_click(0);
    else
        left ? left_click_in_hex_board() : right_click_in_hex_board();
    gRemoteClick = saved;
    gRemoteClickHex = saved_hex;
}

void peer_select_in_hex(int hexnum) { replay_click(hexnum, 0); }
void peer_click_in_hex(int hexnum) { replay_click(hexnum, 1); }

void peer_end_turn(int rest_choice) { end_turn_board(rest_choice); }

void peer_put_unit_to_sleep()
{
    if (!current_unit_valid())
        return;
    set_unit_status_bits(STATUS_ASLEEP, CurrentUnit);
    select_next_unit(CurrentPlayer, CurrentUnit, 1, 0);
}

// The routines send no packet back: this machine is not the side to move.
void peer_dig_in(int rest_choice)
{
    if (current_unit_valid())
        dig_in_or_rest_board(CurrentUnit, KIND_DIG_IN, rest_choice);
}

void peer_rest(int rest_choice)
{
    if (current_unit_valid())
        dig_in_or_rest_board(CurrentUnit, KIND_REST, rest_choice);
}

void peer_change_formation()
{
    if (current_unit_valid())
        change_formation_board(CurrentUnit, 1, 0);
}

// Through the side's own panel, as the press there did: the panel's toggle
// says whether the charge is ordered or called off.
void peer_press_charge_button(int side)
{
    if (side == 0)
        press_charge_button(hwndUnit1, 3, 861, 0);
    else if (side == 1)
        press_charge_button(hwndUnit2, 7, 862, 0);
}

void peer_press_reassign_button(int button) { corps_commander_box_command(button); }
void peer_select_next_unit() { cmd_select_next_unit(); }
void peer_select_prev_unit() { cmd_select_prev_unit(); }
void peer_end_battle()
{
    log_modem_battle_end();
    end_campaign_battle();
}
// A modem game is played on the board model.
int peer_start_loaded_battle(const char *path)
{
    HexWorldMode = 0;
    return start_loaded_battle(path, 0);
}
int peer_start_game_from_file(const char *path)
{
    HexWorldMode = 0;
    return start_game_from_file(path);
}

int peer_close_title(int saved_game)
{
    if (saved_game)
        gTitleSpritesFromFile = 1;
    return close_title_for_modem_peer();
}
