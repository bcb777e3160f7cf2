// The computer opponent's frame: the step driver and the end of its phase,
// its answers to game messages, and its groups in a saved game.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ai_execute.h"
#include "ai_fixture.h"
#include "data/board_file_bytes.h"
#include "modem/modem_game.h"

namespace {

// Drives the computer's phase one call at a time and reads the globals afterwards. Tests of the
// step driver either let it plan or empty the list, by setting the order count and position to 0,
// and queue orders of their own, so that the result does not depend on the planner. The groups are
// checked by saving them to a block, resetting them and loading them back. The message answers are
// checked by calling the answering function directly.
class AiFrame : public AiFixture {};

TEST_F(AiFrame, AnswersGameMessagesByCode)
{
    struct Case {
        int code, answer, refusal;
    } cases[] = {{98, 1, -1},  {118, 1, -1}, {101, 7, -1}, {108, 7, -1},  {102, 1, -1},  {115, 1, -1},
                 {103, 6, -1}, {110, 6, -1}, {104, 2346, -1}, {109, 2346, -1}, {105, 2347, -1},
                 {113, 1, 113}, {114, 1, 114}, {117, 1, 117}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // 55 is no expected result, so the check also shows that the call wrote the refusal code:
        // -1 for most codes, the code itself for 113, 114 and 117.
        ai_last_refusal_code = 55;
        EXPECT_EQ(get_ai_message_box_choice(c.code, "text"), c.answer);
        EXPECT_EQ(ai_last_refusal_code, c.refusal);
    }
    // A rally that costs morale points: yes while a quarter of the pool is more.
    unit(0, T_INFANTRY, 2, 2, 0);
    CurrentUnit = 0;
    gArmyMoralePoints[0] = 100;
    // The limit is strict. A quarter of 100 is 25, so a cost of 24 is accepted with 6 and a cost
    // of exactly 25 is declined with 7.
    gPendingMoraleCost = 24;
    EXPECT_EQ(get_ai_message_box_choice(111, ""), 6);
    gPendingMoraleCost = 25;
    EXPECT_EQ(get_ai_message_box_choice(112, ""), 7);
    // Random answers stay within their two buttons.
    for (int i = 0; i < 50; i++) {
        int a = get_ai_message_box_choice(106, "");
        EXPECT_TRUE(a == 6 || a == 7);
    }
    // The two technical notices are shown, then answered with 1.
    install_box_script();
    EXPECT_EQ(get_ai_message_box_choice(99, "odd"), 1);
    EXPECT_EQ(get_ai_message_box_choice(100, "odd"), 1);
    EXPECT_EQ(gShownBoxes.size(), 2u);
}

TEST_F(AiFrame, NothingHappensWithoutAutoPlayOrInAModemGame)
{
    unit(0, T_INFANTRY, 2, 2, 0);
    unit(1, T_INFANTRY, 9, 9, 3);
    link();
    AutoPlay = 0;
    EXPECT_EQ(do_ai_turn(), 0);
    start_ai_turn();
    EXPECT_EQ(num_of_ai_orders, 0);
    AutoPlay = 1;
    // AutoPlay is on again here, so the modem game alone must keep the planner and the step from
    // doing anything.
    modem_game = 1;
    setup_ai_turn();
    EXPECT_EQ(num_of_ai_orders, 0);
    EXPECT_EQ(ai_do_one_order(), 0);
    // Neither SetUp nor TearDown sets this flag by name, so the test clears it itself. Left at 1
    // it would stop planning in later tests.
    modem_game = 0;
}

TEST_F(AiFrame, OrdersAppendedBehindTheMarkerRunBeforeThePhaseEnds)
{
    int u = unit(0, T_INFANTRY, 2, 2, 0);
    unit(1, T_INFANTRY, 12, 9, 3);
    link();
    GameType = 1;   // the computer plays side 0, the first half
    setup_ai_turn();
    // The phase stays marked as planned, so the first step will not plan it afresh; only the
    // planned orders are dropped.
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    ai_groups = ai_groups_side0;
    // The marker takes slot 0 and the orders slots 1 and 2. Step one meets the marker with work
    // behind it and puts one at the end, steps two and three take the orders, and step four ends
    // the phase.
    append_ai_end_marker(0, 0, 0);
    queue_ai_order(u, 0, 0, 202, AI_ORD_DO_NOTHING, 505, 0);
    queue_ai_order(u, 0, 0, 202, AI_ORD_DO_NOTHING, 505, 0);
    int part = CurrentPart;
    // The marker goes behind the two orders: three steps, then the phase ends.
    for (int i = 0; i < 3; i++) {
        ai_do_one_order();
        EXPECT_EQ(CurrentPart, part) << i;
    }
    EXPECT_EQ(ai_orders[num_of_ai_orders - 1].order, AI_ORD_END_TURN);
    EXPECT_EQ(ai_orders[num_of_ai_orders - 1].unit_num, u);
    ai_do_one_order();
    EXPECT_NE(CurrentPart, part);
    EXPECT_EQ(ai_ending_turn, 0);
}

TEST_F(AiFrame, AnUnplannedComputerPhaseIsPlannedByItsFirstStep)
{
    unit(0, T_INFANTRY, 2, 2, 0);
    unit(1, T_INFANTRY, 12, 9, 3);
    link();
    int setups = ai_setup_count;
    ai_do_one_order();
    EXPECT_EQ(ai_setup_count, setups + 1);
    // At least one order besides the closing marker is needed, or the second step below would have
    // nothing to run.
    ASSERT_GT(num_of_ai_orders, 1);
    // Planning uses up the whole first step: the position is still 0. The second step runs the
    // first order without another setup.
    EXPECT_EQ(current_ai_order_num, 0);
    ai_do_one_order();
    EXPECT_EQ(ai_setup_count, setups + 1);
    EXPECT_EQ(current_ai_order_num, 1);
}

TEST_F(AiFrame, AUsedUpListAppendsAMarkerAndDoneOrdersArePassedOver)
{
    int u = unit(0, T_INFANTRY, 2, 2, 0);
    link();
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    queue_ai_order(u, 0, 0, 202, AI_ORD_REST_UNIT, -1, 0);
    ai_orders[0].done = 1;
    // Null does not mean that the phase is over. The search passes the done order in slot 0,
    // reaches the end and appends a marker in slot 1, which the next call returns.
    EXPECT_EQ(get_next_ai_order(), nullptr);
    ASSERT_EQ(num_of_ai_orders, 2);
    EXPECT_EQ(ai_orders[1].order, AI_ORD_END_TURN);
    AiOrderRecord *o = get_next_ai_order();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->order, AI_ORD_END_TURN);
}

TEST_F(AiFrame, AStepMovesAUnitTowardItsTargetThroughTheBus)
{
    int u = unit(0, T_INFANTRY, 2, 2, 0);
    unit(1, T_INFANTRY, 15, 12, 3);
    link();
    setup_ai_turn();
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    ai_groups = ai_groups_side0;
    queue_ai_order(u, 0, 0, 202, AI_ORD_MOVE_UNIT, 205, 0);
    append_ai_end_marker(0, 0, 0);
    ai_do_one_order();
    EXPECT_NE(gUnitDataTable[u].hexnum, 202);
    // Hex numbers are x times 100 plus y, so 202 to 205 is three hexes. At most 2 left means the
    // unit came at least one hex nearer.
    EXPECT_LE(hex_distance(gUnitDataTable[u].hexnum, 205), 2);
    EXPECT_EQ(current_ai_order_num, 1);
    // The move order was both posted and carried out within the step, so nothing waits in the
    // ring.
    EXPECT_EQ(order_ring_count(), 0);
    EXPECT_EQ(ai_saved_movement, -1);
}

std::vector<uint8_t> saved_block()
{
    ByteWriter w = {};
    save_ai_groups(&w);
    // The bytes are copied out before bw_free() releases the writer's buffer. An empty result
    // means that nothing was saved.
    std::vector<uint8_t> out(w.data, w.data + w.size);
    bw_free(&w);
    return out;
}

TEST_F(AiFrame, GroupsTravelInTheSavedBlock)
{
    for (int i = 0; i < 3; i++)
        unit(0, T_INFANTRY, 2, 2 + 2 * i, i);
    unit(1, T_INFANTRY, 15, 10, 3);
    link();
    GameType = 1;
    // Saved before the computer's first phase: empty records of side 0.
    ai_groups = nullptr;
    std::vector<uint8_t> empty = saved_block();
    EXPECT_EQ(empty.size(), (size_t)MAX_AI_GROUPS * AI_GROUP_RECORD_BYTES);   // record 0 is active, without units

    setup_ai_turn();
    int g = find_group_of_unit(0, 0);
    // Record 0 never holds units, so a real group has a number above 0.
    ASSERT_GT(g, 0);
    // A value set by hand shows that the reserved field travels too.
    ai_groups[g].reserved = 777;
    AiGroupRecord before = ai_groups[g];
    std::vector<uint8_t> block = saved_block();
    // Clearing the groups first means that the match below can only come from the block.
    reset_ai_groups();
    ByteReader r;
    br_init(&r, block.data(), block.size(), 0);
    ASSERT_EQ(load_ai_groups(&r), 1);
    EXPECT_EQ(r.pos, block.size());
    EXPECT_EQ(ai_groups, ai_groups_side0);
    EXPECT_EQ(memcmp(&ai_groups[g], &before, sizeof before), 0);

    // A count above 35 refuses the block and changes nothing.
    std::vector<uint8_t> bad = block;
    int32_t big = 36;
    // The unit count lies 48 bytes into a group's record. 36 is the smallest value that no longer
    // fits the list of 35.
    memcpy(&bad[g * AI_GROUP_RECORD_BYTES + 48], &big, 4);
    reset_ai_groups();
    install_box_script();
    br_init(&r, bad.data(), bad.size(), 0);
    EXPECT_EQ(load_ai_groups(&r), 0);
    EXPECT_EQ(ai_groups_side0[g].active, 0);
    EXPECT_EQ(gShownBoxes.size(), 1u);
    // A block cut short is refused too.
    br_init(&r, block.data(), block.size() - 4, 0);
    EXPECT_EQ(load_ai_groups(&r), 0);
    EXPECT_EQ(ai_groups_side0[g].active, 0);
}

TEST_F(AiFrame, ComputerAgainstComputerGamesCarryNoGroups)
{
    GameType = 2;
    install_box_script();
    EXPECT_TRUE(saved_block().empty());
    uint8_t none[4] = {};
    ByteReader r;
    br_init(&r, none, sizeof none, 0);
    // Loading succeeds without reading: the position stays at 0, so the bytes are left for
    // whatever is read next.
    EXPECT_EQ(load_ai_groups(&r), 1);
    EXPECT_EQ(r.pos, 0u);
    ASSERT_EQ(gShownBoxes.size(), 2u);
    EXPECT_NE(gShownBoxes[0].text.find("Cannot do a save game of Computer playing Computer"), std::string::npos);
    EXPECT_NE(gShownBoxes[1].text.find("without the special password"), std::string::npos);
}

}  // namespace

namespace {

// Each test queues one order and a closing marker, takes a single step and looks at what became of
// the order.
class AiTactics : public AiFixture {};

TEST_F(AiTactics, InfantryAttacksOpenCavalryAndQueuesOneAfterCombatMove)
{
    int inf = unit(0, T_INFANTRY, 5, 5, 0);
    int wagon = unit(1, T_WAGON, 6, 5, 3);   // class 5, formation 0
    link();
    setup_ai_turn();
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    queue_ai_order(inf, 0, 0, 505, AI_ORD_FIGHT, gUnitDataTable[wagon].hexnum, 0);
    append_ai_end_marker(0, 0, 0);
    ai_do_one_order();
    // The list held the fight in slot 0 and the marker in slot 1. The attack turns slot 0 into a
    // do-nothing order and appends the follow-up move in slot 2, behind the marker, aimed at the
    // hex that was attacked.
    ASSERT_EQ(num_of_ai_orders, 3);
    EXPECT_EQ(ai_orders[2].order, AI_ORD_AFTER_COMBAT_MOVE);
    EXPECT_EQ(ai_orders[2].unit_num, inf);
    EXPECT_EQ(ai_orders[2].ah, gUnitDataTable[wagon].hexnum);
    EXPECT_EQ(ai_orders[0].order, AI_ORD_DO_NOTHING);
}

TEST_F(AiTactics, ACommandUnitWithNobodyNearItsPositionStays)
{
    // The type table is shared, so the class is put back at the end. The checks in between are
    // EXPECTs, which do not leave the test early, so that line is reached even when one fails.
    gFixtureTypes[T_CAVALRY].unit_class = 4;
    // Org 6 is a brigade record itself, not one of the regiments.
    int hq = unit(0, T_CAVALRY, 5, 5, 6);
    unit(1, T_INFANTRY, 16, 12, 3);
    link();
    setup_ai_turn();
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    queue_ai_order(hq, 0, 0, 505, AI_ORD_DEFEND, 909, 0);
    append_ai_end_marker(0, 0, 0);
    ai_do_one_order();
    EXPECT_EQ(gUnitDataTable[hq].hexnum, 505);
    EXPECT_EQ(ai_orders[0].order, AI_ORD_DO_NOTHING);
    // Still two entries: staying put queues no further order.
    EXPECT_EQ(num_of_ai_orders, 2);
    gFixtureTypes[T_CAVALRY].unit_class = 3;
}

TEST_F(AiTactics, AUnitThatCannotActTurnsItsOrderIntoNothing)
{
    int u = unit(0, T_INFANTRY, 5, 5, 0);
    unit(1, T_INFANTRY, 16, 12, 3);
    link();
    setup_ai_turn();
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    // The points are taken away after planning, so it is the step that meets a unit unable to act.
    gUnitDataTable[u].move_points = 0;
    queue_ai_order(u, 0, 0, 505, AI_ORD_REST_UNIT, -1, 0);
    append_ai_end_marker(0, 0, 0);
    ai_do_one_order();
    EXPECT_EQ(ai_orders[0].order, AI_ORD_DO_NOTHING);
}

}  // namespace
