// The overview's narrow caption: where its boxes are hit, the room a sized
// window keeps, the press of a box, the caption's menu, and keys that never
// reach the system's own menu.
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

#include "screens/overview_windows.h"

namespace {

// Sends caption messages to a real popup window and checks what caption_frame_wnd_proc makes of
// them. test_proc stands in front of it and records WM_SYSCOMMAND and WM_CLOSE in gSeen instead of
// letting them act. A test calls open() with its style bits first, because strip_point() and hit()
// read the rectangle and style of the current window. gSeen is shared by the whole suite, so
// open() empties it after creation, and a test clears it before a step whose messages it counts.
struct Seen {
    UINT message;
    WPARAM wparam;
    DWORD style;   // the window's style when it came
};
std::vector<Seen> gSeen;

LRESULT CALLBACK test_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_SYSCOMMAND || m == WM_CLOSE) {
        // The style is read while the message is being handled, because the key-menu test asks
        // whether WS_SYSMENU was off at that moment; after the call it is back on.
        gSeen.push_back({m, wp, (DWORD)GetWindowLongA(w, GWL_STYLE)});
        return 0;   // nothing is opened, minimized or closed for real
    }
    return caption_frame_wnd_proc(w, m, wp, lp);
}

// Both bits lie in the low word of the style, which Windows leaves to each window class.
// strip_point() reads kVertical back from the window to know which way the strip runs.
const DWORD kNarrow = 0x4000, kVertical = 0x8000;

class CaptionFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA cls = {};
        cls.lpfnWndProc = test_proc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "CaptionFrameTest";
        RegisterClassA(&cls);
    }
    HWND window = nullptr;
    void open(DWORD style)
    {
        window = CreateWindowExA(0, "CaptionFrameTest", "Map", WS_POPUP | style, 100, 100, 200, 120, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        gSeen.clear();
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
    }
    // The side of one caption box as the tests expect it: with a system caption of 23 pixels it is
    // 23 / 2 + 1 = 12.
    int size() const { return GetSystemMetrics(SM_CYCAPTION) / 2 + 1; }
    // A point of the caption strip, dx from its start or, negative, from its end.
    POINT strip_point(int along, int across = -1)
    {
        RECT w;
        GetWindowRect(window, &w);
        int f = GetSystemMetrics(SM_CXFRAME);
        DWORD style = GetWindowLongA(window, GWL_STYLE);
        if (!(style & WS_THICKFRAME))
            f = GetSystemMetrics(SM_CXBORDER);
        // A negative across means the middle of the strip, 6 pixels in when the boxes are 12.
        if (across < 0)
            across = size() / 2;
        if (style & kVertical)
            return POINT{w.left + f + across, along >= 0 ? w.top + f + along : w.bottom - f + along};
        // With the window from x 100 to 300 and a frame of 4, along 6 gives x 110 and along -6
        // gives 290.
        return POINT{along >= 0 ? w.left + f + along : w.right - f + along, w.top + f + across};
    }
    LRESULT hit(POINT p) { return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)); }
};

TEST_F(CaptionFrame, BoxesAreHitWhereTheyAreDrawn)
{
    for (DWORD direction : {kNarrow, kVertical}) {
        open(direction | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME);
        // For s = 12 the points lie 6 from the start, 6 and 18 from the end, and 36 from the
        // start, which is past the system box and short of the two boxes at the end.
        const int s = size();
        EXPECT_EQ(HTSYSMENU, hit(strip_point(s / 2))) << direction;
        EXPECT_EQ(HTMAXBUTTON, hit(strip_point(-s / 2))) << direction;
        EXPECT_EQ(HTMINBUTTON, hit(strip_point(-s - s / 2))) << direction;
        EXPECT_EQ(HTCAPTION, hit(strip_point(3 * s))) << direction;
        // TearDown() destroys just the window the member holds last, so this one must go before
        // the next open() overwrites the handle.
        DestroyWindow(window);
    }
    // A lone minimize box is the last square; no system box, no menu hit.
    open(kNarrow | WS_BORDER | WS_MINIMIZEBOX);
    EXPECT_EQ(HTMINBUTTON, hit(strip_point(-size() / 2)));
    EXPECT_EQ(HTCAPTION, hit(strip_point(size() / 2)));
}

TEST_F(CaptionFrame, ASizedWindowKeepsRoomForItsCaptionAndBoxes)
{
    open(kNarrow | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME);
    MINMAXINFO info = {};
    SendMessageA(window, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    const int f = GetSystemMetrics(SM_CXFRAME);
    // Three boxes plus one more box length of bare caption: with a frame of 4 and boxes of 12 that
    // is 8 + 48 = 56.
    EXPECT_GE(info.ptMinTrackSize.x, 2 * f + 4 * size());
    EXPECT_GE(info.ptMinTrackSize.y, 2 * GetSystemMetrics(SM_CYFRAME) + size());
    // For a window with a thick frame, Windows asks for WM_GETMINMAXINFO during the resize and
    // raises the 1 by 1 to the smallest size given there.
    SetWindowPos(window, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_GE(r.right - r.left, 2 * f + 4 * size()) << "the window cannot be made smaller";
}

TEST_F(CaptionFrame, APressCountsOnlyWhenReleasedOverItsBox)
{
    open(kNarrow | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    const int s = size();
    struct Case {
        WPARAM code;
        int along;       // where the button comes up
        WPARAM command;  // 0: none
    } cases[] = {
        {HTMAXBUTTON, -s / 2, SC_MAXIMIZE},
        {HTMINBUTTON, -s - s / 2, SC_MINIMIZE},
        {HTMAXBUTTON, 3 * s, 0},   // dragged off the box
        {HTMINBUTTON, -s / 2, 0},  // released over the other box
    };
    for (const Case &c : cases) {
        gSeen.clear();
        POINT up = strip_point(c.along);
        ScreenToClient(window, &up);
        // The release is queued before the press is sent. The results are checked as soon as
        // SendMessageA returns, so the handler must find the release while it is still inside that
        // call. WM_LBUTTONUP carries client coordinates, hence ScreenToClient; the press below
        // carries screen coordinates.
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
        // The press lands on the box named by the code in each case; just the place of the release
        // varies.
        POINT down = strip_point(c.code == HTMAXBUTTON ? -s / 2 : -s - s / 2);
        SendMessageA(window, WM_NCLBUTTONDOWN, c.code, MAKELPARAM(down.x, down.y));
        EXPECT_EQ(nullptr, GetCapture()) << "the capture ends with the press";
        if (c.command) {
            ASSERT_EQ(1u, gSeen.size()) << c.along;
            EXPECT_EQ((UINT)WM_SYSCOMMAND, gSeen[0].message);
            EXPECT_EQ(c.command, gSeen[0].wparam);
        } else {
            EXPECT_TRUE(gSeen.empty()) << c.along;
        }
    }
}

TEST_F(CaptionFrame, TheCaptionMenuEnablesWhatTheWindowAllows)
{
    open(kNarrow | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX);
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    prepare_caption_menu(window, menu);
    // GetMenuState returns -1 for an item that is not in the menu, which has the MF_GRAYED bit set
    // too, so a missing item counts as not enabled.
    auto enabled = [menu](UINT item) { return !(GetMenuState(menu, item, MF_BYCOMMAND) & MF_GRAYED); };
    EXPECT_FALSE(enabled(SC_RESTORE)) << "neither zoomed nor iconic";
    EXPECT_TRUE(enabled(SC_MOVE));
    EXPECT_FALSE(enabled(SC_SIZE)) << "not a sizeable window";
    EXPECT_TRUE(enabled(SC_MINIMIZE));
    EXPECT_FALSE(enabled(SC_MAXIMIZE)) << "no maximize box";
}

TEST_F(CaptionFrame, AltWithALetterNeverSeesTheSystemMenuAndDoubleClickCloses)
{
    open(kNarrow | WS_BORDER | WS_SYSMENU);
    // Alt+A: the system's key menu, if it comes, finds no system menu.
    const LPARAM alt = 1 | (1 << 29);
    SendMessageA(window, WM_SYSKEYDOWN, 'A', alt);
    SendMessageA(window, WM_SYSCHAR, 'a', alt);
    // Bit 29 says that Alt is held; the release adds bit 30, the key was down before, and bit 31,
    // the key is going up.
    SendMessageA(window, WM_SYSKEYUP, 'A', alt | (1u << 31) | (1 << 30));
    int key_menus = 0;
    // Windows uses the low four bits of a WM_SYSCOMMAND code itself, so they are masked off before
    // the comparison.
    for (const Seen &s : gSeen)
        if (s.message == WM_SYSCOMMAND && (s.wparam & 0xFFF0) == SC_KEYMENU) {
            key_menus++;
            EXPECT_FALSE(s.style & WS_SYSMENU) << "the key menu ran with the system menu off";
        }
    EXPECT_GE(key_menus, 1) << "the default handling asks for the key menu";
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) << "the style is whole again";
    // The key-menu entries must go, or the count of one below would include them.
    gSeen.clear();
    POINT p = strip_point(size() / 2);
    // The window must get WM_CLOSE directly: a close by way of SC_CLOSE would be recorded as
    // WM_SYSCOMMAND. test_proc swallows the message, so the window is still there for TearDown().
    SendMessageA(window, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(p.x, p.y));
    ASSERT_EQ(1u, gSeen.size());
    EXPECT_EQ((UINT)WM_CLOSE, gSeen[0].message);
}

}  // namespace
