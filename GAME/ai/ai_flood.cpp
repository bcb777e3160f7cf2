// A search over the step costs of the move rules. Equal costs are settled
// in the order they were reached, so the search replays alike.
#include "ai/ai_flood.h"

#include <cstdint>

#include "ai/ai_units.h"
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

static int step_of(int unit, int x, int y, int nx, int ny, int d)
{
    StepCache *c = s_cache;
    int side = gUnitDataTable[unit].side;
    if (c && !(in_zone(*c, side, x, y) && in_zone(*c, side, nx, ny))) {
        if (c->step_gen[x][y][d] == c->gen)
            return c->step[x][y][d] >= 30000 ? NO_NOTHING : c->step[x][y][d];
        int cost = move_step_cost(x, y, nx, ny, unit, 0, 0);
        c->step_gen[x][y][d] = c->gen;
        c->step[x][y][d] = (int16_t)(cost > 30000 ? 30000 : cost);
        return cost;
    }
    return move_step_cost(x, y, nx, ny, unit, 0, 0);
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
            if (hex_has_visible_enemy(u.side, x, y))
                continue;
            for (int d = 0; d < 6; d++) {
                int nx, ny;
                int next = neighbour_xy(x, y, &nx, &ny, d);
                if (next == -1 || gAiReach[nx][ny].cost != NO_NOTHING)
                    continue;
                u.move_points = saved - cost;
                int step = step_of(unit, x, y, nx, ny, d);
                u.move_points = saved;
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
