/*
 * Moves a unit along a planned path, one hex at a time, and keeps the unit record and the unit
 * lists of the hexes in step. For each step move_unit works out the cost, takes the health and
 * organization losses and the move points, then lets move_unit_one_step animate the unit and shift
 * it from one hex to the next. That step may set gMoveStopped when an enemy comes into sight,
 * which ends the loop in move_unit. The losses depend on the play level and the time of day.
 */
#include "rules/unit_move.h"

#include <initializer_list>

#include "data/kaz_init.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "shell/game_type.h"
#include "rules/commanders.h"
#include "rules/debug_log.h"
#include "rules/enemy_zones.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/morale_history.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/rules_assert.h"
#include "rules/spotting.h"
#include "shell/view_state.h"
#include "screens/screen_services.h"
#include "rules/rules_services.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "shell/trace_log.h"
#include "shell/unit_animation.h"
#include "shell/unit_sounds.h"
#include "shell/wait_message.h"

// Cleared by move_unit before its loop and again in each step, so it tells only about the latest
// step.
int gMoveStopped = 0;

// Rows follow time_of_day_index and columns a roll of 0 to 11. By day a roll of 5 costs nothing;
// in row 2 a roll of 3 already costs 1 and a roll of 10 costs 2.
static const int kIntermediateLoss[3][12] = {
    {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2},
};
static const int kOrgNumerator[3] = {286, 368, 449};
// Used for organization only, while AutoPlay is set. With a sum of 350 in row 0 the chance is 46
// instead of the 81 that 286 gives.
static const int kOrgNumeratorAi[3] = {163, 245, 327};
static const int kHealthNumerator[3] = {327, 420, 513};

// Returns null when the type index is out of range; the callers here then fall back on class 0 or
// an allowance of 0.
static const UnitTypeRecord *type_of(const UnitDataRecord &u)
{
    if (!gUnitTypeTable || u.unittype_addr < 0 || u.unittype_addr >= gNumUnitTypes)
        return nullptr;
    return &gUnitTypeTable[u.unittype_addr];
}

// The result is a row index from 0 to 2 for the loss tables. A slot outside the turn table counts
// as 0, day.
int time_of_day_index()
{
    if (TimeOfDaySlot < 0 || TimeOfDaySlot >= gNumTurnSlots)
        return 0;
    int c = gTurnTimeTable[TimeOfDaySlot].time_class;
    return c == 1 ? 2 : (c == 2 || c == 3) ? 1 : 0;
}

// The two loss rolls differ only in their labels, numerators and the fifth
// term of the advanced sum.
static void lose_while_moving(int unit, int n, bool health)
{
    // n is the number of rolls, not the loss itself: each roll may take points from the one value
    // chosen by health. At play_level 0 no roll is made and nothing is lost.
    UnitDataRecord &u = gUnitDataTable[unit];
    int *value = health ? &u.health : &u.organization;
    debug_trace_int(health ? "UpdateHealth Unit#" : "UpdateOrgMoving Unit#", unit);
    debug_trace_int(health ? "Unit health is" : "Unit Org is", *value);
    debug_trace_int(health ? "Terrain health Number is" : "Terrain Org Number is", n);
    int i = time_of_day_index();
    debug_trace_int("time of day (0-day, 1-dawn/dusk, 2-night)", i);
    int loss = 0;
    if (GameOptions.play_level == 0) {
        debug_trace_int("beginner difficulty", 0);
    } else if (GameOptions.play_level == 1) {
        debug_trace_int("intermediate difficulty", 1);
        for (int k = 0; k < n; k++) {
            int roll = rt_rand() % 12;
            debug_trace_int("random number is", roll);
            loss += kIntermediateLoss[i][roll];
            debug_trace_int("running total lost is", loss);
        }
    } else {
        debug_trace_int("advanced difficulty", 2);
        int numerator = health ? kHealthNumerator[i] : kOrgNumerator[i];
        debug_trace_int("numerator", numerator);
        if (!health && AutoPlay) {
            numerator = kOrgNumeratorAi[i];
            debug_trace_int("ainumerator", numerator);
        }
        const LeaderRecord *l = get_effective_leader_ratings(unit);
        debug_trace_int("experience", u.experience);
        debug_trace_int("quality", u.quality);
        debug_trace_int("morale", u.morale);
        if (health)
            debug_trace_int("organization", u.organization);
        debug_trace_int("modified leader organization", l->leader_org_rating);
        int sum = 3 * u.experience + 2 * l->leader_org_rating + u.morale + u.quality + (health ? u.organization : 0);
        // Better ratings raise the sum and so lower the chance. With experience, leader rating,
        // morale and quality all at 50, the organization sum is 150 + 100 + 50 + 50 = 350, and by
        // day 28600 / 350 gives 81, so rolls of 0 to 81 cost a point. A sum of 0 or less would
        // break the division and counts as 100.
        int chance = sum > 0 ? (int)(100.0 * numerator / sum) : 100;
        debug_trace_int("chance is", chance);
        for (int k = 0; k < n; k++) {
            int roll = rt_rand() % 100;
            debug_trace_int("random number is", roll);
            if (roll <= chance)
                loss++;
            debug_trace_int("running total lost is", loss);
        }
    }
    *value -= loss;
    // Movement alone never brings the value below 1.
    if (*value < 1)
        *value = 1;
    debug_trace_int(health ? "new health" : "new organization", *value);
}

void update_org_moving(int unit, int n)
{
    lose_while_moving(unit, n, false);
}

void update_health_moving(int unit, int n)
{
    lose_while_moving(unit, n, true);
}

static int unit_class_of(const UnitDataRecord &u)
{
    const UnitTypeRecord *t = type_of(u);
    return t ? t->unit_class : 0;
}

// Adds the unit to the hex's list only; hexnum and the old hex are the caller's concern. A full
// hex is left unchanged.
void add_unit_to_hex(int unit, int x, int y)
{
    WorldHexCell &cell = gWorld[x][y];
    KAZ_ASSERT_TEXT(cell.num_units < MAX_STACKED, "gWorld[arrx][arry].num_units <= MAX_STACKED");
    if (cell.num_units >= MAX_STACKED)
        return;
    int id = gUnitDataTable[unit].unit_id;
    // A class 2 unit stands first in its hex.
    if (unit_class_of(gUnitDataTable[unit]) == 2 && cell.num_units > 0) {
        // Runs from the end down so that no entry is overwritten before it is copied. The test for
        // a full hex above keeps the index cell.num_units inside the arrays.
        for (int i = cell.num_units; i > 0; i--) {
            cell.units[i] = cell.units[i - 1];
            cell.unit_ids[i] = cell.unit_ids[i - 1];
        }
        cell.units[0] = unit;
        cell.unit_ids[0] = id;
    } else {
        cell.units[cell.num_units] = unit;
        cell.unit_ids[cell.num_units] = id;
    }
    cell.num_units++;
}

int unit_slot_in_hex(int unit, int x, int y)
{
    const WorldHexCell &cell = gWorld[x][y];
    for (int i = 0; i < cell.num_units && i < MAX_STACKED; i++)
        if (cell.units[i] == unit)
            return i;
    return -1;
}

// Closes the gap so that the list stays dense and in order: removing slot 0 from 4, 7, 9 leaves 7,
// 9, -1 and a count of 2. With renumber set, the entries moved down also have their unit index
// lowered by one, giving 6, 8, -1. A slot out of range changes nothing.
void remove_unit_from_hex(int, int slot, int x, int y, int renumber)
{
    WorldHexCell &cell = gWorld[x][y];
    if (slot < 0 || slot >= cell.num_units)
        return;
    for (int i = slot; i < cell.num_units - 1; i++) {
        cell.units[i] = cell.units[i + 1] - (renumber ? 1 : 0);
        cell.unit_ids[i] = cell.unit_ids[i + 1];
    }
    cell.units[cell.num_units - 1] = -1;
    cell.unit_ids[cell.num_units - 1] = -1;
    cell.num_units--;
}

int move_unit_one_step(int fleeing, int unit, int from_hex, int to_hex)
{
    (void)fleeing;
    UnitDataRecord &u = gUnitDataTable[unit];
    update_unit_spotted(unit);
    animate_unit_move(from_hex, to_hex, unit);
    // hexnum must change before the calls below, since the spotting tests measure from it.
    u.hexnum = to_hex;
    CurrentUnitHex = to_hex;
    set_unit_xy_from_hex(unit);
    update_unit_spotted(unit);
    gMoveStopped = 0;
    if (spot_from_unit(unit)) {
        // The unit halts only where it may stack; otherwise it goes on, although an enemy has come
        // into sight. The test runs before the unit joins the hex's list, so the list does not yet
        // count it.
        if (GameOptions.FOW && CanStackUnitHere(u.arrx, u.arry, &u, 0))
            gMoveStopped = 1;
        request_map_redraw(1);
    }
    add_unit_to_hex(unit, u.arrx, u.arry);
    int fx, fy;
    hexnum_to_arr(from_hex, &fx, &fy);
    int slot = unit_slot_in_hex(unit, fx, fy);
    KAZ_ASSERT_TEXT(slot > -1, "unit_pos > -1");
    KAZ_ASSERT_TEXT(slot < gNumUnits, "unit_pos < gNumUnits");
    if (slot > -1)
        remove_unit_from_hex(unit, slot, fx, fy, 0);
    return 0;
}

// Returns 1 when the path was walked to its end with points left, or when an order to leave the
// map was posted. A 0 does not prove that the goal was missed, because arriving with no points
// left also gives 0. *moved is written only once a path is found, so the caller must set it
// beforehand.
int move_unit(int unit, int destination, int attacking, int fleeing, int computer, int *moved)
{
    UnitDataRecord &u = gUnitDataTable[unit];
    u.morale = f_calculate_morale(unit);
    int from = u.hexnum;
    if (destination == from || destination == -1 || destination == NO_NOTHING)
        return 0;
    // A unit never moves into a hex the enemy holds. An enemy it can see
    // blocks the last step of the planned path, which tells the player; an
    // unseen one refuses the move here without betraying it.
    if (destination >= 0 && destination / 100 < WORLD_COLS && destination % 100 < WORLD_ROWS) {
        const WorldHexCell &dest = gWorld[destination / 100][destination % 100];
        for (int k = 0; k < dest.num_units && k < MAX_UNITS_PER_HEX; k++) {
            int other = dest.units[k];
            if (other >= 0 && other < gNumUnits && other != unit && gUnitDataTable[other].side != u.side &&
                !hex_has_visible_enemy(u.side, destination / 100, destination % 100))
                return 0;
        }
    }
    trace_log(4, "Move Unit (%d) from Hex (%d) to hex (%d), fleeing_unit = (%d), attacking_an_enemy = (%d)", unit,
              from, destination, fleeing, attacking);
    // The buffer is static and shared by all calls, so move_unit must not be entered again while a
    // path is being walked.
    static int path[MOVE_PATH_ROOM];
    int count = 0;
    plan_move_path(unit, from, destination, &count, path, computer, fleeing);
    restore_ai_move_points(unit);
    int result = 1;
    int steps_taken = 0;
    const UnitTypeRecord *t = type_of(u);
    int allowance = t ? t->move_allowance : 0;
    // The path begins with the start hex, so fewer than two entries hold no step; four entries
    // make three steps.
    if (count < 2) {
        // Saved and put back so that the modem setting lasts for this one message only.
        int saved_preempt = PreemptOpenBox;
        if (modem_game)
            PreemptOpenBox = 1;
        game_message(114, 0, 0, "", "Sorry, Sir, but we cannot get there from here.");
        PreemptOpenBox = saved_preempt;
        result = 0;
    } else {
        *moved = 1;
        if (unit_is_visible(unit)) {
            play_unit_sound(unit, fleeing ? 2 : 0, 0);
            music_refill();
        }
        gMoveStopped = 0;
        for (int k = 0; k < count - 1 && gMoveStopped == 0; k++) {
            int f = path[k], to = path[k + 1];
            int fx, fy, tx, ty;
            hexnum_to_arr(f, &fx, &fy);
            hexnum_to_arr(to, &tx, &ty);
            const TerrainEffect *e = hex_move_effect(&u, &gWorld[tx][ty], &gWorld[fx][fy], computer);
            int cost = fleeing ? e->alt_move_cost : e->move_cost;
            int org_loss = e->crossing_mod_a, health_loss = e->crossing_mod_b;
            // Going from one enemy zone straight into another needs the full allowance: with an
            // allowance of 6, a unit with 6 points may do it and one with 5 may not. Cost 0 means
            // barred, not free, and ends the move just below.
            if (!computer && hex_in_enemy_zone(u.side, f) && hex_in_enemy_zone(u.side, to) &&
                u.move_points < allowance)
                cost = 0;
            if (cost == 0) {
                result = 0;
                wait_message(1, "Unit is unable to move there.");
                break;
            }
            if (!computer && u.move_points < cost) {
                result = 0;
                break;
            }
            // Losses come only after the cost checks, so a refused step costs nothing. A fleeing
            // unit takes them only while an attack order executes.
            if (!computer && (!fleeing || attack_executing)) {
                update_health_moving(unit, health_loss);
                update_org_moving(unit, org_loss);
            }
            if (!computer) {
                u.move_points -= cost;
                // A single leftover point is dropped: 5 points less a cost of 4 leaves 0, not 1.
                if (u.move_points == 1)
                    u.move_points = 0;
            }
            // The view follows only a unit that may be seen, so the steps of a hidden one do not
            // shift it.
            if (!hex_well_inside_view(to) && unit_is_visible(unit))
                center_view_on_hex_or_unit(to, -1);
            move_unit_one_step(fleeing, unit, f, to);
            steps_taken++;
            // Each hex entered changes owner, not just the last one.
            gWorld[tx][ty].owner_side = u.side;
            refresh_unit_panel(-1);
            if (u.move_points == 0) {
                result = 0;
                // A unit that is not fleeing stays in the loop, so that the question about leaving
                // the board can still be asked when its last point brought it to the goal.
                if (fleeing)
                    break;
            }
            if (to == destination && u.side >= 0 && u.side <= 1 && gWorld[tx][ty].vp_value[u.side] &&
                gWorld[tx][ty].supply_source[u.side] && u.state == 0) {
                stop_unit_sound(unit, fleeing ? 2 : 0);
                int answer = game_message(118, 3, 4, "", "Do you wish to exit the board for %d victory points?",
                                          gWorld[tx][ty].vp_value[u.side]);
                if (answer == 6) {
                    // Returns at once after posting the order, so nothing below works on the unit
                    // again. The sound has already been stopped above.
                    post_order(build_leave_map_order(unit, 1));
                    return 1;
                }
            }
            if (gMoveStopped)
                result = 0;
        }
        refresh_unit_panel(-1);
    }
    stop_unit_sound(unit, fleeing ? 2 : 0);
    // steps_taken covers moves cut short and arrivals with no points left, where result is 0 but
    // the unit now stands elsewhere.
    if (unit == CurrentUnit && ((!fleeing && result == 1) || steps_taken > 0))
        update_move_area(unit, 1, -1, 0, 0);
    u.morale = f_calculate_morale(unit);
    for (HWND panel : {hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay})
        if (panel)
            SendMessageA(panel, UM_REFRESH_PANEL, 0, 0);
    return result;
}
