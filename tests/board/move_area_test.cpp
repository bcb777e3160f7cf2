// Board movement costs, the cost-ordered move area, the path and the move.
#include <set>

#include "board/combat_state.h"
#include "board/move_area.h"
#include "board/retreat_hexes.h"
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "board_fixture.h"

// Checks the board movement rules on small boards, from the cost of one hex up to a finished move.
// Tests write terrain, units and options straight into global tables, then call the game code and
// read the results back from the same globals. compute_move_area leaves its result in MoveArea,
// num_used_in_move_area and the mark of each map hex, so a later call replaces what an earlier one
// left. Tests that move a unit set CurrentUnit and build the moveable unit list before the first
// move. A hex number is column times 100 plus row, so 405 is column 4, row 5.
class MoveAreaTest : public BoardTest {};

// Searches only the entries in use, since later slots may hold old data. A hex outside the area
// gives -1, which stays distinct from the cost 0 of the start hex.
static int area_cost(int hexnum)
{
    for (int i = 0; i < num_used_in_move_area; i++)
        if (MoveArea[i].hexnum == hexnum)
            return MoveArea[i].cost;
    return -1;
}

TEST_F(MoveAreaTest, MoveCostsComeFromTheTerrainTableByClass)
{
    set_hex(2, 2, T_WOODS);
    // classes 0..6 read the woods column
    int expected[7] = {4, 6, 8, 3, 4, 6, 8};
    for (int cls = 0; cls < 7; cls++)
        EXPECT_EQ(hex_move_cost_for_class(2, 2, cls), expected[cls]) << cls;
    // a terrain modifier changes the cost, never below 0
    NumOfTerrainMods = 2;
    // The terrain_mod of a hex counts from 1, with 0 for none, so value 1 picks terrain_mods[0].
    // For class 0 in woods that gives 4 + 2 = 6, and the second entry gives 4 - 10, which is held
    // at 0.
    terrain_mods[0].move_cost_change = 2;
    terrain_mods[1].move_cost_change = -10;
    world_map[2][2].terrain_mod = 1;
    EXPECT_EQ(hex_move_cost_for_class(2, 2, 0), 6);
    world_map[2][2].terrain_mod = 2;
    EXPECT_EQ(hex_move_cost_for_class(2, 2, 0), 0);
    // the extra cost for combat is added on request
    world_map[2][2].terrain_mod = 0;
    // The 5 stands only at index 2, so a total of 8 + 5 = 13 also proves that artillery reads
    // class 2.
    set_terrain_column(T_WOODS, TERR_EXTRA_COST, {1, 1, 5, 1, 1, 1, 1});
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 5, 5);
    EXPECT_EQ(hex_move_cost_for_unit(2, 2, art, 0), 8);
    EXPECT_EQ(hex_move_cost_for_unit(2, 2, art, 1), 13);
}

TEST_F(MoveAreaTest, NeighboursFollowTheColumnParity)
{
    // Directions 1 and 2 keep the row. Directions 3 and 4 swap between row + 1 and row - 1 with
    // the parity of the column, and 5 and 6 lead to row + 1 from an even column but row - 1 from
    // an odd one.
    struct Case { int x, y, dir, nx, ny; } cases[] = {
        {4, 4, 1, 3, 4}, {4, 4, 2, 5, 4}, {4, 4, 3, 4, 5}, {4, 4, 4, 4, 3}, {4, 4, 5, 3, 5}, {4, 4, 6, 5, 5},
        {5, 4, 1, 4, 4}, {5, 4, 2, 6, 4}, {5, 4, 3, 5, 3}, {5, 4, 4, 5, 5}, {5, 4, 5, 4, 3}, {5, 4, 6, 6, 3},
    };
    for (const Case &c : cases) {
        int cost = -1, nx, ny;
        EXPECT_EQ(hex_neighbour(c.x, c.y, c.dir, &cost, &nx, &ny), c.nx * 100 + c.ny);
        EXPECT_EQ(nx, c.nx);
        EXPECT_EQ(ny, c.ny);
        EXPECT_EQ(cost, 2);
    }
    int nx, ny, cost;
    // A neighbour off the map returns -1 and also sets both coordinates to -1, so no stale
    // position is left in them.
    EXPECT_EQ(hex_neighbour(0, 0, 1, &cost, &nx, &ny), -1);
    EXPECT_EQ(nx, -1);
    EXPECT_EQ(ny, -1);
    EXPECT_EQ(hex_neighbour(9, 9, 2, &cost, &nx, &ny), -1);  // column 10 is off this scenario's map
    // A direction outside 1 to 6 takes no step and gives back the starting hex.
    EXPECT_EQ(hex_neighbour(4, 4, 9, &cost, &nx, &ny), 404);
}

TEST_F(MoveAreaTest, TheAreaIsOrderedByCostWithTiesInDiscoveryOrder)
{
    set_hex(5, 4, T_ROUGH);
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 4, 4);
    s_unit_data[u].move_left = 4;
    compute_move_area(u, 0);
    ASSERT_GT(num_used_in_move_area, 1);
    EXPECT_EQ(MoveArea[0].hexnum, 404);
    EXPECT_EQ(MoveArea[0].cost, 0);
    // The start hex has no predecessor, hence -1.
    EXPECT_EQ(MoveArea[0].pred_seq, -1);
    for (int i = 1; i < num_used_in_move_area; i++)
        EXPECT_LE(MoveArea[i - 1].cost, MoveArea[i].cost);
    // the neighbours of 404 in the order found (north, north-east,
    // south-east, south, south-west, north-west); the rough 504 costs more
    EXPECT_EQ(MoveArea[1].hexnum, 403);
    // 504 is found before 505, but entering it costs 3 rather than 2, so it sorts behind all the
    // cost 2 neighbours.
    EXPECT_EQ(MoveArea[2].hexnum, 505);
    EXPECT_EQ(MoveArea[3].hexnum, 405);
    EXPECT_EQ(MoveArea[4].hexnum, 305);
    EXPECT_EQ(MoveArea[5].hexnum, 304);
    EXPECT_EQ(area_cost(504), 3);
    EXPECT_EQ(area_cost(402), 4);
    // Mark 0 means within reach and 2 means not. 402 takes two steps of 2 points, which uses up
    // exactly the 4 available, so the limit is inclusive.
    EXPECT_EQ(world_map[4][2].mark, 0);   // reachable with 4 points
    EXPECT_EQ(world_map[4][1].mark, 2);   // three steps away
    EXPECT_EQ(world_map[4][4].mark, 0);
}

TEST_F(MoveAreaTest, EveryHexAppearsOnceEvenOnAnOpenBoardWithAHugeAllowance)
{
    // The fixture's board has to be cleared before a larger one is made.
    clear_board_tables();
    make_board(50, 50);
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 25, 25);
    s_unit_data[u].move_left = 30000;
    compute_move_area(u, 0);
    EXPECT_FALSE(box_shown("Here it is"));
    EXPECT_EQ(num_used_in_move_area, BOARD_CELLS);
    std::set<int> seen;
    // The insert reports false for a number already in the set, so a hex listed twice fails here.
    for (int i = 0; i < num_used_in_move_area; i++)
        EXPECT_TRUE(seen.insert(MoveArea[i].hexnum).second) << MoveArea[i].hexnum;
    EXPECT_EQ(area_cost(2525), 0);
}

TEST_F(MoveAreaTest, PassingFriendsEnemiesAndImpassableHexes)
{
    // a wall of water with one gap at (5,3)
    for (int y = 0; y < 10; y++)
        if (y != 3)
            set_hex(5, y, T_WATER);
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 5);
    s_unit_data[u].move_left = 10;
    compute_move_area(u, 0);
    EXPECT_EQ(area_cost(505), -1);
    // The way through the gap is 305, 404, 403, 503: three steps of 2 points make 6, and 603
    // beyond it makes 8.
    EXPECT_EQ(area_cost(503), 6);
    EXPECT_EQ(area_cost(603), 8);
    // one friendly unit in the gap: passable; two: closed
    add_unit(0, UNIT_TYPE_ARTILLERY, 5, 3);
    compute_move_area(u, 0);
    EXPECT_EQ(area_cost(603), 8);
    add_unit(0, UNIT_TYPE_INFANTRY, 5, 3);
    compute_move_area(u, 0);
    EXPECT_EQ(area_cost(503), -1);
    EXPECT_EQ(area_cost(603), -1);
    // a spotted enemy next to the unit is marked for attack but not entered
    int e = add_unit(1, UNIT_TYPE_INFANTRY, 2, 5);
    s_unit_data[e].spotted = SPOTTED_BIT;
    compute_move_area(u, 0);
    EXPECT_EQ(area_cost(205), -1);
    EXPECT_EQ(world_map[2][5].mark, 0);
    // The same enemy without the spotted bit turns the mark from 0 to 2, so only a spotted enemy
    // is offered as a target.
    s_unit_data[e].spotted = 0;
    compute_move_area(u, 0);
    EXPECT_EQ(world_map[2][5].mark, 2);
}

TEST_F(MoveAreaTest, UnlimberedArtilleryShowsItsFireRangeInstead)
{
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 5, 5, 200, 1);
    int friend_unit = add_unit(0, UNIT_TYPE_INFANTRY, 5, 3);
    int seen = add_unit(1, UNIT_TYPE_INFANTRY, 7, 5);
    int hidden = add_unit(1, UNIT_TYPE_INFANTRY, 3, 5);
    (void)friend_unit;
    s_unit_data[seen].spotted = SPOTTED_BIT;
    s_unit_data[hidden].spotted = 0;
    compute_move_area(art, 0);
    // A gun in this state gets no move entries at all; the result is only in the marks. Mark 0
    // here picks out hexes in range holding a friend or a spotted enemy, while a hidden enemy's
    // hex looks the same as an empty one.
    EXPECT_EQ(num_used_in_move_area, 0);
    EXPECT_EQ(world_map[5][3].mark, 0);
    EXPECT_EQ(world_map[7][5].mark, 0);
    EXPECT_EQ(world_map[3][5].mark, 2);
    EXPECT_EQ(world_map[5][6].mark, 2);   // empty
    EXPECT_EQ(world_map[0][5].mark, 2);   // beyond range 4
}

TEST_F(MoveAreaTest, AGunWithoutRangeIsReportedInTheGamesWords)
{
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 5, 5, 200, 1);
    // The gun uses weapon entry 1, whose range the fire marks depend on, so zeroing it must come
    // before the call.
    weapon_db_info[1].range = 0;
    expect_fatal_report = true;
    compute_move_area(art, 0);
    EXPECT_NE(fatal_report_text().find("range > 0"), std::string::npos) << fatal_report_text();
}

TEST_F(MoveAreaTest, APathRunsFromTheUnitToTheTargetAndTheMovePaysPerStep)
{
    // The straight path over the rough hex costs 2 + 3 + 2 = 7. A way around it needs four clear
    // steps, or 8, so the path still goes through 403.
    set_hex(4, 3, T_ROUGH);
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 4, 5);
    CurrentUnit = u;
    build_moveable_unit_list(0);
    int path[MAXMOVESTEPS];
    int n = 0;
    ASSERT_EQ(find_move_path(u, 405, 402, &n, path, 0), 1);
    // The count includes the starting hex, so three steps give 4 entries. The -1 that ends the
    // list is not counted, and the array needs room for it.
    ASSERT_EQ(n, 4);
    EXPECT_EQ(path[0], 405);
    EXPECT_EQ(path[3], 402);
    for (int i = 0; i + 1 < n; i++) {
        int nx, ny;
        bool adjacent = false;
        for (int d = 1; d <= 6; d++)
            if (hex_neighbour(path[i] / 100, path[i] % 100, d, nullptr, &nx, &ny) == path[i + 1])
                adjacent = true;
        EXPECT_TRUE(adjacent) << i;
    }
    EXPECT_EQ(path[4], -1);

    int moved = 0;
    EXPECT_EQ(move_unit_on_world_map(u, 402, 0, 0, 0, &moved), 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(s_unit_data[u].hexnum, 402);
    EXPECT_EQ(s_unit_data[u].arrx, 4);
    EXPECT_EQ(s_unit_data[u].arry, 2);
    EXPECT_EQ(world_map[4][2].unit_num[0], u);
    EXPECT_EQ(world_map[4][5].num_units_stacked, 0);
    EXPECT_EQ(s_unit_data[u].move_left, 10 - 7);  // clear, rough, clear
    // The moveable list keeps its own copy of the position, which must follow the unit.
    EXPECT_EQ(MoveableUnitList[find_moveable_list_entry(u, 1)].hexnum, 402);
}

TEST_F(MoveAreaTest, AStepLeavingOnePointLeavesNoneAndUnreachableTargetsRefuse)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 4, 5);
    CurrentUnit = u;
    build_moveable_unit_list(0);
    s_unit_data[u].move_left = 3;
    int moved = 0;
    // The step costs 2 of 3 points and the single point left is dropped, which also takes the unit
    // off the moveable list. The result is 0 although 404 is reached, so 0 alone does not mean
    // that the unit stayed where it was.
    EXPECT_EQ(move_unit_on_world_map(u, 404, 0, 0, 0, &moved), 0);
    EXPECT_EQ(s_unit_data[u].move_left, 0);
    EXPECT_EQ(s_unit_data[u].hexnum, 404);
    EXPECT_EQ(find_moveable_list_entry(u, 0), -1);

    int v = add_unit(0, UNIT_TYPE_INFANTRY, 8, 8);
    set_hex(1, 1, T_WATER);
    moved = 0;
    // With water as the target no step is taken, and the moved flag stays 0.
    EXPECT_EQ(move_unit_on_world_map(v, 101, 0, 0, 0, &moved), 0);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(s_unit_data[v].hexnum, 808);
}

TEST_F(MoveAreaTest, SpottingANewEnemyStopsTheMoveUnlessHiddenUnitsAreOffOrTheUnitCharges)
{
    struct Case { int fow; bool charging; bool stops; } cases[] = {
        {1, false, true}, {0, false, false}, {1, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fow * 10 + c.charging);
        // Each case needs a fresh board, or the units of the case before would still stand on it.
        clear_board_tables();
        make_board(20, 10);
        GameOptions.FOW = (uint8_t)c.fow;
        int u = add_unit(0, UNIT_TYPE_INFANTRY, 0, 5);
        int e = add_unit(1, UNIT_TYPE_INFANTRY, 9, 5);
        if (c.charging)
            s_unit_data[u].status |= US_CHARGING;
        CurrentUnit = u;
        // Eleven steps of 2 points need 22, so a unit that halts early was stopped by the sighting
        // and not by lack of points.
        s_unit_data[u].move_left = 30;
        build_moveable_unit_list(0);
        int moved = 0;
        EXPECT_EQ(move_unit_on_world_map(u, 1105, 0, 0, 0, &moved), c.stops ? 0 : 1);
        EXPECT_TRUE(s_unit_data[e].spotted & SPOTTED_BIT);
        // The enemy is spotted in all three cases; only the halt differs. The stopped unit stands
        // 4 hexes from it, after five of the nine steps between them.
        if (c.stops)
            EXPECT_EQ(board_hex_distance(s_unit_data[u].hexnum, 905), 4);
        else
            EXPECT_EQ(s_unit_data[u].hexnum, 1105);
    }
}

TEST_F(MoveAreaTest, AnAttackOnAnUnseenUnitBecomesAMoveTowardItsHex)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 5);
    int e = add_unit(1, UNIT_TYPE_INFANTRY, 6, 5);
    CurrentUnit = u;
    build_moveable_unit_list(0);
    GameOptions.FOW = 0;            // no spotting stop on the way
    s_unit_data[e].spotted = 0;
    int moved = 0;
    // The third argument asks for an attack. As the target is unspotted, the unit walks from 205
    // and ends beside 605, and the enemy remains alone in its hex.
    move_unit_on_world_map(u, 605, 1, 0, 0, &moved);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(board_hex_distance(s_unit_data[u].hexnum, 605), 1);
    EXPECT_EQ(world_map[6][5].num_units_stacked, 1);
    EXPECT_EQ(world_map[6][5].unit_num[0], e);
}

TEST_F(MoveAreaTest, AFleeingUnitMeetingFleeCostZeroIsToldAndStays)
{
    // A flee cost of 0 closes the terrain to a fleeing unit; it does not make it free. The fourth
    // argument of the move below selects fleeing.
    set_terrain_column(T_ROUGH, TERR_FLEE_COST, {0, 0, 0, 0, 0, 0, 0});
    set_hex(5, 5, T_ROUGH);
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 4, 5);
    CurrentUnit = u;
    build_moveable_unit_list(0);
    int moved = 0;
    EXPECT_EQ(move_unit_on_world_map(u, 505, 0, 1, 0, &moved), 0);
    EXPECT_EQ(s_unit_data[u].hexnum, 405);
    EXPECT_TRUE(box_shown("Unit is unable to move there."));
}

TEST_F(MoveAreaTest, CombatRefusalsShowTheirTexts)
{
    struct Case {
        int code;
        const char *part;   // null: nothing is shown
    } cases[] = {
        {0, nullptr},
        {1, "Sir, there is no chance of attacking that enemy.\nTime is too short"},
        {2, "This unit is so beat up, they\n wouldn't attack a chicken coop."},
        {3, "What shall we do, stone them?\nWe have no cartridges!"},
        {4, "We have no place to fall back to."},
        {5, nullptr},
        {6, "we can get off one more good volley."},
        {7, "Try again when the Army's morale is higher."},
        {8, "and maybe they come 'round on they own."},
        {9, "Form the men up proper, and watch what they can do."},
        {10, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Emptied for each code, so the count of one box covers this call alone.
        box_texts().clear();
        // The fall-back text needs a retreat search that found a hex.
        g_retreat_hex = c.code == 4 ? 1010 : -1;
        show_combat_error_message(c.code);
        if (c.part) {
            EXPECT_TRUE(box_shown(c.part));
            EXPECT_EQ(box_texts().size(), 1u);
        } else {
            EXPECT_TRUE(box_texts().empty());
        }
    }
    // Code 4 without a retreat hex must stay silent, the opposite of its case in the loop.
    g_retreat_hex = -1;
    box_texts().clear();
    show_combat_error_message(4);
    EXPECT_TRUE(box_texts().empty());
}
