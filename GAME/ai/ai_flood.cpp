// A binary-heap search over the step costs of the move rules. Equal costs
// are settled in the order they were reached, so the search replays alike.
#include "ai/ai_flood.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/ai_units.h"
#include "rules/attack_record.h"
#include "rules/enemy_zones.h"
#include "rules/hex_geometry.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "shell/sound.h"

AiReachCell gAiReach[100][100];

namespace {

struct Node {
    int cost;
    int seq;
    int hex;
    int from;
};

struct Later {
    bool operator()(const Node &a, const Node &b) const
    {
        return a.cost != b.cost ? a.cost > b.cost : a.seq > b.seq;
    }
};

}  // namespace

// Step costs of the planner's search unit, kept for one planning. A step
// between two hexes of an enemy zone depends on the unit's points and start
// hex, so it is never kept.
static int16_t s_step[100][100][6];
static uint32_t s_step_gen[100][100][6];
static int8_t s_zone[100][100];
static uint32_t s_zone_gen[100][100];
static uint32_t s_gen = 1;
static int s_gen_side = -1;

void ai_flood_new_plan()
{
    s_gen++;
    s_gen_side = -1;
}

static int in_zone(int side, int x, int y)
{
    if (s_zone_gen[x][y] != s_gen) {
        s_zone_gen[x][y] = s_gen;
        s_zone[x][y] = (int8_t)hex_in_enemy_zone(side, x * 100 + y);
    }
    return s_zone[x][y];
}

static int step_of(int unit, bool cached, int x, int y, int nx, int ny, int d)
{
    if (cached && !(in_zone(gUnitDataTable[unit].side, x, y) && in_zone(gUnitDataTable[unit].side, nx, ny))) {
        if (s_step_gen[x][y][d] == s_gen)
            return s_step[x][y][d];
        int c = move_step_cost(x, y, nx, ny, unit, 0, 0);
        s_step_gen[x][y][d] = s_gen;
        s_step[x][y][d] = (int16_t)(c > 30000 ? 30000 : c);
        return c > 30000 ? NO_NOTHING : c;
    }
    return move_step_cost(x, y, nx, ny, unit, 0, 0);
}

static void flood(int unit, int max_points, bool cached, int goal);

void ai_flood(int unit, int max_points)
{
    flood(unit, max_points, false, -1);
}

void ai_flood_to(int unit, int max_points, int goal)
{
    flood(unit, max_points, false, goal);
}

void ai_flood_search(int unit, int max_points)
{
    if (!ai_unit_index(unit))
        return;
    int side = gUnitDataTable[unit].side;
    if (s_gen_side != side) {
        s_gen++;
        s_gen_side = side;
    }
    flood(unit, max_points, gUnitDataTable[unit].state != 2, -1);
}

static void flood(int unit, int max_points, bool cached, int goal)
{
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            gAiReach[x][y].cost = gAiReach[x][y].pred = NO_NOTHING;
    if (!ai_unit_index(unit))
        return;
    UnitDataRecord &u = gUnitDataTable[unit];
    if (max_points == -1)
        max_points = u.move_points;
    if (u.hexnum < 0 || u.hexnum > 9999)
        return;
    music_refill();
    static std::vector<Node> heap;
    static int best[100][100];
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            best[x][y] = NO_NOTHING;
    heap.clear();
    int seq = 0;
    heap.push_back({0, seq++, u.hexnum, u.hexnum});
    best[u.hexnum / 100][u.hexnum % 100] = 0;
    int saved = u.move_points;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), Later());
        Node n = heap.back();
        heap.pop_back();
        int x = n.hex / 100, y = n.hex % 100;
        if (gAiReach[x][y].cost != NO_NOTHING)
            continue;
        gAiReach[x][y].cost = n.cost;
        gAiReach[x][y].pred = n.from;
        // Once the goal is settled its path no longer changes.
        if (n.hex == goal)
            break;
        if (hex_has_visible_enemy(u.side, x, y))
            continue;
        for (int d = 0; d < 6; d++) {
            int nx, ny;
            int next = neighbour_xy(x, y, &nx, &ny, d);
            if (next == -1 || gAiReach[nx][ny].cost != NO_NOTHING)
                continue;
            u.move_points = saved - n.cost;
            int step = step_of(unit, cached, x, y, nx, ny, d);
            u.move_points = saved;
            if (attack_executing && (next == gAttack.defender_hexnum || next == gAttack.attacker_hexnum))
                continue;
            if (step == NO_NOTHING)
                continue;
            int total = step + n.cost;
            if (total > max_points || total >= best[nx][ny])
                continue;
            best[nx][ny] = total;
            heap.push_back({total, seq++, next, n.hex});
            std::push_heap(heap.begin(), heap.end(), Later());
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
