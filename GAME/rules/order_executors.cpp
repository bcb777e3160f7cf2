// The executors of the order letters that change units directly: move,
// formation, rally, commander transfer, leaving the map and the set-up
// screens' commands.
#include "rules/order_executors.h"

#include <windows.h>

#include "ai/ai_services.h"
#include "data/battle_stats.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/combat_spoils.h"
#include "rules/end_of_phase.h"
#include "rules/formation.h"
#include "rules/morale_history.h"
#include "rules/order_bus.h"
#include "rules/unit_move.h"
#include "rules/unit_removal.h"
#include "screens/screen_services.h"
#include "rules/rules_services.h"
#include "rules/unit_cycle_list.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/unit_sounds.h"

// A unit may be deleted while its order waits in the queue, and the order then names -1; the
// executors return on such a number before touching the table.
static bool valid_unit(int unit)
{
    return gUnitDataTable && unit >= 0 && unit < gNumUnits;
}

// Does nothing while the unit can still move, so an order that leaves it points to use does not
// end its turn. SendMessageA returns only after the window has handled the command, so the callers
// here still have order_executing at 1 while that happens.
void finish_unit_order(int unit)
{
    if (!valid_unit(unit) || unit_can_still_move(unit))
        return;
    gUnitDataTable[unit].move_points = 0;
    mark_unit_done(unit);
    if (GameOptions.auto_select && AutoPlay == 0 && TopLevelWindow)
        SendMessageA(TopLevelWindow, WM_COMMAND, 40094, 0);
}

void execute_move_order(const int *payload)
{
    int unit = payload[0];
    if (!valid_unit(unit))
        return;
    order_executing = 1;
    if (is_ai_turn())
        show_opponent_status_text("Enemy Troops Moving");
    CurrentUnit = unit;
    if (unit_is_visible(unit))
        center_view_on_hex_or_unit(gUnitDataTable[unit].hexnum, -1);
    gUnitDataTable[unit].dug_in = 0;
    int moved = 0;
    move_unit(unit, payload[1], 0, 0, 0, &moved);
    // Checked again because the test above says nothing about the unit table after move_unit has
    // run.
    if (valid_unit(unit)) {
        apply_morale_history_event(unit, 99999, 0, 16);
        redraw_hex(payload[1]);
        finish_unit_order(unit);
    }
    order_executing = 0;
}

void execute_formation_order(const int *payload)
{
    int unit = payload[0];
    if (!valid_unit(unit))
        return;
    order_executing = 1;
    CurrentUnit = unit;
    if (unit_is_visible(unit)) {
        center_view_on_hex_or_unit(gUnitDataTable[unit].hexnum, -1);
        play_unit_sound(unit, 1, 1);
    }
    change_formation(unit, 1);
    finish_unit_order(unit);
    order_executing = 0;
}

static int unit_class_of(const UnitDataRecord &u)
{
    // A missing type counts as class 0, which is neither 11 nor 12, so rally then picks the sound
    // by side.
    if (!gUnitTypeTable || u.unittype_addr < 0 || u.unittype_addr >= gNumUnitTypes)
        return 0;
    return gUnitTypeTable[u.unittype_addr].unit_class;
}

// Both rally orders pay army morale points by men and level, in whole numbers: 400 men at level 3
// cost 400 * 3 / 10 = 120 and add 12 to morale_history. Only the full one clears state and
// retreat_mode and shows the message.
static void rally(const int *payload, bool full)
{
    int unit = payload[0], level = payload[1];
    if (!valid_unit(unit))
        return;
    order_executing = 1;
    UnitDataRecord &u = gUnitDataTable[unit];
    if (u.side >= 0 && u.side <= 1)
        gArmyMoralePoints[u.side] -= u.men * level / 10;
    CurrentUnit = unit;
    CurrentUnitHex = u.hexnum;
    bool visible = unit_is_visible(unit);
    if (visible)
        center_view_on_hex_or_unit(u.hexnum, -1);
    if (full) {
        u.state = 0;
        u.retreat_mode = 0;
    }
    u.morale_history += 4 * level;
    u.move_points = 0;
    mark_unit_done(unit);
    refresh_unit_panel(0);
    refresh_unit_panel(1);
    if (full) {
        if (visible) {
            int cls = unit_class_of(u);
            play_sound(cls == 11 || cls == 12 ? 7 : u.side == 1 ? 5 : 6, 1);
        }
        game_message(102, 0, 0, "Out of Flee",
                     "To the flag, boys!\nShow them what you are made of !\n\n%s has rallied and will reform.",
                     u.name);
    }
    request_map_redraw(1);
    update_turn_display();
    // The points are already 0 here; the call is still needed for the command that auto select
    // sends.
    finish_unit_order(unit);
    order_executing = 0;
}

void execute_rally_order(const int *payload)
{
    rally(payload, true);
}

void execute_auto_rally_order(const int *payload)
{
    rally(payload, false);
}

void execute_attach_commander_order(const int *payload)
{
    int from = payload[0], to = payload[1], org = payload[2];
    if (!valid_unit(from) || !valid_unit(to) || !gOrgTable || org < 0 || org >= gNumOrgs)
        return;
    order_executing = 1;
    // The giving unit is cleared before the receiving one is set, so if both are the same unit it
    // ends up attached. Both fields must be written before link_tables runs on the tables.
    gUnitDataTable[from].attached_id = NO_NOTHING;
    gUnitDataTable[from].attached_addr = NO_NOTHING;
    gUnitDataTable[to].attached_addr = org;
    gUnitDataTable[to].attached_id = gOrgTable[org].org_id;
    link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
    select_and_show_unit(-1, to);
    request_map_redraw(1);
    order_executing = 0;
}

void execute_leave_map_order(const int *payload)
{
    int unit = payload[0];
    if (!valid_unit(unit))
        return;
    order_executing = 1;
    CurrentUnit = unit;
    UnitDataRecord &u = gUnitDataTable[unit];
    // Kept apart from u, which no longer stands for this unit once its record is deleted.
    int side = u.side;
    // A hex number is column * 100 + row, so 3417 is column 34, row 17. The test below keeps both
    // the grid and the two-sided arrays within bounds.
    int x = u.hexnum / 100, y = u.hexnum % 100;
    if (side >= 0 && side <= 1 && x >= 0 && x < WORLD_COLS && y >= 0 && y < WORLD_ROWS) {
        gVictoryPoints[side] += gWorld[x][y].vp_value[side];
        gBattleStats.victory_pts[side] += gWorld[x][y].vp_value[side];
    }
    credit_enemy_spoils(unit, u.supply, 0, 1, 0);
    // The successor is looked up while the unit's number still counts, then corrected for the gap:
    // if unit 12 leaves, successor 15 becomes 14, while 7 stays 7. A unit that is its own
    // successor leaves nobody to select, hence -1.
    int next = next_unit_in_cycle(unit);
    if (next == unit)
        next = -1;
    delete_unit_record(unit);
    if (next > unit)
        next--;
    CurrentUnit = next;
    build_unit_cycle_list(side);
    request_map_redraw(1);
    order_executing = 0;
    finish_side_elimination();
}

void execute_setup_screen_order(const int *payload)
{
    switch (payload[0]) {
    case 0: battle_select_back(); break;
    case 1: change_phase(993); break;
    // payload[1] tells whether the side in payload[2] is taken as it is or swapped: with 0 a side
    // of 1 stays 1, otherwise it becomes 1 - 1 = 0.
    case 2: battle_select_set_side(payload[1] == 0 ? payload[2] : 1 - payload[2]); break;
    case 3: battle_select_list_click(payload[1], payload[2]); break;
    case 5: battle_select_start(); break;
    case 6: start_selected_scenario(); break;
    default: break;
    }
}
