// Morale checks, unit morale and the morale history.
#include "rules/morale_checks.h"
#include "rules/morale_history.h"

#include "formulas_fixture.h"

// The two units face each other in hexes 505 and 506, since a hex number is 100 times x plus y.
// Both start with 900 men, morale 50 and supply 10, and tests that change these put them back
// where later steps depend on them.
class Morale : public FormulaBattle {
protected:
    int attacker = -1, defender = -1;
    void SetUp() override
    {
        FormulaBattle::SetUp();
        attacker = unit(0, T_INFANTRY, 5, 5, 900);
        defender = unit(1, T_INFANTRY, 5, 6, 900);
    }
};

// Attack number of the fixture's units: (4 x morale + loyalty 50) x 0.004 on
// flat ground, so morale 63 passes 1.2 and 62 does not.
TEST_F(Morale, CombatChecksHoldRetreatAndRoutAtEveryDifficulty)
{
    struct Case {
        const char *what;
        // The checked unit comes first and its opponent second. The lambdas capture nothing, so
        // they convert to this plain pointer, and they fix the charge argument of NormalDefendMC
        // at 0.
        int (*check)(int, int);
        bool defender_checked;
        // attacker_men is given to whichever unit is not being checked, so in the attack rows it
        // sets the defender's men.
        int morale, attacker_men, supply;
        // 0 means the unit holds, 1 that it retreats and 2 that it routs. For stand fast, morale
        // 60 gives 290 x 0.004 = 1.16 and holds, while 59 gives 1.144 and retreats.
        int expected;
    } cases[] = {
        {"defend: above the retreat constant", [](int d, int a) { return NormalDefendMC(d, a, 0); }, true, 63, 900, 10, 0},
        {"defend: just below it", [](int d, int a) { return NormalDefendMC(d, a, 0); }, true, 62, 900, 10, 1},
        {"defend: above the rout constant", [](int d, int a) { return NormalDefendMC(d, a, 0); }, true, 44, 900, 10, 1},
        {"defend: below it", [](int d, int a) { return NormalDefendMC(d, a, 0); }, true, 43, 900, 10, 2},
        {"defend: a weak attacker", [](int d, int a) { return NormalDefendMC(d, a, 0); }, true, 43, 10, 10, 0},
        {"defend: out of supply", [](int d, int a) { return NormalDefendMC(d, a, 0); }, true, 63, 900, 0, 1},
        {"stand fast: 1.15 holds", DefenderStandFastMC, true, 60, 900, 10, 0},
        {"stand fast: retreat", DefenderStandFastMC, true, 59, 900, 10, 1},
        {"stand fast: 0.85 rout", DefenderStandFastMC, true, 41, 900, 10, 1},
        {"stand fast: rout", DefenderStandFastMC, true, 40, 900, 10, 2},
        {"attack: holds", [](int a, int d) { return NormalAttackMC(a, d); }, false, 63, 900, 10, 0},
        {"attack: retreats", [](int a, int d) { return NormalAttackMC(a, d); }, false, 62, 900, 10, 1},
        {"attack: routs", [](int a, int d) { return NormalAttackMC(a, d); }, false, 43, 900, 10, 2},
    };
    // The same results are expected at all three levels, so difficulty must not enter these
    // checks.
    for (int level = 0; level <= 2; level++) {
        GameOptions.play_level = (uint8_t)level;
        for (const Case &c : cases) {
            int checked = c.defender_checked ? defender : attacker;
            int other = c.defender_checked ? attacker : defender;
            U(checked).morale = c.morale;
            U(checked).supply = c.supply;
            U(other).men = c.attacker_men;
            int rv = c.defender_checked ? c.check(checked, other) : c.check(checked, other);
            EXPECT_EQ(rv, c.expected) << c.what << " at level " << level;
            // Each row changes only what it names, so the defaults are restored before the next.
            // The 10 men of the weak attacker would otherwise carry over into later rows.
            U(checked).morale = 50;
            U(checked).supply = 10;
            U(other).men = 900;
        }
    }
}

TEST_F(Morale, ChargeFlagAndWornOutUnits)
{
    U(defender).morale = 63;
    // The global flag is 1 for both calls, so the third argument makes the difference: the attack
    // number 1.208 holds against a normal attack but not against a charge.
    g_attack_is_charge = 1;
    EXPECT_EQ(NormalDefendMC(defender, attacker, 1), 1);
    EXPECT_EQ(NormalDefendMC(defender, attacker, 0), 0);
    g_attack_is_charge = 0;
    U(defender).morale = 99;
    // Morale 99 would hold easily, yet a value of 1 in any one of the three fields routs the unit
    // in both checks. Each field is restored before the next one is tried.
    for (int field = 0; field < 3; field++) {
        int32_t *v = field == 0 ? &U(defender).health : field == 1 ? &U(defender).organization : &U(defender).morale;
        int32_t keep = *v;
        *v = 1;
        EXPECT_EQ(NormalDefendMC(defender, attacker, 0), 2) << field;
        EXPECT_EQ(DefenderStandFastMC(defender, attacker), 2) << field;
        *v = keep;
    }
}

TEST_F(Morale, NoFirePowerOnEitherSideDoesNotHold)
{
    // 0 against 0 counts as equal forces: the outgunned test passes.
    U(attacker).men = 10;
    U(attacker).supply = 0;
    U(defender).supply = 0;
    // The attack number is 298 x 0.004 = 1.192, just under 1.2, so the unit retreats. Morale 42
    // below gives 0.872, under the rout constant 0.9.
    U(defender).morale = 62;
    EXPECT_EQ(NormalDefendMC(defender, attacker, 0), 1);
    U(defender).morale = 42;
    EXPECT_EQ(NormalDefendMC(defender, attacker, 0), 2);
    EXPECT_DOUBLE_EQ(morale_ratio(0, 0), 1.0);
    // A zero divisor with something above it has to give a huge ratio, infinity included, while 0
    // against 0 counts as 1.
    EXPECT_GT(morale_ratio(5, 0), 1e300);
    EXPECT_DOUBLE_EQ(morale_ratio(0, 5), 0.0);
}

TEST_F(Morale, ClassModifiersOfTheConstants)
{
    // class 4 against a short-range attacker: retreat constant 2.2, rout 0.9
    gFixtureTypes[T_BOAT].unit_class = 4;
    int d4 = unit(1, T_BOAT, 8, 8, 900);
    int a4 = unit(0, T_INFANTRY, 8, 7, 900);
    // Even the highest morale used here stays under the class's retreat constant: 1.784 is less
    // than 2.2. Only the rout constant is still within reach.
    U(d4).morale = 99;  // attack number 1.784
    EXPECT_EQ(NormalDefendMC(d4, a4, 0), 1);
    U(d4).morale = 43;  // 0.888
    EXPECT_EQ(NormalDefendMC(d4, a4, 0), 2);
    // attacking a lone class-3 unit: constants 0.1 and 0.2
    int cav = unit(1, T_CAVALRY, 10, 10, 900);
    int inf = unit(0, T_INFANTRY, 10, 9, 900);
    U(inf).morale = 10;  // 0.36
    EXPECT_EQ(NormalAttackMC(inf, cav), 0);
    // The attack number 54 x 0.004 = 0.216 is above both constants, so it is the morale of 1
    // itself that routs the unit.
    U(inf).morale = 1;
    EXPECT_EQ(NormalAttackMC(inf, cav), 2);
}

TEST_F(Morale, BrokenUnitCheck)
{
    // loyalty 50: break point 20
    EXPECT_EQ(OrgHealthBreakPoint(defender, 0), 20);
    leader_of(defender).loyalty = 99;
    EXPECT_EQ(OrgHealthBreakPoint(defender, 0), 10);
    leader_of(defender).loyalty = 1;
    EXPECT_EQ(OrgHealthBreakPoint(defender, 0), 30);
    leader_of(defender).loyalty = 50;
    // Both values lie one below the break point of 20 that goes with loyalty 50.
    U(defender).organization = U(defender).health = 19;
    U(defender).morale = 42;  // 50 + 42 - 1 - 1 = 90
    EXPECT_EQ(broken_unit_check(defender, attacker), 0);
    U(defender).morale = 10;
    // men of the attacker / troops of the hex: 900 / (900 x 0.3925) > 4
    EXPECT_EQ(broken_unit_check(defender, attacker), 2);
    // With 1000 men against 4000 the attacker is too weak to break the unit, although its morale
    // is still 10.
    U(attacker).men = 1000;
    U(defender).men = 4000;
    EXPECT_EQ(broken_unit_check(defender, attacker), 0);
    U(defender).organization = 20;
    EXPECT_EQ(broken_unit_check(defender, attacker), 0);
}

// CanAttackMC and CanChargeMC take the target hex before the attacker's own hex; can_attack_calc
// further down takes them the other way round.
TEST_F(Morale, MayAttackAndMayCharge)
{
    U(attacker).morale = 63;  // 1.208 > 1.2
    EXPECT_EQ(CanAttackMC(attacker, 506, 505), 1);
    U(attacker).morale = 62;
    EXPECT_EQ(CanAttackMC(attacker, 506, 505), 0);
    EXPECT_EQ(CanAttackMC(attacker, 1515, 505), 1);  // nobody there
    // Morale is still 62, which failed above, so only the numbers can allow this attack: 9000 is
    // more than 4 x 900 = 3600.
    U(attacker).men = 9000;
    EXPECT_EQ(CanAttackMC(attacker, 506, 505), 1);  // more than four times the men
    U(attacker).men = 900;

    // The starting value of -1 shows that a refused charge still writes the boost, as 0.
    int boost = -1;
    U(attacker).morale = 60;  // no boost of 1 to 5 reaches 1.4
    EXPECT_EQ(CanChargeMC(attacker, 506, 505, 1, &boost), 7);
    EXPECT_EQ(boost, 0);
    leader_of(attacker).loyalty = 52;
    // Adding the boost to the morale, 3 gives (4 x 74 + 52) x 0.004 = 1.392 and 4 gives 1.408, so
    // 4 is the smallest boost that passes 1.4.
    U(attacker).morale = 71;  // boost 4: cost 900 x 4 / 5 = 720
    // With 0 as the fourth argument the boost is not offered and the result is 7, the same as when
    // no boost would be enough.
    EXPECT_EQ(CanChargeMC(attacker, 506, 505, 0, &boost), 7);
    size_t shown = gShownBoxes.size();
    EXPECT_EQ(gShownBoxes.size(), shown);
    // One point short of the cost of 720, the player gets a message and the result 5. With exactly
    // 720 he is asked, and answering no gives 5 as well.
    gArmyMoralePoints[0] = 719;
    EXPECT_EQ(CanChargeMC(attacker, 506, 505, 1, &boost), 5);
    ASSERT_EQ(gShownBoxes.size(), shown + 1);
    gArmyMoralePoints[0] = 720;
    gBoxAnswers.push_back(IDYES);
    EXPECT_EQ(CanChargeMC(attacker, 506, 505, 1, &boost), 0);
    EXPECT_EQ(boost, 4);
    EXPECT_EQ(gShownBoxes.back().style & 0xF, (unsigned)MB_YESNO);
    gBoxAnswers.push_back(IDNO);
    EXPECT_EQ(CanChargeMC(attacker, 506, 505, 1, &boost), 5);
    EXPECT_EQ(gArmyMoralePoints[0], 720);  // the order pays, not the check
    // Morale, loyalty and army points are those of the call that returned 0, so the lower
    // organization alone now forbids the charge.
    U(attacker).organization = 50;  // org number 0.9 < 1.4 - 0.3
    EXPECT_EQ(CanChargeMC(attacker, 506, 505, 1, &boost), 7);
}

// The rows come in pairs on either side of a limit. Level 0 needs 25 in each of the three values
// and ignores loyalty, level 1 adds a loyalty limit between 85 and 86, and at level 3 even 99
// everywhere is refused.
TEST_F(Morale, MayMoveAtEachDifficulty)
{
    struct Case {
        int level, org, health, morale, loyalty, expected;
    } cases[] = {
        {0, 25, 25, 25, 1, 1},  {0, 24, 99, 99, 99, 0}, {0, 99, 24, 99, 99, 0}, {0, 99, 99, 24, 99, 0},
        {1, 25, 25, 25, 86, 1}, {1, 25, 25, 25, 85, 0}, {1, 24, 99, 99, 99, 0},
        // compare value ((50 + 50 + 200) / 6 - 70) x -1/3 + 24 = 30.67
        {2, 31, 31, 31, 78, 1}, {2, 31, 31, 31, 77, 0}, {2, 30, 99, 99, 99, 0}, {3, 99, 99, 99, 99, 0},
    };
    for (const Case &c : cases) {
        GameOptions.play_level = (uint8_t)c.level;
        U(attacker).organization = c.org;
        U(attacker).health = c.health;
        U(attacker).morale = c.morale;
        // Quality and experience are the two 50s in the compare value of level 2, which works out
        // as -20 x -1/3 + 24 = 30.67. That is why 31 passes there and 30 does not.
        U(attacker).quality = U(attacker).experience = 50;
        leader_of(attacker).loyalty = c.loyalty;
        EXPECT_EQ(CanMoveMC(attacker), c.expected)
            << c.level << " " << c.org << " " << c.health << " " << c.morale << " " << c.loyalty;
    }
}

TEST_F(Morale, HeightAndTerrainInTheAttackNumber)
{
    U(attacker).morale = 50;  // (200 + 50) x 0.2 = 50
    gWorld[5][6].height = 2;
    // Two levels uphill cost a range-1 weapon 4 points, and two levels downhill give it 4 below.
    EXPECT_NEAR(CanAttackNum(attacker, 506, 505, 4, 0), (50 - 4) * 0.02, 1e-12);
    gWorld[5][6].height = -2;
    EXPECT_NEAR(CanAttackNum(attacker, 506, 505, 4, 0), (50 + 4) * 0.02, 1e-12);
    // kind 7 ignores the heights; the terrain boost of the enemy hex counts
    set_cover(5, 6, 0, 0, 3);
    // The hex to attack from is -1, as no height is needed for kind 7. The boost of 1 raises the
    // morale to 51, and the terrain takes 3 off: 47.8 x 0.02 = 0.956.
    EXPECT_NEAR(CanAttackNum(attacker, 506, -1, 7, 1), ((51 * 4 + 50) * 0.2 - 3) * 0.02, 1e-12);
    U(attacker).weapon_addr = W_CANNON;
    gWorld[5][6].height = 2;
    // With the cannon the same climb costs 2 instead of 4, and the terrain boost of 3 is still set
    // from above.
    EXPECT_NEAR(CanAttackNum(attacker, 506, 505, 4, 0), (50 - 3 - 2) * 0.02, 1e-12);
    // The organization of 100 takes the place of morale here. The climb costs 4 again despite the
    // cannon, and the terrain boost is left out.
    EXPECT_NEAR(CanAttackOrgNum(attacker, 506, 505), ((400 + 50) * 0.2 - 4) * 0.02, 1e-12);
}

TEST_F(Morale, CombatRuleChecksAndTheirLog)
{
    // (loyalty 60 + 3 x 60) x 0.25 x 0.02 = 1.2 exactly: 2
    leader_of(attacker).loyalty = 60;
    U(attacker).morale = 60;
    // The log lines checked below are written while this flag is 1. It goes back to 0 once both
    // extracts have been copied.
    command_line_no_combat_log = 1;
    can_attack_calc(attacker, 505, 506);
    // The text is copied before the next check runs, because the log keeps only its newest lines
    // and last_log_entries counts back from the end.
    std::string head = last_log_entries(20);
    EXPECT_EQ(KAZ_f_attacker_normal_morale_check(attacker, defender, 0), 2);
    std::string tail = last_log_entries(14);
    command_line_no_combat_log = 0;
    struct Expect { const std::string *log; std::vector<const char *> parts; } expects[] = {
        {&head, {"Start of Formula  -- ", "can_attack_calc\n", "Formula Variable : ", "height_chg = 0\n",
                 "hex_from   = 505\n", "hex_to     = 506\n", "termod_mor_bst = 0\n", "Ldr Loyl.  = 60\n",
                 "Morale * 3 = 180\n", "f_val      = 1.200000\n", "End   of Formula  -- ",
                 "KAZ_can_attack_calc  (1) rv=1.200000\n"}},
        {&tail, {"Ldr Loyl.  = 60\n", "Morale * 3 = 180\n", "f_val      = 1.200000\n",
                 "KAZ_can_attack_calc  (1) rv=1.200000\n", "f_val      = 1.200000\n",
                 "KAZ_f_attacker_normal_morale_check  (1) rv=2\n"}},
    };
    for (const Expect &e : expects) {
        // Each search starts at the previous find, so the parts must appear in order with other
        // lines allowed in between. The second f_val in the tail has to come after the line of
        // KAZ_can_attack_calc.
        size_t at = 0;
        for (const char *part : e.parts) {
            size_t found = e.log->find(part, at);
            ASSERT_NE(found, std::string::npos) << part << " in " << *e.log;
            at = found;
        }
    }
    // Now (60 + 183) x 0.25 x 0.02 = 1.215, which is above 1.2 and holds. A value equal to a limit
    // counts as failing it, both at 1.2 above and at 1.0 below.
    U(attacker).morale = 61;
    EXPECT_EQ(KAZ_f_attacker_normal_morale_check(attacker, defender, 0), 0);
    leader_of(attacker).loyalty = 50;
    U(attacker).morale = 50;  // 1.0 is not above 1.0
    EXPECT_EQ(KAZ_f_attacker_normal_morale_check(attacker, -1, 0), 2);
    U(attacker).morale = 52;  // 1.03
    EXPECT_EQ(KAZ_f_attacker_normal_morale_check(attacker, -1, 0), 1);
    // f_morale_level_defend tests the defender: 55 x 0.02 = 1.1 exactly gives 2
    leader_of(defender).loyalty = 55;
    // Morale 55 gives (55 + 165) x 0.005 = 1.1, and 56 gives 1.115, which is above the limit.
    U(defender).morale = 55;
    EXPECT_EQ(f_morale_level_defend(attacker, defender), 2);
    U(defender).morale = 56;
    EXPECT_EQ(f_morale_level_defend(attacker, defender), 0);
    U(defender).morale = 50;
    EXPECT_EQ(KAZ_f_defender_stand_fast_check(defender, attacker), 1);  // 1.05
    // the long-range form uses the leader's influence; a unit without a
    // leader reads the middle rating instead of outside the table
    U(defender).weapon_addr = W_CANNON;
    U(defender).leader_addr = -1;
    EXPECT_NEAR(can_attack_calc(defender, 505, 506), (50 + 150) * 0.25 * 0.02, 1e-12);
    // An index past the end of the leader table is treated like -1 and also reads the rating 50.
    U(defender).leader_addr = 7000;
    EXPECT_NEAR(can_attack_calc(defender, 505, 506), (50 + 150) * 0.25 * 0.02, 1e-12);
    EXPECT_EQ(num_of_troops_in_hex(505), 900);
    EXPECT_EQ(num_of_troops_in_hex(1515), 0);
}

// The units are placed by their relation to self: same division, other division, other corps,
// enemy and not yet arrived. An event's shares can then be told apart by which units receive them.
class MoraleHistory : public FormulaBattle {
protected:
    // The fixture owns this table and gOrgTable points at it, so a test can change an org here and
    // the rules see it at once.
    OrgRecord orgs[6] = {};
    int corps_hq = -1, u_same_div = -1, u_other_div = -1, u_other_corps = -1, enemy = -1, late = -1, self = -1;
    void SetUp() override
    {
        FormulaBattle::SetUp();
        // org 0 corps 10; 1 brigade (corps 10, division 20); 2 brigade (10, 20);
        // 3 brigade (10, 21); 4 brigade (11, 22); 5 enemy brigade
        struct OrgIds { int level, side, corps, division; } ids[6] = {
            {0, 0, 10, 99999}, {2, 0, 10, 20}, {2, 0, 10, 20}, {2, 0, 10, 21}, {2, 0, 11, 22}, {2, 1, 30, 40}};
        for (int o = 0; o < 6; o++) {
            orgs[o].org_id = o == 0 ? 10 : 100 + o;
            orgs[o].org_level = ids[o].level;
            orgs[o].side = ids[o].side;
            orgs[o].corps_id = ids[o].corps;
            orgs[o].division_id = ids[o].division;
            orgs[o].brigade_id = 99999;
        }
        gOrgTable = orgs;
        gNumOrgs = 6;
        // The order of creation fixes the unit numbers: org_of is indexed by them, and the log
        // test expects self as unit 1 and the enemy as unit 5.
        corps_hq = unit(0, T_INFANTRY, 2, 2, 100);
        self = unit(0, T_INFANTRY, 3, 3, 100);
        u_same_div = unit(0, T_INFANTRY, 4, 4, 100);
        u_other_div = unit(0, T_INFANTRY, 5, 5, 100);
        u_other_corps = unit(0, T_INFANTRY, 6, 6, 100);
        enemy = unit(1, T_INFANTRY, 7, 7, 100);
        late = unit(0, T_INFANTRY, 8, 8, 100);
        int org_of[7] = {0, 1, 2, 3, 4, 5, 1};
        for (int u = 0; u < 7; u++)
            U(u).org_addr = org_of[u];
        // This unit shares self's brigade and would receive every share of an event, so its
        // history staying at 0 shows that units yet to arrive are skipped.
        U(late).arrival_turn = 4;
    }
};

TEST_F(MoraleHistory, MoraleFromRatingsHistoryAndLosses)
{
    U(self).organization = U(self).health = U(self).quality = U(self).experience = 50;
    EXPECT_EQ(f_calculate_morale(self), 50);
    // A fifth of the history is added, so the extremes of 100 and -100 move the morale by 20
    // either way.
    U(self).morale_history = 100;
    EXPECT_EQ(f_calculate_morale(self), 70);
    U(self).morale_history = -100;
    EXPECT_EQ(f_calculate_morale(self), 30);
    U(self).morale_history = 0;
    U(self).men = 50;  // half lost: round(12.5) = 13
    EXPECT_EQ(f_calculate_morale(self), 37);
    U(self).orig_men = 0;  // no start strength: no loss term
    EXPECT_EQ(f_calculate_morale(self), 50);
    U(self).orig_men = U(self).men = 100;
    // The terrain boost applies to the hex where self stands. 50 + 60 is held at 99, and 50 - 70
    // below is held at 1.
    set_cover(3, 3, 0, 0, 60);
    EXPECT_EQ(f_calculate_morale(self), 99);
    set_cover(3, 3, 0, 0, -70);
    EXPECT_EQ(f_calculate_morale(self), 1);
    int n = gNumUnits;
    // With no units, number 0 is out of range and gives morale 0, which is below the floor of 1
    // for a real unit.
    gNumUnits = 0;
    EXPECT_EQ(f_calculate_morale(0), 0);
    gNumUnits = n;
}

TEST_F(MoraleHistory, CorpsCommanderDeathSpreadsOverCorpsAndSide)
{
    leader_of(self).loyalty = 50;
    // the other unit named is the corps HQ: relative level 0 at brigade scale
    apply_morale_history_event(self, corps_hq, U(self).leader_addr, MH_MY_LEADER_DEAD);
    // The shares add up: -20 for the unit itself, -16 for its corps and -8 for its side. Other
    // units of the corps get -24 and the other corps only -8.
    EXPECT_EQ(U(self).morale_history, -20 - 16 - 8);
    EXPECT_EQ(U(u_same_div).morale_history, -24);
    EXPECT_EQ(U(u_other_div).morale_history, -24);
    EXPECT_EQ(U(corps_hq).morale_history, -24);
    EXPECT_EQ(U(u_other_corps).morale_history, -8);
    EXPECT_EQ(U(enemy).morale_history, 0);
    EXPECT_EQ(U(late).morale_history, 0);
}

TEST_F(MoraleHistory, LeaderHitBecomesWoundedOrDeadAndRegimentScaleShiftsLevels)
{
    int l = U(self).leader_addr;
    // The hit event is resolved by the health left: 30 makes it a wound, and 0 further down makes
    // it a death.
    leader_of(self).curr_health = 30;
    apply_morale_history_event(self, 99999, l, MH_MY_LEADER_HIT);  // wounded at t = 2: own -10, division -6
    EXPECT_EQ(U(self).morale_history, -16);
    EXPECT_EQ(U(u_same_div).morale_history, -6);
    EXPECT_EQ(U(u_other_div).morale_history, 0);
    leader_of(self).curr_health = 0;
    apply_morale_history_event(self, 99999, l, MH_MY_LEADER_HIT);  // dead at t = 2: own -20, corps -4, division -4
    // Shares accumulate on the history already there: the wound left -16, and the death adds -20 -
    // 4 - 4 = -28.
    EXPECT_EQ(U(self).morale_history, -16 - 28);
    EXPECT_EQ(U(u_other_div).morale_history, -4);
    // regiments: a brigade-level org is t = 1, its upper formation the division
    for (int u = 0; u < gNumUnits; u++)
        U(u).morale_history = 0;
    gBattleInfo.level = 3;
    // The shared brigade id lets self and u_same_div both receive the brigade share. u_other_div
    // keeps 99999 and gets only the side's 5.
    orgs[1].brigade_id = orgs[2].brigade_id = 77;
    apply_morale_history_event(self, 99999, 0, MH_ENEMY_LEADER_DEAD);  // t 1: own 7, division 5, brigade 7, side 5
    EXPECT_EQ(U(self).morale_history, 7 + 5 + 7 + 5);
    EXPECT_EQ(U(u_same_div).morale_history, 5 + 7 + 5);
    EXPECT_EQ(U(u_other_div).morale_history, 5);
}

TEST_F(MoraleHistory, DayAndNightEventsClampAndDecay)
{
    TimeOfDaySlot = 3;
    // With time class 1 a night move costs 16 points, from 8 to -8; with class 0 below the same
    // event changes nothing.
    gTurnTimeTable[3].time_class = 1;
    apply_morale_history_event(self, 99999, 0, MH_RESTED);
    EXPECT_EQ(U(self).morale_history, 8);
    apply_morale_history_event(self, 99999, 0, MH_NIGHT_MOVE);
    EXPECT_EQ(U(self).morale_history, -8);
    gTurnTimeTable[3].time_class = 0;
    apply_morale_history_event(self, 99999, 0, MH_NIGHT_MOVE);
    EXPECT_EQ(U(self).morale_history, -8);
    apply_morale_history_event(self, 99999, 0, MH_DUG_IN);
    EXPECT_EQ(U(self).morale_history, -7);
    U(self).morale_history = 95;
    apply_morale_history_event(self, 99999, 0, MH_OVER_SUPPLY);
    EXPECT_EQ(U(self).morale_history, 100);
    // An unknown event adds nothing, but the history is still brought back into the range -100 to
    // 100.
    U(self).morale_history = -150;
    apply_morale_history_event(self, 99999, 0, 42);
    EXPECT_EQ(U(self).morale_history, -100);

    // The step depends on the size of the history: 8 from 26, then 4 up to 25. The last step stops
    // at 0 instead of passing it, so 2 becomes 0 and not -2.
    U(self).morale_history = 26;
    int expected[] = {18, 14, 10, 6, 2, 0, 0};
    for (int e : expected) {
        decay_morale_history(self);
        EXPECT_EQ(U(self).morale_history, e);
    }
    // The larger values lose 12 at 51 and 16 at 76 and at 100. Negative histories move towards 0
    // by the same amounts.
    struct Case { int from, to; } cases[] = {{-3, 0}, {25, 21}, {51, 39}, {100, 84}, {-76, -60}};
    for (const Case &c : cases) {
        U(self).morale_history = c.from;
        decay_morale_history(self);
        EXPECT_EQ(U(self).morale_history, c.to) << c.from;
    }
}

TEST_F(MoraleHistory, HistoryModifiersAndTheirLogLines)
{
    // Some modifiers depend on whose turn it is: type 2 gives 1 to self but 0 to the enemy, and
    // type 3 gives 0 to self but -2 to the enemy.
    CurrentPlayer = 0;
    leader_of(self).loyalty = 57;
    struct Case { int unit, type, value; } cases[] = {
        {self, 1, -5}, {self, 2, 1}, {enemy, 2, 0}, {self, 3, 0}, {enemy, 3, -2}, {self, 4, -5},
        {self, 5, 5}, {self, 6, 8}, {self, 9, -3}, {self, 12, 2}, {self, 14, -1}, {self, 15, 5}, {self, 16, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KAZ_f_history_modifier(c.unit, c.type, 0, 0, 0, 0), c.value) << c.type;
    command_line_no_combat_log = 1;
    KAZ_f_history_modifier(self, 9, 0, 0, 0, 0);
    // The match is exact, including the double spaces, which sit in a different place in each of
    // the first two messages.
    EXPECT_NE(last_log_entries(4).find("Applying History Modifier (unitnum=1)  HM_I_FLEE\n"), std::string::npos);
    KAZ_f_history_modifier(enemy, 3, 0, 0, 0, 0);
    EXPECT_NE(last_log_entries(4).find("Applying History Modifier  (unitnum=5) HM_LOST_SKIRMISH\n"), std::string::npos);
    KAZ_f_history_modifier(self, 1, 0, 0, 0, 0);
    EXPECT_NE(last_log_entries(4).find("Applying History Modifier (unitnum=1) HM_NIGHT_MOVE\n"), std::string::npos);
}

TEST_F(MoraleHistory, GlobalMoraleEffectOfACombat)
{
    U(self).orig_men = 100;
    U(self).men = 80;  // attacker's loss factor 0.2
    CurrentPlayer = 0;
    // view 0: them' = trunc(100 + 100 x 0.5) = 150, us' = trunc(40 x 1.2) = 48
    EXPECT_EQ(KAZ_f_global_morale_effect(self, 500, 1000, 0, 40, 100), 150 - 36);
    // view 1: them' = trunc(100 x 1.2) = 120, us' = trunc(40 x 1.5) = 60
    EXPECT_EQ(KAZ_f_global_morale_effect(self, 500, 1000, 1, 40, 100), 120 - 45);
    // no original men on the defenders' side: their figures stay
    EXPECT_EQ(KAZ_f_global_morale_effect(self, 0, 0, 0, 40, 100), 100 - 36);
    // The same calls gave 114 and 75 above; with self as the checked unit they move by -16 in view
    // 0 and +8 in view 1.
    g_morale_check_unit = self;  // 80 men of the side to move
    EXPECT_EQ(KAZ_f_global_morale_effect(self, 500, 1000, 0, 40, 100), 114 - 16);
    EXPECT_EQ(KAZ_f_global_morale_effect(self, 500, 1000, 1, 40, 100), 75 + 8);
    // Without original men self has no loss factor, so its 40 stays unraised and takes off 40 x
    // 0.75 = 30.
    U(self).orig_men = 0;
    g_morale_check_unit = -1;
    EXPECT_EQ(KAZ_f_global_morale_effect(self, 500, 1000, 0, 40, 100), 150 - 30);
}
