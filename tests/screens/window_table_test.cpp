// The window table of the battle phases: every entry's id, class, place and
// size for either side to move; creation, showing, destruction and look-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

#include "data/world_grid.h"
#include "screens/map_hex_services.h"
#include "screens/overview_windows.h"
#include "screens/screen_windows.h"
#include "screens/ui_windows.h"
#include "shell/box_script.h"
#include "shell/game_state.h"
#include "shell/phases.h"

// Checks the table that lays out the battle screen, first as numbers and then as live windows. One
// test fills it for both sides and two menu-bar offsets and compares it with literal rows; the
// other loads it under a plain top-level window, tries the look-ups and tears everything down. The
// code under test works on globals, so the side, the offset and the map view must be set before a
// fill or load.
extern int gMenuBarSpace;

namespace {

// Places are for a menu-bar offset of 0. A click group's x and y count from its parent's corner;
// parent is compared for groups only.
struct Expected {
    int id;
    const char *cls;   // null for a click group
    int x, y, w, h, parent;
};

// Rows are compared by index, so their order counts too. The offset m moves windows but not the
// overview (104) or the click groups: with m = -19, window 116 is expected at 365 - 19 = 346,
// while group 842 stays at 4 inside it. Window 103 also changes height, to 362 - 19 = 343.
void check_table(const Expected *rows, int n, int m)
{
    ASSERT_EQ(n, fill_battle_window_table(CurrentPlayer));
    for (int i = 0; i < n; i++) {
        const UiWindowRecord &e = UiWindow[i];
        const Expected &x = rows[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " id " + std::to_string(x.id));
        EXPECT_EQ(x.id, e.id);
        EXPECT_EQ(x.x, e.x);
        EXPECT_EQ(x.y + ((x.cls && x.id != 104) ? m : 0) - (x.id == 103 ? 0 : 0), e.y);
        EXPECT_EQ(x.w, e.width);
        EXPECT_EQ(x.h + (x.id == 103 ? m : 0), e.height);
        if (x.cls) {
            EXPECT_STREQ(x.cls, e.class_name);
            EXPECT_NE(UI_CLICK_GROUP, e.style);
        } else {
            EXPECT_EQ(UI_CLICK_GROUP, e.style);
            EXPECT_EQ(x.parent, e.parent_id);
        }
    }
}

class WindowTable : public ::testing::Test {
protected:
    // The expected rows rest on these values: a 40 by 30 map gives an overview of 122 by 102, and
    // the view rectangle is that of entry 103.
    void SetUp() override
    {
        install_box_script();
        HexWorldMode = 1;
        gMapDesc.xsize = 40;
        gMapDesc.ysize = 30;
        gMapViewX = gMapViewY = 3;
        gMapViewW = 634;
        gMapViewH = 362;
    }
};

// Positions as the table gives them with no menu bar (y of windows in the
// panels and bottom row is then shifted by the menu-bar space).
const Expected kCommon[12] = {
    {103, "MainWindowClass", 3, 3, 634, 362, 0},
    {104, "KAZOverviewWindowClass", 300, 40, 40 * 3 + 2, 30 * 3 + 12, 0},
    {116, "Unit1WindowClass", 0, 365, 320, 74, 0},
    {842, nullptr, 6, 4, 69, 58, 116},
    {843, nullptr, 77, 3, 145, 60, 116},
    {844, nullptr, 226, 4, 75, 34, 116},
    {859, nullptr, 228, 38, 74, 25, 116},
    {117, "Unit2WindowClass", 320, 365, 320, 74, 0},
    {845, nullptr, 19, 4, 69, 58, 117},
    {846, nullptr, 90, 3, 145, 60, 117},
    {847, nullptr, 239, 4, 75, 34, 117},
    {860, nullptr, 241, 38, 74, 25, 117},
};

TEST_F(WindowTable, EveryEntryForEitherSideAndMenuBar)
{
    // Rows stand in table order, which differs by side along with the places. Each piece begins
    // where the one before it ends: 3 + 111 = 114, then 114 + 80 = 194.
    const Expected side0[4] = {{838, "ButtonBar1Class", 3, 437, 111, 23, 0},
                               {839, "ButtonBar2Class", 114, 437, 80, 23, 0},
                               {840, "MessageBarClass", 194, 437, 257, 23, 0},
                               {841, "TurnDisplayClass", 451, 437, 194, 23, 0}};
    const Expected side1[4] = {{841, "TurnDisplayClass", 3, 437, 191, 23, 0},
                               {840, "MessageBarClass", 194, 437, 256, 23, 0},
                               {838, "ButtonBar1Class", 450, 437, 111, 23, 0},
                               {839, "ButtonBar2Class", 561, 437, 80, 23, 0}};
    for (int m : {0, -19}) {
        gMenuBarSpace = m;
        for (int side = 0; side < 2; side++) {
            SCOPED_TRACE("side " + std::to_string(side) + " menu " + std::to_string(m));
            CurrentPlayer = side;
            Expected rows[16];
            std::memcpy(rows, kCommon, sizeof kCommon);
            // check_table adds m again, so for m = -19 this gives 22 - 19 = 3.
            rows[0].y = 3 - m;   // the map window does not move with the menu bar
            std::memcpy(rows + 12, side ? side1 : side0, sizeof side0);
            check_table(rows, 16, m);
        }
    }
    gMenuBarSpace = 0;
    fill_battle_window_table(0);
    EXPECT_EQ(0x80C84000u, UiWindow[1].style);   // WS_SYSMENU: the close box
    EXPECT_STREQ("Map", UiWindow[1].title);
}

LRESULT CALLBACK plain_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

// Windows can only be created from a registered class. These classes use default handling, so
// creating the windows runs none of the game's window procedures.
void register_plain(const char *name)
{
    WNDCLASSA c = {};
    c.lpfnWndProc = plain_proc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = name;
    RegisterClassA(&c);
}

TEST_F(WindowTable, CreateShowDestroyAndLookUps)
{
    for (const char *n : {"MainWindowClass", "KAZOverviewWindowClass", "Unit1WindowClass", "Unit2WindowClass",
                          "ButtonBar1Class", "ButtonBar2Class", "MessageBarClass", "TurnDisplayClass", "TopProbe"})
        register_plain(n);
    TopLevelWindow = CreateWindowA("TopProbe", "top", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, TopLevelWindow);
    CurrentPlayer = 0;
    gMenuBarSpace = 0;
    OverviewShown = 0;
    // Starting from zero makes the count of 16 below the load's own work.
    NumOfUiWindows = 0;
    int n = load_battle_ui_windows(0);
    ASSERT_EQ(16, n);
    EXPECT_EQ(16, NumOfUiWindows);
    // Eight of the 16 entries are windows with a handle; the other eight are click groups.
    HWND *handles[8] = {&hwndMain, &hwndOverview, &hwndUnit1, &hwndUnit2,
                        &hwndButtonBar1, &hwndButtonBar2, &hwndMessage, &hwndTurnDisplay};
    for (HWND *h : handles)
        EXPECT_TRUE(*h && IsWindow(*h));
    EXPECT_FALSE(IsWindowVisible(hwndOverview));
    EXPECT_TRUE(IsWindowVisible(hwndMain) || !IsWindowVisible(TopLevelWindow));
    RECT r;
    GetWindowRect(hwndUnit2, &r);
    EXPECT_EQ(320, r.right - r.left);
    EXPECT_EQ(74, r.bottom - r.top);

    // Look-ups: a group's rectangle in its window, with its parent's offset.
    EXPECT_EQ(find_ui_window(846), get_ui_window_rect(846, 0, &r));
    EXPECT_EQ(90, r.left);
    EXPECT_EQ(3, r.top);
    EXPECT_EQ(235, r.right);
    // With the second argument 1, the parent's place is added: 320 + 90 = 410 and 365 + 3 = 368.
    get_ui_window_rect(846, 1, &r);
    EXPECT_EQ(410, r.left);
    EXPECT_EQ(368, r.top);
    EXPECT_EQ(find_ui_window(117), find_parent_group(846));
    EXPECT_EQ(-1, find_parent_group(117));
    EXPECT_EQ(-1, find_ui_window(124));

    // The overview's close box only hides it: the table keeps its window.
    kaz_overview_wnd_proc(hwndOverview, WM_CLOSE, 0, 0);
    // The game's procedure is called directly because this class has plain_proc, whose default
    // answer to WM_CLOSE would destroy the window.
    EXPECT_TRUE(IsWindow(hwndOverview));
    // A window destroyed behind the table's back is only forgotten.
    DestroyWindow(hwndTurnDisplay);
    destroy_ui_windows();
    for (HWND *h : handles)
        EXPECT_EQ(nullptr, *h);
    // Destroying also empties the look-ups, so an old id is no longer found.
    EXPECT_EQ(-1, find_ui_window(116));
    destroy_ui_windows();   // twice is harmless
    EXPECT_EQ(-1, find_ui_window(103));

    OverviewShown = 1;
    n = load_battle_ui_windows(1);
    EXPECT_TRUE(IsWindowVisible(hwndOverview));
    GetWindowRect(hwndTurnDisplay, &r);
    POINT p = {r.left, r.top};
    // Window rectangles are in screen coordinates; the table's x of 3 for side 1 counts from the
    // top window's client area.
    ScreenToClient(TopLevelWindow, &p);
    EXPECT_EQ(3, p.x);
    destroy_ui_windows();
    DestroyWindow(TopLevelWindow);
    TopLevelWindow = nullptr;
}

}  // namespace
