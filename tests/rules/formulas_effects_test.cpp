// Dice-based organisation and health changes, and the rally.
#include "rules/health_org_effects.h"
#include "rules/rally.h"

#include "rules/order_bus.h"
#include "shell/message_texts.h"
#include "formulas_fixture.h"

// Successes of n rolls at chance p from the generator's current state.
static int replay_successes(uint32_t seed, int n, int p)
{
    // Reseeding here moves the one generator that the rules code draws from, so a test works out
    // its expectation first and then calls rt_srand again before the code under test. All n rolls
    // are drawn whatever they give; a p of 0 or less yields no success and a p of 100 or more
    // yields n.
    rt_srand(seed);
    int k = 0;
    for (int i = 0; i < n; i++)
        if (rt_rand() % 100 < p)
            k++;
    return k;
}

// The generator's state after n rolls from seed.
static uint32_t seed_after(uint32_t seed, int n)
{
    // The rolled values are thrown away because the state depends on how many rolls were drawn,
    // not on what they gave. This also leaves the shared generator moved.
    rt_srand(seed);
    for (int i = 0; i < n; i++)
        rt_rand();
    return rt_get_seed();
}

class Effects : public FormulaBattle {
protected:
    int u = -1;
    void SetUp() override
    {
        FormulaBattle::SetUp();
        u = unit(0, T_INFANTRY, 5, 5, 1000);
        U(u).quality = U(u).experience = 50;
        U(u).organization = U(u).health = 90;
    }
    // The formation is read at the time of the call, so a test that changes it afterwards gets a
    // different table entry from the one it filled in.
    TerrainEffect &clear_effect() { return gTerrFX[1][1][U(u).formation]; }
};

TEST_F(Effects, SuccessChanceByDifficulty)
{
    struct Case {
        int level, quality;
        int chance;  // -1: no success, 101: every roll
    } cases[] = {{0, 50, 65}, {1, 50, 50}, {2, 50, 30}, {2, 0, -1}, {2, 500, 101}};
    // Ratings of 50 give 65, 50 and 30 percent as the level rises from 0 to 2. The last two rows
    // leave the percent range on either side, so their expected counts are fixed at 0 and 40
    // instead of replayed.
    for (const Case &c : cases) {
        GameOptions.play_level = (uint8_t)c.level;
        U(u).quality = c.quality;
        U(u).experience = c.quality;
        // The leader's rating has to drop together with quality and experience, or it could hold
        // the chance above zero in the row that expects no success.
        leader_of(u).leader_org_rating = c.quality == 0 ? 1 : 50;
        int expected = c.chance < 0 ? 0 : c.chance > 100 ? 40 : replay_successes(321, 40, c.chance);
        rt_srand(321);
        EXPECT_EQ(GetRandomHealthOrgEffect(u, 40, 0), expected) << c.level << " " << c.quality;
    }
    // A roll count of zero or less returns 0 without drawing, so the random sequence of later
    // rules is not shifted.
    uint32_t seed = rt_get_seed();
    EXPECT_EQ(GetRandomHealthOrgEffect(u, 0, 0), 0);
    EXPECT_EQ(GetRandomHealthOrgEffect(u, -3, 0), 0);
    EXPECT_EQ(rt_get_seed(), seed);
    // the rout chance at Advanced: (quality + experience) x 0.5 - 20
    GameOptions.play_level = 2;
    U(u).quality = U(u).experience = 60;
    // (60 + 60) x 0.5 - 20 = 40 percent.
    int expected = replay_successes(9, 30, 40);
    rt_srand(9);
    EXPECT_EQ(GetRandomHealthOrgEffectRout(u, 30, 0), expected);
}

TEST_F(Effects, CorpsBonusWhenTheSeniorHqStandsNear)
{
    // The unit belongs to record 1, whose corps_addr leads to record 0, and that record names the
    // headquarters unit. All three links must be set for the bonus to be found.
    OrgRecord orgs[2] = {};
    orgs[0].org_level = 0;
    orgs[0].hq_unit = -1;
    orgs[1].org_level = 2;
    orgs[1].corps_addr = 0;
    gOrgTable = orgs;
    gNumOrgs = 2;
    int hq = unit(0, T_INFANTRY, 5, 8, 100);
    orgs[0].hq_unit = hq;
    U(u).org_addr = 1;
    U(hq).org_addr = 0;
    U(hq).formation = 1;
    GameOptions.play_level = 2;
    // The bonus adds 15 points to the Advanced chance of 30. The headquarters on hex 508 is three
    // hexes from the unit on 505, which still counts as near.
    int with_bonus = replay_successes(4, 50, 45);
    rt_srand(4);
    EXPECT_EQ(GetRandomHealthOrgEffect(u, 50, 1), with_bonus);
    int without = replay_successes(4, 50, 30);
    rt_srand(4);
    EXPECT_EQ(GetRandomHealthOrgEffect(u, 50, 0), without);
    U(hq).formation = 0;  // in march order it does not help
    rt_srand(4);
    EXPECT_EQ(GetRandomHealthOrgEffect(u, 50, 1), without);
    U(hq).formation = 1;
    U(hq).hexnum = 509;  // four hexes away
    rt_srand(4);
    EXPECT_EQ(GetRandomHealthOrgEffect(u, 50, 1), without);
    // The table lives on this function's stack, so the global pointer must be cleared before
    // returning or later tests would read dead memory.
    gOrgTable = nullptr;
    gNumOrgs = 0;
}

TEST_F(Effects, NightAddsRollsAndLossesStopAtOne)
{
    TimeOfDaySlot = 2;
    struct Case { int time_class, night; } cases[] = {{0, 0}, {1, 4}, {2, 2}, {3, 2}};
    for (const Case &c : cases) {
        gTurnTimeTable[2].time_class = c.time_class;
        EXPECT_EQ(night_number(), c.night) << c.time_class;
    }
    GameOptions.play_level = 0;
    clear_effect().form_org = 1;
    gTurnTimeTable[2].time_class = 1;  // night: 1 + 4 = 5 rolls
    int loss = replay_successes(11, 5, 65);
    rt_srand(11);
    KAZ_f_unit_org_form_def_att(u, 2);
    EXPECT_EQ(U(u).organization, 90 - loss);
    clear_effect().form_org = 0;  // 0 stays 0, at night too
    uint32_t seed = rt_get_seed();
    KAZ_f_unit_org_form_def_att(u, 2);
    EXPECT_EQ(rt_get_seed(), seed);
    // defending: half the terrain value, sign dropped
    clear_effect().defend_health = -7;
    gTurnTimeTable[2].time_class = 0;
    // Half of 7 is 3.5, which takes 4 rolls; time class 0 adds none for night.
    rt_srand(12);
    KAZ_f_unit_health_form_def_att(u, 3);
    EXPECT_EQ(rt_get_seed(), seed_after(12, 4));
    U(u).health = 2;
    clear_effect().defend_health = 60;
    GameOptions.play_level = 2;
    U(u).quality = 500;  // every roll succeeds
    // Half of 60 gives far more successes than the 2 points of health left, so the result shows
    // the floor of 1.
    KAZ_f_unit_health_form_def_att(u, 3);
    EXPECT_EQ(U(u).health, 1);
}

TEST_F(Effects, GainsAreCappedByLossesAndTheLeader)
{
    struct Case { int men, orig, org_rating, max; } cases[] = {
        {1000, 1000, 50, 70}, {500, 1000, 50, 99}, {500, 1000, 30, 63}, {1000, 1000, 30, 42}, {0, 1000, 30, 99},
        {1000, 1000, 0, 1},
    };
    for (const Case &c : cases) {
        U(u).men = c.men;
        U(u).orig_men = c.orig;
        leader_of(u).leader_org_rating = c.org_rating;
        // Starting from 99, above or equal to every expected maximum, makes the value left
        // afterwards the cap itself.
        U(u).organization = U(u).health = 99;
        SetHealthOrgMaxs(u);
        // effective ratings are clamped to 1..99
        EXPECT_EQ(U(u).organization, c.max) << c.men << " " << c.org_rating;
        EXPECT_EQ(U(u).health, c.max);
    }
    // rest then caps: full strength, rating 30, so 42 at most
    leader_of(u).leader_org_rating = 30;
    // The last table row left the unit at 1000 of 1000 men, which the cap of 42 relies on. With
    // every roll succeeding, the rest would lift 40 past 42, and the negative terrain value still
    // counts as a gain.
    U(u).organization = 40;
    clear_effect().rest_org = -20;
    GameOptions.play_level = 2;
    U(u).quality = 500;
    KAZ_f_unit_org_rest_digin(u, 0);
    EXPECT_EQ(U(u).organization, 42);
}

TEST_F(Effects, FleeRetreatRoutAndHotLeadRollCounts)
{
    GameOptions.play_level = 1;
    clear_effect().rest_org = 4;
    leader_of(u).loyalty = 30;  // (loyalty - 30) = 0: no rolls, no gain
    U(u).organization = 60;
    uint32_t seed = rt_get_seed();
    KAZ_f_org_flee(u);
    EXPECT_EQ(rt_get_seed(), seed);
    EXPECT_EQ(U(u).organization, 60);
    leader_of(u).loyalty = 70;  // round(4 x 2.0 x 40 x 0.025) = 8 rolls
    rt_srand(21);
    KAZ_f_org_flee(u);
    EXPECT_EQ(rt_get_seed(), seed_after(21, 8));
    // retreat: half the attack value; rout: the whole value
    clear_effect().attack_health = 6;
    // Code 5 is the retreat, 6 x 0.5 = 3 rolls; code 6 below is the rout, with all 6.
    rt_srand(22);
    KAZ_f_health_retreat_rout(u, 1, 5);
    EXPECT_EQ(rt_get_seed(), seed_after(22, 3));
    rt_srand(23);
    KAZ_f_health_retreat_rout(u, 1, 6);
    EXPECT_EQ(rt_get_seed(), seed_after(23, 6));
    // 10% losses: 9 rolls for organisation, 19 for health
    rt_srand(24);
    KAZ_f_org_hot_lead(u, 0.1);
    EXPECT_EQ(rt_get_seed(), seed_after(24, 9));
    rt_srand(25);
    KAZ_f_health_hot_lead(u, 0.1);
    EXPECT_EQ(rt_get_seed(), seed_after(25, 19));
}

class Rally : public FormulaBattle {
protected:
    int u = -1;
    char *saved[3] = {};
    void SetUp() override
    {
        FormulaBattle::SetUp();
        u = unit(0, T_INFANTRY, 5, 5, 1000);
        // The test value is (4 x (morale + k) + loyalty) x 0.004. Morale 48 with k = 1 gives 0.992
        // and fails; k = 2 gives 1.008 and passes, so this unit rallies at level 2.
        leader_of(u).loyalty = 52;  // passes 1.0 at morale + k of 50 or more
        U(u).morale = 48;
        reset_order_ring();
        int ids[3] = {202, 204, 387};
        const char *texts[3] = {"it will take %d Army morale points", "%s still doesn't want to fight. %d points?",
                                "Morale Boost Question"};
        for (int i = 0; i < 3; i++) {
            // The pointer is saved, not the text, and TearDown must put it back using the same ids
            // in the same order. The replacements are string literals, so nothing may write
            // through these entries.
            saved[i] = MessageText[ids[i]];
            MessageText[ids[i]] = const_cast<char *>(texts[i]);
        }
    }
    void TearDown() override
    {
        int ids[3] = {202, 204, 387};
        for (int i = 0; i < 3; i++)
            MessageText[ids[i]] = saved[i];
        reset_order_ring();
        FormulaBattle::TearDown();
    }
};

TEST_F(Rally, ConstantsLevelsAndCosts)
{
    struct Case { int cls; double c; } cases[] = {{1, 1.0}, {3, 1.0}, {4, 0.9}, {6, 0.9}, {7, 1.05}, {12, 1.05}, {13, 1.0}};
    for (const Case &c : cases) {
        // The rows sit on the edges of the class bands: 4 to 6 give 0.9 and 7 to 12 give 1.05.
        gFixtureTypes[T_BOAT].unit_class = c.cls;
        U(u).unittype_addr = T_BOAT;
        EXPECT_DOUBLE_EQ(rally_constant(u), c.c) << c.cls;
    }
    U(u).unittype_addr = T_INFANTRY;
    EXPECT_EQ(rally_level(u), 2);
    EXPECT_EQ(GetRallyCost(u), 200);
    U(u).morale = 10;
    U(u).men = 333;
    EXPECT_EQ(rally_level(u), 0);
    // No level passes at morale 10, so the price is half the men, 166.5 cut down to 166.
    // AutoRallyUnit rounds the same product to 167.
    EXPECT_EQ(GetRallyCost(u), 166);
}

TEST_F(Rally, PlayerIsAskedAndTheOrderCarriesTheLevel)
{
    gPendingMoraleCost = 0;
    // The answer must be queued before the call, because the question is put and answered inside
    // it.
    gBoxAnswers.push_back(IDYES);
    EXPECT_EQ(AutoRallyUnit(u, 0), 1);
    EXPECT_EQ(gPendingMoraleCost, 200);
    ASSERT_FALSE(gShownBoxes.empty());
    EXPECT_NE(gShownBoxes.back().text.find("200 Army"), std::string::npos) << gShownBoxes.back().text;
    ASSERT_EQ(order_ring_count(), 1);
    OrderRecord o;
    // Reading takes the order out of the ring, so the count of 0 after the refusal below means
    // that no new order was sent.
    order_ring_get(&o);
    EXPECT_EQ(o.letter, 'Y');
    EXPECT_EQ(o.payload[0], u);
    EXPECT_EQ(o.payload[1], 2);
    gBoxAnswers.push_back(IDNO);
    EXPECT_EQ(AutoRallyUnit(u, 0), 0);
    EXPECT_EQ(order_ring_count(), 0);
    // no level passes: 5 morale points for round(333 x 0.5) = 167, an automatic-rally order
    U(u).morale = 10;
    U(u).men = 333;
    // The doubled percent signs store the name as %s%n%d Rifles. Finding it unchanged in the box
    // shows that the name is printed as text and not read as a format.
    snprintf(U(u).name, sizeof U(u).name, "%%s%%n%%d Rifles");
    gBoxAnswers.push_back(IDYES);
    EXPECT_EQ(AutoRallyUnit(u, 0), 1);
    // The cost is 167 and not 367, so the earlier accepted 200 is not added in.
    EXPECT_EQ(gPendingMoraleCost, 167);
    EXPECT_NE(gShownBoxes.back().text.find("%s%n%d Rifles still"), std::string::npos) << gShownBoxes.back().text;
    order_ring_get(&o);
    EXPECT_EQ(o.letter, 'B');
    EXPECT_EQ(o.payload[1], 5);
}

TEST_F(Rally, AutomaticRallyNeverAsks)
{
    // A value that no rally here would produce, so that any write to the pending cost shows.
    gPendingMoraleCost = 77;
    U(u).morale = 50;  // (200 + 52) x 0.004 = 1.008 > 1.0
    size_t shown = gShownBoxes.size();
    EXPECT_EQ(AutoRallyUnit(u, 1), 1);
    U(u).morale = 49;
    // (196 + 52) x 0.004 = 0.992 fails, and the automatic path does not go on to try a paid level,
    // though k = 1 would pass.
    EXPECT_EQ(AutoRallyUnit(u, 1), 0);
    EXPECT_EQ(gShownBoxes.size(), shown);
    EXPECT_EQ(gPendingMoraleCost, 77);
    OrderRecord o;
    ASSERT_EQ(order_ring_count(), 1);
    order_ring_get(&o);
    EXPECT_EQ(o.letter, 'Y');
    EXPECT_EQ(o.payload[1], 0);
}
