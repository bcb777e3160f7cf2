// Left and right clicks on the hex-world map: select a unit, post a move or
// an attack of the current unit, show the unit information box.
#include "screens/map_clicks.h"

#include <cstdio>
#include <cstring>

#include "ai/ai_execute.h"
#include "ai/ai_orders.h"
#include "ai/ai_rules_hooks.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "modem/modem_game.h"
#include "rules/commanders.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/line_of_sight.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/unit_selection.h"
#include "rules/attack_orders.h"
#include "rules/combat_rules.h"
#include "screens/board_map_clicks.h"
#include "screens/map_view.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/unit_panels.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/trace_log.h"
#include "data/terrain_effects.h"
#include "editor/order_of_battle.h"
#include "editor/placing_state.h"

// Turns left and right clicks on the hex map into orders, selection changes or an information box.
// Both click functions find the hex first and then try one mode after another; the first that
// applies uses up the click. A left click acts for CurrentUnit: it posts move, formation, attack
// and commander orders through post_order instead of changing units itself. A right click changes
// which own or enemy unit is the selected one. A hex travels as one number, column * 100 + row, so
// 1234 is column 12, row 34.
int gClickX, gClickY;
// While gRemoteClick is set, clicked_hex reads gRemoteClickHex and ignores the stored point.
int gRemoteClick, gRemoteClickHex;

static int valid_current()
{
    return gUnitDataTable && CurrentUnit >= 0 && CurrentUnit < gNumUnits;
}

// The clicked hex: the peer's hex (checked against the map) or the hex
// under the stored point. 0 when there is none.
static int clicked_hex(int *column, int *row)
{
    // The peer's number is split back into column and row, and it must lie inside the map before
    // it can index gWorld. A refused number leaves column and row as the caller set them.
    if (gRemoteClick) {
        int h = gRemoteClickHex;
        if (h < 0 || h / 100 >= gMapDesc.xsize || h % 100 >= gMapDesc.ysize || h / 100 >= WORLD_COLS) {
            trace_log(LOG_TRACE, "peer click on hex %d outside the map ignored", h);
            return 0;
        }
        *column = h / 100;
        *row = h % 100;
        return 1;
    }
    return point_to_world_hex(gClickX, gClickY, column, row) ? 1 : 0;
}

static const char *message_text(int index, const char *fallback)
{
    return (index >= 0 && index < NUM_MESSAGE_TEXTS && MessageText[index]) ? MessageText[index] : fallback;
}

// A weapon of range 2 or more goes through the ranged check and posts one attack order. Other
// weapons go through the melee check and can post up to three orders, in this sequence: a move
// along the path, a change to formation 1, then the attack. A refusal shows its reason and posts
// nothing.
void post_attack_order(int hex)
{
    if (!valid_current())
        return;
    const int unit = CurrentUnit;
    const UnitDataRecord &u = gUnitDataTable[unit];
    const WeaponRecord *w = weapon_of(unit);
    if (w->range >= 2) {
        // These globals are read again when the order is built, so they are cleared before the
        // check and nothing from an earlier attack is carried over.
        g_withdraw_artillery = g_artillery_duel = g_fire_at_both = g_sighted_weapon = 0;
        // The check gets the address of a copy and can put another hex in it; the order is built
        // from target, not from the clicked hex.
        int target = hex;
        int reason = check_ranged_attack(unit, &target);
        if (reason) {
            show_attack_refusal(reason);
            return;
        }
        post_order(build_attack_order(unit, target, 0, g_artillery_duel, g_fire_at_both, g_withdraw_artillery,
                                      g_sighted_weapon, g_shot_on_target, 0));
        return;
    }
    static int path[MOVE_PATH_ROOM];
    int steps = 0, charge_cost = 0;
    int reason = check_melee_attack(unit, hex, &steps, path, &charge_cost);
    // A reason of -1 is a question to the player and not a refusal. An answer other than 6 drops
    // the attack before any order is posted; 6 clears the reason, so the refusal test below is
    // passed.
    if (reason == -1) {
        int answer = game_message(101, 3, 4, message_text(383, "WARNING"), "%s",
                                  message_text(9, "Are you sure you want the boys to\ncarry out this attack?"));
        if (answer != 6)
            return;
        reason = 0;
    }
    if (reason) {
        show_attack_refusal(reason);
        return;
    }
    // The move goes to the path entry before the last: with steps 4 that is path[2]. With steps 2
    // or less there is nothing to walk and no move is posted. The second test keeps the index
    // inside the array.
    if (steps > 2 && steps - 2 < MOVE_PATH_ROOM)
        post_order(build_move_order(unit, path[steps - 2], 0, 1));
    const UnitTypeRecord *t =
        (gUnitTypeTable && u.unittype_addr >= 0 && u.unittype_addr < gNumUnitTypes) ? &gUnitTypeTable[u.unittype_addr]
                                                                                     : nullptr;
    if (unit_class_of(unit) != 5 && u.formation != 1 && t && t->has_formations)
        post_order(build_formation_order(unit, 1));
    // The third argument is the kind of attack: 1 for a weapon of range 1, 3 for a charge, 2 for
    // the rest. The charge alone carries the cost that the melee check worked out.
    if (w->range == 1)
        post_order(build_attack_order(unit, hex, 1, 0, g_fire_at_both, 0, 0, 0, 0));
    else if (charge_flag)
        post_order(build_attack_order(unit, hex, 3, 0, 0, 0, 0, 0, charge_cost));
    else
        post_order(build_attack_order(unit, hex, 2, 0, 0, 0, 0, 0, 0));
}

static HWND panel_of_side(int side)
{
    return side == 1 ? hwndUnit2 : hwndUnit1;
}

// Re-assigning a division commander in play: the clicked hex's first unit
// takes the commander of the placing record, as a tentative order.
static void attach_commander_click(int col, int row, int found)
{
    if (!found || !is_valid_hex(col, row) || !valid_current())
        return;
    const WorldHexCell &cell = gWorld[col][row];
    if (cell.num_units <= 0)
        return;
    if (!AttachingLeader(&gPlacingUnit)) {
        assert_failed(0, "AttachingLeader(&gPlacingUnit)", __FILE_NAME__, __LINE__);
        return;
    }
    const int unit = cell.units[0];
    // Leaving here keeps gPlacingActive set, so after a unit that does not fit the player can
    // click another hex.
    if (unit < 0 || unit >= gNumUnits || !commander_fits_unit(&gPlacingUnit, unit))
        return;
    post_order(build_attach_commander_order(CurrentUnit, unit, gPlacingUnit.org_addr, 0));
    gPlacingActive = 0;
    request_map_redraw(1);
}

// The modes are tried in a fixed order: commander placing, the editor, the two line-of-sight
// displays, and last the orders of the current unit. The displays use up the click even in a phase
// where no order could be given.
int map_left_click(int flag)
{
    if (modem_chat_open())
        return 103;
    int col = -1, row = -1;
    int found = clicked_hex(&col, &row);
    if (gPlacingActive && !gEditMode) {
        attach_commander_click(col, row, found);
        return 0;
    }
    // The editor is called even when no hex was found; column and row can then still be -1, and
    // found tells it so.
    if (gEditMode)
        return editor_map_left_click(col, row, found, flag);
    if (!found || !is_valid_hex(col, row))
        return 0;
    const int hex = col * 100 + row;
    if (gLosPathDisplay && valid_current()) {
        build_los_hex_line(gUnitDataTable[CurrentUnit].hexnum, hex, 1);
        request_map_redraw(1);
        return 0;
    }
    if (gLosClearDisplay && valid_current()) {
        // The result goes into the same visibility field that the map drawing reads for its
        // grey-outs, hence the redraw after it.
        clear_visible_hex_marks();
        if (has_los(CurrentUnit, hex))
            gWorld[col][row].visibility = 1;
        request_map_redraw(1);
        return 0;
    }
    // Past this line CurrentUnit is known to be a valid index, which the unit record and weapon
    // lookups below rely on.
    if (gNumUnits <= 0 || (CurrentPhase != 928 && CurrentPhase != 929) || attack_executing || !valid_current())
        return 0;
    const int unit = CurrentUnit;
    const UnitDataRecord &u = gUnitDataTable[unit];
    const WorldHexCell &cell = gWorld[col][row];
    const int occ = hex_occupant(CurrentPlayer, -1, col, row);
    // An enemy counts as seen when the first unit of the hex is visible. A hidden one is treated
    // like open ground at first: the move is tried before the attack.
    const bool enemy_seen = occ == 2 && cell.num_units > 0 && unit_is_visible(cell.units[0]);
    const int sighted = weapon_of(unit)->sighted;
    int messages = 1;
    // In these cases a move that fails is followed by an attack attempt at the end of the
    // function, which reports its own refusal. The move check is therefore passed 0 for messages.
    if (u.formation == 1 && ((occ == 2 && !enemy_seen) || (occ != 1 && sighted != 0)))
        messages = 0;

    // A click on the current unit's own hex goes to the unit panel of the side to move and posts
    // no order.
    if (hex == CurrentUnitHex) {
        if (HWND panel = panel_of_side(CurrentPlayer))
            SendMessageA(panel, UM_PANEL_COMMAND, 65535, 0);
        refresh_unit_panel(CurrentPlayer);
        return 0;
    }
    if (enemy_seen) {
        post_attack_order(hex);
        return 0;
    }
    int moved = 0;
    // A hex held by the own side needs the extra entry check, and a refused move ends here without
    // an attack attempt.
    if (occ == 1) {
        if (unit_can_enter_hex(unit, hex) && check_leader_levels(unit, 0) &&
            check_move_to_hex(unit, hex, 0, 0, 0, &moved, messages))
            post_order(build_move_order(unit, hex, 0, 0));
        return 0;
    }
    if (check_leader_levels(unit, 0) && check_move_to_hex(unit, hex, 0, 0, 0, &moved, messages)) {
        post_order(build_move_order(unit, hex, 0, 0));
        // With a sighted weapon the move order is followed by an attack attempt on the same hex,
        // which makes its own checks and can still be refused.
        if (sighted != 0)
            post_attack_order(hex);
        return 0;
    }
    // The move was refused. A hidden enemy or a sighted weapon still leads to an attack attempt;
    // on any other hex the click ends without an order.
    if (occ == 2 || sighted != 0)
        post_attack_order(hex);
    return 0;
}

// Writes one block of text for each unit of the hex. The text is ended with a zero even when the
// hex is off the map or empty, so size must be at least 1.
void format_unit_information(int column, int row, char *out, int size)
{
    out[0] = 0;
    if (column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS || !gUnitDataTable)
        return;
    const WorldHexCell &cell = gWorld[column][row];
    int len = 0;
    for (int k = 0; k < cell.num_units && k < MAX_UNITS_PER_HEX; k++) {
        int n = cell.units[k];
        if (n < 0 || n >= gNumUnits)
            continue;
        const UnitDataRecord &u = gUnitDataTable[n];
        int w = std::snprintf(out + len, size - len,
                              "%s:%s  Unit #%d   ID#=%d\nAttached ID=%d\nOrig men=%d men now=%d\n"
                              "Morale History=%d\nAttacked from %d %d %d %d %d %d\nTimes Attacked %d\n"
                              "Corps CC=%d Div CC=%d\n\n\n",
                              u.name, u.command_name, n, u.unit_id, u.attached_id, u.orig_men, u.men,
                              u.morale_history, u.attacked_from[0], u.attacked_from[1], u.attacked_from[2],
                              u.attacked_from[3], u.attacked_from[4], u.attacked_from[5], u.defences_this_turn,
                              u.senior_cmd_level, u.immediate_cmd_level);
        // snprintf returns the length it wanted, not what it wrote. With 96 bytes left and a block
        // of 150 characters, 95 are written, the text stays terminated and the loop ends.
        if (w < 0 || w >= size - len)
            break;
        len += w;
    }
}

void show_unit_information(int column, int row)
{
    static char text[4096];
    format_unit_information(column, row, text, sizeof text);
    show_system_box(text, "Unit Information", MB_OK);
}

int ai_order_unit_hex()
{
    const AiOrderRecord *o = ai_current_order;
    if (!o || !is_unit_index(o->unit_num))
        return -1;
    return gUnitDataTable[o->unit_num].hexnum;
}

int map_right_click(int flag)
{
    if (modem_chat_open())
        return 103;
    // Phase 979 is let through here although the left click gives no orders in it; an own unit can
    // be selected then, but the enemy selection below stays as it is.
    if (CurrentPhase != 928 && CurrentPhase != 929 && CurrentPhase != 979)
        return 0;
    int col = -1, row = -1;
    int found;
    // The peer's click is tested before the computer's turn, so it is carried out even then.
    if (gRemoteClick) {
        found = clicked_hex(&col, &row);
    } else if (is_ai_turn()) {
        if (modem_game)
            return 103;
        // The hex of the unit of the computer's current order; between its
        // orders there is none and the click does nothing.
        int hex = ai_order_unit_hex();
        if (hex < 0)
            return 0;
        col = hex / 100;
        row = hex % 100;
        found = 1;
    } else {
        found = clicked_hex(&col, &row);
    }
    // During commander placing a right click cancels the placing and does nothing else.
    if (gPlacingActive && !gEditMode) {
        gPlacingActive = 0;
        request_map_redraw(1);
        return 0;
    }
    if (gEditMode)
        return editor_map_right_click(col, row, found, flag);
    if (!found || col < 0 || row < 0 || col >= gMapDesc.xsize || row >= gMapDesc.ysize)
        return 0;
    const WorldHexCell &cell = gWorld[col][row];
    if (flag && cell.num_units > 0) {
        show_unit_information(col, row);
        return 0;
    }
    if (!is_valid_hex(col, row) || gNumUnits <= 0 || !gUnitDataTable)
        return 0;
    // A hex whose first unit is not visible takes the same path as an empty one, so the click does
    // not give the unit away.
    if ((cell.num_units == 0 || !unit_is_visible(cell.units[0])) && CurrentUnit >= 0) {
        right_click_empty_hex(col, row, 0);
        return 0;
    }
    // An empty hex gets this far when there is no current unit, and units[0] is read below.
    if (cell.num_units <= 0)
        return 0;
    const int hex = col * 100 + row;
    trace_log(LOG_TRACE, "RC in hex arrx = (%d) arry = (%d) in phase %d", col, row, CurrentPhase);
    if (modem_game) {
        // A replayed click of the peer is not sent back.
        gReplayingPeerClick = gRemoteClick;
        // The click goes to the peer before anything is selected here. If sending fails, the
        // selection stays unchanged on this side.
        const int failed = send_right_click_hex_to_peer(hex);
        gReplayingPeerClick = 0;
        if (failed)
            return 0;
    }
    const int occ = hex_occupant(CurrentPlayer, -1, col, row);
    // The fire range display is dropped when the click moves to another hex, but kept on the same
    // hex so that the toggle below can work on it.
    if (hex != CurrentUnitHex)
        gShowFireRange = 0;
    int unit = cell.units[0];
    if (occ == 2 && CurrentPhase != 979) {
        // Clicking the same enemy hex again steps through its first two units. With units 7 and 9
        // there and 7 as EnemyUnit the click picks 9; with 9 as EnemyUnit it picks 7.
        if (hex == EnemyUnitHex && cell.num_units > 1 && cell.units[0] == EnemyUnit)
            unit = cell.units[1];
        EnemyUnitHex = hex;
        select_current_unit(EnemyUnit, unit, 0);
        refresh_unit_panel(0);
        refresh_unit_panel(1);
        request_map_redraw(1);
    } else if (occ == 1) {
        if (hex == CurrentUnitHex) {
            // Two or more units swap as in an enemy hex. A lone unit has nothing to swap with, so
            // the repeated click toggles its fire range display instead.
            if (cell.num_units > 1 && cell.units[0] == CurrentUnit)
                unit = cell.units[1];
            else if (cell.num_units == 1)
                gShowFireRange = !gShowFireRange;
        }
        CurrentUnitHex = hex;
        select_and_show_unit(CurrentUnit, unit);
    }
    return 0;
}
