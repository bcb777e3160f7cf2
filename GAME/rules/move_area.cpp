#include "rules/move_area.h"

#include <cstdint>

#include "ai/ai_services.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "shell/game_type.h"
#include "rules/attack_record.h"
#include "rules/enemy_zones.h"
#include "rules/hex_geometry.h"
#include "rules/morale_checks.h"
#include "rules/order_bus.h"
#include "rules/retreat_rout.h"
#include "rules/rules_assert.h"
#include "screens/screen_services.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/sound.h"

HexMoveCost gHexMoveCost[100][100];
MoveNode gMoveNodes[MOVE_NODE_POOL];
int gMoveNodeHead = 0;
int gMoveNodeCount = 0;
int gNoPassThroughFriends = 0;
int gAiTrialUnit = -1;
int gAiTrialMovePoints = -1;

// The open node of each hex, 0 when it has none; spares a walk of the list.
static int open_node_of[100][100];
// Free nodes as a stack, so that taking one does not walk the pool.
static int free_nodes[MOVE_NODE_POOL];
static int free_node_count = 0;
// The last open node of each cost (0 for none): a new node goes in behind
// the last node of its own cost or below, found without walking the list.
constexpr int COST_INDEX = 4096;
static int last_of_cost[COST_INDEX];

static const UnitTypeRecord *type_of(const UnitDataRecord &u)
{
    if (!gUnitTypeTable || u.unittype_addr < 0 || u.unittype_addr >= gNumUnitTypes)
        return nullptr;
    return &gUnitTypeTable[u.unittype_addr];
}

static bool nodes_ready;

// A flood takes every node it opens off the list again, so after the first
// clear the pool is clear whenever the list is empty; only the sentinel is
// set again. Which free node a hex gets does not change the order.
static void clear_move_nodes()
{
    if (nodes_ready && gMoveNodeCount == 0 && free_node_count == MOVE_NODE_POOL - 1) {
        gMoveNodes[0].cost = MOVE_NODE_SENTINEL_COST;
        gMoveNodes[0].prev = gMoveNodes[0].next = 0;
        gMoveNodeHead = 0;
        return;
    }
    nodes_ready = true;
    for (int i = 0; i < MOVE_NODE_POOL; i++) {
        gMoveNodes[i].hex = NO_NOTHING;
        gMoveNodes[i].cost = 0;
        gMoveNodes[i].prev = gMoveNodes[i].next = 0;
    }
    gMoveNodes[0].cost = MOVE_NODE_SENTINEL_COST;
    gMoveNodeHead = 0;
    gMoveNodeCount = 0;
    free_node_count = 0;
    for (int i = MOVE_NODE_POOL - 1; i >= 1; i--)
        free_nodes[free_node_count++] = i;
    for (int x = 0; x < 100; x++)
        for (int y = 0; y < 100; y++)
            open_node_of[x][y] = 0;
    for (int c = 0; c < COST_INDEX; c++)
        last_of_cost[c] = 0;
}

static void insert_move_node(int hex, int cost, int from_hex)
{
    if (free_node_count == 0) {
        KAZ_ASSERT_TEXT(false, "0");
        return;
    }
    int n = free_nodes[--free_node_count];
    MoveNode &node = gMoveNodes[n];
    node.hex = hex;
    node.cost = cost;
    node.from_hex = from_hex;
    // In front of the first dearer node, so equal costs leave first in, first out.
    int at = gMoveNodeHead;
    if (cost >= 0 && cost < COST_INDEX) {
        int head_cost = gMoveNodes[gMoveNodeHead].cost;
        for (int c = cost; c >= 0 && c >= head_cost; c--)
            if (last_of_cost[c]) {
                at = gMoveNodes[last_of_cost[c]].next;
                break;
            }
        last_of_cost[cost] = n;
    } else {
        while (at != 0 && gMoveNodes[at].cost <= cost)
            at = gMoveNodes[at].next;
    }
    node.next = at;
    node.prev = at == 0 ? gMoveNodes[0].prev : gMoveNodes[at].prev;
    if (at == gMoveNodeHead)
        gMoveNodeHead = n;
    else
        gMoveNodes[node.prev].next = n;
    gMoveNodes[at].prev = n;
    gMoveNodeCount++;
    open_node_of[hex / 100][hex % 100] = n;
}

static void remove_move_node(int n)
{
    MoveNode &node = gMoveNodes[n];
    if (node.cost >= 0 && node.cost < COST_INDEX && last_of_cost[node.cost] == n)
        last_of_cost[node.cost] = n != gMoveNodeHead && gMoveNodes[node.prev].cost == node.cost ? node.prev : 0;
    if (n == gMoveNodeHead)
        gMoveNodeHead = node.next;
    else
        gMoveNodes[node.prev].next = node.next;
    gMoveNodes[node.next].prev = node.prev;
    open_node_of[node.hex / 100][node.hex % 100] = 0;
    node.hex = NO_NOTHING;
    node.cost = 0;
    gMoveNodeCount--;
    free_nodes[free_node_count++] = n;
}

int move_step_cost(int x1, int y1, int x2, int y2, int unit, int mode, int retreat)
{
    if (!is_valid_hex(x1, y1) || !is_valid_hex(x2, y2))
        return NO_NOTHING;
    const UnitDataRecord &u = gUnitDataTable[unit];
    const WorldHexCell &dest = gWorld[x2][y2];
    const UnitTypeRecord *t = type_of(u);
    int cls = t ? t->unit_class : 0;
    if ((gNoPassThroughFriends || cls == 11 || cls == 12) && dest.num_units > 0 && dest.units[0] >= 0 &&
        dest.units[0] < gNumUnits && gUnitDataTable[dest.units[0]].side == u.side)
        return NO_NOTHING;
    int enemy = hex_has_visible_enemy(u.side, x2, y2);
    if (dest.num_units >= MAX_UNITS_PER_HEX && !enemy)
        return NO_NOTHING;
    if (retreat && enemy)
        return NO_NOTHING;
    const TerrainEffect *e = retreat || !enemy ? hex_move_effect(&u, &dest, &gWorld[x1][y1], mode)
                                               : terrain_effect_any_formation(&u, &dest, &gWorld[x1][y1]);
    int cost = u.state != 2 && !retreat ? e->move_cost : e->alt_move_cost;
    return cost < 1 ? NO_NOTHING : cost;
}

// The hexes the last flood reached (each at most once: a hex is reached
// when its node leaves the list, and it never enters again). Only they need
// clearing before the next flood, unless the grid was marked from elsewhere
// (the editor's edge marks) or the map changed size: then all of it.
static int reached[100 * 100];
static int reached_count;
static bool whole_grid_clear;
static int cleared_cols = -1, cleared_rows = -1;

static void clear_move_marks()
{
    int cols = gMapDesc.xsize, rows = gMapDesc.ysize;
    if (whole_grid_clear && !gEditMode && cols == cleared_cols && rows == cleared_rows) {
        for (int i = 0; i < reached_count; i++) {
            int x = reached[i] / 100, y = reached[i] % 100;
            gHexMoveCost[x][y].cost = gHexMoveCost[x][y].predecessor = NO_NOTHING;
            gWorld[x][y].map_edge = 0;
        }
    } else {
        for (int x = 0; x < cols && x < 100; x++)
            for (int y = 0; y < rows && y < 100; y++) {
                gHexMoveCost[x][y].cost = gHexMoveCost[x][y].predecessor = NO_NOTHING;
                gWorld[x][y].map_edge = 0;
            }
        whole_grid_clear = true;
        cleared_cols = cols;
        cleared_rows = rows;
    }
    reached_count = 0;
}

// The flood under way: its unit and everything its steps read that the
// caller might change before it runs on (a flood begun on demand runs on
// between the caller's questions).
struct FloodRun {
    bool pending;
    int unit, max_points, mode, retreat, points;
    int attack, defender_hex, attacker_hex, no_pass;
};
static FloodRun flood_run;
int gFloodWhole = 0;

// Clears the last flood and puts the unit's hex on the list; false when
// there is nothing to flood.
static bool start_flood(int unit, int max_points, int mode, int retreat)
{
    flood_run.pending = false;
    if (gNumUnits <= 0)
        return false;
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    if (unit < 0 || unit >= gNumUnits)
        return false;
    clear_move_marks();
    music_refill();
    clear_move_nodes();
    UnitDataRecord &u = gUnitDataTable[unit];
    if (max_points == -1) {
        const UnitTypeRecord *t = type_of(u);
        max_points = (mode || retreat) ? (t ? t->move_allowance : 0) : u.move_points;
    }
    if (u.hexnum < 0 || u.hexnum > 9999)
        return false;
    flood_run = {true,           unit, max_points, mode, retreat, u.move_points, attack_executing,
                 gAttack.defender_hexnum, gAttack.attacker_hexnum, gNoPassThroughFriends};
    insert_move_node(u.hexnum, 0, u.hexnum);
    return true;
}

// Takes the cheapest open hex off the list, marks it reached and opens its
// neighbours; the hex, and its cost in *reached_cost.
static int settle_next_hex(int *reached_cost)
{
    const FloodRun &f = flood_run;
    UnitDataRecord &u = gUnitDataTable[f.unit];
    music_refill();
    int n = gMoveNodeHead;
    int hex = gMoveNodes[n].hex, cost = gMoveNodes[n].cost, from = gMoveNodes[n].from_hex;
    remove_move_node(n);
    *reached_cost = cost;
    int x, y;
    hexnum_to_arr(hex, &x, &y);
    gHexMoveCost[x][y].cost = cost;
    gHexMoveCost[x][y].predecessor = from;
    gWorld[x][y].map_edge = 1;
    reached[reached_count++] = hex;
    if (hex_has_visible_enemy(u.side, x, y))
        return hex;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        int next = neighbour_xy(x, y, &nx, &ny, d);
        // A reached hex never opens again: its step is not worth costing.
        if (next == -1 || gHexMoveCost[nx][ny].cost != NO_NOTHING)
            continue;
        int saved = u.move_points;
        u.move_points = f.points - cost;
        int step = move_step_cost(x, y, nx, ny, f.unit, f.mode, f.retreat);
        u.move_points = saved;
        if (f.attack && (next == f.defender_hex || next == f.attacker_hex))
            step = NO_NOTHING;
        int total = step + cost;
        if (total > f.max_points)
            continue;
        int open = open_node_of[nx][ny];
        if (open) {
            if (total < gMoveNodes[open].cost) {
                remove_move_node(open);
                insert_move_node(next, total, hex);
            }
        } else {
            insert_move_node(next, total, hex);
        }
    }
    return hex;
}

static uint8_t wanted_hex[100][100];

// Runs the flood on. With no hexes given, to its end; else until one of
// them is reached and then through every hex as cheap as that one.
static void run_flood(const int *hexes, int count)
{
    if (!flood_run.pending)
        return;
    int saved_no_pass = gNoPassThroughFriends;
    gNoPassThroughFriends = flood_run.no_pass;
    // Nothing on the map changes while the flood runs.
    begin_zone_memo();
    begin_terrain_memo();
    int found = NO_NOTHING;
    for (int i = 0; i < count; i++) {
        int h = hexes[i];
        if (h < 0 || h / 100 >= 100 || h % 100 >= 100)
            continue;
        int c = gHexMoveCost[h / 100][h % 100].cost;
        if (c < found)
            found = c;
        wanted_hex[h / 100][h % 100] = 1;
    }
    while (gMoveNodeHead != 0) {
        if (count > 0 && found != NO_NOTHING && gMoveNodes[gMoveNodeHead].cost > found)
            break;
        int cost;
        int hex = settle_next_hex(&cost);
        if (found == NO_NOTHING && wanted_hex[hex / 100][hex % 100])
            found = cost;
    }
    for (int i = 0; i < count; i++) {
        int h = hexes[i];
        if (h >= 0 && h / 100 < 100 && h % 100 < 100)
            wanted_hex[h / 100][h % 100] = 0;
    }
    end_terrain_memo();
    end_zone_memo();
    gNoPassThroughFriends = saved_no_pass;
    if (gMoveNodeHead == 0)
        flood_run.pending = false;
}

void flood_move_costs(int unit, int max_points, int mode, int retreat)
{
    if (start_flood(unit, max_points, mode, retreat))
        run_flood(nullptr, 0);
}

void begin_flood_on_demand(int unit, int max_points, int mode, int retreat)
{
    if (start_flood(unit, max_points, mode, retreat) && gFloodWhole)
        run_flood(nullptr, 0);
}

void flood_to_nearest_of(const int *hexes, int count)
{
    if (count > 0)
        run_flood(hexes, count);
}

void finish_flood_on_demand() { run_flood(nullptr, 0); }

void update_move_area(int unit, int redraw, int max_points, int mode, int retreat)
{
    flood_move_costs(unit, max_points, mode, retreat);
    if (redraw)
        request_map_redraw(1);
}

int get_move_path(int, int from_hex, int to_hex, int *count, int *hexes)
{
    if (to_hex == NO_NOTHING)
        return 0;
    static int backward[MOVE_PATH_ROOM];
    int tx, ty;
    hexnum_to_arr(to_hex, &tx, &ty);
    if (tx < 0 || ty < 0 || tx >= 100 || ty >= 100 || gHexMoveCost[tx][ty].cost == NO_NOTHING) {
        *count = 0;
        return 0;
    }
    int n = 0;
    int at = to_hex;
    while (at != from_hex) {
        int x, y;
        hexnum_to_arr(at, &x, &y);
        int pred = gHexMoveCost[x][y].predecessor;
        KAZ_ASSERT_TEXT(pred != NO_NOTHING, "x!=NO_NOTHING&&y!=NO_NOTHING");
        // A chain that ends at another start, or runs past its room, is no path.
        if (pred == NO_NOTHING || pred == at || n >= MOVE_PATH_ROOM - 1) {
            *count = 0;
            return 0;
        }
        backward[n++] = at;
        at = pred;
    }
    backward[n++] = from_hex;
    for (int i = 0; i < n; i++)
        hexes[i] = backward[n - 1 - i];
    *count = n;
    return 1;
}

int plan_move_path(int unit, int from_hex, int to_hex, int *count, int *hexes, int mode, int retreat)
{
    update_move_area(unit, 0, mode ? 30 : -1, mode, retreat);
    return get_move_path(unit, from_hex, to_hex, count, hexes);
}

void restore_ai_move_points(int unit)
{
    if (!AutoPlay || modem_game)
        return;
    if (gAiTrialUnit == unit && gAiTrialMovePoints != -1 && unit >= 0 && unit < gNumUnits) {
        gUnitDataTable[unit].move_points = gAiTrialMovePoints;
        gAiTrialMovePoints = -1;
    }
}

int check_move_to_hex(int unit, int target, int approach, int alternative, int computer, int *moved, int messages)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    UnitDataRecord &u = gUnitDataTable[unit];
    if (u.state == 2)
        return 0;
    int points = u.move_points;
    static int path[MOVE_PATH_ROOM];
    int count = 0;
    plan_move_path(unit, u.hexnum, target, &count, path, computer, 0);
    restore_ai_move_points(unit);
    if (count == 0) {
        if (messages) {
            const WeaponRecord *w = gWeaponTable && u.weapon_addr >= 0 && u.weapon_addr < gNumWeapons
                                        ? &gWeaponTable[u.weapon_addr]
                                        : nullptr;
            if (w && w->range >= 2 && u.formation == 1)
                game_message(102, 3, 0, "NOTICE",
                             "General, this battery is not equipped\nwith weapons capable of  indirect fire "
                             "attacks.\nOrder them to attack a spotted enemy unit\nwithin range or have them "
                             "change formation to move.");
            else
                play_sound_effect(4, 1);
        }
        return 0;
    }
    *moved = 1;
    const UnitTypeRecord *t = type_of(u);
    int allowance = t ? t->move_allowance : 0;
    int steps = count - 1 - (approach ? 1 : 0);
    bool ok = true;
    int done = 0;
    for (int k = 0; k < steps; k++) {
        int fx, fy, nx, ny;
        hexnum_to_arr(path[k], &fx, &fy);
        hexnum_to_arr(path[k + 1], &nx, &ny);
        // The terrain rules read the points left at this hex.
        int saved = u.move_points;
        u.move_points = points;
        const TerrainEffect *e = hex_move_effect(&u, &gWorld[nx][ny], &gWorld[fx][fy], computer);
        u.move_points = saved;
        int cost = alternative ? e->alt_move_cost : e->move_cost;
        if (!computer && hex_in_enemy_zone(u.side, path[k]) && hex_in_enemy_zone(u.side, path[k + 1]) &&
            points < allowance)
            cost = 0;
        if (cost == 0 || points - cost < 0) {
            ok = false;
            break;
        }
        points -= cost;
        done++;
    }
    if (done < steps)
        ok = false;
    if (!ok && messages)
        play_sound_effect(4, 1);
    if (!computer && !CanMoveMC(unit)) {
        if (messages) {
            int answer = game_message(116, 3, 4, "NOTICE",
                                      "If these boys can move at all, it will be to the rear.\nShould they try to "
                                      "retreat wherever they can?");
            if (answer == 6)
                offer_fall_back_move(unit);
        }
        return 0;
    }
    return ok ? 1 : 0;
}

int unit_can_enter_hex(int unit, int hex)
{
    return can_ai_unit_enter_hex(unit, hex) == 1 ? 1 : 0;
}

void mark_map_edge_hexes()
{
    whole_grid_clear = false;
    int xs = gMapDesc.xsize, ys = gMapDesc.ysize;
    for (int x = 0; x < xs && x < 100; x++)
        for (int y = 0; y < ys && y < 100; y++) {
            int first_row = (x % 2) ? 1 : 0;
            WorldHexCell &cell = gWorld[x][y];
            if (y == ys - 2 || x == xs - 2 || y == first_row || x == 0)
                cell.map_edge = 1;
            if ((y == first_row || y >= ys - 2) && (x == 0 || x >= xs - 2))
                cell.map_edge = 0;
        }
}
