/*
 * Checks how a unit finds its senior and immediate commanders, how their distance sets its command
 * levels, and how those levels blend the leader ratings. Orgs, units and leaders share the indexes
 * 0 to 3, so one chain of command serves the whole suite. The radius tests let
 * update_command_radius derive the levels from positions, while the rating tests write the levels
 * directly and need no positions. The last tests cover what the player is shown or asked.
 */
#include <gtest/gtest.h>

#include "data/battle_info.h"
#include "rules/commanders.h"
#include "rules_fixture.h"

// Orgs: 0 corps, 1 division, 2 brigade, 3 regiment; units 0 corps HQ,
// 1 division HQ, 2 brigade HQ, 3 the regiment. Leaders 0-3 lead them.
static OrgRecord gOrgs[4];
// One leader more than there are orgs: the fifth, rated 100, leads nobody until a test needs a
// rating above the cap of 99.
static LeaderRecord gLeaders[5];

class Commanders : public ::testing::Test {
protected:
    // The tables are static and the tests alter them, so each test starts from freshly filled
    // ones.
    void SetUp() override
    {
        make_fixture_world(30, 30);
        gBattleInfo.level = 3;
        GameOptions.play_level = 2;
        memset(gOrgs, 0, sizeof gOrgs);
        memset(gLeaders, 0, sizeof gLeaders);
        for (int o = 0; o < 4; o++) {
            gOrgs[o].org_id = 10 + o;
            gOrgs[o].org_level = o;
            gOrgs[o].corps_addr = 0;
            // The division names itself as its division and the brigade itself as its brigade, so
            // a lookup must not take an org's own index for a parent.
            gOrgs[o].division_addr = o >= 1 ? 1 : NO_NOTHING;
            gOrgs[o].brigade_addr = o >= 2 ? 2 : NO_NOTHING;
            gOrgs[o].leader_addr = o;
            gOrgs[o].hq_unit = o;
        }
        for (int l = 0; l < 5; l++) {
            gLeaders[l].leader_id = 100 + l;
            gLeaders[l].curr_health = 100;
            // Ratings run 20, 40, 60, 80, 100, so a blended result shows which leader it came
            // from.
            gLeaders[l].influence = gLeaders[l].leader_org_rating = gLeaders[l].loyalty = 20 + 20 * l;
        }
        gOrgTable = gOrgs;
        gNumOrgs = 4;
        gLeaderTable = gLeaders;
        gNumLeaders = 5;
        // The loop index is taken as the unit index, which holds only while the new world has no
        // units before these.
        for (int u = 0; u < 4; u++) {
            add_fixture_unit(0, T_INFANTRY, 2 + u, 10);
            gUnitDataTable[u].org_addr = u;
            gUnitDataTable[u].leader_addr = u;
        }
    }
    void place(int unit, int x, int y)
    {
        // Only the unit's own hexnum changes, so don't rely on the unit lists in gWorld after
        // this.
        gUnitDataTable[unit].hexnum = x * 100 + y;
    }
};

TEST_F(Commanders, SeniorAndImmediateByBattleScale)
{
    EXPECT_EQ(get_senior_commander_unit(3), 1);      // regiments: the division
    EXPECT_EQ(get_immediate_commander_unit(3), 2);   // and the brigade
    gBattleInfo.level = 2;
    EXPECT_EQ(get_senior_commander_unit(2), 0);      // brigades: the corps
    EXPECT_EQ(get_immediate_commander_unit(2), 1);   // and the division
    EXPECT_EQ(get_senior_commander_org_id(2), 0);    // corps_id not set in the fixture
    // An org whose parent index is itself has no commander.
    EXPECT_EQ(get_senior_commander_unit(0), NO_NOTHING);
}

TEST_F(Commanders, CommandRadiusLevelsByDistance)
{
    // The distances sit on both sides of each limit: up to 3 hexes both commanders give level 1,
    // from 4 to 8 only the senior counts, at level 2, and at 9 neither does.
    struct Case {
        int distance, senior, immediate;
    } cases[] = {{0, 1, 1}, {3, 1, 1}, {4, 2, 0}, {8, 2, 0}, {9, 0, 0}};
    for (const Case &c : cases) {
        place(3, 5, 10);
        place(1, 5, 10 + c.distance);
        place(2, 5, 10 + c.distance);
        update_command_radius();
        EXPECT_EQ(gUnitDataTable[3].senior_cmd_level, c.senior) << c.distance;
        EXPECT_EQ(gUnitDataTable[3].immediate_cmd_level, c.immediate) << c.distance;
    }
}

TEST_F(Commanders, CommandRadiusSkipsUnitsNotOnTheMap)
{
    place(3, 5, 10);
    place(1, 5, 11);
    gUnitDataTable[3].arrival_turn = 4;   // still to arrive
    // A stale level is planted so that the 0 below proves the update clears it, not merely leaves
    // it alone.
    gUnitDataTable[3].senior_cmd_level = 2;
    update_command_radius();
    EXPECT_EQ(gUnitDataTable[3].senior_cmd_level, 0);
    // Nor does an HQ still to arrive command anyone.
    gUnitDataTable[3].arrival_turn = 0;
    gUnitDataTable[1].arrival_turn = 4;
    update_command_radius();
    EXPECT_EQ(gUnitDataTable[3].senior_cmd_level, 0);
}

TEST_F(Commanders, BeginnerRatingsAreHealthScaledAndClamped)
{
    GameOptions.play_level = 0;
    // Both commanders are in range, yet at play level 0 they add nothing: a blend would lift the
    // organisation rating of 0 well above 1.
    gUnitDataTable[3].senior_cmd_level = gUnitDataTable[3].immediate_cmd_level = 1;
    gLeaders[3].curr_health = 59;   // 80 %
    gLeaders[3].influence = 50;
    gLeaders[3].leader_org_rating = 0;
    // Scaling comes before the clamp: 80 % of 200 is 160, cut to 99, whereas clamping first would
    // give 79.
    gLeaders[3].loyalty = 200;
    LeaderRecord *l = get_effective_leader_ratings(3);
    EXPECT_EQ(l->influence, 40);
    EXPECT_EQ(l->leader_org_rating, 1);
    EXPECT_EQ(l->loyalty, 99);
    EXPECT_EQ(health_scaled_rating(100, 0), 51);
    EXPECT_EQ(health_scaled_rating(77, 100), 77);
}

TEST_F(Commanders, BlendingTowardNearbyCommanders)
{
    // Own leader 80, senior (division, leader 1) 40, immediate brigade HQ
    // carries the commander of org 0 (leader 0, 20).
    gUnitDataTable[3].senior_cmd_level = 1;
    gUnitDataTable[3].immediate_cmd_level = 0;
    gUnitDataTable[1].formation = 0;
    LeaderRecord *l = get_effective_leader_ratings(3);
    EXPECT_EQ(l->leader_org_rating, 80 + (40 - 80) / 2);
    EXPECT_EQ(l->influence, 80);   // only organisation blends outside line
    gUnitDataTable[1].formation = 1;
    // Level 2 moves the rating a quarter of the way to the senior's, 80 to 70, where level 1 moves
    // it half.
    gUnitDataTable[3].senior_cmd_level = 2;
    l = get_effective_leader_ratings(3);
    EXPECT_EQ(l->influence, 80 + (40 - 80) / 4);

    gUnitDataTable[3].senior_cmd_level = 0;
    gUnitDataTable[3].immediate_cmd_level = 1;
    // The attachment names an org, by id and by index, and the ratings come from that org's
    // leader: 80 moves halfway to 20, giving 50.
    gUnitDataTable[2].attached_id = 10;
    gUnitDataTable[2].attached_addr = 0;
    l = get_effective_leader_ratings(3);
    EXPECT_EQ(l->loyalty, 80 + (20 - 80) / 2);
    // A unit carrying a commander takes nothing from the immediate one.
    gUnitDataTable[3].attached_id = 13;
    gUnitDataTable[3].attached_addr = 3;
    gOrgs[3].leader_addr = 4;   // leader 4: 100, clamped to 99
    l = get_effective_leader_ratings(3);
    EXPECT_EQ(l->loyalty, 99);
}

TEST_F(Commanders, ImmediateHqWithoutAttachedCommanderIsSkipped)
{
    // The level claims a commander in range, but the HQ carries none, so NO_NOTHING must not be
    // used as a table index.
    gUnitDataTable[3].immediate_cmd_level = 1;
    gUnitDataTable[2].attached_id = NO_NOTHING;
    gUnitDataTable[2].attached_addr = NO_NOTHING;
    LeaderRecord *l = get_effective_leader_ratings(3);
    EXPECT_EQ(l->loyalty, 80);
    EXPECT_EQ(fatal_boxes_shown(), 0);
}

TEST_F(Commanders, DisplayedRatingsHideAnUnknownEnemyCommander)
{
    gUnitDataTable[3].side = 1;
    gUnitDataTable[3].attached_id = 10;
    gUnitDataTable[3].attached_addr = 0;   // leader 0, 20
    gLeaders[0].known = 0;
    EXPECT_EQ(get_displayed_leader_ratings(3)->loyalty, 80);
    EXPECT_EQ(get_unit_leader_record(3)->loyalty, 80);
    // Being unknown masks only the display; the effective ratings use the attached commander
    // either way.
    EXPECT_EQ(get_effective_leader_ratings(3)->loyalty, 20);
    gLeaders[0].known = 1;
    EXPECT_EQ(get_displayed_leader_ratings(3)->loyalty, 20);
}

TEST_F(Commanders, WoundedLeaderIsAskedAboutBeforeAMove)
{
    gLeaders[3].curr_health = 61;
    EXPECT_EQ(check_leader_levels(3, 0), 1);
    EXPECT_TRUE(gShownBoxes.empty());
    gLeaders[3].curr_health = 60;
    // The answer has to be queued before the call, because the box is answered while the check
    // runs.
    gBoxAnswers.push_back(IDNO);
    EXPECT_EQ(check_leader_levels(3, 0), 0);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    gBoxAnswers.push_back(IDYES);
    EXPECT_EQ(check_leader_levels(3, 0), 1);
}
