// The combat drivers on small fixtures with a fixed seed: the rule sequence
// in the combat log, the casualties booked three ways, where the units end
// up, and the faults mended around removals and empty hexes.
#include <gtest/gtest.h>

#include "board/combat_helpers.h"
#include "combat_fixture.h"
#include "rules/attack_orders.h"
#include "rules/combat_drivers.h"
#include "rules/combat_report.h"
#include "rules/combat_spoils.h"
#include "rules/end_of_phase.h"
#include "rules/hex_occupancy.h"
#include "rules/order_bus.h"
#include "rules/order_executors.h"
#include "screens/map_view.h"
#include "screens/unit_panels.h"
#include "rules/retreat_rout.h"
#include "rules/unit_move.h"
#include "rules/unit_removal.h"

namespace {

class CombatDrivers : public ::testing::Test {
protected:
    void SetUp() override { make_combat_world(4711); }
    void TearDown() override
    {
        gCombatLogHook = nullptr;
        attack_executing = 0;
    }

    // Runs a driver as the attack executor does (attack_executing set).
    void run(int kind, int attacker, int target)
    {
        int from = gUnitDataTable[attacker].hexnum;
        attack_executing = 1;
        if (kind == ATTACK_ASSAULT || kind == ATTACK_CHARGE)
            do_the_combat(attacker, from, target, kind);
        else if (kind == ATTACK_ADJACENT_FIRE)
            do_the_combat_adjacent_fire(attacker, from, target);
        else
            do_the_combat_ranged_fire(attacker, from, target);
        attack_executing = 0;
    }
};

bool in_hex(int unit, int hex)
{
    const WorldHexCell &c = gWorld[hex / 100][hex % 100];
    for (int i = 0; i < c.num_units; i++)
        if (c.units[i] == unit)
            return gUnitDataTable[unit].hexnum == hex;
    return false;
}

// Every man lost is booked in the combat record, in the report and in the
// side's killed and wounded tallies (a third and two thirds, rounded).
void expect_books_agree(int men_before_att, int men_before_def, int att, int def)
{
    int att_lost = men_before_att - men_of(att);
    int def_lost = men_before_def - men_of(def);
    EXPECT_EQ(gAttack.attacker_losses[0], att_lost);
    EXPECT_EQ(gAttack.defender_losses[0], def_lost);
    EXPECT_EQ(combat_report[CREP_MEN_LOST_ATT], att_lost);
    EXPECT_EQ(combat_report[CREP_MEN_LOST_DEF], def_lost);
    int s = gUnitDataTable[def].side;
    EXPECT_NEAR(gBattleStats.men_killed[s] + gBattleStats.men_wounded[s], def_lost, 2);
}

}  // namespace

// An assault: the rule sequence of the opening in order, fire both ways,
// and the attacker either stands in the taken hex or back in its own.
TEST_F(CombatDrivers, AssaultRuleSequenceAndBooks)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    int from = gUnitDataTable[a].hexnum, target = gUnitDataTable[d].hexnum;
    run(ATTACK_ASSAULT, a, target);

    const char *order[] = {"do_the_combat (1)", "CR_SETUP_VARAIBLES", "combat_rule_setup_combat_variables  (1)",
                           "CR_MOVE_UNIT_UP_TO_BATTLE_HEX", "move_unit_up_into_battle_hex  (1)",
                           "Attacking Unit Num = 0", "CR_DEFENDER_UPDATE_UNIT_MORALE",
                           "CR_ATTACKER_UPDATE_UNIT_MORALE"};
    int at = 0;
    for (const char *line : order) {
        int next = combat_line(line, at);
        ASSERT_GE(next, 0) << line;
        at = next;
    }
    EXPECT_GT(500 - men_of(a), 0);
    EXPECT_GT(500 - men_of(d), 0);
    expect_books_agree(500, 500, a, d);
    EXPECT_EQ(gUnitDataTable[a].unit_times_fired, 2);
    EXPECT_EQ(gUnitDataTable[d].unit_times_fired, 2);
    bool taken = in_hex(a, target);
    EXPECT_TRUE(taken || in_hex(a, from));
    if (taken) {
        EXPECT_FALSE(in_hex(d, target));
    }
    EXPECT_EQ(CurrentUnit, a);
    EXPECT_EQ(combat_report[CREP_ATTACKER], a);
}

// The same assault twice from the same seed ends in the same state.
TEST_F(CombatDrivers, SameSeedSameCombat)
{
    int results[2][6];
    for (int run_no = 0; run_no < 2; run_no++) {
        make_combat_world(99);
        int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
        int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
        run(ATTACK_CHARGE, a, gUnitDataTable[d].hexnum);
        int *r = results[run_no];
        r[0] = men_of(a);
        r[1] = men_of(d);
        r[2] = gUnitDataTable[a].hexnum;
        r[3] = gUnitDataTable[d].hexnum;
        r[4] = gUnitDataTable[a].morale;
        r[5] = gUnitDataTable[d].state;
    }
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(results[0][i], results[1][i]) << i;
}

// A charge sets the charge flag for the formulas; a hex whose defender was
// already attacked from the opposite side is a rear attack, resolved by the
// rear driver (attacker first) with the rear flag set.
TEST_F(CombatDrivers, ChargeAndRearAttack)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    run(ATTACK_CHARGE, a, gUnitDataTable[d].hexnum);
    EXPECT_GE(combat_line("CR_SETUP_VARAIBLES"), 0);
    EXPECT_EQ(combat_line("KAZ_combat_rule_rear_attack_question  (1)"), -1);

    make_combat_world(4711);
    a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    // Attacked from the south before; this attack comes from the north.
    gUnitDataTable[d].attacked_from[DIR_S] = 1;
    run(ATTACK_ASSAULT, a, gUnitDataTable[d].hexnum);
    EXPECT_GE(combat_line("CR_ANSWER_REAR_ATTACK_QUESTION"), 0);
    EXPECT_GE(combat_line("KAZ_combat_rule_rear_attack_question  (1)"), 0);
    EXPECT_EQ(g_rear_attack, 1);
    expect_books_agree(500, 500, a, d);
}

// Adjacent fire: the defenders do not fire back and the attacker never
// enters the hex, whatever becomes of the defenders.
TEST_F(CombatDrivers, AdjacentFireOneWay)
{
    int a = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    int d1 = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    int from = gUnitDataTable[a].hexnum, target = gUnitDataTable[d1].hexnum;
    run(ATTACK_ADJACENT_FIRE, a, target);
    EXPECT_EQ(men_of(a), 500);
    EXPECT_GT(500 - men_of(d1), 0);
    EXPECT_TRUE(in_hex(a, from));
    EXPECT_EQ(gUnitDataTable[a].supply, 9);
    EXPECT_EQ(gUnitDataTable[a].unit_times_fired, 2);
    EXPECT_EQ(gUnitDataTable[d1].unit_times_fired, 1);
}

// Ranged fire with the artillery duel: the defending battery answers and
// the attacker loses men too; without the duel it loses none.
TEST_F(CombatDrivers, RangedFireWithDuel)
{
    for (int duel = 0; duel <= 1; duel++) {
        make_combat_world(7);
        int a = add_combat_unit(0, T_ARTILLERY, W_GUN, 3, 3);
        int d = add_combat_unit(1, T_ARTILLERY, W_GUN, 3, 7);
        g_artillery_duel = duel;
        g_fire_at_both = 0;
        run(ATTACK_RANGED, a, gUnitDataTable[d].hexnum);
        EXPECT_GT(500 - men_of(d), 0) << duel;
        if (duel)
            EXPECT_GT(500 - men_of(a), 0);
        else
            EXPECT_EQ(men_of(a), 500);
        EXPECT_EQ(combat_report[CREP_MEN_LOST_ATT], 500 - men_of(a));
        EXPECT_TRUE(in_hex(a, 303));
    }
}

// A sighted weapon whose accuracy roll missed fires at 0.3 of its power:
// the same shot from the same seed costs the target fewer men.
TEST_F(CombatDrivers, MissedShotFiresAtAThird)
{
    int lost[2];
    for (int hit = 0; hit <= 1; hit++) {
        make_combat_world(21);
        int a = add_combat_unit(0, T_ARTILLERY, W_GUN, 3, 3);
        int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 3, 7);
        gUnitDataTable[d].spotted = 1;
        g_sighted_weapon = 1;
        g_shot_on_target = hit;
        run(ATTACK_RANGED, a, gUnitDataTable[d].hexnum);
        lost[hit] = 500 - men_of(d);
    }
    EXPECT_GT(lost[1], 0);
    EXPECT_LT(lost[0], lost[1]);
    g_sighted_weapon = g_shot_on_target = 0;
}

// An assault on two defenders: slot 0 takes 1.5 and slot 1 0.5 of the
// attacker's fire, each with its own casualty fraction.
TEST_F(CombatDrivers, TwoDefendersSplitTheFire)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    int d0 = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    int d1 = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    run(ATTACK_ASSAULT, a, 506);
    EXPECT_EQ(gAttack.num_defenders, 2);
    int l0 = 500 - men_of(d0), l1 = 500 - men_of(d1);
    EXPECT_GT(l0, 0);
    EXPECT_GT(l0, l1);
    EXPECT_EQ(combat_report[CREP_MEN_LOST_DEF], l0 + l1);
}

// A ranged shot into an empty hex: no volley, no report; the attacker
// spends a supply point and counts an offence.
TEST_F(CombatDrivers, RangedFireAtEmptyHex)
{
    int a = add_combat_unit(0, T_ARTILLERY, W_GUN, 3, 3);
    run(ATTACK_RANGED, a, 307);
    EXPECT_EQ(gAttack.num_defenders, 0);
    EXPECT_EQ(gUnitDataTable[a].supply, 9);
    EXPECT_EQ(gUnitDataTable[a].unit_times_fired, 1);
    EXPECT_EQ(EnemyUnit, -1);
}

// Assault and adjacent fire into a hex without a defender neither test a
// rear attack on a unit that is not there nor crash.
TEST_F(CombatDrivers, FireIntoEmptyHexIsGuarded)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    int b = add_combat_unit(0, T_INFANTRY, W_RIFLE, 8, 8);
    run(ATTACK_ASSAULT, a, 506);
    EXPECT_EQ(gAttack.num_defenders, 0);
    run(ATTACK_ADJACENT_FIRE, b, 809);
    EXPECT_EQ(gAttack.num_defenders, 0);
    EXPECT_EQ(men_of(a), 500);
    EXPECT_EQ(men_of(b), 500);
}

// A defender with a lower number that is removed at the end of the combat
// lowers the attacker's number; the bookkeeping and the selection follow.
TEST_F(CombatDrivers, RemovalRenumbersTheAttacker)
{
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 15, 15);
    // Every other neighbour of the defender is full: a broken defender is
    // enveloped and surrenders.
    for (int dir = 0; dir < 6; dir++) {
        int nx, ny;
        if (neighbour_xy(5, 6, &nx, &ny, dir) < 0 || (nx == 5 && ny == 5))
            continue;
        add_combat_unit(0, T_INFANTRY, W_RIFLE, nx, ny);
        add_combat_unit(0, T_CAVALRY, W_RIFLE, nx, ny);
    }
    int a = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    UnitDataRecord &w = gUnitDataTable[d];
    w.morale = w.organization = w.health = 1;
    w.morale_history = -20;
    w.men = 40;
    int before = gNumUnits;
    run(ATTACK_ADJACENT_FIRE, a, gUnitDataTable[d].hexnum);
    ASSERT_EQ(gNumUnits, before - 1) << "the defender did not break";
    EXPECT_EQ(gAttack.defender_num[0], -1);
    EXPECT_EQ(gAttack.attacker_num[0], a - 1);
    EXPECT_EQ(CurrentUnit, a - 1);
    EXPECT_EQ(gUnitDataTable[a - 1].hexnum, 505);
    EXPECT_EQ(gUnitDataTable[a - 1].unit_times_fired, 2);
    EXPECT_EQ(gBattleStats.men_surrendered[1], 40);
}

// delete_unit_record of a side's last unit inside an attack leaves the end
// of the phase for after the order; LoadingGame is never touched.
TEST_F(CombatDrivers, LastUnitRemovalEndsPhaseAfterTheOrder)
{
    add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    LoadingGame = 0;
    attack_executing = 1;
    delete_unit_record(d);
    EXPECT_EQ(gSideEliminatedPending, 1);
    EXPECT_EQ(LoadingGame, 0);
    finish_side_elimination();
    EXPECT_EQ(gSideEliminatedPending, 1) << "nothing while the attack runs";
    attack_executing = 0;
    finish_side_elimination();
    EXPECT_EQ(gSideEliminatedPending, 0);
    EXPECT_EQ(LoadingGame, 0);
    EXPECT_EQ(gInEndPhase, 0);
}

// The attack order that removes the other side's last unit: the battle
// ends once the order has finished, and LoadingGame is left clear, so the
// next battle's rest, victory points and autosave still run.
TEST_F(CombatDrivers, AttackOrderThatEliminatesASideEndsTheBattle)
{
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    for (int dir = 0; dir < 6; dir++) {
        int nx, ny;
        if (neighbour_xy(5, 6, &nx, &ny, dir) < 0 || (nx == 5 && ny == 5))
            continue;
        add_combat_unit(0, T_INFANTRY, W_RIFLE, nx, ny);
        add_combat_unit(0, T_CAVALRY, W_RIFLE, nx, ny);
    }
    int a = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    UnitDataRecord &w = gUnitDataTable[d];
    w.morale = w.organization = w.health = 1;
    w.morale_history = -20;
    w.men = 40;
    LoadingGame = 0;
    CampaignGame = 0;
    post_order(build_attack_order(a, 506, ATTACK_ADJACENT_FIRE, 0, 1, 0, 0, 1, 0));
    flush_orders();
    ASSERT_EQ(gNumUnits, 11) << "the defender did not surrender";
    EXPECT_EQ(LoadingGame, 0);
    EXPECT_EQ(gSideEliminatedPending, 0);
    EXPECT_EQ(CurrentPhase, 983);
    EXPECT_EQ(attack_executing, 0);
    EXPECT_EQ(order_executing, 0);
}

// The placement of an attacker that has nowhere to stand: its own hex and
// every way back are held; it is lost as a unit that cannot fall back.
TEST_F(CombatDrivers, PlacementWithoutHex)
{
    make_fixture_world(3, 3);
    make_combat_world(1);
    gMapDesc.xsize = gMapDesc.ysize = 3;
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 0, 0);
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 0, 1);
    // Fill the attacker's own hex and its neighbours with enemies.
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 1, 1);
    add_combat_unit(1, T_CAVALRY, W_RIFLE, 1, 1);
    gAttack.attacker_num[0] = a;
    gAttack.attacker_num[1] = -1;
    gAttack.attacker_hexnum = 0;
    gAttack.defender_hexnum = gUnitDataTable[d].hexnum;
    gAttack.attacker_state[0] = 1;
    lift_unit_off_map(a);
    add_combat_unit(1, T_CAVALRY, W_RIFLE, 0, 0);
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 0, 0);
    place_attacker_after_combat(0);
    EXPECT_EQ(gUnitDataTable[a].state, 5);
    EXPECT_EQ(gUnitDataTable[a].hexnum, -1);
    EXPECT_EQ(gAttack.attacker_state[0], 5);
    EXPECT_EQ(gBattleStats.men_surrendered[0], 500);
}

// move_unit never enters a destination the enemy holds. A seen enemy ends
// the planned move on its blocked step with "Unit is unable to move there.";
// an unseen one refuses the move at once, with no message.
TEST_F(CombatDrivers, MoveUnitRefusesEnemyHex)
{
    for (int seen = 0; seen <= 1; seen++) {
        make_combat_world(4711);
        GameOptions.FOW = 1;
        int a = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
        int e = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 7);
        gUnitDataTable[e].spotted = seen;
        gShownBoxes.clear();
        int moved = 0;
        EXPECT_EQ(move_unit(a, gUnitDataTable[e].hexnum, 0, 0, 0, &moved), 0);
        EXPECT_NE(gUnitDataTable[a].hexnum, 507);
        EXPECT_EQ(gWorld[5][7].num_units, 1);
        int told = 0;
        for (const ShownBox &b : gShownBoxes)
            if (b.text.find("Unit is unable to move there.") != std::string::npos)
                told++;
        EXPECT_EQ(told, seen) << seen;
        if (!seen) {
            EXPECT_EQ(moved, 0);
            EXPECT_EQ(gUnitDataTable[a].hexnum, 505);
        }
    }
}

// The rule switch: unknown ids are reported, 16 and 17 only log the
// switch, rule 24 clamps the history to -20..15.
TEST_F(CombatDrivers, RuleSwitch)
{
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    gShownBoxes.clear();
    do_combat_rule(5, u, -1, -1, -1.0);
    do_combat_rule(36, u, -1, -1, -1.0);
    ASSERT_EQ(gShownBoxes.size(), 2u);
    EXPECT_NE(gShownBoxes[0].text.find("Unknow combat rule #5"), std::string::npos);
    gCombatLines.clear();
    do_combat_rule(16, u, -1, -1, -1.0);
    EXPECT_EQ(gCombatLines.size(), 2u);
    gUnitDataTable[u].morale_history = 20;
    do_combat_rule(CR_ATTACKER_UPDATE_HISTORY_STAT, u, HM_I_FLEE, -1, -1.0);
    EXPECT_EQ(gUnitDataTable[u].morale_history, 15);
    gUnitDataTable[u].morale_history = -19;
    do_combat_rule(CR_ATTACKER_UPDATE_HISTORY_STAT, u, HM_I_FLEE, -1, -1.0);
    EXPECT_EQ(gUnitDataTable[u].morale_history, -20);
}

// Rule 1's slot rule: the defender of stacking class 2 takes slot 1; an
// attacker of class 3 attacks one defender, slot 1's unless it fires at both.
TEST_F(CombatDrivers, DefenderSlots)
{
    int cav = add_combat_unit(1, T_CAVALRY, W_RIFLE, 5, 6);
    int foot = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    int a = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    g_attacking_unit_num = a;
    g_e_hexnum = 506;
    combat_rule_setup_combat_variables(1);
    EXPECT_EQ(gAttack.num_defenders, 2);
    EXPECT_EQ(gAttack.defender_num[0], foot);
    EXPECT_EQ(gAttack.defender_num[1], cav);
    EXPECT_EQ(gAttack.attacker_hexnum, 505);
    EXPECT_EQ(combat_report[0], a);
    EXPECT_EQ(combat_report[1], -1);
    int sharp = add_combat_unit(0, T_CAVALRY, W_RIFLE, 4, 5);
    g_attacking_unit_num = sharp;
    for (int both = 0; both <= 1; both++) {
        g_fire_at_both = both;
        combat_rule_setup_combat_variables(1);
        EXPECT_EQ(gAttack.num_defenders, 1);
        EXPECT_EQ(gAttack.defender_num[0], both ? foot : cav);
        EXPECT_EQ(gAttack.defender_num[1], -1);
    }
    g_fire_at_both = 0;
}

// Spoils: kind 3 of 7 men credits no weapons; supply by cost x men x
// amount / full supply to the other side and the report.
TEST_F(CombatDrivers, Spoils)
{
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    gUnitDataTable[u].men = 7;
    credit_enemy_spoils(u, 0, 0, 3, 0);
    EXPECT_EQ(gBattleStats.weapons_captured[1], 0);
    gUnitDataTable[u].men = 100;
    memset(combat_report, 0, sizeof(int) * 17);
    credit_enemy_spoils(u, 5, 1, 2, 1);
    EXPECT_EQ(gBattleStats.supply_captured[1], 2 * 100 * 5 / 10);
    EXPECT_EQ(gBattleInfo.supply[1], 1000 + 100);
    EXPECT_EQ(combat_report[12], 100);
    EXPECT_EQ(gBattleStats.weapons_captured[1], 1 * 50);
    gCombatWeapons[W_RIFLE].full_supply = 0;
    credit_enemy_spoils(u, 5, 1, 1, 0);
    EXPECT_EQ(gBattleStats.supply_captured[1], 100);
}

// A charge whose attacker and defender both hold through the charge stage
// fails: the attacker is placed back in its own hex, never left off the
// map. Strong, steady units on both sides; over many seeds some charges
// are held, and every one ends with both units on the map.
TEST_F(CombatDrivers, HeldChargeEndsOnTheMap)
{
    int held = 0;
    for (uint32_t seed = 1; seed <= 40; seed++) {
        make_combat_world(seed);
        int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
        int d = add_combat_unit(1, T_INFANTRY, W_MUSKET, 5, 6);
        for (int u : {a, d}) {
            UnitDataRecord &r = gUnitDataTable[u];
            r.morale = r.organization = r.health = 100;
            r.men = 3000;
            r.morale_history = 15;
        }
        run(ATTACK_CHARGE, a, 506);
        ASSERT_EQ(gNumUnits, 2) << seed;
        bool home = in_hex(a, 505), taken = in_hex(a, 506);
        EXPECT_TRUE(home || taken) << "seed " << seed << " attacker at " << gUnitDataTable[a].hexnum;
        EXPECT_TRUE(in_hex(d, 506) || gUnitDataTable[d].hexnum != 506) << seed;
        EXPECT_GE(gUnitDataTable[d].hexnum, 0) << seed;
        if (!taken && in_hex(d, 506) && gUnitDataTable[a].state == 0 && combat_line("CR_ATTACKER_UPDATE_HISTORY_STAT") < 0)
            held++;
    }
    EXPECT_GT(held, 0) << "no seed gave a held charge";
}

// Rule 28 runs on each defender after the attacker has fired; rule 29 only
// through the loop over the defenders.
TEST_F(CombatDrivers, DefenderMoraleRulesByNumber)
{
    for (int kind : {ATTACK_ASSAULT, ATTACK_ADJACENT_FIRE, ATTACK_RANGED}) {
        make_combat_world(3);
        int a = add_combat_unit(0, kind == ATTACK_RANGED ? T_ARTILLERY : T_INFANTRY,
                                kind == ATTACK_ASSAULT ? W_MUSKET : kind == ATTACK_RANGED ? W_GUN : W_RIFLE, 5, 5);
        int target = kind == ATTACK_RANGED ? 508 : 506;
        add_combat_unit(1, T_INFANTRY, W_RIFLE, target / 100, target % 100);
        run(kind, a, target);
        bool inside = false;
        int loop_rules = 0;
        for (const std::string &line : gCombatLines) {
            if (line.compare(0, 36, "KAZ_loop_through_defenders_with_rule") == 0)
                inside = !inside;
            if (line.compare(0, 30, "CR_DEFENDER_UPDATE_UNIT_MORALE") == 0) {
                EXPECT_TRUE(inside) << "kind " << kind;
                loop_rules++;
            }
        }
        EXPECT_GT(loop_rules, 0) << kind;
    }
}

// The defender panel: the panel of the side that is not the defender's
// gets its toggles updated before the refresh.
TEST_F(CombatDrivers, DefenderPanelUpdatesToggles)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    CurrentPlayer = 0;
    CurrentUnit = a;
    gPanelToggles[3][2] = 0;
    show_defender_panel(d);
    EXPECT_EQ(gPanelToggles[3][2], 1);
    CurrentPlayer = 1;
    CurrentUnit = d;
    gPanelToggles[7][2] = 0;
    show_defender_panel(a);
    EXPECT_EQ(gPanelToggles[7][2], 1);
    CurrentPlayer = 0;
}

// A charge costs the side the price its question named: the effective
// strength the check weighed times the level / 5. A pool that held exactly
// that price ends at 0 before the combat's own account (report field 9).
TEST_F(CombatDrivers, ChargePaysThePriceItWasChecked)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    UnitDataRecord &u = gUnitDataTable[a];
    u.men = 1000;
    u.health = u.organization = 50;
    int price = unit_effective_strength(a) * 4 / 5;
    ASSERT_LT(price, u.men * 4 / 5);
    CurrentPlayer = 0;
    gArmyMoralePoints[0] = price;
    OrderRecord o = build_attack_order(a, 506, ATTACK_CHARGE, 0, 0, 0, 0, 0, 4);
    execute_attack_order(o.payload);
    const int kAttackersMorale = 9;
    EXPECT_EQ(gArmyMoralePoints[0] - combat_report[kAttackersMorale], 0);
}

// The pauses of a fight: an assault shows its smoke for 300 ms, a ranged
// shot shows the battery's smoke and the target for 300 ms each.
TEST_F(CombatDrivers, FightsPauseOnTheirPictures)
{
    int a = add_combat_unit(0, T_INFANTRY, W_MUSKET, 5, 5);
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    DWORD before = gFixtureTicks;
    run(ATTACK_ASSAULT, a, 506);
    EXPECT_GE(gFixtureTicks - before, 300u);

    make_combat_world(4711);
    int gun = add_combat_unit(0, T_ARTILLERY, W_GUN, 3, 3);
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 3, 6);
    CurrentPlayer = 0;
    CurrentUnit = gun;
    int hex = 306;
    before = gFixtureTicks;
    ASSERT_EQ(check_ranged_attack(gun, &hex), 0);
    EXPECT_GE(gFixtureTicks - before, 600u);
    EXPECT_EQ(gForceCentre, 0);
}
