// Retreat after a morale check, surrender without a way back, the rout
// move toward the supply source, leaving the battle there, and the routed
// units of a side in a row.
#include <gtest/gtest.h>

#include <vector>

#include "combat_fixture.h"
#include "rules/move_area.h"
#include "rules/retreat_rout.h"
#include "rules/unit_removal.h"

namespace {

class RetreatRout : public ::testing::Test {
protected:
    void SetUp() override { make_combat_world(3); }
    void TearDown() override
    {
        gCombatLogHook = nullptr;
        attack_executing = 0;
    }
    // An attack from (ax, ay) on (dx, dy) as rule 1 sets it up.
    void attack(int a, int d)
    {
        g_attacking_unit_num = a;
        g_e_hexnum = gUnitDataTable[d].hexnum;
        combat_rule_setup_combat_variables(1);
    }
};

}  // namespace

// A defender that retreats falls back one hex away from the attacker, loses
// two supply points to the enemy and its attacked-from marks.
TEST_F(RetreatRout, DefenderRetreatsAwayFromTheAttacker)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    gUnitDataTable[d].attacked_from[2] = 1;
    attack(a, d);
    attack_executing = 1;
    check_morale_for_retreat_flee(d, 0, 1);
    const UnitDataRecord &u = gUnitDataTable[d];
    EXPECT_NE(u.hexnum, 506);
    EXPECT_EQ(hex_distance(u.hexnum, 505), 2) << u.hexnum;
    EXPECT_EQ(u.supply, 8);
    EXPECT_EQ(gBattleStats.supply_captured[0], 2 * 500 * 2 / 10);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(u.attacked_from[k], 0);
    EXPECT_EQ(gRetreatFleeResult, 0);
    EXPECT_EQ(g_short_circuit, 1);
}

// With every hex behind it held, the defender is enveloped and surrenders:
// off the map, state 5 in its record and in the attack's slot.
TEST_F(RetreatRout, EnvelopedDefenderSurrenders)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    // Two units of the attacker's side in every other neighbour of (5, 6).
    for (int dir = 0; dir < 6; dir++) {
        int nx, ny;
        if (neighbour_xy(5, 6, &nx, &ny, dir) < 0 || (nx == 5 && ny == 5))
            continue;
        add_combat_unit(0, T_INFANTRY, W_RIFLE, nx, ny);
        add_combat_unit(0, T_CAVALRY, W_RIFLE, nx, ny);
    }
    attack(a, d);
    attack_executing = 1;
    check_morale_for_retreat_flee(d, 0, 1);
    EXPECT_EQ(gUnitDataTable[d].state, 5);
    EXPECT_EQ(gUnitDataTable[d].hexnum, -1);
    EXPECT_EQ(gAttack.defender_state[0], 5);
    EXPECT_EQ(gBattleStats.men_surrendered[1], 500);
    EXPECT_EQ(gRetreatFleeResult, 2);
    EXPECT_EQ(gWorld[5][6].num_units, 0);
}

// A routed unit heads for its side's supply source, moving at most two
// thirds of its allowance; next to the source it leaves the battle.
TEST_F(RetreatRout, RoutToTheSupplySourceAndOff)
{
    gWorld[5][15].supply_source[1] = 1;
    int keep = add_combat_unit(1, T_INFANTRY, W_RIFLE, 15, 2);
    int r = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 3);
    gUnitDataTable[r].state = 2;
    CurrentPlayer = 1;
    EXPECT_EQ(rout_move(r, 0), 1);
    const UnitDataRecord &u = gUnitDataTable[r];
    EXPECT_EQ(u.retreat_mode, 2);
    EXPECT_EQ(u.retreat_hex, 515);
    // round(6 x 0.6667) = 4 points: two hexes of 2 points each.
    EXPECT_EQ(u.hexnum, 505);
    EXPECT_EQ(u.move_points, 0);

    // Put it next to the source: the next rout move takes it off.
    int before = gNumUnits;
    gWorld[5][5].num_units = 0;
    gUnitDataTable[r].hexnum = 514;
    set_unit_xy_from_hex(r);
    gWorld[5][14].units[0] = r;
    gWorld[5][14].num_units = 1;
    EXPECT_EQ(rout_move(r, 0), -1);
    EXPECT_EQ(gNumUnits, before - 1);
    EXPECT_EQ(gUnitDataTable[keep].hexnum, 1502);
}

// Two routed units in a row of the table both make their rout moves, even
// when the first leaves the battle and the second takes its number.
TEST_F(RetreatRout, RoutedUnitsInARowBothMove)
{
    gWorld[5][15].supply_source[1] = 1;
    int first = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 14);
    int second = add_combat_unit(1, T_INFANTRY, W_RIFLE, 9, 5);
    (void)second;
    for (int u = first; u <= first + 1; u++) {
        gUnitDataTable[u].state = 2;
        gUnitDataTable[u].retreat_mode = 2;
        gUnitDataTable[u].retreat_hex = 515;
        gUnitDataTable[u].morale = 1;
    }
    CurrentPlayer = 1;
    rout_moves_of_side(1);
    ASSERT_EQ(gNumUnits, 1);
    EXPECT_NE(gUnitDataTable[0].hexnum, 905);
    EXPECT_LT(hex_distance(gUnitDataTable[0].hexnum, 515), hex_distance(905, 515));
}

// The farthest hex within the unit's points along a path; a hex it may not
// stand in is backed off from.
TEST_F(RetreatRout, FarthestPathHexInReach)
{
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 2, 2);
    int path[5] = {202, 203, 204, 205, 206};
    gUnitDataTable[u].move_points = 5;
    EXPECT_EQ(farthest_path_hex_in_reach(u, path, 5, 0), 204);
    EXPECT_EQ(gUnitDataTable[u].move_points, 5);
    // A full hex of its own side at the end of the walk is backed off from.
    add_combat_unit(0, T_INFANTRY, W_RIFLE, 2, 4);
    add_combat_unit(0, T_CAVALRY, W_RIFLE, 2, 4);
    EXPECT_EQ(farthest_path_hex_in_reach(u, path, 5, 0), 203);
    EXPECT_EQ(farthest_path_hex_in_reach(u, path, 1, 0), 202);
    EXPECT_EQ(farthest_path_hex_in_reach(u, path, 0, 0), 202);
}

// A routed defender with no way to any goal while an attack executes stays
// in its hex but still makes the rest of the move: its points are cut to two
// thirds and its supply goes to the enemy.
TEST_F(RetreatRout, RoutWithoutPathInAnAttackLosesItsSupply)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    attack(a, d);
    attack_executing = 1;
    gUnitDataTable[d].state = 2;
    gUnitDataTable[d].attacked_from[1] = 1;
    EXPECT_EQ(rout_move(d, 0), 1);
    const UnitDataRecord &u = gUnitDataTable[d];
    EXPECT_EQ(u.hexnum, 506);
    EXPECT_EQ(u.move_points, 4);
    EXPECT_EQ(u.supply, 0);
    EXPECT_GT(gBattleStats.supply_captured[0], 0);
    EXPECT_EQ(u.attacked_from[1], 0);
    EXPECT_EQ(gBattleStats.men_deserted[1], 0);
}

namespace {

// A battle of random ground (woods, rivers, roads) with supply sources, the
// enemy spread about and a side's units routed, some already on their way
// to a source and some not yet; the same seed builds the same battle.
void build_rout_battle(uint32_t seed, int routed)
{
    make_combat_world(seed);
    gMapDesc.xsize = gMapDesc.ysize = 40;
    uint32_t r = seed * 2654435761u + 1;
    auto roll = [&r](int n) {
        r = r * 1103515245u + 12345u;
        return (int)((r >> 16) % (uint32_t)n);
    };
    for (int x = 0; x < 40; x++)
        for (int y = 0; y < 40; y++) {
            int k = roll(10);
            gWorld[x][y].features = k < 3 ? F_WOODS : k < 4 ? F_CLEAR | F_RIVER : F_CLEAR;
            if (k == 9)
                gWorld[x][y].features |= F_ROAD;
        }
    for (int i = 0; i < 3; i++)
        gWorld[roll(40)][36 + roll(3)].supply_source[1] = 1;
    for (int i = 0; i < 40; i++)
        add_combat_unit(0, i % 3 == 0 ? T_CAVALRY : T_INFANTRY, W_RIFLE, roll(40), roll(30));
    for (int i = 0; i < routed; i++) {
        int x = roll(40), y = roll(30);
        if (gWorld[x][y].num_units > 0)
            continue;
        int u = add_combat_unit(1, i % 4 == 3 ? T_ARTILLERY : T_INFANTRY, W_RIFLE, x, y);
        UnitDataRecord &rec = gUnitDataTable[u];
        rec.state = 2;
        rec.morale = 1;
        rec.retreat_mode = i % 2 ? 2 : 0;
        rec.retreat_hex = i % 3 == 0 ? NO_NOTHING : 3638;
    }
    CurrentPlayer = 1;
}

struct RoutOutcome {
    std::vector<int> start_hexes;
    std::vector<UnitDataRecord> units;
    std::vector<int> costs;
    BattleStats stats;
};

RoutOutcome rout_outcome(uint32_t seed, int routed, bool whole)
{
    build_rout_battle(seed, routed);
    RoutOutcome o;
    for (int u = 0; u < gNumUnits; u++)
        o.start_hexes.push_back(gUnitDataTable[u].hexnum);
    gFloodWhole = whole ? 1 : 0;
    rout_moves_of_side(1);
    gFloodWhole = 0;
    o.units.assign(gUnitDataTable, gUnitDataTable + gNumUnits);
    for (int x = 0; x < 40; x++)
        for (int y = 0; y < 40; y++) {
            o.costs.push_back(gHexMoveCost[x][y].cost);
            o.costs.push_back(gHexMoveCost[x][y].predecessor);
            o.costs.push_back(gWorld[x][y].map_edge);
        }
    o.stats = gBattleStats;
    return o;
}

}  // namespace

// The rout moves flood only as far as their goals need: every routed unit
// ends where the whole flood takes it, with the same goal, mode and record,
// and the move area left behind is the same.
TEST_F(RetreatRout, RoutMovesFloodAsFarAsTheirGoalsNeed)
{
    const struct {
        uint32_t seed;
        int routed;
    } cases[] = {{1, 6}, {2, 10}, {3, 16}, {4, 8}, {5, 24}, {6, 3}, {7, 12}, {8, 20}};
    for (const auto &c : cases) {
        RoutOutcome whole = rout_outcome(c.seed, c.routed, true);
        RoutOutcome on_demand = rout_outcome(c.seed, c.routed, false);
        ASSERT_EQ(whole.units.size(), on_demand.units.size()) << "seed " << c.seed;
        int moved = 0;
        for (size_t i = 0; i < whole.units.size(); i++) {
            const UnitDataRecord &a = whole.units[i], &b = on_demand.units[i];
            EXPECT_EQ(a.hexnum, b.hexnum) << "seed " << c.seed << " unit " << i;
            EXPECT_EQ(a.retreat_mode, b.retreat_mode) << "seed " << c.seed << " unit " << i;
            EXPECT_EQ(a.retreat_hex, b.retreat_hex) << "seed " << c.seed << " unit " << i;
            EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << "seed " << c.seed << " unit " << i;
            if (a.side == 1 && a.hexnum != whole.start_hexes[i])
                moved++;
        }
        EXPECT_GT(moved, 1) << "seed " << c.seed;
        EXPECT_TRUE(whole.costs == on_demand.costs) << "seed " << c.seed;
        EXPECT_EQ(memcmp(&whole.stats, &on_demand.stats, sizeof whole.stats), 0) << "seed " << c.seed;
    }
}
