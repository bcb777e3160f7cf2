/*
 * Drives the order queue from end to end: builders make a record, posting stamps it and puts it on
 * the ring, and a dispatch takes the records off in order and runs them against the fixture's
 * units and hexes. The tests share the global world, ring, busy flag and undo state, so the
 * fixture resets these before each one. Orders built with a last argument of 0 are tentative and
 * can be undone until something later ends that chance; those built with 1 are final.
 */
#include <gtest/gtest.h>

#include "rules/order_bus.h"
#include "rules/order_executors.h"
#include "rules/order_targets.h"
#include "rules/unit_removal.h"
#include "rules_fixture.h"

// Posting copies this value into the record through the clock hook, so a test picks the stamp by
// setting it before it posts.
static uint32_t gFixedStamp = 1234;
static uint32_t fixed_clock() { return gFixedStamp; }

class OrderBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        make_fixture_world(12, 12);
        init_order_bus();
        drop_undo_chance();
        gOrderClockHook = fixed_clock;
        // A 1 left here would make dispatch_orders return 1 at once and leave the queue untouched.
        dispatch_busy = 0;
    }
    void TearDown() override { gOrderClockHook = nullptr; }
};

TEST_F(OrderBus, EachBuilderMakesThePayloadOfItsLetter)
{
    // payload_bytes leaves out the 16-byte header, so a move order measures 12 + 16 = 28. echo
    // follows the builder's last argument: 1 gives 2, 0 gives 0.
    struct Case {
        OrderRecord order;
        int payload_bytes;
        int echo;
    } cases[] = {
        {build_move_order(3, 405, 7, 1), 12, 2},
        {build_formation_order(3, 0), 4, 0},
        {build_attack_order(3, 405, 2, 0, 0, 0, 0, 0, 1), 36, 2},
        {build_dig_in_order(3, 1040, 0, 1), 12, 2},
        {build_rest_order(3, 1041, 1, 0), 12, 0},
        {build_rally_order(3, 2, 1), 8, 2},
        {build_auto_rally_order(3, 2, 1), 8, 2},
        {build_attach_commander_order(3, 4, 5, 0), 12, 0},
        {build_end_turn_order(1), 4, 2},
        {build_leave_map_order(3, 1), 4, 2},
        {build_setup_screen_order(2, 0, 1), 12, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(order_length(c.order.letter), c.payload_bytes + 16) << c.order.letter;
        EXPECT_EQ(c.order.echo, c.echo) << c.order.letter;
        // Words past the letter's payload stay 0.
        for (int w = c.payload_bytes / 4; w < 9; w++)
            EXPECT_EQ(c.order.payload[w], 0) << c.order.letter << " word " << w;
    }
    EXPECT_EQ(build_setup_screen_order(0, 0, 0).unit, NO_NOTHING);
    EXPECT_EQ(build_attack_order(3, 1, 0, 0, 0, 0, 0, 0, 0).unit, 0);
    // With a last argument of 1 the record's unit is the second argument, 4, and not the first, 3.
    EXPECT_EQ(build_attach_commander_order(3, 4, 5, 1).unit, 4);
    // N has a length, 4 + 16, although posting refuses it; Q has none and gives -1. The two stand
    // for the two ways a letter can be turned away.
    EXPECT_EQ(order_length('N'), 20);
    EXPECT_EQ(order_length('Q'), -1);
}

TEST_F(OrderBus, PostStampsAndMeasuresTheRecord)
{
    post_order(build_rest_order(0, 1040, 1, 1));
    OrderRecord got;
    order_ring_get(&got);
    EXPECT_EQ(got.letter, 'R');
    EXPECT_EQ(got.marker, 255);
    EXPECT_EQ(got.stamp, 1234u);
    EXPECT_EQ(got.length, 28);
    // Reading an empty ring is allowed and hands back letter 0, which serves as the end mark.
    order_ring_get(&got);
    EXPECT_EQ(got.letter, 0);
}

TEST_F(OrderBus, LettersOutsideTheTableOrNotAcceptedNeverRun)
{
    OrderRecord n = build_rest_order(0, 0, 0, 1);
    n.letter = 'N';
    post_order(n);
    n.letter = 'Q';
    post_order(n);
    // No dispatch has run, so an empty ring means both records were dropped at posting.
    EXPECT_TRUE(order_ring_empty());
}

TEST_F(OrderBus, QueueKeepsEveryOrderInOrderPastItsFirstRoom)
{
    // The records go straight onto the ring and are only read back, never run, so the unit numbers
    // need not exist. The first payload word carries i and shows up any loss or swap.
    for (int i = 0; i < 350; i++) {
        OrderRecord r = build_move_order(i, i, 0, 1);
        order_ring_put(&r, local_player_number);
    }
    EXPECT_EQ(order_ring_count(), 350);
    for (int i = 0; i < 350; i++) {
        OrderRecord got;
        order_ring_get(&got);
        ASSERT_EQ(got.letter, 'M');
        ASSERT_EQ(got.payload[0], i);
    }
    EXPECT_TRUE(order_ring_empty());
}

TEST_F(OrderBus, HundredFiftyOrdersBeforeADispatchAllRunInOrder)
{
    // Columns and rows both stay within 1 to 10. Units 100 apart share a hex, such as 0 and 100 at
    // column 1, row 1, and are on the same side because their numbers have the same parity.
    for (int i = 0; i < 150; i++)
        add_fixture_unit(i % 2, T_INFANTRY, 1 + i % 10, 1 + i / 10 % 10);
    for (int i = 0; i < 150; i++)
        post_order(build_auto_rally_order(i, 1, 1));
    EXPECT_EQ(dispatch_orders(), 0);
    for (int i = 0; i < 150; i++)
        ASSERT_EQ(gUnitDataTable[i].morale_history, 4) << i;
    EXPECT_EQ(CurrentUnit, 149);   // the last posted ran last
    EXPECT_TRUE(order_ring_empty());
}

TEST_F(OrderBus, NestedDispatchDoesNothing)
{
    add_fixture_unit(0, T_INFANTRY, 2, 2);
    post_order(build_auto_rally_order(0, 1, 1));
    // Setting the flag by hand imitates a call from inside a running order. The inner call must
    // return 1 and keep the record for later.
    dispatch_busy = 1;
    EXPECT_EQ(dispatch_orders(), 1);
    EXPECT_EQ(order_ring_count(), 1);
    dispatch_busy = 0;
}

TEST_F(OrderBus, TentativeMoveIsUndoneExactly)
{
    int u = add_fixture_unit(0, T_INFANTRY, 2, 2, 6);
    UnitDataRecord before = gUnitDataTable[u];
    post_order(build_move_order(u, 204, 0, 0));
    // The chance to undo exists from the moment of posting, before the order has run.
    EXPECT_EQ(undo_available, 1);
    dispatch_orders();
    // Hex numbers are column * 100 + row, so 204 is gWorld[2][4].
    ASSERT_EQ(gUnitDataTable[u].hexnum, 204);
    EXPECT_EQ(gWorld[2][4].num_units, 1);
    undo_last_order();
    EXPECT_EQ(memcmp(&gUnitDataTable[u], &before, sizeof before), 0);
    EXPECT_EQ(gWorld[2][2].num_units, 1);
    EXPECT_EQ(gWorld[2][4].num_units, 0);
    EXPECT_EQ(undo_available, 0);
}

TEST_F(OrderBus, UndoOfAnAttachmentRestoresBothUnits)
{
    // Static, because gOrgTable still points here after the test returns.
    static OrgRecord orgs[2];
    memset(orgs, 0, sizeof orgs);
    orgs[0].org_id = 10;
    orgs[1].org_id = 11;
    for (OrgRecord &o : orgs)
        o.leader_addr = o.hq_unit = o.corps_addr = o.division_addr = o.brigade_addr = NO_NOTHING;
    gOrgTable = orgs;
    gNumOrgs = 2;
    int from = add_fixture_unit(0, T_INFANTRY, 2, 2);
    int to = add_fixture_unit(0, T_CAVALRY, 3, 3);
    gUnitDataTable[from].attached_id = 11;
    gUnitDataTable[from].attached_addr = 1;
    UnitDataRecord a = gUnitDataTable[from], b = gUnitDataTable[to];
    post_order(build_attach_commander_order(from, to, 1, 0));
    dispatch_orders();
    ASSERT_EQ(gUnitDataTable[to].attached_id, 11);
    ASSERT_EQ(gUnitDataTable[from].attached_id, NO_NOTHING);
    ASSERT_EQ(orgs[1].hq_unit, to);
    undo_last_order();
    EXPECT_EQ(memcmp(&gUnitDataTable[from], &a, sizeof a), 0);
    EXPECT_EQ(memcmp(&gUnitDataTable[to], &b, sizeof b), 0);
    // hq_unit was NO_NOTHING before the order, so the undo has to set it to the old unit and not
    // merely put back its earlier value.
    EXPECT_EQ(orgs[1].hq_unit, from) << "the commander's organisation is back at his old unit";
}

TEST_F(OrderBus, UndoChanceEndsWithLaterOrdersPhasesAndDeletions)
{
    int u = add_fixture_unit(0, T_INFANTRY, 2, 2);
    add_fixture_unit(0, T_INFANTRY, 5, 5);
    // A later order commits the pending one; it is not run a second time.
    post_order(build_move_order(u, 203, 0, 0));
    dispatch_orders();
    // Taken after the tentative move has been paid for; running that move again would lower it.
    int points = gUnitDataTable[u].move_points;
    post_order(build_auto_rally_order(1, 0, 1));
    // Posting the second order is enough to end the chance; its dispatch comes afterwards.
    EXPECT_EQ(undo_available, 0);
    dispatch_orders();
    EXPECT_EQ(gUnitDataTable[u].move_points, points);
    EXPECT_EQ(gUnitDataTable[u].hexnum, 203);

    // The end of a phase drops it.
    post_order(build_move_order(u, 204, 0, 0));
    dispatch_orders();
    post_order(build_end_turn_order(0));
    dispatch_orders();
    gShownBoxes.clear();
    undo_last_order();
    EXPECT_EQ(gUnitDataTable[u].hexnum, 204);

    // A deletion renumbers the records: the snapshot must not be written.
    gUnitDataTable[1].move_points = 6;
    post_order(build_move_order(1, 504, 0, 0));
    dispatch_orders();
    // Removing record 0 moves the second unit from index 1 to index 0, while the pending undo was
    // made for index 1.
    delete_unit_record(0);
    ASSERT_EQ(gNumUnits, 1);
    undo_last_order();
    // The unit keeps its new hex 504 instead of going back to 505, and its id 2 shows that it is
    // the survivor.
    EXPECT_EQ(gUnitDataTable[0].hexnum, 504);
    EXPECT_EQ(gUnitDataTable[0].unit_id, 2);
}

TEST_F(OrderBus, TheSameStampReplaysTheSameRolls)
{
    GameOptions.play_level = 1;   // intermediate: losses are rolled
    set_effect(1, 1, 0, 5, 5);    // every step rolls five times for each loss
    int u = add_fixture_unit(0, T_INFANTRY, 1, 1, 12);
    UnitDataRecord start = gUnitDataTable[u];
    // Each run must start from the same position. Restoring the unit record does not touch the
    // hexes, so their unit lists are rebuilt by hand: the start hex holds the unit again and the
    // destination is emptied.
    auto run = [&](uint32_t stamp) {
        gUnitDataTable[u] = start;
        gWorld[1][1].num_units = 1;
        gWorld[1][1].units[0] = u;
        gWorld[1][9].num_units = 0;
        gFixedStamp = stamp;
        post_order(build_move_order(u, 109, 0, 1));
        dispatch_orders();
        return std::make_pair(gUnitDataTable[u].organization, gUnitDataTable[u].health);
    };
    auto first = run(99);
    EXPECT_EQ(gUnitDataTable[u].hexnum, 109);
    // Proves that losses did occur; without them, equal results for equal stamps would mean
    // nothing.
    EXPECT_LT(first.first, 80);
    EXPECT_EQ(run(99), first);
    bool differs = false;
    // Two stamps can give the same losses by chance, so up to five others are tried and one
    // difference is enough.
    for (uint32_t s = 1; s < 6 && !differs; s++)
        differs = run(s * 7919) != first;
    EXPECT_TRUE(differs);
}

TEST_F(OrderBus, UndoWithNothingPendingChangesNothing)
{
    int u = add_fixture_unit(0, T_INFANTRY, 2, 2);
    UnitDataRecord before = gUnitDataTable[u];
    undo_last_order();
    EXPECT_EQ(memcmp(&gUnitDataTable[u], &before, sizeof before), 0);
}

TEST_F(OrderBus, RallyCostsArmyMoraleAndReformsTheUnit)
{
    int u = add_fixture_unit(0, T_INFANTRY, 2, 2);
    gUnitDataTable[u].state = 2;
    gUnitDataTable[u].retreat_mode = 1;
    gArmyMoralePoints[0] = 1000;
    post_order(build_rally_order(u, 3, 1));
    dispatch_orders();
    // An amount of 3 costs 500 * 3 / 10 = 150 points, leaving 850.
    EXPECT_EQ(gArmyMoralePoints[0], 1000 - 500 * 3 / 10);
    EXPECT_EQ(gUnitDataTable[u].state, 0);
    EXPECT_EQ(gUnitDataTable[u].retreat_mode, 0);
    EXPECT_EQ(gUnitDataTable[u].morale_history, 12);
    EXPECT_EQ(gUnitDataTable[u].move_points, 0);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].caption, "Out of Flee");
    // The message uses the unit's id, which is 1 for the record at index 0.
    EXPECT_NE(gShownBoxes[0].text.find("Unit 1 has rallied"), std::string::npos);
    // The automatic rally keeps the state and says nothing.
    gUnitDataTable[u].state = 1;
    post_order(build_auto_rally_order(u, 1, 1));
    dispatch_orders();
    EXPECT_EQ(gUnitDataTable[u].state, 1);
    EXPECT_EQ(gShownBoxes.size(), 1u);
}

TEST_F(OrderBus, FlushInsideADispatchDoesNotHang)
{
    add_fixture_unit(0, T_INFANTRY, 2, 2);
    post_order(build_auto_rally_order(0, 1, 1));
    dispatch_busy = 1;
    // A dispatch that is refused never shortens the queue, so the flush has to give up instead of
    // waiting for it to empty. The order survives and runs at the next flush, once the flag is
    // clear.
    flush_orders();
    dispatch_busy = 0;
    EXPECT_EQ(order_ring_count(), 1);
    flush_orders();
    EXPECT_TRUE(order_ring_empty());
}
