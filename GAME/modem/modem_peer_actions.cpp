// Forwarders from the packet loop to the board model and the screens.
// Stand-in bodies, until the board's click handlers, the unit actions of the
// rest window, the unit panel buttons and the title's modem start land: the
// hex clicks select the hex's unit and move it with the board's own mover,
// the battle starts in phase 928 with the first side's moves renewed; the
// other unit actions only trace.
#include "modem/modem_peer_actions.h"

#include "board/board_records.h"
#include "board/board_tables.h"
#include "board/board_turn.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "data/board_campaign_carry.h"
#include "data/board_files.h"
#include "screens/commander_reassignment.h"
#include "screens/screen_services.h"
#include "shell/game_state.h"
#include "shell/menu_state.h"
#include "shell/phases.h"
#include "shell/trace_log.h"

void peer_select_in_hex(int hexnum)
{
    BoardHexCell *cell = board_cell_of_hex(hexnum);
    if (!cell || cell->num_units_stacked < 1)
        return;
    int unit = cell->unit_num[0];
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return;
    CurrentUnit = unit;
    CurrentUnitHex = hexnum;
    compute_move_area(unit, 0);
}

void peer_click_in_hex(int hexnum)
{
    if (CurrentUnit < 0 || CurrentUnit >= NumOfUnitsOnBoard || !is_board_hexnum(hexnum))
        return;
    BoardHexCell *cell = board_cell_of_hex(hexnum);
    int attack = 0;
    if (cell && cell->num_units_stacked > 0) {
        int other = cell->unit_num[0];
        attack = other >= 0 && other < NumOfUnitsOnBoard &&
                 s_unit_data[other].player != s_unit_data[CurrentUnit].player;
    }
    int moved = 0;
    move_unit_on_world_map(CurrentUnit, hexnum, attack, 0, 0, &moved);
}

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
