// Board spotting ranges, the hex disc, line of sight and the hex line.
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "board_fixture.h"

class SpottingTest : public BoardTest {};

TEST_F(SpottingTest, RangesByTypeAndNight)
{
    const int day[4] = {4, 6, 4, 5};
    for (int type = 0; type < 4; type++)
        EXPECT_EQ(spotting_range_board(type), day[type]) << type;
    gTimeOfDayTable[TimeOfDaySlot].kind = TIME_KIND_NIGHT;
    for (int type = 0; type < 4; type++)
        EXPECT_EQ(spotting_range_board(type), 2) << type;
}

TEST_F(SpottingTest, TheRangeIsAHexDiscWithItsCornersCut)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 4, 4);
    struct Case { int hex; bool in; } cases[] = {
        {804, true}, {802, true}, {801, false}, {806, true}, {807, false},
        {408, true}, {508, true}, {608, false}, {400, true}, {500, false}, {404, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hex_in_unit_range(u, c.hex, 2), c.in ? 1 : 0) << c.hex;
    // An odd column is the same shape upside down.
    int v = add_unit(0, UNIT_TYPE_INFANTRY, 5, 5);
    EXPECT_EQ(hex_in_unit_range(v, 501, 2), 1);
    EXPECT_EQ(hex_in_unit_range(v, 601, 2), 1);
    EXPECT_EQ(hex_in_unit_range(v, 509, 2), 1);
    EXPECT_EQ(hex_in_unit_range(v, 609, 2), 0);
    // The override serves one test and then lapses.
    gSpotRangeOverride = 1;
    EXPECT_EQ(hex_in_unit_range(u, 403, 2), 1);
    EXPECT_EQ(gSpotRangeOverride, -1);
    EXPECT_EQ(hex_in_unit_range(u, 402, 2), 1);
    // Artillery mode reads the weapon's range (4 for the fixture's gun).
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 0, 0);
    EXPECT_EQ(hex_in_unit_range(art, 400, 1), 1);
    EXPECT_EQ(hex_in_unit_range(art, 500, 1), 0);
}

TEST_F(SpottingTest, HexLinesBetweenNeighboursAndAlongSteepLines)
{
    int list[MAX_HEX_STEPPS];
    int n = 0;
    hex_line(list, &n, 4, 4, 4, 5, 10, 10);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(list[0], 404);
    EXPECT_EQ(list[1], 405);
    hex_line(list, &n, 5, 0, 6, 9, 10, 10);
    ASSERT_GE(n, 10);
    EXPECT_EQ(list[0], 500);
    EXPECT_EQ(list[n - 1], 609);
    for (int i = 1; i < n; i++)
        EXPECT_EQ(board_hex_distance(list[i - 1], list[i]), 1) << i;
}

TEST_F(SpottingTest, AHexLineNeverWritesPastItsList)
{
    // Cells laid out along one pixel row so that the walk meets a new hex at
    // almost every pixel: distant more than the list holds.
    tile_info.tile_width = 4;
    tile_info.tile_height = 4;
    tile_info.y_margin = 0;
    clear_board_tables();
    make_board(50, 50);
    for (int k = 0; k < BOARD_CELLS; k++) {
        BoardHexCell &c = world_map[k % 50][k / 50];
        c.scr_x = 3 * k;
        c.scr_y = 4;
    }
    world_map[0][0].scr_y = 0;
    world_map[49][49].scr_x = 1000;
    world_map[49][49].scr_y = 0;
    int list[MAX_HEX_STEPPS + 8];
    for (int &v : list)
        v = 7777;
    int n = 0;
    expect_fatal_report = true;
    hex_line(list, &n, 0, 0, 49, 49, 1, 1);
    EXPECT_LE(n, MAX_HEX_STEPPS);
    for (int i = MAX_HEX_STEPPS; i < MAX_HEX_STEPPS + 8; i++)
        EXPECT_EQ(list[i], 7777) << i;
    EXPECT_EQ(list[n - 1], 4949);
    EXPECT_TRUE(box_shown("(*num_of) < MAX_HEX_STEPPS"));
}

TEST_F(SpottingTest, LineOfSightOverAHill)
{
    int list[MAX_HEX_STEPPS];
    int n = 0;
    hex_line(list, &n, 2, 4, 6, 4, 10, 10);
    ASSERT_GE(n, 3);
    // every hex between the ends stands two levels higher
    for (int i = 1; i < n - 1; i++)
        world_map[list[i] / 100][list[i] % 100].elevation = 2;
    int s = add_unit(0, UNIT_TYPE_CAVALRY, 2, 4);
    int e = add_unit(1, UNIT_TYPE_INFANTRY, 6, 4);
    struct Case { int mode; bool spotted; } cases[] = {{2, false}, {1, true}, {0, true}, {99, true}};
    for (const Case &c : cases) {
        GameOptions.LOS = (uint8_t)c.mode;
        spot_units_for_side(0, 0, 0);
        EXPECT_EQ((s_unit_data[e].spotted & SPOTTED_BIT) != 0, c.spotted) << c.mode;
    }
    GameOptions.LOS = 2;
    EXPECT_EQ(board_los_between_hexes(204, 604), 0);
    EXPECT_EQ(board_los_between_hexes(604, 204), 0);
    // adjacent hexes always see each other, whatever the heights
    world_map[3][4].elevation = 9;
    EXPECT_EQ(board_los_between_hexes(204, 304), 1);
    // the same answer whichever end looks, on a rough landscape
    for (int x = 0; x < 10; x++)
        for (int y = 0; y < 10; y++)
            world_map[x][y].elevation = (int8_t)((x * 7 + y * 3) % 4);
    for (int a : {101, 305, 808, 190})
        for (int b : {909, 402, 650, 17})
            EXPECT_EQ(board_los_between_hexes(a, b), board_los_between_hexes(b, a)) << a << " " << b;
    // artillery needs range and, from mode 1 on, a clear line
    for (int x = 0; x < 10; x++)
        for (int y = 0; y < 10; y++)
            world_map[x][y].elevation = 0;
    for (int i = 1; i < n - 1; i++)
        world_map[list[i] / 100][list[i] % 100].elevation = 2;
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 2, 4, 200, 1);
    GameOptions.LOS = 1;
    EXPECT_EQ(artillery_can_fire_at_hex(art, 604), 0);
    GameOptions.LOS = 0;
    EXPECT_EQ(artillery_can_fire_at_hex(art, 604), 1);
    EXPECT_EQ(artillery_can_fire_at_hex(art, 704), 0);
    GameOptions.LOS = 99;
    EXPECT_EQ(artillery_can_fire_at_hex(art, 904), 1);
    (void)s;
}

TEST_F(SpottingTest, TheSpottingPassByRangeAndNight)
{
    add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int close_unit = add_unit(1, UNIT_TYPE_INFANTRY, 5, 2);
    int distant = add_unit(1, UNIT_TYPE_INFANTRY, 9, 9);
    s_unit_data[distant].spotted = SPOTTED_BIT;
    spot_units_for_side(0, 0, 0);
    EXPECT_TRUE(s_unit_data[close_unit].spotted & SPOTTED_BIT);
    EXPECT_FALSE(s_unit_data[distant].spotted & SPOTTED_BIT);
    gTimeOfDayTable[TimeOfDaySlot].kind = TIME_KIND_NIGHT;
    spot_units_for_side(0, 0, 0);
    EXPECT_FALSE(s_unit_data[close_unit].spotted & SPOTTED_BIT);
}

TEST_F(SpottingTest, MovingOutOfSightUnspotsAnEnemyOnlyNoOtherFriendSees)
{
    int m = add_unit(0, UNIT_TYPE_INFANTRY, 2, 5);
    int e = add_unit(1, UNIT_TYPE_INFANTRY, 5, 5);
    spot_units_for_side(0, 0, 0);
    ASSERT_TRUE(s_unit_data[e].spotted & SPOTTED_BIT);
    for (bool friend_watches : {false, true}) {
        SCOPED_TRACE(friend_watches);
        int f = -1;
        if (friend_watches)
            f = add_unit(0, UNIT_TYPE_INFANTRY, 8, 5);
        // step the mover away to (0,9): 6 or more hexes from the enemy
        int from = s_unit_data[m].hexnum;
        move_unit_to_hex(1, m, from, 9);
        EXPECT_EQ(respot_after_unit_move(m, from, 9), 0);
        EXPECT_EQ((s_unit_data[e].spotted & SPOTTED_BIT) != 0, friend_watches);
        // and back in sight: a new sighting
        s_unit_data[e].spotted = 0;
        move_unit_to_hex(1, m, 9, from);
        EXPECT_EQ(respot_after_unit_move(m, 9, from), 1);
        EXPECT_TRUE(s_unit_data[e].spotted & SPOTTED_BIT);
        (void)f;
    }
}

TEST_F(SpottingTest, TheApproachHexIsTheLastBeforeTheTarget)
{
    int h = approach_hex_on_line(1, 1, 6, 6);
    EXPECT_EQ(board_hex_distance(h, 606), 1);
    int list[MAX_HEX_STEPPS];
    int n = 0;
    hex_line(list, &n, 1, 1, 6, 6, 10, 10);
    EXPECT_EQ(h, list[n - 2]);
}

// The disc marking: the disc gets the inside value, the corners of its
// square outside the disc the outside value, and the rest keeps its marks.
TEST_F(SpottingTest, DiscMarkingWithItsOutsideValue)
{
    make_board(12, 12);
    fill_board_marks(5);
    mark_radius_board(5, 5, 2, 0, 1);
    int inside = 0, outside = 0;
    for (int x = 0; x < 12; x++)
        for (int y = 0; y < 12; y++) {
            int m = world_map[x][y].mark;
            bool in_square = x >= 3 && x <= 7 && y >= 3 && y <= 7;
            bool in_disc = board_hex_distance(505, x * 100 + y) <= 2;
            if (!in_square) {
                EXPECT_EQ(m, 5) << x << "," << y;
                continue;
            }
            EXPECT_EQ(m, in_disc ? 0 : 1) << x << "," << y;
            inside += m == 0;
            outside += m == 1;
        }
    EXPECT_EQ(inside, 19) << "a disc of radius 2";
    EXPECT_EQ(outside, 25 - 19);
}
