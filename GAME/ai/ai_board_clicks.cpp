// The two board clicks the computer makes for its current order. They do
// what the board map's own handlers do for a click of the side to move in
// phases 928 and 929, on the hexes of the current order: the right click
// selects the order's unit, the left click moves it or attacks.
#include "ai/ai_board.h"

#include "ai/ai_orders.h"
#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/leader_wounds.h"
#include "board/morale_formulas.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/phases.h"

// Acts on the board for the computer in two steps that share CurrentUnit and CurrentUnitHex. The
// right click sets both from the order's unit hex, and the left click then acts with CurrentUnit
// on the order's target hex, so a selection has to come first. An enemy-held target goes to
// attack_hex, where artillery fires and other units advance; any other target becomes a plain
// move. Both clicks return 0 whatever happened, so success shows only in the state they leave
// behind.
static bool board_click_phase()
{
    return CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF;
}

// Gives -1 for a missing cell as well as for an empty stack, so callers need one test for both.
static int first_of(const BoardHexCell *c) { return c && c->num_units_stacked > 0 ? c->unit_num[0] : -1; }

static void select_board_unit(int unit)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return;
    if (s_unit_data[unit].player != CurrentPlayer) {
        EnemyUnit = unit;
        return;
    }
    CurrentUnit = unit;
    compute_move_area(unit, 1);
}

int ai_board_right_click()
{
    if (!board_click_phase())
        return 0;
    int hex = get_ai_order_unit_hex();
    BoardHexCell *c = board_cell_of_hex(hex);
    int first = first_of(c);
    if (first < 0 || first >= NumOfUnitsOnBoard)
        return 0;
    if (s_unit_data[first].player != CurrentPlayer)
        return 0;
    // The whole stack is woken, not just the unit that ends up selected.
    for (int k = 0; k < c->num_units_stacked && k < MAX_STACKED; k++)
        clear_unit_status_bits(US_ASLEEP, c->unit_num[k]);
    // A second click on the selected stack takes its second unit.
    int unit = first;
    // With units 12 and 15 in the hex, the first click selects 12, the next one 15, and a third
    // goes back to 12 because the first unit is no longer current.
    if (hex == CurrentUnitHex && c->num_units_stacked == 2 && first == CurrentUnit)
        unit = c->unit_num[1];
    CurrentUnitHex = hex;
    select_board_unit(unit);
    board_refresh_unit_panels();
    return 0;
}

// The refusals come in a fixed order: fleeing, morale, night, line of fire, leader check. Each
// ends the attempt before anything has moved or fired.
static int attack_hex(int u, int hex)
{
    BoardUnitRecord &r = s_unit_data[u];
    if (r.status & US_FLEEING) {
        game_message(115, 3, 0, "ILLEGAL ACTION", "%s", "Sorry, General, but they must be rallied first!");
        return 0;
    }
    if (!f_ok_to_move_morale(u, r.hexnum, hex)) {
        game_message(102, 3, 0, "NOTICE", "%s", "We cannot go in, Sir.\n The lads will never stand for it.");
        return 0;
    }
    if (board_time_class() == 3) {
        game_message(102, 3, 0, "NOTICE", "%s",
                     "Sir, I can scarce see my hand, let alone the enemy.\nNo army can fight by night.\n"
                     "If you must move us, then so be it.\nI say let them as can, sleep.");
        return 0;
    }
    int f = first_of(board_cell_of_hex(hex));
    // Only the first unit of the stack decides this. An unspotted enemy skips the line-of-fire
    // test, so other units may still advance on it, while artillery stops further down.
    bool seen = f >= 0 && f < NumOfUnitsOnBoard && (s_unit_data[f].spotted & SPOTTED_BIT);
    if (seen && !artillery_can_fire_at_hex(u, hex)) {
        game_message(102, 3, 0, "NOTICE", "%s",
                     "General, the lay of the land is against us.\nWe lack a clear line of fire.");
        return 0;
    }
    if (!check_leader_levels_board(u, CurrentPlayer))
        return 0;
    if (r.unit_type != UNIT_TYPE_ARTILLERY) {
        int moved = 0;
        move_unit_on_world_map(u, hex, 1, 0, 0, &moved);
        board_redraw_hex(hex);
        return 0;
    }
    if (!seen)
        return 0;
    int code = can_we_attack_this_hex(u, hex, 0, nullptr);
    if (code != 0) {
        show_combat_error_message(code);
        return 0;
    }
    write_combat_log(LOG_COMBAT_START, "CurrentUnit=%d, attacking hexnum=%d", CurrentUnit, hex);
    if (EnemyUnit == -1) {
        EnemyUnitHex = hex;
        EnemyUnit = f;
    }
    do_the_combat_board(u, r.hexnum, hex);
    // The fight may have changed the current unit, so the next one is selected only when u is
    // still current and has less than one movement point left.
    if (u == CurrentUnit && r.move_left < 1) {
        remove_from_moveable_list(u, 1);
        board_select_next_unit();
    }
    write_combat_log(LOG_COMBAT_FINISHED, "%s", "");
    board_refresh_unit_panels();
    return 0;
}

int ai_board_left_click()
{
    if (!board_click_phase())
        return 0;
    int hex = get_ai_order_target_hex();
    BoardHexCell *c = board_cell_of_hex(hex);
    int u = CurrentUnit;
    if (!c || c->mark == 2 || u < 0 || u >= NumOfUnitsOnBoard)
        return 0;
    if (hex == CurrentUnitHex)
        return 0;
    int f = first_of(c);
    if (f >= 0 && f < NumOfUnitsOnBoard && s_unit_data[f].player != CurrentPlayer)
        return attack_hex(u, hex);
    BoardUnitRecord &r = s_unit_data[u];
    if (r.status & US_FLEEING) {
        game_message(115, 3, 0, "ILLEGAL ACTION", "%s",
                     f >= 0 ? "Sorry, General, the men are running\nlike jackrabbits from a hounddog."
                            : "Sorry, General, the men are running\nlike the Devil hisself was on they heels.");
        return 0;
    }
    // A unit that will not move forward only goes to the rear, which the
    // computer does not order from here.
    if (!f_ok_to_move_morale(u, r.hexnum, hex))
        return 0;
    // Enemy stacks were sent to attack_hex above, so an occupied hex here needs the entry test for
    // joining a stack. An empty hex is left to the move routine to judge.
    if (f >= 0 && can_unit_enter_hex(u, hex) != 1)
        return 0;
    if (!check_leader_levels_board(u, CurrentPlayer))
        return 0;
    int moved = 0;
    move_unit_on_world_map(u, hex, 0, 0, 0, &moved);
    board_redraw_hex(hex);
    return 0;
}
