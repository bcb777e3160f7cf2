// The hex-world executor of the computer opponent's orders. Every action
// goes through the order bus and the bus is drained before the step ends.
#include "ai/ai_execute.h"

#include <cstdlib>
#include <cstring>

#include "ai/ai_flood.h"
#include "ai/ai_hexes.h"
#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_calls.h"
#include "ai/ai_tactics.h"
#include "ai/ai_turn.h"
#include "ai/ai_units.h"
#include "rules/attack_record.h"
#include "rules/end_of_phase.h"
#include "rules/fire_power.h"
#include "rules/formation.h"
#include "rules/hex_geometry.h"
#include "rules/line_of_sight.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/unit_selection.h"
#include "screens/screen_windows.h"
#include "screens/unit_panels.h"
#include "shell/errors.h"
#include "shell/sound.h"
#include "shell/system_message_box.h"

// Carries out the computer opponent's orders on the hex map, one list record at a time.
// get_next_ai_order finds the record, prepare_ai_order splits it into selection, formation and
// movement steps or rewrites its code, process_ai_order performs what remains, and finish_ai_order
// moves the list index on. Preparation runs its steps through process_ai_order on copies, so much
// of an order may be done before the record itself is processed. The steps share CurrentUnit, the
// last refusal code and the path search results. Posted orders are flushed before the next step
// reads the unit table, which an attack may have renumbered.
AiOrderRecord *ai_current_order;

int unit_can_act(int side, int unit)
{
    return ai_unit_index(unit) && ai_side(unit) == side && ai_on_map(unit) && unit_can_still_move(unit);
}

void log_unit_movement()
{
    for (int u = 0; u < gNumUnits; u++)
        if (gUnitDataTable[u].move_points > 50)
            write_ai_log(LOG_AI_TRACE, "Unit Num (%d), has movement left of %d", u, gUnitDataTable[u].move_points);
}

// A null result does not mean the phase is over: the list has just been closed with an end marker
// and the index now points at it, so the next call can hand the marker out.
AiOrderRecord *get_next_ai_order()
{
    ai_current_order = nullptr;
    while (current_ai_order_num >= 0 && current_ai_order_num < num_of_ai_orders &&
           ai_orders[current_ai_order_num].done)
        current_ai_order_num++;
    if (current_ai_order_num >= 0 && current_ai_order_num < num_of_ai_orders) {
        AiOrderRecord *o = &ai_orders[current_ai_order_num];
        log_ai_order(LOG_AI_GOT_ORDER, o);
        return o;
    }
    // The list ran out without the phase ending: close it with a marker. A
    // full list gives its last slot to the marker so that the phase ends.
    if (!append_ai_end_marker(0, 0, 0)) {
        current_ai_order_num = MAX_AI_ORDERS - 1;
        num_of_ai_orders = MAX_AI_ORDERS;
        AiOrderRecord &o = ai_orders[MAX_AI_ORDERS - 1];
        memset(&o, 0, sizeof o);
        o.order = AI_ORD_END_TURN;
    } else {
        current_ai_order_num = num_of_ai_orders - 1;
    }
    return nullptr;
}

// Works on a copy, so the list record keeps its own code and target while one order is broken into
// several steps.
void process_modified_order(const AiOrderRecord *order, int code, int target)
{
    AiOrderRecord copy = *order;
    copy.order = code;
    copy.ah = target;
    log_ai_order(LOG_AI_MODIFIED_ORDER, &copy);
    process_ai_order(&copy);
}

// Hands target_hex back unchanged when the unit is current afterwards and -1 otherwise, so callers
// can assign the result straight to their target. A selection that did not take is tried once
// more.
int select_for_order(const AiOrderRecord *order, int target_hex)
{
    int u = order->unit_num;
    if (!unit_can_act(CurrentPlayer, u))
        return -1;
    process_modified_order(order, AI_ORD_SELECT_UNIT, target_hex);
    if (CurrentUnit != u)
        process_modified_order(order, AI_ORD_SELECT_UNIT, target_hex);
    return CurrentUnit == u ? target_hex : -1;
}

int is_valid_ai_hex(int hex)
{
    if (hex < 0 || hex > 9999)
        return 0;
    return is_valid_hex(hex / 100, hex % 100) && ai_in_map(hex / 100, hex % 100);
}

// With two or more enemies within four hexes, formation 0 is to be changed; with fewer, formation
// 1 is. strict switches off the second half, so that a unit is never changed back merely because
// the enemy is far away.
int wants_formation_change(int unit, int strict)
{
    if (!ai_unit_index(unit) || !ai_type_has_formations(unit))
        return 0;
    int nearby = 0;
    for (int e = 0; e < gNumUnits && nearby < 2; e++)
        if (ai_on_map(e) && ai_side(e) != ai_side(unit) && hex_distance(ai_hex(unit), ai_hex(e)) <= 4)
            nearby++;
    int f = gUnitDataTable[unit].formation;
    if (nearby >= 2)
        return f == 0;
    if (strict)
        return 0;
    return f == 1;
}

// Sides are compared with CurrentPlayer, and one unit stands for each hex. out needs room for six
// entries.
int adjacent_units_of(int hex, int want_enemies, int *out)
{
    int n = 0;
    for (int d = 0; d < 6; d++) {
        int f = ai_first_unit(neighbour_hexnum(hex, d));
        if (f < 0)
            continue;
        bool enemy = ai_side(f) != CurrentPlayer;
        if (enemy == (want_enemies != 0))
            out[n++] = f;
    }
    return n;
}

// out_col and out_row receive the shifted spot, clamped to the map, even when the unit cannot
// enter it and the returned hex is a sidestep elsewhere. For a line from column 3 to 7 on row 1
// the middle is 501; row -1 is clamped to 0 and the spot is 500.
int position_behind_line(int unit, int middle_hex, int start_col, int start_row, int end_col, int end_row,
                         int *out_col, int *out_row)
{
    int x = middle_hex / 100, y = middle_hex % 100;
    double s = start_row == end_row ? 0.0 : (double)(start_col - end_col) / (start_row - end_row);
    if (s > 0) {
        x -= 2;
        y -= 2;
    } else if (s < 0) {
        x += 2;
        y -= 2;
    } else if (start_col > end_col) {
        y += 2;
    } else if (start_row > end_row) {
        x += 2;
    } else if (start_col < end_col) {
        y -= 2;
    } else {
        x -= 2;
    }
    int xm = gMapDesc.xsize - 1, ym = gMapDesc.ysize - 1;
    x = x < 0 ? 0 : x > xm ? xm : x;
    y = y < 0 ? 0 : y > ym ? ym : y;
    *out_col = x;
    *out_row = y;
    int h = x * 100 + y;
    if (can_ai_unit_enter_hex(unit, h))
        return h;
    return sidestep_hex(unit, ai_hex(unit), middle_hex);
}

// Units with a range below 2 look for a place in the line from its middle outwards; the others,
// and those that find none, go behind it. The result is -1 when there is no line or no hex.
int line_hex(const AiOrderRecord *order)
{
    int u = order->unit_num;
    if (!ai_groups || order->ptr_to_group < 0 || order->ptr_to_group >= MAX_AI_GROUPS || !ai_on_map(u))
        return -1;
    const AiGroupRecord &g = ai_groups[order->ptr_to_group];
    int sx = g.sh / 100, sy = g.sh % 100, ex = g.eh / 100, ey = g.eh % 100;
    int line[MAX_LOS_HEXES];
    int n = 0;
    if (g.sh >= 0 && g.eh >= 0 && g.sh <= 9999 && g.eh <= 9999) {
        // The line is built in the shared line-of-sight table and copied out at once, leaving out
        // entries marked skip, because the next line built would replace it. Axial rows are turned
        // into map rows on the way.
        build_los_hex_line(g.sh, g.eh, 0);
        for (int i = 0; i < gNumLosHexes && n < MAX_LOS_HEXES; i++)
            if (!gLosHex[i].skip)
                line[n++] = gLosHex[i].x * 100 + row_from_axial(gLosHex[i].x, gLosHex[i].r);
    }
    if (n == 0) {
        // Logged, not shown: a box here would stop the computer's phase.
        write_ai_log(LOG_AI_TRACE, "AI ERROR: Cannot build Combat Line based upon (%d) (%d) (%d) (%d)", sx, sy, ex,
                     ey);
        return -1;
    }
    int m = n / 2;
    int dest = -1;
    if (ai_range(u) < 2) {
        int own = 0, found = -1;
        for (int k = 0; k < n && found < 0; k++) {
            // Odd k steps to the lower side and even k to the upper: with n = 6 and m = 3 the
            // order is 3, 2, 4, 1, 5, 0.
            int pos = m + ((k % 2) ? -(k + 1) / 2 : k / 2);
            if (pos < 0 || pos >= n)
                continue;
            int h = line[pos];
            int f = ai_first_unit(h);
            if (f >= 0 && ai_side(f) == ai_side(u))
                own++;
            if (can_ai_unit_enter_hex(u, h))
                found = h;
        }
        // own grows only until a hex is found, so it tells how crowded the middle is: a line of
        // six takes a unit with up to four friendly hexes passed. A unit attached to another gets
        // no place in the line.
        if (found >= 0 && own <= n - 2 && gUnitDataTable[u].attached_id == NO_NOTHING)
            dest = found;
    }
    if (dest < 0) {
        int ox, oy;
        dest = position_behind_line(u, line[m], sx, sy, ex, ey, &ox, &oy);
    }
    if (dest == -1)
        write_ai_log(LOG_AI_TRACE, "dest_hex != -1 failed for unit %d", u);
    return dest;
}

// prepare_move uses this after a refused attack. Both steps must be clear of adjacent enemies, but
// only the second is tested for entry; the first is returned as a fallback without that test. A
// unit with no enemy beside it gets -1.
int retreat_when_too_weak(int unit)
{
    if (!ai_on_map(unit))
        return -1;
    int side = ai_side(unit);
    if (count_enemy_hexes_in_radius(unit, ai_hex(unit), 1) == 0)
        return -1;
    int remembered = -1;
    for (int d = 0; d < 6; d++) {
        int h = neighbour_hexnum(ai_hex(unit), d);
        if (h < 0 || !ai_in_map(h / 100, h % 100) || ai_hex_enemy_of(side, h) ||
            count_enemy_hexes_in_radius(unit, h, 1) > 0)
            continue;
        remembered = h;
        for (int e = 0; e < 6; e++) {
            int h2 = neighbour_hexnum(h, e);
            if (h2 < 0 || h2 == ai_hex(unit) || ai_hex_enemy_of(side, h2) ||
                count_enemy_hexes_in_radius(unit, h2, 1) > 0)
                continue;
            if (can_ai_unit_enter_hex(unit, h2))
                return h2;
        }
    }
    return remembered;
}

// Searches towards the target and returns the farthest hex of that path the unit can reach, which
// may be well short of the target. The path buffer is static, and the search results stay behind
// for ai_after_combat_hex to read.
int ai_reachable_toward(int unit, int target, int limit)
{
    if (!ai_on_map(unit) || target < 0 || target > 9999)
        return NO_NOTHING;
    ai_flood_to(unit, limit, target);
    static int path[MOVE_PATH_ROOM];
    int count = 0;
    if (!ai_path(unit, target, &count, path) || count == 0)
        return NO_NOTHING;
    return farthest_path_hex_in_reach(unit, path, count, 0);
}

static int hex_defenders_fire_power(int hex)
{
    const WorldHexCell *c = ai_cell(hex);
    if (!c)
        return 0;
    int sum = 0;
    for (int k = 0; k < c->num_units && k < MAX_UNITS_PER_HEX; k++)
        if (ai_unit_index(c->units[k]))
            sum += basic_fire_power(c->units[k]);
    return sum;
}

// The order of the tests matters: low supply forbids a charge outright, and defenders without fire
// power are dealt with before the division. Otherwise the odds must exceed four to one, so 41
// against 10 charges and 40 against 10 does not.
int ai_charge_test(int unit, int hex)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (u.supply < 4)
        return 0;
    int d = hex_defenders_fire_power(hex);
    if (d < 1)
        return 1;
    if (ai_class(unit) == 5 && u.formation == 0)
        return 1;
    return (double)basic_fire_power(unit) / d > 4.0;
}

static void select_unit(int u)
{
    if (CurrentUnit != u)
        select_current_unit(CurrentUnit, u, 0);
}

// The value of a hex to infantry after a fight.
static int infantry_hold_value(int unit, int hex, const int32_t *w, bool own_hex)
{
    const WorldHexCell *c = ai_cell(hex);
    // Word 14 weighs four times: a victory value of 5 with w[14] = 2 and w[11] = 1 gives 14. Word
    // 10 is added only for the hex a dug-in unit already holds, since that benefit does not move
    // with it.
    int v = c->vp_value[ai_side(unit)] + 4 * w[14] + w[11];
    if (own_hex && gUnitDataTable[unit].dug_in)
        v += w[10];
    return v;
}

// NO_NOTHING means stay. Class 1 compares nearby hexes with its own, class 5 pushes on in the
// direction of the attack, classes 11 and 12 go for supply or else a firing hex, and other classes
// do not move.
int ai_after_combat_hex(int unit)
{
    if (!ai_on_map(unit))
        return NO_NOTHING;
    int cls = ai_class(unit);
    int here = ai_hex(unit);
    if (cls == 1) {
        // The unit's own hex sets the mark, and only a strictly better value replaces it, so a tie
        // keeps the unit in place.
        int best = NO_NOTHING, best_v = infantry_hold_value(unit, here, ai_effect_words(unit, here), true);
        for (int d = 0; d < 6; d++) {
            int n = neighbour_hexnum(here, d);
            if (n < 0)
                continue;
            // The hex judged is the one the unit would really end on, which need not be the
            // neighbour asked for.
            int h = ai_reachable_toward(unit, n, -1);
            if (h == NO_NOTHING || h == here)
                continue;
            // The step into h comes from the path's hex before it (the
            // unit's own hex where the search left none beside h).
            int prev = gAiReach[h / 100][h % 100].pred;
            if (prev < 0 || prev > 9999 || hex_distance(prev, h) != 1)
                prev = here;
            const TerrainEffect *e = hex_move_effect(&gUnitDataTable[unit], &gWorld[h / 100][h % 100],
                                                     &gWorld[prev / 100][prev % 100], 0);
            int v = infantry_hold_value(unit, h, reinterpret_cast<const int32_t *>(e), false);
            if (v > best_v) {
                best_v = v;
                best = h;
            }
        }
        return best;
    }
    if (cls == 5) {
        int from = gAttack.attacker_hexnum, to = gAttack.defender_hexnum;
        // Both ends of the last attack are needed for a direction; equal or unset hexes give none.
        if (from < 0 || to < 0 || from > 9999 || to > 9999 || from == to)
            return NO_NOTHING;
        int h = walk_from_hex(here, direction_toward_hex(from, to), 3);
        int r = ai_reachable_toward(unit, h, -1);
        return r == here ? NO_NOTHING : r;
    }
    if (cls == 11 || cls == 12) {
        int h = side_supply_hex(unit);
        if (h == NO_NOTHING)
            h = best_firing_hex(unit);
        if (h == NO_NOTHING)
            return NO_NOTHING;
        int r = ai_reachable_toward(unit, h, -1);
        return r == here ? NO_NOTHING : r;
    }
    return NO_NOTHING;
}

// An enemy on the target hex means an attack, anything else a move as far as the unit can get.
// Without movement points nothing happens.
static void move_or_attack(const AiOrderRecord *o)
{
    int u = o->unit_num;
    select_unit(u);
    if (gUnitDataTable[u].move_points <= 0)
        return;
    int a = o->ah;
    if (a < 0 || a > 9999)
        return;
    int side = ai_side(u);
    if (ai_hex_enemy_of(side, a)) {
        charge_flag = ai_charge_test(u, a);
        int id = gUnitDataTable[u].unit_id;
        post_attack_order(a);
        flush_orders();
        // The attacker may have been removed and the records renumbered.
        int now = -1;
        for (int k = 0; k < gNumUnits && now < 0; k++)
            if (gUnitDataTable[k].unit_id == id)
                now = k;
        // The follow-up is queued under the attacker's new index, and only if it survived on the
        // map, still belongs to the current player and has at least 2 movement points left.
        if (now >= 0 && gUnitDataTable[now].side == CurrentPlayer && gUnitDataTable[now].move_points >= 2 &&
            ai_on_map(now))
            queue_ai_order(now, 0, 0, ai_hex(now), AI_ORD_AFTER_COMBAT_MOVE, a, o->ptr_to_group);
        return;
    }
    int d = hex_distance(ai_hex(u), a);
    // The search limit grows with the distance, 10 for each hex and never below 10, so a target
    // three hexes away gets 30.
    int h = ai_reachable_toward(u, a, 10 * (d < 1 ? 1 : d));
    // A unit that cannot get any closer digs in where it stands, unless it is already on its
    // target hex.
    if (h == NO_NOTHING || h == ai_hex(u)) {
        if (h == ai_hex(u) && a == ai_hex(u))
            return;
        queue_ai_order(u, 0, 0, ai_hex(u), AI_ORD_DIG_IN, a, o->ptr_to_group);
        return;
    }
    post_order(build_move_order(u, h, 0, 1));
    flush_orders();
}

// The effect words depend on the formation held in the record, so it is switched for the lookup
// and restored before returning.
static int other_formation_allows(int u)
{
    UnitDataRecord &r = gUnitDataTable[u];
    int saved = r.formation;
    r.formation = saved ? 0 : 1;
    int ok = ai_effect_words(u, r.hexnum)[8] != 0;
    r.formation = saved;
    return ok;
}

// Drops orders silently when the unit number is bad or the unit belongs to the other side.
// prepare_ai_order also comes through here for each single step, so a case must be able to run
// more than once for one list record.
void process_ai_order(AiOrderRecord *o)
{
    ai_current_order = o;
    int u = o->unit_num;
    if (!ai_unit_index(u))
        return;
    // An end-turn order passes whatever the side, because the closing marker carries unit 0, which
    // may belong to the other player.
    if (ai_side(u) != CurrentPlayer && o->order != AI_ORD_END_TURN)
        return;
    log_ai_order(LOG_AI_PROCESSING_ORDER, o);
    switch (o->order) {
    case AI_ORD_DO_NOTHING:
        break;
    case AI_ORD_GET_IN_LINE:
    case AI_ORD_GOTO_HIGH_POINT:
        // prepare_move resolves these codes into plain moves and then rewrites the record, so they
        // are not expected here.
        system_message_box("Should never get here with this message order_type=(%d)", o->order);
        break;
    case AI_ORD_MOVE_UNIT:
    case AI_ORD_DEFEND:
    case AI_ORD_DEFEND_IN_PLACE:
    case AI_ORD_GET_IN_GROUP:
        move_or_attack(o);
        break;
    // The first permitted action wins: works or digging in, then a formation change if the other
    // formation has a nonzero word 8 in this hex, then rest.
    case AI_ORD_DIG_IN:
        select_unit(u);
        // Engineers answer the dig-in test with their works: they build.
        if (ai_class(u) == 2 && check_engineers_can_fortify(u))
            post_order(build_dig_in_order(u, 1041, 1, 1));
        else if (ai_class(u) != 2 && check_can_dig_in(u))
            post_order(build_dig_in_order(u, 1041, 0, 1));
        else if (ai_type_has_formations(u) && other_formation_allows(u) && can_change_formation(u, 0))
            post_order(build_formation_order(u, 1));
        else if (check_can_rest(u))
            post_order(build_rest_order(u, 1041, 0, 1));
        flush_orders();
        break;
    case AI_ORD_REST_UNIT:
        select_unit(u);
        if (check_can_rest(u))
            post_order(build_rest_order(u, 1041, 0, 1));
        flush_orders();
        break;
    case AI_ORD_FIGHT:
    case AI_ORD_FORCED_FIGHT:
        // The bit with value 4 bars a unit from fighting; prepare_ai_order clears it for all units
        // when it meets an end-turn order.
        if (!(gUnitDataTable[u].turn_flags & 4))
            move_or_attack(o);
        break;
    case AI_ORD_AFTER_COMBAT_MOVE: {
        int h = ai_after_combat_hex(u);
        if (h != NO_NOTHING) {
            post_order(build_move_order(u, h, 0, 1));
            flush_orders();
        }
        break;
    }
    case AI_ORD_CHARGE:
    case AI_ORD_RALLY:
        select_unit(u);
        if (ai_side(u) == 0)
            press_charge_button(hwndUnit1, 3, 861, 0);
        else
            press_charge_button(hwndUnit2, 7, 862, 0);
        flush_orders();
        break;
    case AI_ORD_CHANGE_FORMATION:
        select_unit(u);
        if (can_change_formation(u, 0))
            post_order(build_formation_order(u, 1));
        flush_orders();
        break;
    case AI_ORD_END_TURN:
        // Orders may have been queued behind the marker. With the marker at index 7 of 10 a new
        // one is appended, so that orders 8 and 9 run first; only a marker in last place ends the
        // phase.
        if (current_ai_order_num < num_of_ai_orders - 1) {
            int sh = ai_on_map(u) ? ai_hex(u) : o->sh;
            append_ai_end_marker(u, sh, o->ptr_to_group);
        } else {
            ai_ending_turn = 1;
            end_phase(1041);
            ai_ending_turn = 0;
        }
        break;
    case AI_ORD_SELECT_UNIT:
        select_unit(u);
        music_refill();
        break;
    default:
        // Logged, not shown: a box would stop the computer's phase.
        write_ai_log(LOG_AI_TRACE, "Got unknown ai order of (%d)", o->order);
        break;
    }
    // Whatever ran may have moved units or changed the acting one.
    ai_flood_map_changed();
}

static bool is_move_code(int c)
{
    return c == AI_ORD_GET_IN_LINE || c == AI_ORD_MOVE_UNIT || c == AI_ORD_GOTO_HIGH_POINT || c == AI_ORD_GET_IN_GROUP;
}

static void not_current_notice(int u)
{
    if (CurrentUnit != u)
        system_message_box("Unit is not in hex 1");
}

// Settles the destination first, then selects the unit, changes its formation if wanted, and
// moves. The formation change precedes the move because it depends on the hex the unit is leaving
// and on what it will meet.
static void prepare_move(AiOrderRecord *o)
{
    int u = o->unit_num;
    int code = o->order;
    int t = o->ah;
    if (code == AI_ORD_GET_IN_LINE) {
        t = line_hex(o);
    } else if (code == AI_ORD_GET_IN_GROUP) {
        if (ai_hex(u) == o->ah)
            return;
        t = sidestep_hex(u, ai_hex(u), o->ah);
        if (t < 0)
            return;
    }
    if (t == ai_hex(u) || t < 0)
        return;
    // The cases below overrule this general answer: a move onto an enemy wants formation 0
    // changed, and a unit with range 2 or more wants formation 1 changed. Word 5 below 1 in the
    // unit's present hex cancels either.
    int w = ai_type_has_formations(u) ? wants_formation_change(u, 0) : 0;
    if (code == AI_ORD_MOVE_UNIT && t >= 0 && t <= 9999 && ai_hex_enemy_of(ai_side(u), t))
        w = gUnitDataTable[u].formation == 0;
    else if ((code == AI_ORD_MOVE_UNIT || code == AI_ORD_GOTO_HIGH_POINT) && ai_range(u) >= 2)
        w = gUnitDataTable[u].formation == 1;
    if (!ai_type_has_formations(u) || ai_effect_words(u, ai_hex(u))[5] < 1)
        w = 0;
    if (CurrentUnit != u || current_ai_order_num == 0) {
        if (!w)
            save_ai_unit_movement(u);
        t = select_for_order(o, t);
        if (!w)
            restore_ai_unit_movement(u);
        not_current_notice(u);
    }
    if (w) {
        restore_ai_unit_movement(u);
        process_modified_order(o, AI_ORD_CHANGE_FORMATION, o->sh);
        save_ai_unit_movement(u);
        t = select_for_order(o, t);
        restore_ai_unit_movement(u);
        not_current_notice(u);
    }
    if (code == AI_ORD_MOVE_UNIT || code == AI_ORD_GOTO_HIGH_POINT) {
        save_ai_unit_movement(u);
        if (is_valid_ai_hex(o->ah) && !can_ai_unit_enter_hex(u, o->ah))
            t = sidestep_hex(u, ai_hex(u), o->ah);
        restore_ai_unit_movement(u);
    }
    // A -1 left in t by a failed selection or sidestep ends the order before any move is issued.
    if (t == -1)
        return;
    save_ai_unit_movement(u);
    process_modified_order(o, AI_ORD_MOVE_UNIT, t);
    // Refusal 114 gets one second try with a sidestep around the refused hex. The unit number is
    // tested again because the first try may have removed units.
    if (ai_last_refusal_code == 114 && ai_unit_index(u)) {
        int t2 = sidestep_hex(u, ai_hex(u), t);
        if (t2 >= 0) {
            save_ai_unit_movement(u);
            process_modified_order(o, AI_ORD_MOVE_UNIT, t2);
            restore_ai_unit_movement(u);
        }
    }
    restore_ai_unit_movement(u);
    // Refusal 117, too weak to attack, may come from either try and turns the order into a
    // retreat. If no retreat hex is found, the unit stays and only the log tells.
    if (ai_last_refusal_code == 117 && ai_on_map(u)) {
        int h = retreat_when_too_weak(u);
        write_ai_log(LOG_AI_TRACE, "Ai unit %d in hexnum %d is too weak to attack now retreating to hex %d", u,
                     ai_hex(u), h);
        if (h >= 0 && h != NO_NOTHING)
            process_modified_order(o, AI_ORD_MOVE_UNIT, h);
    }
}

// Clears the refusal code first, so that prepare_move reacts only to refusals from this order.
// What the record's code is on return decides what process_ai_order still has to do.
void prepare_ai_order(AiOrderRecord *o)
{
    ai_last_refusal_code = -1;
    int u = o->unit_num;
    int code = o->order;
    int cls = ai_unit_index(u) ? ai_class(u) : 0;
    // Fights, defences and moves of the listed classes are left entirely to class_tactics, ahead
    // of the checks below for units that cannot act or must rally.
    if (code == AI_ORD_FIGHT || code == AI_ORD_FORCED_FIGHT || code == AI_ORD_DEFEND ||
        code == AI_ORD_DEFEND_IN_PLACE ||
        (code == AI_ORD_MOVE_UNIT && (cls == 2 || cls == 3 || cls == 4 || cls == 5 || cls == 6 || cls == 11 ||
                                      cls == 12))) {
        class_tactics(o);
        return;
    }
    if (code != AI_ORD_END_TURN) {
        if (!unit_can_act(CurrentPlayer, u)) {
            write_ai_log(LOG_AI_TRACE, "Skipping non selectable unit %d", u);
            o->order = AI_ORD_DO_NOTHING;
            return;
        }
        // State 2 overrides whatever was ordered: the unit rallies instead.
        if (gUnitDataTable[u].state == 2)
            o->order = code = AI_ORD_RALLY;
    }
    if (is_move_code(code)) {
        prepare_move(o);
        // The move has already been carried out, so the record must not keep its code or it would
        // run twice. It becomes a formation change if enemies are now near, and otherwise nothing.
        if (ai_unit_index(u))
            o->order = wants_formation_change(u, 1) ? AI_ORD_CHANGE_FORMATION : AI_ORD_DO_NOTHING;
        else
            o->order = AI_ORD_DO_NOTHING;
        return;
    }
    switch (code) {
    case AI_ORD_DIG_IN:
        if (!gUnitDataTable[u].dug_in && unit_can_act(CurrentPlayer, u)) {
            select_for_order(o, o->sh);
            process_modified_order(o, AI_ORD_DIG_IN, o->sh);
        } else if (gUnitDataTable[u].dug_in) {
            // A unit already dug in rests instead of digging again.
            process_modified_order(o, AI_ORD_REST_UNIT, o->sh);
        }
        o->order = AI_ORD_DO_NOTHING;
        break;
    case AI_ORD_REST_UNIT:
    case AI_ORD_RALLY:
    case AI_ORD_CHANGE_FORMATION:
        if (code == AI_ORD_CHANGE_FORMATION && !ai_type_has_formations(u)) {
            o->order = AI_ORD_DO_NOTHING;
            break;
        }
        // Only the selection is made here; the record keeps its code so that process_ai_order
        // performs the action itself.
        if (CurrentUnit != u) {
            if (!unit_can_act(CurrentPlayer, u))
                o->order = AI_ORD_DO_NOTHING;
            else
                select_for_order(o, o->ah);
            if (o->order != AI_ORD_DO_NOTHING)
                not_current_notice(u);
        }
        break;
    case AI_ORD_END_TURN:
        log_unit_movement();
        // Lifts the fight bar from the units of both sides, so it does not carry over into the
        // next phase.
        for (int k = 0; k < gNumUnits; k++)
            gUnitDataTable[k].turn_flags &= ~4;
        break;
    default:
        break;
    }
}

// The argument is ignored; the list index identifies the order. Call it once per order handed out,
// since a second call would skip a record.
void finish_ai_order(AiOrderRecord *)
{
    ai_current_order = nullptr;
    if (current_ai_order_num >= 0 && current_ai_order_num < num_of_ai_orders)
        log_ai_order(LOG_AI_DONE_WITH_ORDER, &ai_orders[current_ai_order_num]);
    current_ai_order_num++;
}
