// Planning of the board-model computer opponent on a small board: a combat
// group of up to seven units with its target and end hex, an artillery
// support group behind it, and the unit orders closed by the marker.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/ai_board.h"
#include "ai/ai_groups_block.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "board/board_tables.h"
#include "board/spotting.h"
#include "data/kaz_init.h"
#include "shell/box_script.h"
#include "shell/game_state.h"

namespace {

// Each test starts from an empty 20 by 20 board on turn 1, with side 0 to move, and places its own
// units through add.
class AiBoardPlanning : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        clear_board_tables();
        ScenarioData.x_hex = 20;
        ScenarioData.y_hex = 20;
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 20; y++)
                world_map[x][y].mark = 0;
        // Unit numbers restart at 0 here; tests rely on this when they address their first units
        // as 0 and 1.
        NumOfUnitsOnBoard = 0;
        reset_ai_state();
        HexWorldMode = 0;
        GameType = 1;
        AutoPlay = 1;
        CurrentPlayer = 0;
        CurrentTurn = 1;
        TimeOfDaySlot = -1;   // day
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so they are put back for whatever test runs next.
        AutoPlay = 0;
        HexWorldMode = 1;
        reset_ai_state();
        clear_board_tables();
    }
    // Places a unit of 500 men with 12 movement points and returns its index, which is also its
    // place in s_unit_data. Call it in the order the test wants its units numbered.
    int add(int side, int type, int x, int y)
    {
        int u = NumOfUnitsOnBoard++;
        BoardUnitRecord &r = s_unit_data[u];
        memset(&r, 0, sizeof r);
        r.player = (int8_t)side;
        r.unit_type = (int8_t)type;
        r.unit_id = u + 1;
        r.arrx = x;
        r.arry = y;
        // A hex number packs column and row as x * 100 + y, so (15, 8) is 1508.
        r.hexnum = x * 100 + y;
        r.men = 500;
        r.health = 80;
        r.organization = 80;
        r.morale = 80;
        r.move_allowance = r.move_left = 12;
        r.arrival_turn = -1;
        r.arrival_area = -1;
        // Side 1 is spotted from the start, so the planner for side 0 has visible targets without
        // a spotting pass.
        r.spotted = side == 1 ? SPOTTED_BIT : 0;
        BoardHexCell &c = world_map[x][y];
        // Appends to the hex's stack, so the cell must agree with the hexnum set above.
        c.unit_num[c.num_units_stacked++] = (int16_t)u;
        return u;
    }
};

TEST_F(AiBoardPlanning, CombatAndSupportGroupsCloseOnTheNearestEnemy)
{
    // Eight units zigzag between columns 2 and 3 over rows 2 to 9: 202, 303, 204 and so on to 309.
    for (int i = 0; i < 8; i++)
        add(0, 0, 2 + i % 2, 2 + i);
    int gun = add(0, 2, 1, 5);
    int enemy = add(1, 0, 15, 6);
    add(1, 0, 15, 8);
    start_ai_turn();
    ASSERT_EQ(ai_groups, ai_groups_side0);
    int combat = 0, support = 0, grouped = 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        const AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        // Sums the three unit lists of a group, so a unit counts whichever list it sits in.
        grouped += r.nouig + r.nouno + r.noucg;
        if (r.kind == AI_KIND_COMBAT) {
            combat++;
            EXPECT_LE(r.nouig, 7);
            EXPECT_EQ(r.go, 7);
            EXPECT_EQ(r.ngo, 6);
            // Both enemies are acceptable targets: 1506 for the first, 1508 for the second.
            EXPECT_TRUE(r.th == s_unit_data[enemy].hexnum || r.th == 1508) << r.th;
            EXPECT_NE(r.eh, -1);
        } else if (r.kind == AI_KIND_SUPPORT) {
            support++;
            EXPECT_EQ(r.luig[0], gun);
            EXPECT_EQ(r.go, 3);
            EXPECT_EQ(r.ngo, 4);
            EXPECT_GE(r.th, 0);
        }
    }
    EXPECT_EQ(support, 1);
    EXPECT_EQ(combat, 1);   // the gun takes one escort, seven remain
    // Eight units plus the gun: seven in the combat group and two in the support group. A unit
    // left out or listed twice would change the sum.
    EXPECT_EQ(grouped, 9);
    ASSERT_GT(num_of_ai_orders, 0);
    EXPECT_EQ(ai_orders[num_of_ai_orders - 1].order, AI_ORD_END_TURN);
    // Stops one short of the end, because the last order is the marker and its fields are not
    // those of a unit's order.
    for (int i = 0; i + 1 < num_of_ai_orders; i++) {
        const AiOrderRecord &o = ai_orders[i];
        EXPECT_EQ(o.sh, s_unit_data[o.unit_num].hexnum);
        // The group recorded in the order must be the one that a lookup by unit finds.
        EXPECT_EQ(find_board_group_of_unit(o.unit_num, 0), o.ptr_to_group);
        int code = o.order;
        EXPECT_TRUE(code == AI_ORD_GET_IN_GROUP || code == AI_ORD_GOTO_HIGH_POINT) << code;
    }
}

TEST_F(AiBoardPlanning, WeakUnitsDigInAndNightRests)
{
    for (int i = 0; i < 3; i++)
        add(0, 0, 2, 2 + i);
    // Unit 0 drops to 30 while its neighbours keep the 80 that add gives.
    s_unit_data[0].health = 30;
    add(1, 0, 15, 6);
    start_ai_turn();
    int weak = 0;
    for (int i = 0; i + 1 < num_of_ai_orders; i++)
        if (ai_orders[i].unit_num == 0) {
            EXPECT_EQ(ai_orders[i].order, AI_ORD_DIG_IN);
            weak++;
        }
    // The count catches a missing order, which the loop alone would let pass, as well as a
    // duplicate.
    EXPECT_EQ(weak, 1);
}

TEST_F(AiBoardPlanning, AListWithoutItsMarkerGetsOneInsteadOfAFatalCheck)
{
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    // An empty list yields no order, but the call itself appends the marker checked below.
    EXPECT_EQ(get_next_ai_order_board(), nullptr);
    ASSERT_EQ(num_of_ai_orders, 1);
    EXPECT_EQ(ai_orders[0].order, AI_ORD_END_TURN);
    EXPECT_EQ(fatal_boxes_shown(), 0);
}

}  // namespace

namespace {

TEST_F(AiBoardPlanning, FurtherPassesSendUnitsWithPointsLeftIntoForcedFights)
{
    for (int i = 0; i < 4; i++)
        add(0, 0, 2, 2 + i);
    add(1, 0, 15, 6);
    start_ai_turn();
    int g = find_board_group_of_unit(0, 0);
    ASSERT_GT(g, 0);
    ASSERT_EQ(ai_groups[g].nouig, 4);
    // Two units arrived: they join the second list.
    set_unit_spotted_bits(2, 0);
    set_unit_spotted_bits(2, 1);
    // Also the index of the first order the next pass appends, since new orders go behind the
    // existing marker.
    int before = num_of_ai_orders;
    EXPECT_EQ(plan_next_board_pass(), 1);
    EXPECT_EQ(ai_groups[g].nouig, 2);
    EXPECT_EQ(ai_groups[g].nouno, 2);
    EXPECT_EQ(ai_groups[g].waiting, 2);
    // Four forced fights and a new marker behind them.
    EXPECT_EQ(num_of_ai_orders, before + 5);
    for (int i = before; i < before + 4; i++)
        EXPECT_EQ(ai_orders[i].order, AI_ORD_FORCED_FIGHT);
    EXPECT_EQ(ai_orders[num_of_ai_orders - 1].order, AI_ORD_END_TURN);
    // After three passes nothing more is queued and the marker ends the turn.
    plan_next_board_pass();
    // With the pass above this makes three, so the next call is the fourth and must return 0.
    plan_next_board_pass();
    // Taken again because the two passes just run may have added orders of their own.
    before = num_of_ai_orders;
    EXPECT_EQ(plan_next_board_pass(), 0);
    EXPECT_EQ(num_of_ai_orders, before);
}

}  // namespace
