/*
 * Checks how units cross the hex map, enter and leave the hex lists, and change formation. Each
 * case starts from a fresh world built by SetUp, then calls the rules directly or posts an order
 * and dispatches it. Afterwards the unit's record is compared with the hex cells, because a unit's
 * place is held in both and the two must agree. A hex number is column times 100 plus row, so 205
 * is column 2, row 5.
 */
#include <gtest/gtest.h>

#include "rules/formation.h"
#include "rules/hex_occupancy.h"
#include "rules/order_bus.h"
#include "rules/order_targets.h"
#include "rules/unit_move.h"
#include "rules_fixture.h"

// The small battle: a 16 by 12 map, a Confederate brigade at (2,5) and a
// Union brigade hidden at (9,5) behind limited visibility.
class UnitMove : public ::testing::Test {
protected:
    int mover = -1, enemy = -1;
    void SetUp() override
    {
        make_fixture_world(16, 12);
        init_order_bus();
        drop_undo_chance();
        GameOptions.FOW = 1;
        // The mover starts with 12 movement points and a step here costs 2, so it reaches at most
        // six hexes.
        mover = add_fixture_unit(0, T_INFANTRY, 2, 5, 12);
        enemy = add_fixture_unit(1, T_INFANTRY, 9, 5, 6);
    }
    int cell_units(int hex) { return gWorld[hex / 100][hex % 100].num_units; }
};

TEST_F(UnitMove, WalksItsPathHexByHexAndTakesTheHexes)
{
    GameOptions.FOW = 0;
    gUnitDataTable[enemy].hexnum = 915;   // far away off the path
    gWorld[9][5].num_units = 0;
    int moved = 0;
    EXPECT_EQ(move_unit(mover, 206, 0, 0, 0, &moved), 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(gUnitDataTable[mover].hexnum, 206);
    EXPECT_EQ(gUnitDataTable[mover].arrx, 2);
    EXPECT_EQ(gUnitDataTable[mover].arry, 6);
    EXPECT_EQ(gUnitDataTable[mover].move_points, 10);
    EXPECT_EQ(cell_units(205), 0);
    EXPECT_EQ(cell_units(206), 1);
    EXPECT_EQ(gWorld[2][6].units[0], mover);
    EXPECT_EQ(gWorld[2][6].owner_side, 0);
    // Every hex entered on the way becomes the mover's.
    EXPECT_EQ(move_unit(mover, 209, 0, 0, 0, &moved), 1);
    // Rows 7 to 9 cover the two hexes passed through as well as the goal.
    for (int y = 7; y <= 9; y++)
        EXPECT_EQ(gWorld[2][y].owner_side, 0) << y;
    EXPECT_EQ(cell_units(206), 0);
    EXPECT_EQ(cell_units(209), 1);
}

TEST_F(UnitMove, StopsWhereItSpotsAnEnemyUnderLimitedVisibility)
{
    int moved = 0;
    // East along row 5; the enemy comes into its range 5 at (4,5).
    EXPECT_EQ(move_unit(mover, 805, 0, 0, 0, &moved), 0);
    EXPECT_EQ(gUnitDataTable[enemy].spotted, 1);
    int at = gUnitDataTable[mover].hexnum;
    // The distance is checked, not the hex, since the stop depends on the range: 405 is five hexes
    // from 905.
    EXPECT_EQ(hex_distance(at, 905), 5);
    EXPECT_EQ(cell_units(at), 1);
    EXPECT_EQ(cell_units(205), 0);
    // Under full visibility spotting never stops a move.
    SetUp();
    // SetUp has switched limited visibility on again, so this must follow it.
    GameOptions.FOW = 0;
    EXPECT_EQ(move_unit(mover, 705, 0, 0, 0, &moved), 1);
    EXPECT_EQ(gUnitDataTable[mover].hexnum, 705);
    EXPECT_EQ(gUnitDataTable[mover].move_points, 2);
}

TEST_F(UnitMove, PaysItsLossesButNeverBelowOne)
{
    GameOptions.FOW = 0;
    GameOptions.play_level = 1;
    set_effect(1, 2, 0, 12, 12);   // every step rolls twelve times
    // Three hexes at twelve rolls each give 36 rolls, enough to drive 3 down to the floor of 1.
    gUnitDataTable[mover].organization = 3;
    gUnitDataTable[mover].health = 70;
    int moved = 0;
    move_unit(mover, 208, 0, 0, 0, &moved);
    EXPECT_EQ(gUnitDataTable[mover].organization, 1);
    EXPECT_LT(gUnitDataTable[mover].health, 70);
    EXPECT_GE(gUnitDataTable[mover].health, 1);
    // Beginners lose nothing.
    GameOptions.play_level = 0;
    // The refill keeps a lack of points from being the reason that nothing is lost.
    gUnitDataTable[mover].move_points = 12;
    int health = gUnitDataTable[mover].health;
    move_unit(mover, 205, 0, 0, 0, &moved);
    EXPECT_EQ(gUnitDataTable[mover].health, health);
    EXPECT_EQ(gUnitDataTable[mover].organization, 1);
}

TEST_F(UnitMove, UnreachableAndOwnHex)
{
    GameOptions.FOW = 0;
    int moved = 0;
    EXPECT_EQ(move_unit(mover, 205, 0, 0, 0, &moved), 0);
    EXPECT_EQ(moved, 0);
    gShownBoxes.clear();
    // 1509 is thirteen columns away, more than 12 points can cover at 2 a hex.
    EXPECT_EQ(move_unit(mover, 1509, 0, 0, 0, &moved), 0);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].text, "Sorry, Sir, but we cannot get there from here.");
    EXPECT_EQ(gUnitDataTable[mover].hexnum, 205);
}

TEST_F(UnitMove, MoveOrderOnTheSmallBattle)
{
    post_order(build_move_order(mover, 805, 0, 1));
    dispatch_orders();
    int at = gUnitDataTable[mover].hexnum;
    // The start is seven hexes from 905, so the two checks together show that the order ran and
    // that spotting stopped it. Visibility is still limited from SetUp.
    EXPECT_NE(at, 205);
    EXPECT_EQ(hex_distance(at, 905), 5);
    EXPECT_EQ(gWorld[at / 100][at % 100].units[0], mover);
    EXPECT_EQ(CurrentUnit, mover);
}

TEST_F(UnitMove, ExitHexOffersToLeaveTheBoard)
{
    GameOptions.FOW = 0;
    gWorld[2][7].vp_value[0] = 25;
    gWorld[2][7].supply_source[0] = 1;
    // The answer is queued first because the question is asked inside move_unit.
    gBoxAnswers.push_back(IDYES);
    int moved = 0;
    EXPECT_EQ(move_unit(mover, 207, 0, 0, 0, &moved), 1);
    ASSERT_FALSE(gShownBoxes.empty());
    EXPECT_EQ(gShownBoxes.back().text, "Do you wish to exit the board for 25 victory points?");
    // Points are read between the two steps: agreeing to leave only queues the exit, and the score
    // and tables change when it is dispatched.
    int points = gVictoryPoints[0];
    dispatch_orders();   // the 'E' order
    EXPECT_EQ(gNumUnits, 1);
    EXPECT_EQ(gVictoryPoints[0], points + 25);
    EXPECT_EQ(gWorld[2][7].num_units, 0);
    EXPECT_EQ(gWorld[9][5].units[0], 0);   // the enemy renumbered in its hex
}

TEST_F(UnitMove, HexUnitLists)
{
    int cav = add_fixture_unit(0, T_CAVALRY, 12, 9);
    int other = add_fixture_unit(0, T_INFANTRY, 1, 1);
    (void)other;
    UnitDataRecord wagon_type = gUnitDataTable[cav];
    (void)wagon_type;
    // A class 2 unit goes first in the hex it enters.
    gFixtureTypes[T_WAGON].unit_class = 2;
    // Coordinates of -1 keep the wagon off the map, so the next call alone places it.
    int w = add_fixture_unit(0, T_WAGON, -1, -1);
    add_unit_to_hex(w, 12, 9);
    EXPECT_EQ(gWorld[12][9].units[0], w);
    EXPECT_EQ(gWorld[12][9].units[1], cav);
    EXPECT_EQ(unit_slot_in_hex(cav, 12, 9), 1);
    remove_unit_from_hex(w, 0, 12, 9, 0);
    EXPECT_EQ(gWorld[12][9].num_units, 1);
    EXPECT_EQ(gWorld[12][9].units[0], cav);
    // The cavalry moves up from slot 1 to slot 0 and the freed slot is set to -1.
    EXPECT_EQ(gWorld[12][9].units[1], -1);
    EXPECT_EQ(unit_slot_in_hex(w, 12, 9), -1);
}

TEST_F(UnitMove, FormationChange)
{
    int u = mover;
    EXPECT_EQ(change_formation(u, 0), 1);
    EXPECT_EQ(gUnitDataTable[u].formation, 1);
    EXPECT_EQ(gUnitDataTable[u].move_points, 11);
    gUnitDataTable[u].dug_in = 1;
    EXPECT_EQ(change_formation(u, 0), 1);
    // A second change goes back to formation 0 and gives up the entrenchment.
    EXPECT_EQ(gUnitDataTable[u].formation, 0);
    EXPECT_EQ(gUnitDataTable[u].dug_in, 0);
    // One formation only: answers 1, changes nothing.
    int w = add_fixture_unit(0, T_WAGON, 4, 4);
    gShownBoxes.clear();
    EXPECT_EQ(change_formation(w, 0), 1);
    EXPECT_EQ(gUnitDataTable[w].formation, 0);
    EXPECT_EQ(gShownBoxes.size(), 1u);
    // The quiet check answers 0 where change_formation answers 1, so that 1 does not prove a
    // change.
    EXPECT_EQ(can_change_formation_quiet(w, 0), 0);
    // Exhausted men refuse.
    gUnitDataTable[u].move_points = 0;
    EXPECT_EQ(change_formation(u, 0), 0);
    EXPECT_EQ(can_change_formation_quiet(u, 0), 0);
    gUnitDataTable[u].move_points = 5;
    EXPECT_EQ(can_change_formation_quiet(u, 0), 1);
}
