/*
 * Drives write_combat_log and checks the three things it changes: the ring of twenty texts, the
 * nesting depth and, at the end of a game, the dump file. A positive kind stores a header and then
 * the formatted text in two consecutive slots, while a negative kind stores the text alone. Each
 * test starts from a freed ring, depth 0 and a fixed clock, so slot numbers, indentation and times
 * can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/combat_log.h"
#include "shell/config.h"
#include "shell/trace_log.h"
#include "shell/box_script.h"
#include "shell/log_clock.h"

namespace {

// Needs an earlier write in the same test: the slots pointer is null until the log stores
// something.
std::string slot(int i) { return combat_back_log.slots[i]; }

class CombatLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        fresh_logs_folder();
        back_log_free(&combat_back_log);
        // Despite the name, 1 is the value at which the log writes; at 0 a call leaves ring, depth
        // and file alone.
        command_line_no_combat_log = 1;
        combat_log_depth = 0;
        gClockHook = fixed_clock;
    }
    void TearDown() override { gClockHook = nullptr; }
};

}  // namespace

// Each kind's header at depth 0, and the depth it leaves.
TEST_F(CombatLog, HeaderTable) {
    struct Case {
        int kind;
        const char *header;
        int depth_after;
    } cases[] = {
        {1, "\n\nNEW GAME STARTED -- 3/2/1999    4:5:6:7 -- ", 0},
        {3, "COMBAT FUNCTION NEED TO IMPLEMENT   ", 0},
        {100, "Start of Combat Step  -- ", 1},
        {101, "End   of Combat Step  -- ", -1},
        {102, "LOG_COMBAT_FORMULA", 0},
        {103, "LOG_COMBAT_CHECK", 0},
        {104, "  \n  ------------------------\n  STARTING A COMBAT    ", 1},
        {105, "\n\nFINISHED WITH COMBAT\n************************", -1},
        {106, "  Entering Combat Function  ", 2},
        {107, "Leaving Combat Function  ", -2},
        {108, "Formula Variable : ", 0},
        {109, "Start of Formula  -- ", 1},
        {110, "End   of Formula  -- ", -1},
        {111, "Info : ", 0},
        {555, "Log Type =(555) -- (3/2/1999    4:5:6:7)", 0},
    };
    for (const Case &c : cases) {
        combat_log_depth = 0;
        // current_str is the next slot to be written and is negative before the first write, which
        // goes to slot 0. The 15 cases store 30 entries, so the ring wraps during the loop.
        int at = combat_back_log.current_str < 0 ? 0 : combat_back_log.current_str;
        write_combat_log(c.kind, "text %d", c.kind);
        EXPECT_EQ(slot(at), c.header) << c.kind;
        EXPECT_EQ(slot((at + 1) % 20), "text " + std::to_string(c.kind) + "\n") << c.kind;
        EXPECT_EQ(combat_log_depth, c.depth_after) << c.kind;
    }
}

// A combat with one function and one formula inside: headers indented by
// two blanks per level, at the start and after each line break; texts never.
TEST_F(CombatLog, NestingDepthOverACombat) {
    write_combat_log(104, "CurrentUnit=%d, attacking hexnum=%d", 3, 1204);
    EXPECT_EQ(combat_log_depth, 1);
    // A function moves the depth by two, one level on each side of its header: 1 to 2, header with
    // four blanks, then 3. Leaving mirrors it: 3 to 2, header, then 1.
    write_combat_log(106, "get_retreat_hex  (1)");
    EXPECT_EQ(combat_log_depth, 3);
    write_combat_log(109, "health_formula");
    EXPECT_EQ(combat_log_depth, 4);
    write_combat_log(110, "health_formula  (1)  rv=%d", 12);
    EXPECT_EQ(combat_log_depth, 3);
    write_combat_log(107, "get_retreat_hex  (1)  rv=%d", 1205);
    EXPECT_EQ(combat_log_depth, 1);
    // The closing header is written before the depth falls, so it still has the two blanks of
    // level 1; kind 104 raises the depth before its header.
    write_combat_log(105, "%s", "");
    EXPECT_EQ(combat_log_depth, 0);

    const char *expected[] = {
        "  \n  ------------------------\n  STARTING A COMBAT    ",
        "CurrentUnit=3, attacking hexnum=1204\n",
        "    Entering Combat Function  ",
        "get_retreat_hex  (1)\n",
        "      Start of Formula  -- ",
        "health_formula\n",
        "      End   of Formula  -- ",
        "health_formula  (1)  rv=12\n",
        "    Leaving Combat Function  ",
        "get_retreat_hex  (1)  rv=1205\n",
        "  \n  \n  FINISHED WITH COMBAT\n  ************************",
        "\n",
    };
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(slot(i), expected[i]) << i;
}

TEST_F(CombatLog, NegativeKindStoresTextButMovesDepth) {
    write_combat_log(-108, "fp = %d", 7);
    EXPECT_EQ(combat_back_log.current_str, 1);
    EXPECT_EQ(slot(0), "fp = 7\n");
    write_combat_log(-106, "quiet (1)");
    EXPECT_EQ(combat_log_depth, 2);
    EXPECT_EQ(slot(1), "quiet (1)\n");
    // A negative depth only switches indentation off.
    combat_log_depth = -3;
    write_combat_log(106, "f");
    EXPECT_EQ(slot(2), "Entering Combat Function  ");
}

TEST_F(CombatLog, RingOfTwentyFiveCalls) {
    for (int i = 0; i < 25; i++)
        write_combat_log(111, "Attacking Unit Num = %d", i);
    // 25 calls store 50 entries, and 50 mod 20 = 10 is the next slot. It holds the oldest
    // survivor, entry 30, the header of call 15; the newest text, entry 49, is in slot 9.
    EXPECT_EQ(combat_back_log.current_str, 10);
    EXPECT_EQ(slot(10), "Info : ");
    EXPECT_EQ(slot(11), "Attacking Unit Num = 15\n");
    EXPECT_EQ(slot(9), "Attacking Unit Num = 24\n");
}

TEST_F(CombatLog, SwitchedOffDoesNothing) {
    command_line_no_combat_log = 0;
    write_combat_log(106, "x");
    // Kind 2 otherwise dumps the ring to the file, so it is the kind that shows no file appears.
    write_combat_log(2, "AND Here is the end of the game");
    EXPECT_EQ(combat_back_log.slots, nullptr);
    EXPECT_EQ(combat_log_depth, 0);
    EXPECT_EQ(GetFileAttributesA("logs\\combat.log"), INVALID_FILE_ATTRIBUTES);
}

// Slots never written show as "i=%d -- " with nothing after.
TEST_F(CombatLog, DumpBeforeTwentySlots) {
    write_combat_log(111, "one");
    // The closing header and text enter the ring before the dump, hence current_str=4. Headers
    // carry no line break, so each shares a line with its text.
    write_combat_log(2, "AND Here is the end of the game");
    std::string expected = "Start of Back Logs  current_str=4\n"
                           "i=0 -- Info : i=1 -- one\n"
                           "i=2 -- \n\nGAME ENDED -- 3/2/1999    4:5:6:7 -- "
                           "i=3 -- AND Here is the end of the game\n";
    for (int i = 4; i < 20; i++)
        expected += "i=" + std::to_string(i) + " -- ";
    expected += "End of Back Logs\n";
    EXPECT_EQ(read_text_file("logs\\combat.log"), expected);
}

TEST_F(CombatLog, OverlongTextIsReportedAndBounded) {
    std::string big(2100, 'y');
    // A negative kind puts the text in slot 0, so slot 1 shows whether the copy ran past its slot.
    write_combat_log(-111, "%s", big.c_str());
    ASSERT_EQ(fatal_boxes_shown(), 1);
    EXPECT_NE(gShownBoxes[0].text.find("strlen(szBuf) < 2048"), std::string::npos);
    EXPECT_EQ(slot(0), std::string(BACK_LOG_TEXT_SIZE - 1, 'y') + "\n");
    EXPECT_EQ(slot(1), "");
}
