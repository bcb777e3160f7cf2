// Hex scores and the searches over hexes and units that the hex-world
// computer opponent plans and acts with. Integer arithmetic throughout;
// on ties the first candidate of the walk wins.
#include "ai/ai_flood.h"
#include "ai/ai_hexes.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ai/ai_orders.h"
#include "ai/ai_calls.h"
#include "ai/ai_strategy.h"
#include "ai/ai_turn.h"
#include "ai/ai_rules_hooks.h"
#include "ai/ai_units.h"
#include "ai/aiprefs.h"
#include "editor/terrain_works.h"
#include "rules/commanders.h"
#include "rules/fire_power.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/line_of_sight.h"
#include "rules/move_area.h"

// Clips the box of radius r around hex to the map.
struct AiBox {
    // Both bounds are inclusive. A centre lying more than r beyond the map edge gives x0 > x1 or
    // y0 > y1, and loops over the box then run zero times.
    int x0, x1, y0, y1, cx, cy;
};

// A hex number packs column * 100 + row: hex 305 with r = 10 gives cx 3, cy 5 and, on a large map,
// columns 0 to 13 and rows 0 to 15. Corners of the box lie farther than r from the centre, so
// callers that need a true radius also test hex_distance; the others deliberately work on the
// whole box.
static AiBox box_around(int hex, int r)
{
    AiBox b;
    b.cx = hex / 100;
    b.cy = hex % 100;
    b.x0 = b.cx - r < 0 ? 0 : b.cx - r;
    b.y0 = b.cy - r < 0 ? 0 : b.cy - r;
    // Limited by the map size and by the size of the world array, so the bounds can index gWorld
    // directly.
    int xm = gMapDesc.xsize - 1 < WORLD_COLS - 1 ? gMapDesc.xsize - 1 : WORLD_COLS - 1;
    int ym = gMapDesc.ysize - 1 < WORLD_ROWS - 1 ? gMapDesc.ysize - 1 : WORLD_ROWS - 1;
    b.x1 = b.cx + r > xm ? xm : b.cx + r;
    b.y1 = b.cy + r > ym ? ym : b.cy + r;
    return b;
}

// Counts hexes, not units: a stack of three enemies adds 1. The centre hex counts too, being at
// distance 0.
int count_enemy_hexes_in_radius(int unit, int hex, int radius)
{
    if (!ai_unit_index(unit) || hex < 0 || hex > 9999)
        return 0;
    int side = ai_side(unit);
    AiBox b = box_around(hex, radius);
    int n = 0;
    for (int x = b.x0; x <= b.x1; x++)
        for (int y = b.y0; y <= b.y1; y++) {
            int h = x * 100 + y;
            if (gWorld[x][y].num_units > 0 && hex_distance(hex, h) <= radius && ai_hex_enemy_of(side, h))
                n++;
        }
    return n;
}

// Rounded mean column and row of a set of hexes.
struct CentreSum {
    long sx = 0, sy = 0, n = 0;
    // Hexes 1010 and 1214 give sx 22, sy 24 and n 2, hence column 11 and row 12. The mean may fall
    // on a hex where no unit stands.
    void add(int hex) { sx += hex / 100; sy += hex % 100; n++; }
    int hex() const
    {
        // An empty set has no mean; callers test for NO_NOTHING and choose their own fallback.
        if (n == 0)
            return NO_NOTHING;
        return arr_to_hexnum(round_nearest((double)sx / n), round_nearest((double)sy / n));
    }
};

// The first unit stands for the whole group when its side or its commander is needed. A bad first
// entry gives -1 without trying the second. The unit may still be off the map, so callers that
// need its hex must check that themselves.
static int group_first_unit(int group)
{
    if (!ai_groups || group < 0 || group >= MAX_AI_GROUPS || ai_groups[group].nouig <= 0)
        return -1;
    int u = ai_groups[group].luig[0];
    return ai_unit_index(u) ? u : -1;
}

// Members off the map are skipped; a group with nobody on the map has no centre and gives
// NO_NOTHING.
int group_centre(int group)
{
    CentreSum c;
    if (!ai_groups || group < 0 || group >= MAX_AI_GROUPS)
        return NO_NOTHING;
    const AiGroupRecord &g = ai_groups[group];
    for (int i = 0; i < g.nouig; i++)
        if (ai_on_map(g.luig[i]))
            c.add(ai_hex(g.luig[i]));
    return c.hex();
}

// The group holding the senior commander unit of the group's first unit.
static int hq_group_of(int group)
{
    // Result 0 means no group was found, as the search starts at group 1. hq_centre called with
    // group 0 therefore gathers the groups whose commander was not found in an active group.
    int u = group_first_unit(group);
    if (u < 0)
        return 0;
    int s = get_senior_commander_unit(u);
    if (!ai_unit_index(s))
        return 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        const AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        for (int i = 0; i < r.nouig; i++)
            if (r.luig[i] == s)
                return g;
    }
    return 0;
}

// The mean runs over units, not over group centres, so a group of ten pulls the result ten times
// as hard as a group of one.
int hq_centre(int, int group)
{
    CentreSum c;
    if (!ai_groups)
        return NO_NOTHING;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        const AiGroupRecord &r = ai_groups[g];
        if (!r.active || r.nouig <= 0 || hq_group_of(g) != group)
            continue;
        for (int i = 0; i < r.nouig; i++)
            if (ai_on_map(r.luig[i]))
                c.add(ai_hex(r.luig[i]));
    }
    return c.hex();
}

// Weighs each enemy unit on the whole map once, so large stacks pull the centre towards them;
// enemy_hex_centre counts a stack as one hex instead.
int enemy_centre(int group)
{
    int f = group_first_unit(group);
    if (f < 0)
        return NO_NOTHING;
    CentreSum c;
    for (int u = 0; u < gNumUnits; u++)
        if (ai_on_map(u) && ai_side(u) != ai_side(f))
            c.add(ai_hex(u));
    return c.hex();
}

// Takes in the units of the side outside the group as well; the group only tells which side is
// meant.
int own_centre(int group)
{
    int f = group_first_unit(group);
    if (f < 0)
        return NO_NOTHING;
    CentreSum c;
    for (int u = 0; u < gNumUnits; u++)
        if (ai_on_map(u) && ai_side(u) == ai_side(f))
            c.add(ai_hex(u));
    return c.hex();
}

// Looks at the full box, without a distance test, and leaves out enemy hexes that the group's
// first unit could not enter. NO_NOTHING means none was left, which enemy_point uses as the sign
// to search wider.
int enemy_hex_centre(int group, int hex, int radius)
{
    int f = group_first_unit(group);
    if (f < 0 || hex < 0 || hex > 9999)
        return NO_NOTHING;
    CentreSum c;
    AiBox b = box_around(hex, radius);
    for (int x = b.x0; x <= b.x1; x++)
        for (int y = b.y0; y <= b.y1; y++) {
            int h = x * 100 + y;
            if (gWorld[x][y].num_units > 0 && ai_hex_enemy_of(ai_side(f), h) && can_ai_unit_enter_hex(f, h))
                c.add(h);
        }
    return c.hex();
}

int own_hex_centre(int group, int hex, int radius)
{
    int f = group_first_unit(group);
    if (f < 0 || hex < 0 || hex > 9999)
        return NO_NOTHING;
    CentreSum c;
    AiBox b = box_around(hex, radius);
    for (int x = b.x0; x <= b.x1; x++)
        for (int y = b.y0; y <= b.y1; y++) {
            // The first unit decides whose hex it is, and the hex is added once however many units
            // it holds.
            int u = ai_first_unit(x * 100 + y);
            if (u >= 0 && ai_side(u) == ai_side(f))
                c.add(x * 100 + y);
        }
    return c.hex();
}

// Stops early at the map edge or before an invalid hex and returns the last hex reached, so the
// result can be fewer than the wanted steps away, or the start itself.
int walk_from_hex(int hex, int direction, int steps)
{
    int at = hex;
    for (int i = 0; i < steps; i++) {
        int x, y, nx, ny;
        hexnum_to_arr(at, &x, &y);
        // The double modulo brings any direction into 0 to 5; -1 becomes (-1 + 6) % 6 = 5, where a
        // plain % would leave it negative.
        int n = neighbour_xy(x, y, &nx, &ny, ((direction % 6) + 6) % 6);
        if (n < 0 || !ai_in_map(nx, ny) || !is_valid_hex(nx, ny))
            break;
        at = n;
    }
    return at;
}

// Prefers enemies close to the centre, so that a distant army does not sway a local decision; only
// with none nearby does the whole map count.
static int enemy_point(int group, int centre)
{
    int p = enemy_hex_centre(group, centre, 10);
    if (p == NO_NOTHING)
        p = enemy_centre(group);
    return p;
}

int retreat_point(int group, int steps)
{
    int centre = group_centre(group);
    if (centre == NO_NOTHING)
        return NO_NOTHING;
    int enemy = enemy_point(group, centre);
    // With no enemy known, or with the enemy's mean on the same hex, there is no direction to walk
    // away in, so the group stays at its centre.
    if (enemy == NO_NOTHING || enemy == centre)
        return centre;
    // Continues the line that leads from the enemy to the centre, which takes the group farther
    // away.
    return walk_from_hex(centre, direction_toward_hex(enemy, centre), steps);
}

// Class 4 goes to the centre of the groups under this headquarters group and class 2 to the middle
// of its own side's hexes near the group. Other classes keep their hex, which is also the fallback
// when no centre can be found.
int command_position(int unit, int group)
{
    if (!ai_unit_index(unit))
        return NO_NOTHING;
    int cls = ai_class(unit);
    if (cls == 4) {
        int c = hq_centre(unit, group);
        if (c == NO_NOTHING)
            return ai_hex(unit);
        int e = enemy_point(group, c);
        // c is known to be a hex here, so a missing enemy point cannot equal it and leads to c as
        // well.
        return e == c ? ai_hex(unit) : c;
    }
    if (cls == 2) {
        int c = group_centre(group);
        int h = c == NO_NOTHING ? NO_NOTHING : own_hex_centre(group, c, 10);
        // No own hexes around the group's centre, or no such centre: the mean of the whole side is
        // next in line.
        if (h == NO_NOTHING)
            h = own_centre(group);
        return h == NO_NOTHING ? ai_hex(unit) : h;
    }
    return ai_hex(unit);
}

// Samples every sixth column and row from 2 on (2, 8, 14 and so on) instead of the whole map. A
// 100 by 100 map gives 17 * 17 = 289 samples, unless MAX_AI_HEXES cuts the list short. The target
// searches then judge the hexes within 3 of each sample, which covers much of the ground between.
// out needs room for MAX_AI_HEXES.
int ai_hex_list(int *out)
{
    int n = 0;
    for (int x = 2; x < gMapDesc.xsize && x < WORLD_COLS; x += 6)
        for (int y = 2; y < gMapDesc.ysize && y < WORLD_ROWS; y += 6)
            if (n < MAX_AI_HEXES)
                out[n++] = x * 100 + y;
    return n;
}

// out needs room for MAX_AI_HEXES; once it is full the remaining hexes are dropped silently, the
// higher columns first to go. With free_only a hex held by the enemy is left out, but one with own
// units stays in. An invalid unit has no side to compare with, so nothing is filtered for it.
static int hexes_within_impl(int unit, int hex, int radius, int *out, bool free_only)
{
    if (hex < 0 || hex > 9999)
        return 0;
    AiBox b = box_around(hex, radius);
    int n = 0;
    for (int x = b.x0; x <= b.x1; x++)
        for (int y = b.y0; y <= b.y1 && n < MAX_AI_HEXES; y++) {
            int h = x * 100 + y;
            if (!is_valid_hex(x, y) || hex_distance(hex, h) > radius)
                continue;
            if (free_only && ai_unit_index(unit) && ai_hex_enemy_of(ai_side(unit), h))
                continue;
            out[n++] = h;
        }
    return n;
}

int hexes_within(int unit, int hex, int radius, int *out) { return hexes_within_impl(unit, hex, radius, out, false); }
int free_hexes_within(int unit, int hex, int radius, int *out) { return hexes_within_impl(unit, hex, radius, out, true); }

// Lists enemies in table order, not by distance, and stops at MAX_AI_UNIT_CANDIDATES, which is the
// room out must have.
int enemy_units_near(int unit, int hex, int radius, int *out)
{
    int n = 0;
    if (!ai_unit_index(unit))
        return 0;
    for (int e = 0; e < gNumUnits && n < MAX_AI_UNIT_CANDIDATES; e++)
        if (ai_on_map(e) && ai_side(e) != ai_side(unit) && hex_distance(hex, ai_hex(e)) <= radius)
            out[n++] = e;
    return n;
}

// For a unit of range below 2 this reads gAiReach as the last flood left it, so a flood for this
// same unit must come first. Longer-ranged units need no flood: distance and line of sight decide.
int engageable_enemies(int unit, int *out)
{
    int n = 0;
    if (!ai_on_map(unit))
        return 0;
    int range = ai_range(unit);
    const UnitDataRecord &u = gUnitDataTable[unit];
    for (int e = 0; e < gNumUnits && n < MAX_AI_UNIT_CANDIDATES; e++) {
        if (!ai_on_map(e) || ai_side(e) == u.side)
            continue;
        int eh = ai_hex(e);
        if (range >= 2) {
            if (hex_distance(u.hexnum, eh) <= range && has_los_between_hexes(u.arrx, u.arry, eh / 100, eh % 100))
                out[n++] = e;
        } else {
            int c = gAiReach[eh / 100][eh % 100].cost;
            // NO_NOTHING marks a hex the flood did not reach. It is ruled out first so that the
            // marker is never compared as if it were a cost.
            if (c != NO_NOTHING && c <= u.move_points)
                out[n++] = e;
        }
    }
    return n;
}

// Yields at most one unit for each neighbouring hex, its first, so out needs room for six and the
// result counts occupied hexes rather than units.
static int adjacent_units(int unit, int *out, bool other)
{
    int n = 0;
    if (!ai_on_map(unit))
        return 0;
    for (int d = 0; d < 6; d++) {
        int h = neighbour_hexnum(ai_hex(unit), d);
        int f = ai_first_unit(h);
        if (f < 0)
            continue;
        // The side test must equal the wanted answer: with other true, units of a different side
        // pass, with other false, those of the same side.
        if ((ai_side(f) != ai_side(unit)) == other)
            out[n++] = f;
    }
    return n;
}

int adjacent_other_units(int unit, int *out) { return adjacent_units(unit, out, true); }
int adjacent_own_units(int unit, int *out) { return adjacent_units(unit, out, false); }

// Counts the enemy units that this unit could see and reach by fire if it stood on hex, wherever
// it stands now. Unlike count_enemy_hexes_in_radius, each unit of a stack counts. Range below 2 is
// no ranged fire and gives 0.
int enemies_in_fire_range(int unit, int hex)
{
    if (!ai_unit_index(unit) || hex < 0 || hex > 9999)
        return 0;
    int range = ai_range(unit);
    if (range < 2)
        return 0;
    int side = ai_side(unit);
    // The units in the box of the range, in place of a walk over the table.
    AiBox b = box_around(hex, range);
    int n = 0;
    for (int x = b.x0; x <= b.x1; x++)
        for (int y = b.y0; y <= b.y1; y++) {
            const WorldHexCell &c = gWorld[x][y];
            if (c.num_units <= 0)
                continue;
            int eh = x * 100 + y;
            if (hex_distance(hex, eh) > range)
                continue;
            // Sight depends on the hex alone, so it is worked out at most once per hex, and only
            // after a real enemy turns up there. Three enemies in one visible hex add 3 for a
            // single test.
            bool sight = false, tested = false;
            for (int k = 0; k < c.num_units && k < MAX_UNITS_PER_HEX; k++) {
                int e = c.units[k];
                // The unit's own record must agree that it stands here; an entry in the cell's
                // list is not enough.
                if (!ai_on_map(e) || ai_side(e) == side || ai_hex(e) != eh)
                    continue;
                if (!tested) {
                    sight = has_los_between_hexes(hex / 100, hex % 100, x, y);
                    tested = true;
                }
                n += sight;
            }
        }
    return n;
}

int ranged_unit_sees_enemies(int unit)
{
    if (!ai_on_map(unit) || ai_range(unit) < 2)
        return 0;
    return enemies_in_fire_range(unit, ai_hex(unit));
}

static bool is_supply_source(const WorldHexCell &c) { return c.supply_source[0] || c.supply_source[1]; }

// Returns the first match of the column-by-column walk, not the nearest or the most valuable. The
// hex must be empty, worth points to either side, not owned by the unit's side and not a supply
// source.
int capturable_vp_hex(int unit, int radius)
{
    if (!ai_on_map(unit))
        return NO_NOTHING;
    AiBox b = box_around(ai_hex(unit), radius);
    for (int x = b.x0; x <= b.x1; x++)
        for (int y = b.y0; y <= b.y1; y++) {
            const WorldHexCell &c = gWorld[x][y];
            int h = x * 100 + y;
            if (!is_valid_hex(x, y) || hex_distance(ai_hex(unit), h) > radius)
                continue;
            if (c.num_units == 0 && (c.vp_value[0] > 0 || c.vp_value[1] > 0) && !is_supply_source(c) &&
                c.owner_side != ai_side(unit))
                return h;
        }
    return NO_NOTHING;
}

// Returns a unit index, not a hex. On equal distance the lower index stays, because only a
// strictly smaller distance replaces it.
int nearest_enemy_unit(int unit)
{
    if (!ai_on_map(unit))
        return NO_NOTHING;
    int best = NO_NOTHING, best_d = 1 << 30;
    for (int e = 0; e < gNumUnits; e++) {
        if (!ai_on_map(e) || ai_side(e) == ai_side(unit))
            continue;
        int d = hex_distance(ai_hex(unit), ai_hex(e));
        if (d < best_d) {
            best_d = d;
            best = e;
        }
    }
    return best;
}

// Adds strength, neighbours and nearness. A target of strength 1000 with two hexes beside it held
// by its opponents, range 2 or more and distance 2 scores 20 + 100 - 50 + 250 = 320. Nearness
// weighs most: 500 when adjacent, 250 at two hexes.
int best_enemy_target(int unit, const int *candidates, int count)
{
    int best = -1, best_v = 0;
    for (int i = 0; i < count; i++) {
        int t = candidates[i];
        if (!ai_on_map(t))
            continue;
        int v = unit_effective_strength(t) / 50;
        int hostile[6];
        v += 50 * adjacent_other_units(t, hostile);
        if (ai_range(t) >= 2)
            v -= 50;
        // A candidate in the unit's own hex is as nearby as can be.
        int d = hex_distance(ai_hex(unit), ai_hex(t));
        v += 500 / (d < 1 ? 1 : d);
        // The first candidate on the map is taken whatever its value, so a negative score can
        // still win when nothing better follows.
        if (best < 0 || v > best_v) {
            best = t;
            best_v = v;
        }
    }
    return best < 0 ? NO_NOTHING : best;
}

// Lowest hex_basic_fire_power wins. The test best < 0 lets the first candidate in, since best_v
// holds no real value before that.
int weakest_enemy_target(const int *candidates, int count)
{
    int best = -1, best_v = 0;
    for (int i = 0; i < count; i++) {
        int t = candidates[i];
        if (!ai_on_map(t))
            continue;
        int v = hex_basic_fire_power(t);
        if (best < 0 || v < best_v) {
            best = t;
            best_v = v;
        }
    }
    return best < 0 ? NO_NOTHING : best;
}

// Counts only units whose senior commander is exactly this unit. Any class but 4 gives 0.
int subordinates_near(int unit, int hex, int radius)
{
    if (!ai_unit_index(unit) || ai_class(unit) != 4)
        return 0;
    int n = 0;
    for (int u = 0; u < gNumUnits; u++)
        if (u != unit && ai_on_map(u) && hex_distance(hex, ai_hex(u)) <= radius &&
            get_senior_commander_unit(u) == unit)
            n++;
    return n;
}

// Runs its own flood with 200 points and so overwrites gAiReach; results of an earlier flood are
// gone afterwards. Hexes are compared by enemy hexes within range, without a line-of-sight test.
int best_firing_hex(int unit)
{
    if (!ai_on_map(unit))
        return NO_NOTHING;
    int range = ai_range(unit);
    ai_flood(unit, 200);
    // With best_n at 0 and a strict comparison, the unit stays where it is when no reachable hex
    // has an enemy in range.
    int best = ai_hex(unit), best_n = 0;
    for (int x = 0; x < gMapDesc.xsize && x < WORLD_COLS; x++)
        for (int y = 0; y < gMapDesc.ysize && y < WORLD_ROWS; y++) {
            if (gAiReach[x][y].cost == NO_NOTHING)
                continue;
            int n = count_enemy_hexes_in_radius(unit, x * 100 + y, range);
            if (n > best_n) {
                best_n = n;
                best = x * 100 + y;
            }
        }
    return best;
}

// First match of the walk. The source must belong to the unit's side, be worth points to that side
// and be open to the unit.
int side_supply_hex(int unit)
{
    if (!ai_unit_index(unit))
        return NO_NOTHING;
    int side = ai_side(unit);
    for (int x = 0; x < gMapDesc.xsize && x < WORLD_COLS; x++)
        for (int y = 0; y < gMapDesc.ysize && y < WORLD_ROWS; y++) {
            const WorldHexCell &c = gWorld[x][y];
            if (c.supply_source[side] && c.vp_value[side] > 0 && can_ai_unit_enter_hex(unit, x * 100 + y))
                return x * 100 + y;
        }
    return NO_NOTHING;
}

// Finds a free hex next to from_hex, as nearly towards to_hex as possible. Failure is -1.
int sidestep_hex(int unit, int from_hex, int to_hex)
{
    if (!ai_unit_index(unit) || from_hex < 0 || to_hex < 0 || from_hex > 9999 || to_hex > 9999)
        return -1;
    // The direction is measured from to_hex back to from_hex; adding 3 of 6 turns it round. With t
    // = 0 the order tried is 0, 5, 1, 4, 2. Direction 3, straight back, is left out.
    int t = (direction_toward_hex(to_hex, from_hex) + 3) % 6;
    const int offsets[5] = {0, -1, 1, -2, 2};
    for (int k = 0; k < 5; k++) {
        int d = ((t + offsets[k]) % 6 + 6) % 6;
        int h = neighbour_hexnum(from_hex, d);
        if (h < 0 || !ai_in_map(h / 100, h % 100))
            continue;
        if (ai_can_stand(unit, h))
            return h;
    }
    return -1;
}

// Units off the map count here too, unlike in group_centre; only entries that are no valid unit
// are skipped. An empty group gives 0.
int average_morale(int group)
{
    if (!ai_groups || group < 0 || group >= MAX_AI_GROUPS)
        return 0;
    const AiGroupRecord &g = ai_groups[group];
    long sum = 0;
    int n = 0;
    for (int i = 0; i < g.nouig; i++)
        if (ai_unit_index(g.luig[i])) {
            sum += gUnitDataTable[g.luig[i]].morale;
            n++;
        }
    return n ? round_nearest((double)sum / n) : 0;
}

int ai_crossing_next_to(int hex)
{
    for (int d = 0; d < 6; d++) {
        int h = neighbour_hexnum(hex, d);
        const WorldHexCell *c = ai_cell(h);
        if (!c)
            continue;
        int f = c->features;
        // One and the same neighbour must have a bit from each of the two sets; bits spread over
        // two neighbours do not count. The hex itself is not examined.
        if ((f & (32 | 64)) && (f & (256 | 512 | 1024 | 2048 | 8192)))
            return 1;
    }
    return 0;
}

static int ranged_defensive_score(int unit, int hex, const int32_t *w, int d)
{
    const WorldHexCell *c = ai_cell(hex);
    // With height 2, one enemy in range, w[10] = 1, w[14] and w[11] at 0 and d = 0 this gives ((2
    // + 5) * 2 + 1) * 5 + 5 = 80. Each further enemy in range adds 50.
    int score = ((c->height + 5 * enemies_in_fire_range(unit, hex)) * 2 + w[10]) * 5 +
                w[14] * gDefensiveMoraleWeight + w[11] * 6 + 5 / (d + 1);
    // The nearest enemy of the unit, kept while nothing has moved.
    static int last_unit = -1, last_hex = -1, last_setup = -1, last_order = -1, last_count = -1, last_enemy = -1;
    // Many hexes are scored in a row for one unit, and this avoids a scan of the unit table for
    // each. An event that can change the nearest enemy must show in one of these five values.
    if (unit != last_unit || ai_hex(unit) != last_hex || ai_setup_count != last_setup ||
        current_ai_order_num != last_order || gNumUnits != last_count) {
        last_unit = unit;
        last_hex = ai_hex(unit);
        last_setup = ai_setup_count;
        last_order = current_ai_order_num;
        last_count = gNumUnits;
        last_enemy = nearest_enemy_unit(unit);
    }
    int e = last_enemy;
    if (e != NO_NOTHING) {
        // Measured from the unit's present hex, not from the scored one, so it raises all hexes of
        // a unit alike: by 33 at distance 3, by 16 at 6.
        int n = hex_distance(ai_hex(unit), ai_hex(e));
        if (n >= 3 && n <= 6)
            score += 100 / n;
    }
    return score;
}

// The part of a short-range unit's defensive score that depends on the hex
// alone (not on the unit's distance to it), for a side, unit type, weapon
// and formation; kept until a new plan or anything changes on the map.
// kNoScore: the hex scores 0.
struct HexScoreCache {
    int32_t value[100][100];
    uint8_t gen[100][100];   // 1: value kept
    // The value of s_score_gen when the set was started; a set with an older one no longer matches
    // and counts as missing.
    uint32_t current;
    // The traits of the unit that tell one set from another. If defence_hex_part comes to depend
    // on a further trait, it must be added here and to the comparison in kept_defence_hex_part, or
    // units would share wrong scores.
    int side, type, weapon, formation;
};
// Kept apart from a true 0 because a hex part of 0 still gets the distance term, while a ruled-out
// hex must not.
constexpr int32_t kNoScore = INT32_MIN;
// Starts at 1 so that the zero-filled marks of a new Kept table never look current.
static uint32_t s_score_gen = 1;

// Drops the kept defence and attack parts at once by moving the counter on. It has to follow any
// change to what they read: units in a hex, owners, points, features, terrain or the two weights.
void ai_scores_changed() { s_score_gen++; }

static int defence_hex_part(int unit, int hex, const WorldHexCell *c)
{
    const int32_t *w = ai_effect_words(unit, hex);
    if (w[14] < 0 || w[4] < 1)
        return kNoScore;
    int side = ai_side(unit);
    int score = w[14] * gDefensiveMoraleWeight;
    // Points of the unit's own side count in full, those of the other side half. The weight is
    // halved first, in integers, so a weight of 5 counts as 2. Supply sources earn nothing for
    // their points.
    if (!is_supply_source(*c))
        score += c->vp_value[1 - side] * (gDefensiveVpWeight / 2) + c->vp_value[side] * gDefensiveVpWeight;
    score += w[11] * 6 + c->height * 3;
    if (ai_crossing_next_to(hex))
        score += 100;
    return score;
}

static int kept_defence_hex_part(int unit, int hex, const WorldHexCell *c)
{
    // A few sets: the planner's search unit and the units it compares with.
    static HexScoreCache *sets[4];
    static int next_set;
    const UnitDataRecord &u = gUnitDataTable[unit];
    HexScoreCache *k = nullptr;
    for (HexScoreCache *e : sets)
        if (e && e->current == s_score_gen && e->side == u.side && e->type == u.unittype_addr &&
            e->weapon == u.weapon_addr && e->formation == u.formation)
            k = e;
    if (!k) {
        // Slots are reused in turn, each allocated once and then kept. A fifth combination of
        // side, type, weapon and formation within one generation pushes out the oldest set.
        HexScoreCache *&slot = sets[next_set];
        next_set = (next_set + 1) % 4;
        if (!slot)
            slot = new HexScoreCache();
        k = slot;
        k->current = s_score_gen;
        k->side = u.side;
        k->type = u.unittype_addr;
        k->weapon = u.weapon_addr;
        k->formation = u.formation;
        // A reused slot still holds another combination's values; clearing the marks is enough to
        // make them unreadable.
        memset(k->gen, 0, sizeof k->gen);
    }
    int x = hex / 100, y = hex % 100;
    if (!k->gen[x][y]) {
        // Marked for ruled-out hexes too, so kNoScore is remembered and not worked out again.
        k->gen[x][y] = 1;
        k->value[x][y] = defence_hex_part(unit, hex, c);
    }
    return k->value[x][y];
}

int defensive_score(int unit, int hex)
{
    if (!ai_unit_index(unit))
        return 0;
    const WorldHexCell *c = ai_cell(hex);
    if (!c)
        return 0;
    int d = hex_distance(ai_hex(unit), hex);
    // Keeps the divisor d + 1 at 1 or more; a distance of -1 would make it zero.
    if (d < 0)
        d = 0;
    // Ranged units are scored afresh each time, since their score includes the enemies in fire
    // range of the hex. The others take the kept part and add their own distance term.
    if (ai_range(unit) >= 2) {
        const int32_t *w = ai_effect_words(unit, hex);
        if (w[14] < 0 || w[4] < 1)
            return 0;
        return ranged_defensive_score(unit, hex, w, d);
    }
    int part = kept_defence_hex_part(unit, hex, c);
    if (part == kNoScore)
        return 0;
    // The distance term gives 10 on the unit's own hex, 5 next to it, 2 at distance 4 and nothing
    // from 10 on. It is added outside the kept part because it changes with the unit's position.
    return 10 / (d + 1) + part;
}

// The hex's part of target_hex_score for a side (without the distance
// term), plus 40 for a hex the side does not hold; kept like the defensive
// parts.
static int attack_hex_part(int side, int hex)
{
    struct Kept {
        int32_t value[100][100];
        // Holds the full counter instead of a flag, so a new generation outdates all entries
        // without clearing the table.
        uint32_t gen[100][100];
    };
    static Kept *kept[2];
    // The side indexes kept and vp_value, so only 0 and 1 may pass.
    if (side != 0 && side != 1)
        return kNoScore;
    if (!kept[side])
        kept[side] = new Kept();
    Kept &k = *kept[side];
    int x = hex / 100, y = hex % 100;
    // The cell is read directly from gWorld, so hex must already be a valid map hex; attack_target
    // gets its hexes from hexes_within, which ensures that.
    if (k.gen[x][y] != s_score_gen) {
        const WorldHexCell &c = gWorld[x][y];
        int score = 0;
        if (c.terrain_mod >= 0 && c.terrain_mod < NUM_TERR_MODS)
            score += gTerrMods[c.terrain_mod].morale * gDefensiveMoraleWeight;
        if (!is_supply_source(c))
            score += c.vp_value[side] * gDefensiveVpWeight;
        if (c.num_units > 0 && ai_hex_enemy_of(side, hex))
            score += 100;
        // Hexes whose owner is 2 get no bonus, just like the side's own.
        if (c.owner_side != side && c.owner_side != 2)
            score += 40;
        k.gen[x][y] = s_score_gen;
        k.value[x][y] = score;
    }
    return k.value[x][y];
}

// Uses the same terrain, points and enemy terms as attack_hex_part, worked out afresh, with the
// distance term and without the 40 for ownership. A change to a shared term belongs in both.
int target_hex_score(int unit, int hex)
{
    const WorldHexCell *c = ai_cell(hex);
    if (!c || !ai_unit_index(unit))
        return 0;
    int d = hex_distance(ai_hex(unit), hex);
    if (d < 0)
        d = 0;
    int side = ai_side(unit);
    int score = 10 / (d + 1);
    if (c->terrain_mod >= 0 && c->terrain_mod < NUM_TERR_MODS)
        score += gTerrMods[c->terrain_mod].morale * gDefensiveMoraleWeight;
    if (!is_supply_source(*c))
        score += c->vp_value[side] * gDefensiveVpWeight;
    if (c->num_units > 0 && ai_hex_enemy_of(side, hex))
        score += 100;
    return score;
}

// Points worth 10 to the other side at distance 4 give 30 + 20 = 50; two enemy hexes within 3
// halve that to 25, while a single one leaves it unchanged.
int raid_score(int unit, int hex)
{
    const WorldHexCell *c = ai_cell(hex);
    if (!c || !ai_unit_index(unit))
        return 0;
    int side = ai_side(unit);
    int d = hex_distance(ai_hex(unit), hex);
    if (d < 0)
        d = 0;
    int score = c->vp_value[1 - side] * 3 + c->vp_value[side] * 5 + 100 / (d + 1);
    int e = count_enemy_hexes_in_radius(unit, hex, 3);
    return e > 0 ? score / e : score;
}

static int side_attacks(int side) { return side >= 0 && side < 2 && gGlobalStrategy[side] == 0; }

// The base is at most 10, so a bonus of 150 or 300 outweighs any distance: a useful hex far off
// beats an idle one close by.
int engineering_score(int unit, int hex)
{
    const WorldHexCell *c = ai_cell(hex);
    if (!c || !ai_unit_index(unit))
        return 0;
    int d = hex_distance(ai_hex(unit), hex);
    if (d < 0)
        d = 0;
    int base = 10 / (d + 1);
    int f = c->features;
    bool roadish = (f & (256 | 16384 | 512)) != 0;
    bool empty = c->num_units == 0;
    // Leaves before engineer_works_possible, whose trial changes the grid and puts it back, when
    // no bonus could follow anyway.
    if (!roadish && !((f & 64) && empty))
        return base;
    int works = engineer_works_possible(unit, hex);
    // An attacking side gains from an abatis on such a hex and from hexes with bit 64. Other
    // strategies gain from a hex that has no abatis yet. In each case the hex must be empty and
    // the work possible.
    if (side_attacks(ai_side(unit))) {
        if (works && roadish && (f & FEATURE_ABATIS) && empty)
            base += 150;
        if (works && (f & 64) && empty)
            base += 300;
    } else if (works && roadish && !(f & FEATURE_ABATIS) && empty) {
        base += 150;
    }
    return base;
}

// Scores each unit on the hex where it stands, so the distance is 0 throughout. Units off the map
// are left out of the divisor as well.
int group_defensive_average(const int *list, int count)
{
    long sum = 0;
    int n = 0;
    for (int i = 0; i < count; i++)
        if (ai_on_map(list[i])) {
            sum += defensive_score(list[i], ai_hex(list[i]));
            n++;
        }
    return n ? (int)(sum / n) : 0;
}

// Only hexes with a positive score enter the divisor, while the 100 for a crossing is added on any
// hex of the box. Scores of 30 and 50 plus one hex beside a crossing give (80 + 100) / 2 = 90.
// With no scoring hex the result is 0.
int area_defensive_average(int unit, int hex, int radius)
{
    if (hex < 0 || hex > 9999)
        return 0;
    AiBox b = box_around(hex, radius);
    long sum = 0;
    int n = 0;
    for (int x = b.x0; x <= b.x1; x++)
        for (int y = b.y0; y <= b.y1; y++) {
            int h = x * 100 + y;
            int s = defensive_score(unit, h);
            if (s > 0) {
                sum += s;
                n++;
            }
            if (ai_crossing_next_to(h))
                sum += 100;
        }
    return n ? (int)(sum / n) : 0;
}

double average_fire_power(const int *list, int count)
{
    if (count <= 0)
        return 0.0;
    double sum = 0;
    for (int i = 0; i < count; i++)
        if (ai_unit_index(list[i]))
            sum += basic_fire_power(list[i]);
    return sum / count;
}

// The distinct enemy units next to any unit of the list.
static int adjacent_enemies_of_list(const int *list, int count, int *out, int room)
{
    // An enemy touching several units of the list is entered once, found by a search through what
    // is already in out. Whole stacks are taken, not just the first unit. Once room is used up,
    // further enemies are dropped.
    int n = 0;
    for (int i = 0; i < count; i++) {
        if (!ai_on_map(list[i]))
            continue;
        for (int d = 0; d < 6; d++) {
            const WorldHexCell *c = ai_cell(neighbour_hexnum(ai_hex(list[i]), d));
            if (!c)
                continue;
            for (int k = 0; k < c->num_units && k < MAX_UNITS_PER_HEX; k++) {
                int e = c->units[k];
                if (!ai_unit_index(e) || ai_side(e) == ai_side(list[i]))
                    continue;
                bool seen = false;
                for (int j = 0; j < n && !seen; j++)
                    seen = out[j] == e;
                if (!seen && n < room)
                    out[n++] = e;
            }
        }
    }
    return n;
}

// The sum is divided by the number of own units in the list, not by the number of enemies, so it
// tells how much enemy fire power falls on each unit.
double adjacent_enemy_fire_power(const int *list, int count)
{
    if (count <= 0)
        return 0.0;
    int enemies[3 * AI_GROUP_LIST_ROOM * 12];
    int n = adjacent_enemies_of_list(list, count, enemies, (int)(sizeof enemies / sizeof enemies[0]));
    double sum = 0;
    for (int i = 0; i < n; i++)
        sum += basic_fire_power(enemies[i]);
    return sum / count;
}

// Three different enemies beside a list of four units give 0.75; above 1 the list is outnumbered
// by what touches it.
double engagement_ratio(const int *list, int count)
{
    if (count <= 0)
        return 0.0;
    int enemies[3 * AI_GROUP_LIST_ROOM * 12];
    int n = adjacent_enemies_of_list(list, count, enemies, (int)(sizeof enemies / sizeof enemies[0]));
    return (double)n / count;
}

// The group's first unit, made the first type and weapon in formation 0 for
// the search of its move area, then put into formation 1.
struct SearchUnit {
    int unit = -1;
    UnitDataRecord saved;
    // Only after a true result may end be called: on failure unit can already be set while saved
    // is not filled. After success the unit stays altered until end, so the caller must score its
    // hexes in between and call end before returning.
    bool begin(int group, int points)
    {
        unit = group_first_unit(group);
        if (unit < 0 || !ai_on_map(unit))
            return false;
        // The copy has to be taken before the first change below, as end restores the whole record
        // from it.
        saved = gUnitDataTable[unit];
        UnitDataRecord &u = gUnitDataTable[unit];
        if (gNumUnitTypes > 0) {
            u.unittype_addr = 0;
            u.unittype_id = gUnitTypeTable[0].id;
        }
        if (gNumWeapons > 0) {
            u.weapon_addr = 0;
            u.weapon_id = gWeaponTable[0].id;
        }
        u.formation = 0;
        // Fills gAiReach while the formation is still 0; the later switch to 1 affects only the
        // scoring that follows.
        ai_flood_search(unit, points);
        u.formation = 1;
        return true;
    }
    void end()
    {
        if (unit >= 0)
            gUnitDataTable[unit] = saved;
    }
};

// Rates each reachable sample by the average of the hexes within 3 of it, so a promising area
// beats a single good hex. A full radius of 3 has 37 hexes, so one enemy hex worth 100 lifts the
// average by less than 3.
int attack_target(int group)
{
    SearchUnit s;
    if (!s.begin(group, 250))
        return group_centre(group);
    // Static to keep two large arrays off the stack; the function must therefore not be entered
    // again while it runs.
    static int list[MAX_AI_HEXES], nearby[MAX_AI_HEXES];
    int n = ai_hex_list(list);
    int best = NO_NOTHING, best_v = 0;
    int side = ai_side(s.unit);
    for (int i = 0; i < n; i++) {
        int h = list[i];
        if (gAiReach[h / 100][h % 100].cost == NO_NOTHING)
            continue;
        int m = hexes_within(s.unit, h, 3, nearby);
        if (m == 0)
            continue;
        long sum = 0;
        for (int k = 0; k < m; k++) {
            int d = hex_distance(ai_hex(s.unit), nearby[k]);
            sum += 10 / ((d < 0 ? 0 : d) + 1) + attack_hex_part(side, nearby[k]);
        }
        int v = (int)(sum / m);
        // The test for NO_NOTHING admits the first rated sample whatever its value; afterwards
        // only a strictly better one replaces it.
        if (best == NO_NOTHING || v > best_v) {
            best = h;
            best_v = v;
        }
    }
    s.end();
    return best == NO_NOTHING ? group_centre(group) : best;
}

// Works like attack_target with 500 points, but averages defensive scores and keeps to samples
// facing the enemy. The group's centre is the fallback throughout.
int defence_target(int group)
{
    int centre = group_centre(group);
    SearchUnit s;
    if (!s.begin(group, 500))
        return centre;
    int anchor = centre == NO_NOTHING ? NO_NOTHING : enemy_hex_centre(group, centre, 10);
    if (anchor == NO_NOTHING)
        anchor = enemy_centre(group);
    static int list[MAX_AI_HEXES], nearby[MAX_AI_HEXES];
    int n = ai_hex_list(list);
    int best = NO_NOTHING, best_v = 0;
    int side = ai_side(s.unit);
    for (int i = 0; i < n; i++) {
        int h = list[i];
        if (gAiReach[h / 100][h % 100].cost == NO_NOTHING)
            continue;
        // Skips samples that lie farther from the enemy than from the group: 7 hexes from the
        // enemy and 5 from the centre is out, the reverse stays in. Without both points the test
        // is dropped.
        if (anchor != NO_NOTHING && centre != NO_NOTHING && hex_distance(h, anchor) > hex_distance(h, centre))
            continue;
        int m = free_hexes_within(s.unit, h, 3, nearby);
        if (m == 0)
            continue;
        long sum = 0;
        for (int k = 0; k < m; k++) {
            const WorldHexCell &c = gWorld[nearby[k] / 100][nearby[k] % 100];
            // The altered unit's type, weapon and formation are part of the kept scores' key, so
            // these values do not mix with those of the real unit.
            sum += defensive_score(s.unit, nearby[k]);
            // Enemy hexes were already filtered out, so this steers away from hexes the side's own
            // units occupy.
            if (c.num_units > 0)
                sum -= 10;
            if (c.owner_side != side)
                sum -= 40;
        }
        int v = (int)(sum / m);
        if (best == NO_NOTHING || v > best_v) {
            best = h;
            best_v = v;
        }
    }
    s.end();
    return best == NO_NOTHING ? centre : best;
}

// Compares the unit's hex with its six neighbours, and a tie leaves it in place. For a short-range
// unit the distance term is 10 at home and 5 next door, so a neighbour's hex part must be more
// than 5 higher to draw it away.
int defend_in_place_hex(int unit)
{
    if (!ai_on_map(unit))
        return NO_NOTHING;
    int best = ai_hex(unit), best_v = defensive_score(unit, best);
    for (int d = 0; d < 6; d++) {
        int h = neighbour_hexnum(ai_hex(unit), d);
        if (h < 0 || ai_hex_enemy_of(ai_side(unit), h) || !ai_can_stand(unit, h))
            continue;
        int v = defensive_score(unit, h);
        if (v > best_v) {
            best = h;
            best_v = v;
        }
    }
    return best;
}

// Searches the whole box, so corners farther than radius are candidates too. The own hex sets the
// score to beat and is skipped in the walk.
int best_hex_within(int unit, int radius)
{
    if (!ai_on_map(unit))
        return NO_NOTHING;
    int best = ai_hex(unit), best_v = defensive_score(unit, best);
    AiBox b = box_around(ai_hex(unit), radius);
    for (int x = b.x0; x <= b.x1; x++)
        for (int y = b.y0; y <= b.y1; y++) {
            int h = x * 100 + y;
            if (h == ai_hex(unit) || !is_valid_hex(x, y) || ai_hex_enemy_of(ai_side(unit), h) ||
                !ai_can_stand(unit, h))
                continue;
            int v = defensive_score(unit, h);
            if (v > best_v) {
                best = h;
                best_v = v;
            }
        }
    return best;
}

// The first class 2 unit on the map speaks for the group; without one there is no target. When the
// side does not attack, or no hex suits, command_position decides.
int engineer_target(int group)
{
    if (!ai_groups || group < 0 || group >= MAX_AI_GROUPS)
        return NO_NOTHING;
    const AiGroupRecord &g = ai_groups[group];
    int eng = -1;
    for (int i = 0; i < g.nouig && eng < 0; i++)
        if (ai_on_map(g.luig[i]) && ai_class(g.luig[i]) == 2)
            eng = g.luig[i];
    if (eng < 0)
        return NO_NOTHING;
    if (side_attacks(ai_side(eng))) {
        int best = NO_NOTHING, best_d = 1 << 30, n = 0;
        for (int x = 0; x < gMapDesc.xsize && x < WORLD_COLS && n < MAX_AI_HEXES; x++)
            for (int y = 0; y < gMapDesc.ysize && y < WORLD_ROWS && n < MAX_AI_HEXES; y++) {
                int h = x * 100 + y;
                if (!(gWorld[x][y].features & 64) || ai_effect_words(eng, h)[14] != 0)
                    continue;
                // Counted before the trial, so that the number of trial runs is limited, not the
                // number of successes. The cheap feature and effect tests come first for the same
                // reason.
                n++;
                if (!engineer_works_possible(eng, h))
                    continue;
                int d = hex_distance(ai_hex(eng), h);
                if (d < best_d) {
                    best_d = d;
                    best = h;
                }
            }
        if (best != NO_NOTHING)
            return best;
    }
    return command_position(eng, group);
}

// Indexed by the ENGINEER_WORK_ constants, so the order must match their values. An empty entry
// makes that work count as impossible.
EngineerWorkOp gEngineerWorkOps[3] = {add_pontoon_bridge, remove_abatis, add_abatis};

// Finds out by really carrying out the work on the grid and then undoing it, so the answer follows
// the same rules as the work itself.
int engineer_works_possible(int unit, int hex)
{
    if (!ai_unit_index(unit) || hex < 0 || hex > 9999)
        return 0;
    const WorldHexCell *c = ai_cell(hex);
    int kind;
    // Exactly one kind of work is tried. A missing pontoon bridge comes first, even if the hex
    // also has an abatis; a hex with neither case is tried for a new abatis.
    if ((c->features & 64) && !(c->features & FEATURE_PONTOON_BRIDGE))
        kind = ENGINEER_WORK_PONTOON;
    else if (c->features & FEATURE_ABATIS)
        kind = ENGINEER_WORK_REMOVE_ABATIS;
    else
        kind = ENGINEER_WORK_ABATIS;
    if (ai_effect_words(unit, hex)[8] == 0)
        return 0;
    EngineerWorkOp op = gEngineerWorkOps[kind];
    if (!op)
        return 0;
    // The trial runs on the live grid without a redraw; the hex and its
    // neighbours are always put back as they were.
    int x = hex / 100, y = hex % 100;
    WorldHexCell saved[7];
    int hexes[7];
    hexes[0] = hex;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        // A neighbour outside the map is marked -1, and both copying loops pass over it.
        hexes[d + 1] = neighbour_xy(x, y, &nx, &ny, d) >= 0 ? nx * 100 + ny : -1;
    }
    for (int i = 0; i < 7; i++)
        if (hexes[i] >= 0)
            saved[i] = gWorld[hexes[i] / 100][hexes[i] % 100];
    // All seven cells must be saved before this call and restored after it, whatever it returns.
    // Nothing else is put back, so an operation that changed other cells or other state would
    // leave traces of a mere question.
    int ok = op(x, y, 0);
    for (int i = 0; i < 7; i++)
        if (hexes[i] >= 0)
            gWorld[hexes[i] / 100][hexes[i] % 100] = saved[i];
    return ok ? 1 : 0;
}
