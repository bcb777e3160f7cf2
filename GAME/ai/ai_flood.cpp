// A search over the step costs of the move rules. Equal costs are settled
// in the order they were reached, so the search replays alike.
#include "ai/ai_flood.h"

#include <cstdint>
#include <cstring>

#include "ai/ai_hexes.h"
#include "ai/ai_units.h"
#include "data/terrain_effects.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/attack_record.h"
#include "rules/enemy_zones.h"
#include "rules/hex_geometry.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "shell/sound.h"

AiReachCell gAiReach[100][100];


// Kept step costs: one set for the planner's search unit (per side, for one
// planning) and one for each value of the own-units-block flag while the
// computer acts (per unit, until something changes on the map). A step
// between two hexes of an enemy zone depends on the unit's points and start
// hex, so it is never kept.
struct StepCache {
    int16_t step[100][100][6];
    uint32_t step_gen[100][100][6];
    int8_t zone[100][100];
    uint32_t zone_gen[100][100];
    int8_t enemy[100][100];      // a visible enemy holds the hex
    uint32_t enemy_gen[100][100];
    uint32_t gen;
    int key_side, key_unit, key_type, key_formation, key_state;
};

static StepCache s_search, s_acting[2];
static StepCache *s_cache;   // the set of the search under way, null none

static void forget(StepCache &c)
{
    c.gen++;
    c.key_side = c.key_unit = -1;
}

void ai_flood_new_plan()
{
    forget(s_search);
    ai_flood_map_changed();
}

void ai_flood_map_changed()
{
    ai_terrain_may_have_changed();
    ai_scores_changed();
    forget(s_acting[0]);
    forget(s_acting[1]);
}

static int in_zone(StepCache &c, int side, int x, int y)
{
    if (c.zone_gen[x][y] != c.gen) {
        c.zone_gen[x][y] = c.gen;
        c.zone[x][y] = (int8_t)hex_in_enemy_zone(side, x * 100 + y);
    }
    return c.zone[x][y];
}

static int held_by_visible_enemy(int side, int x, int y)
{
    StepCache *c = s_cache;
    if (!c)
        return hex_has_visible_enemy(side, x, y);
    if (c->enemy_gen[x][y] != c->gen) {
        c->enemy_gen[x][y] = c->gen;
        c->enemy[x][y] = (int8_t)hex_has_visible_enemy(side, x, y);
    }
    return c->enemy[x][y];
}

// The terrain part of a step for one unit type and formation: the move and
// alternative costs of the step into an empty hex and into an enemy-held
// one. It does not depend on where units stand, so it is kept for the
// whole game until a hex's terrain changes (engineering works).
struct TerrainStep {
    int16_t move[100][100][6], alt[100][100][6];
    int16_t attack_move[100][100][6], attack_alt[100][100][6];
    uint8_t known[100][100][6];   // bit 1: empty-hex costs, bit 2: enemy-hex costs
    int type, formation;
};
constexpr int TERRAIN_STEP_SETS = 6;
static TerrainStep *s_terrain[TERRAIN_STEP_SETS];
static int s_terrain_next;
static uint32_t s_terrain_sum;
static bool s_terrain_check = true;

// The fields of the grid that the terrain part reads.
static uint32_t terrain_checksum()
{
    uint32_t h = 2166136261u;
    auto mix = [&](int32_t v) {
        h ^= (uint32_t)v;
        h *= 16777619u;
    };
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++) {
            const WorldHexCell &c = gWorld[x][y];
            mix(c.hexnum);
            mix(c.features);
            mix(c.height);
            mix(c.terrain_mod);
            mix(c.elevation_pattern);
            mix(c.road_pattern);
            mix(c.water_pattern);
            mix(c.stream_pattern);
            mix(c.rail_pattern);
            mix(c.wall_pattern);
            mix(c.fort_pattern);
        }
    mix(gMapDesc.xsize);
    mix(gMapDesc.ysize);
    return h;
}

static TerrainStep *terrain_set(const UnitDataRecord &u)
{
    if (s_terrain_check) {
        s_terrain_check = false;
        uint32_t sum = terrain_checksum();
        if (sum != s_terrain_sum) {
            s_terrain_sum = sum;
            for (TerrainStep *t : s_terrain)
                if (t)
                    t->type = -2;
        }
    }
    for (TerrainStep *t : s_terrain)
        if (t && t->type == u.unittype_addr && t->formation == u.formation)
            return t;
    TerrainStep *&slot = s_terrain[s_terrain_next];
    s_terrain_next = (s_terrain_next + 1) % TERRAIN_STEP_SETS;
    if (!slot)
        slot = new TerrainStep();
    memset(slot->known, 0, sizeof slot->known);
    slot->type = u.unittype_addr;
    slot->formation = u.formation;
    return slot;
}

void ai_terrain_may_have_changed() { s_terrain_check = true; }

static const UnitTypeRecord *type_of(const UnitDataRecord &u)
{
    if (!gUnitTypeTable || u.unittype_addr < 0 || u.unittype_addr >= gNumUnitTypes)
        return nullptr;
    return &gUnitTypeTable[u.unittype_addr];
}

// move_step_cost (mode 0, no retreat) with the terrain part kept: the tests
// on the units in the hexes are made as it makes them, a step between two
// hexes of an enemy zone (which depends on the unit's points and hex) is
// left to it.
static int acting_step(int unit, int x, int y, int nx, int ny, int d, int points_left)
{
    StepCache *c = s_cache;
    UnitDataRecord &u = gUnitDataTable[unit];
    if (!is_valid_hex(x, y) || !is_valid_hex(nx, ny))
        return NO_NOTHING;
    const WorldHexCell &dest = gWorld[nx][ny];
    const UnitTypeRecord *t = type_of(u);
    int cls = t ? t->unit_class : 0;
    if ((gNoPassThroughFriends || cls == 11 || cls == 12) && dest.num_units > 0 && dest.units[0] >= 0 &&
        dest.units[0] < gNumUnits && gUnitDataTable[dest.units[0]].side == u.side)
        return NO_NOTHING;
    int enemy = held_by_visible_enemy(u.side, nx, ny);
    if (dest.num_units >= MAX_UNITS_PER_HEX && !enemy)
        return NO_NOTHING;
    if (!enemy && in_zone(*c, u.side, x, y) && in_zone(*c, u.side, nx, ny)) {
        int saved = u.move_points;
        u.move_points = points_left;
        int cost = move_step_cost(x, y, nx, ny, unit, 0, 0);
        u.move_points = saved;
        return cost;
    }
    TerrainStep *k = terrain_set(u);
    uint8_t bit = enemy ? 2 : 1;
    if (!(k->known[x][y][d] & bit)) {
        const TerrainEffect *e = enemy ? terrain_effect_any_formation(&u, &dest, &gWorld[x][y])
                                       : hex_move_effect(&u, &dest, &gWorld[x][y], 0);
        int16_t m = (int16_t)(e->move_cost > 30000 ? 30000 : e->move_cost < -30000 ? -30000 : e->move_cost);
        int16_t a = (int16_t)(e->alt_move_cost > 30000 ? 30000 : e->alt_move_cost < -30000 ? -30000 : e->alt_move_cost);
        if (enemy) {
            k->attack_move[x][y][d] = m;
            k->attack_alt[x][y][d] = a;
        } else {
            k->move[x][y][d] = m;
            k->alt[x][y][d] = a;
        }
        k->known[x][y][d] |= bit;
    }
    int cost = u.state != 2 ? (enemy ? k->attack_move[x][y][d] : k->move[x][y][d])
                            : (enemy ? k->attack_alt[x][y][d] : k->alt[x][y][d]);
    return cost < 1 ? NO_NOTHING : cost;
}

// The step cost; points_left is what the unit has on reaching (x, y), which
// only a step between two hexes of an enemy zone depends on.
static int step_of(int unit, int x, int y, int nx, int ny, int d, int points_left)
{
    StepCache *c = s_cache;
    if (c && c != &s_search)
        return acting_step(unit, x, y, nx, ny, d, points_left);
    UnitDataRecord &u = gUnitDataTable[unit];
    int side = u.side;
    bool kept = c && !(in_zone(*c, side, x, y) && in_zone(*c, side, nx, ny));
    if (kept && c->step_gen[x][y][d] == c->gen)
        return c->step[x][y][d] >= 30000 ? NO_NOTHING : c->step[x][y][d];
    int saved = u.move_points;
    u.move_points = points_left;
    int cost = move_step_cost(x, y, nx, ny, unit, 0, 0);
    u.move_points = saved;
    if (kept) {
        c->step_gen[x][y][d] = c->gen;
        c->step[x][y][d] = (int16_t)(cost > 30000 ? 30000 : cost);
    }
    return cost;
}

static void flood(int unit, int max_points, int goal);

// The acting unit's set, begun afresh when another unit, type, formation or
// state asks.
static StepCache *acting_cache(int unit)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (u.state == 2)
        return nullptr;
    StepCache &c = s_acting[gNoPassThroughFriends ? 1 : 0];
    if (c.gen == 0)
        forget(c);   // generation 0 would match the never-written entries
    if (c.key_unit != unit || c.key_side != u.side || c.key_type != u.unittype_addr ||
        c.key_formation != u.formation || c.key_state != u.state) {
        forget(c);
        c.key_unit = unit;
        c.key_side = u.side;
        c.key_type = u.unittype_addr;
        c.key_formation = u.formation;
        c.key_state = u.state;
    }
    return &c;
}

int ai_acting_step_cost(int unit, int x, int y, int nx, int ny, int d)
{
    if (!ai_unit_index(unit))
        return NO_NOTHING;
    s_cache = acting_cache(unit);
    if (!s_cache)
        return NO_NOTHING;
    int cost = acting_step(unit, x, y, nx, ny, d, gUnitDataTable[unit].move_points);
    s_cache = nullptr;
    return cost;
}

void ai_flood(int unit, int max_points)
{
    if (!ai_unit_index(unit))
        return;
    s_cache = acting_cache(unit);
    flood(unit, max_points, -1);
    s_cache = nullptr;
}

void ai_flood_to(int unit, int max_points, int goal)
{
    if (!ai_unit_index(unit))
        return;
    s_cache = acting_cache(unit);
    flood(unit, max_points, goal);
    s_cache = nullptr;
}

void ai_flood_search(int unit, int max_points)
{
    if (!ai_unit_index(unit))
        return;
    int side = gUnitDataTable[unit].side;
    if (s_search.gen == 0 || s_search.key_side != side) {
        forget(s_search);
        s_search.key_side = side;
    }
    s_cache = gUnitDataTable[unit].state != 2 ? &s_search : nullptr;
    flood(unit, max_points, -1);
    s_cache = nullptr;
}

// Buckets by cost (costs are small whole numbers), first in first out within
// a bucket: the order of a heap on (cost, arrival).
constexpr int AI_BUCKETS = 8192;
constexpr int AI_NODES = 100 * 100 * 6 + 1;

static void flood(int unit, int max_points, int goal)
{
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            gAiReach[x][y].cost = gAiReach[x][y].pred = NO_NOTHING;
    if (!ai_unit_index(unit))
        return;
    UnitDataRecord &u = gUnitDataTable[unit];
    if (max_points == -1)
        max_points = u.move_points;
    if (u.hexnum < 0 || u.hexnum > 9999 || max_points < 0)
        return;
    if (max_points >= AI_BUCKETS)
        max_points = AI_BUCKETS - 1;
    music_refill();
    static int head[AI_BUCKETS], tail[AI_BUCKETS];
    static int node_hex[AI_NODES], node_from[AI_NODES], node_next[AI_NODES];
    static int best[100][100];
    for (int c = 0; c <= max_points; c++)
        head[c] = tail[c] = -1;
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            best[x][y] = NO_NOTHING;
    int nodes = 0;
    auto push = [&](int cost, int hex, int from) {
        if (nodes >= AI_NODES)
            return;
        int n = nodes++;
        node_hex[n] = hex;
        node_from[n] = from;
        node_next[n] = -1;
        if (tail[cost] < 0)
            head[cost] = n;
        else
            node_next[tail[cost]] = n;
        tail[cost] = n;
    };
    push(0, u.hexnum, u.hexnum);
    best[u.hexnum / 100][u.hexnum % 100] = 0;
    // Nothing on the map changes while the search runs.
    begin_zone_memo();
    begin_terrain_memo();
    int saved = u.move_points;
    bool done = false;
    for (int cost = 0; cost <= max_points && !done; cost++) {
        for (int n = head[cost]; n >= 0 && !done; n = node_next[n]) {
            int hex = node_hex[n];
            int x = hex / 100, y = hex % 100;
            if (gAiReach[x][y].cost != NO_NOTHING)
                continue;
            gAiReach[x][y].cost = cost;
            gAiReach[x][y].pred = node_from[n];
            // Once the goal is settled its path no longer changes.
            if (hex == goal) {
                done = true;
                break;
            }
            if (held_by_visible_enemy(u.side, x, y))
                continue;
            for (int d = 0; d < 6; d++) {
                int nx, ny;
                int next = neighbour_xy(x, y, &nx, &ny, d);
                if (next == -1 || gAiReach[nx][ny].cost != NO_NOTHING)
                    continue;
                int step = step_of(unit, x, y, nx, ny, d, saved - cost);
                if (attack_executing && (next == gAttack.defender_hexnum || next == gAttack.attacker_hexnum))
                    continue;
                if (step == NO_NOTHING)
                    continue;
                int total = step + cost;
                if (total > max_points || total >= best[nx][ny])
                    continue;
                best[nx][ny] = total;
                push(total, next, hex);
            }
        }
    }
    end_terrain_memo();
    end_zone_memo();
    u.move_points = saved;
}

int ai_reached(int hex)
{
    if (hex < 0 || hex > 9999)
        return 0;
    return gAiReach[hex / 100][hex % 100].cost != NO_NOTHING;
}

int ai_path(int unit, int to_hex, int *count, int *hexes)
{
    *count = 0;
    if (!ai_unit_index(unit) || !ai_reached(to_hex))
        return 0;
    int from = gUnitDataTable[unit].hexnum;
    static int backward[100 * 100];
    int n = 0, at = to_hex;
    while (at != from) {
        int pred = gAiReach[at / 100][at % 100].pred;
        if (pred == NO_NOTHING || pred == at || n >= 100 * 100 - 1)
            return 0;
        backward[n++] = at;
        at = pred;
    }
    backward[n++] = from;
    for (int i = 0; i < n; i++)
        hexes[i] = backward[n - 1 - i];
    *count = n;
    return 1;
}
