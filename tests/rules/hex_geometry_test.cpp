/*
 * Pins down hex arithmetic and stacking rules on small worlds built for each case. A hex travels
 * either as x and y or packed as x * 100 + y, with -1 for no hex, and several checks ask the same
 * question in both forms. Tests that need a map call make_fixture_world first, because the map,
 * the unit table and the edit switches are globals that outlast a single test. Units come from
 * add_fixture_unit as an index into gUnitDataTable, whose fields are then altered directly before
 * the rules are asked again.
 */
#include <gtest/gtest.h>

#include "data/kaz_init.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules_fixture.h"
#include "shell/random.h"

TEST(HexGeometry, SixNeighboursInDirectionOrderOverBothParities)
{
    make_fixture_world(20, 20);
    struct Case {
        int x, y;
        int nx[6], ny[6];
    } cases[] = {
        {4, 5, {4, 5, 5, 4, 3, 3}, {4, 5, 6, 6, 6, 5}},   // even column
        {5, 5, {5, 6, 6, 5, 4, 4}, {4, 4, 5, 6, 5, 4}},   // odd column sits higher
    };
    for (const Case &c : cases)
        for (int d = 0; d < 6; d++) {
            int nx, ny;
            // From (5,5), direction 1 leads to (6,4), so the result is 604 and nx, ny hold 6 and
            // 4.
            EXPECT_EQ(neighbour_xy(c.x, c.y, &nx, &ny, d), c.nx[d] * 100 + c.ny[d]) << c.x << " dir " << d;
            EXPECT_EQ(nx, c.nx[d]);
            EXPECT_EQ(ny, c.ny[d]);
            EXPECT_EQ(neighbour_hexnum(c.x * 100 + c.y, d), c.nx[d] * 100 + c.ny[d]);
        }
}

TEST(HexGeometry, MapBordersAndPlayableArea)
{
    make_fixture_world(10, 8);
    int nx, ny;
    // The coordinates are written even when the step leaves the map: nx comes back as -1 along
    // with the result.
    EXPECT_EQ(neighbour_xy(0, 0, &nx, &ny, DIR_SW), -1);
    EXPECT_EQ(nx, -1);
    // The last grid column is in the grid but not playable.
    EXPECT_EQ(neighbour_xy(8, 3, &nx, &ny, DIR_NE), 903);
    // neighbour_xy accepts the step into column 9, but neighbour_hexnum refuses it because that
    // column is not playable.
    EXPECT_EQ(neighbour_hexnum(803, DIR_NE), -1);
    // Odd columns sit higher, so they lose row 0 while column 0 keeps it. On this 10 by 8 map the
    // playable area ends at column 8 and row 6.
    EXPECT_EQ(is_valid_hex(1, 0), 0);
    EXPECT_EQ(is_valid_hex(0, 0), 1);
    EXPECT_EQ(is_valid_hex(8, 6), 1);
    EXPECT_EQ(is_valid_hex(9, 3), 0);
    EXPECT_EQ(is_valid_hex(3, 7), 0);
    int x, y;
    // Division truncates toward zero, so -1 splits into 0 and -1; x alone does not reveal a
    // missing hex.
    hexnum_to_arr(-1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(hexes_adjacent(405, 505), 1);
    EXPECT_EQ(hexes_adjacent(405, 605), 0);
    EXPECT_EQ(hex_distance(0, 200), 2);
}

TEST(HexGeometry, DistanceIsAMetricOnTheLargestMap)
{
    make_fixture_world(100, 100);
    rt_srand(7);
    auto pick = [] {
        // Draws again until the hex is playable, since row 0 of an odd column can come up; % 99
        // already keeps out row and column 99.
        for (;;) {
            int x = rt_rand() % 99, y = rt_rand() % 99;
            if (is_valid_hex(x, y))
                return x * 100 + y;
        }
    };
    for (int i = 0; i < 3000; i++) {
        int a = pick(), b = pick(), c = pick();
        ASSERT_EQ(hex_distance(a, b), hex_distance(b, a));
        ASSERT_EQ(hex_distance(a, a), 0);
        ASSERT_LE(hex_distance(a, c), hex_distance(a, b) + hex_distance(b, c));
        if (a != b) {
            ASSERT_GT(hex_distance(a, b), 0);
        }
        for (int d = 0; d < 6; d++) {
            int n = neighbour_hexnum(a, d);
            if (n != -1) {
                ASSERT_EQ(hex_distance(a, n), 1) << a << " dir " << d;
            }
        }
    }
}

TEST(HexGeometry, RoundingAndFlagBits)
{
    // Halves go away from zero on both sides, and round_up also moves away from zero, so -2.1
    // gives -3.
    EXPECT_EQ(round_nearest(2.5), 3);
    EXPECT_EQ(round_nearest(-2.5), -3);
    EXPECT_EQ(round_nearest(2.49), 2);
    EXPECT_EQ(round_up(2.1), 3);
    EXPECT_EQ(round_up(-2.1), -3);
    EXPECT_EQ(round_up(2.0), 2);
    EXPECT_EQ(sign_of(0), 1);
    EXPECT_EQ(sign_of(-4), -1);
    // This is not a plain OR, which would give 132: a value of 4 stays 4, while 0 takes the bit.
    EXPECT_EQ(set_flag_bit(4, 128), 4);
    EXPECT_EQ(set_flag_bit(0, 128), 128);
    EXPECT_EQ(set_flag_bit(8, 8), 8);
    EXPECT_EQ(clear_flag_bit(12, 8), 4);
    EXPECT_EQ(clear_flag_bit(4, 8), 4);
    // An empty mask counts as not set.
    EXPECT_EQ(test_flag_bit(12, 0), 0);
}

TEST(HexOccupancy, EffectiveStrength)
{
    make_fixture_world(10, 10);
    int u = add_fixture_unit(0, T_INFANTRY, 2, 2);
    // One man at zero health and organization still counts as 1; only a unit without men drops to
    // 0.
    gUnitDataTable[u].men = 1;
    gUnitDataTable[u].health = gUnitDataTable[u].organization = 0;
    EXPECT_EQ(unit_effective_strength(u), 1);
    gUnitDataTable[u].men = 1000;
    gUnitDataTable[u].health = 60;   // 0.7
    gUnitDataTable[u].organization = 20;  // 0.4
    // 1000 x 0.7 x 0.4 = 280.
    EXPECT_EQ(unit_effective_strength(u), 280);
    gUnitDataTable[u].men = 0;
    EXPECT_EQ(unit_effective_strength(u), 0);
}

TEST(HexOccupancy, OccupantBySide)
{
    make_fixture_world(10, 10);
    add_fixture_unit(1, T_INFANTRY, 3, 3);
    // The answer is relative to the side asked for: 1 for its own unit, 2 for an enemy, 0 for an
    // empty hex. The unused form of the position is passed as -1.
    EXPECT_EQ(hex_occupant(1, 303, -1, -1), 1);
    EXPECT_EQ(hex_occupant(0, -1, 3, 3), 2);
    EXPECT_EQ(hex_occupant(0, 404, -1, -1), 0);
    EXPECT_EQ(side_has_units(1), 1);
    EXPECT_EQ(side_has_units(0), 0);
}

TEST(HexOccupancy, CanStackUnitHereTable)
{
    struct Case {
        const char *name;
        int first_side, first_type;   // -1: hex empty
        int second_side, second_type; // -1: one unit only
        int mover_type;
        bool same_unit;
        bool unplayable;
        int expected;
    } cases[] = {
        {"empty hex", -1, 0, -1, 0, T_INFANTRY, false, false, 1},
        {"same unit", 0, T_INFANTRY, -1, 0, T_INFANTRY, true, false, 1},
        {"enemy", 1, T_INFANTRY, -1, 0, T_CAVALRY, false, false, 0},
        {"same class", 0, T_INFANTRY, -1, 0, T_INFANTRY, false, false, 0},
        {"class 0 there", 0, T_WAGON, -1, 0, T_INFANTRY, false, false, 0},
        {"class 0 mover", 0, T_INFANTRY, -1, 0, T_WAGON, false, false, 0},
        {"different classes", 0, T_INFANTRY, -1, 0, T_CAVALRY, false, false, 1},
        {"full hex", 0, T_INFANTRY, 0, T_CAVALRY, T_ARTILLERY, false, false, 0},
        {"unplayable hex", -1, 0, -1, 0, T_INFANTRY, false, true, 0},
    };
    for (const Case &c : cases) {
        make_fixture_world(10, 10);
        // (3,0) is row 0 of an odd column, hence unplayable.
        int x = c.unplayable ? 3 : 4, y = c.unplayable ? 0 : 4;
        int first = -1;
        if (c.first_side >= 0)
            first = add_fixture_unit(c.first_side, c.first_type, x, y);
        if (c.second_side >= 0)
            add_fixture_unit(c.second_side, c.second_type, x, y);
        int mover = c.same_unit ? first : add_fixture_unit(0, c.mover_type, 1, 1);
        EXPECT_EQ(CanStackUnitHere(x, y, &gUnitDataTable[mover], 0), c.expected) << c.name;
    }
}

TEST(HexOccupancy, EditorCountsOnlyTheUnitsOfTheSameArrivalTurn)
{
    make_fixture_world(10, 10);
    for (int i = 0; i < 2; i++) {
        int r = add_fixture_unit(0, i == 0 ? T_INFANTRY : T_CAVALRY, -1, -1);
        gUnitDataTable[r].arrx = 4;
        gUnitDataTable[r].arry = 4;
        gUnitDataTable[r].arrival_turn = 2;
    }
    // Both checks run with EditorTurn at 2, so it is the mover's own arrival turn that decides:
    // turn 3 finds the hex free, turn 2 finds two units there.
    int later = add_fixture_unit(0, T_INFANTRY, -1, -1);
    gUnitDataTable[later].arrival_turn = 3;
    int same = add_fixture_unit(0, T_ARTILLERY, -1, -1);
    gUnitDataTable[same].arrival_turn = 2;
    gEditMode = 1;
    EditorTurn = 2;
    EXPECT_EQ(CanStackUnitHere(4, 4, &gUnitDataTable[later], 0), 1);
    EXPECT_EQ(CanStackUnitHere(4, 4, &gUnitDataTable[same], 0), 0);
    EditorTurn = 0;
    gEditMode = 0;
}

TEST(HexOccupancy, ImpassableTerrainRefusesStacking)
{
    make_fixture_world(10, 10);
    set_effect(1, 0);   // clear ground that cannot be entered
    int u = add_fixture_unit(0, T_INFANTRY, 1, 1);
    EXPECT_EQ(CanStackUnitHere(4, 4, &gUnitDataTable[u], 0), 0);
}
