/*
 * Checks what the fatal-error, debug, not-implemented and system message boxes show, return and
 * write to the logs. A scripted box takes the place of the real one: a test queues button answers
 * in gBoxAnswers, makes the call, then reads the boxes from gShownBoxes and the exit codes from
 * gProgramEnds, so an abort does not end the test process. The report text is compared whole
 * through box_text_for. Trace entries are read by raw slot number, which works because SetUp
 * empties the logs before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "TOLV/program.h"
#include "ai/ai_log.h"
#include "board/combat_log.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"
#include "shell/box_script.h"

namespace {

// The file name is in capitals although the test passes "foo.c": the assertion path upper-cases it
// before building the text.
const char *kAssertText =
    "Assertion Failed: hModeless, \n\nFile : FOO.C, \nLine:  137\n\nABNORMAL TERMINATION";

// Rebuilds the whole report, so a test also compares its blank lines and fixed wording. The file
// name goes in as given, so a caller that expects capitals must pass them. InternalRevision is
// read at run time, which keeps a new revision from breaking the tests.
std::string box_text_for(const std::string &lead, const char *file, int line,
                         const std::string &text)
{
    return lead + "\nAbout to Cleanup for Shutdown\n\nInternal Revision = (" +
           InternalRevision + ")\n\n" + "\nAn unanticipated situation has occurred in: \nFILE: (" +
           file + ")\nLINE: (" + std::to_string(line) + ")\n\n" + text + "\n" +
           "\n\nPress Abort to end Program\nPress Retry to Debug Program\n"
           "Press Ignore to continue at your own risk";
}

// The text of trace slot i (the ring's raw slot).
std::string trace_slot(int i) { return gTraceBackLog.slots[i]; }

// There is no TearDown. Anything a test changes beyond what SetUp resets must be put back by that
// test, as the last one does with AutoPlay and GameType.
class Errors : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        fresh_logs_folder();
        // The tests count on the first new entry landing in slot 0, and NotImplementedMessage on
        // slots being null until something is recorded.
        back_log_free(&gTraceBackLog);
        back_log_free(&combat_back_log);
        back_log_free(&gAiBackLog);
        // Whatever the name suggests, the tests that expect trace entries set this to 1 first.
        command_line_no_wibra_log = 0;
        command_line_no_combat_log = 0;
        ShuttingDown = 0;
        DebugFlag = 0;
    }
};

}  // namespace

TEST_F(Errors, AssertionTextAndBox) {
    EXPECT_EQ(assert_failed(0, "hModeless", "foo.c", 137), 0);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].text, box_text_for("", "FOO.C", 137, kAssertText));
    EXPECT_EQ(gShownBoxes[0].caption, "A Message");
    EXPECT_EQ(gShownBoxes[0].style, unsigned(MB_ABORTRETRYIGNORE | MB_ICONINFORMATION));
    // The flag is still 1 although the call has returned, so only SetUp clears it for the next
    // test.
    EXPECT_EQ(ShuttingDown, 1);
}

TEST_F(Errors, MacroNamesExpressionFileAndLine) {
    int value = 3;
    // The + 1 holds only while the failing KAZ_ASSERT stands directly below; a line put between
    // the two breaks the check.
    int line = __LINE__ + 1;
    KAZ_ASSERT(value == 4);
    KAZ_ASSERT(value == 3);   // holds: no second box
    ASSERT_EQ(gShownBoxes.size(), 1u);
    const std::string &t = gShownBoxes[0].text;
    EXPECT_NE(t.find("Assertion Failed: value == 4, "), std::string::npos);
    // The name must follow "File : " at once, so a directory left in front of it would fail here.
    EXPECT_NE(t.find("File : ERRORS_TEST.CPP, "), std::string::npos);
    EXPECT_NE(t.find("LINE: (" + std::to_string(line) + ")"), std::string::npos);
}

TEST_F(Errors, FormulaErrorLeadAndCode) {
    gBoxAnswers = {IDABORT};
    formula_error(0, "fp >= 0", "formula.c", 12);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    // Unlike a plain assertion, a formula error keeps the file name as passed and has no File and
    // Line part inside its text.
    EXPECT_EQ(gShownBoxes[0].text,
              box_text_for("FORMULA ERROR -- PLEASE CONTACT TECH SUPPORT\n", "formula.c", 12,
                           "Assertion Failed: fp >= 0, \nABNORMAL TERMINATION"));
    EXPECT_EQ(gProgramEnds, std::vector<int>{FATAL_FORMULA});
}

// A fatal error raised while the box is up shows nothing and returns at once.
TEST_F(Errors, NestedCallShowsNoSecondBox) {
    // Static, because the hook below captures nothing and could not use an ordinary local. The -1
    // tells a hook that never ran from a nested call that returned 0.
    static int nested_result = -1;
    gMessageBoxHook = [](const char *text, const char *caption, unsigned style) {
        nested_result = fatal_error(7, "inner", "b.c", 2);
        return scripted_box(text, caption, style);
    };
    EXPECT_EQ(fatal_error(5, "outer", "a.c", 1), 0);
    EXPECT_EQ(nested_result, 0);
    // The guard has to be set before the box opens. Otherwise the nested call would run the hook
    // again, and that one the next, without end.
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("outer"), std::string::npos);
    // Ignore cleared the once-flag: the next error has its box again.
    gMessageBoxHook = scripted_box;
    fatal_error(5, "again", "a.c", 3);
    EXPECT_EQ(gShownBoxes.size(), 2u);
}

TEST_F(Errors, RetryAndIgnoreReturnAndAreTraced) {
    command_line_no_wibra_log = 1;
    gBoxAnswers = {IDRETRY, IDIGNORE};
    EXPECT_EQ(fatal_error(1, "first", "a.c", 1), 0);
    EXPECT_EQ(fatal_error(1, "second", "a.c", 2), 0);
    EXPECT_TRUE(gProgramEnds.empty());
    // Each call: 12344, 12345 and 12346 or 12347, each a prefix and a text.
    EXPECT_EQ(gTraceBackLog.current_str, 12);
    EXPECT_EQ(trace_slot(0), "Log Type =(12344)  Additional String ()");
    EXPECT_EQ(trace_slot(1), "ABOUT TO CLEANUP FOR SHUTDOWN\n");
    EXPECT_EQ(trace_slot(3), box_text_for("", "a.c", 1, "first") + "\n");
    EXPECT_EQ(trace_slot(4), "Log Type =(12346)  Additional String ()");
    EXPECT_EQ(trace_slot(5), "Want to continue and debug\n");
    EXPECT_EQ(trace_slot(11), "User Ingored and wants to continue with program.\n");
}

TEST_F(Errors, AbortClosesTheLogsAndEndsWithTheCode) {
    command_line_no_wibra_log = 1;
    command_line_no_combat_log = 1;
    gBoxAnswers = {IDABORT};
    fatal_error(-73, "no file", "pics.c", 9);
    // The error code becomes the exit code unchanged, negative values included.
    EXPECT_EQ(gProgramEnds, std::vector<int>{-73});
    const char *end = "AND Here is the end of the game";
    EXPECT_NE(read_text_file("logs\\wibra.log").find(end), std::string::npos);
    EXPECT_NE(read_text_file("logs\\combat.log").find(end), std::string::npos);
    EXPECT_NE(read_text_file("logs\\ai.log").find(end), std::string::npos);
    // Still ending: a later error shows no box.
    fatal_error(1, "late", "a.c", 1);
    EXPECT_EQ(gShownBoxes.size(), 1u);
}

// The report is recorded as text, never used as a format.
TEST_F(Errors, ReportTextIsNotAFormat) {
    command_line_no_wibra_log = 1;
    // Used as a format, this text would make the logger fetch arguments nobody passed, and %n
    // would even write through one.
    fatal_error(1, "100%s %n %d", "a.c", 1);
    EXPECT_EQ(trace_slot(3), box_text_for("", "a.c", 1, "100%s %n %d") + "\n");
}

TEST_F(Errors, DebugBoxOnlyWhileSwitchedOn) {
    EXPECT_EQ(debug_message_box("value %d", 5), 1);
    EXPECT_TRUE(gShownBoxes.empty());
    DebugFlag = 1;
    gBoxAnswers = {IDNO};
    EXPECT_EQ(debug_message_box("value %d", 5), IDNO);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].text, "value 5");
    EXPECT_EQ(gShownBoxes[0].style, unsigned(MB_YESNOCANCEL | MB_ICONINFORMATION));
    // Cancel is handed back to the caller but also trips an assertion. That makes three boxes: the
    // earlier "value 5", this "x" and the assertion's own.
    gBoxAnswers = {IDCANCEL};
    EXPECT_EQ(debug_message_box("x"), IDCANCEL);
    ASSERT_EQ(gShownBoxes.size(), 3u);
    EXPECT_NE(gShownBoxes[2].text.find("rc != IDCANCEL"), std::string::npos);
}

TEST_F(Errors, NotImplementedMessage) {
    command_line_no_wibra_log = 1;
    EXPECT_EQ(not_implemented_message("wait_message, File=%s, Line=%d", "a.c", 3), 0);
    EXPECT_TRUE(gShownBoxes.empty());
    EXPECT_EQ(gTraceBackLog.slots, nullptr);   // kind 3 records nothing
    gBoxAnswers = {IDYES};
    // Of the two texts only this one, with the leading "!", opens a box, and the mark stays in the
    // text shown.
    EXPECT_EQ(not_implemented_message("!draw %d", 2), IDYES);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].text, "!draw 2");
    EXPECT_EQ(gShownBoxes[0].caption, "FUNCTION NEEDS TO BE IMPLEMENTED");
}

TEST_F(Errors, SystemMessageBoxTracesAndAnswers) {
    command_line_no_wibra_log = 1;
    GameType = 0;   // a computer side
    AutoPlay = 1;
    gBoxAnswers = {IDNO};
    EXPECT_EQ(system_message_box("Unknown file type of %d", 44), IDNO);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].text, "Unknown file type of 44");
    EXPECT_EQ(gShownBoxes[0].style, unsigned(MB_YESNO | MB_ICONINFORMATION));
    // The box call writes its own pair to the trace first, in slots 0 and 1. The AI log then
    // passes its line on, so its prefix follows in slot 2.
    EXPECT_EQ(trace_slot(0), "Msg Trace: ");
    EXPECT_EQ(trace_slot(1), "Hdr (A Message)  Msg (Unknown file type of 44)\n");
    // The same line went to the AI log (and from there to the trace).
    EXPECT_EQ(std::string(gAiBackLog.slots[1]), "Hdr (A Message)  Msg (Unknown file type of 44)\n");
    EXPECT_EQ(trace_slot(2), "AI Msg: ");
    AutoPlay = 0;
    GameType = 6;
}
