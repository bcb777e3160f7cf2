// The board computer opponent's order execution on a small board: the
// computer's move adjustments (points put back, the path cut, the attack
// dropped), the orders of units that fought, fled or dug in, the stacking
// report and the end-of-turn marker.
#include <cstring>
#include <string>

#include "../board/board_fixture.h"
#include "ai/ai_board.h"
#include "ai/ai_groups_block.h"
#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "board/turn_sequence.h"
#include "shell/board_terrain.h"

namespace {

class AiBoardExecution : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        reset_ai_state();
        command_line_no_wibra_log = 1;
        GameType = 1;   // the computer plays side 0
        AutoPlay = 1;
        CurrentPlayer = 0;
        CurrentTurn = 1;
        GameOptions.after_combat_report = 0;
        // The overview's hex size, which the windows of a new half-turn need.
        mini_hex_size_w = 2;
        mini_hex_size_h = 2;
    }
    void TearDown() override
    {
        command_line_no_wibra_log = 0;
        AutoPlay = 0;
        reset_ai_state();
        BoardTest::TearDown();
    }

    static bool ai_logged(const char *part)
    {
        if (!gAiBackLog.slots)
            return false;
        for (int i = 0; i < BACK_LOG_SLOTS; i++)
            if (strstr(gAiBackLog.slots[i], part))
                return true;
        return false;
    }

    static void forget_ai_log()
    {
        if (gAiBackLog.slots)
            for (int i = 0; i < BACK_LOG_SLOTS; i++)
                gAiBackLog.slots[i][0] = 0;
    }

    // The unit made current with a trial of 30000 points, as the executor
    // leaves it before its move.
    static void trial(int u)
    {
        build_moveable_unit_list(0);
        CurrentUnit = u;
        CurrentUnitHex = s_unit_data[u].hexnum;
        save_ai_unit_movement_board(u);
        compute_move_area(u, 0);
    }

    // A plan of the given orders and its marker, ready for the next step.
    static void plan(std::initializer_list<AiOrderRecord> orders)
    {
        num_of_ai_orders = 0;
        current_ai_order_num = 0;
        for (const AiOrderRecord &o : orders)
            ai_orders[num_of_ai_orders++] = o;
        append_ai_end_marker(0, 0, 0);
        ai_groups = ai_group_table(0);
        ai_board_planned_turn = ai_board_turn_key();
    }

    static AiOrderRecord order(int unit, int code, int target)
    {
        AiOrderRecord o = {};
        o.unit_num = unit;
        o.order = code;
        o.sh = s_unit_data[unit].hexnum;
        o.ah = target;
        return o;
    }
};

TEST_F(AiBoardExecution, AComputerMoveGetsItsPointsBackAndEndsWhereTheyRunOut)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 1, 5);
    trial(u);
    ASSERT_EQ(s_unit_data[u].move_left, 30000);
    int moved = 0;
    move_unit_on_world_map(u, 905, 0, 0, 0, &moved);
    // Ten points at two a hex: five hexes on, nothing left, nothing saved.
    EXPECT_EQ(board_hex_distance(105, s_unit_data[u].hexnum), 5);
    EXPECT_EQ(s_unit_data[u].move_left, 0);
    EXPECT_EQ(ai_saved_movement, -1);
    EXPECT_TRUE(ai_logged("Modified Ending Hex from 905 to"));
}

TEST_F(AiBoardExecution, AnAttackThatCannotReachItsTargetBecomesAMove)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 1, 5);
    int e = add_unit(1, UNIT_TYPE_INFANTRY, 9, 5);
    s_unit_data[e].spotted = SPOTTED_BIT;
    trial(u);
    int moved = 0;
    move_unit_on_world_map(u, 905, 1, 0, 0, &moved);
    EXPECT_TRUE(ai_logged("Attack was cancelled"));
    EXPECT_EQ(board_hex_distance(105, s_unit_data[u].hexnum), 5);
    EXPECT_FALSE(s_unit_data[u].status & US_ATTACKED);
    EXPECT_EQ(s_unit_data[e].men, 1000);
}

TEST_F(AiBoardExecution, TheCutPathEndsInAHexTheUnitMayStandIn)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 1, 5);
    trial(u);
    int path[MAXMOVESTEPS], n = 0;
    ASSERT_EQ(find_move_path(u, 105, 905, &n, path, UNIT_TYPE_INFANTRY), 1);
    ASSERT_GT(n, 6);
    // A friendly brigade where the points run out: the unit may pass it but
    // not stop there, so it stops one hex short with two points left.
    int blocker = path[5];
    int f = add_unit(0, UNIT_TYPE_INFANTRY, blocker / 100, blocker % 100);
    ASSERT_GE(f, 0);
    int again[MAXMOVESTEPS], m = 0;
    ASSERT_EQ(find_move_path(u, 105, 905, &m, again, UNIT_TYPE_INFANTRY), 1);
    ASSERT_EQ(again[5], blocker);
    trial(u);
    int moved = 0;
    move_unit_on_world_map(u, 905, 0, 0, 0, &moved);
    EXPECT_EQ(s_unit_data[u].hexnum, path[4]);
    EXPECT_EQ(s_unit_data[u].move_left, 2);
    EXPECT_EQ(world_map[blocker / 100][blocker % 100].num_units_stacked, 1);
}

TEST_F(AiBoardExecution, PathStepsCountOnlyWhatThePointsPayFor)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 1, 5);
    int path[6] = {105, 205, 305, 405, 505, 605};
    s_unit_data[u].move_left = 5;
    // Two steps paid (4 points), the third would need 6.
    EXPECT_EQ(count_ai_path_steps_board(u, 0, 0, 0, 6, path), 3);
    s_unit_data[u].move_left = 30;
    EXPECT_EQ(count_ai_path_steps_board(u, 0, 0, 0, 6, path), 6);
    // An attack's target is not counted.
    EXPECT_EQ(count_ai_path_steps_board(u, 0, 0, 1, 6, path), 5);
    // A person's move keeps its path.
    AutoPlay = 0;
    s_unit_data[u].move_left = 5;
    EXPECT_EQ(count_ai_path_steps_board(u, 0, 0, 0, 6, path), 6);
}

TEST_F(AiBoardExecution, FoughtFledAndDugInUnitsGetNoFurtherFight)
{
    int fought = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    int fled = add_unit(0, UNIT_TYPE_INFANTRY, 6, 6);
    int e = add_unit(1, UNIT_TYPE_INFANTRY, 4, 3);
    s_unit_data[e].spotted = SPOTTED_BIT;
    build_moveable_unit_list(0);
    s_unit_data[fought].status |= US_ATTACKED;
    s_unit_data[fled].status |= US_FLEEING;

    // A routed unit's order turns into a rally.
    AiOrderRecord o = order(fled, AI_ORD_FIGHT, 403);
    prepare_ai_order_board(&o);
    EXPECT_EQ(o.order, AI_ORD_RALLY);

    // A unit that fought this turn does not attack again.
    plan({order(fought, AI_ORD_FIGHT, 403)});
    do_ai_turn();
    EXPECT_EQ(current_ai_order_num, 1);
    EXPECT_EQ(s_unit_data[e].men, 1000);
    EXPECT_EQ(s_unit_data[fought].hexnum, 303);
    EXPECT_EQ(fatal_report_text(), "");
}

TEST_F(AiBoardExecution, ADugInUnitIsDoneForTheHalfTurn)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    add_unit(1, UNIT_TYPE_INFANTRY, 8, 8);
    build_moveable_unit_list(0);
    plan({order(u, AI_ORD_DIG_IN, -1), order(u, AI_ORD_MOVE_UNIT, 606)});
    do_ai_turn();
    EXPECT_TRUE(s_unit_data[u].status & US_DUG_IN);
    EXPECT_TRUE(s_unit_data[u].spotted & 2);   // arrived mark for the planner
    EXPECT_EQ(find_moveable_list_entry(u, 0), -1);
    EXPECT_GT(s_unit_data[u].move_left, 0);
    // Its later move is passed over instead of failing the list check.
    do_ai_turn();
    EXPECT_EQ(ai_orders[1].order, AI_ORD_DO_NOTHING);
    EXPECT_EQ(s_unit_data[u].hexnum, 303);
    EXPECT_EQ(fatal_report_text(), "");
}

TEST_F(AiBoardExecution, BrokenStackingIsLoggedNotShown)
{
    int a = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    int b = add_unit(0, UNIT_TYPE_INFANTRY, 5, 5);
    // Force the second brigade into the first one's hex.
    BoardHexCell &from = world_map[5][5];
    from.num_units_stacked = 0;
    from.unit_num[0] = -1;
    BoardHexCell &c = world_map[3][3];
    c.unit_num[1] = (int16_t)b;
    c.num_units_stacked = 2;
    s_unit_data[b].hexnum = 303;
    s_unit_data[b].arrx = s_unit_data[b].arry = 3;
    (void)a;
    box_texts().clear();
    check_board_stacking();
    EXPECT_TRUE(box_texts().empty());
    EXPECT_TRUE(ai_logged("two combat units in hex 303"));
}

TEST_F(AiBoardExecution, AMarkerFollowedOnlyByMarkersEndsTheTurn)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    add_unit(1, UNIT_TYPE_INFANTRY, 8, 8);
    build_moveable_unit_list(0);
    plan({});
    append_ai_end_marker(0, 0, 0);
    ai_phase_count_a = 4;   // no further passes this turn
    do_ai_turn();
    // The first marker ends the turn: the other side (a person) moves now.
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_SECOND_HALF);
    EXPECT_EQ(AutoPlay, 0);
    EXPECT_EQ(fatal_report_text(), "");
    (void)u;
}

}  // namespace
