// The per-phase window and area tables, and what a phase change does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "board/board_tables.h"
#include "data/world_grid.h"
#include "screens/message_bar.h"
#include "screens/screen_windows.h"
#include "screens/ui_windows.h"
#include "shell/board_terrain.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sprites.h"
#include "shell/tile_geometry.h"

namespace {

// Compares the window records and mouse areas built for each phase with written-out tables, then
// runs real phase changes. The table tests create no windows: they fill the global records, give
// them made-up handles and load the areas from them. The phase-change tests build on the same
// fixture but add a real top-level window and a clock they control. Expected values depend on
// globals such as menu space, current player and game type, so the fixture resets those before
// each test.
struct Win {
    int id;
    const char *cls;   // null for a click group
    int x, y, w, h;
    // Compared for click groups only.
    int parent;
};

void expect_table(int phase, const std::vector<Win> &want)
{
    int n = build_ui_window_table(phase);
    // The sizes must agree before the loop, which indexes the expected list by the record count. A
    // failure here leaves this helper only; the calling test goes on to its next table.
    ASSERT_EQ((int)want.size(), n) << "phase " << phase;
    for (int i = 0; i < n; i++) {
        const UiWindowRecord &r = UiWindow[i];
        const Win &w = want[i];
        SCOPED_TRACE("phase " + std::to_string(phase) + " entry " + std::to_string(i));
        EXPECT_EQ(w.id, r.id);
        EXPECT_EQ(w.x, r.x);
        EXPECT_EQ(w.y, r.y);
        EXPECT_EQ(w.w, r.width);
        EXPECT_EQ(w.h, r.height);
        // An expected entry without a class name is a click group, an area inside a panel, so its
        // parent is checked instead of a class.
        if (w.cls) {
            EXPECT_STREQ(w.cls, r.class_name);
            // The overview window has a style of its own, which the battle table test checks
            // separately.
            if (w.id != 104) {
                EXPECT_EQ((uint32_t)WS_CHILD, r.style);
            }
        } else {
            EXPECT_EQ(UI_CLICK_GROUP, r.style);
            EXPECT_EQ(w.parent, r.parent_id);
        }
        EXPECT_EQ(0, r.child_id);
    }
}

class PhaseTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        // The table tests need no parent window, as they only read the records.
        TopLevelWindow = nullptr;
        NumOfUiWindows = 0;
        // Clears handles and records left by an earlier test.
        memset(UiWindow, 0, sizeof UiWindow);
        // Zero means no room is taken by the menu bar; tests with the menu shown set -19.
        gMenuBarSpace = 0;
        // This rectangle is what the first record of the battle table must repeat.
        gMapViewX = 3;
        gMapViewY = 3;
        gMapViewW = 634;
        gMapViewH = 362;
        HexWorldMode = 1;
        // With this map size the tables expect an overview of 122 by 102.
        gMapDesc.xsize = 40;
        gMapDesc.ysize = 30;
        CurrentPlayer = 0;
        // The selection test starts from this type and later switches to 11.
        GameType = 6;
    }
};

TEST_F(PhaseTables, BattleTableFirstSideMenuHidden)
{
    // Each panel is followed by its four click groups, whose positions are relative to the panel.
    // The second panel's groups are the first one's moved 13 to the right, for example 6 to 19 and
    // 77 to 90. In the bottom row each bar starts where the last one ends: 3 + 111 = 114, 114 + 80
    // = 194, 194 + 257 = 451.
    expect_table(928, {
        {103, "MainWindowClass", 3, 3, 634, 362, 0},
        {104, "KAZOverviewWindowClass", 300, 40, 122, 102, 0},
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
        {838, "ButtonBar1Class", 3, 437, 111, 23, 0},
        {839, "ButtonBar2Class", 114, 437, 80, 23, 0},
        {840, "MessageBarClass", 194, 437, 257, 23, 0},
        {841, "TurnDisplayClass", 451, 437, 194, 23, 0},
    });
    EXPECT_EQ(0x80C84000u, UiWindow[1].style);   // WS_SYSMENU: the close box
    EXPECT_STREQ("Map", UiWindow[1].title);
}

TEST_F(PhaseTables, BattleTableSecondSideWithMenuBarOnTheBoardModel)
{
    // Everything under the map moves up by 19: the panels from 365 to 346 and the bottom row from
    // 437 to 418.
    gMenuBarSpace = -19;
    CurrentPlayer = 1;
    // Selects the board model, where the overview has another class and takes its size from the
    // scenario.
    HexWorldMode = 0;
    ScenarioData.x_hex = 30;
    ScenarioData.y_hex = 22;
    mini_hex_size_w = 4;
    mini_hex_size_h = 3;
    int n = build_ui_window_table(929);
    ASSERT_EQ(16, n);
    EXPECT_EQ(343, UiWindow[0].height);   // the map is shorter by the menu
    EXPECT_STREQ("OverviewWindowClass", UiWindow[1].class_name);
    // 30 columns of 4 plus 2 give 122.
    EXPECT_EQ(30 * 4 + 2, UiWindow[1].width);
    // 22 rows count as 20 here, so the height is 20 * 3 + 12 = 72.
    EXPECT_EQ(20 * 3 + 12, UiWindow[1].height);
    EXPECT_EQ(346, UiWindow[2].y);
    EXPECT_EQ(346, UiWindow[7].y);
    // For the second side the row is mirrored in order: the turn display and message bar come
    // first, the button bars last.
    const Win row[4] = {{841, "TurnDisplayClass", 3, 418, 191, 23, 0},
                        {840, "MessageBarClass", 194, 418, 256, 23, 0},
                        {838, "ButtonBar1Class", 450, 418, 111, 23, 0},
                        {839, "ButtonBar2Class", 561, 418, 80, 23, 0}};
    for (int i = 0; i < 4; i++) {
        // The bottom row starts at record 12, after the map, the overview and two panels with four
        // groups each.
        EXPECT_EQ(row[i].id, UiWindow[12 + i].id);
        EXPECT_EQ(row[i].x, UiWindow[12 + i].x);
        EXPECT_EQ(row[i].y, UiWindow[12 + i].y);
        EXPECT_EQ(row[i].w, UiWindow[12 + i].width);
    }
}

TEST_F(PhaseTables, ScreenTables)
{
    // Shared by most screens below; phase 986 has the same bar further right, at 301.
    const Win bar = {840, "MessageBarClass", 197, 439, 252, 19, 0};
    expect_table(978, {{115, "CommandTentClass", 0, 0, 640, 480, 0}, bar});
    expect_table(980, {{122, "GameIntroClass", 0, 0, 640, 480, 0}});
    expect_table(981, {{115, "CommandTentClass", 0, 0, 640, 480, 0}});
    expect_table(982, {{124, "GenericWindowClass", 0, 0, 640, 480, 0}, bar});
    for (int p : {983, 988})
        expect_table(p, {{123, "GenericWindowClass", 0, 0, 640, 480, 0}});
    for (int p : {984, 985, 987})
        expect_table(p, {{123, "GenericWindowClass", 0, 0, 640, 480, 0}, bar});
    expect_table(986, {{123, "GenericWindowClass", 0, 0, 640, 480, 0},
                       {840, "MessageBarClass", 301, 439, 252, 19, 0}});
    HexWorldMode = 0;   // the report's overview keeps the hex-world rule
    expect_table(989, {{123, "GenericWindowClass", 0, 0, 640, 480, 0}, bar,
                       {104, "KAZOverviewWindowClass", 300, 40, 122, 102, 0}});
    for (int p : {990, 991})
        expect_table(p, {{123, "GenericWindowWithCursor", 190, 130, 260, 163, 0}});
    for (int p : {992, 994})
        expect_table(p, {{126, "GenericWindowClass", 0, 0, 640, 480, 0}, bar});
    for (int p : {993, 995})
        expect_table(p, {{125, "GenericWindowClass", 0, 0, 640, 480, 0}, bar});
    expect_table(996, {{848, "GenericWindowClass", 0, 0, 640, 480, 0}});
    // A number without a table gives -1 rather than an empty table, so a caller can tell the two
    // apart.
    EXPECT_EQ(-1, build_ui_window_table(979));
    EXPECT_EQ(-1, build_ui_window_table(930));
}

// Fake handles (the window id) so that each area names its window.
void fake_windows(int phase)
{
    // The three area lists are emptied first, so the counts checked later belong to this phase
    // alone.
    clear_mouse_click_areas();
    clear_mouse_cursor_areas();
    clear_mouse_msgbar_areas();
    NumOfUiWindows = build_ui_window_table(phase);
    for (int i = 0; i < NumOfUiWindows; i++)
        if (UiWindow[i].style != UI_CLICK_GROUP)
            UiWindow[i].handle = (HWND)(intptr_t)UiWindow[i].id;
}

// Makes the same handle from an id as fake_windows does, so the two compare equal. It must not be
// passed to a call that needs a real window.
HWND W(int id) { return (HWND)(intptr_t)id; }

// The id means what the checking helper makes of it: a click id, a hint number or a cursor shape.
struct Area {
    int window, id, x1, y1, x2, y2;
};

// Order is part of the check, because a lookup returns the first area that contains the point.
void expect_clicks(const std::vector<Area> &want)
{
    ASSERT_EQ((int)want.size(), NumOfMouseClickAreas);
    for (size_t i = 0; i < want.size(); i++) {
        const MouseClickArea &a = s_mouse_click_areas[i];
        SCOPED_TRACE("click " + std::to_string(i));
        EXPECT_EQ(W(want[i].window), a.window);
        EXPECT_EQ(want[i].id, a.id);
        EXPECT_EQ(want[i].x1, a.x1);
        EXPECT_EQ(want[i].y1, a.y1);
        EXPECT_EQ(want[i].x2, a.x2);
        EXPECT_EQ(want[i].y2, a.y2);
        EXPECT_EQ(1, a.flag);
    }
}

void expect_hints(const std::vector<Area> &want)
{
    ASSERT_EQ((int)want.size(), NumOfMouseMsgBarAreas);
    for (size_t i = 0; i < want.size(); i++) {
        const MouseMsgBarArea &a = gMouseMsgBarAreas[i];
        SCOPED_TRACE("hint " + std::to_string(i));
        EXPECT_EQ(W(want[i].window), a.window);
        EXPECT_EQ(want[i].id, a.hint);
        EXPECT_EQ(want[i].x1, a.x1);
        EXPECT_EQ(want[i].y1, a.y1);
        EXPECT_EQ(want[i].x2, a.x2);
        EXPECT_EQ(want[i].y2, a.y2);
    }
}

void expect_cursors(const std::vector<Area> &want)
{
    ASSERT_EQ((int)want.size(), NumOfMouseCursorAreas);
    for (size_t i = 0; i < want.size(); i++) {
        const MouseCursorArea &a = gMouseCursorAreas[i];
        SCOPED_TRACE("cursor " + std::to_string(i));
        EXPECT_EQ(W(want[i].window), a.window);
        EXPECT_EQ(want[i].id, a.shape);
        EXPECT_EQ(want[i].x1, a.x1);
        EXPECT_EQ(want[i].y1, a.y1);
        EXPECT_EQ(want[i].x2, a.x2);
        EXPECT_EQ(want[i].y2, a.y2);
    }
}

void build_areas(int phase)
{
    // The windows come first, since the areas take their handles and panel positions from the
    // records. The three loaders then run in the order that the missing-table test expects of its
    // boxes.
    fake_windows(phase);
    load_mouse_click_areas(phase);
    load_mouse_cursor_areas(phase);
    load_mouse_msg_bar_areas(phase);
}

TEST_F(PhaseTables, BattleAreas)
{
    build_areas(928);
    // Panel 116: unit data group 843 at (77, 3), leader 842 at (6, 4).
    std::vector<Area> clicks = {
        {116, 848, 77, 3, 222, 63},   {116, 863, 6, 4, 75, 62},    {116, 648, 20, 63, 110, 73},
        {116, 868, 120, 63, 210, 73}, {116, 864, 226, 4, 301, 38}, {116, 861, 228, 38, 302, 63},
        {117, 849, 90, 3, 235, 63},   {117, 865, 19, 4, 88, 62},   {117, 648, 33, 63, 123, 73},
        {117, 868, 133, 63, 223, 73}, {117, 866, 239, 4, 314, 38}, {117, 862, 241, 38, 315, 63},
        {838, 853, 3, 2, 41, 18},     {838, 854, 40, 2, 78, 18},   {838, 855, 77, 2, 115, 18},
        {839, 858, 3, 2, 38, 18},     {839, 857, 40, 2, 75, 18},   {841, 871, 143, 2, 178, 16},
        {841, 895, 73, 2, 108, 18},   {841, 896, 36, 2, 71, 18},
    };
    expect_clicks(clicks);
    std::vector<Area> cursors;
    // The panels and bars share one shape over a rectangle as large as the screen; the window
    // handle tells them apart. The map comes last with its own shape.
    for (int id : {116, 117, 838, 839, 841, 840})
        cursors.push_back({id, 1, 0, 0, 640, 479});
    cursors.push_back({103, 2, 0, 0, 640, 479});
    expect_cursors(cursors);
    // 8 + 3 + 1 + 1 hints a panel, 5 on the bars, 3 on the turn display, the map.
    ASSERT_EQ(2 * 13 + 5 + 3 + 1, NumOfMouseMsgBarAreas);
    const Area first[9] = {{116, 1026, 110, 7, 137, 59}, {116, 1025, 138, 7, 166, 59},
                           {116, 1024, 167, 7, 191, 59}, {116, 1027, 192, 7, 221, 59},
                           {116, 1032, 80, 7, 108, 24},  {116, 1034, 80, 25, 108, 40},
                           {116, 1033, 80, 41, 108, 59}, {116, 1000, 77, 3, 222, 63},
                           {116, 1001, 6, 4, 75, 62}};
    // A sample of the coordinates is enough here: the left and bottom edges.
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(W(first[i].window), gMouseMsgBarAreas[i].window) << i;
        EXPECT_EQ(first[i].id, gMouseMsgBarAreas[i].hint) << i;
        EXPECT_EQ(first[i].x1, gMouseMsgBarAreas[i].x1) << i;
        EXPECT_EQ(first[i].y2, gMouseMsgBarAreas[i].y2) << i;
    }
    const MouseMsgBarArea &map = gMouseMsgBarAreas[NumOfMouseMsgBarAreas - 1];
    EXPECT_EQ(W(103), map.window);
    EXPECT_EQ(1010, map.hint);
    EXPECT_EQ(480, map.y2);
    // The small hint areas come first: (40, 10) of the unit data group is
    // the organisation, not the group's toggle.
    EXPECT_EQ(1026, find_mouse_msgbar_area(77 + 40, 3 + 10, W(116), nullptr));
    // One pixel inside the corner of the second panel's group lies outside the small areas, so the
    // whole group's hint is found.
    EXPECT_EQ(1018, find_mouse_msgbar_area(90 + 1, 3 + 1, W(117), nullptr));
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(PhaseTables, RestChoiceAndCombatReportAreas)
{
    build_areas(990);
    expect_clicks({{123, 1040, 6, 51, 166, 69},   {123, 1041, 6, 69, 166, 87},
                   {123, 1042, 6, 87, 166, 105},  {123, 1043, 6, 105, 166, 123},
                   {123, 1044, 6, 123, 166, 141}, {123, 871, 220, 140, 255, 158}});
    expect_cursors({});
    expect_hints({});
    int index = -1;
    // Row edges are shared and count as inside: y = 69 ends the first row and starts the second,
    // and the earlier entry is returned.
    EXPECT_EQ(1040, find_mouse_click_area(100, 69, W(123), &index));   // the first one wins
    EXPECT_EQ(0, index);
    // Loading the report's areas replaces those of the rest choice; just the closing button stays.
    build_areas(991);
    expect_clicks({{123, 871, 220, 140, 255, 158}});
}

TEST_F(PhaseTables, TitleAreasClickWithoutWindow)
{
    build_areas(982);
    ASSERT_EQ(6, NumOfMouseClickAreas);
    // Title clicks are stored with a null window, while the hints for the same screen name window
    // 124. A lookup must therefore pass null to find these clicks.
    EXPECT_EQ(nullptr, s_mouse_click_areas[0].window);
    EXPECT_EQ(885, s_mouse_click_areas[0].id);
    EXPECT_EQ(850, s_mouse_click_areas[5].id);
    EXPECT_EQ(395, s_mouse_click_areas[5].x1);
    EXPECT_EQ(416, s_mouse_click_areas[5].y2);
    EXPECT_EQ(3099, gMouseMsgBarAreas[5].hint);
    EXPECT_EQ(W(124), gMouseMsgBarAreas[5].window);
    ASSERT_EQ(7, NumOfMouseCursorAreas);
    EXPECT_EQ(10, gMouseCursorAreas[0].shape);
    EXPECT_EQ(9, gMouseCursorAreas[6].shape);
    EXPECT_EQ(894, find_mouse_click_area(300, 400, nullptr, nullptr));
}

TEST_F(PhaseTables, ReportAreas)
{
    build_areas(984);
    expect_clicks({{123, 869, 22, 78, 49, 113}, {123, 870, 22, 386, 49, 421},
                   {123, 871, 590, 439, 625, 457}});
    expect_hints({{123, 2051, 22, 78, 49, 113}, {123, 2050, 22, 386, 49, 421},
                  {123, 2052, 590, 441, 632, 458}});
    // The area covering the whole window comes last, so the buttons before it are matched first.
    expect_cursors({{123, 6, 22, 78, 49, 113}, {123, 6, 22, 386, 49, 421},
                    {123, 6, 590, 441, 632, 458}, {123, 5, 0, 0, 640, 480}});
    build_areas(981);
    expect_clicks({{115, 871, 590, 439, 625, 457}});
    expect_hints({{115, 2052, 590, 441, 632, 458}});
    expect_cursors({{115, 18, 590, 441, 632, 458}, {115, 17, 0, 0, 640, 480}});
    build_areas(978);
    expect_cursors({{115, 7, 0, 0, 640, 480}});
    build_areas(985);
    EXPECT_EQ(10, NumOfMouseClickAreas);
    EXPECT_EQ(8, NumOfMouseMsgBarAreas);
    EXPECT_EQ(10, NumOfMouseCursorAreas);
    build_areas(989);
    EXPECT_EQ(5, NumOfMouseClickAreas);
    EXPECT_EQ(890, s_mouse_click_areas[3].id);
    EXPECT_EQ(2086, gMouseMsgBarAreas[3].hint);
}

TEST_F(PhaseTables, WeaponPurchaseIsTheLargestPhase)
{
    build_areas(986);
    // This phase has hints and cursors but no click areas.
    EXPECT_EQ(0, NumOfMouseClickAreas);
    EXPECT_EQ(33, NumOfMouseCursorAreas);
    EXPECT_EQ(36, NumOfMouseMsgBarAreas);
    // Slots row by row: the fourth slot starts the second row.
    EXPECT_EQ(3269, gMouseMsgBarAreas[3].hint);
    EXPECT_EQ(24, gMouseMsgBarAreas[3].x1);
    EXPECT_EQ(103, gMouseMsgBarAreas[3].y1);
    EXPECT_EQ(3277, gMouseMsgBarAreas[11].hint);
    EXPECT_EQ(606, gMouseMsgBarAreas[11].x2);
    EXPECT_EQ(319, gMouseMsgBarAreas[11].y2);
    // This point lies below the last row of slots, which ends at 319.
    EXPECT_EQ(3263, find_mouse_msgbar_area(250, 350, W(123), nullptr));
    EXPECT_EQ(2052, gMouseMsgBarAreas[35].hint);
}

TEST_F(PhaseTables, SelectionAreasDependOnTheGameType)
{
    build_areas(993);
    std::vector<int> hints;
    // The hints are gathered in table order, so a changed order fails as well as a missing hint.
    for (int i = 0; i < NumOfMouseMsgBarAreas; i++)
        hints.push_back(gMouseMsgBarAreas[i].hint);
    EXPECT_EQ((std::vector<int>{3000, 3001, 3002, 3003, 3004, 3005, 3006, 3008}), hints);
    // With this type, 3010 takes the place of 3002 to 3004, and 3009 and 3007 join the end.
    GameType = 11;
    build_areas(995);
    hints.clear();
    for (int i = 0; i < NumOfMouseMsgBarAreas; i++)
        hints.push_back(gMouseMsgBarAreas[i].hint);
    EXPECT_EQ((std::vector<int>{3000, 3001, 3010, 3005, 3006, 3008, 3009, 3007}), hints);
    build_areas(992);
    EXPECT_EQ(6, NumOfMouseMsgBarAreas);
    EXPECT_EQ(3106, gMouseMsgBarAreas[5].hint);
    EXPECT_EQ(W(126), gMouseMsgBarAreas[5].window);
    // Before a battle the same button starts it.
    build_areas(994);
    ASSERT_EQ(6, NumOfMouseMsgBarAreas);
    EXPECT_EQ(3105, gMouseMsgBarAreas[5].hint);
    EXPECT_EQ(560, gMouseMsgBarAreas[5].x1);
    EXPECT_EQ(411, gMouseMsgBarAreas[5].y2);
    EXPECT_STREQ("Start the Battle", hint_text_for(3105));
}

TEST_F(PhaseTables, CampaignResultReportsThreeMissingTables)
{
    build_areas(987);
    // The list must have exactly three entries before they are indexed; the order is clicks,
    // cursors, hints.
    ASSERT_EQ(3u, gShownBoxes.size());
    EXPECT_EQ("Need to load_mouse_click_areas in phase PHASE_END_OF_CAMPAIGN", gShownBoxes[0].text);
    EXPECT_EQ("Need to load_mouse_cursor_areas in phase PHASE_END_OF_CAMPAIGN", gShownBoxes[1].text);
    EXPECT_EQ("Need to load_mouse_msg_bar_areas in phase PHASE_END_OF_CAMPAIGN", gShownBoxes[2].text);
    EXPECT_EQ(0, NumOfMouseClickAreas + NumOfMouseCursorAreas + NumOfMouseMsgBarAreas);
    // The boxes are notices, so none of them counts as fatal and the phase simply has no areas.
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(PhaseTables, UnknownTablesAreFatal)
{
    NumOfUiWindows = 0;
    EXPECT_EQ(0, load_ui_windows(930));
    EXPECT_EQ(1, fatal_boxes_shown());
    // Here the count must stay at 1, the box from the call above.
    EXPECT_EQ(0, load_mouse_cursor_areas(900));   // start-up: none, no failure
    EXPECT_EQ(1, fatal_boxes_shown());
    // A global flag, cleared so that the fatal error provoked here does not reach later tests.
    ShuttingDown = 0;
}

TEST_F(PhaseTables, MapClipFollowsTheMapWindow)
{
    gMenuBarSpace = -19;
    // The clip rectangle is taken from the map's record, so the table has to be built first.
    NumOfUiWindows = build_ui_window_table(928);
    load_clip_areas();
    EXPECT_EQ(3, gMapClipRect.left);
    EXPECT_EQ(3, gMapClipRect.top);
    // The edges are inclusive: 3 + 634 - 1 = 636 across and 3 + 343 - 1 = 345 down.
    EXPECT_EQ(636, gMapClipRect.right);
    EXPECT_EQ(3 + 343 - 1, gMapClipRect.bottom);
}

// ---- change_phase with real windows ------------------------------------

time_t fake_now;
// Replaces the clock, so a test moves time by setting a number instead of waiting.
time_t fake_seconds() { return fake_now; }

class PhaseChange : public PhaseTables {
protected:
    static void SetUpTestSuite()
    {
        GlobalInst = GetModuleHandleA(nullptr);
        // Done once per suite, because Windows refuses to register a class name twice.
        register_window_classes();
    }
    void SetUp() override
    {
        // Must come first: the base fixture sets TopLevelWindow to null, which would lose the
        // window made below.
        PhaseTables::SetUp();
        TopLevelWindow = CreateWindowA("STATIC", "phase test", WS_OVERLAPPEDWINDOW, 0, 0, 646,
                                       484, nullptr, nullptr, GlobalInst, nullptr);
        ASSERT_NE(nullptr, TopLevelWindow);
        // The phase that the first change will leave; it has no windows yet.
        CurrentPhase = 982;
        gSecondsHook = fake_seconds;
        fake_now = 5000;
        TurnTimeLimit = 0;
        RestoreMenuBar = 0;
        MenuBarShown = 0;
    }
    void TearDown() override
    {
        // The phase is taken down while its parent still exists. The -1 stands for no next phase.
        leave_phase(CurrentPhase, -1);
        DestroyWindow(TopLevelWindow);
        TopLevelWindow = nullptr;
        // The hook is global and would otherwise keep the fixed time for later tests.
        gSecondsHook = nullptr;
        TurnTimeLimit = 0;
    }
};

BOOL CALLBACK count_child(HWND, LPARAM p)
{
    ++*(int *)p;
    // TRUE keeps the enumeration going; FALSE would stop it at the first child.
    return TRUE;
}

int child_windows()
{
    int n = 0;
    // The counter travels through the LPARAM as an address. EnumChildWindows also visits children
    // of children, so nested windows would count too.
    EnumChildWindows(TopLevelWindow, count_child, (LPARAM)&n);
    return n;
}

TEST_F(PhaseChange, BuildsTheNewPhaseAndTearsTheOldOneDown)
{
    change_phase(990);
    EXPECT_EQ(990, CurrentPhase);
    EXPECT_EQ(1, NumOfUiWindows);
    ASSERT_NE(nullptr, hwndGeneric);
    RECT r;
    GetWindowRect(hwndGeneric, &r);
    // GetWindowRect answers in screen coordinates, so sizes are compared rather than positions.
    EXPECT_EQ(260, r.right - r.left);
    EXPECT_EQ(163, r.bottom - r.top);
    EXPECT_EQ(6, NumOfMouseClickAreas);
    EXPECT_EQ(hwndGeneric, s_mouse_click_areas[0].window);

    // Kept because the change back can give hwndGeneric another value.
    HWND old = hwndGeneric;
    change_phase(982);
    EXPECT_FALSE(IsWindow(old));
    // The title table has two records, the screen and the message bar.
    EXPECT_EQ(2, child_windows());
    EXPECT_EQ(6, NumOfMouseClickAreas);
    EXPECT_EQ(6, NumOfMouseMsgBarAreas);

    // A number without a table: torn down, nothing built, the number kept.
    CurrentUnitHex = 1203;
    change_phase(979);
    EXPECT_EQ(979, CurrentPhase);
    EXPECT_EQ(0, child_windows());
    EXPECT_EQ(0, NumOfMouseClickAreas + NumOfMouseCursorAreas + NumOfMouseMsgBarAreas);
    EXPECT_EQ(-1, CurrentUnitHex);
    // Unlike a direct load_ui_windows call for a number without a table, changing to one is no
    // error.
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(PhaseChange, InputIsDiscarded)
{
    // One key and one mouse message wait in the queue, one for each range peeked at below.
    PostMessageA(TopLevelWindow, WM_KEYDOWN, 'A', 0);
    PostMessageA(TopLevelWindow, WM_LBUTTONDOWN, 0, 0);
    change_phase(991);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
}

TEST_F(PhaseChange, RestoreMenuBarReturnsWithTheBattleScreens)
{
    GameMenu = LoadMenuA(GlobalInst, MAKEINTRESOURCEA(102));
    EditorMenu = LoadMenuA(GlobalInst, MAKEINTRESOURCEA(103));
    // A pending request; the change to 991 must carry it out and clear it.
    RestoreMenuBar = 1;
    change_phase(991);
    EXPECT_EQ(1, MenuBarShown);
    EXPECT_EQ(0, RestoreMenuBar);
    set_menu_bar(0, -1);
    // A menu still attached to a window is destroyed along with it, so it is detached before both
    // menus are destroyed by hand.
    SetMenu(TopLevelWindow, nullptr);
    DestroyMenu(GameMenu);
    DestroyMenu(EditorMenu);
    GameMenu = EditorMenu = nullptr;
}

TEST(TurnClock, OnlyANewHalfTurnRestartsItAndLeavingTheBattleStopsIt)
{
    install_box_script();
    TopLevelWindow = nullptr;
    gSecondsHook = fake_seconds;
    TurnTimeLimit = 5;
    CurrentTurn = 3;
    CurrentPart = 0;
    // Forgets a half-turn remembered from earlier, so the first start below is a new one.
    stop_turn_clock();
    fake_now = 1000;
    start_turn_clock(928);
    EXPECT_EQ(1000, TurnStartTime);
    // The rest choice, the combat report, the command tent and the same
    // half-turn again leave the clock as it runs.
    fake_now = 1100;
    // The time has moved to 1100, so a wrong restart would show in TurnStartTime.
    for (int p : {990, 991, 978, 928}) {
        leave_phase(928, p);
        start_turn_clock(p);
        EXPECT_EQ(1000, TurnStartTime) << p;
    }
    // The second half-turn starts a new clock.
    CurrentPart = 1;
    // The turn is the same but the part differs, which is enough to restart: 1100 replaces 1000.
    start_turn_clock(929);
    EXPECT_EQ(1100, TurnStartTime);
    // The title screen (New) stops it: back in the same half-turn it starts anew.
    leave_phase(929, 982);
    fake_now = 1200;
    start_turn_clock(929);
    EXPECT_EQ(1200, TurnStartTime);
    EXPECT_EQ(1, turn_clock_running());
    leave_phase(929, 996);
    EXPECT_EQ(0, turn_clock_running());
    // No fixture tears this test down, so it puts the globals back itself.
    gSecondsHook = nullptr;
    TurnTimeLimit = 0;
}

} // namespace
