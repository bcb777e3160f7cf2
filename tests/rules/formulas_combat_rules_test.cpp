// Per-arm fire powers and the table-based formulas of the combat rules.
#include "rules/combat_rule_fire_power.h"
#include "rules/combat_rule_formulas.h"

#include "shell/game_reset.h"
#include "formulas_fixture.h"

class CombatRules : public FormulaBattle {
protected:
    int u = -1;
    void SetUp() override
    {
        FormulaBattle::SetUp();
        u = unit(0, T_INFANTRY, 5, 5, 1000);  // stat (50 + 50 + 50 + 50) x 0.01 = 2
        U(u).quality = U(u).experience = 50;
        U(u).formation = 1;
        TimeOfDaySlot = 4;
        gTimeOfDayTable[4].kind = TIME_KIND_DAY;
    }
};

TEST_F(CombatRules, StepFormulasByDifficulty)
{
    GameOptions.play_level = 0;
    for (int n = 1; n <= 12; n++) {
        EXPECT_EQ(health_formula(u, HEALTH_STEP_TABLE, n), HEALTH_STEP_TABLE[n - 1]);
        EXPECT_EQ(organization_formula(u, ORG_STEP_TABLE, n), ORG_STEP_TABLE[n - 1]);
    }
    EXPECT_EQ(organization_formula(u, ORG_STEP_TABLE, 1), 1);
    EXPECT_EQ(organization_formula(u, ORG_STEP_TABLE, 2), 0);
    EXPECT_EQ(KAZ_f_unit_retreat_health(u), 5);
    EXPECT_EQ(f_unit_retreat_org(u), 5);
    int boxes = fatal_boxes_shown();
    health_formula(u, HEALTH_STEP_TABLE, 13);
    EXPECT_EQ(fatal_boxes_shown(), boxes + 1);  // table_offset < 12
    // every rating 50: trunc(308 / 400 x 12) = 9, trunc(270 / 350 x 12) = 9
    U(u).organization = U(u).morale = 50;
    for (int level : {1, 2}) {
        GameOptions.play_level = (uint8_t)level;
        EXPECT_EQ(health_formula(u, HEALTH_STEP_TABLE, 12), 9);
        EXPECT_EQ(organization_formula(u, ORG_STEP_TABLE, 12), 9);
    }
    // experience, leader, quality 10; organisation and morale 50: trunc(308 / 160 x 15) = 28
    U(u).experience = U(u).quality = 10;
    leader_of(u).leader_org_rating = 10;
    EXPECT_EQ(KAZ_f_unit_retreat_health(u), 28);
    EXPECT_EQ(f_unit_retreat_org(u), 36);
    // a unit without a leader reads the middle rating, not outside the table
    U(u).leader_addr = -1;
    EXPECT_EQ(health_formula(u, HEALTH_STEP_TABLE, 15), (int)(308.0 / (30 + 100 + 10 + 50 + 50) * 15));
}

TEST_F(CombatRules, FiringAndHotLeadAmounts)
{
    GameOptions.play_level = 0;
    // class 1: step 8 after firing with flag 0, step 6 with flag 1
    EXPECT_EQ(KAZ_f_update_org_for_firing(u, 0), ORG_STEP_TABLE[7]);
    EXPECT_EQ(KAZ_f_update_health_for_firing(u, 1), HEALTH_STEP_TABLE[5]);
    gTimeOfDayTable[4].kind = TIME_KIND_DAWN;
    EXPECT_EQ(KAZ_f_update_org_for_firing(u, 0), (int)(ORG_STEP_TABLE[7] * 1.5));
    gTimeOfDayTable[4].kind = TIME_KIND_NIGHT;
    EXPECT_EQ(KAZ_f_update_org_for_firing(u, 0), ORG_STEP_TABLE[7]);
    gTimeOfDayTable[4].kind = TIME_KIND_DAY;
    // a hot-lead fraction of 0.004 is still step 1, 0.04 or more step 12
    struct Case { double p; int step; } cases[] = {{0.0, 1}, {0.004, 1}, {0.01, 3}, {0.04, 12}, {0.5, 12}};
    for (const Case &c : cases) {
        EXPECT_EQ(KAZ_f_update_org_from_hot_lead(u, 0, c.p), ORG_STEP_TABLE[c.step - 1]) << c.p;
        EXPECT_EQ(KAZ_f_update_health_from_hot_lead(u, 0, c.p), HEALTH_STEP_TABLE[c.step - 1]) << c.p;
    }
    // above Beginner: health 60 losing 10% loses 18, 27 at dawn or dusk
    GameOptions.play_level = 1;
    U(u).health = 60;
    EXPECT_EQ(KAZ_f_update_health_from_hot_lead(u, 0, 0.1), 18);
    gTimeOfDayTable[4].kind = TIME_KIND_DUSK;
    EXPECT_EQ(KAZ_f_update_health_from_hot_lead(u, 0, 0.1), 27);
    U(u).health = 99;
    EXPECT_EQ(KAZ_f_update_health_from_hot_lead(u, 0, 0.9), 99);
    // the organisation amount at dusk can pass 99: trunc(270 / 41 x 12) = 79, x 1.5
    U(u).experience = U(u).quality = 0;
    U(u).morale = 21;
    leader_of(u).leader_org_rating = 10;
    EXPECT_EQ(KAZ_f_update_org_from_hot_lead(u, 0, 0.5), 118);
    // a class the firing table does not hold is refused
    gFixtureTypes[T_BOAT].unit_class = 7;
    U(u).unittype_addr = T_BOAT;
    int boxes = fatal_boxes_shown();
    EXPECT_EQ(KAZ_f_update_org_for_firing(u, 0), 0);
    EXPECT_GT(fatal_boxes_shown(), boxes);
}

TEST_F(CombatRules, SurrenderNeedsThreeTimesTheMen)
{
    U(u).men = 100;
    U(u).health = U(u).organization = 100;
    U(u).morale = 60;  // loyalty 50 + 60 = 110
    int enemy = unit(1, T_INFANTRY, 5, 6, 299);
    EXPECT_EQ(KAZ_f_surrender_check(u, enemy), 0);
    U(enemy).men = 300;
    EXPECT_EQ(KAZ_f_surrender_check(u, enemy), 1);
    U(u).morale = 61;
    EXPECT_EQ(KAZ_f_surrender_check(u, enemy), 0);
    U(u).organization = 16;  // offset 1 lets loyalty + morale reach 111
    EXPECT_EQ(KAZ_f_surrender_check(u, enemy), 1);
    U(u).men = 0;
    EXPECT_EQ(KAZ_f_surrender_check(u, enemy), 0);
}

TEST_F(CombatRules, InfantryAndCavalryFirePowers)
{
    // defending: 1 x 1000 x 1.2 x 1 x rifle 0.5 x cover 1 x stat 2
    EXPECT_EQ(fire_power_defend_calc(u), 1200);
    set_cover(5, 5, 5, 10);
    EXPECT_EQ(f_fire_power_inf_defend_and_cavalry_mounted(u), 1320);
    U(u).dug_in = 1;
    EXPECT_EQ(f_fire_power_inf_defend_and_cavalry_mounted(u), 1440);
    g_rear_attack = 1;
    EXPECT_EQ(f_fire_power_inf_defend_and_cavalry_mounted(u), 1320);
    g_rear_attack = 0;
    set_cover(5, 5, 0, 0);
    // attacking: 1.1 x 1000 x 0.5 x 2, and (10 - 1) x 0.1 one level uphill
    EXPECT_EQ(fire_power_attack_calc(u, 0, 505, 506), 1100);
    gWorld[5][6].height = 1;
    EXPECT_EQ(fire_power_attack_calc(u, 0, 505, 506), 990);
    EXPECT_EQ(fire_power_attack_calc(u, 0, -1, 506), 1100);
    U(u).formation = 0;  // infantry in march order brings no fire
    EXPECT_EQ(fire_power_attack_calc(u, 0, 505, 506), 0);
    // a unit with no leader takes the middle rating into its stat
    U(u).formation = 1;
    U(u).leader_addr = 99999;
    EXPECT_EQ(fire_power_defend_calc(u), 1200);
    U(u).supply = 0;
    EXPECT_EQ(fire_power_defend_calc(u), 0);
    EXPECT_EQ(fire_power_attack_calc(u, 0, 505, 506), 0);
}

TEST_F(CombatRules, DefenceAfterMultipleAttacks)
{
    struct Case { int defences, charge, fp; } cases[] = {
        {0, 0, 1200}, {1, 0, 900}, {1, 1, 1200}, {2, 0, 600}, {2, 1, 900}, {3, 0, 0}, {5, 1, 600}};
    for (const Case &c : cases) {
        U(u).defences_this_turn = c.defences;
        g_unit_charging = c.charge;
        EXPECT_EQ(fire_power_defend_calc(u), c.fp) << c.defences << " " << c.charge;
    }
}

TEST_F(CombatRules, ChargeAndDismountedCavalryUseTheRandomPercentage)
{
    // fixed random: the next percentage is 100
    g_unit_charging = 1;
    EXPECT_EQ(fire_power_attack_calc(u, 1, 505, 506), 1760);  // 2 x 1.1 x 1000 x 0.8 x 1 x 1
    g_total_men_being_attacked = 2000;  // more men than the charging unit: ratio 0
    EXPECT_EQ(fire_power_attack_calc(u, 1, 505, 506), 0);
    g_total_men_being_attacked = 400;   // 1000 / 400 = 2
    EXPECT_EQ(fire_power_attack_calc(u, 1, 505, 506), 3520);
    g_total_men_being_attacked = 0;
    g_unit_charging = 0;
    int cav = unit(0, T_WAGON, 7, 7, 1000);  // class 5
    U(cav).formation = 1;
    U(cav).quality = U(cav).experience = 50;
    EXPECT_EQ(fire_power_attack_calc(cav, 1, 707, 708), 880);
    EXPECT_EQ(fire_power_defend_calc(cav) >= 0, true);
    // mounted cavalry fires as infantry
    U(cav).formation = 0;
    EXPECT_EQ(fire_power_attack_calc(cav, 0, 707, 708), 1100);
    EXPECT_EQ(fire_power_defend_calc(cav), 1200);
    // the unfixed percentage is one of the ten table values, repeatable from the game's seed
    set_random_seed(42);
    int first = KAZ_f_fire_power_cav_dismounted_attack(cav);
    set_random_seed(42);
    EXPECT_EQ(KAZ_f_fire_power_cav_dismounted_attack(cav), first);
}

TEST_F(CombatRules, ArtilleryByDistance)
{
    int gun = unit(0, T_ARTILLERY, 10, 10, 900, W_CANNON);  // fire value 3: table row 3
    U(gun).formation = 1;
    U(gun).quality = U(gun).experience = 50;
    int target = unit(1, T_INFANTRY, 10, 12, 500);
    EnemyUnit = target;
    // row 3, distance 2: 8 x (0 + 100) x 0.01 x 2 x (1 x 100 x 1)
    EXPECT_EQ(fire_power_attack_calc(gun, 0, 1010, 1012), 1600);
    gWorld[10][12].height = 5;  // firing uphill: (5 + 100) x 0.01
    EXPECT_EQ(fire_power_attack_calc(gun, 0, 1010, 1012), 1680);
    gWorld[10][12].height = 0;
    // 12 hexes or more: column 13, power 0 in every row
    U(target).hexnum = 1022;
    EXPECT_EQ(fire_power_attack_calc(gun, 0, 1010, 1022), 0);
    // the artillery duel: EnemyUnit is the gun itself, CurrentUnit the other gun
    int other = unit(1, T_ARTILLERY, 10, 14, 900, W_CANNON);
    EnemyUnit = gun;
    CurrentUnit = other;
    EXPECT_EQ(KAZ_f_fire_power_art_unlimbered(gun, 1010, 1014), (int)(8 * 1.0 * 2.0 * 100.0));  // distance 4: 8
    U(gun).formation = 0;
    EXPECT_EQ(fire_power_attack_calc(gun, 0, 1010, 1012), 0);
    // a fire value outside the table's rows is refused
    U(gun).formation = 1;
    gFormulaWeapons[W_CANNON].fire_value = 9;
    int boxes = fatal_boxes_shown();
    EXPECT_EQ(KAZ_f_fire_power_art_unlimbered(gun, 1010, 1014), 0);
    EXPECT_GT(fatal_boxes_shown(), boxes);
}

TEST_F(CombatRules, AFormulaWritesItsCombatLogLines)
{
    GameOptions.play_level = 0;
    command_line_no_combat_log = 1;
    KAZ_f_unit_retreat_health(u);
    command_line_no_combat_log = 0;
    std::string log = last_log_entries(12);
    const char *expected[] = {
        "Start of Formula  -- ", "KAZ_f_unit_retreat_health\n", "Start of Formula  -- ", "health_formula\n",
        "Formula Variable : ", "table_offset   = 11\n", "Formula Variable : ", "health val = 5\n",
        "End   of Formula  -- ", "health_formula  (1)  rv=5\n", "End   of Formula  -- ",
        "KAZ_f_unit_retreat_health  (1) rv=5\n",
    };
    size_t at = 0;
    for (const char *part : expected) {
        size_t found = log.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " in " << log;
        at = found;
    }
}
