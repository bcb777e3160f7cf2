// Game-state resets, the tile geometry, the scroll limits and the board
// terrain pages.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "board/board_tables.h"
#include "box_script.h"
#include "data/kaz_init.h"
#include "data/save_state_block.h"
#include "data/world_grid.h"
#include "screens/view_origin.h"
#include "shell/board_terrain.h"
#include "shell/game_reset.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/screen_buffers.h"
#include "shell/tile_geometry.h"

namespace {

// The defaults are given once per process, so this test has to run before the others here that
// call reset_game_state. By default gtest runs the tests of a file in the order they are written.
TEST(GameResetTest, OptionDefaultsOnlyOnTheFirstCall)
{
    uint8_t *options = game_option_bytes();
    // 0x55 is neither 0 nor 1, so a byte that was set to a default can be told from one left
    // alone.
    std::memset(options, 0x55, sizeof(GameOptions));
    reset_game_state();
    for (int i : {0, 1, 11, 17, 18, 19, 21, 24, 25})
        EXPECT_EQ(1, options[i]) << "byte " << i;
    for (int i : {2, 3, 8, 10, 29})
        EXPECT_EQ(0, options[i]) << "byte " << i;
    EXPECT_EQ(0x55, options[4]);   // bytes the defaults do not name

    // Both values differ from the defaults checked above (1 and 0), so a second round of defaults
    // would show.
    options[0] = 0;
    options[2] = 40;
    CurrentTurn = 9;
    CurrentUnit = 12;
    BoardBattleTallies[1][7] = 5;
    BoardCaptureTallies[0][1] = 2;
    reset_game_state();
    EXPECT_EQ(0, BoardBattleTallies[1][7]);
    EXPECT_EQ(0, BoardCaptureTallies[0][1]);
    EXPECT_EQ(0, options[0]);   // the player's choices stay
    EXPECT_EQ(40, options[2]);
    EXPECT_EQ(1, CurrentTurn);
    EXPECT_EQ(-1, CurrentUnit);
    EXPECT_EQ(-1, EnemyUnitHex);
    EXPECT_EQ(0, TimeOfDaySlot);
}

TEST(GameResetTest, ScrollOffsetsFollowTheMapView)
{
    gMapViewX = 3;
    gMapViewY = 3;
    gViewLeftCol = 7;
    reset_game_state();
    EXPECT_EQ(0, gViewLeftCol);
    // The offset is the negated view origin once the view is back at column 0: an origin of 3
    // gives -3.
    EXPECT_EQ(-3, gScrollPixelX);
    EXPECT_EQ(-3, gScrollPixelY);
}

TEST(GameResetTest, TimeOfDayTable)
{
    reset_game_state();
    // Slots 1 to 24 are half hours: slot 24 starts 23 x 30 minutes after 07:00, at 18:30. The
    // three night slots count 200 minutes each, 600 for the ten hours from 20:00 to 05:59. With 60
    // each for slots 0 and 25 the day comes to 60 + 720 + 60 + 600 = 1440 minutes.
    struct Case {
        int slot, minutes;
        const char *start, *end;
        int kind;
    } cases[] = {
        {0, 60, "06:00", "06:59", 0},   {1, 30, "07:00", "07:29", 1},
        {2, 30, "07:30", "07:59", 1},   {24, 30, "18:30", "18:59", 1},
        {25, 60, "19:00", "19:59", 2},  {26, 200, "20:00", "23:59", 3},
        {27, 200, "00:00", "02:39", 3}, {28, 200, "02:40", "05:59", 3},
    };
    for (const Case &c : cases) {
        const TimeOfDayRecord &r = gTimeOfDayTable[c.slot];
        EXPECT_EQ(c.minutes, r.minutes) << c.slot;
        EXPECT_STREQ(c.start, r.start) << c.slot;
        EXPECT_STREQ(c.end, r.end) << c.slot;
        EXPECT_EQ(c.kind, r.kind) << c.slot;
    }
}

TEST(TileGeometryTest, DefaultsAndScrollLimits)
{
    install_box_script();
    EXPECT_EQ(0, set_default_tile_geometry(1));
    EXPECT_EQ(70, tile_info.tile_width);
    EXPECT_EQ(60, tile_info.tile_height);
    // The stagger and the margin add up to the tile width: 53 + 17 = 70.
    EXPECT_EQ(53, tile_info.x_stagger);
    EXPECT_EQ(17, tile_info.x_margin);
    EXPECT_EQ(50, ScenarioData.x_hex);
    EXPECT_EQ(11, ScenarioData.num_terrains);
    EXPECT_EQ(4, ScenarioData.file_count2);
    // A value no default uses, so the call with mode 0 would be caught if it wrote anything.
    tile_info.x_stagger = 99;
    set_default_tile_geometry(0);   // any other mode does nothing
    EXPECT_EQ(99, tile_info.x_stagger);
    set_default_tile_geometry(1);

    gMapViewW = 634;
    gMapViewH = 362;
    struct Case {
        int hex_world, map_w, map_h, col, row;
        // The limit is the map size less the view size: 50 - 13 = 37 columns and 50 - 7 = 43 rows.
        // For a map of 10 by 5 it is negative, 10 - 13 = -3, and stays so in gViewMaxLeftCol, but
        // the origin itself stops at 0.
        int want_col, want_row, max_col, max_row;
    } cases[] = {
        {0, 50, 50, 45, 45, 37, 43, 37, 43},   // pulled back inside the board
        {0, 50, 50, 10, 20, 10, 20, 37, 43},   // inside: kept, never raised
        {1, 60, 40, 55, 35, 47, 33, 47, 33},   // the hex-world map's size
        {1, 10, 5, 3, 2, 0, 0, -3, -2},        // smaller than the view: origin 0
        {1, 10, 5, 0, 0, 0, 0, -3, -2},
    };
    for (const Case &c : cases) {
        HexWorldMode = c.hex_world;
        // In hex-world mode the scenario size stays at 50 while gMapDesc differs, which shows
        // which one is used: a width of 60 gives 60 - 13 = 47, where the scenario's 50 would give
        // 37.
        ScenarioData.x_hex = c.hex_world ? 50 : c.map_w;
        ScenarioData.y_hex = c.hex_world ? 50 : c.map_h;
        gMapDesc.xsize = c.map_w;
        gMapDesc.ysize = c.map_h;
        gViewLeftCol = c.col;
        gViewTopRow = c.row;
        clamp_map_scroll();
        EXPECT_EQ(13, gViewCols);
        EXPECT_EQ(7, gViewRows);
        EXPECT_EQ(c.want_col, gViewLeftCol) << c.map_w << " " << c.col;
        EXPECT_EQ(c.want_row, gViewTopRow) << c.map_h << " " << c.row;
        EXPECT_EQ(c.max_col, gViewMaxLeftCol);
        EXPECT_EQ(c.max_row, gViewMaxTopRow);
    }
    gMapViewH = 362 - 19;   // with the menu bar shown
    clamp_map_scroll();
    EXPECT_EQ(7, gViewRows);
    // Has to come before the next step, which raises an assertion box on purpose.
    EXPECT_EQ(0, fatal_boxes_shown());

    tile_info.y_stagger = 0;
    clamp_map_scroll();
    EXPECT_NE(std::string::npos, gShownBoxes.back().text.find("tile_info.y_stagger > 0"));
    // tile_info is global, so the zero stagger must not reach later tests.
    set_default_tile_geometry(1);
}

// The buffers are allocated once for the whole suite and shared by its tests. The box script is
// renewed for each test, so a test sees only its own boxes.
class BoardPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_box_script();
        reset_module_state();
        ASSERT_EQ(0, allocate_game_buffers(RESOURCE_MODE_GAME));
        set_default_tile_geometry(1);
        reset_game_state();
    }
    void SetUp() override { install_box_script(); }
    // Page loads are seen as the locator's not-found boxes (no pictures here).
    static int not_found_boxes()
    {
        int n = 0;
        // The comparison adds 1 or 0. Boxes with other texts are not counted.
        for (const ShownBox &b : gShownBoxes)
            n += b.text.find("Unable to find file hex") != std::string::npos;
        return n;
    }
};

TEST_F(BoardPagesTest, PagesReloadOnlyAcrossNight)
{
    // Each step starts from the time the step before it left, so the order matters; the forced
    // first load gives a known start. Slots 26 to 28 are night, and a load touches all five pages
    // or none. The pages count as loaded even though no picture is found, or step two would try
    // again.
    struct Step {
        int slot, force, loads;
    } steps[] = {
        {1, 1, 5},    // forced
        {2, 0, 0},    // day to day
        {25, 0, 0},   // to dusk
        {26, 0, 5},   // dusk to night
        {27, 0, 0},   // night to night
        {0, 0, 5},    // night to dawn
        {0, 1, 5},
    };
    for (const Step &s : steps) {
        install_box_script();
        TimeOfDaySlot = s.slot;
        load_hex_pages_for_time(s.force);
        EXPECT_EQ(s.loads, not_found_boxes()) << "slot " << s.slot;
    }
}

TEST_F(BoardPagesTest, TerrainTilesAndModifiersShareTheLastPage)
{
    EXPECT_EQ(0, LoadTerrainGraphics(NUM_BOARD_HEX_PAGES));
    EXPECT_EQ(0, fatal_boxes_shown());
    // Tiles lie nine to a row, 70 by 60 pixels each: tile i is at x = (i % 9) * 70 and y = (i / 9)
    // * 60. Tile 8 ends the first row at x 560, tile 9 starts the next at (0, 60), and tile 71 is
    // in row 7, at y 420. Nine by eight gives the count of 72.
    const SpriteDesc *first = gBoardHexSprites[0];
    EXPECT_EQ(560, first[8].x);
    EXPECT_EQ(0, first[9].x);
    EXPECT_EQ(60, first[9].y);
    EXPECT_EQ(420, first[71].y);
    EXPECT_EQ(72, first[0].count);
    EXPECT_EQ(1, first[0].transparent);
    // A sprite points into its page at y * 640 + x and has no pixels of its own, so it is valid
    // only as long as the page buffer.
    EXPECT_EQ(gBoardHexPages[0] + 60 * 640, first[9].pixels);

    const SpriteDesc *last = gBoardHexSprites[4];
    EXPECT_EQ(42, last[0].count);
    EXPECT_EQ(5 * 70, last[41].x);   // tile 41: row 4, column 5
    EXPECT_EQ(4 * 60, last[41].y);
    // Modifier 0 is tile 42 of the page: row 4, column 6; the last is tile 71.
    EXPECT_EQ(6 * 70, gTerrainModSprites[0].x);
    EXPECT_EQ(4 * 60, gTerrainModSprites[0].y);
    EXPECT_EQ(8 * 70, gTerrainModSprites[29].x);
    EXPECT_EQ(7 * 60, gTerrainModSprites[29].y);
    // The 42 terrain tiles and these 30 modifiers fill the 72 places of the last page.
    EXPECT_EQ(30, gTerrainModSprites[0].count);
    EXPECT_EQ(gBoardHexPages[4] + 420 * 640 + 560, gTerrainModSprites[29].pixels);
}

TEST_F(BoardPagesTest, BuffersAreFreedOnce)
{
    ASSERT_NE(nullptr, gScreenPicture);
    // Samples every 4096th byte, 75 in all, to see that the buffer starts zeroed.
    for (int i = 0; i < 640 * 480; i += 4096)
        ASSERT_EQ(0, gScreenPicture[i]);
    EXPECT_EQ(901, BufferMode);
    free_game_buffers();
    EXPECT_EQ(nullptr, gScreenPicture);
    EXPECT_EQ(nullptr, gBoardHexSprites[0]);
    // Empties the list of boxes, so the one found below comes from the second free.
    install_box_script();
    free_game_buffers();
    ASSERT_FALSE(gShownBoxes.empty());
    EXPECT_NE(std::string::npos, gShownBoxes.back().text.find("We are in the free again"));
    // The suite shares these buffers and allocates them only at its start, so they are put back
    // for any test that runs after this one.
    ASSERT_EQ(0, allocate_game_buffers(RESOURCE_MODE_GAME));
}

} // namespace
