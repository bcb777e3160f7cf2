// The game's own message box: layout, keys and clicks, its loop, the
// answers of the player, the peer and the computer, and preemption.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TOLV/program.h"
#include "modem/modem_game.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/system_message_box.h"
#include "shell/wait_message.h"

namespace {

// 12 pixels high; "Yes" is 46 wide and "No" 30, every other glyph 6.
FontRecord test_font;

// The letters of Yes and No keep their widths in other texts too, so "Question" measures 75: e, s
// and o take 15 each and the other five letters 6 each. The fixed widths make the layout numbers
// independent of any font on the machine.
void make_font()
{
    memset(&test_font, 0, sizeof test_font);
    test_font.cell_width = 16;
    test_font.cell_height = 12;
    test_font.line_height = 12;
    for (int c = 32; c < 256; c++)
        test_font.widths[c] = 6;
    test_font.widths['Y'] = 16;
    test_font.widths['e'] = 15;
    test_font.widths['s'] = 15;
    test_font.widths['N'] = 15;
    test_font.widths['o'] = 15;
}

// The box code works on globals, so each test starts from the same values: scripted boxes, the
// test font, no window, no modem and no computer player. Tests that need something else change it
// after SetUp has run.
class MsgBox : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The module handle is set before the string table is loaded. The layout test depends on
        // the result, as it expects text 252 to read "Yes".
        ResourceModule = GetModuleHandleA(nullptr);
        load_string_table();
        make_font();
    }
    void SetUp() override
    {
        install_box_script();
        // The font is set for each test and not once for the suite, because TearDown takes it away
        // again and one test runs without it.
        set_msg_box_font(&test_font);
        button_font = nullptr;
        TopLevelWindow = nullptr;
        hwndMyMsgBox = nullptr;
        PreemptOpenBox = 0;
        modem_game = 0;
        GameType = 3;
        AutoPlay = 0;
    }
    void TearDown() override
    {
        // Tests that call layout_msg_box directly never open a box, so the lines it split off are
        // still held in gMsgBox here.
        free_msg_box_lines();
        set_msg_box_font(nullptr);
        gGameBoxHook = nullptr;
    }
};

// The sizes follow from the font. The right button starts at 12 + 80 + 10 = 102 and ends at 182,
// which leaves 10 of the 192 pixels. The buttons end at 96 + 22 = 118, again 10 short of the
// bottom. A label is centred by taking half its own size from half the button's, so Yes has xt 40
// - 23 = 17 and yt 11 - 6 = 5.
TEST_F(MsgBox, LayoutOfThreeLinesAndTwoButtons)
{
    ASSERT_STREQ("Yes", message_text(252));
    ASSERT_EQ(46, GetStringWidth("Yes", &test_font));
    ASSERT_EQ(30, GetStringWidth("No", &test_font));
    ASSERT_EQ(0, layout_msg_box("one\ntwo\nthree", 4));
    EXPECT_EQ(3, gMsgBox.num_of_strs);
    // Text block 66 high, plus 42 = 108, raised to 128.
    EXPECT_EQ(128, gMsgBox.height);
    // Buttons: 46 + 14 = 60, raised to 80; (80 + 10) * 2 + 10 = 190 -> 192.
    EXPECT_EQ(192, gMsgBox.width);
    ASSERT_EQ(2, gMsgBox.num_buttons);
    const MsgBoxButton &yes = gMsgBox.buttons[0], &no = gMsgBox.buttons[1];
    EXPECT_EQ(80, yes.w);
    EXPECT_EQ(80, no.w);
    EXPECT_EQ(22, yes.h);
    EXPECT_EQ(96, yes.y);
    EXPECT_EQ(102, yes.x);   // button 0 is the rightmost
    EXPECT_EQ(12, no.x);
    EXPECT_EQ(40 - 23, yes.xt);
    EXPECT_EQ(40 - 15, no.xt);
    EXPECT_EQ(11 - 6, yes.yt);
    EXPECT_EQ(6, yes.result);
    EXPECT_EQ(7, no.result);
    EXPECT_TRUE(yes.flags & MSG_BUTTON_FOCUS);
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(MsgBox, ButtonsOfEveryType)
{
    // The results stand in index order, so the first one belongs to the rightmost button. Type
    // 9999 has the same buttons as type 4 but starts with the focus on No. Unused places in
    // results are zero and are not read, because the loop stops at count.
    struct Case {
        int type;
        int results[3];
        int count;
        int focus;
    } cases[] = {
        {0, {1}, 1, 0},           {3, {6, 7, 2}, 3, 0},         {4, {6, 7}, 2, 0},
        {9999, {6, 7}, 2, 1},     {10090, {2345, 2346}, 2, 0},  {10091, {2345, 2347}, 2, 0},
        {10092, {2345, 2346}, 2, 0}, {10093, {2348, 2349, 2}, 3, 0},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(0, layout_msg_box("Question", c.type)) << c.type;
        ASSERT_EQ(c.count, gMsgBox.num_buttons) << c.type;
        for (int i = 0; i < c.count; i++) {
            EXPECT_EQ(c.results[i], gMsgBox.buttons[i].result) << c.type << " button " << i;
            EXPECT_EQ(i == c.focus, (gMsgBox.buttons[i].flags & MSG_BUTTON_FOCUS) != 0) << c.type;
            if (i > 0) {
                EXPECT_LT(gMsgBox.buttons[i].x, gMsgBox.buttons[i - 1].x);   // leftwards
            }
        }
    }
    // At this level an unknown type gives only the return value and no fatal box. The notice with
    // the type number is tested through game_message below.
    EXPECT_EQ(-1, layout_msg_box("Question", 5));
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(MsgBox, LineBreaks)
{
    // A carriage return and a line feed side by side make one break in either order, while two
    // line feeds make two and leave an empty line between them. A break at the very end opens one
    // more, empty line.
    struct Case {
        const char *text;
        int lines;
        const char *last;
    } cases[] = {
        {"one", 1, "one"},         {"one\n", 2, ""},           {"a\r\nb", 2, "b"},
        {"a\n\rb", 2, "b"},        {"a\n\nb", 3, "b"},         {"a\rb\nc", 3, "c"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(0, layout_msg_box(c.text, 0));
        EXPECT_EQ(c.lines, gMsgBox.num_of_strs) << c.text;
        EXPECT_STREQ(c.last, gMsgBox.lines[gMsgBox.num_of_strs - 1]) << c.text;
    }
    // The 20th line is refused; the box keeps 19.
    std::string many;
    // Twenty-five breaks ask for 26 lines, well past the limit, yet only one fatal box is
    // expected.
    for (int i = 0; i < 25; i++)
        many += "x\n";
    layout_msg_box(many.c_str(), 0);
    EXPECT_EQ(MAX_STRINGS - 1, gMsgBox.num_of_strs);
    EXPECT_EQ(1, fatal_boxes_shown());
    // The fixture does not set this flag itself, so it is cleared here in case the fatal box
    // raised it.
    ShuttingDown = 0;
}

TEST_F(MsgBox, UnknownTypeIsRefused)
{
    // The -1 of the layout has to reach the caller of game_message, and the text "Hello" must not
    // be shown in place of the notice.
    EXPECT_EQ(-1, game_message(102, 0, 5, "", "%s", "Hello"));
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ("Unknown message type of (5)", gShownBoxes[0].text);
}

TEST_F(MsgBox, WithoutAFontTheTextGoesToOneSystemBox)
{
    // Before the fonts load (a start-up warning) the player sees the box
    // itself, with its header and buttons, and no technical notice.
    gGameBoxHook = nullptr;
    set_msg_box_font(nullptr);
    // The system box can only return its own button codes, so the answer has to be turned into the
    // result of the game's button in the same place. For type 10090 the system's No, the second
    // button, becomes 2346.
    struct Case {
        int type, answer;
        unsigned style;
        int result;
    } cases[] = {
        {4, IDNO, MB_YESNO, 7},
        {4, IDYES, MB_YESNO, 6},
        {0, IDOK, MB_OK, 1},
        {3, IDCANCEL, MB_YESNOCANCEL, 2},
        {10090, IDNO, MB_YESNO, 2346},
    };
    for (const Case &c : cases) {
        gShownBoxes.clear();
        gBoxAnswers = {c.answer};
        EXPECT_EQ(c.result, show_msg_box(nullptr, "100% sure?", "WARNING", c.type)) << c.type;
        ASSERT_EQ(1u, gShownBoxes.size()) << c.type;
        EXPECT_EQ("100% sure?", gShownBoxes[0].text);   // never a format
        EXPECT_EQ("WARNING", gShownBoxes[0].caption);
        // The low four bits of a MessageBox style hold the button set. The mask leaves out icon
        // and other bits, which this test does not fix.
        EXPECT_EQ(c.style, gShownBoxes[0].style & 0xF) << c.type;
    }
}

// Who answers: shown here (S), the computer (C) or the peer (P).
TEST_F(MsgBox, AnswerRouting)
{
    // With local side 0, mode 3 asks the player whose turn it is and mode 2 the other one. In a
    // modem game mode 3 therefore goes to the peer when current is 1, and mode 2 when current is
    // 0. Against the computer the rows follow the same pattern. Mode 1 is shown here in both of
    // its rows, although the other side is on turn.
    struct Case {
        int game_type, autoplay, modem, local, current, mode;
        char who;
    } cases[] = {
        {3, 0, 0, 0, 0, 0, 'S'}, {3, 0, 0, 0, 1, 2, 'S'}, {3, 0, 0, 0, 1, 3, 'S'},
        {0, 1, 0, 0, 1, 0, 'C'}, {0, 1, 0, 0, 1, 3, 'C'}, {0, 1, 0, 0, 1, 1, 'S'},
        {0, 1, 0, 0, 1, 2, 'S'}, {0, 0, 0, 0, 0, 2, 'C'}, {0, 0, 0, 0, 0, 0, 'S'},
        {0, 0, 0, 0, 0, 3, 'S'}, {3, 0, 1, 0, 0, 0, 'S'}, {3, 0, 1, 0, 1, 1, 'S'},
        {3, 0, 1, 0, 1, 3, 'P'}, {3, 0, 1, 0, 0, 3, 'S'}, {3, 0, 1, 0, 1, 2, 'S'},
        {3, 0, 1, 0, 0, 2, 'P'},
    };
    for (const Case &c : cases) {
        gShownBoxes.clear();
        GameType = c.game_type;
        AutoPlay = c.autoplay;
        modem_game = c.modem;
        LocalSide = c.local;
        CurrentPlayer = c.current;
        // The script answers No, which differs from the computer's Yes, so the returned value also
        // tells which of the two gave the answer.
        gBoxAnswers = {IDNO};
        int answer = game_message(110, c.mode, 4, "NOTICE", "Question %d", c.mode);
        // c refers to an element of the table itself, so the pointer difference is the row number.
        // It names the failing row in the output.
        std::string where = std::to_string(&c - cases);
        if (c.who == 'S') {
            ASSERT_EQ(1u, gShownBoxes.size()) << where;
            EXPECT_EQ("Question " + std::to_string(c.mode), gShownBoxes[0].text);
            EXPECT_EQ("NOTICE", gShownBoxes[0].caption);
            EXPECT_EQ(IDNO, answer) << where;
        } else {
            EXPECT_TRUE(gShownBoxes.empty()) << where;
            // The computer's answer to 110 is Yes; the peer's comes from the link.
            if (c.who == 'C') {
                EXPECT_EQ(6, answer) << where;
            }
        }
    }
    modem_game = 0;
    GameType = 3;
    AutoPlay = 0;
}

// The first argument counts the format together with its values: 2 means one value follows, 1
// means none. With 1 the %d has nothing to fill it and stays in the text, while %% still becomes a
// single percent sign.
TEST_F(MsgBox, WaitMessageFillsPlaceholdersOnly)
{
    EXPECT_EQ(1, wait_message(2, "Unit %s cannot move", "Iron Brigade"));
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ("Unit Iron Brigade cannot move", gShownBoxes[0].text);
    EXPECT_EQ((unsigned)MB_OK, gShownBoxes[0].style);
    gShownBoxes.clear();
    // A refusal passed as ("%s", text) shows the text once, never as a format.
    wait_message(2, "%s", "50% of the men %d %n");
    EXPECT_EQ("50% of the men %d %n", gShownBoxes[0].text);
    gShownBoxes.clear();
    wait_message(1, "100%% %d done");
    EXPECT_EQ("100% %d done", gShownBoxes[0].text);
}

// ---- The real window --------------------------------------------------

using Step = void (*)(HWND box);
// The action for the next box, used once. It has to be a plain function pointer, so the lambdas
// given to it cannot capture and share values through statics or globals.
Step gStep;
int gStepsDone;

// show_msg_box does not return until the box is answered, so a test cannot act on it from outside.
// This timer is dispatched by the message loop of the box and runs the step from there. While no
// box is up it returns without stopping the timer, and so tries again at the next tick.
void CALLBACK step_timer(HWND, UINT, UINT_PTR id, DWORD)
{
    if (!hwndMyMsgBox || !gStep)
        return;
    // The timer is stopped and gStep cleared before the step runs, because a step may open another
    // box whose loop dispatches messages too. Otherwise the same step could start a second time
    // inside itself.
    KillTimer(nullptr, id);
    Step step = gStep;
    gStep = nullptr;
    gStepsDone++;
    step(hwndMyMsgBox);
}

// The key is sent and not posted, so the box has handled it when this returns and a following
// press meets the new focus.
void press(HWND box, WPARAM key)
{
    SendMessageA(box, WM_KEYDOWN, key, 0);
}

class MsgBoxWindow : public MsgBox {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the one of the base class, so the base has to be called by
        // name to get the strings and the font.
        MsgBox::SetUpTestSuite();
        GlobalInst = GetModuleHandleA(nullptr);
        register_window_classes();
    }
    void SetUp() override
    {
        MsgBox::SetUp();
        // The base SetUp installs the script for boxes, so the hook can only be removed after it.
        // Without the hook show_msg_box opens its real window.
        gGameBoxHook = nullptr;
        TopLevelWindow = CreateWindowA("STATIC", "box test", WS_OVERLAPPEDWINDOW, 0, 0, 646, 484,
                                       nullptr, nullptr, GlobalInst, nullptr);
        ASSERT_NE(nullptr, TopLevelWindow);
        gStepsDone = 0;
    }
    void TearDown() override
    {
        DestroyWindow(TopLevelWindow);
        TopLevelWindow = nullptr;
        MsgBox::TearDown();
    }
    // Sets the step and the timer first, since show_msg_box blocks, and returns the result of the
    // button that the step chose.
    int run(int type, Step step)
    {
        gStep = step;
        SetTimer(nullptr, 0, 30, step_timer);
        return show_msg_box(TopLevelWindow, "Do you wish to abort the current game?", "", type);
    }
};

TEST_F(MsgBoxWindow, KeysAndClicksChooseButtons)
{
    // Type 3 has Yes, No and Cancel at index 0, 1 and 2, with the focus on Yes. Enter and Space
    // both take the focused button.
    EXPECT_EQ(6, run(3, [](HWND b) { press(b, VK_RETURN); }));
    EXPECT_EQ(7, run(9999, [](HWND b) { press(b, VK_SPACE); }));
    // Tab moves to the next lower index, wrapping from 0 to the last.
    EXPECT_EQ(2, run(3, [](HWND b) { press(b, VK_TAB); press(b, VK_RETURN); }));
    // Left goes from index 0 to 1, because higher indexes lie further to the left. The result is
    // No.
    EXPECT_EQ(7, run(3, [](HWND b) { press(b, VK_LEFT); press(b, VK_RETURN); }));
    EXPECT_EQ(7, run(4, [](HWND b) {
        const MsgBoxButton &no = gMsgBox.buttons[1];
        // Pressing the mouse button is enough to choose; no release is sent. The point is relative
        // to the client area of the box, as the button positions are.
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(no.x + 5, no.y + 5));
    }));
    // Escape and the close command do nothing: the box stays for Enter.
    EXPECT_EQ(1, run(0, [](HWND b) {
        press(b, VK_ESCAPE);
        SendMessageA(b, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(IsWindow(b));
        press(b, VK_RETURN);
    }));
    // One step for each of the six boxes above, which shows that none was answered without its
    // step.
    EXPECT_EQ(6, gStepsDone);
    EXPECT_EQ(nullptr, hwndMyMsgBox);
    EXPECT_TRUE(IsWindowEnabled(TopLevelWindow));
    EXPECT_EQ(0, fatal_boxes_shown());
}

namespace {

// A real click of the mouse at a screen point.
void real_click(int x, int y)
{
    INPUT in[3] = {};
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in[0].type = INPUT_MOUSE;
    // Absolute mouse positions run from 0 to 65535 across the primary screen, whatever its size.
    // Half the width is added for rounding: on a screen 1920 wide, x = 960 gives (960 * 65535 +
    // 960) / 1919 = 32785, and the last column, 1919, gives 65535.
    in[0].mi.dx = (x * 65535 + w / 2) / (w - 1);
    in[0].mi.dy = (y * 65535 + h / 2) / (h - 1);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1] = in[0];
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2] = in[0];
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, in, sizeof(INPUT));
}

// Ends a box that the click did not reach, so that the test never waits.
UINT_PTR gGiveUp;
// Enter takes the focused Yes of a type 4 box, so a click that missed shows up as 6 where the test
// expects 7. Clearing gGiveUp tells the test that the timer is already gone.
void CALLBACK give_up_timer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    gGiveUp = 0;
    if (hwndMyMsgBox)
        SendMessageA(hwndMyMsgBox, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace

TEST_F(MsgBoxWindow, TheFirstRealClickOnABoxOpenedByAPressCounts)
{
    // The press that opens the box left the mouse captured (as a control
    // does while it is held): the box still takes the first click.
    ShowWindow(TopLevelWindow, SW_SHOW);
    HWND pressed = CreateWindowA("STATIC", "screen", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                 GlobalInst, nullptr);
    ASSERT_NE(nullptr, pressed);
    SetCapture(pressed);
    ASSERT_EQ(pressed, GetCapture());
    EXPECT_EQ(7, run(4, [](HWND b) {
        const MsgBoxButton &no = gMsgBox.buttons[1];
        POINT p = {no.x + no.w / 2, no.y + no.h / 2};
        ClientToScreen(b, &p);
        gGiveUp = SetTimer(nullptr, 0, 3000, give_up_timer);
        // The click only enters the input queue here. The box receives it from its own loop after
        // this step has returned.
        real_click(p.x, p.y);
    })) << "No, on the first click";
    if (gGiveUp)
        KillTimer(nullptr, gGiveUp);
    DestroyWindow(pressed);
    EXPECT_EQ(nullptr, hwndMyMsgBox);
}

TEST_F(MsgBoxWindow, TheTopLevelWindowIsDisabledWhileTheBoxIsUp)
{
    // The starting value -1 would show that the step never ran; IsWindowEnabled gives 0 for a
    // disabled window.
    static int enabled_during = -1;
    run(0, [](HWND b) {
        enabled_during = IsWindowEnabled(TopLevelWindow);
        press(b, VK_RETURN);
    });
    EXPECT_EQ(0, enabled_during);
    EXPECT_TRUE(IsWindowEnabled(TopLevelWindow));
}

TEST_F(MsgBoxWindow, QuitEndsTheWaitAndIsPostedAgain)
{
    EXPECT_EQ(-1, run(4, [](HWND) { PostQuitMessage(3); }));
    EXPECT_EQ(nullptr, hwndMyMsgBox);
    MSG msg;
    // The quit message must still be there for the outer loop, with its exit code. Taking it out
    // of the queue also keeps it from ending the boxes of later tests.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
}

TEST_F(MsgBoxWindow, PreemptionAnswersTheOpenQuestionNo)
{
    static int inner = 0;
    PreemptOpenBox = 1;
    gMessageBoxHook = scripted_box;
    // The step opens a second box while the first one waits. The new message ends the old box with
    // No and goes to the scripted system box, so only the inner text is recorded. Its empty
    // caption is replaced by "A Message".
    int outer = run(4, [](HWND) {
        inner = show_msg_box(TopLevelWindow, "The peer has left.", "", 0);
    });
    EXPECT_EQ(7, outer);   // never Yes for the player
    EXPECT_EQ(IDYES, inner);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ("The peer has left.", gShownBoxes[0].text);
    EXPECT_EQ("A Message", gShownBoxes[0].caption);
    PreemptOpenBox = 0;

    // A three-button box takes Cancel.
    PreemptOpenBox = 1;
    EXPECT_EQ(2, run(3, [](HWND) { show_msg_box(TopLevelWindow, "Again", "", 0); }));
    PreemptOpenBox = 0;
}

} // namespace
