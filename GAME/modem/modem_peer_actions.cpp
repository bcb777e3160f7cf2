// Forwarders from the packet loop to the board model and the screens.
// Stand-in bodies, until the unit actions of the rest window, the unit panel
// buttons and the title's modem start land: the battle starts in phase 928
// with the first side's moves renewed; the other unit actions only trace.
// The hex clicks go to the board's click handlers, the reassignment box's
// buttons to the box.
#include "modem/modem_peer_actions.h"

#include "board/board_records.h"
#include "board/board_tables.h"
#include "board/board_turn.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "data/board_campaign_carry.h"
#include "data/board_files.h"
#include "modem/modem_play.h"
#include "screens/board_map_clicks.h"
#include "screens/commander_reassignment.h"
#include "screens/screen_services.h"
#include "shell/game_state.h"
#include "shell/menu_state.h"
#include "shell/phases.h"
#include "shell/trace_log.h"

// A click of the peer in a board hex, carried out by the board's own click
// handlers, which check the hex first.
static int replay_click(int hexnum, int (*handler)())
{
    const int saved = gRemoteClick, saved_hex = gRemoteClickHex;
    gRemoteClick = 1;
    gRemoteClickHex = hexnum;
    int result = handler();
    gRemoteClick = saved;
    gRemoteClickHex = saved_hex;
    return result;
}

void peer_select_in_hex(int hexnum) { replay_click(hexnum, right_click_in_hex_board); }

void peer_click_in_hex(int hexnum) { replay_click(hexnum, left_click_in_hex_board); }

void peer_end_turn(int rest_choice) { end_turn_board(rest_choice); }

void peer_put_unit_to_sleep()
{
    if (CurrentUnit < 0 || CurrentUnit >= NumOfUnitsOnBoard)
        return;
    set_unit_status_bits(8192, CurrentUnit);
    select_next_unit(CurrentPlayer, CurrentUnit, 1, 0);
}

void peer_dig_in(int rest_choice) { trace_log(LOG_TRACE, "peer dig in %d unit %d", rest_choice, CurrentUnit); }
void peer_rest(int rest_choice) { trace_log(LOG_TRACE, "peer rest %d unit %d", rest_choice, CurrentUnit); }
void peer_change_formation() { trace_log(LOG_TRACE, "peer formation unit %d", CurrentUnit); }
void peer_press_charge_button(int side) { trace_log(LOG_TRACE, "peer charge button side %d", side); }
void peer_press_reassign_button(int button) { corps_commander_box_command(button); }
void peer_select_next_unit() { cmd_select_next_unit(); }
void peer_select_prev_unit() { cmd_select_prev_unit(); }
void peer_end_battle() { end_campaign_battle(); }
// The board's battle start in its least form: the file, phase 928 and the
// first side's half-turn with its units' moves renewed.
int peer_start_loaded_battle(const char *path)
{
    HexWorldMode = 0;
    if (!load_scenario_file(path, 0, 0))
        return 0;
    change_phase(PHASE_BATTLE_FIRST_HALF);
    update_menu_items();
    for (int u = 0; u < NumOfUnitsOnBoard; u++) {
        BoardUnitRecord &r = s_unit_data[u];
        if (r.player != 0)
            continue;
        r.status &= ~0x28A1u;
        r.move_left = r.move_allowance;
        r.defences_this_turn = 0;
    }
    build_moveable_unit_list(0);
    return 1;
}
int peer_start_game_from_file(const char *path)
{
    HexWorldMode = 0;
    return load_saved_game_file(path);
}
void peer_close_title(int) {}
