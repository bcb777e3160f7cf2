// Casualties, leader hits, replacement leaders and the books of a combat.
#include "rules/casualties.h"
#include "rules/rear_attack.h"

#include "board/combat_helpers.h"
#include "data/battle_stats.h"
#include "rules/last_removed_unit.h"
#include "formulas_fixture.h"

class Casualties : public FormulaBattle {
protected:
    void SetUp() override
    {
        FormulaBattle::SetUp();
        memset(combat_report, 0, sizeof combat_report);
        memset(&gBattleStats, 0, sizeof gBattleStats);
    }
};

TEST_F(Casualties, CasualtyFractionOfAVolley)
{
    int inf = unit(0, T_INFANTRY, 5, 5, 1000);
    int inf3 = unit(0, T_INFANTRY, 6, 5, 3000);
    int inf20 = unit(0, T_INFANTRY, 7, 5, 20000);
    int gun = unit(0, T_ARTILLERY, 8, 5, 1000, W_CANNON);
    int sniper = unit(0, T_INFANTRY, 9, 5, 1000, W_LONG_GUN);
    int target = unit(1, T_INFANTRY, 5, 6, 1000);
    struct Case {
        const char *what;
        int firer, fp, result;
        double expected;
    } cases[] = {
        {"no fire power", inf, 0, 0, 0.0},
        {"full fire power, no cover, q 1", gun, 10000, 0, 0.25},
        {"equal infantry: q 0.75", inf, 10000, 0, 0.1875},
        {"three times as strong: q 1.25", inf3, 10000, 0, 0.3125},
        {"twenty times: q capped at 3, result capped at 0.5", inf20, 10000, 0, 0.5},
        {"retreating target x 1.25", inf, 10000, 1, 0.234375},
        {"routed target x 1.5", inf, 10000, 2, 0.28125},
        {"half fire power", gun, 5000, 0, 5000 / (4 - 0.5 * 3) * 0.0001},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(casualty_fraction(target, c.firer, c.fp, c.result, 0, 0), c.expected, 1e-12) << c.what;
    // cover 5 takes 40% of the fire; dug in, the prepared cover 10; a sighted weapon ignores cover
    set_cover(5, 6, 5, 10);
    EXPECT_NEAR(casualty_fraction(target, gun, 10000, 0, 0, 0), 0.15, 1e-12);
    U(target).dug_in = 1;
    EXPECT_NEAR(casualty_fraction(target, gun, 10000, 0, 0, 0), 0.05, 1e-12);
    EXPECT_NEAR(casualty_fraction(target, gun, 10000, 0, 1, 0), 0.15, 1e-12);
    EXPECT_NEAR(casualty_fraction(target, sniper, 10000, 0, 0, 0), 0.1875, 1e-12);
    // regiment scale: 3000 / (2 x 1000 + 1000)
    set_cover(5, 6, 0, 0);
    gBattleInfo.level = 3;
    EXPECT_NEAR(casualty_fraction(target, inf, 10000, 0, 0, 0), 0.1875, 1e-12);
    gBattleInfo.level = 2;
    // after the cap: infantry against a long-range target x 1.1; cavalry class 3 firing x 1.25
    int battery = unit(1, T_ARTILLERY, 9, 9, 1000, W_CANNON);
    int cav = unit(0, T_CAVALRY, 9, 8, 1000);
    EXPECT_NEAR(casualty_fraction(battery, inf20, 10000, 0, 0, 0), 0.55, 1e-12);
    EXPECT_NEAR(casualty_fraction(target, cav, 10000, 0, 0, 0), 0.3125, 1e-12);
    // a target without men takes the ratio's cap instead of dividing by 0
    U(target).men = 0;
    EXPECT_NEAR(casualty_fraction(target, inf, 10000, 0, 0, 0), 0.5, 1e-12);
}

TEST_F(Casualties, MenLostAndTheTallies)
{
    int d = unit(1, T_INFANTRY, 5, 6, 100);
    int a = unit(0, T_INFANTRY, 5, 5, 100);
    int total = 5;
    uint32_t seed = rt_get_seed();
    EXPECT_EQ(apply_casualties(d, 0.1, 0, 1, 0, &total), NO_NOTHING);
    EXPECT_EQ(rt_get_seed(), seed);  // a guard other than 0 and 99999 tests no leader
    EXPECT_EQ(total, 15);
    EXPECT_EQ(U(d).men, 90);
    EXPECT_EQ(combat_report[8], 10);
    EXPECT_EQ(gBattleStats.men_killed[1], 3);
    EXPECT_EQ(gBattleStats.men_wounded[1], 7);
    U(a).men = 10;
    apply_casualties(a, 0.1, 1, 1, 0, &total);
    EXPECT_EQ(combat_report[7], 1);
    EXPECT_EQ(gBattleStats.men_killed[0], 0);
    EXPECT_EQ(gBattleStats.men_wounded[0], 1);
}

// The first seed from start whose wound roll (the second roll) lies in [lo, hi].
static uint32_t seed_for_wound(uint32_t start, int lo, int hi)
{
    for (uint32_t s = start;; s++) {
        rt_srand(s);
        rt_rand();
        int w = rt_rand() % 130;
        if (w >= lo && w <= hi)
            return s;
    }
}

TEST_F(Casualties, ForcedLeaderHitsWoundOrKill)
{
    ForceLeaderHit = 1;
    CurrentPlayer = 1;
    int d = unit(1, T_INFANTRY, 5, 6, 100);
    int l = U(d).leader_addr;
    // a light wound (health stays above 60): counted, no message, no replacement
    rt_srand(seed_for_wound(1, 0, 30));
    size_t shown = gShownBoxes.size();
    EXPECT_EQ(leader_hit_check(d, 0.0, 0), l);
    EXPECT_GT(gLeaderTable[l].curr_health, 60);
    EXPECT_EQ(gShownBoxes.size(), shown);
    EXPECT_EQ(combat_report[15], 1);  // wounded, side to move
    EXPECT_EQ(gBattleStats.ldrs_wounded[1], 1);
    EXPECT_EQ(U(d).leader_addr, l);
    // a mortal wound: killed tallies and the notice
    gLeaderTable[l].curr_health = 20;
    rt_srand(seed_for_wound(1, 20, 129));
    EXPECT_EQ(leader_hit_check(d, 0.0, 0), l);
    EXPECT_EQ(gLeaderTable[l].curr_health, 0);
    EXPECT_EQ(gLeaderTable[l].hit, 1);
    EXPECT_EQ(combat_report[13], 1);
    EXPECT_EQ(gBattleStats.ldrs_killed[1], 1);
    EXPECT_EQ(gShownBoxes.size(), shown + 1);
    // a unit without a leader: nothing to hit, nothing written
    U(d).leader_addr = -1;
    EXPECT_EQ(leader_hit_check(d, 0.0, 0), NO_NOTHING);
    U(d).leader_addr = gNumLeaders + 5;
    EXPECT_EQ(leader_hit_check(d, 0.0, 0), NO_NOTHING);
    EXPECT_EQ(combat_report[13] + combat_report[15], 2);
    // without the switch a fraction of 0 never hits
    ForceLeaderHit = 0;
    U(d).leader_addr = l;
    for (int i = 0; i < 50; i++)
        EXPECT_EQ(leader_hit_check(d, 0.0, 0), NO_NOTHING);
}

TEST_F(Casualties, LeaderHitMessagesByHealth)
{
    int own = unit(0, T_INFANTRY, 5, 5, 100);
    int l = U(own).leader_addr;
    CurrentPlayer = 0;
    struct Case {
        int health, answer, result, sent;
    } cases[] = {{0, IDOK, 1, 0}, {40, IDOK, 1, 1}, {41, IDYES, 1, 1}, {60, IDNO, 0, 0}, {61, IDOK, 0, 0}};
    for (const Case &c : cases) {
        gLeaderTable[l].curr_health = c.health;
        gLeaderTable[l].hit = gLeaderTable[l].sent_to_hospital = 0;
        gBoxAnswers.push_back(c.answer);
        EXPECT_EQ(leader_hit_message(own, l), c.result) << c.health;
        EXPECT_EQ(gLeaderTable[l].sent_to_hospital, c.sent) << c.health;
        EXPECT_EQ(gLeaderTable[l].hit, c.health <= 60 ? 1 : 0) << c.health;
        gBoxAnswers.clear();
    }
}

TEST_F(Casualties, CombatAccountBooksMoraleAndVictoryPoints)
{
    int a = unit(0, T_INFANTRY, 5, 5, 1000);
    int d = unit(1, T_INFANTRY, 5, 6, 1000);
    U(a).men = 900;
    U(d).men = 800;
    memset(&gAttack, 0, sizeof gAttack);
    gAttack.attacker_num[0] = a;
    gAttack.attacker_num[1] = -1;
    gAttack.defender_num[0] = d;
    gAttack.defender_num[1] = -1;
    gAttack.num_attackers = 1;
    gAttack.num_defenders = 1;
    gAttack.attacker_losses[0] = 100;
    gAttack.defender_losses[0] = 200;
    gAttack.defender_state[0] = 2;
    // W(att) = 100 + 10 = 110, W(def) = 200 + 40 = 240; routed defender:
    // bonus 240, penalty 120. Attackers 240 + 240 - 83 = 397; defenders 110 - 120 - 180 = -190.
    settle_combat_account(0);
    EXPECT_EQ(gArmyMoralePoints[0], 397);
    EXPECT_EQ(gVictoryPoints[0], 40);
    EXPECT_EQ(gBattleStats.victory_pts[0], 40);
    EXPECT_EQ(combat_report[9], 397);
    EXPECT_EQ(gArmyMoralePoints[1], -190);
    EXPECT_EQ(gVictoryPoints[1], -19);
    EXPECT_EQ(combat_report[10], -190);
    // withheld: the attackers' gain stays out, the defenders' award is booked
    settle_combat_account(1);
    EXPECT_EQ(gArmyMoralePoints[0], 397);
    EXPECT_EQ(gArmyMoralePoints[1], -380);
    // a withheld loss is still booked
    gAttack.defender_state[0] = 0;
    gAttack.attacker_losses[0] = 1000;
    gAttack.defender_losses[0] = 0;
    settle_combat_account(1);
    EXPECT_LT(gArmyMoralePoints[0], 397);
    // a removed defender is weighed from the last removed record; no men at
    // the start counts its losses alone
    int before = gArmyMoralePoints[1];
    memset(&gLastRemovedUnit, 0, sizeof gLastRemovedUnit);
    gLastRemovedUnit.side = 1;
    gAttack.defender_num[0] = -1;
    gAttack.attacker_losses[0] = 0;
    gAttack.defender_losses[0] = 40;
    settle_combat_account(0);
    EXPECT_EQ(gArmyMoralePoints[1], before - 30);
    gAttack.num_defenders = 0;
    int snapshot = gArmyMoralePoints[0];
    settle_combat_account(0);
    EXPECT_EQ(gArmyMoralePoints[0], snapshot);
}

TEST_F(Casualties, ScatterOfAMissedShot)
{
    int gun = unit(0, T_ARTILLERY, 10, 10, 100, W_CANNON);
    rt_srand(99);
    std::vector<int> first;
    for (int i = 0; i < 20; i++) {
        int h = random_scatter_hex(gun, 1013);
        EXPECT_TRUE(hexes_adjacent(h, 1013)) << h;
        EXPECT_LE(hex_distance(1010, h), 8);
        first.push_back(h);
    }
    rt_srand(99);
    for (int h : first)
        EXPECT_EQ(random_scatter_hex(gun, 1013), h);
    // no neighbour within reach: the shot stays on the target hex
    U(gun).weapon_addr = W_MUSKET;
    uint32_t seed = rt_get_seed();
    EXPECT_EQ(random_scatter_hex(gun, 1013), 1013);
    EXPECT_EQ(rt_get_seed(), seed);
}

TEST_F(Casualties, DefenceCountingAndRearAttacks)
{
    int d = unit(1, T_INFANTRY, 5, 6, 1000);
    int a = unit(0, T_INFANTRY, 5, 5, 400);
    EXPECT_EQ(is_defence_counted(d, -1), 0);
    EXPECT_EQ(is_defence_counted(d, a), 0);   // 1000 / 400 > 2, class 1
    U(a).men = 500;
    EXPECT_EQ(is_defence_counted(d, a), 1);
    U(a).men = 0;
    EXPECT_EQ(is_defence_counted(d, a), 0);
    int cav = unit(1, T_CAVALRY, 8, 8, 1000);
    EXPECT_EQ(is_defence_counted(cav, a), 1);  // class 3 always counts

    // attacked from the north, then in melee from the south: from behind
    U(d).formation = 1;
    EXPECT_EQ(check_rear_attack(d, 505, 506, 1), 0);
    EXPECT_EQ(U(d).attacked_from[0], 1);
    EXPECT_EQ(check_rear_attack(d, 507, 506, 1), 1);
    // a fire attack (melee 0) leaves no mark
    int d2 = unit(1, T_INFANTRY, 12, 6, 1000);
    U(d2).formation = 1;
    check_rear_attack(d2, 1205, 1206, 0);
    EXPECT_EQ(U(d2).attacked_from[0], 0);
    // a gun is never marked by a melee
    int g = unit(1, T_ARTILLERY, 15, 6, 100, W_CANNON);
    U(g).formation = 1;
    check_rear_attack(g, 1505, 1506, 1);
    EXPECT_EQ(U(g).attacked_from[0], 0);
    // infantry in march order and in good order is surprised
    U(d2).formation = 0;
    EXPECT_EQ(check_rear_attack(d2, 1205, 1206, 0), 2);
    U(d2).state = 1;
    EXPECT_EQ(check_rear_attack(d2, 1205, 1206, 0), 0);
}
