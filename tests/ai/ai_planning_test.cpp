// Planning of the hex-world computer opponent on a small map with a fixed
// seed: the strategy, the groups and their orders, the scores and targets,
// and the orders queued with their closing marker.
#include <gtest/gtest.h>

#include <set>

#include "ai/ai_execute.h"
#include "ai/ai_hexes.h"
#include "ai/ai_tactics.h"
#include "ai_fixture.h"
#include "rules/unit_move.h"
#include "rules/fire_power.h"
#include "rules/hex_geometry.h"

namespace {

class AiPlanning : public AiFixture {};

TEST_F(AiPlanning, GlobalStrategyFollowsTheDefaultsAndKeepsItsValue)
{
    struct Case {
        int orig0, orig1, turn, preset;
        int expected;
    } cases[] = {
        {0, 5, 1, NAI_GLOBAL_NONE, 0},   // no points at the start against some: attack
        {3, 0, 1, NAI_GLOBAL_NONE, 1},   // holding points: defend
        {0, 0, 1, NAI_GLOBAL_NONE, 0},   // no default: men ratio at the threshold attacks
        {3, 0, 6, 1, 1},                 // a changed candidate needs the change chance (0)
    };
    unit(0, T_INFANTRY, 2, 2, 0);
    unit(1, T_INFANTRY, 10, 10, 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.turn * 100 + c.orig0 * 10 + c.orig1);
        OrigVictoryPoints[0] = c.orig0;
        OrigVictoryPoints[1] = c.orig1;
        CurrentTurn = c.turn;
        gGlobalStrategy[0] = c.preset;
        CalculateGlobalStrategy(0);
        EXPECT_EQ(gGlobalStrategy[0], c.expected);
    }
}

TEST_F(AiPlanning, AGameLoadedAfterTurnOneKeepsTheLastStrategy)
{
    unit(0, T_INFANTRY, 2, 2, 0);
    unit(1, T_INFANTRY, 10, 10, 3);
    OrigVictoryPoints[0] = 3;
    CalculateGlobalStrategy(0);
    ASSERT_EQ(gGlobalStrategy[0], 1);
    // The loaders clear the value; on turn 4 the strategy goes on as it was
    // (a fresh choice would attack: the default defends but men ratio > 0).
    gGlobalStrategy[0] = NAI_GLOBAL_NONE;
    CurrentTurn = 4;
    CalculateGlobalStrategy(0);
    EXPECT_EQ(gGlobalStrategy[0], 1);
}

TEST_F(AiPlanning, GroupsGatherUnitsByCommanderAndCapTheListAt35)
{
    for (int i = 0; i < 3; i++)
        unit(0, T_INFANTRY, 2, 2 + 2 * i, i);
    unit(0, T_INFANTRY, 4, 2, 3);
    unit(0, T_ARTILLERY, 4, 4, 4);
    unit(1, T_INFANTRY, 15, 10, 0);
    link();
    setup_ai_turn();
    ASSERT_EQ(ai_groups, ai_groups_side0);
    std::set<int> seen;
    int groups = 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        const AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        groups++;
        int key = gUnitDataTable[r.luig[0]].org_addr < 3 ? 0 : 1;
        for (int i = 0; i < r.nouig; i++) {
            EXPECT_EQ(gUnitDataTable[r.luig[i]].org_addr < 3 ? 0 : 1, key);
            seen.insert(r.luig[i]);
        }
        EXPECT_EQ(r.kind, key == 1 ? AI_KIND_RANGED : AI_KIND_COMBAT);
    }
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(seen.size(), 5u);
    // The sentinel stays first with order 1 and no units.
    EXPECT_EQ(ai_groups[0].go, 1);
    EXPECT_EQ(ai_groups[0].nouig, 0);

    // Forty units under one brigade: 35 are grouped, the rest wait.
    reset_ai_state();
    make_fixture_world(20, 16);
    gOrgTable = orgs;
    AutoPlay = 1;
    for (int i = 0; i < 40; i++)
        unit(0, T_INFANTRY, i / 8, 2 + i % 8, 0);
    unit(1, T_INFANTRY, 18, 14, 3);
    link();
    setup_ai_turn();
    ASSERT_NE(ai_groups, nullptr);
    int grouped = 0, with_units = 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++)
        if (ai_groups[g].active) {
            EXPECT_LE(ai_groups[g].nouig, AI_GROUP_LIST_ROOM);
            grouped += ai_groups[g].nouig;
            with_units++;
        }
    EXPECT_EQ(grouped, 35);
    EXPECT_EQ(with_units, 1);
}

// Every order carries its unit's hex and its group; the list ends with the
// end-of-turn marker.
void expect_orders_well_formed()
{
    ASSERT_GT(num_of_ai_orders, 0);
    EXPECT_EQ(ai_orders[num_of_ai_orders - 1].order, AI_ORD_END_TURN);
    for (int i = 0; i + 1 < num_of_ai_orders; i++) {
        const AiOrderRecord &o = ai_orders[i];
        ASSERT_GE(o.unit_num, 0);
        ASSERT_LT(o.unit_num, gNumUnits);
        EXPECT_EQ(o.sh, gUnitDataTable[o.unit_num].hexnum);
        EXPECT_EQ(o.done, 0);
        EXPECT_EQ(o.ptr_to_group, find_group_of_unit(o.unit_num, 0));
    }
}

TEST_F(AiPlanning, AnAttackingGroupFightsTheEnemyNearItsTarget)
{
    int a = unit(0, T_INFANTRY, 3, 6, 0);
    int b = unit(0, T_INFANTRY, 3, 8, 1);
    int c = unit(0, T_INFANTRY, 4, 7, 2);
    int e1 = unit(1, T_INFANTRY, 8, 7, 3);
    int e2 = unit(1, T_INFANTRY, 8, 9, 4);
    link();
    OrigVictoryPoints[1] = 4;   // side 0 has none: it attacks
    setup_ai_turn();
    EXPECT_EQ(gGlobalStrategy[0], 0);
    int g = find_group_of_unit(a, 0);
    ASSERT_GT(g, 0);
    EXPECT_EQ(ai_groups[g].go, 6);
    EXPECT_NE(ai_groups[g].th, -1);
    EXPECT_EQ(ai_groups[g].eh, ai_groups[g].th);
    expect_orders_well_formed();
    EXPECT_EQ(num_of_ai_orders, 4);
    // Each enemy near the target is taken by at most two attackers.
    int taken[2] = {};
    std::set<int> enemies = {gUnitDataTable[e1].hexnum, gUnitDataTable[e2].hexnum};
    for (int i = 0; i < 3; i++) {
        const AiOrderRecord &o = ai_orders[i];
        EXPECT_EQ(o.order, AI_ORD_FIGHT);
        EXPECT_TRUE(o.unit_num == a || o.unit_num == b || o.unit_num == c);
        if (hex_distance(ai_groups[g].th, gUnitDataTable[e1].hexnum) <= 3 ||
            hex_distance(ai_groups[g].th, gUnitDataTable[e2].hexnum) <= 3) {
            ASSERT_TRUE(enemies.count(o.ah)) << o.ah;
            taken[o.ah == gUnitDataTable[e1].hexnum ? 0 : 1]++;
        }
    }
    EXPECT_LE(taken[0], 2);
    EXPECT_LE(taken[1], 2);
}

TEST_F(AiPlanning, ADefendingGroupTakesDistinctHexesNearItsTarget)
{
    unit(0, T_INFANTRY, 3, 6, 0);
    unit(0, T_INFANTRY, 3, 8, 1);
    unit(0, T_INFANTRY, 4, 7, 2);
    unit(1, T_INFANTRY, 14, 7, 3);
    link();
    OrigVictoryPoints[0] = 4;   // holding points: defend
    gWorld[5][7].vp_value[0] = 3;
    setup_ai_turn();
    EXPECT_EQ(gGlobalStrategy[0], 1);
    int g = find_group_of_unit(0, 0);
    ASSERT_GT(g, 0);
    int go = ai_groups[g].go;
    EXPECT_TRUE(go == 8 || go == 9 || go == 10) << go;
    expect_orders_well_formed();
    std::set<int> hexes;
    for (int i = 0; i + 1 < num_of_ai_orders; i++) {
        const AiOrderRecord &o = ai_orders[i];
        EXPECT_TRUE(o.order == AI_ORD_DEFEND || o.order == AI_ORD_DEFEND_IN_PLACE) << o.order;
        if (o.order == AI_ORD_DEFEND) {
            EXPECT_LE(hex_distance(o.ah, ai_groups[g].th), 3);
            EXPECT_TRUE(hexes.insert(o.ah).second) << "hex taken twice " << o.ah;
        }
    }
}

TEST_F(AiPlanning, WithoutEnemiesOrAtNightTheUnitsRest)
{
    unit(0, T_INFANTRY, 3, 6, 0);
    unit(0, T_INFANTRY, 3, 8, 1);
    link();
    setup_ai_turn();
    int g = find_group_of_unit(0, 0);
    ASSERT_GT(g, 0);
    EXPECT_EQ(ai_groups[g].go, 5);
    expect_orders_well_formed();
    for (int i = 0; i + 1 < num_of_ai_orders; i++) {
        EXPECT_EQ(ai_orders[i].order, AI_ORD_REST_UNIT);
        EXPECT_EQ(ai_orders[i].ah, -1);
    }

    // Night: an attacking group's units rest, or dig in next to an enemy.
    unit(1, T_INFANTRY, 4, 9, 3);
    unit(1, T_INFANTRY, 15, 2, 3);
    link();
    strcpy(gTurnTimeTable[0].time_text, "night");
    gTurnTimeTable[0].time_class = 1;
    gNumTurnSlots = 1;
    TimeOfDaySlot = 0;
    setup_ai_turn();
    expect_orders_well_formed();
    for (int i = 0; i + 1 < num_of_ai_orders; i++) {
        int u = ai_orders[i].unit_num;
        int expect = count_enemy_hexes_in_radius(u, gUnitDataTable[u].hexnum, 2) ? AI_ORD_DIG_IN : AI_ORD_REST_UNIT;
        EXPECT_EQ(ai_orders[i].order, expect) << u;
    }
    gNumTurnSlots = 0;
}

TEST_F(AiPlanning, OnTheLastTurnADefenderWithFewEnemiesNearAttacks)
{
    unit(0, T_INFANTRY, 3, 6, 0);
    unit(1, T_INFANTRY, 15, 6, 3);
    link();
    OrigVictoryPoints[0] = 4;
    setup_ai_turn();
    int g = find_group_of_unit(0, 0);
    ASSERT_GT(g, 0);
    ai_groups[g].go = 8;
    CurrentTurn = ai_battle_length();
    AssignGroupOrders(g);
    EXPECT_EQ(ai_groups[g].go, 14);
}

TEST_F(AiPlanning, BattleLengthOfASingleDateIsOneTurn)
{
    gBattleInfo.last_date = gBattleInfo.first_date;
    EXPECT_EQ(ai_battle_length(), 1);
    unit(0, T_INFANTRY, 3, 6, 0);
    unit(1, T_INFANTRY, 15, 6, 3);
    link();
    setup_ai_turn();
    expect_orders_well_formed();
}

TEST_F(AiPlanning, HexScoresWeighTerrainPointsAndSupply)
{
    int u = unit(0, T_INFANTRY, 5, 5, 0);
    unit(1, T_INFANTRY, 12, 5, 3);
    link();
    int hex = 6 * 100 + 5;
    int plain = defensive_score(u, hex);
    gWorld[6][5].vp_value[0] = 4;
    // Kept hex scores follow a change of the map once told of it.
    ai_scores_changed();
    int with_points = defensive_score(u, hex);
    EXPECT_EQ(with_points, plain + 4 * gDefensiveVpWeight);
    EXPECT_EQ(target_hex_score(u, hex), 10 / 2 + 4 * gDefensiveVpWeight);
    gWorld[6][5].supply_source[1] = 1;
    ai_scores_changed();
    EXPECT_EQ(defensive_score(u, hex), plain);
    EXPECT_EQ(target_hex_score(u, hex), 10 / 2);
    gWorld[6][5].supply_source[1] = 0;
    // A negative defensive value makes the hex unfit whatever it holds.
    for (auto &by_form : gTerrFX[1])
        for (TerrainEffect &e : by_form)
            e.morale_boost = -1;
    ai_scores_changed();
    EXPECT_EQ(defensive_score(u, hex), 0);
    // A crossing next to the hex adds 100.
    for (auto &by_form : gTerrFX[1])
        for (TerrainEffect &e : by_form)
            e.morale_boost = 0;
    gWorld[6][5].vp_value[0] = 0;
    gWorld[7][5].features |= 64 | 256;
    ai_scores_changed();
    EXPECT_EQ(defensive_score(u, hex), plain + 100);
}

TEST_F(AiPlanning, SearchesHandleEmptySetsAndDistanceZero)
{
    int u = unit(0, T_INFANTRY, 5, 5, 0);
    link();
    EXPECT_EQ(nearest_enemy_unit(u), NO_NOTHING);
    int list[MAX_AI_UNIT_CANDIDATES];
    EXPECT_EQ(engageable_enemies(u, list), 0);
    // A candidate at distance 0 is scored without a division by zero.
    int e = unit(1, T_INFANTRY, -1, -1, 3);
    gUnitDataTable[e].hexnum = gUnitDataTable[u].hexnum;
    gUnitDataTable[e].arrx = 5;
    gUnitDataTable[e].arry = 5;
    int cands[1] = {e};
    EXPECT_EQ(best_enemy_target(u, cands, 1), e);
    // A unit without fire power next to an enemy without any stays.
    EXPECT_EQ(basic_fire_power(u), 0);
    EXPECT_EQ(retreat_point(0, 3), NO_NOTHING);
}

TEST_F(AiPlanning, RetreatPointWalksAwayFromTheEnemy)
{
    unit(0, T_INFANTRY, 6, 6, 0);
    unit(1, T_INFANTRY, 10, 6, 3);
    link();
    setup_ai_turn();
    int g = find_group_of_unit(0, 0);
    ASSERT_GT(g, 0);
    int p = retreat_point(g, 3);
    EXPECT_EQ(hex_distance(p, 606), 3);
    EXPECT_GT(hex_distance(p, 1006), hex_distance(606, 1006));
    EXPECT_EQ(walk_from_hex(606, 0, 0), 606);
    // Near the map edge the walk stops before it.
    EXPECT_EQ(walk_from_hex(601, 0, 5) % 100, 0);
}

TEST_F(AiPlanning, TheOrderListHoldsAtMost5200Orders)
{
    int u = unit(0, T_INFANTRY, 5, 5, 0);
    num_of_ai_orders = 0;
    for (int i = 0; i < MAX_AI_ORDERS + 10; i++)
        queue_ai_order(u, 0, 0, 505, AI_ORD_DO_NOTHING, 505, 0);
    EXPECT_EQ(num_of_ai_orders, MAX_AI_ORDERS);
    EXPECT_EQ(append_ai_end_marker(0, 0, 0), 0);
    EXPECT_EQ(queue_ai_order(gNumUnits, 0, 0, 0, AI_ORD_DIG_IN, -1, 0), 0);
    EXPECT_EQ(num_of_ai_orders, MAX_AI_ORDERS);
    // A used-up full list still ends the phase: its last slot becomes the marker.
    current_ai_order_num = MAX_AI_ORDERS;
    EXPECT_EQ(get_next_ai_order(), nullptr);
    EXPECT_EQ(current_ai_order_num, MAX_AI_ORDERS - 1);
    EXPECT_EQ(ai_orders[MAX_AI_ORDERS - 1].order, AI_ORD_END_TURN);
}

TEST_F(AiPlanning, RemovingAUnitRenumbersOrdersAndGroups)
{
    for (int i = 0; i < 4; i++)
        unit(0, T_INFANTRY, 2 + i, 4, 0);
    unit(1, T_INFANTRY, 15, 6, 3);
    link();
    setup_ai_turn();
    int g = find_group_of_unit(0, 0);
    ASSERT_GT(g, 0);
    ASSERT_EQ(ai_groups[g].nouig, 4);
    int before = num_of_ai_orders;
    renumber_ai_units_after_delete(1);
    EXPECT_EQ(num_of_ai_orders, before);
    EXPECT_EQ(ai_groups[g].nouig, 3);
    for (int i = 0; i < ai_groups[g].nouig; i++)
        EXPECT_LT(ai_groups[g].luig[i], 3);
    int done = 0;
    for (int i = 0; i + 1 < num_of_ai_orders; i++)
        done += ai_orders[i].done;
    EXPECT_EQ(done, 1);
    // Removing the highest unit changes no other number.
    int highest = gNumUnits - 1;
    AiOrderRecord copy[MAX_AI_GROUPS];
    for (int i = 0; i < num_of_ai_orders && i < MAX_AI_GROUPS; i++)
        copy[i] = ai_orders[i];
    renumber_ai_units_after_delete(highest);
    for (int i = 0; i < num_of_ai_orders && i < MAX_AI_GROUPS; i++)
        if (copy[i].unit_num != highest)
            EXPECT_EQ(ai_orders[i].unit_num, copy[i].unit_num);
}

}  // namespace

namespace {



TEST_F(AiPlanning, OddsAndFallBackTestsWithoutFirePower)
{
    int inf = unit(0, T_INFANTRY, 5, 5, 0);
    int cav = unit(1, T_CAVALRY, 6, 5, 3);
    link();
    // The fixture's weapons carry no fire power: no test divides by zero.
    ASSERT_EQ(basic_fire_power(inf), 0);
    EXPECT_EQ(odds_strong(inf, cav), 1);   // defenders without fire power
    EXPECT_EQ(odds_even(inf, cav), 1);
    EXPECT_EQ(odds_close(inf, cav), 1);
    EXPECT_EQ(must_fall_back(inf), 0);
    gUnitDataTable[inf].morale = 40;
    EXPECT_EQ(must_fall_back(inf), 1);     // shaken, an enemy next to it
    gUnitDataTable[inf].morale = 80;
    gUnitDataTable[inf].supply = 2;
    EXPECT_EQ(must_fall_back(inf), 0);     // low supply needs three enemy hexes
    // The flank hexes are the from-hex's neighbours next to the target.
    int f = flank_hex(inf, gUnitDataTable[inf].hexnum, gUnitDataTable[cav].hexnum);
    ASSERT_NE(f, NO_NOTHING);
    EXPECT_TRUE(hexes_adjacent(f, gUnitDataTable[cav].hexnum));
    EXPECT_TRUE(hexes_adjacent(f, gUnitDataTable[inf].hexnum));
}

// With armed units the odds are the attacker's fire power over the
// defenders' (no helpers around the target): above 3.0 strong, above 2.0
// even, above 1.0 fair; a unit facing more than 3.5 times its own fire
// falls back. Each threshold is tried just below and just above, the men
// setting the ratio (fire power goes with the men here).
TEST_F(AiPlanning, OddsThresholdsWithFirePower)
{
    gWeaponTable[0].fire_value = 100;
    gWeaponTable[0].hand_to_hand_value = 100;
    int a = unit(0, T_INFANTRY, 5, 5, 0);
    int t = unit(1, T_INFANTRY, 6, 5, 3);   // next to a, in front of it
    int n = unit(1, T_INFANTRY, 5, 8, 4);   // out of reach until the fall-back test
    link();
    gUnitDataTable[t].men = gUnitDataTable[t].orig_men = 500;
    gUnitDataTable[t].formation = 1;   // in line: its flank is not open
    struct Case {
        const char *what;
        int (*test)(int, int);
        double ratio;
        int expected;
    } cases[] = {
        {"strong", odds_strong, 2.8, 0}, {"strong", odds_strong, 3.2, 1},
        {"even", odds_even, 1.8, 0},     {"even", odds_even, 2.2, 1},
        {"fair", odds_fair, 0.9, 0},     {"fair", odds_fair, 1.1, 1},
    };
    ASSERT_GT(basic_fire_power(t), 0);
    for (const Case &c : cases) {
        gUnitDataTable[a].men = gUnitDataTable[a].orig_men = (int)(500 * c.ratio);
        double ratio = (double)basic_fire_power(a) / basic_fire_power(t);
        ASSERT_EQ(ratio > (c.expected ? c.ratio - 0.15 : 0), true) << c.what << " " << ratio;
        EXPECT_EQ(c.test(a, t), c.expected) << c.what << " at " << ratio;
    }
    // The fall-back ratio: an enemy next to the unit.
    gUnitDataTable[a].morale = 80;
    gUnitDataTable[a].men = gUnitDataTable[a].orig_men = 200;
    gUnitDataTable[t].supply = 0;   // no fire: only the next unit counts
    EXPECT_EQ(must_fall_back(a), 0) << "no armed enemy next to it";
    move_unit_one_step(0, n, gUnitDataTable[n].hexnum, 506);
    ASSERT_EQ(gUnitDataTable[n].hexnum, 506);
    for (double r : {3.3, 3.7}) {
        gUnitDataTable[n].men = gUnitDataTable[n].orig_men = (int)(200 * r);
        double ratio = (double)basic_fire_power(n) / basic_fire_power(a);
        EXPECT_EQ(must_fall_back(a), r > 3.5 ? 1 : 0) << r << " (" << ratio << ")";
    }
}

TEST_F(AiPlanning, SidestepTriesTheDirectionsTowardTheTarget)
{
    int u = unit(0, T_INFANTRY, 5, 5, 0);
    link();
    int to = 905;
    int s = sidestep_hex(u, 505, to);
    ASSERT_NE(s, -1);
    EXPECT_TRUE(hexes_adjacent(s, 505));
    EXPECT_LT(hex_distance(s, to), hex_distance(505, to));
}

}  // namespace
