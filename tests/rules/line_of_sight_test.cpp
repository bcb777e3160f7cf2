/*
 * Checks which hexes a sight line crosses, what blocks it, and how spotting and fire-range marks
 * build on it. build_los_hex_line fills the global gLosHex and gNumLosHexes, which the line tests
 * read straight after the call, before another line can replace them. The blocking tests shape
 * gWorld heights and woods and ask for a plain yes or no. The spotting and mark tests set
 * GameOptions, place units, run an update and then read the spotted flags or the visibility marks;
 * changing terrain or options has no effect on those until an update runs again.
 */
#include <gtest/gtest.h>

#include "rules/line_of_sight.h"
#include "rules/spotting.h"
#include "rules_fixture.h"
#include "shell/random.h"

static int hexnum(int x, int y) { return x * 100 + y; }

static int sees(int x1, int y1, int x2, int y2)
{
    return has_los_between_hexes(x1, y1, x2, y2);
}

TEST(LineOfSight, LineAlongAColumnAndItsEnds)
{
    make_fixture_world(20, 20);
    // The start hex is left out and the target is included, so rows 2 to 8 give six records, for
    // rows 3 to 8.
    build_los_hex_line(hexnum(5, 2), hexnum(5, 8), 0);
    ASSERT_EQ(gNumLosHexes, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(gLosHex[i].x, 5);
        EXPECT_EQ(gLosHex[i].y, 3 + i);
        EXPECT_EQ(gLosHex[i].skip, 0);
    }
    // Adjacent hexes and a hex with itself always see each other.
    gWorld[5][3].height = 9;
    // No hex lies between the two, so even a target of height 9 is seen.
    EXPECT_EQ(sees(5, 2, 5, 3), 1);
    EXPECT_EQ(sees(5, 2, 5, 2), 1);
}

TEST(LineOfSight, WoodsBetweenHills)
{
    make_fixture_world(20, 20);
    // Two hills of height 2 at the ends of a column; a wood between them.
    gWorld[5][2].height = gWorld[5][8].height = 2;
    EXPECT_EQ(sees(5, 2, 5, 8), 1);
    gWorld[5][5].features = F_WOODS;
    // Equal height does not block between equal ends: with dH 3 and dL 3, (2 - 2) x 3 = 0 is less
    // than 3.
    gWorld[5][5].height = 1;   // 1 + 1 for the trees: as high as the hills
    EXPECT_EQ(sees(5, 2, 5, 8), 1);
    gWorld[5][5].height = 2;   // 3: above both ends
    EXPECT_EQ(sees(5, 2, 5, 8), 0);
    // A hex as high as the high end blocks only when (HH - LH) x dH >= dL.
    gWorld[5][5].features = F_CLEAR;
    gWorld[5][2].height = 3;
    gWorld[5][8].height = 1;
    gWorld[5][4].height = 3;   // dH 2, dL 4: 2 x 2 >= 4 blocks
    EXPECT_EQ(sees(5, 2, 5, 8), 0);
    // Clears the blocker just tested. The hill at (5,5) is still 2, below the high end of 3, and
    // must not block either.
    gWorld[5][4].height = 0;
    gWorld[5][3].height = 3;   // dH 1, dL 5: 2 x 1 < 5 clear
    EXPECT_EQ(sees(5, 2, 5, 8), 1);
    // With this option value even a hill of 9 blocks nothing.
    GameOptions.LOS = 99;
    gWorld[5][5].height = 9;
    EXPECT_EQ(sees(5, 2, 5, 8), 1);
}

TEST(LineOfSight, CornerLineNeedsBothHexesOfASpinePairToBlock)
{
    make_fixture_world(20, 20);
    // dx 2, dr -4: a line along hex corners.
    int a = hexnum(4, 4);
    int ax = 4, ay = 4;
    // Going through axial rows keeps the stagger between odd and even columns out of the sum.
    int bx = 6, by = row_from_axial(6, axial_row(ax, ay) - 4);
    build_los_hex_line(a, hexnum(bx, by), 0);
    int first_spine = -1;
    for (int i = 0; i < gNumLosHexes; i++)
        if (gLosHex[i].spine) {
            first_spine = i;
            break;
        }
    ASSERT_GE(first_spine, 0);
    ASSERT_LT(first_spine + 1, gNumLosHexes);
    // The two hexes of a pair are neighbouring records. They are copied because gLosHex is shared
    // and may be refilled by later sight checks.
    const LosHexRecord p = gLosHex[first_spine], q = gLosHex[first_spine + 1];
    ASSERT_TRUE(q.spine);
    ASSERT_FALSE(p.x == q.x && p.y == q.y);
    gWorld[p.x][p.y].height = 5;
    EXPECT_EQ(sees(ax, ay, bx, by), 1);
    gWorld[q.x][q.y].height = 5;
    EXPECT_EQ(sees(ax, ay, bx, by), 0);
    // Now only the second hex is high, which shows that either side of the pair can keep the line
    // open.
    gWorld[p.x][p.y].height = 0;
    EXPECT_EQ(sees(ax, ay, bx, by), 1);
}

TEST(LineOfSight, LongestLinesFitAndEndAtTheTarget)
{
    make_fixture_world(100, 100);
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {
        {0, 0, 98, 98}, {0, 98, 98, 0}, {0, 50, 98, 50}, {50, 0, 50, 98},
        {0, 98, 50, 23},   // along corners, distance 100: 200 records
        {2, 0, 98, 96},
    };
    for (const Case &c : cases) {
        int n = hex_distance_xy(c.x1, c.y1, c.x2, c.y2);
        build_los_hex_line(hexnum(c.x1, c.y1), hexnum(c.x2, c.y2), 0);
        ASSERT_LE(gNumLosHexes, MAX_LOS_HEXES);
        ASSERT_GE(gNumLosHexes, n);
        // The first n records, n being the distance, walk from the start to the target, so record
        // n - 1 is the target even when more records follow.
        EXPECT_EQ(gLosHex[n - 1].x, c.x2);
        EXPECT_EQ(gLosHex[n - 1].y, c.y2);
        // Consecutive first-pass hexes are neighbours.
        int px = c.x1, py = c.y1;
        for (int i = 0; i < n; i++) {
            ASSERT_EQ(hex_distance_xy(px, py, gLosHex[i].x, gLosHex[i].y), 1) << i;
            px = gLosHex[i].x;
            py = gLosHex[i].y;
        }
    }
    build_los_hex_line(hexnum(0, 98), hexnum(50, 23), 0);
    // From (0,98), 50 steps NE climb 25 rows to (50,73) and 50 steps N reach row 23: distance 100.
    // Another 100 records follow the first 100.
    EXPECT_EQ(gNumLosHexes, 200);
    // The same hex yields 0, which is also the index of the neighbour directly above, so a caller
    // has to rule out this case itself.
    EXPECT_EQ(direction_toward_hex(hexnum(7, 7), hexnum(7, 7)), 0);
    EXPECT_EQ(direction_toward_hex(hexnum(7, 7), hexnum(7, 2)), DIR_N);
    EXPECT_EQ(direction_toward_hex(hexnum(7, 7), hexnum(7, 12)), DIR_S);
    EXPECT_EQ(fatal_boxes_shown(), 0);
}

TEST(LineOfSight, SymmetricBetweenUnits)
{
    make_fixture_world(30, 30);
    rt_srand(11);
    for (int x = 0; x < 30; x++)
        for (int y = 0; y < 30; y++) {
            gWorld[x][y].height = rt_rand() % 4;
            if (rt_rand() % 5 == 0)
                gWorld[x][y].features = F_WOODS;
        }
    int a = add_fixture_unit(0, T_INFANTRY, 1, 1);
    int b = add_fixture_unit(1, T_INFANTRY, 1, 1);
    for (int i = 0; i < 400; i++) {
        // Rows start at 1 because row 0 of odd columns is not playable; the upper limits stay
        // inside the playable part of a 30 by 30 map.
        int h1 = hexnum(rt_rand() % 28, 1 + rt_rand() % 27), h2 = hexnum(rt_rand() % 28, 1 + rt_rand() % 27);
        gUnitDataTable[a].hexnum = h1;
        gUnitDataTable[b].hexnum = h2;
        ASSERT_EQ(has_los(a, h2), has_los(b, h1)) << h1 << " " << h2;
    }
}

TEST(Spotting, RangesAndVisibility)
{
    make_fixture_world(30, 30);
    GameOptions.FOW = 1;
    int s = add_fixture_unit(0, T_INFANTRY, 10, 10);   // spots 5
    int distant = add_fixture_unit(1, T_INFANTRY, 10, 16);
    int closer = add_fixture_unit(1, T_INFANTRY, 10, 5);
    int late = add_fixture_unit(1, T_INFANTRY, 10, 12);
    // At distance 2 this unit is well within range, so only its arrival turn keeps it unspotted.
    gUnitDataTable[late].arrival_turn = 3;
    update_spotting(0);
    EXPECT_EQ(gUnitDataTable[distant].spotted, 0);    // distance 6
    EXPECT_EQ(gUnitDataTable[closer].spotted, 1);   // distance 5
    EXPECT_EQ(gUnitDataTable[late].spotted, 0);

    // A routed spotter sees half as distant: 2, not 3.
    gUnitDataTable[s].state = 2;
    // Rows 8 and 13 lie 2 and 3 hexes from the spotter, one on each side of the halved range.
    gUnitDataTable[closer].hexnum = hexnum(10, 8);
    gUnitDataTable[distant].hexnum = hexnum(10, 13);
    update_spotting(0);
    EXPECT_EQ(gUnitDataTable[closer].spotted, 1);
    EXPECT_EQ(gUnitDataTable[distant].spotted, 0);

    // Full visibility spots every unit.
    GameOptions.FOW = 0;
    update_spotting(0);
    // This includes the unit that has not arrived yet.
    for (int u = 0; u < gNumUnits; u++)
        EXPECT_EQ(gUnitDataTable[u].spotted, 1);
}

TEST(Spotting, LineOfSightOptionHidesUnitsBehindAHill)
{
    make_fixture_world(30, 30);
    GameOptions.FOW = 1;
    GameOptions.LOS = 1;
    int s = add_fixture_unit(0, T_INFANTRY, 10, 10);
    int e = add_fixture_unit(1, T_INFANTRY, 10, 14);
    // The hill stands midway on a line of 4 hexes, within the range of 5, so it alone hides the
    // enemy.
    gWorld[10][12].height = 3;
    update_spotting(0);
    EXPECT_EQ(gUnitDataTable[e].spotted, 0);
    EXPECT_EQ(spot_from_unit(s), 0);
    gWorld[10][12].height = 0;
    // A nonzero result means something was newly spotted, so the repeat below returns 0 although
    // the enemy is still in view.
    EXPECT_EQ(spot_from_unit(s), 1);
    EXPECT_EQ(gUnitDataTable[e].spotted, 1);
    EXPECT_EQ(spot_from_unit(s), 0);   // nothing new
    update_unit_spotted(s);
    EXPECT_EQ(gUnitDataTable[s].spotted, 1);
}

TEST(VisibilityMarks, FireRangeOfABattery)
{
    make_fixture_world(30, 30);
    GameOptions.LOF = 1;
    int g = add_fixture_unit(0, T_ARTILLERY, 10, 10);   // range 8
    gWorld[10][12].height = 4;
    mark_visible_hexes(g);
    EXPECT_EQ(gWorld[10][18].visibility, 0);   // behind the hill
    EXPECT_EQ(gWorld[10][11].visibility, 1);
    // Also 8 hexes away, but the line runs clear of the hill.
    EXPECT_EQ(gWorld[18][10].visibility, 1);
    EXPECT_EQ(gWorld[10][19].visibility, 0);   // out of range
    gFixtureWeapons[1].sighted = 1;
    mark_visible_hexes(g);
    // For a sighted weapon the hex behind the hill is marked 2 instead of 0, which keeps it
    // distinct from hexes in plain view.
    EXPECT_EQ(gWorld[10][18].visibility, 2);
}

// A map size beyond the 100 by 100 grid (a hostile map file) never lets a
// search or a mark leave the grid.
TEST(VisibilityMarks, AMapLargerThanTheGridStaysInsideIt)
{
    make_fixture_world(100, 100);
    GameOptions.LOF = 0;
    // Range 8 from column and row 96 reaches to 104, past the last index of 99 both ways.
    int g = add_fixture_unit(0, T_ARTILLERY, 96, 96);   // range 8
    gMapDesc.xsize = 2147483647;
    gMapDesc.ysize = 2147483647;
    EXPECT_EQ(is_valid_hex(99, 50), 0);
    EXPECT_EQ(is_valid_hex(150, 50), 0);
    EXPECT_EQ(is_valid_hex(50, 120), 0);
    int nx, ny;
    EXPECT_EQ(neighbour_xy(99, 50, &nx, &ny, DIR_NE), -1);
    EXPECT_EQ(neighbour_xy(50, 99, &nx, &ny, DIR_S), -1);
    // A snapshot of the cells around the grid: a mark written outside it would show up as a
    // difference in the comparison below.
    static WorldHexCell border_before[NUM_BORDER_CELLS];
    memcpy(border_before, gWorldBorder, sizeof border_before);
    mark_visible_hexes(g);
    // Column 99 is not playable but belongs to the grid, so it still gets its mark.
    EXPECT_EQ(gWorld[99][96].visibility, 1);
    EXPECT_EQ(memcmp(border_before, gWorldBorder, sizeof border_before), 0);
    // The size is global, so it goes back to one that matches the grid.
    gMapDesc.xsize = gMapDesc.ysize = 100;
}
