#include <gtest/gtest.h>

#include <vector>

#include "rules/enemy_zones.h"
#include "rules/move_area.h"
#include "rules_fixture.h"

static int cost_at(int x, int y)
{
    return gHexMoveCost[x][y].cost;
}

static std::vector<int> path_to(int unit, int to)
{
    static int hexes[MOVE_PATH_ROOM];
    int count = -1;
    if (!get_move_path(unit, gUnitDataTable[unit].hexnum, to, &count, hexes))
        return {};
    return std::vector<int>(hexes, hexes + count);
}

TEST(MoveArea, CostsByTerrain)
{
    make_fixture_world(12, 12);
    gWorld[4][4].features = F_WOODS;              // 3
    gWorld[4][6].features = F_CLEAR | F_RIVER;    // 2 + 3
    int u = add_fixture_unit(0, T_INFANTRY, 4, 5, 6);
    update_move_area(u, 0, -1, 0, 0);
    EXPECT_EQ(cost_at(4, 5), 0);
    EXPECT_EQ(cost_at(4, 4), 3);
    EXPECT_EQ(cost_at(4, 6), 5);
    EXPECT_EQ(cost_at(5, 5), 2);
    EXPECT_EQ(cost_at(6, 5), 4);
    EXPECT_EQ(cost_at(4, 7), 6);   // around the river, not through it
    EXPECT_EQ(cost_at(4, 8), NO_NOTHING);
    EXPECT_EQ(gWorld[4][7].map_edge, 1);
    EXPECT_EQ(gWorld[4][8].map_edge, 0);
}

TEST(MoveArea, RoadCostsItsCrossingAlongThePattern)
{
    make_fixture_world(12, 12);
    // A road down column 2 from row 1 to row 7: N and S sides of each hex.
    for (int y = 1; y <= 7; y++) {
        gWorld[2][y].features = F_CLEAR | F_ROAD;
        gWorld[2][y].road_pattern = 1100100;
    }
    int u = add_fixture_unit(0, T_INFANTRY, 2, 1, 6);
    update_move_area(u, 0, -1, 0, 0);
    EXPECT_EQ(cost_at(2, 7), 6);
    EXPECT_EQ(cost_at(3, 1), 2);   // off the road: clear ground
    std::vector<int> expect = {201, 202, 203, 204, 205, 206, 207};
    EXPECT_EQ(path_to(u, 207), expect);
}

TEST(MoveArea, ZeroPointsGiveOnlyTheOwnHex)
{
    make_fixture_world(12, 12);
    int u = add_fixture_unit(0, T_INFANTRY, 5, 5, 0);
    update_move_area(u, 0, -1, 0, 0);
    int settled = 0;
    for (int x = 0; x < 12; x++)
        for (int y = 0; y < 12; y++)
            settled += cost_at(x, y) != NO_NOTHING;
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(path_to(u, 505), std::vector<int>{505});
    EXPECT_TRUE(path_to(u, 506).empty());
}

TEST(MoveArea, EqualCostsTakeTheFirstDirection)
{
    make_fixture_world(12, 12);
    int u = add_fixture_unit(0, T_INFANTRY, 4, 5, 4);
    update_move_area(u, 0, -1, 0, 0);
    // (6,5) is two steps away by NE then SE or SE then NE: N, NE... order wins.
    std::vector<int> expect = {405, 505, 605};
    EXPECT_EQ(path_to(u, 605), expect);
    EXPECT_EQ(gHexMoveCost[6][5].predecessor, 505);
}

TEST(MoveArea, EnemyZonesStopMovement)
{
    make_fixture_world(14, 14);
    int u = add_fixture_unit(0, T_INFANTRY, 3, 6, 8);
    int e = add_fixture_unit(1, T_INFANTRY, 6, 6, 6);
    gUnitDataTable[e].formation = 1;   // in line: exerts its zone
    EXPECT_EQ(hex_exerts_zone(0, 6, 6), 1);
    EXPECT_EQ(hex_in_enemy_zone(0, 506), 1);
    EXPECT_EQ(hex_in_enemy_zone(0, 406), 0);
    update_move_area(u, 0, -1, 0, 0);
    // Into the zone costs the terrain; from zone hex to zone hex nothing moves.
    EXPECT_EQ(cost_at(5, 6), 4);
    EXPECT_EQ(cost_at(6, 6), 5);            // the enemy hex at its attack cost
    EXPECT_EQ(cost_at(7, 6), NO_NOTHING);   // nothing floods on from the enemy
    int hexes[MOVE_PATH_ROOM], count = 0;
    EXPECT_EQ(get_move_path(u, 306, 706, &count, hexes), 0);
    EXPECT_EQ(count, 0);

    // A zone type with two formations exerts no zone in march.
    gUnitDataTable[e].formation = 0;
    EXPECT_EQ(hex_exerts_zone(0, 6, 6), 0);
    // An enemy that cannot be seen neither blocks nor exerts a zone.
    GameOptions.FOW = 1;
    gUnitDataTable[e].spotted = 0;
    gUnitDataTable[e].formation = 1;
    EXPECT_EQ(hex_in_enemy_zone(0, 506), 0);
    update_move_area(u, 0, -1, 0, 0);
    EXPECT_EQ(cost_at(7, 6), 8);
}

TEST(MoveArea, FriendsFullHexesAndBoats)
{
    make_fixture_world(12, 12);
    int u = add_fixture_unit(0, T_INFANTRY, 2, 5, 6);
    add_fixture_unit(0, T_CAVALRY, 3, 5);
    add_fixture_unit(0, T_ARTILLERY, 3, 5);   // (3,5) full
    add_fixture_unit(0, T_CAVALRY, 2, 4);     // one friend
    update_move_area(u, 0, -1, 0, 0);
    EXPECT_EQ(cost_at(3, 5), NO_NOTHING);
    EXPECT_EQ(cost_at(2, 4), 2);
    EXPECT_EQ(cost_at(2, 3), 4);              // passes through the friend
    gNoPassThroughFriends = 1;
    update_move_area(u, 0, -1, 0, 0);
    gNoPassThroughFriends = 0;
    EXPECT_EQ(cost_at(2, 4), NO_NOTHING);
}

TEST(MoveArea, PathAcrossTheLargestMapFitsItsArray)
{
    make_fixture_world(100, 100);
    set_effect(1, 1);
    int u = add_fixture_unit(0, T_INFANTRY, 0, 0, 1000);
    update_move_area(u, 0, 1000, 0, 0);
    static int hexes[MOVE_PATH_ROOM];
    int count = 0;
    ASSERT_EQ(get_move_path(u, 0, 98 * 100 + 98, &count, hexes), 1);
    EXPECT_EQ(count, hex_distance(0, 9898) + 1);
    EXPECT_EQ(hexes[0], 0);
    EXPECT_EQ(hexes[count - 1], 9898);
    for (int i = 1; i < count; i++)
        ASSERT_EQ(hexes_adjacent(hexes[i - 1], hexes[i]), 1);
}

TEST(MoveArea, CheckMoveToHex)
{
    make_fixture_world(12, 12);
    int u = add_fixture_unit(0, T_INFANTRY, 2, 2, 4);
    int moved = 0;
    EXPECT_EQ(check_move_to_hex(u, 204, 0, 0, 0, &moved, 1), 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(gUnitDataTable[u].move_points, 4);   // a check moves nothing
    moved = 0;
    EXPECT_EQ(check_move_to_hex(u, 208, 0, 0, 0, &moved, 1), 0);
    EXPECT_EQ(moved, 0);
    // Out of reach for an unlimbered battery: the indirect-fire notice.
    int gun = add_fixture_unit(0, T_ARTILLERY, 6, 6, 2);
    gUnitDataTable[gun].formation = 1;
    gShownBoxes.clear();
    EXPECT_EQ(check_move_to_hex(gun, 609, 0, 0, 0, &moved, 1), 0);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("indirect fire"), std::string::npos);
    gUnitDataTable[gun].state = 2;
    EXPECT_EQ(check_move_to_hex(gun, 607, 0, 0, 0, &moved, 0), 0);
}

TEST(MoveArea, EdgeMarksOfASmallMap)
{
    make_fixture_world(8, 6);
    mark_map_edge_hexes();
    const char *expect[6] = {
        // columns 0..7, row by row
        "00101000",
        "11010110",
        "10000010",
        "10000010",
        "01111100",
        "00000000",
    };
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 8; x++) {
            char want = expect[y][x];
            if (want == '.')
                continue;
            EXPECT_EQ(gWorld[x][y].map_edge, want - '0') << x << "," << y;
        }
}

TEST(MoveArea, WaterOnAHexSideIsCrossedOnlyWhereTheBankIsOpen)
{
    make_fixture_world(12, 12);
    // Water on the N side of (4,6) and the corner beside it: no crossing
    // from (4,5); the way round through (5,6) is open.
    gWorld[4][6].water_pattern = 100001;   // digits 0 1 0 0 0 0 1
    int u = add_fixture_unit(0, T_INFANTRY, 4, 5, 6);
    update_move_area(u, 0, -1, 0, 0);
    EXPECT_EQ(cost_at(4, 6), 4);
    EXPECT_EQ(gHexMoveCost[4][6].predecessor, 506);
}

// A flood after others leaves the grid exactly as a flood over a cleared
// grid does: costs, paths and marks, wherever the earlier floods reached.
TEST(MoveArea, AFloodAfterOthersIsAFloodFromScratch)
{
    make_fixture_world(20, 16);
    gWorld[6][6].features = F_WOODS;
    gWorld[7][6].features = F_CLEAR | F_RIVER;
    int wide = add_fixture_unit(0, T_INFANTRY, 3, 3, 12);
    int close = add_fixture_unit(1, T_INFANTRY, 12, 9, 4);
    int other = add_fixture_unit(0, T_INFANTRY, 16, 12, 8);
    struct Cell {
        int cost, predecessor, edge;
        bool operator==(const Cell &o) const
        {
            return cost == o.cost && predecessor == o.predecessor && edge == o.edge;
        }
    };
    auto grid = [] {
        std::vector<Cell> g;
        for (int x = 0; x < 20; x++)
            for (int y = 0; y < 16; y++)
                g.push_back({gHexMoveCost[x][y].cost, gHexMoveCost[x][y].predecessor, gWorld[x][y].map_edge});
        return g;
    };
    for (int last : {close, wide, other}) {
        update_move_area(wide, 0, -1, 0, 0);
        update_move_area(other, 0, 30, 0, 0);
        update_move_area(last, 0, -1, 0, 0);
        std::vector<Cell> after = grid();
        // The editor's floods always clear the whole grid first.
        gEditMode = 1;
        update_move_area(last, 0, -1, 0, 0);
        gEditMode = 0;
        EXPECT_TRUE(after == grid()) << "unit " << last;
    }
}
