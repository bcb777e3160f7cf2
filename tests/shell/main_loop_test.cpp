// The main loop's pure parts: edge scrolling, the turn clock and the waits.
#include "shell/box_script.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

#include "TOLV/program.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"

namespace {

struct EdgeCase {
    int x, y, active, phase, code;
};

TEST(EdgeScroll, CodeByPosition)
{
    const int W = 640, H = 480;
    const EdgeCase cases[] = {
        {10, 0, 1, 928, 8},     // top edge near the left corner
        {21, 0, 1, 928, 1},     // top edge
        {20, 0, 1, 928, 8},
        {619, 0, 1, 928, 1},
        {620, 0, 1, 928, 2},    // top edge near the right corner
        {639, 20, 1, 928, 0},   // right edge, on neither side of the corner zone
        {639, 19, 1, 928, 2},
        {639, 21, 1, 928, 3},
        {639, 459, 1, 928, 3},
        {639, 460, 1, 928, 4},
        {300, 479, 1, 929, 5},
        {630, 479, 1, 929, 4},
        {10, 479, 1, 929, 6},
        {0, 240, 1, 979, 7},
        {0, 20, 1, 928, 8},
        {0, 460, 1, 928, 6},
        {320, 240, 1, 928, 0},  // not on an edge
        {10, 0, 0, 928, 0},     // not the active application
        {300, 0, 0, 929, 0},
        {10, 0, 1, 982, 0},     // the title screen does not scroll
        {300, 0, 1, 990, 0},
        {300, 0, 1, -1, 0},
    };
    for (const EdgeCase &c : cases)
        EXPECT_EQ(c.code, edge_scroll_code(c.x, c.y, W, H, c.active, c.phase))
            << "(" << c.x << "," << c.y << ") active " << c.active << " phase " << c.phase;
}

TEST(EdgeScroll, FollowsTheScreenSize)
{
    EXPECT_EQ(3, edge_scroll_code(1023, 300, 1024, 768, 1, 928));
    EXPECT_EQ(0, edge_scroll_code(639, 300, 1024, 768, 1, 928));
    EXPECT_EQ(5, edge_scroll_code(500, 767, 1024, 768, 1, 928));
}

// ---- Timer 17 ----

std::vector<std::string> boxes;
time_t fake_now;

int record_box(const char *text, const char *, unsigned)
{
    boxes.push_back(text);
    return IDOK;
}

time_t fake_seconds() { return fake_now; }

class TurnClock : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResourceModule = GetModuleHandleA(nullptr);
        load_string_table();
    }
    void SetUp() override
    {
        boxes.clear();
        gMessageBoxHook = record_box;
        gGameBoxHook = game_box_through_system_hook;
        gSecondsHook = fake_seconds;
        TurnTimeLimit = 5;
        TurnStartTime = 1000;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    }
    void TearDown() override
    {
        gMessageBoxHook = nullptr;
        gSecondsHook = nullptr;
        TurnTimeLimit = 0;
    }
};

TEST_F(TurnClock, RunsOutOnlyAfterTheWholeLimit)
{
    fake_now = 1000 + 300;
    timer_turn_clock_tick();
    EXPECT_TRUE(boxes.empty());
    fake_now = 1000 + 301;
    timer_turn_clock_tick();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Time just ran out.", boxes[0]);
}

TEST_F(TurnClock, SecondHalfTurnToo)
{
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    TurnTimeLimit = 10;
    fake_now = 1000 + 601;
    timer_turn_clock_tick();
    EXPECT_EQ(1u, boxes.size());
}

// The timer keeps running across phase changes; outside a battle
// half-turn its tick must not end anybody's turn.
TEST_F(TurnClock, NothingOutsideTheBattleHalfTurns)
{
    fake_now = 1000 + 10000;
    for (int phase : {-1, 978, 982, 983, 990, 991, 996, 930}) {
        CurrentPhase = phase;
        timer_turn_clock_tick();
        EXPECT_TRUE(boxes.empty()) << "phase " << phase;
    }
}

TEST_F(TurnClock, NoLimitNoMessage)
{
    TurnTimeLimit = 0;
    fake_now = 1000 + 10000;
    timer_turn_clock_tick();
    EXPECT_TRUE(boxes.empty());
}

// ---- Timer 1: palette ticks only count in the battle half-turns ----

TEST(OrdersTimer, PaletteTicksCountInBattleOnly)
{
    PaletteTickCount = 5;
    CurrentPhase = PHASE_TITLE;
    timer_orders_tick();
    EXPECT_EQ(5, PaletteTickCount);
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    PaletteTickCount = 256;
    timer_orders_tick();
    EXPECT_EQ(0, PaletteTickCount);
    timer_orders_tick();
    EXPECT_EQ(1, PaletteTickCount);
}

// ---- Waits ----

DWORD fake_tick;
int tick_reads;

DWORD stepping_tick()
{
    tick_reads++;
    fake_tick += 3;
    return fake_tick;
}

TEST(BusyWait, EndsOnTimeAcrossTheTickWrap)
{
    gTickHook = stepping_tick;
    for (DWORD start : {1000u, 0xFFFFFFF0u}) {
        fake_tick = start;
        tick_reads = 0;
        busy_wait_ms(30);
        EXPECT_EQ(start + 33, fake_tick) << "start " << start;  // 10 steps of 3 after the first
        EXPECT_EQ(11, tick_reads);
    }
    fake_tick = 5;
    tick_reads = 0;
    sleep_ms(0);
    EXPECT_EQ(2, tick_reads);
    gTickHook = nullptr;
}

}  // namespace
