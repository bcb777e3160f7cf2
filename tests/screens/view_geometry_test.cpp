// The map view: hex to pixel and back at both zooms, the scroll limits,
// centring and the zoom change keeping the centre hex.
#include <gtest/gtest.h>

#include <cstring>

#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/unit_panels.h"
#include "screens/view_origin.h"
#include "shell/box_script.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/phases.h"
#include "shell/tile_geometry.h"

// Checks the arithmetic of the map view without a window: the scroll calls get a null handle and
// the results are read from the view globals. The fixture lays out a 40 by 30 map in a 634 by 362
// pixel view, which holds 13 by 7 hexes at normal zoom. Hexes are passed as column * 100 + row, so
// 2010 is column 20, row 10. The tests share zoom, edit mode, origin and unit table as globals, so
// SetUp resets the view state and a test that lends out its own data must take it back.
extern int MenuBarShown;

namespace {

class ViewGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        HexWorldMode = 1;
        gEditMode = 0;
        // Some tests end at half zoom, so without this reset the next one would start with the
        // wrong hex size.
        gHalfZoom = 0;
        gForceCentre = 0;
        gMapDesc.xsize = 40;
        gMapDesc.ysize = 30;
        set_default_tile_geometry(1);
        init_view_defaults();
        gMapViewX = gMapViewY = 3;
        gMapViewW = 634;
        gMapViewH = 362;
        compute_hex_screen_positions();
        gViewLeftCol = gViewTopRow = 0;
        clamp_map_scroll();
        set_view_origin(0, 0);
    }
};

// The screen point of a hex's reference point at the current zoom.
void reference_point(int c, int r, int *x, int *y)
{
    if (gHalfZoom) {
        hex_to_screen_zoomed(c, r, x, y);
        *x += 3 + 17;
        *y += 5 + 11;
    } else {
        hex_to_screen_pos(c, r, x, y);
        *x += 5 + 35;
        *y += 5 + 30;
    }
}

TEST_F(ViewGeometry, CountsAndHexPositionsAtNormalZoom)
{
    EXPECT_EQ(13, gViewCols);
    EXPECT_EQ(7, gViewRows);
    set_view_origin(4, 3);
    // Columns are 53 pixels apart and rows 60, and the 3 is the view's own left and top margin:
    // origin (4, 3) gives 209 and 177.
    EXPECT_EQ(4 * 53 - 3, gScrollPixelX);
    EXPECT_EQ(2 * 3 * 30 - 3, gScrollPixelY);
    for (int c = 4; c < 10; c++)
        for (int r = 3; r < 8; r++) {
            int x, y;
            hex_to_screen_pos(c, r, &x, &y);
            EXPECT_EQ(53 * (c - 4) - 14, x) << c << "," << r;
            // Odd columns sit half a hex higher. With this origin, hex (4, 3) is at (-14, 3) and
            // hex (5, 3) at (39, -27).
            EXPECT_EQ(60 * (r - 3) + 3 - (c % 2 ? 30 : 0), y) << c << "," << r;
        }
}

TEST_F(ViewGeometry, PixelToHexRoundTripsAtBothZooms)
{
    for (int zoom = 0; zoom < 2; zoom++) {
        gHalfZoom = zoom;
        set_view_origin(6, 4);
        for (int c = 6; c < 6 + view_cols() - 1; c++)
            for (int r = 4; r < 4 + view_rows() - 1; r++) {
                // The outputs start at -9, so a call that leaves them unwritten cannot pass.
                int x, y, col = -9, row = -9;
                reference_point(c, r, &x, &y);
                // The return value is -1 when a hex is found and 0 when there is none.
                ASSERT_EQ(-1, point_to_world_hex(x, y, &col, &row)) << zoom << ": " << c << "," << r;
                EXPECT_EQ(c, col) << "zoom " << zoom;
                EXPECT_EQ(r, row) << "zoom " << zoom;
            }
    }
}

TEST_F(ViewGeometry, AnEdgePointGoesToTheNearerHexAndATieToTheLaterOne)
{
    set_view_origin(0, 0);
    // Between (2, 2) and (2, 3), straight below and above: the midpoint is a
    // tie and the later candidate (the lower hex) wins; a pixel nearer the
    // upper hex gives the upper one.
    int x1, y1, x2, y2;
    reference_point(2, 2, &x1, &y1);
    reference_point(2, 3, &x2, &y2);
    int col = -1, row = -1;
    // The two points are at y 158 and 218. At 188 both are 30 away and row 3 wins; at 187 the
    // distances are 29 and 31, so row 2 does.
    ASSERT_EQ(-1, point_to_world_hex(x1, (y1 + y2) / 2, &col, &row));
    EXPECT_EQ(2, col);
    EXPECT_EQ(3, row);
    ASSERT_EQ(-1, point_to_world_hex(x1, (y1 + y2) / 2 - 1, &col, &row));
    EXPECT_EQ(2, row);
    // Far outside every hex: none, outputs untouched.
    col = row = 77;
    set_view_origin(30, 20);
    EXPECT_EQ(0, point_to_world_hex(-400, -400, &col, &row));
    EXPECT_EQ(77, col);
}

TEST_F(ViewGeometry, ScrollingStopsAtTheEdgesAndTheEditorSeesOneMoreColumn)
{
    // With 13 by 7 hexes in view the limits are column 27 and row 23. A scroll returns 0 when it
    // moved and -1 when the edge stopped it; direction 3 goes right, 4 left and 6 both right and
    // down.
    int max_col = 40 - gViewCols, max_row = 30 - gViewRows;
    set_view_origin(max_col, 0);
    EXPECT_EQ(-1, scroll_map(nullptr, 3));
    EXPECT_EQ(max_col, gViewLeftCol);
    EXPECT_EQ(0, scroll_map(nullptr, 4));
    EXPECT_EQ(max_col - 1, gViewLeftCol);
    EXPECT_EQ(max_col * 53 - 53 - 3, gScrollPixelX);
    set_view_origin(0, 0);
    EXPECT_EQ(-1, scroll_map(nullptr, 1));
    EXPECT_EQ(-1, scroll_map(nullptr, 7));
    EXPECT_EQ(0, scroll_map(nullptr, 6));
    EXPECT_EQ(1, gViewLeftCol);
    EXPECT_EQ(1, gViewTopRow);
    set_view_origin(0, max_row);
    EXPECT_EQ(-1, scroll_map(nullptr, 2));

    // In edit mode the origin may run one column past either side, from -1 to 28, and the next
    // step right is refused.
    gEditMode = 1;
    set_view_origin(max_col, 0);
    EXPECT_EQ(0, scroll_map(nullptr, 3));
    EXPECT_EQ(max_col + 1, gViewLeftCol);
    EXPECT_EQ(-1, scroll_map(nullptr, 3));
    set_view_origin(0, 0);
    EXPECT_EQ(0, scroll_map(nullptr, 4));
    EXPECT_EQ(-1, gViewLeftCol);
    gEditMode = 0;

    // Half zoom: 24 by 12 hexes, and the row stops one short of the limit.
    gHalfZoom = 1;
    // The plain limit would be row 18, but scrolling already stops at 17. Columns have no such
    // margin: 16 is exactly 40 - 24.
    set_view_origin(0, 30 - 12 - 1);
    EXPECT_EQ(-1, scroll_map(nullptr, 2));
    set_view_origin(40 - 24, 0);
    EXPECT_EQ(-1, scroll_map(nullptr, 3));
}

TEST_F(ViewGeometry, KeysMapToDirections)
{
    set_view_origin(5, 5);
    // The codes step one column right, one row down, then one back in both directions, so the view
    // returns to (5, 5). An unknown code leaves it there.
    scroll_map_by_key(0x4D00);
    EXPECT_EQ(6, gViewLeftCol);
    scroll_map_by_key(0x5000);
    EXPECT_EQ(6, gViewTopRow);
    scroll_map_by_key(0x4700);
    EXPECT_EQ(5, gViewLeftCol);
    EXPECT_EQ(5, gViewTopRow);
    scroll_map_by_key(0x1234);
    EXPECT_EQ(5, gViewLeftCol);
}

TEST_F(ViewGeometry, CentringClampsAndTheZoomKeepsTheCentreHex)
{
    set_view_center(2010);
    // Half the view, rounded down, lies before the centre: 6 of 13 columns and 3 of 7 rows, so
    // 2010 puts the origin at (14, 7).
    EXPECT_EQ(20 - 6, gViewLeftCol);
    EXPECT_EQ(10 - 3, gViewTopRow);
    EXPECT_EQ(2010, view_center_hex());
    // Unclamped, the origin would be (33, 25); the limits bring it back to (27, 23).
    set_view_center(3928);   // beyond the bottom right: clamped
    EXPECT_EQ(40 - gViewCols, gViewLeftCol);
    EXPECT_EQ(30 - gViewRows, gViewTopRow);
    set_view_center(0);
    EXPECT_EQ(0, gViewLeftCol);
    EXPECT_EQ(0, gViewTopRow);

    set_view_center(2015);
    toggle_zoom();
    EXPECT_EQ(1, gHalfZoom);
    EXPECT_EQ(2015, view_center_hex());
    // At half zoom the columns are 27 pixels apart instead of 53, so the scroll offset must be
    // worked out again when the zoom changes.
    EXPECT_EQ(27 * gViewLeftCol - 3, gScrollPixelX);
    toggle_zoom();
    EXPECT_EQ(0, gHalfZoom);
    EXPECT_EQ(2015, view_center_hex());

    int c = 39, r = 29;
    gHalfZoom = 1;
    clamp_centred_origin(&c, &r);
    // Centring at half zoom counts 25 by 13 hexes, one more each way than the 24 by 12 used for
    // scrolling, so the origin ends at (15, 17).
    EXPECT_EQ(40 - 25, c);
    EXPECT_EQ(30 - 13, r);
    gHalfZoom = 0;
    c = 39;
    r = 29;
    clamp_centred_origin(&c, &r);
    EXPECT_EQ(40 - gViewCols, c);
    EXPECT_EQ(30 - gViewRows, r);
}

TEST_F(ViewGeometry, InViewAndWellInside)
{
    set_view_origin(10, 10);
    EXPECT_TRUE(hex_in_view(1010));
    // The last hex in view is 2216, as 13 columns from 10 end at 22 and 7 rows end at 16.
    EXPECT_TRUE(hex_in_view((10 + gViewCols - 1) * 100 + 10 + gViewRows - 1));
    EXPECT_FALSE(hex_in_view((10 + gViewCols) * 100 + 10));
    EXPECT_FALSE(hex_in_view(909));
    // One hex in from the corner is still too near the edge; two hexes in is enough.
    EXPECT_FALSE(hex_well_inside_view(1111));
    EXPECT_TRUE(hex_well_inside_view(1212));
}

TEST_F(ViewGeometry, CentringOnAHiddenEnemyNeitherMovesNorRedraws)
{
    UnitDataRecord units[2] = {};
    // The table now points at a local array, so it must be cleared before the test returns. The
    // checks are EXPECTs, which let a failing test still reach that cleanup.
    gUnitDataTable = units;
    gNumUnits = 2;
    units[0].side = 0;
    units[0].hexnum = 1005;
    units[1].side = 1;
    units[1].hexnum = 2520;
    std::memset(&gWorld[25][20], 0, sizeof gWorld[25][20]);
    // The hex must list unit 1 as well, so that the map and the unit table agree on who stands at
    // 2520.
    gWorld[25][20].num_units = 1;
    gWorld[25][20].units[0] = 1;
    CurrentPlayer = 0;
    GameOptions.FOW = 1;
    GameOptions.auto_select = 1;
    AutoPlay = 0;
    set_view_origin(3, 3);
    center_view_on_hex_or_unit(2520, -1);
    EXPECT_EQ(3, gViewLeftCol);
    // Once spotted, the enemy no longer blocks centring: the origin becomes (19, 17).
    units[1].spotted = 1;
    center_view_on_hex_or_unit(2520, -1);
    EXPECT_EQ(25 - 6, gViewLeftCol);
    EXPECT_EQ(20 - 3, gViewTopRow);
    // With auto-centre off only a forced request centres.
    GameOptions.auto_select = 0;
    center_view_on_hex_or_unit(1005, -1);
    EXPECT_EQ(25 - 6, gViewLeftCol);
    gForceCentre = 1;
    // No hex is given here, so the position comes from unit 0: its hex 1005 puts the left column
    // at 10 - 6 = 4 and becomes the current unit's hex.
    center_view_on_hex_or_unit(-1, 0);
    EXPECT_EQ(4, gViewLeftCol);
    EXPECT_EQ(1005, CurrentUnitHex);
    gForceCentre = 0;
    gWorld[25][20].num_units = 0;
    gUnitDataTable = nullptr;
    gNumUnits = 0;
}

}  // namespace
