/*
 * Tests the two ring logs, trace and AI, through their slots in memory and through the files they
 * are dumped to. An entry normally takes two slots, prefix then text, and current_str is the slot
 * to be written next. An entry that ends a game also appends the whole ring to a file in the logs
 * folder. write_ai_log stores in its own ring first and then hands the text on to the trace log.
 * The rings, the switch and the clock hook are globals, so the fixture sets them up anew for each
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "TOLV/program.h"
#include "ai/ai_log.h"
#include "shell/config.h"
#include "shell/trace_log.h"
#include "shell/box_script.h"
#include "shell/log_clock.h"

namespace {

// What format_date_time makes of fixed_clock: numbers without leading zeros, and four spaces
// between date and time.
const std::string kDate = "3/2/1999    4:5:6:7";

// The ring must have been allocated: slots is null until the first entry is stored.
std::string slot(const BackLog &log, int i) { return log.slots[i]; }

// The slots in time order, oldest first.
std::vector<std::string> in_time_order(const BackLog &log)
{
    std::vector<std::string> out;
    // In a full ring the slot to be written next holds the oldest text, so reading starts there
    // and wraps round.
    for (int i = 0; i < BACK_LOG_SLOTS; i++)
        out.push_back(log.slots[(log.current_str + i) % BACK_LOG_SLOTS]);
    return out;
}

class TraceLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        fresh_logs_folder();
        // Freeing brings a ring back to null slots and a current_str of -1, the state that the
        // tests for dropped entries look for.
        back_log_free(&gTraceBackLog);
        back_log_free(&gAiBackLog);
        // Despite the name, a nonzero value switches the logs on; with 0 nothing is stored or
        // written.
        command_line_no_wibra_log = 1;
        gClockHook = fixed_clock;
    }
    // The hook is global and would otherwise stay in force for later tests.
    void TearDown() override { gClockHook = nullptr; }
};

}  // namespace

TEST(DateStamp, FixedClock) {
    gClockHook = fixed_clock;
    char text[DATE_TEXT_SIZE];
    format_date_time(text);
    EXPECT_STREQ(text, "3/2/1999    4:5:6:7");
    // Calling fixed_clock first fills in the fields not set here, which is why the year is still
    // 1999.
    gClockHook = [](SYSTEMTIME *now) {
        fixed_clock(now);
        now->wMonth = 12;
        now->wDay = 31;
        now->wHour = 23;
        now->wMinute = 59;
        now->wSecond = 59;
        now->wMilliseconds = 999;
    };
    format_date_time(text);
    EXPECT_STREQ(text, "12/31/1999    23:59:59:999");
    gClockHook = nullptr;
}

// 25 entries of kind 4 take 50 slots: the ring ends at slot 10 and holds the
// prefixes and texts of the last 10 entries in order from there.
TEST_F(TraceLog, RingOfTwentyFiveEntries) {
    for (int i = 0; i < 25; i++)
        trace_log(LOG_TRACE, "PM entry %d", i);
    EXPECT_EQ(gTraceBackLog.current_str, 10);
    std::vector<std::string> expected;
    for (int i = 15; i < 25; i++) {
        expected.push_back("Trace: ");
        expected.push_back("PM entry " + std::to_string(i) + "\n");
    }
    EXPECT_EQ(in_time_order(gTraceBackLog), expected);
    // Entry 20 is the 21st and would start at slot 40, which wraps to slot 0 in a ring of twenty.
    EXPECT_EQ(slot(gTraceBackLog, 0), "Trace: ");
    EXPECT_EQ(slot(gTraceBackLog, 1), "PM entry 20\n");
}

TEST_F(TraceLog, PrefixesByKind) {
    struct Case {
        int kind;
        const char *prefix;
    } cases[] = {
        {LOG_TRACE, "Trace: "},
        {LOG_MSG_TRACE, "Msg Trace: "},
        {LOG_REAL_MSG_TRACE, "Real Msg Trace: "},
        {LOG_AI_MSG, "AI Msg: "},
        {9999, "Log Type =(9999)  Additional String ()"},
    };
    for (const Case &c : cases) {
        // Before the first entry current_str is -1, yet that entry goes to slot 0.
        int at = gTraceBackLog.current_str < 0 ? 0 : gTraceBackLog.current_str;
        trace_log(c.kind, "text");
        EXPECT_EQ(slot(gTraceBackLog, at), c.prefix) << c.kind;
        EXPECT_EQ(slot(gTraceBackLog, at + 1), "text\n") << c.kind;
    }
    trace_log(LOG_NEW_GAME, "Here is the start of the game");
    // The five cases above took two slots each, so this prefix lands in slot 10.
    EXPECT_EQ(slot(gTraceBackLog, 10), std::string("\n\nNEW GAME STARTED (Internal Rev ") +
                                           InternalRevision + ") -- " + kDate + " -- ");
}

TEST_F(TraceLog, NegativeKindStoresNoPrefix) {
    trace_log(-LOG_TRACE, "alone");
    // One slot is used instead of two, since a negative kind stores the text alone.
    EXPECT_EQ(gTraceBackLog.current_str, 1);
    EXPECT_EQ(slot(gTraceBackLog, 0), "alone\n");
}

TEST_F(TraceLog, KindThreeStoresNothing) {
    trace_log(LOG_NOT_IMPLEMENTED, "dropped");
    trace_log(-LOG_NOT_IMPLEMENTED, "dropped");
    // The entry is dropped before the ring is even allocated, whichever sign the kind has.
    EXPECT_EQ(gTraceBackLog.slots, nullptr);
    EXPECT_EQ(gTraceBackLog.current_str, -1);
}

TEST_F(TraceLog, SwitchedOffAllocatesAndWritesNothing) {
    command_line_no_wibra_log = 0;
    trace_log(LOG_TRACE, "x");
    trace_log(LOG_GAME_ENDED, "AND Here is the end of the game");
    EXPECT_EQ(gTraceBackLog.slots, nullptr);
    // Ending a game would normally write this file, so its absence shows that the switch covers
    // the dump too.
    EXPECT_EQ(GetFileAttributesA("logs\\wibra.log"), INVALID_FILE_ATTRIBUTES);
}

// Prefixes carry no line break, so a prefix and the next "i=" item share a
// line of the file; slots are dumped in slot order.
TEST_F(TraceLog, DumpOfKindTwoLineByLine) {
    trace_log(LOG_NEW_GAME, "Here is the start of the game");
    trace_log(LOG_TRACE, "PM x");
    trace_log(LOG_GAME_ENDED, "AND Here is the end of the game");
    std::string rev = InternalRevision;
    // The closing entry is stored before the dump is made: three entries of two slots give
    // current_str=6, and its text appears as i=5.
    std::string expected = "Start of Back Logs  current_str=6\n"
                           "i=0 -- \n"
                           "\n"
                           "NEW GAME STARTED (Internal Rev " + rev + ") -- " + kDate +
                           " -- i=1 -- Here is the start of the game\n"
                           "i=2 -- Trace: i=3 -- PM x\n"
                           "i=4 -- \n"
                           "\n"
                           "GAME ENDED (Internal Rev " + rev + ") -- " + kDate +
                           " -- i=5 -- AND Here is the end of the game\n";
    // The fourteen unused slots are dumped as well. They are empty and have no line break, so they
    // run together on one line with the end mark.
    for (int i = 6; i < 20; i++)
        expected += "i=" + std::to_string(i) + " -- ";
    expected += "End of Back Logs\n";
    EXPECT_EQ(read_text_file("logs\\wibra.log"), expected);
    // A second game end appends a second dump.
    trace_log(LOG_GAME_ENDED, "again");
    std::string twice = read_text_file("logs\\wibra.log");
    EXPECT_EQ(twice.substr(0, expected.size()), expected);
    EXPECT_NE(twice.find("Start of Back Logs  current_str=8\n", expected.size()),
              std::string::npos);
}

TEST_F(TraceLog, MissingLogsFolderIsQuiet) {
    // The folder has to be empty for RemoveDirectoryA to succeed, and it is put back at the end of
    // the test.
    RemoveDirectoryA("logs");
    trace_log(LOG_GAME_ENDED, "end");
    EXPECT_TRUE(gShownBoxes.empty());
    CreateDirectoryA("logs", nullptr);
}

// An over-long entry is reported and cut to its slot; the slot after it is
// untouched.
TEST_F(TraceLog, OverlongEntryIsReportedAndBounded) {
    std::string big(3000, 'x');
    trace_log(LOG_TRACE, "%s", big.c_str());
    ASSERT_EQ(fatal_boxes_shown(), 1);
    EXPECT_NE(gShownBoxes[0].text.find("strlen(szBuf) < 2048"), std::string::npos);
    // The report's own three entries came first (six slots), then this one.
    EXPECT_EQ(gTraceBackLog.current_str, 8);
    EXPECT_EQ(slot(gTraceBackLog, 6), "Trace: ");
    // The line break is kept when the text is cut: it follows BACK_LOG_TEXT_SIZE - 1 characters of
    // the entry.
    EXPECT_EQ(slot(gTraceBackLog, 7), std::string(BACK_LOG_TEXT_SIZE - 1, 'x') + "\n");
    EXPECT_EQ(slot(gTraceBackLog, 8), "");
}

TEST_F(TraceLog, AiLogPrefixesAndForwarding) {
    // The two logs number their kinds separately: 4 is a plain trace entry in the trace log but
    // unknown here. Ten cases of two slots fill the ring exactly once.
    struct Case {
        int kind;
        const char *prefix;
    } cases[] = {
        {LOG_AI_TRACE, "AI Trace: "},
        {LOG_AI_FUTURE_ORDER, "AI Future Order: "},
        {LOG_AI_PROCESSING_ORDER, "AI Processing Order: "},
        {LOG_AI_MODIFIED_ORDER, "AI Modified Order: "},
        {LOG_AI_GOT_ORDER, "\nAI Got Order: "},
        {LOG_AI_DONE_WITH_ORDER, "AI Done With Order: "},
        {LOG_AI_GROUP_ORDER, "AI Group Order: "},
        {5, "Msg Trace: "},
        {6, "Real Msg Trace: "},
        {4, "Log Type =(4)  Additional String ()"},
    };
    int at = 0;
    for (const Case &c : cases) {
        write_ai_log(c.kind, "order %d", c.kind);
        std::string text = "order " + std::to_string(c.kind) + "\n";
        EXPECT_EQ(slot(gAiBackLog, at % 20), c.prefix) << c.kind;
        EXPECT_EQ(slot(gAiBackLog, (at + 1) % 20), text) << c.kind;
        // Every entry goes on to the trace log as kind 7.
        EXPECT_EQ(slot(gTraceBackLog, at % 20), "AI Msg: ") << c.kind;
        EXPECT_EQ(slot(gTraceBackLog, (at + 1) % 20), text) << c.kind;
        at += 2;
    }
}

TEST_F(TraceLog, AiLogOffKindThreeAndFileFailure) {
    write_ai_log(3, "dropped");
    write_ai_log(-3, "dropped");
    EXPECT_EQ(gAiBackLog.slots, nullptr);

    // Without the logs folder the dump fails and nothing goes to the trace.
    RemoveDirectoryA("logs");
    write_ai_log(LOG_GAME_ENDED, "end");
    // The entry was stored before the dump failed, so it counts here although it never reached the
    // trace log.
    EXPECT_EQ(gAiBackLog.current_str, 2);
    EXPECT_EQ(gTraceBackLog.slots, nullptr);
    CreateDirectoryA("logs", nullptr);
    write_ai_log(LOG_GAME_ENDED, "end");
    EXPECT_NE(read_text_file("logs\\ai.log").find("Start of Back Logs  current_str=4\n"),
              std::string::npos);
    // The failed call passed nothing on, so this is the first trace entry: prefix in slot 0, text
    // in slot 1.
    EXPECT_EQ(slot(gTraceBackLog, 1), "end\n");

    command_line_no_wibra_log = 0;
    // The ring is emptied first, so that null slots afterwards prove that nothing was allocated
    // with the switch off.
    back_log_free(&gAiBackLog);
    write_ai_log(LOG_GAME_ENDED, "end");
    EXPECT_EQ(gAiBackLog.slots, nullptr);
}
