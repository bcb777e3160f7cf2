/*
 * Checks that deleting a unit record closes the gap in the unit table and that every tested holder
 * of a unit number follows. Units are named by their index, so those above the removed one drop by
 * one, and the hex lists, HQ links, current selections and queued orders must change with them.
 * The id and strength in a record travel with it, which lets a test tell who a renumbered unit
 * used to be.
 */
#include <gtest/gtest.h>

#include "rules/last_removed_unit.h"
#include "rules/order_bus.h"
#include "rules/order_targets.h"
#include "rules/unit_removal.h"
#include "rules_fixture.h"

// Five units, each the HQ unit of its own regiment; unit 2 carries the
// brigade commander of org 5 and unit 4 that of org 6. Units 1 and 3 share
// a hex.
class UnitRemoval : public ::testing::Test {
protected:
    OrgRecord orgs[7] = {};
    struct Start {
        int side, x, y;
    };
    static constexpr Start kUnits[5] = {{0, 2, 2}, {0, 3, 3}, {1, 5, 5}, {0, 3, 3}, {1, 8, 8}};

    void SetUp() override
    {
        make_fixture_world(12, 12);
        init_order_bus();
        drop_undo_chance();
        for (const Start &s : kUnits)
            add_fixture_unit(s.side, T_INFANTRY, s.x, s.y);
        // Org ids run from 10 to 16, apart from the indices 0 to 6, so mixing up the two shows.
        for (int o = 0; o < 7; o++) {
            orgs[o].org_id = 10 + o;
            orgs[o].leader_id = orgs[o].second_leader_id = NO_NOTHING;
            for (int k = 0; k < 4; k++)
                orgs[o].pool_leader_id[k] = NO_NOTHING;
            orgs[o].corps_id = orgs[o].division_id = orgs[o].brigade_id = NO_NOTHING;
            orgs[o].org_level = o < 5 ? ORG_REGIMENT : BRIGADE;
        }
        for (int u = 0; u < 5; u++) {
            gUnitDataTable[u].org_id = 10 + u;
            gUnitDataTable[u].men = 100 + u;
            gUnitDataTable[u].leader_id = NO_NOTHING;
        }
        gUnitDataTable[2].attached_id = 15;
        gUnitDataTable[4].attached_id = 16;
        gOrgTable = orgs;
        gNumOrgs = 7;
        // Linking turns ids into indices, so the tables and ids must be filled first: org id 12
        // becomes index 2.
        link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable,
                    gBranchTable);
        memset(&gLastRemovedUnit, 0, sizeof gLastRemovedUnit);
    }
    void TearDown() override
    {
        // The array belongs to the fixture object and dies with it, so the global pointer must not
        // outlast the test.
        gOrgTable = nullptr;
        gNumOrgs = 0;
        gEditMode = 0;
    }
};

// Whatever record goes, the others keep their order, every hex lists its
// units by their new numbers and every HQ link names the unit of its org.
TEST_F(UnitRemoval, EveryHolderFollowsTheNewNumbers)
{
    for (int removed = 0; removed < 5; removed++) {
        SCOPED_TRACE(removed);
        // Each round needs all five units again, as the round before deleted one.
        SetUp();
        CurrentUnit = 3;
        EnemyUnit = 2;
        delete_unit_record(removed);
        ASSERT_EQ(gNumUnits, 4);
        for (int u = 0; u < 4; u++) {
            // With unit 2 removed, new number 2 was 3, while 1 is still 1.
            int was = u < removed ? u : u + 1;
            const UnitDataRecord &rec = gUnitDataTable[u];
            EXPECT_EQ(rec.unit_id, was + 1);
            EXPECT_EQ(rec.org_addr, was);
            const WorldHexCell &cell = gWorld[kUnits[was].x][kUnits[was].y];
            bool listed = false;
            for (int k = 0; k < cell.num_units; k++)
                listed = listed || cell.units[k] == u;
            EXPECT_TRUE(listed) << "unit " << u;
        }
        const WorldHexCell &left = gWorld[kUnits[removed].x][kUnits[removed].y];
        EXPECT_EQ(left.num_units, removed == 1 || removed == 3 ? 1 : 0);
        for (int o = 0; o < 7; o++) {
            int holder = o < 5 ? o : o == 5 ? 2 : 4;
            // With unit 2 removed, orgs 2 and 5 lose their HQ unit, and org 6 goes from 4 to 3.
            int want = holder == removed ? NO_NOTHING : holder > removed ? holder - 1 : holder;
            EXPECT_EQ(orgs[o].hq_unit, want) << "org " << o;
        }
        EXPECT_EQ(CurrentUnit, removed == 3 ? -1 : removed < 3 ? 2 : 3);
        EXPECT_EQ(EnemyUnit, removed == 2 ? -1 : removed < 2 ? 1 : 2);
        EXPECT_EQ(gLastRemovedUnit.unit_id, removed + 1);
        EXPECT_EQ(gLastRemovedUnit.men, 100 + removed);
    }
}

TEST_F(UnitRemoval, QueuedOrdersFollowAndTheRemovedUnitsOrdersAreSkipped)
{
    post_order(build_move_order(4, 707, 0, 1));
    post_order(build_move_order(2, 606, 0, 1));
    post_order(build_attach_commander_order(1, 3, 5, 1));
    post_order(build_attack_order(4, 505, 0, 0, 0, 0, 0, 0, 0));
    post_order(build_end_turn_order(1));
    delete_unit_record(2);
    OrderRecord o;
    order_ring_get(&o);
    EXPECT_EQ(o.letter, 'M');
    EXPECT_EQ(o.unit, 3);
    EXPECT_EQ(o.payload[0], 3);
    EXPECT_EQ(o.payload[1], 707);
    order_ring_get(&o);
    // The order keeps its place in the ring and its unit becomes -1, so later reads stay in step.
    EXPECT_EQ(o.unit, -1);
    EXPECT_EQ(o.payload[0], -1);
    order_ring_get(&o);
    EXPECT_EQ(o.letter, 'C');
    EXPECT_EQ(o.unit, 2);
    // Unit 3 becomes 2 below, but 1 lies under the removed number and stays.
    EXPECT_EQ(o.payload[0], 1);
    EXPECT_EQ(o.payload[1], 2);
    EXPECT_EQ(o.payload[2], 5);   // an org, not a unit
    order_ring_get(&o);
    EXPECT_EQ(o.letter, 'A');
    EXPECT_EQ(o.payload[0], 3);
    EXPECT_EQ(o.payload[1], 505);
    EXPECT_EQ(o.unit, 0);
    order_ring_get(&o);
    EXPECT_EQ(o.letter, 'T');
    EXPECT_EQ(o.payload[0], 1);

    // Dispatched, the removed unit's move runs for nobody.
    post_order(build_move_order(2, 606, 0, 1));
    // Five reads emptied the ring, so the move just posted is the one order dispatched below.
    delete_unit_record(2);
    dispatch_orders();
    for (int u = 0; u < gNumUnits; u++)
        EXPECT_NE(gUnitDataTable[u].hexnum, 606) << u;
    EXPECT_EQ(gWorld[6][6].num_units, 0);
}

TEST_F(UnitRemoval, TheEditorKeepsNoCopyAndUndoEnds)
{
    post_order(build_move_order(0, 202, 0, 0));
    // Undo must be open first, or the 0 checked after the removal would prove nothing.
    ASSERT_EQ(undo_available, 1);
    gEditMode = 1;
    delete_unit_record(4);
    EXPECT_EQ(undo_available, 0);
    // SetUp cleared the copy, so 0 shows nothing was written; unit 4's record would have left 5.
    EXPECT_EQ(gLastRemovedUnit.unit_id, 0);
    EXPECT_EQ(gNumUnits, 4);
    EXPECT_EQ(gWorld[8][8].num_units, 0);
}
