// Retreat and rout movement, the placement of broken units after a combat,
// and the farthest-hex walks along a path that the moves and the computer
// opponent share.
#include "rules/retreat_rout.h"

#include <cstring>

#include "shell/combat_clip_queue.h"
#include "board/combat_log.h"
#include "data/battle_stats.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/world_grid.h"
#include "rules/attack_orders.h"
#include "rules/attack_record.h"
#include "rules/combat_report.h"
#include "rules/combat_rules.h"
#include "rules/combat_spoils.h"
#include "rules/commanders.h"
#include "rules/formula_lookups.h"
#include "rules/health_org_effects.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/morale_history.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/rally.h"
#include "rules/rules_assert.h"
#include "rules/unit_move.h"
#include "rules/unit_removal.h"
#include "screens/screen_services.h"
#include "rules/rules_services.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/sound.h"

// Outcome of check_morale_for_retreat_flee: it starts as the result passed in, becomes 2 when the
// unit surrenders and 0 once the retreat has been carried out.
int gRetreatFleeResult = 0;

static const char kNotice[] = "NOTICE";
static const char kMsgLost[] = "Sorry, General. We love our country so much,\n we are running back to it!";
static const char kMsgHome[] =
    "A brigade done run back to their farms, General.\nWe'll not see them again for this battle.";
static const char kMsgTrain[] = "General, the brigade has fled to the supply train.\nIf we do not get control of them "
                                "quick, they'll\nrun all the way back to their farms.";
static const char kMsgSurrender[] = "The brigade was enveloped and forced to surrender.";
static const char kMsgPinned[] = "Sergeant, the brigade was pinned down and is lost.\nCarry the colors back to the "
                                 "lines and inform the general.";
static const char kMsgDefRetreat[] = "Sir, the defender's men have given up their ground.";
static const char kMsgAttRetreat[] = "The defensive volley was too much,\nThe attackers withdrew, and the "
                                     "defenders\nwere barely bloodied at all.";

static bool valid(int unit) { return gUnitDataTable && unit >= 0 && unit < gNumUnits; }

// Hex numbers pack column * 100 + row, so 1207 is column 12, row 7. The bounds are those of the
// arrays, not of the loaded map, which is what indexing gWorld and gHexMoveCost needs.
static bool on_grid(int hex)
{
    return hex >= 0 && hex / 100 < WORLD_COLS && hex % 100 < WORLD_ROWS;
}

// Reads the cost left by the current flood, so it means something only after a flood for the
// moving unit has run far enough. Off the grid it gives the same NO_NOTHING as an unreached hex.
static int move_cost_at(int hex)
{
    if (!on_grid(hex))
        return NO_NOTHING;
    return gHexMoveCost[hex / 100][hex % 100].cost;
}

static int may_stand(int hex, int unit, int flag)
{
    if (!on_grid(hex) || !valid(unit))
        return 0;
    return CanStackUnitHere(hex / 100, hex % 100, unit_rec(unit), flag);
}

// The hex is rebuilt from the unit table, so the record has to let go of it first. The record
// itself stays in the table; deleting it is left to the caller.
void lift_unit_off_map(int unit)
{
    if (!valid(unit))
        return;
    UnitDataRecord &u = *unit_rec(unit);
    int hex = u.hexnum;
    u.hexnum = -1;
    u.arrx = -1;
    u.arry = -1;
    if (on_grid(hex))
        rebuild_world_hex(hex / 100, hex % 100, gUnitDataTable, gMapLabels, gTileDesc);
}

void put_unit_in_hex(int unit, int hex)
{
    if (!valid(unit) || !on_grid(hex))
        return;
    UnitDataRecord &u = *unit_rec(unit);
    int old = u.hexnum;
    u.hexnum = hex;
    u.arrx = hex / 100;
    u.arry = hex % 100;
    if (on_grid(old) && old != hex)
        rebuild_world_hex(old / 100, old % 100, gUnitDataTable, gMapLabels, gTileDesc);
    rebuild_world_hex(hex / 100, hex % 100, gUnitDataTable, gMapLabels, gTileDesc);
}

// Only retreat_mode 2, the way to a supply source, has a goal here; a unit falling back to its
// commander (mode 1) gets 0.
int near_retreat_goal(int column, int row, int unit)
{
    if (!valid(unit))
        return 0;
    const UnitDataRecord &u = *unit_rec(unit);
    if (u.retreat_mode != 2 || u.retreat_hex == NO_NOTHING)
        return 0;
    int hex = column * 100 + row;
    return hex == u.retreat_hex || hexes_adjacent(hex, u.retreat_hex) ? 1 : 0;
}

// The hexes next to a hex, NO_NOTHING off the map.
static void hexes_around(int hex, int around[6])
{
    for (int d = 0; d < 6; d++) {
        around[d] = neighbour_hexnum(hex, d);
        if (around[d] < 0)
            around[d] = NO_NOTHING;
    }
}

// Needs a flood already started for the unit that wants to get there. One reached neighbour of the
// commander's hex is enough, whether or not the unit could stand in it.
int hq_reachable(int hq)
{
    if (!valid(hq))
        return 0;
    int own = unit_rec(hq)->hexnum;
    int around[6];
    hexes_around(own, around);
    flood_to_nearest_of(around, 6);
    for (int d = 0; d < 6; d++) {
        int h = neighbour_hexnum(own, d);
        if (h >= 0 && move_cost_at(h) != NO_NOTHING)
            return 1;
    }
    return 0;
}

// Stricter than hq_reachable: hexes the unit may not stand in are struck out before the flood, so
// NO_NOTHING can come back although hq_reachable said 1. Of equal costs the lower direction wins.
int goal_next_to_hq(int hq, int unit)
{
    KAZ_ASSERT_TEXT(hq >= 0 && hq < gNumUnits, "corps_num>=0&&corps_num<gNumUnits");
    if (!valid(hq))
        return NO_NOTHING;
    int own = unit_rec(hq)->hexnum;
    int around[6];
    hexes_around(own, around);
    for (int d = 0; d < 6; d++)
        if (around[d] != NO_NOTHING && !may_stand(around[d], unit, 0))
            around[d] = NO_NOTHING;
    flood_to_nearest_of(around, 6);
    int best = NO_NOTHING, best_cost = NO_NOTHING;
    for (int d = 0; d < 6; d++) {
        int h = around[d];
        if (h == NO_NOTHING)
            continue;
        int c = move_cost_at(h);
        if (c != NO_NOTHING && c < best_cost) {
            best_cost = c;
            best = h;
        }
    }
    return best;
}

// Each cell of the grid adds at most one entry, so room for all cells cannot overflow.
static int gSupplyHexes[WORLD_COLS * WORLD_ROWS];

// Collects one candidate per supply source of the side, lets the flood run to the nearest and
// returns the cheapest; NO_NOTHING when none was reached or the side is not 0 or 1. As with
// hq_reachable, the flood must belong to this unit.
int nearest_supply_source(int side, int unit)
{
    int best = NO_NOTHING, best_cost = NO_NOTHING;
    if (side < 0 || side > 1)
        return best;
    int count = 0;
    for (int x = 0; x < gMapDesc.xsize && x < WORLD_COLS; x++)
        for (int y = 0; y < gMapDesc.ysize && y < WORLD_ROWS; y++) {
            if (!is_valid_hex(x, y) || !gWorld[x][y].supply_source[side])
                continue;
            int hex = x * 100 + y;
            // A source the unit may not stand in is replaced by its first neighbour that will take
            // it. If no neighbour does, the source itself stays a candidate.
            int cand = hex;
            if (!may_stand(hex, unit, 0)) {
                for (int d = 0; d < 6; d++) {
                    int h = neighbour_hexnum(hex, d);
                    if (h >= 0 && may_stand(h, unit, 0)) {
                        cand = h;
                        break;
                    }
                }
            }
            gSupplyHexes[count++] = cand;
        }
    flood_to_nearest_of(gSupplyHexes, count);
    for (int i = 0; i < count; i++) {
        int c = move_cost_at(gSupplyHexes[i]);
        if (c < best_cost) {
            best_cost = c;
            best = gSupplyHexes[i];
        }
    }
    return best;
}

static int step_cost(int unit, int to, int from, int alternative)
{
    const TerrainEffect *e = hex_move_effect(unit_rec(unit), &gWorld[to / 100][to % 100],
                                             &gWorld[from / 100][from % 100], 0);
    int c = alternative ? e->alt_move_cost : e->move_cost;
    return c == 0 ? e->attack_cost : c;
}

int farthest_path_hex_in_reach(int unit, const int *path, int count, int alternative)
{
    if (!valid(unit))
        return NO_NOTHING;
    UnitDataRecord &u = *unit_rec(unit);
    if (count == 1)
        return path[0];
    if (count <= 0)
        return u.hexnum;
    // The points are counted down in the unit's own record, so the loop has to be left by break,
    // not by return, or the restore below is skipped. With 8 points and steps of 3, 3 and 3 the
    // rest runs 5, 2, -1 and last stays at index 2.
    int saved = u.move_points;
    int last = -1;
    for (int i = 0; i + 1 < count; i++) {
        if (!on_grid(path[i]) || !on_grid(path[i + 1]))
            break;
        int c = step_cost(unit, path[i + 1], path[i], alternative);
        u.move_points -= c;
        if (u.move_points < 0 || c < 1)
            break;
        last = i + 1;
    }
    u.move_points = saved;
    if (last < 0)
        return u.hexnum;
    // Walks back from the farthest affordable hex to one the unit may stand in. Its own hex is
    // accepted without that test, and a path with neither gives NO_NOTHING.
    while (!may_stand(path[last], unit, alternative) && path[last] != u.hexnum) {
        if (last == 0)
            return NO_NOTHING;
        last--;
    }
    return path[last];
}

int farthest_path_hex_with_reserve(int unit, const int *path, int count)
{
    if (!valid(unit) || count <= 0)
        return count > 0 ? path[0] : NO_NOTHING;
    UnitDataRecord &u = *unit_rec(unit);
    int points = u.move_points;
    int last = -1;
    for (int i = 0; i + 1 < count; i++) {
        if (!on_grid(path[i + 1]))
            break;
        const TerrainEffect *e = terrain_effect(&u, &gWorld[path[i + 1] / 100][path[i + 1] % 100]);
        int form = e->formation_cost;
        int c = step_cost(unit, path[i + 1], path[i], 0);
        // The points left after the step must still cover the formation_cost of the hex entered: 6
        // points, a step of 4 and a formation_cost of 3 leave only 2, so the walk stops before
        // that hex.
        if (form > 0 && points - c < form)
            break;
        points -= c;
        last = i + 1;
    }
    if (last < 0)
        return path[0];
    if (last == count - 1 && !may_stand(path[last], unit, 0))
        return last > 0 ? path[last - 1] : path[0];
    while (last > 0 && !may_stand(path[last], unit, 0))
        last--;
    return path[last];
}

// Counts hexes, not units, and takes the side of a hex from its first unit. The loops cover a
// square, 25 cells for radius 2, from which hex_distance_xy drops the corners that lie too far
// away.
int count_enemy_hexes_near(int side, int hex, int radius)
{
    if (!on_grid(hex))
        return 0;
    int cx = hex / 100, cy = hex % 100, n = 0;
    for (int x = cx - radius; x <= cx + radius; x++)
        for (int y = cy - radius; y <= cy + radius; y++) {
            if (x < 0 || y < 0 || x >= gMapDesc.xsize || y >= gMapDesc.ysize || x >= WORLD_COLS || y >= WORLD_ROWS)
                continue;
            const WorldHexCell &c = gWorld[x][y];
            if (c.num_units <= 0 || !valid(c.units[0]) || hex_distance_xy(cx, cy, x, y) > radius)
                continue;
            if (unit_rec(c.units[0])->side != side)
                n++;
        }
    return n;
}

// Stops at the last hex before the points run out or an enemy hex comes within radius. The
// starting hex path[0] is not tested, so a unit already near the enemy may get path[0] back.
int farthest_path_hex_clear_of_enemy(int unit, const int *path, int count, int radius)
{
    if (!valid(unit) || count <= 0)
        return count > 0 ? path[0] : NO_NOTHING;
    UnitDataRecord &u = *unit_rec(unit);
    int points = u.move_points;
    int last = -1;
    for (int i = 0; i + 1 < count; i++) {
        if (!on_grid(path[i + 1]))
            break;
        points -= step_cost(unit, path[i + 1], path[i], 0);
        if (points < 0 || count_enemy_hexes_near(u.side, path[i + 1], radius) > 0)
            break;
        last = i + 1;
    }
    if (last < 0)
        return path[0];
    if (last == count - 1 && !may_stand(path[last], unit, 0))
        return last > 0 ? path[last - 1] : path[0];
    while (last > 0 && !may_stand(path[last], unit, 0))
        last--;
    return path[last];
}

// Shared by offer_fall_back_move and rout_move, so a path has to be used before the next one is
// asked for.
static int gPathHexes[MOVE_PATH_ROOM];

// Picks a goal by retreat_mode, 1 for a hex beside the senior commander and 2 for a supply source,
// and posts a move order towards it instead of moving the unit itself. Without a goal or a path
// nothing is posted.
void offer_fall_back_move(int unit)
{
    if (!valid(unit))
        return;
    // Fills the move costs that hq_reachable, goal_next_to_hq and nearest_supply_source read, so
    // it has to come before them.
    update_move_area(unit, 0, 1000, 0, 0);
    int s = get_senior_commander_unit(unit);
    UnitDataRecord &u = *unit_rec(unit);
    if (u.retreat_mode == 0)
        u.retreat_mode = (s != NO_NOTHING && hq_reachable(s)) ? 1 : 2;
    int goal = NO_NOTHING;
    if (u.retreat_mode == 1)
        goal = s == NO_NOTHING ? NO_NOTHING : goal_next_to_hq(s, unit);
    else if (u.retreat_mode == 2)
        goal = nearest_supply_source(u.side, unit);
    int count = 0;
    if (goal != NO_NOTHING && get_move_path(unit, u.hexnum, goal, &count, gPathHexes)) {
        int d = farthest_path_hex_in_reach(unit, gPathHexes, count, 0);
        if (d != NO_NOTHING)
            post_order(build_move_order(unit, d, 0, 0));
    }
    update_turn_display();
}

// Set while the rout moves of a side run: the flood of a unit that does not
// move is left for the next unit's flood to replace, and run to its end
// only before the map changes, a box shows or the moves are over.
static bool s_keep_flood;

// Returns 1 when the unit stays on the map or the number is invalid, 0 when it was taken off with
// its record still in the table for the caller to delete, and -1 when the record has already been
// deleted and the number may belong to another unit.
int rout_move(int unit, int attacker)
{
    if (!valid(unit))
        return 1;
    UnitDataRecord *u = unit_rec(unit);
    // A unit that begins its rout move on or beside its supply goal leaves the battle for good.
    // The warning at the end of this function is shown when a move brings it there, one rout move
    // earlier.
    if (near_retreat_goal(u->arrx, u->arry, unit)) {
        finish_flood_on_demand();
        game_message(102, 3, 0, kNotice, "%s", kMsgHome);
        lift_unit_off_map(unit);
        u->state = 5;
        credit_enemy_spoils(unit, 0, 0, 3, attacker);
        // Read before the deletion, after which u no longer points at this unit.
        int side = u->side;
        delete_unit_record(unit);
        build_unit_cycle_list(side);
        music_refill();
        return -1;
    }
    // The flood runs only as far as the questions below need; the unit's
    // own move floods again, and without one it is run to its end.
    begin_flood_on_demand(unit, 1000, 0, 1);
    int s = get_senior_commander_unit(unit);
    int h = hq_reachable(s);
    if (u->retreat_mode == 2 && u->retreat_hex != NO_NOTHING)
        flood_to_nearest_of(&u->retreat_hex, 1);
    if (u->retreat_mode == 2 && (u->retreat_hex == NO_NOTHING || move_cost_at(u->retreat_hex) == NO_NOTHING))
        u->retreat_hex = nearest_supply_source(u->side, unit);
    music_refill();
    if (u->retreat_mode == 0) {
        if (s != NO_NOTHING && h) {
            u->retreat_mode = 1;
        } else {
            u->retreat_mode = 2;
            u->retreat_hex = nearest_supply_source(u->side, unit);
        }
    }
    int found = 0, count = 0;
    if (u->retreat_mode == 1) {
        if (h) {
            int goal = goal_next_to_hq(s, unit);
            if (goal != NO_NOTHING) {
                flood_to_nearest_of(&goal, 1);
                found = get_move_path(unit, u->hexnum, goal, &count, gPathHexes);
            }
        }
        // hq_reachable can say yes while no hex beside the commander will take the unit; it then
        // turns for a supply source.
        if (!found) {
            u->retreat_mode = 2;
            u->retreat_hex = nearest_supply_source(u->side, unit);
        }
    }
    music_refill();
    if (!found && u->retreat_hex != NO_NOTHING) {
        flood_to_nearest_of(&u->retreat_hex, 1);
        found = get_move_path(unit, u->hexnum, u->retreat_hex, &count, gPathHexes);
    }
    // Inside an attack a unit with no path stays where it is but still goes
    // through the rest of the move (its video, selection and supply loss).
    if (!found && attack_executing)
        count = 0;
    // With no way to fall back and no attack running, the men count as deserted. The record stays
    // in the table with state 5 and hexnum -1, which is what rout_moves_of_side looks for.
    if (!found && !attack_executing) {
        finish_flood_on_demand();
        if (unit_class_of(unit) == 11 || unit_class_of(unit) == 12)
            mark_casualty_hex(unit, u->hexnum, 1);
        game_message(102, 2, 0, kNotice, "%s", kMsgLost);
        int old_supply = u->supply;
        u->supply = 0;
        if (u->side == 0 || u->side == 1)
            gBattleStats.men_deserted[u->side] += u->men;
        if (!g_friendly_fire)
            credit_enemy_spoils(unit, old_supply, 1, 2, attacker);
        lift_unit_off_map(unit);
        u->state = 5;
        return 0;
    }
    const UnitTypeRecord *t = gUnitTypeTable && u->unittype_addr >= 0 && u->unittype_addr < gNumUnitTypes
                                  ? &gUnitTypeTable[u->unittype_addr]
                                  : nullptr;
    // A rout gets two thirds of the type's allowance, whatever was left this turn: 12 gives 8 and
    // 10 gives 7.
    u->move_points = round_nearest((t ? t->move_allowance : 0) * 0.6667);
    if (attack_executing)
        queue_combat_video(unit, gAttack.defender_hexnum, 3);
    music_refill();
    // Uses the alternative move costs. With count 0, the case of no path during an attack, it
    // returns the unit's own hex and the move below is skipped.
    int d = farthest_path_hex_in_reach(unit, gPathHexes, count, 1);
    if (u->side == CurrentPlayer) {
        CurrentUnit = unit;
        CurrentUnitHex = u->hexnum;
    } else {
        EnemyUnit = unit;
        EnemyUnitHex = u->hexnum;
    }
    center_view_on_hex_or_unit(-1, unit);
    if (d != NO_NOTHING && d != u->hexnum) {
        int moved = 0;
        move_unit(unit, d, 0, 1, 0, &moved);
    }
    KAZ_reset_attacked_from_direction(unit);
    if (attack_executing) {
        int old_supply = u->supply;
        u->supply = 0;
        credit_enemy_spoils(unit, old_supply, 1, 0, attacker);
    }
    // A unit that has come beside its commander changes to mode 2 without a goal, so that its next
    // rout move looks up a supply source. One still on its way keeps mode 1.
    if (u->retreat_mode == 1) {
        u->retreat_mode = 2;
        u->retreat_hex = NO_NOTHING;
        if (s != NO_NOTHING && valid(s) && !hexes_adjacent(u->hexnum, unit_rec(s)->hexnum) && h)
            u->retreat_mode = 1;
    }
    if (!s_keep_flood)
        finish_flood_on_demand();
    update_turn_display();
    if (near_retreat_goal(u->arrx, u->arry, unit)) {
        finish_flood_on_demand();
        game_message(102, u->side != CurrentPlayer ? 2 : 3, 0, "WARNING", "%s", kMsgTrain);
    }
    return 1;
}

void rout_moves_of_side(int side)
{
    s_keep_flood = true;
    // Units move but no terrain changes: the terrain answers of each hex are
    // kept over all the floods of the rout moves.
    begin_terrain_memo();
    // A removal moves the next unit into this number: the index is tried again.
    for (int i = 0; i < gNumUnits;) {
        UnitDataRecord &u = gUnitDataTable[i];
        if (u.side != side || u.state != 2) {
            i++;
            continue;
        }
        music_refill();
        // The flee changes to health and organisation come before the rally attempt; only a unit
        // that fails to rally moves.
        KAZ_f_health_flee(i);
        KAZ_f_org_flee(i);
        int before = gNumUnits;
        if (!AutoRallyUnit(i, 1)) {
            int r = rout_move(i, 0);
            // Only a 0 leaves a record to delete; after -1 it is gone and this index may hold
            // another unit.
            if (r == 0 && valid(i) && gUnitDataTable[i].hexnum == -1)
                delete_unit_record(i);
        }
        if (gNumUnits >= before)
            i++;
    }
    s_keep_flood = false;
    finish_flood_on_demand();
    end_terrain_memo();
}

void retreat_move_unit(RetreatMove m)
{
    if (!valid(m.unit))
        return;
    UnitDataRecord &u = *unit_rec(m.unit);
    u.dug_in = 0;
    int cls = unit_class_of(m.unit);
    if (cls == 2 || cls == 4 || cls == 7 || cls == 8)
        u.formation = 0;
    int moved = 0;
    move_unit(m.unit, m.hex, 0, 1, 1, &moved);
    redraw_hex(m.hex);
}

// Carries out a result that was decided before the call; no morale is tested here. The return
// value is 0 on every path, so the answer is read from gRetreatFleeResult. Apart from a surrender,
// only result 1 makes the unit fall back; other values are just stored.
int check_morale_for_retreat_flee(int unit, int attacker, int result)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "KAZ_combat_rule_check_morale_for_retreat_flee  (1)");
    request_map_redraw(1);
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num_in_question >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num_in_question < gNumUnits");
    if (!valid(unit)) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "KAZ_combat_rule_check_morale_for_retreat_flee  (1)");
        return 0;
    }
    gRetreatFleeResult = result;
    g_short_circuit = 1;
    UnitDataRecord *u = unit_rec(unit);
    int h = find_approach_hex(unit, gAttack.defender_hexnum, gAttack.attacker_hexnum, attacker);
    // No hex to fall back to means the unit surrenders with its whole supply, whatever result was
    // passed in.
    if (h == -1) {
        int cls = unit_class_of(unit);
        if (cls == 11 || cls == 12)
            mark_casualty_hex(unit, u->hexnum, 1);
        gRetreatFleeResult = 2;
        game_message(102, 3, 0, kNotice, "%s", kMsgSurrender);
        if (u->side == 0 || u->side == 1)
            gBattleStats.men_surrendered[u->side] += u->men;
        credit_enemy_spoils(unit, u->supply, 1, 2, attacker);
        queue_combat_video(unit, gAttack.defender_hexnum, 8);
        queue_combat_video(attacker ? gAttack.defender_num[0] : gAttack.attacker_num[0],
                           attacker ? gAttack.defender_hexnum : gAttack.attacker_hexnum, 7);
        lift_unit_off_map(unit);
        u->state = 5;
        // gAttack holds its own copy of each fighter's state, so the loss is written there as well
        // as in the record.
        for (int i = 0; i < 2; i++) {
            if (attacker && gAttack.attacker_num[i] == unit)
                gAttack.attacker_state[i] = 5;
            if (!attacker && gAttack.defender_num[i] == unit)
                gAttack.defender_state[i] = 5;
        }
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "KAZ_combat_rule_check_morale_for_retreat_flee  (1)");
        return 0;
    }
    // An attacker whose fall-back hex does not touch the defender goes to state 2, the state
    // rout_moves_of_side picks up.
    if (attacker && !hexes_adjacent(h, gAttack.defender_hexnum)) {
        game_message(102, 3, 0, kNotice, "%s", kMsgPinned);
        u->state = 2;
        gAttack.attacker_state[0] = 2;
    }
    if (gRetreatFleeResult == 1) {
        if (!attacker) {
            KAZ_reset_attacked_from_direction(unit);
            // At most 2 levels of supply are left to the enemy: a stock of 5 loses 2, a stock of 1
            // loses 1, and a negative one loses nothing.
            int lost = u->supply <= 2 ? u->supply : 2;
            if (lost < 0)
                lost = 0;
            u->supply -= lost;
            if (!g_friendly_fire)
                credit_enemy_spoils(unit, lost, 1, 0, 0);
            update_turn_display();
        }
        game_message(102, 3, 0, kNotice, "%s", attacker ? kMsgAttRetreat : kMsgDefRetreat);
        if (h != u->hexnum) {
            queue_combat_video(unit, gAttack.defender_hexnum, 2);
            KAZ_f_health_retreat_rout(unit, 0, 5);
            KAZ_f_org_retreat_rout(unit, 0, 5);
            u->morale = f_calculate_morale(unit);
            // The marks name directions around the old hex and would mislead check_rear_attack if
            // carried to the new one.
            memset(u->attacked_from, 0, sizeof(u->attacked_from));
            gNoPassThroughFriends = 0;
            retreat_move_unit({unit, h});
            gRetreatFleeResult = 0;
        }
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "KAZ_combat_rule_check_morale_for_retreat_flee  (1)");
    return 0;
}

// Looks for standing room in three steps: the attack hex, then a neighbour of it that also touches
// the defender, then the hex from find_approach_hex, which costs the unit state 2. Returns
// rout_move's answer for a routed attacker, otherwise 0, also for one that was lost.
int place_attacker_after_combat(int slot)
{
    if (slot < 0 || slot > 1)
        return 0;
    int a = gAttack.attacker_num[slot];
    if (!valid(a))
        return 0;
    UnitDataRecord *u = unit_rec(a);
    int target = gAttack.attacker_hexnum;
    if (!may_stand(target, a, 1)) {
        target = -1;
        for (int d = 0; d < 6 && target < 0; d++) {
            int h = neighbour_hexnum(gAttack.attacker_hexnum, d);
            if (h >= 0 && hexes_adjacent(h, gAttack.defender_hexnum) && may_stand(h, a, 1))
                target = h;
        }
        if (target < 0) {
            u->state = 2;
            gAttack.attacker_state[slot] = 2;
            target = find_approach_hex(a, gAttack.attacker_hexnum, gAttack.defender_hexnum, 0);
            game_message(102, 3, 0, kNotice, "%s", kMsgPinned);
        }
    }
    // With no hex to stand in, the attacker is lost as a unit that cannot
    // fall back: off the map, state 5, its men surrendered.
    if (target < 0 || !may_stand(target, a, 1)) {
        if (u->side == 0 || u->side == 1)
            gBattleStats.men_surrendered[u->side] += u->men;
        credit_enemy_spoils(a, u->supply, 1, 2, 1);
        lift_unit_off_map(a);
        u->state = 5;
        gAttack.attacker_state[slot] = 5;
        return 0;
    }
    put_unit_in_hex(a, target);
    if (gAttack.attacker_state[slot] == 1) {
        queue_combat_video(a, target, 2);
        game_message(102, 3, 0, kNotice, "%s", kMsgAttRetreat);
        int lost = u->supply < 2 ? u->supply : 2;
        if (lost < 0)
            lost = 0;
        u->supply -= lost;
        credit_enemy_spoils(a, lost, 1, 0, 0);
    }
    // The rout comes after the placing because rout_move takes its path from hexnum, which
    // put_unit_in_hex has just set.
    if (gAttack.attacker_state[slot] == 2)
        return rout_move(a, 1);
    return 0;
}
