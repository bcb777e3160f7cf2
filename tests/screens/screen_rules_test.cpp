// Small rules of the battle screen on made-up tables: the report overlays'
// groups, the highlight menu, overview clicks, the charge or rally state,
// the map window's keys.
#include <gtest/gtest.h>

#include <cstring>

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "screens/map_drawing.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/screen_windows.h"
#include "screens/unit_panels.h"
#include "screens/view_origin.h"
#include "shell/box_script.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/tile_geometry.h"

namespace {

// For known overlay ids only, since the pointer is followed unchecked. An unknown id gives null,
// which the test below checks without this helper.
int flag(int id)
{
    return *get_overlay_flag(id);
}

TEST(ReportOverlays, VictoryPointsExcludeTheNumberGroupsAndLabels)
{
    install_box_script();
    // Each group holds at most one overlay, but different groups and the labels can be on
    // together. The victory points exclude them all, in both directions.
    toggle_report_overlay(40156);   // group 1
    toggle_report_overlay(40159);   // group 2
    toggle_report_overlay(40166);   // labels
    EXPECT_TRUE(flag(40156) && flag(40159) && flag(40166));
    toggle_report_overlay(40157);   // same group as 40156: replaces it
    EXPECT_FALSE(flag(40156));
    EXPECT_TRUE(flag(40157));
    toggle_report_overlay(40165);   // victory points: everything else off
    EXPECT_TRUE(flag(40165));
    for (int id : {40156, 40157, 40158, 40159, 40160, 40171, 40167, 40170, 40163, 40164, 40166})
        EXPECT_FALSE(flag(id)) << id;
    toggle_report_overlay(40163);   // a number again: the victory points go
    toggle_report_overlay(40158);
    EXPECT_FALSE(flag(40165));
    EXPECT_TRUE(flag(40163));
    EXPECT_TRUE(flag(40158));
    toggle_report_overlay(40158);   // on again: off
    EXPECT_FALSE(flag(40158));
    EXPECT_EQ(nullptr, get_overlay_flag(40001));
    // Switches off the last overlay still on, as the flags are globals that outlast the test.
    toggle_report_overlay(40163);
}

TEST(Overview, HighlightsToggleAndClicksMoveTheView)
{
    install_box_script();
    gHighlightMode = 0;
    select_highlight_mode(40175);
    EXPECT_EQ(3, gHighlightMode);
    // Choosing another mode replaces the current one at once; choosing the same mode again turns
    // it off.
    select_highlight_mode(40154);
    EXPECT_EQ(1, gHighlightMode);
    select_highlight_mode(40154);
    EXPECT_EQ(0, gHighlightMode);

    HexWorldMode = 1;
    gMapDesc.xsize = 40;
    gMapDesc.ysize = 30;
    gMapViewX = gMapViewY = 3;
    gMapViewW = 634;
    gMapViewH = 362;
    set_default_tile_geometry(1);
    clamp_map_scroll();
    gHalfZoom = 0;
    overview_click(0, 0);
    EXPECT_EQ(0, gViewLeftCol);
    EXPECT_EQ(0, gViewTopRow);
    // The overview has a margin of 11 by 5 pixels and draws three pixels to a hex, so this click
    // at (71, 35) means column 20, row 10. The click at (0, 0) fell in the margin and was held at
    // 0.
    overview_click(11 + 3 * 20, 5 + 3 * 10);
    EXPECT_EQ(20, gViewLeftCol);
    EXPECT_EQ(10, gViewTopRow);
    // By the same sum this would be column 163 of 40, so the view stops where its last column and
    // row meet the map's edge.
    overview_click(500, 500);
    EXPECT_EQ(40 - gViewCols, gViewLeftCol);
    EXPECT_EQ(30 - gViewRows, gViewTopRow);
    gHalfZoom = 1;
    overview_click(500, 500);
    // At half zoom 25 columns and 13 rows fit, so the furthest origin is column 15, row 17.
    EXPECT_EQ(40 - 25, gViewLeftCol);
    EXPECT_EQ(30 - 13, gViewTopRow);
    gHalfZoom = 0;

    int x, y;
    // The hex number is column times 100 plus row: 1205 lies at 12 * 3 = 36 and 5 * 3 = 15. Odd
    // columns sit one pixel higher, so 1305 gives 14.
    hex_to_overview_pixel(1205, &x, &y, 0, 0);
    EXPECT_EQ(36, x);
    EXPECT_EQ(15, y);
    hex_to_overview_pixel(1305, &x, &y, 0, 0);
    EXPECT_EQ(14, y);
}

TEST(ChargeButton, StateByClassFormationAndPoints)
{
    UnitTypeRecord types[2] = {};
    types[0].unit_class = 1;
    types[0].move_allowance = 12;
    types[1].unit_class = 5;
    types[1].move_allowance = 16;
    types[0].value_14 = types[1].value_14 = 1;   // the types may charge
    UnitDataRecord unit = {};
    gUnitTypeTable = types;
    gNumUnitTypes = 2;
    // The tables point at locals of this test, so they are set back to null at the end.
    gUnitDataTable = &unit;
    gNumUnits = 1;
    CurrentUnit = 0;
    unit.unittype_addr = 0;
    unit.formation = 1;
    // 6 of the 12 points are not enough for this class, 7 are. It also needs its formation: with
    // formation 0 the same 7 points give nothing.
    unit.move_points = 6;
    EXPECT_EQ(0, get_charge_or_rally_state());
    unit.move_points = 7;
    EXPECT_EQ(2, get_charge_or_rally_state());
    unit.formation = 0;
    EXPECT_EQ(0, get_charge_or_rally_state());
    unit.unittype_addr = 1;   // cavalry: any formation, more than 9 points
    unit.move_points = 9;
    EXPECT_EQ(0, get_charge_or_rally_state());
    unit.move_points = 10;
    EXPECT_EQ(2, get_charge_or_rally_state());
    types[1].value_14 = 0;    // a type without the charge flag never may
    EXPECT_EQ(0, get_charge_or_rally_state());
    types[1].value_14 = 1;
    unit.state = 2;           // routed: a rally while it has not moved
    unit.move_points = 16;
    EXPECT_EQ(1, get_charge_or_rally_state());
    // One point spent rules out the rally. A charge is not offered instead, although 15 is above
    // the limit of 9, because the unit is routed.
    unit.move_points = 15;
    EXPECT_EQ(0, get_charge_or_rally_state());
    CurrentUnit = -1;
    EXPECT_EQ(0, get_charge_or_rally_state());
    gUnitDataTable = nullptr;
    gNumUnits = 0;
    gUnitTypeTable = nullptr;
    gNumUnitTypes = 0;
}

TEST(MapWindow, ArrowAndPageKeysScroll)
{
    install_box_script();
    HexWorldMode = 1;
    gEditMode = 0;
    gMapDesc.xsize = 40;
    gMapDesc.ysize = 30;
    set_default_tile_geometry(1);
    // Map size and tile geometry have to be in place before the scroll limits are worked out, and
    // the origin is set last so that it starts at (5, 5).
    clamp_map_scroll();
    set_view_origin(5, 5);
    // The procedure is called directly without a window, so these keys have to work on the view
    // state alone.
    main_map_window_proc(nullptr, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(6, gViewLeftCol);
    main_map_window_proc(nullptr, WM_KEYDOWN, VK_NEXT, 0);   // down and right
    EXPECT_EQ(7, gViewLeftCol);
    EXPECT_EQ(6, gViewTopRow);
    main_map_window_proc(nullptr, WM_KEYDOWN, VK_HOME, 0);   // up and left
    EXPECT_EQ(6, gViewLeftCol);
    EXPECT_EQ(5, gViewTopRow);
    EXPECT_EQ(0, main_map_window_proc(nullptr, WM_KEYDOWN, 'A', 0));
    // A nonzero answer tells Windows that the background is dealt with, so it is not erased before
    // painting.
    EXPECT_EQ(1, main_map_window_proc(nullptr, WM_ERASEBKGND, 0, 0));
}

}  // namespace
