// Board health, organisation, fire-power and morale formulas.
#include <string>

#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/fire_power_formulas.h"
#include "board/health_formulas.h"
#include "board/morale_formulas.h"
#include "board_fixture.h"
#include "shell/random.h"

// Sets up the global inputs that the formulas read besides their arguments. A value left by an
// earlier test, such as a charge or a rear attack, would change the expected numbers.
class FormulaTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // A leftover 1 would make the next random percentage a fixed 100 without drawing a number.
        g_fixed_random = 0;
        g_unit_charging = 0;
        g_rear_attack = 0;
        g_total_men_being_attacked = 0;
        g_morale_check_unit = -1;
        g_hex_coming_from = -1;
    }

    // A unit with the ratings of the retreat example.
    int example_unit(int type = UNIT_TYPE_INFANTRY, int formation = 0)
    {
        // The ratings are small round numbers so that the weighted divisor of the higher
        // difficulty can be worked out by hand: 160 for health, 110 for organisation. The leader's
        // rating goes into leader record 0, not into the unit.
        int u = add_unit(0, type, 3, 3, 1000, formation);
        s_unit_data[u].experience = 10;
        s_unit_data[u].quality = 10;
        s_unit_data[u].organization = 50;
        s_unit_data[u].morale = 50;
        leader_db_info[0].rating_2 = 10;
        return u;
    }

    // The last n lines of the combat log, oldest first, joined by "|".
    static std::string last_log_entries(int n)
    {
        std::string out;
        const BackLog &log = combat_back_log;
        if (!log.slots)
            return out;
        // current_str is the next slot to be overwritten, so the newest entry lies just before it.
        // With 20 slots, current_str 10 and n = 10, k runs from 10 to 19 and reads slots 0 to 9. n
        // must not exceed BACK_LOG_SLOTS, or k starts below zero.
        for (int k = BACK_LOG_SLOTS - n; k < BACK_LOG_SLOTS; k++) {
            int i = (log.current_str + k) % BACK_LOG_SLOTS;
            out += log.slots[i];
            out += "|";
        }
        return out;
    }
};

TEST_F(FormulaTest, BaseFormulasAtEachDifficulty)
{
    int u = example_unit();
    // At level 0 the amounts come from the class tables and the low ratings do not matter. Amounts
    // are losses, so -5 is a gain; rallying reduces that gain to 3.
    GameOptions.play_level = 0;
    EXPECT_EQ(f_unit_retreat_org_board(u), 5);
    EXPECT_EQ(f_unit_retreat_health(u), 5);
    EXPECT_EQ(f_unit_flee_rally_health(u), -5);
    EXPECT_EQ(f_unit_flee_rally_org(u), -5);
    s_unit_data[u].status |= US_RALLYING;
    EXPECT_EQ(f_unit_flee_rally_health(u), -3);
    EXPECT_EQ(f_unit_flee_rally_org(u), -3);
    s_unit_data[u].status = 0;
    GameOptions.play_level = 2;
    // trunc(308 / (30 + 20 + 10 + 50 + 50) x 15) and trunc(270 / 110 x 15)
    EXPECT_EQ(f_unit_retreat_health(u), 28);
    EXPECT_EQ(f_unit_retreat_org_board(u), 36);
    // The same two quotients with a multiplier of 1 instead of 15: 308 / 160 = 1.925 is cut to 1,
    // and 270 / 110 = 2.45 to 2.
    EXPECT_EQ(health_formula_board(u, kBoardHealthTable, 1), 1);
    EXPECT_EQ(organization_formula_board(u, kBoardOrgTable, 1), 2);
}

TEST_F(FormulaTest, ClassTableFormulasWithTheirTimeOfDayFactors)
{
    GameOptions.play_level = 0;
    struct Case {
        const char *what;
        int type, formation, time_kind;
        bool dug_in;
        int (*health)(int);
        int (*org)(int);
        int expected_health, expected_org;
    } cases[] = {
        // dug-in specialist (class 3) resting at night: n = 5, x 1.5
        {"night rest dug in", UNIT_TYPE_SPECIALIST, 0, TIME_KIND_NIGHT, true, f_unit_rested_this_turn_health,
         f_unit_rested_this_turn_org, -1, -3},
        {"day rest", UNIT_TYPE_INFANTRY, 0, TIME_KIND_DAY, false, f_unit_rested_this_turn_health,
         f_unit_rested_this_turn_org, -2, -3},
        // unlimbered artillery (class 6) gains on a formation change
        {"formation change class 6", UNIT_TYPE_ARTILLERY, 1, TIME_KIND_DAY, false, f_unit_health_changed_formation,
         f_unit_org_changed_formation, 0, -1},
        {"formation change class 0", UNIT_TYPE_INFANTRY, 0, TIME_KIND_DAY, false, f_unit_health_changed_formation,
         f_unit_org_changed_formation, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new board for every case removes the previous unit together with its dug-in bit.
        clear_board_tables();
        make_board(10, 10);
        gTimeOfDayTable[TimeOfDaySlot].kind = c.time_kind;
        int u = add_unit(0, c.type, 2, 2, 1000, c.formation);
        if (c.dug_in)
            s_unit_data[u].status |= US_DUG_IN;
        EXPECT_EQ(c.health(u), c.expected_health);
        EXPECT_EQ(c.org(u), c.expected_org);
    }
    // firing as attacker, mounted cavalry (class 1): n = 8, x 1.5 at dawn
    int cav = add_unit(0, UNIT_TYPE_CAVALRY, 5, 5);
    gTimeOfDayTable[TimeOfDaySlot].kind = TIME_KIND_DAWN;
    EXPECT_EQ(f_update_health_for_firing(cav, 0), 3);
    EXPECT_EQ(f_update_org_for_firing(cav, 0), 4);
    // The dawn factor must go before the defender column is checked, since the expected values are
    // those of plain day.
    gTimeOfDayTable[TimeOfDaySlot].kind = TIME_KIND_DAY;
    EXPECT_EQ(f_update_health_for_firing(cav, 1), 2);   // defender column: n = 6
    EXPECT_EQ(f_update_org_for_firing(cav, 1), 2);
    // at the higher difficulty the gain of class 6 comes from the ratings
    GameOptions.play_level = 2;
    // The ratings give 1.925 and 2.45 again, now as gains, and cutting toward zero leaves -1 and
    // -2. The class table gave 0 and -1 for the same change at level 0.
    int art = example_unit(UNIT_TYPE_ARTILLERY, 1);
    EXPECT_EQ(f_unit_health_changed_formation(art), -1);
    EXPECT_EQ(f_unit_org_changed_formation(art), -2);
}

// The dug-in rest entries of classes 0 to 2 are 0: digging in and resting
// dug in changes nothing for them, without a range-check report.
TEST_F(FormulaTest, ADugInRestOfClassZeroChangesNothing)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    s_unit_data[u].status |= US_DUG_IN;
    EXPECT_EQ(f_unit_rested_this_turn_org(u), 0);
    EXPECT_EQ(f_unit_rested_this_turn_health(u), 0);
    // The amount 0 alone would not reveal a range-check report, so the message boxes are searched
    // for its text.
    EXPECT_FALSE(box_shown("org_num >= 1"));
}

TEST_F(FormulaTest, UnderFire)
{
    GameOptions.play_level = 0;
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    // n is the lost fraction times 300, held between 1 and 12: 0.05 gives 15, cut to 12, and 0.001
    // gives 0.3, raised to 1.
    EXPECT_EQ(f_update_org_from_hot_lead(u, 0, 0.05), 5);      // n = 15 cut to 12
    EXPECT_EQ(f_update_health_from_hot_lead(u, 0, 0.05), 5);
    EXPECT_EQ(f_update_org_from_hot_lead(u, 0, 0.001), 1);     // n raised to 1
    // Dusk multiplies by 1.5 and stays set for the rest of the test: 5 becomes 7.5, cut to 7, and
    // the level 2 amounts below carry the same factor.
    gTimeOfDayTable[TimeOfDaySlot].kind = TIME_KIND_DUSK;
    EXPECT_EQ(f_update_org_from_hot_lead(u, 0, 0.05), 7);
    GameOptions.play_level = 2;
    EXPECT_EQ(f_update_health_from_hot_lead(u, 0, 0.05), 21);  // trunc(99 x 0.15) x 1.5
    EXPECT_EQ(f_update_health_from_hot_lead(u, 0, 0.5), 99);   // cut to 99
    // the organisation amount is not cut after the factor
    s_unit_data[u].experience = 0;
    // With experience and the leader's rating at 0, the divisor is quality 13 plus morale 20,
    // which is 33. The lost fraction 0.5 gives an n far above 12, so 12 is used.
    s_unit_data[u].quality = 13;
    s_unit_data[u].morale = 20;
    leader_db_info[0].rating_2 = 0;
    EXPECT_EQ(f_update_org_from_hot_lead(u, 0, 0.5), 147);     // trunc(270 / 33 x 12) = 98, x 1.5
}

TEST_F(FormulaTest, MoveEffects)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    GameOptions.play_level = 0;
    set_random_seed(77);
    EXPECT_EQ(f_move_affect_on_org(u), 0);
    EXPECT_EQ(f_move_affect_on_health(u), 0);
    // difficulty 1 rolls as many times as the tables say: org n = 1 gives
    // one roll of table A, health n = 1 none
    GameOptions.play_level = 1;
    for (uint32_t seed : {1u, 5u, 99u, 12345u}) {
        set_random_seed(seed);
        // The expected value uses up one random number, so the seed is set again before the
        // formula draws. The scaling turns a number below 32768 into an index from 0 to 11.
        int expected = kBoardMoveRollA[get_random() * 12 / 32768];
        set_random_seed(seed);
        EXPECT_EQ(f_move_affect_on_org(u), expected) << seed;
        // Runs without a new seed because the health side makes no roll here, whatever state the
        // generator is in.
        EXPECT_EQ(f_move_affect_on_health(u), 0);
    }
    // The formula must leave the difficulty setting as it found it.
    EXPECT_EQ(GameOptions.play_level, 1);
    // a rallying unit recovers: nine rolls at difficulty 1 (org table: 3)
    s_unit_data[u].status |= US_RALLYING;
    set_random_seed(3);
    int sum = 0;
    for (int i = 0; i < 3; i++)
        sum += kBoardMoveRollA[get_random() * 12 / 32768];
    // Rewinds the generator so that the formula draws the same three numbers in the same order.
    // Their sum comes back negative because a rallying unit gains.
    set_random_seed(3);
    EXPECT_EQ(f_move_affect_on_org(u), -sum);
}

TEST_F(FormulaTest, TheRandomPercentage)
{
    // The fixed value works once: the call returns 100 and clears the flag, so later calls draw
    // again.
    g_fixed_random = 1;
    EXPECT_EQ(f_my_random(), 100);
    EXPECT_EQ(g_fixed_random, 0);
    // Ten equally wide bands of the random number: 0 to 3276 gives index 0 and 80 per cent, and
    // 3277 starts index 1 with 90. The extremes have one band each, while 100 has four.
    const int values[10] = {80, 90, 90, 100, 100, 100, 100, 110, 110, 120};
    for (uint32_t seed : {0u, 2u, 17u, 4242u}) {
        set_random_seed(seed);
        int expected = values[get_random() * 10 / 32768];
        set_random_seed(seed);
        EXPECT_EQ(f_my_random(), expected);
    }
}

TEST_F(FormulaTest, AFormulaWritesItsCombatLogLines)
{
    // Logging is on just for this call, so the last ten entries are its five header and text
    // pairs. The inner formula's three pairs lie between the start and end of the outer one.
    command_line_no_combat_log = 1;
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    GameOptions.play_level = 0;
    f_unit_retreat_org_board(u);
    command_line_no_combat_log = 0;
    std::string log = last_log_entries(10);
    const char *expected[] = {
        "Start of Formula  -- ", "f_unit_retreat_org\n", "Start of Formula  -- ", "organization_formula\n",
        "Formula Variable : ", "table_offset   = 11\n", "End   of Formula  -- ",
        "organization_formula  (1)  rv=5\n", "End   of Formula  -- ", "f_unit_retreat_org (1) rv=5\n",
    };
    size_t at = 0;
    for (const char *part : expected) {
        // Each search starts where the last match ended. This enforces the order, makes every
        // repeated header need its own occurrence and lets indentation in front of a header pass.
        size_t found = log.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " in " << log;
        at = found + strlen(part);
    }
}

TEST_F(FormulaTest, FirePowerWithoutSupplyIsZero)
{
    // The infantry stands in line, formation 1, so the missing supply and not the formation must
    // be what stops its attack fire.
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2, 1000, 1);
    s_unit_data[u].supply = 0;
    EXPECT_EQ(fire_power_attack_calc_board(u, 1, 303, 202), 0);
    EXPECT_EQ(fire_power_defend_calc_board(u), 0);
}

TEST_F(FormulaTest, LineFireByHeight)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2, 1000, 1);
    add_unit(1, UNIT_TYPE_INFANTRY, 3, 2);
    // One level up takes a tenth off and one level down adds a tenth. The cut to a whole number
    // comes last: starting from the already cut 1463 would give 1316, not 1317.
    struct Case { int target_elevation, fp; } cases[] = {{0, 1463}, {1, 1317}, {-1, 1609}};
    for (const Case &c : cases) {
        world_map[3][2].elevation = (int8_t)c.target_elevation;
        // The second argument 1 leaves the random percentage out, which is why an exact value can
        // be expected without a seed.
        EXPECT_EQ(fire_power_attack_calc_board(u, 1, 202, 302), c.fp) << c.target_elevation;
    }
    s_unit_data[u].formation = 0;
    EXPECT_EQ(fire_power_attack_calc_board(u, 1, 202, 302), 0);   // infantry fires in line only
}

TEST_F(FormulaTest, DefenceFireFallsWithEachDefenceThisTurn)
{
    int u = add_unit(1, UNIT_TYPE_INFANTRY, 2, 2);
    // The uncut value is 1596.672. One earlier defence leaves three quarters (1197), two leave
    // half (798), and from the third on nothing is left. A charge forgives one defence, so 3
    // counts as 2 and still gives 798.
    struct Case { int defences; bool charging; int fp; } cases[] = {
        {0, false, 1596}, {1, false, 1197}, {2, false, 798}, {3, false, 0}, {5, false, 0},
        {1, true, 1596}, {2, true, 1197}, {3, true, 798},
    };
    for (const Case &c : cases) {
        s_unit_data[u].defences_this_turn = (uint16_t)c.defences;
        g_unit_charging = c.charging;
        EXPECT_EQ(fire_power_defend_calc_board(u), c.fp) << c.defences << " " << c.charging;
    }
    // prepared cover counts when dug in, not against a rear attack
    g_unit_charging = 0;
    s_unit_data[u].defences_this_turn = 0;
    set_terrain_column(T_CLEAR, TERR_PREPARED_COVER, {10, 10, 10, 10, 10, 10, 10});
    s_unit_data[u].status |= US_DUG_IN;
    // Prepared cover 10 adds a fifth: 1596.672 x 1.2 = 1916.006, cut to 1916.
    EXPECT_EQ(fire_power_defend_calc_board(u), (int)(1596.672 * 1.2));
    // The unit is still dug in and the cover still 10, so the rear attack alone brings the value
    // back to 1596.
    g_rear_attack = 1;
    EXPECT_EQ(fire_power_defend_calc_board(u), 1596);
}

TEST_F(FormulaTest, ChargeFireDependsOnTheMenRatio)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2, 300);
    g_unit_charging = 1;
    // 300 men charging 400 get no fire at all, while the same men against 100 do; nothing but the
    // men attacked changes between the two calls.
    g_total_men_being_attacked = 400;
    EXPECT_EQ(fire_power_attack_calc_board(u, 1, 202, 302), 0);
    g_total_men_being_attacked = 100;
    EXPECT_EQ(fire_power_attack_calc_board(u, 1, 202, 302), 658);
    // a roll of 80 or 90 counts as nothing
    int found_zero = 0;
    // Looks for a seed whose first draw falls in the three lowest bands (80, 90, 90), then sets it
    // again so that the formula meets that same draw.
    for (uint32_t seed = 0; seed < 40 && !found_zero; seed++) {
        set_random_seed(seed);
        int r = get_random() * 10 / 32768;
        if (r < 3) {
            set_random_seed(seed);
            EXPECT_EQ(fire_power_attack_calc_board(u, 0, 202, 302), 0);
            found_zero = 1;
        }
    }
    // Fails if none of the forty seeds gave a low roll, since the check inside the loop would then
    // never have run.
    EXPECT_TRUE(found_zero);
}

TEST_F(FormulaTest, ArtilleryFireByDistance)
{
    clear_board_tables();
    // The far target stands in column 15, which a board ten hexes wide could not hold.
    make_board(20, 20);
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 2, 2, 200, 1);
    int close_target = add_unit(1, UNIT_TYPE_INFANTRY, 2, 4);
    int far_target = add_unit(1, UNIT_TYPE_INFANTRY, 15, 2);
    EXPECT_EQ(artillery_power_for_weapon(1, 2), 10);
    // The distance is taken from EnemyUnit and not from the hex arguments: the two calls below
    // differ in nothing else, yet give 369 and 0.
    EnemyUnit = close_target;
    EXPECT_EQ(fire_power_attack_calc_board(art, 1, -1, 202), 369);
    EnemyUnit = far_target;
    EXPECT_EQ(fire_power_attack_calc_board(art, 1, -1, 202), 0);   // distance 13: column 13
    // Column 13 is zero in all nine rows, so the zero at that distance does not depend on the
    // battery's weapon.
    for (int row = 0; row < 9; row++)
        EXPECT_EQ(kArtilleryPowerTable[row][13], 0);
    s_unit_data[art].formation = 0;
    EXPECT_EQ(fire_power_attack_calc_board(art, 1, -1, 202), 0);    // limbered
}

TEST_F(FormulaTest, CanAttackValueAtItsThresholds)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int d = add_unit(1, UNIT_TYPE_INFANTRY, 3, 2);
    // loyalty 60, morale 60: (60 + 180) x 0.25 x 0.02 = 1.2
    EXPECT_DOUBLE_EQ(can_attack_calc_board(u, 202, 302), 1.2);
    // The value must be above 1.2, so exactly 1.2 is refused. The normal check gives that exact
    // value its own result, 2; 1.215 gives 0 and 1.18 gives 1.
    EXPECT_EQ(f_ok_to_attack_morale(u, 302, 202), 0);
    EXPECT_EQ(f_attacker_normal_morale_check(u, d, 0), 2);
    s_unit_data[u].morale = 61;
    EXPECT_DOUBLE_EQ(can_attack_calc_board(u, 202, 302), 1.215);
    EXPECT_EQ(f_ok_to_attack_morale(u, 302, 202), 1);
    EXPECT_EQ(f_attacker_normal_morale_check(u, d, 0), 0);
    // one level uphill costs 1 before scaling; a terrain modifier's boost too
    s_unit_data[u].morale = 60;
    world_map[3][2].elevation = 1;
    EXPECT_DOUBLE_EQ(can_attack_calc_board(u, 202, 302), 59 * 0.02);
    EXPECT_EQ(f_attacker_normal_morale_check(u, d, 0), 1);
    world_map[3][2].elevation = 0;
    NumOfTerrainMods = 1;
    terrain_mods[0].morale_boost = 5;
    // The hex stores the modifier's number counted from 1, so 1 means terrain_mods[0] and 0 means
    // none. Its boost of 5 helps the target: 60 - 5 = 55 before scaling.
    world_map[3][2].terrain_mod = 1;
    EXPECT_DOUBLE_EQ(can_attack_calc_board(u, 202, 302), 55 * 0.02);
    world_map[3][2].terrain_mod = 0;
    // five times the defender's men may attack whatever the value
    s_unit_data[u].morale = 10;
    s_unit_data[u].men = 5000;
    EXPECT_EQ(f_ok_to_attack_morale(u, 302, 202), 1);
    // artillery uses the influence
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 5, 5, 200);
    // The battery's influence of 50 takes the place of loyalty 60, which gives 1.15.
    EXPECT_DOUBLE_EQ(can_attack_calc_board(art, -1, 302), (50 + 180) * 0.25 * 0.02);
}

TEST_F(FormulaTest, StandFastAndDefendChecks)
{
    int a = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int d = add_unit(1, UNIT_TYPE_INFANTRY, 3, 2);
    // The two checks break at different values. Standing fast fails between 1.155 and 1.14 (morale
    // 57 and 56), defending between 1.11 and 1.095 (54 and 53). At 46 the value is 198 x 0.005 =
    // 0.99 and both give 2.
    struct Case { int morale; int stand_fast; int defend; } cases[] = {
        // V = (60 + 3m) x 0.005: 1.2 at 60, 1.155 at 57, 1.11 at 54, 1.0 at 46
        {60, 0, 0}, {57, 0, 0}, {56, 1, 0}, {54, 1, 0}, {53, 1, 1}, {46, 2, 2}, {40, 2, 2},
    };
    for (const Case &c : cases) {
        // Both units get the same morale, so the expected results hold whichever of the two a
        // check reads.
        s_unit_data[a].morale = (int8_t)c.morale;
        s_unit_data[d].morale = (int8_t)c.morale;
        EXPECT_EQ(f_defender_stand_fast_check(a, d), c.stand_fast) << c.morale;
        EXPECT_EQ(f_morale_level_defend_board(a, d), c.defend) << c.morale;
    }
}

TEST_F(FormulaTest, MoraleNeededForChargeAndRally)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    add_unit(1, UNIT_TYPE_INFANTRY, 3, 2);
    // Morale 73 gives 279 x 0.005 = 1.395 and 74 gives 1.41, the first value above 1.4.
    EXPECT_EQ(f_morale_needed_for_charge(u, 302, 202), 74);
    // Asking for the needed morale must not leave a trial value in the unit.
    EXPECT_EQ(s_unit_data[u].morale, 60);
    // Rallying needs a value above 1.2: 60 gives exactly 1.2, so 61 is the answer. That one
    // missing point is the 1 in the rally cost below, where 66.67 is cut to 66.
    EXPECT_EQ(f_morale_needed_for_rally(u, 202), 61);
    EXPECT_EQ(get_rally_pts(u), 66);      // 1000 x 1 / 15
    s_unit_data[u].morale = 80;
    EXPECT_EQ(f_morale_needed_for_charge(u, 302, 202), 0);   // already above 1.4
    EXPECT_EQ(get_rally_pts(u), -1);
    // out of reach even at 100
    leader_db_info[0].rating_3 = -100;
    s_unit_data[u].morale = 60;
    // 0 stands for two answers, no boost needed and no boost sufficient, so a caller cannot tell
    // them apart by the result.
    EXPECT_EQ(f_morale_needed_for_charge(u, 302, 202), 0);
    EXPECT_EQ(s_unit_data[u].morale, 60);
}

TEST_F(FormulaTest, MoveSurrenderAndChargePermission)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    EXPECT_EQ(f_ok_to_move_morale(u, 202, 302), 1);
    s_unit_data[u].morale = 30;
    s_unit_data[u].organization = 40;
    EXPECT_EQ(f_ok_to_move_morale(u, 202, 302), 0);    // 60 is not above 130 - 70
    GameOptions.play_level = 1;
    EXPECT_EQ(f_ok_to_move_morale(u, 202, 302), 1);    // 60 is above 124 - 70
    // Low health forbids the move by itself; loyalty, morale and organisation are those that
    // allowed it just before.
    s_unit_data[u].health = 24;
    EXPECT_EQ(f_ok_to_move_morale(u, 202, 302), 0);

    int def = add_unit(1, UNIT_TYPE_INFANTRY, 6, 6, 1000);
    // The attacker has 2970 effective men against 990, a ratio of 3, so the men condition holds
    // while morale and organisation are varied.
    int att = add_unit(0, UNIT_TYPE_INFANTRY, 7, 6, 3000);
    s_unit_data[def].morale = 50;     // 60 + 50 = 110
    EXPECT_EQ(f_surrender_check(def, att), 1);
    s_unit_data[def].morale = 51;
    EXPECT_EQ(f_surrender_check(def, att), 0);
    // Morale 51 makes the sum 111, one above the limit of 110; the offset of 7 for poor
    // organisation brings the unit back within it.
    s_unit_data[def].organization = 10;   // offset 7
    EXPECT_EQ(f_surrender_check(def, att), 1);
    s_unit_data[att].men = 2000;           // 1980 / 990 = 2, not above 2
    EXPECT_EQ(f_surrender_check(def, att), 0);

    int c = add_unit(0, UNIT_TYPE_INFANTRY, 4, 4);
    add_unit(1, UNIT_TYPE_INFANTRY, 5, 4);
    // Morale 74 gives 1.41, enough for a charge, so the two checks differ by organisation alone:
    // 66 passes and 65 does not.
    s_unit_data[c].morale = 74;
    s_unit_data[c].organization = 66;
    EXPECT_EQ(f_ok_to_charge_morale(c, 504, 404), 1);
    s_unit_data[c].organization = 65;
    EXPECT_EQ(f_ok_to_charge_morale(c, 504, 404), 0);
}

TEST_F(FormulaTest, MoraleFromRatingsLossesAndHistory)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    // S = 125 + 125 + 75 + 198 + 120 = 643; full strength: L = 0
    EXPECT_EQ(f_calculate_morale_board(u), 64);
    // A tenth of 643 is 64.3; less the 12.5 for losses it is 51.8, cut to 51. History is added to
    // this and the result held within 0 to 99: 111.8 gives 99 and -38.2 gives 0.
    s_unit_data[u].men = 500;                 // L = 12.5
    EXPECT_EQ(f_calculate_morale_board(u), 51);
    s_unit_data[u].morale_history = 60;
    EXPECT_EQ(f_calculate_morale_board(u), 99);
    s_unit_data[u].morale_history = -90;
    EXPECT_EQ(f_calculate_morale_board(u), 0);
    s_unit_data[u].morale_history = 0;
    s_unit_data[u].men = 1000;
    weapon_db_info[0].morale_effect = 3;
    NumOfTerrainMods = 1;
    terrain_mods[0].morale_boost = 2;
    // This is the unit's own hex, so the boost of 2 counts for it, as does the weapon's 3: 64.3 +
    // 5 = 69.3, cut to 69.
    world_map[2][2].terrain_mod = 1;
    EXPECT_EQ(f_calculate_morale_board(u), 69);
    setup_units_morale(-1);
    EXPECT_EQ(s_unit_data[u].morale, 69);
}

TEST_F(FormulaTest, HistoryEvents)
{
    int own = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int other = add_unit(1, UNIT_TYPE_INFANTRY, 5, 5);
    // Skirmish results depend on the side to move: a win counts for its unit and not for the other
    // side's, a loss the other way round. Events 0 and 15 have no value and give 0.
    CurrentPlayer = 0;
    struct Case { int unit, event, value; } cases[] = {
        {own, HM_NIGHT_MOVE, -5}, {own, HM_WIN_SKIRMISH, 1}, {other, HM_WIN_SKIRMISH, 0},
        {own, HM_LOST_SKIRMISH, 0}, {other, HM_LOST_SKIRMISH, -2}, {own, HM_LEADER_DEATH_ENEMY, -6},
        {own, HM_KILLED_LEADER, 5}, {own, HM_ENEMY_SURRENDER, 8}, {own, HM_ENEMY_FLEE, 3},
        {own, HM_I_SURRENDER, -8}, {own, HM_I_FLEE, -3}, {own, HM_I_RETREAT, -1}, {own, HM_ENEMY_RETREAT, 1},
        {own, HM_EVENING_DAWN_REST, 2}, {own, HM_TEMP_MORALE_BOOST_PLUS, 2},
        {own, HM_TEMP_MORALE_BOOST_MINUS, -1}, {own, 15, 0}, {own, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f_history_modifier(c.unit, c.event, 0, 0, 0), c.value) << c.event;
    command_line_no_combat_log = 1;
    f_history_modifier(own, HM_I_FLEE, 0, 0, 0);
    command_line_no_combat_log = 0;
    // Each unit log entry names the unit by index; own was added first and is therefore unit 0.
    EXPECT_NE(last_log_entries(1).find("Applying History Modifier (unitnum=0)  HM_I_FLEE"), std::string::npos);
}

TEST_F(FormulaTest, GlobalMoraleEffectOfACombat)
{
    int a = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2, 1000);
    // 900 of 1000 men is a loss of one tenth, which makes the factor 1.1. The other side's 800 of
    // 1000 makes 1.2.
    s_unit_data[a].men = 900;
    CurrentPlayer = 0;
    // them = trunc(200 x 1.2) = 240, us = trunc(100 x 1.1) = 110, 240 - 82.5
    EXPECT_EQ(f_global_morale_effect(a, 800, 1000, 0, 100, 200), 157);
    // A starting strength of 0 counts as no loss, so the factor is 1 and nothing is divided by
    // zero: 200 - 82.5 = 117.5, cut to 117.
    EXPECT_EQ(f_global_morale_effect(a, 800, 0, 0, 100, 200), 117);
    // role 1 swaps the fractions
    EXPECT_EQ(f_global_morale_effect(a, 800, 1000, 1, 100, 200), (int)(220 - 120 * 0.75));
    int broken = add_unit(0, UNIT_TYPE_INFANTRY, 5, 5, 500);
    // The unit under a morale check shifts the result by role: 100 is taken off in role 0 and 50
    // added in role 1.
    g_morale_check_unit = broken;
    EXPECT_EQ(f_global_morale_effect(a, 800, 1000, 0, 100, 200), 157 - 100);
    EXPECT_EQ(f_global_morale_effect(a, 800, 1000, 1, 100, 200), 130 + 50);
}

TEST_F(FormulaTest, NewOrganisationAndHealthStayWithinTheirRange)
{
    // Without the clamp, a negative amount or one of 100 or more is reported and still applied: -1
    // turns 50 into 51, and 100 leaves 0. With the clamp a gain is expected, so 90 + 20 is cut to
    // 99 and nothing is reported.
    struct Case {
        int org, health, org_loss, health_loss, clamp;
        int want_org, want_health;
        const char *check;   // the formula error reported, or null
    } cases[] = {
        {50, 40, 10, 5, 0, 40, 35, nullptr},
        {50, 40, 60, 45, 0, 0, 0, nullptr},          // never below 0
        {90, 95, -20, -20, 1, 99, 99, nullptr},      // a gain, cut to 99
        {50, 40, 100, 0, 0, 0, 40, "new_org < 100"},
        {50, 40, 0, 100, 0, 50, 0, "new_health < 100"},
        {50, 40, -1, 0, 0, 51, 40, "new_org >= 0"},
        {50, 40, 0, -1, 0, 50, 41, "new_health >= 0"},
    };
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.org_loss * 1000 + c.health_loss);
        // Boxes and the fatal state are cleared for every case; otherwise a report from one row
        // could satisfy or spoil the check of the next.
        box_texts().clear();
        reset_fatal_error_state();
        expect_fatal_report = c.check != nullptr;
        s_unit_data[u].organization = (int8_t)c.org;
        s_unit_data[u].health = (int8_t)c.health;
        set_new_org_and_health(u, c.org_loss, c.health_loss, 0, c.clamp);
        EXPECT_EQ(s_unit_data[u].organization, c.want_org);
        EXPECT_EQ(s_unit_data[u].health, c.want_health);
        if (c.check)
            EXPECT_TRUE(box_shown(c.check));
        else
            EXPECT_FALSE(box_shown("About to Cleanup for Shutdown"));
        // The call must also store the morale that follows from the new values, or the unit would
        // keep one computed from its old organisation and health.
        EXPECT_EQ(s_unit_data[u].morale, f_calculate_morale_board(u));
    }
}
