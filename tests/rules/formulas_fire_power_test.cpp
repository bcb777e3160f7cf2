// Fire power of one unit against another, of a hex, of a charge, the basic
// fire power and the panel ratings.
#include "rules/fire_power.h"

#include "formulas_fixture.h"

class FirePower : public FormulaBattle {};

TEST_F(FirePower, StatModifierByDifficulty)
{
    int u = unit(0, T_INFANTRY, 5, 5, 900);
    U(u).quality = 40;
    U(u).experience = 30;
    GameOptions.play_level = 0;
    EXPECT_DOUBLE_EQ(GetFPStatMod(u), 2.6);
    for (int level : {1, 2}) {
        GameOptions.play_level = (uint8_t)level;
        // influence 50 + quality 40 + experience 30 + morale 50
        EXPECT_DOUBLE_EQ(GetFPStatMod(u), 1.7) << level;
    }
}

TEST_F(FirePower, UnitAgainstUnitWithItsModifiers)
{
    GameOptions.play_level = 0;
    int f = unit(0, T_INFANTRY, 5, 5, 900);
    int t = unit(1, T_INFANTRY, 5, 6, 900);
    set_cover(5, 5, 5, 9);
    // 900 men x stat 2.6 x rifle 0.5; an attacker with a range-1 weapon takes no cover
    EXPECT_EQ(unit_fire_power(f, t, 0, 0, 0, 1), 1170);
    // defending: 1 + 0.02 x natural cover 5
    EXPECT_EQ(unit_fire_power(f, t, 0, 0, 0, 0), 1287);
    U(f).dug_in = 1;
    EXPECT_EQ(unit_fire_power(f, t, 0, 0, 0, 0), round_nearest(1170 * 1.18));
    g_rear_attack = 1;
    EXPECT_EQ(unit_fire_power(f, t, 0, 0, 0, 0), 1287);
    g_rear_attack = 0;
    U(f).dug_in = 0;
    // from a hex two levels higher: 1 + 0.1 x 2 x 2
    gWorld[5][5].height = 2;
    EXPECT_EQ(unit_fire_power(f, t, 0, 0, 0, 1), round_nearest(1170 * 1.4));
    gWorld[5][5].height = 0;
    // two defences so far: x 0.5; out of supply: 0; a target outside the table: 1
    U(f).defences_this_turn = 2;
    EXPECT_EQ(unit_fire_power(f, t, 0, 0, 0, 1), 585);
    U(f).defences_this_turn = 0;
    U(f).supply = 0;
    EXPECT_EQ(unit_fire_power(f, t, 0, 0, 0, 1), 0);
    EXPECT_EQ(basic_fire_power(f), 0);
    U(f).supply = 10;
    EXPECT_EQ(unit_fire_power(f, -1, 0, 0, 0, 1), 1);
    EXPECT_EQ(unit_fire_power(f, gNumUnits, 0, 0, 0, 1), 1);
    // infantry in march order with the formation penalty fires a third
    EXPECT_EQ(unit_fire_power(f, t, 0, 1, 0, 1), 390);
    U(f).formation = 1;
    EXPECT_EQ(unit_fire_power(f, t, 0, 1, 0, 1), 1170);
}

TEST_F(FirePower, RandomModifierStaysWithinItsRangeAndRepeats)
{
    rt_srand(77);
    double first[50];
    for (double &v : first) {
        v = random_fire_modifier();
        EXPECT_GE(v, 0.80 - 1e-9);
        EXPECT_LE(v, 1.19 + 1e-9);
    }
    rt_srand(77);
    for (double v : first)
        EXPECT_DOUBLE_EQ(random_fire_modifier(), v);
}

TEST_F(FirePower, TimesDefendedFloorsAfterThreeDefences)
{
    int u = unit(0, T_INFANTRY, 5, 5, 100);
    struct Case {
        int level, autoplay, defences;
        double expected;
    } cases[] = {
        {0, 0, 0, 1.0}, {0, 0, 1, 0.75}, {0, 0, 3, 0.25}, {0, 0, 7, 0.25},
        {1, 1, 3, 0.625}, {2, 1, 5, 0.625}, {0, 1, 3, 0.25}, {2, 0, 3, 0.25},
    };
    for (const Case &c : cases) {
        GameOptions.play_level = (uint8_t)c.level;
        AutoPlay = c.autoplay;
        U(u).defences_this_turn = c.defences;
        EXPECT_DOUBLE_EQ(times_defended_modifier(u, 0), c.expected) << c.level << " " << c.defences;
    }
    AutoPlay = 0;
}

TEST_F(FirePower, CavalryAndLongRangeWeapons)
{
    GameOptions.play_level = 0;
    int t = unit(1, T_INFANTRY, 5, 6, 900);
    // dismounted cavalry (class 5 in the fixture's wagon type) fires with 80% of its men
    int cav = unit(0, T_WAGON, 5, 5, 1000);
    U(cav).formation = 1;
    EXPECT_EQ(unit_fire_power(cav, t, 0, 0, 0, 1), round_nearest(800 * 2.6 * 0.5));
    EXPECT_EQ(basic_fire_power(cav), round_nearest(800 * 2.6 * 0.5));
    // mounted and charging: the own hex's cover scales it between 0.7 and 1.3
    U(cav).formation = 0;
    struct Case {
        int cover;
        double factor;
    } cases[] = {{0, 1.3}, {1, 1.2}, {2, 0.7}, {6, 0.7}};
    for (const Case &c : cases) {
        set_cover(5, 5, c.cover, 0);
        // the rifle's reach leaves the attacker's own cover modifier at 1.0
        EXPECT_EQ(unit_fire_power(cav, t, 0, 0, 0, 1), round_nearest(1000 * 2.6 * 0.5 * c.factor))
            << c.cover;
    }
    // a cannon fires with a ninth of its men at the value for the true distance
    int gun = unit(0, T_ARTILLERY, 5, 2, 90, W_CANNON);
    U(gun).formation = 1;
    EXPECT_EQ(unit_fire_power(gun, t, 0, 0, 0, 1), round_nearest(10 * 2.6 * 80.0));  // distance 4
    // limbered, with the penalty flag: a tenth
    U(gun).formation = 0;
    EXPECT_EQ(unit_fire_power(gun, t, 0, 1, 0, 1), round_nearest(10 * 2.6 * 80.0 * 0.1));
    // basic fire power takes the plain fire value, unscaled
    EXPECT_EQ(basic_fire_power(gun), round_nearest(10 * 2.6 * 3.0));
}

TEST_F(FirePower, WeaponReachBeyondItsDistanceTable)
{
    // range 20 with 16 distance entries: beyond entry 15 the plain fire value
    int gun = unit(0, T_ARTILLERY, 2, 2, 90, W_LONG_GUN);
    int near_t = unit(1, T_INFANTRY, 2, 17, 100);
    int far_t = unit(1, T_INFANTRY, 2, 20, 100);
    EXPECT_DOUBLE_EQ(GetFPWeaponMod(gun, near_t, 0, NO_NOTHING, NO_NOTHING), 115);
    EXPECT_DOUBLE_EQ(GetFPWeaponMod(gun, far_t, 0, NO_NOTHING, NO_NOTHING), 7);
    EXPECT_DOUBLE_EQ(GetFPWeaponMod(gun, far_t, 0, 3, NO_NOTHING), 103);
    EXPECT_DOUBLE_EQ(GetFPWeaponMod(gun, NO_NOTHING, 0, NO_NOTHING, NO_NOTHING), NO_NOTHING);
    EXPECT_DOUBLE_EQ(GetFPWeaponMod(gun, far_t, 1, NO_NOTHING, NO_NOTHING), 0);
}

TEST_F(FirePower, ChargeFirePowerAndCaps)
{
    GameOptions.play_level = 0;
    int f = unit(0, T_INFANTRY, 5, 5, 900);
    int t = unit(1, T_INFANTRY, 5, 6, 900);
    // hand-to-hand 0.4, attacking cover of a range-1 weapon 1.0
    EXPECT_EQ(unit_charge_fire_power(f, t, 0, 0), round_nearest(900 * 2.6 * 0.4));
    U(f).supply = 0;
    EXPECT_EQ(unit_charge_fire_power(f, t, 0, 0), round_nearest(900 * 2.6 * 0.4 / 6));
    U(f).supply = 10;
    U(f).men = 20000;
    EXPECT_EQ(unit_charge_fire_power(f, t, 0, 0), 9900);
    EXPECT_EQ(unit_fire_power(f, t, 0, 0, 0, 1), 9900);
    U(f).men = 90000;
    EXPECT_EQ(basic_fire_power(f), 9999);
}

TEST_F(FirePower, HexSumsAndPanelRatings)
{
    GameOptions.play_level = 0;
    int a = unit(0, T_INFANTRY, 5, 5, 900);
    int b = unit(0, T_CAVALRY, 5, 5, 300);
    int t = unit(1, T_INFANTRY, 5, 6, 900);
    EXPECT_EQ(hex_fire_power(t, 505, 0, 0, 0), unit_fire_power(a, t, 0, 0, 0, 0) + unit_fire_power(b, t, 0, 0, 0, 0));
    EXPECT_EQ(hex_fire_power(t, 1010, 0, 0, 0), 0);
    EXPECT_EQ(hex_basic_fire_power(a), basic_fire_power(a) + basic_fire_power(b));
    // 900 x 0.5 x 2.6 / 100, and x 10 at the regiment scale (capped at 99)
    EXPECT_EQ(attack_fire_power_rating(a), 12);
    gBattleInfo.level = 3;
    EXPECT_EQ(attack_fire_power_rating(a), 99);
    gBattleInfo.level = 2;
    EXPECT_EQ(defense_fire_power_rating(t), 0);  // no CurrentUnit
    CurrentUnit = a;
    EXPECT_EQ(defense_fire_power_rating(t), 12);
    U(t).defences_this_turn = 2;
    EXPECT_EQ(defense_fire_power_rating(t), 6);
    U(t).supply = 0;
    EXPECT_EQ(defense_fire_power_rating(t), 0);
}

TEST_F(FirePower, ArtilleryDefenceRatingInsideAndOutsideItsReach)
{
    GameOptions.play_level = 0;
    int gun = unit(0, T_ARTILLERY, 5, 2, 90, W_CANNON);
    int opp = unit(1, T_ARTILLERY, 5, 7, 90, W_LONG_GUN);
    CurrentUnit = opp;
    // distance 5 within both reaches: 10 men x 2.6 x 70 / 100
    EXPECT_EQ(defense_fire_power_rating(gun), 18);
    // the opponent's own reach falls short of the distance: the same value
    gFormulaWeapons[W_LONG_GUN].range = 3;
    EXPECT_EQ(defense_fire_power_rating(gun), 18);
    // out of our reach (distance 10 > 8): the plain fire value 3
    gWorld[5][7].num_units = 0;
    U(opp).hexnum = 512;
    U(opp).arry = 12;
    EXPECT_EQ(defense_fire_power_rating(gun), 1);
}
