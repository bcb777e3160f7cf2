// Replacement leaders: the six searches in their order and the generic leader.
#include "rules/casualties.h"
#include "rules/commanders.h"
#include "rules/leader_replacement.h"

#include "formulas_fixture.h"

// Orgs: 0 corps, 1 division, 2 brigade B1 (the post to fill), 3 its sibling
// B2, 4 brigade B3 of another division, 5 regiment R1 under B1.
constexpr int O_CORPS = 0, O_DIV = 1, O_B1 = 2, O_B2 = 3, O_B3 = 4, O_R1 = 5;
// Leaders: 0 B1's commander, 1 R1's commander, 2 in B1's pool, 3 in B2's
// pool, 4 in B3's pool, 5 without a post, 6 B2's commander, 7 B3's commander.
constexpr int L_B1 = 0, L_R1 = 1, L_POOL_B1 = 2, L_POOL_B2 = 3, L_POOL_B3 = 4, L_SPARE = 5;

// A rank's id is one more than its position in this table: Major has id 3 and position 2. build
// allows positions 0 to 2, which leaves the Captain at position 3 outside the range.
static RankRecord gRanks[4] = {{1, "General"}, {2, "Colonel"}, {3, "Major"}, {4, "Captain"}};
static BranchRecord gBranch[1];

// Every test calls build for itself and picks which sources of a replacement exist. build writes
// ids into orgs, units and leaders, and link_tables turns them into the table positions that the
// tests compare.
class Leaders : public FormulaBattle {
protected:
    int hit_unit = -1;

    // Each flag opens one of the first five searches; with all of them false only a new generic
    // leader remains. A leader_room of 0 sizes the table at its eight leaders, so the first
    // generic leader already makes it grow.
    void build(bool pool_b1, bool subordinate, bool pool_b2, bool pool_b3, bool spare, int leader_room = 0)
    {
        // Running the base set-up again lets a test call build several times, in a loop over cases
        // for instance, and start from the same map, globals and random seed each time.
        FormulaBattle::SetUp();
        memset(gBranch, 0, sizeof gBranch);
        gBranch[0].id = 1;
        snprintf(gBranch[0].name, sizeof gBranch[0].name, "Infantry");
        const char *words[4] = {"Corps", "Division", "Brigade", "Regiment"};
        for (int k = 0; k < 4; k++) {
            snprintf(gBranch[0].level_word[k], sizeof gBranch[0].level_word[k], "%s", words[k]);
            for (int s = 0; s < 2; s++) {
                // The limits exist twice, as table positions and as an id: max_rank_addr 2 and
                // max_rank 3 both mean the Major. Changing one without the other would make the
                // branch contradict itself.
                gBranch[0].min_rank_addr[s][k] = 0;
                gBranch[0].max_rank_addr[s][k] = 2;
                gBranch[0].max_rank[s][k] = 3;
            }
        }
        gBranchTable = gBranch;
        gNumBranches = 1;
        gRankTable = gRanks;
        gNumRanks = 4;
        for (UnitTypeRecord &t : gFixtureTypes) {
            t.branch_id = 1;
            t.branch_addr = 0;
        }
        alloc_org_table(6);
        gNumOrgs = 6;
        // The ids carry the hierarchy: R1 (1301) names brigade 1201, which makes it B1's
        // subordinate, while B2 shares division 1100 with B1 and B3 belongs to 1101. 99999 fills
        // the levels below an org's own.
        struct OrgIds { int id, level, corps, division, brigade; } ids[6] = {
            {1000, 0, 1000, 99999, 99999}, {1100, 1, 1000, 1100, 99999}, {1201, 2, 1000, 1100, 1201},
            {1202, 2, 1000, 1100, 1202},   {1203, 2, 1000, 1101, 1203},  {1301, 3, 1000, 1100, 1201}};
        for (int o = 0; o < 6; o++) {
            OrgRecord &org = gOrgTable[o];
            org.org_id = ids[o].id;
            org.org_level = ids[o].level;
            org.corps_id = ids[o].corps;
            org.division_id = ids[o].division;
            org.brigade_id = ids[o].brigade;
            org.unittype_id = 1;
            org.leader_id = org.second_leader_id = NO_NOTHING;
            for (int k = 0; k < 4; k++)
                org.pool_leader_id[k] = NO_NOTHING;
        }
        int count = 8;
        alloc_leader_table(leader_room ? leader_room : count);
        gNumLeaders = count;
        for (int l = 0; l < count; l++) {
            LeaderRecord &ld = gLeaderTable[l];
            ld.leader_id = 700 + l;
            snprintf(ld.name, sizeof ld.name, "Leader %d", l);
            ld.branch_id = 1;
            ld.rank_id = 2;
            ld.curr_health = 99;
            ld.leader_org_id = NO_NOTHING;
            ld.loyalty = ld.influence = ld.leader_org_rating = 50;
        }
        // Together with the next line this puts the two pool leaders at the ends of the allowed
        // range, position 2 here and position 0 for rank id 1.
        gLeaderTable[L_POOL_B2].rank_id = 3;  // fits (rank position 2)
        gLeaderTable[L_POOL_B3].rank_id = 1;
        gOrgTable[O_B1].leader_id = 700 + L_B1;
        gOrgTable[O_R1].leader_id = 700 + L_R1;
        gOrgTable[O_B2].leader_id = 706;
        gOrgTable[O_B3].leader_id = 707;
        // The three pools use slots 1, 0 and 3, so a search that looked only at the first slot of
        // a pool would miss two of the candidates.
        gOrgTable[O_B1].pool_leader_id[1] = pool_b1 ? 700 + L_POOL_B1 : NO_NOTHING;
        gOrgTable[O_B2].pool_leader_id[0] = pool_b2 ? 700 + L_POOL_B2 : NO_NOTHING;
        gOrgTable[O_B3].pool_leader_id[3] = pool_b3 ? 700 + L_POOL_B3 : NO_NOTHING;
        // One point below full health is enough to rule out R1's commander for promotion. He keeps
        // his post, so that post needs no successor in these cases.
        if (!subordinate)
            gLeaderTable[L_R1].curr_health = 98;
        // a pool leader left out of his pool is in hospital, so no search finds him
        gLeaderTable[L_SPARE].sent_to_hospital = spare ? 0 : 1;
        // A leader taken out of his pool has no post either. Without the hospital mark the fifth
        // search could pick him, and the generic leader would not be reached.
        gLeaderTable[L_POOL_B1].sent_to_hospital = pool_b1 ? 0 : 1;
        gLeaderTable[L_POOL_B2].sent_to_hospital = pool_b2 ? 0 : 1;
        gLeaderTable[L_POOL_B3].sent_to_hospital = pool_b3 ? 0 : 1;
        // units: the hit brigade and the HQ units of its two fellow brigades
        hit_unit = add_fixture_unit(0, T_INFANTRY, 3, 3);
        int b2 = add_fixture_unit(0, T_INFANTRY, 4, 4);
        int b3 = add_fixture_unit(0, T_INFANTRY, 6, 6);
        gUnitDataTable[hit_unit].org_id = 1201;
        gUnitDataTable[hit_unit].leader_id = 700 + L_B1;
        gUnitDataTable[b2].org_id = 1202;
        gUnitDataTable[b3].org_id = 1203;
        for (int u = 0; u < gNumUnits; u++)
            gUnitDataTable[u].attached_id = NO_NOTHING;
        // This has to follow the last id written above. The tests read leader_addr and
        // pool_leader_addr, which build does not set itself.
        link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
    }

    // The counts go to zero along with the shrunken tables, so that nothing walks one-entry tables
    // as if they still held six orgs and eight leaders.
    void TearDown() override
    {
        alloc_org_table(1);
        alloc_leader_table(1);
        gNumOrgs = gNumLeaders = 0;
        FormulaBattle::TearDown();
    }

    // The leader is looked up afresh on each call. A reference kept from an earlier call may
    // dangle once a new leader has made the table grow.
    const LeaderRecord &b1_leader() { return gLeaderTable[gOrgTable[O_B1].leader_addr]; }
};

// Each row closes the source that won in the row above, so the expected leader moves one search
// down. Rows must therefore keep their order of flags to prove the order of the searches.
TEST_F(Leaders, TheSixSearchesInTurn)
{
    struct Case {
        const char *what;
        bool pool_b1, sub, pool_b2, pool_b3, spare;
        int expected;  // leader index, or -1 for a new generic leader
    } cases[] = {
        {"own pool", true, true, true, true, true, L_POOL_B1},
        {"promoted from a regiment", false, true, true, true, true, L_R1},
        {"a sibling brigade's pool", false, false, true, true, true, L_POOL_B2},
        {"a pool of the same level", false, false, false, true, true, L_POOL_B3},
        {"a leader without a post", false, false, false, false, true, L_SPARE},
        {"a generic leader", false, false, false, false, false, -1},
    };
    for (const Case &c : cases) {
        build(c.pool_b1, c.sub, c.pool_b2, c.pool_b3, c.spare);
        // With -1 for the org, the post is found through the unit; the promotion test passes the
        // org and -1 for the unit instead.
        EXPECT_EQ(find_new_leader_for_org(-1, hit_unit), 0);
        int got = gOrgTable[O_B1].leader_addr;
        if (c.expected >= 0) {
            EXPECT_EQ(got, c.expected) << c.what;
        } else {
            EXPECT_EQ(got, 8) << c.what;
            EXPECT_STREQ(b1_leader().name, "Brigade Leader #0");
        }
        EXPECT_EQ(gUnitDataTable[hit_unit].leader_id, b1_leader().leader_id) << c.what;
        EXPECT_EQ(b1_leader().leader_org_id, 1201) << c.what;
        // A leader who came from a pool must have left it, or he could be appointed a second time.
        // Slots without an id are skipped.
        for (int o = 0; o < gNumOrgs; o++)
            for (int k = 0; k < 4; k++) {
                if (gOrgTable[o].pool_leader_id[k] != NO_NOTHING) {
                    EXPECT_NE(gOrgTable[o].pool_leader_addr[k], got) << c.what << ": still in a pool";
                }
            }
    }
}

TEST_F(Leaders, APromotedLeaderLeavesAPostThatIsFilledToo)
{
    build(false, true, false, false, false);
    find_new_leader_for_org(O_B1, -1);
    EXPECT_EQ(gOrgTable[O_B1].leader_addr, L_R1);
    int r1 = gOrgTable[O_R1].leader_addr;
    // This must stop the test on failure, because the next line uses r1 as an index. The eight
    // leaders of build occupy 0 to 7, so 8 or more means a new one.
    ASSERT_GE(r1, 8);
    EXPECT_STREQ(gLeaderTable[r1].name, "Regiment Leader #0");
}

TEST_F(Leaders, GenericLeadersAndAFullTable)
{
    build(false, false, false, false, false);
    rt_srand(5);
    int first = create_generic_leader(O_B3);
    int second = create_generic_leader(O_B3);
    // The reference is taken after both creations, since either may move the table, and it is last
    // used before the loop below makes the table grow again.
    const LeaderRecord &g = gLeaderTable[first];
    EXPECT_STREQ(g.name, "Brigade Leader #0");
    EXPECT_STREQ(gLeaderTable[second].name, "Brigade Leader #1");
    EXPECT_STREQ(g.unit_name, "Infantry");
    EXPECT_EQ(g.rank_id, 3);
    // Only the sum of the three ratings is fixed, not how it is split among them, so the test
    // holds for other seeds too.
    EXPECT_EQ(g.influence + g.leader_org_rating + g.loyalty, 150);
    EXPECT_EQ(g.curr_health, 99);
    EXPECT_EQ(g.out_of_campaign, 1);
    EXPECT_LT(g.portrait, 20);
    EXPECT_NE(g.leader_id, gLeaderTable[second].leader_id);
    // a battle sized at its leaders plus a few: the table grows beyond that
    for (int i = 0; i < 60; i++)
        ASSERT_NE(create_generic_leader(O_B3), NO_NOTHING);
    // Two leaders were made before the loop and 60 in it. Their names count from #0, so the 62nd
    // is #61.
    EXPECT_EQ(gNumLeaders, 8 + 62);
    EXPECT_GE(gLeaderTableRoom, gNumLeaders);
    EXPECT_STREQ(gLeaderTable[gNumLeaders - 1].name, "Brigade Leader #61");
}

TEST_F(Leaders, AtTheLeaderLimitThePostKeepsItsCommander)
{
    build(false, false, false, false, false, KAZ_MAX_LEADERS);
    // The filler leaders belong to the other side and have no rank, so none of them can be taken
    // for B1. Their ids start at 808, clear of 700 to 707.
    for (int l = 8; l < KAZ_MAX_LEADERS; l++) {
        gLeaderTable[l].leader_id = 800 + l;
        gLeaderTable[l].side = 1;
        gLeaderTable[l].rank_id = NO_NOTHING;
    }
    gNumLeaders = KAZ_MAX_LEADERS;
    EXPECT_EQ(create_generic_leader(O_B1), NO_NOTHING);
    EXPECT_EQ(gNumLeaders, KAZ_MAX_LEADERS);
    find_new_leader_for_org(-1, hit_unit);
    EXPECT_EQ(gOrgTable[O_B1].leader_id, 700 + L_B1);
}

TEST_F(Leaders, AForcedHitOnACasualtyBringsTheReplacement)
{
    build(true, true, true, true, true);
    ForceLeaderHit = 1;
    CurrentPlayer = 0;
    gLeaderTable[L_B1].curr_health = 10;
    // the first seed whose wound roll (the second roll) kills him
    uint32_t seed = 1;
    // This mirrors the order of random rolls in apply_casualties: the first is thrown away and the
    // second, modulo 130, kills at 10 or more, the leader's health. Another roll ahead of the
    // wound would make the chosen seed wrong.
    for (;; seed++) {
        rt_srand(seed);
        rt_rand();
        if (rt_rand() % 130 >= 10)
            break;
    }
    rt_srand(seed);
    int total = 0;
    int men = gUnitDataTable[hit_unit].men;
    EXPECT_EQ(apply_casualties(hit_unit, 0.1, 0, NO_NOTHING, 0, &total), L_B1);
    EXPECT_GT(total, 0);
    EXPECT_EQ(gUnitDataTable[hit_unit].men, men - total);
    EXPECT_EQ(gLeaderTable[L_B1].curr_health, 0);
    EXPECT_EQ(gOrgTable[O_B1].leader_addr, L_POOL_B1);
    EXPECT_EQ(gUnitDataTable[hit_unit].leader_addr, L_POOL_B1);
    EXPECT_EQ(gOrgTable[O_B1].pool_leader_id[1], NO_NOTHING);
    // the same seed repeats the same result
    build(true, true, true, true, true);
    // build has cleared ForceLeaderHit and restored the leader's health, so both must be set again
    // before the seed is replayed.
    ForceLeaderHit = 1;
    gLeaderTable[L_B1].curr_health = 10;
    rt_srand(seed);
    int again = 0;
    apply_casualties(hit_unit, 0.1, 0, NO_NOTHING, 0, &again);
    EXPECT_EQ(again, total);
    EXPECT_EQ(gOrgTable[O_B1].leader_addr, L_POOL_B1);
    ForceLeaderHit = 0;
}

// Every route that ends in a new generic leader may move the leader table
// (it grows by realloc); what the route writes and reads afterwards must be
// in the new table. The table starts full, with a block allocated behind
// it so that it cannot grow in place.
TEST_F(Leaders, ALeaderTableThatGrowsOnTheWayIsReadAfresh)
{
    struct Case {
        const char *route;
        bool subordinate;           // the regiment's leader can be promoted
        const char *generic_name;   // the leader made to fill the last post
        int new_commander;          // of B1: -1 for the generic leader
    } cases[] = {
        {"check_leader_levels", false, "Brigade Leader #0", -1},
        {"apply_casualties", false, "Brigade Leader #0", -1},
        {"promotion", true, "Regiment Leader #0", L_R1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.route);
        build(false, c.subordinate, false, false, false, 8);
        ASSERT_EQ(gLeaderTableRoom, gNumLeaders);
        // A fresh block for the table with another one right behind it.
        LeaderRecord *table = static_cast<LeaderRecord *>(malloc(sizeof(LeaderRecord) * gLeaderTableRoom));
        void *fence = malloc(sizeof(LeaderRecord) * gLeaderTableRoom);
        memcpy(table, gLeaderTable, sizeof(LeaderRecord) * gLeaderTableRoom);
        // The old block is released only after its records were copied. The replacement comes from
        // malloc because the leader table grows by realloc.
        free(gLeaderTable);
        gLeaderTable = table;
        // This reference is valid only until the route runs, which may move the table; the checks
        // afterwards index gLeaderTable again. The ratings of 80 tell this leader from the others,
        // who all have 50.
        LeaderRecord &wounded = gLeaderTable[L_B1];
        wounded.influence = wounded.leader_org_rating = wounded.loyalty = 80;
        std::string route = c.route;
        if (route == "check_leader_levels") {
            wounded.curr_health = 50;
            gBoxAnswers.push_back(IDYES);
            EXPECT_EQ(check_leader_levels(hit_unit, 0), 1);
        } else if (route == "apply_casualties") {
            ForceLeaderHit = 1;
            wounded.curr_health = 1;
            int total = 0;
            EXPECT_EQ(apply_casualties(hit_unit, 0.1, 0, NO_NOTHING, 0, &total), L_B1);
            ForceLeaderHit = 0;
        } else {
            find_new_leader_for_org(-1, hit_unit);
        }
        free(fence);

        // Each route creates exactly one leader, at index 8. In the promotion case he fills R1's
        // post, because L_R1 has moved up to B1.
        ASSERT_EQ(gNumLeaders, 9);
        ASSERT_GT(gLeaderTableRoom, 8);
        const LeaderRecord &generic = gLeaderTable[8];
        EXPECT_STREQ(generic.name, c.generic_name);
        EXPECT_EQ(generic.curr_health, 99);
        int commander = c.new_commander >= 0 ? c.new_commander : 8;
        EXPECT_EQ(gOrgTable[O_B1].leader_addr, commander);
        EXPECT_EQ(gOrgTable[O_B1].leader_id, gLeaderTable[commander].leader_id);
        EXPECT_EQ(gUnitDataTable[hit_unit].leader_id, gLeaderTable[commander].leader_id);
        EXPECT_EQ(gUnitDataTable[hit_unit].leader_addr, commander);
        EXPECT_EQ(gLeaderTable[commander].leader_org_id, 1201);
        EXPECT_EQ(gLeaderTable[commander].assigned, 1);
        if (c.subordinate) {
            EXPECT_EQ(gOrgTable[O_R1].leader_addr, 8);
            EXPECT_EQ(generic.leader_org_id, 1301);
        }
        // The ratings of the new commander, not those of the wounded one.
        EXPECT_EQ(get_effective_leader_ratings(hit_unit)->loyalty, 50);
        // The old records came along unchanged.
        EXPECT_STREQ(gLeaderTable[L_B1].name, "Leader 0");
        EXPECT_EQ(gLeaderTable[L_B1].loyalty, 80);
        EXPECT_EQ(gLeaderTable[L_B1].leader_id, 700 + L_B1);
        if (route == "apply_casualties") {
            // No seed is chosen for this route, so the wound may kill or spare him. With 1 point
            // of health he ends at 0 or 1, and only a survivor goes to hospital.
            EXPECT_LE(gLeaderTable[L_B1].curr_health, 1);
            EXPECT_EQ(gLeaderTable[L_B1].hit, 1);
            EXPECT_EQ(gLeaderTable[L_B1].sent_to_hospital, gLeaderTable[L_B1].curr_health > 0 ? 1 : 0);
        }
    }
}
