// A move order on the small sample battle, loaded from the laid-out game
// folder: the unit walks its path hex by hex, pays points and losses, stops
// where it first sees a hidden enemy, and the hexes follow it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <windows.h>

#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/enemy_zones.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/retreat_rout.h"
#include "rules/spotting.h"
#include "rules/unit_move.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

constexpr uint32_t kStamp = 4711;
uint32_t fixed_clock() { return kStamp; }

// Loss numbers put on every terrain record, so that each step rolls.
constexpr int kOrgLossNumber = 3, kHealthLossNumber = 2;

struct Arrangement {
    int mover = -1;
    int destination = -1;
    std::vector<int> path;
    int stop = -1;          // index in path of the hex where it first sees
    int hidden_enemy = -1;  // the enemy it sees there
};

bool on_map(const UnitDataRecord &u)
{
    return u.arrival_turn == 0 && u.hexnum >= 0 && u.hexnum <= 9999;
}

int cell_has(int hex, int unit)
{
    const WorldHexCell &c = gWorld[hex / 100][hex % 100];
    for (int k = 0; k < c.num_units && k < MAX_UNITS_PER_HEX; k++)
        if (c.units[k] == unit)
            return 1;
    return 0;
}

// The first hex of the path (after the start) where the mover, standing
// there, is within its range of an enemy its side does not see yet; -1
// when none. Sight goes by distance alone (the LOS option is off).
int first_sighting(int mover, const std::vector<int> &path, int *seen)
{
    const UnitDataRecord &m = gUnitDataTable[mover];
    int range = unit_spot_range(mover);
    for (size_t k = 1; k < path.size(); k++) {
        int x = path[k] / 100, y = path[k] % 100;
        if (!CanStackUnitHere(x, y, &m, 0))
            continue;
        for (int e = 0; e < gNumUnits; e++) {
            const UnitDataRecord &en = gUnitDataTable[e];
            if (en.side != m.side && on_map(en) && !en.spotted && hex_distance(path[k], en.hexnum) <= range) {
                *seen = e;
                return (int)k;
            }
        }
    }
    return -1;
}

// The last index of the path the unit's points take it to (each step pays
// its cost; a single point left is lost), and the points left there.
int walk_with_points(const UnitDataRecord &unit, const std::vector<int> &path, int *points_left)
{
    int points = unit.move_points;
    size_t k = 0;
    for (; k + 1 < path.size(); k++) {
        int f = path[k], t = path[k + 1];
        int cost = hex_move_effect(&unit, &gWorld[t / 100][t % 100], &gWorld[f / 100][f % 100], 0)->move_cost;
        if (cost <= 0 || points < cost)
            break;
        points -= cost;
        if (points == 1)
            points = 0;
    }
    *points_left = points;
    return (int)k;
}

// Whether a unit of the side sees the hex (what keeps an enemy there hidden).
bool side_sees(int side, int hex)
{
    for (int u = 0; u < gNumUnits; u++) {
        const UnitDataRecord &s = gUnitDataTable[u];
        if (s.side == side && on_map(s) && hex_distance(s.hexnum, hex) <= unit_spot_range(u))
            return true;
    }
    return false;
}

// An enemy in or next to the hex, seen or not: its zone would change the
// costs once it is seen.
bool enemy_near(int side, int hex)
{
    for (int e = 0; e < gNumUnits; e++) {
        const UnitDataRecord &en = gUnitDataTable[e];
        if (en.side != side && on_map(en) && hex_distance(en.hexnum, hex) <= 1)
            return true;
    }
    return false;
}

void move_unit_to_hex(int unit, int hex)
{
    UnitDataRecord &u = gUnitDataTable[unit];
    int slot = unit_slot_in_hex(unit, u.arrx, u.arry);
    if (slot >= 0)
        remove_unit_from_hex(unit, slot, u.arrx, u.arry, 0);
    u.hexnum = hex;
    set_unit_xy_from_hex(unit);
    add_unit_to_hex(unit, u.arrx, u.arry);
}

// A hex for the enemy: hidden from the whole side, first seen from path[k]
// (within range there, out of range from every earlier hex), not next to
// the path.
int hiding_hex_for(int mover, const std::vector<int> &path, size_t k)
{
    int range = unit_spot_range(mover);
    for (int x = 0; x < gMapDesc.xsize; x++)
        for (int y = 0; y < gMapDesc.ysize; y++) {
            int h = x * 100 + y;
            if (!is_valid_hex(x, y) || gWorld[x][y].num_units != 0 || hex_distance(h, path[k]) != range)
                continue;
            bool ok = !side_sees(gUnitDataTable[mover].side, h);
            for (size_t j = 0; ok && j < path.size(); j++)
                ok = hex_distance(h, path[j]) >= 2 && (j >= k || hex_distance(h, path[j]) > range);
            if (ok)
                return h;
        }
    return -1;
}

// A unit of the side to move and a destination whose path runs through
// empty hexes away from every enemy zone and comes into sight of a hidden
// enemy before its end; an enemy is moved into hiding when none is there.
Arrangement arrange_move()
{
    Arrangement a;
    int side = CurrentPlayer;
    for (int m = 0; m < gNumUnits; m++) {
        const UnitDataRecord &u = gUnitDataTable[m];
        if (u.side != side || !on_map(u) || u.state != 0 || u.move_points < 3 || unit_spot_range(m) < 1)
            continue;
        update_move_area(m, 0, -1, 0, 0);
        for (int x = 0; x < gMapDesc.xsize; x++)
            for (int y = 0; y < gMapDesc.ysize; y++) {
                if (gHexMoveCost[x][y].cost == NO_NOTHING || gHexMoveCost[x][y].cost > u.move_points)
                    continue;
                static int hexes[MOVE_PATH_ROOM];
                int count = 0;
                if (!get_move_path(m, u.hexnum, x * 100 + y, &count, hexes) || count < 4)
                    continue;
                std::vector<int> path(hexes, hexes + count);
                bool clear = true;
                for (int k = 0; k < count && clear; k++)
                    clear = !hex_in_enemy_zone(side, path[k]) && !enemy_near(side, path[k]) &&
                            (k == 0 || gWorld[path[k] / 100][path[k] % 100].num_units == 0);
                if (!clear)
                    continue;
                int seen = -1;
                int stop = first_sighting(m, path, &seen);
                if (stop == 1)
                    continue;
                if (stop < 0 || stop >= count - 1) {
                    // Hide an enemy where the second hex entered first sees it.
                    int enemy = -1;
                    for (int e = 0; e < gNumUnits && enemy < 0; e++)
                        if (gUnitDataTable[e].side != side && on_map(gUnitDataTable[e]))
                            enemy = e;
                    int h = enemy < 0 ? -1 : hiding_hex_for(m, path, 2);
                    if (h < 0)
                        continue;
                    move_unit_to_hex(enemy, h);
                    update_spotting(side);
                    stop = first_sighting(m, path, &seen);
                    if (stop != 2 || seen != enemy)
                        continue;
                }
                int left;
                if (walk_with_points(u, path, &left) <= stop)
                    continue;
                a.mover = m;
                a.destination = x * 100 + y;
                a.path = path;
                a.stop = stop;
                a.hidden_enemy = seen;
                return a;
            }
    }
    return a;
}

class SampleBattleMove : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_box_script();
        FILE *f = fopen("tarnwick.ini", "wt");
        ASSERT_NE(f, nullptr);
        fputs("[main]\nTablePath=D:\\game\\tables\\\nScenarioPath=D:\\game\\scenario\\\n"
              "CampaignPath=D:\\game\\campaign\\\nSaveGamePath=D:\\game\\savegame\\\n",
              f);
        fclose(f);
        strcpy(GamePath, "D:\\game\\");
        // The scenario loader reads the computer's preferences from here.
        CopyFileA(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt", FALSE);
        kaz_init();
    }

    void load(int play_level)
    {
        install_box_script();
        gOrderClockHook = fixed_clock;
        gLoadEndPhaseHook = nullptr;
        gEditMode = 0;
        GameType = 6;
        HumanSide = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        load_scenario("ashford.nsc");
        // The opening phase's banner is the only box of a clean load.
        for (const ShownBox &b : gShownBoxes)
            if (b.text.find("Prepare to issue orders.") == std::string::npos)
                ADD_FAILURE() << b.caption << ": " << b.text;
        ASSERT_GT(gNumUnits, 0);
        AutoPlay = 0;
        HumanSide = CurrentPlayer;
        GameOptions.FOW = 1;
        GameOptions.LOS = 0;
        GameOptions.play_level = (uint8_t)play_level;
        for (auto &by_class : gTerrFX)
            for (auto &by_form : by_class)
                for (TerrainEffect &e : by_form) {
                    e.crossing_mod_a = kOrgLossNumber;
                    e.crossing_mod_b = kHealthLossNumber;
                }
        update_spotting(CurrentPlayer);
        update_spotting(1 - CurrentPlayer);
        reset_order_ring();
        drop_undo_chance();
        dispatch_busy = 0;
    }

    void TearDown() override { gOrderClockHook = nullptr; }
};

TEST_F(SampleBattleMove, TheOrderWalksThePathAndStopsWhereAHiddenEnemyComesIntoSight)
{
    struct Case {
        int play_level;
        int max_loss_per_roll;   // 0: nothing may be lost
    } cases[] = {{0, 0}, {1, 2}, {2, 1}};
    int org_lost_at_intermediate = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.play_level);
        load(c.play_level);
        Arrangement a = arrange_move();
        ASSERT_GE(a.mover, 0) << "no unit of the side to move has a path that comes into sight of an enemy";
        ASSERT_GE(a.stop, 2);
        ASSERT_LT(a.stop, (int)a.path.size() - 1);
        UnitDataRecord before = gUnitDataTable[a.mover];
        ASSERT_EQ(gUnitDataTable[a.hidden_enemy].spotted, 0);

        // What the steps up to the sighting cost, and the rolls they make.
        int points = before.move_points, rolls_org = 0, rolls_health = 0;
        for (int k = 0; k < a.stop; k++) {
            int f = a.path[k], t = a.path[k + 1];
            const TerrainEffect *e = hex_move_effect(&before, &gWorld[t / 100][t % 100], &gWorld[f / 100][f % 100], 0);
            ASSERT_GT(e->move_cost, 0) << t;
            points -= e->move_cost;
            if (points == 1)
                points = 0;
            rolls_org += e->crossing_mod_a;
            rolls_health += e->crossing_mod_b;
        }
        ASSERT_GT(rolls_org, 0);

        post_order(build_move_order(a.mover, a.destination, 0, 1));
        dispatch_orders();

        const UnitDataRecord &after = gUnitDataTable[a.mover];
        int at = a.path[a.stop];
        EXPECT_EQ(after.hexnum, at);
        EXPECT_EQ(after.arrx, at / 100);
        EXPECT_EQ(after.arry, at % 100);
        EXPECT_EQ(CurrentUnit, a.mover);
        EXPECT_EQ(gUnitDataTable[a.hidden_enemy].spotted, 1);
        EXPECT_EQ(after.move_points, points);
        // Only the hex it stopped in holds it; every hex it entered is its side's.
        for (size_t k = 0; k < a.path.size(); k++) {
            EXPECT_EQ(cell_has(a.path[k], a.mover), (int)k == a.stop) << a.path[k];
            if (k >= 1 && (int)k <= a.stop) {
                EXPECT_EQ(gWorld[a.path[k] / 100][a.path[k] % 100].owner_side, before.side) << a.path[k];
            }
        }
        EXPECT_EQ(gWorld[at / 100][at % 100].num_units, 1);
        // Losses by difficulty, never below 1.
        int org_lost = before.organization - after.organization;
        int health_lost = before.health - after.health;
        EXPECT_GE(org_lost, 0);
        EXPECT_GE(health_lost, 0);
        EXPECT_LE(org_lost, c.max_loss_per_roll * rolls_org);
        EXPECT_LE(health_lost, c.max_loss_per_roll * rolls_health);
        EXPECT_GE(after.organization, 1);
        EXPECT_GE(after.health, 1);
        if (c.play_level == 1)
            org_lost_at_intermediate = org_lost + health_lost;

        // The same order with the same stamp on the same battle rolls the same.
        UnitDataRecord first = after;
        load(c.play_level);
        Arrangement again = arrange_move();
        ASSERT_EQ(again.mover, a.mover);
        ASSERT_EQ(again.destination, a.destination);
        post_order(build_move_order(again.mover, again.destination, 0, 1));
        dispatch_orders();
        EXPECT_EQ(gUnitDataTable[a.mover].hexnum, first.hexnum);
        EXPECT_EQ(gUnitDataTable[a.mover].organization, first.organization);
        EXPECT_EQ(gUnitDataTable[a.mover].health, first.health);
    }
    // Rolls at intermediate with this many loss numbers take something.
    EXPECT_GT(org_lost_at_intermediate, 0);
}

// Under full visibility spotting never stops the move: the unit walks past
// the hex of the sighting as far as its points take it.
TEST_F(SampleBattleMove, FullVisibilityNeverStopsTheMove)
{
    load(0);
    Arrangement a = arrange_move();
    ASSERT_GE(a.mover, 0);
    GameOptions.FOW = 0;
    update_spotting(CurrentPlayer);
    UnitDataRecord before = gUnitDataTable[a.mover];
    int left = 0;
    int end = walk_with_points(before, a.path, &left);
    ASSERT_GT(end, a.stop);
    post_order(build_move_order(a.mover, a.destination, 0, 1));
    dispatch_orders();
    EXPECT_EQ(gUnitDataTable[a.mover].hexnum, a.path[end]);
    EXPECT_EQ(gUnitDataTable[a.mover].move_points, left);
    EXPECT_EQ(cell_has(a.path[end], a.mover), 1);
    EXPECT_EQ(cell_has(a.path[0], a.mover), 0);
}

// Half the units of the side to move routed, some on their way to their
// commander, some to a supply source and some not yet either: their rout
// moves flood only as far as their goals need and end as the whole floods
// take them, with the same records and the same move area left behind.
TEST_F(SampleBattleMove, RoutMovesMatchTheWholeFloods)
{
    struct Outcome {
        std::vector<UnitDataRecord> units;
        std::vector<int> costs;
        size_t boxes;
    };
    std::vector<int> start_hexes;
    auto play = [&](bool whole) {
        load(0);
        start_hexes.clear();
        int n = 0;
        for (int u = 0; u < gNumUnits; u++) {
            UnitDataRecord &r = gUnitDataTable[u];
            start_hexes.push_back(r.hexnum);
            if (r.side != CurrentPlayer || r.hexnum < 0 || r.hexnum > 9999 || n++ % 2)
                continue;
            r.state = 2;
            r.morale = 1;
            r.retreat_mode = (n / 2) % 3;
            r.retreat_hex = NO_NOTHING;
        }
        rt_srand(4242);
        size_t boxes = gShownBoxes.size();
        gFloodWhole = whole ? 1 : 0;
        rout_moves_of_side(CurrentPlayer);
        gFloodWhole = 0;
        Outcome o;
        o.units.assign(gUnitDataTable, gUnitDataTable + gNumUnits);
        for (int x = 0; x < 100; x++)
            for (int y = 0; y < 100; y++) {
                o.costs.push_back(gHexMoveCost[x][y].cost);
                o.costs.push_back(gHexMoveCost[x][y].predecessor);
            }
        o.boxes = gShownBoxes.size() - boxes;
        return o;
    };
    Outcome whole = play(true);
    Outcome on_demand = play(false);
    ASSERT_EQ(whole.units.size(), on_demand.units.size());
    int moved = 0, to_commander = 0;
    for (size_t i = 0; i < whole.units.size(); i++) {
        const UnitDataRecord &a = whole.units[i], &b = on_demand.units[i];
        EXPECT_EQ(a.hexnum, b.hexnum) << "unit " << i;
        EXPECT_EQ(a.retreat_mode, b.retreat_mode) << "unit " << i;
        EXPECT_EQ(a.retreat_hex, b.retreat_hex) << "unit " << i;
        EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << "unit " << i;
        if (a.state == 2 && i < start_hexes.size() && a.hexnum != start_hexes[i]) {
            moved++;
            if (a.retreat_mode == 1)
                to_commander++;
        }
    }
    EXPECT_GT(moved, 2);
    EXPECT_GT(to_commander, 0);
    EXPECT_TRUE(whole.costs == on_demand.costs);
    EXPECT_EQ(whole.boxes, on_demand.boxes);
}

}  // namespace
