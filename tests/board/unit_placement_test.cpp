// Board unit placement, stacking and the small unit routines.
#include "board/move_area.h"
#include "board_fixture.h"

class PlacementTest : public BoardTest {};

// One row describes the hex (5, 5) before a side 0 unit asks to enter it. Both standing units take
// first_side, so a row cannot describe a stack of two sides.
struct StackCase {
    const char *name;
    int first_type;     // -1: empty hex
    int first_side;
    int second_type;    // -1: only one unit before the mover
    int mover_type;
    int terrain;
    int expected;
};

TEST_F(PlacementTest, StackingRulesGiveTheirCodes)
{
    // Where two rules meet, the rows fix which code wins. Infantry may join its own side's
    // artillery with code 1, but enemy artillery gives 2. A cavalry unit that meets infantry in a
    // full hex gets 2, not the 4 of the pairing rule.
    const StackCase cases[] = {
        {"empty hex", -1, 0, -1, UNIT_TYPE_INFANTRY, T_CLEAR, 1},
        {"empty impassable hex", -1, 0, -1, UNIT_TYPE_INFANTRY, T_WATER, 6},
        {"infantry joins artillery", UNIT_TYPE_ARTILLERY, 0, -1, UNIT_TYPE_INFANTRY, T_CLEAR, 1},
        {"artillery joins infantry", UNIT_TYPE_INFANTRY, 0, -1, UNIT_TYPE_ARTILLERY, T_CLEAR, 1},
        {"two infantry", UNIT_TYPE_INFANTRY, 0, -1, UNIT_TYPE_INFANTRY, T_CLEAR, 4},
        {"infantry and cavalry", UNIT_TYPE_INFANTRY, 0, -1, UNIT_TYPE_CAVALRY, T_CLEAR, 4},
        {"two artillery", UNIT_TYPE_ARTILLERY, 0, -1, UNIT_TYPE_ARTILLERY, T_CLEAR, 3},
        {"specialist and infantry", UNIT_TYPE_INFANTRY, 0, -1, UNIT_TYPE_SPECIALIST, T_CLEAR, 4},
        {"enemy-held hex", UNIT_TYPE_INFANTRY, 1, -1, UNIT_TYPE_INFANTRY, T_CLEAR, 2},
        {"enemy artillery", UNIT_TYPE_ARTILLERY, 1, -1, UNIT_TYPE_INFANTRY, T_CLEAR, 2},
        {"full hex", UNIT_TYPE_ARTILLERY, 0, UNIT_TYPE_INFANTRY, UNIT_TYPE_CAVALRY, T_CLEAR, 2},
    };
    for (const StackCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an empty board, since a unit left in (5, 5) by the row before would
        // change the code.
        clear_board_tables();
        make_board(10, 10);
        set_hex(5, 5, c.terrain);
        if (c.first_type >= 0) {
            ASSERT_GE(add_unit(c.first_side, c.first_type, 5, 5), 0);
        }
        if (c.second_type >= 0) {
            ASSERT_GE(add_unit(c.first_side, c.second_type, 5, 5), 0);
        }
        int mover = add_unit(0, c.mover_type, 2, 2);
        ASSERT_GE(mover, 0);
        // A hex number is x * 100 + y, so 505 is the hex (5, 5) filled above.
        EXPECT_EQ(can_unit_enter_hex(mover, 505), c.expected);
    }
}

TEST_F(PlacementTest, EnterTestEdgeCases)
{
    int inf = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    // A hex number of -1 gives 0, a code apart from the refusals 2, 3, 4 and 6.
    EXPECT_EQ(can_unit_enter_hex(inf, -1), 0);
    // A unit may stay in its own hex, even in a full stack.
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 3, 3);
    EXPECT_EQ(can_unit_enter_hex(inf, 303), 1);
    EXPECT_EQ(can_unit_enter_hex(art, 303), 1);
    // A unit not yet arrived does not count for the pairing.
    int later = add_unit(0, UNIT_TYPE_INFANTRY, 6, 6);
    // The unit is placed first and marked as pending afterwards, so it still stands in hex 606.
    // Without the marks the infantry pair would give 4, as in the table of the test above.
    s_unit_data[later].arrival_turn = 3;
    s_unit_data[later].arrival_area = 7;
    int mover = add_unit(0, UNIT_TYPE_INFANTRY, 1, 1);
    EXPECT_EQ(can_unit_enter_hex(mover, 606), 1);
    // The step test ignores the artillery pairing but not the full hex.
    int inf2 = add_unit(0, UNIT_TYPE_INFANTRY, 7, 7);
    (void)inf2;
    // can_unit_enter_hex gives 4 for two infantry. The step test lets them meet, while hex 303
    // with its two units is still refused with 2.
    EXPECT_EQ(can_unit_step_into_hex(mover, 707), 1);
    EXPECT_EQ(can_unit_step_into_hex(mover, 303), 2);
}

TEST_F(PlacementTest, ArtilleryAlwaysEndsInSlotZero)
{
    // The infantry comes first here, and the later artillery takes slot 0 and moves it to slot 1.
    // On (6, 4) the order is reversed and the slots come out the same.
    int inf = add_unit(0, UNIT_TYPE_INFANTRY, 4, 4);
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 4, 4);
    EXPECT_EQ(world_map[4][4].unit_num[0], art);
    EXPECT_EQ(world_map[4][4].unit_num[1], inf);
    int art2 = add_unit(0, UNIT_TYPE_ARTILLERY, 6, 4);
    int inf2 = add_unit(0, UNIT_TYPE_INFANTRY, 6, 4);
    EXPECT_EQ(world_map[6][4].unit_num[0], art2);
    EXPECT_EQ(world_map[6][4].unit_num[1], inf2);
    EXPECT_EQ(world_map[6][4].num_units_stacked, 2);

    // Removing the unit in slot 0 moves the other one down, so the slots stay filled from 0 and
    // the freed one holds -1.
    remove_unit_from_hex_board(art2, 0, 6, 4, 0);
    EXPECT_EQ(world_map[6][4].num_units_stacked, 1);
    EXPECT_EQ(world_map[6][4].unit_num[0], inf2);
    EXPECT_EQ(world_map[6][4].unit_num[1], -1);
    EXPECT_EQ(find_unit_in_hex_board(inf2, 6, 4), 0);
    EXPECT_EQ(find_unit_in_hex_board(art2, 6, 4), -1);
    // A hex is addressed either by its number with both coordinates at -1, or by its coordinates
    // with -1 as the number. An empty hex has the owner -1.
    EXPECT_EQ(get_hex_owner_board(604, -1, -1), 0);
    EXPECT_EQ(get_hex_owner_board(-1, 1, 1), -1);
}

TEST_F(PlacementTest, ALoadedUnitOnAFullHexIsDroppedAndTheNextTakesItsNumber)
{
    add_unit(0, UNIT_TYPE_ARTILLERY, 2, 2);
    add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    // The third unit is refused with -1 and the count stays at 2, so the next unit gets number 2
    // and its data stands in that record.
    EXPECT_EQ(add_unit(0, UNIT_TYPE_CAVALRY, 2, 2), -1);
    EXPECT_TRUE(box_shown("Max of MAX_STACKED units per hex"));
    EXPECT_EQ(NumOfUnitsOnBoard, 2);
    int next = add_unit(1, UNIT_TYPE_CAVALRY, 8, 8);
    EXPECT_EQ(next, 2);
    EXPECT_EQ(s_unit_data[2].player, 1);
}

TEST_F(PlacementTest, UnitsWithoutAPlaceAreCountedButNotPlaced)
{
    int off = add_unit(0, UNIT_TYPE_INFANTRY, -1, -1);
    EXPECT_EQ(off, 0);
    EXPECT_TRUE(box_shown("Should not be in arrx == -1 and arry == -1"));
    // A dead unit is counted without a place.
    BoardUnitRecord &u = s_unit_data[NumOfUnitsOnBoard];
    memset(&u, 0, sizeof u);
    // A move allowance of -1 marks the unit as dead. The arrival fields are set to -1 so that it
    // does not also pass for a pending arrival.
    u.move_allowance = -1;
    u.arrival_turn = u.arrival_area = -1;
    // add_unit_to_board takes up the record already written at index NumOfUnitsOnBoard and raises
    // the count, so the record must be filled before the call.
    add_unit_to_board(0, 0, 3, 3);
    EXPECT_EQ(NumOfUnitsOnBoard, 2);
    EXPECT_EQ(world_map[3][3].num_units_stacked, 0);
    // A pending arrival standing in a reinforcement area waits off the map.
    NumOfReinfAreas = 1;
    ReinfAreas[0].area_id = 0;
    ReinfAreas[0].area_active = 1;
    ReinfAreas[0].num_hexes = 1;
    // Hex 909 is the (9, 9) passed below, and area 0 is the record's arrival_area. The two must
    // agree for the unit to wait in its area.
    ReinfAreas[0].hexes[0] = 909;
    BoardUnitRecord &r = s_unit_data[NumOfUnitsOnBoard];
    r = s_unit_data[0];
    r.arrival_turn = 4;
    r.arrival_area = 0;
    add_unit_to_board(0, 0, 9, 9);
    EXPECT_EQ(NumOfUnitsOnBoard, 3);
    EXPECT_EQ(world_map[9][9].num_units_stacked, 0);
    EXPECT_EQ(find_reinf_area_of_hex(909), 0);
    EXPECT_EQ(find_reinf_area_of_hex(908), -1);
}

TEST_F(PlacementTest, TheTableHoldsAtMost1279Units)
{
    // Setting the count directly spares placing that many units. At MAX_UNITS_ON_BOARD - 1 the
    // next unit is refused, so the last record of the table is never counted.
    NumOfUnitsOnBoard = MAX_UNITS_ON_BOARD - 1;
    BoardUnitRecord &u = s_unit_data[NumOfUnitsOnBoard];
    memset(&u, 0, sizeof u);
    u.arrival_turn = u.arrival_area = -1;
    add_unit_to_board(0, 0, 1, 1);
    EXPECT_EQ(NumOfUnitsOnBoard, MAX_UNITS_ON_BOARD - 1);
    EXPECT_TRUE(box_shown("Max number of units already on board"));
    EXPECT_EQ(world_map[1][1].num_units_stacked, 0);
}

TEST_F(PlacementTest, StrengthClassBoundariesAndEffectiveMen)
{
    // The class is cut on effective men, not on men: 3200 infantry at health 50 count as 1600 and
    // stay in class 0. Rows such as 1600 and 1601 sit on both sides of a bound.
    struct Case { int type, men, health, cls; } cases[] = {
        {UNIT_TYPE_INFANTRY, 1600, 100, 0}, {UNIT_TYPE_INFANTRY, 1601, 100, 1},
        {UNIT_TYPE_INFANTRY, 2199, 100, 1}, {UNIT_TYPE_INFANTRY, 2200, 100, 2},
        {UNIT_TYPE_INFANTRY, 3200, 50, 0},  {UNIT_TYPE_CAVALRY, 800, 100, 0},
        {UNIT_TYPE_CAVALRY, 801, 100, 1},   {UNIT_TYPE_CAVALRY, 1200, 100, 2},
        {UNIT_TYPE_ARTILLERY, 150, 100, 0}, {UNIT_TYPE_ARTILLERY, 151, 100, 1},
        {UNIT_TYPE_ARTILLERY, 250, 100, 2}, {UNIT_TYPE_SPECIALIST, 5000, 100, 0},
    };
    int at = 0;
    for (const Case &c : cases) {
        // The twelve units get a hex each, (0, 0) to (9, 0) and then (0, 1) and (1, 1), because a
        // third unit in one hex would be dropped.
        int u = add_unit(0, c.type, at % 10, at / 10, c.men);
        at++;
        ASSERT_GE(u, 0);
        s_unit_data[u].health = (int8_t)c.health;
        EXPECT_EQ(get_strength_class_board(u), c.cls) << c.type << " " << c.men;
    }
    int small = add_unit(1, UNIT_TYPE_INFANTRY, 9, 9, 5);
    // Five men at health 10 come to half a man, which still counts as 1. Without men the result is
    // 0.
    s_unit_data[small].health = 10;
    EXPECT_EQ(get_effective_men_board(small), 1);
    s_unit_data[small].men = 0;
    EXPECT_EQ(get_effective_men_board(small), 0);
}

TEST_F(PlacementTest, IconNumbersFollowStackStateTypeFormationAndStrength)
{
    int a = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3, 1000, 1);
    // The number is type * 6 + formation * 3 + strength class. In a stack 27 is added for the
    // current unit and 54 for the other one.
    EXPECT_EQ(get_unit_icon_board(a), 0 * 6 + 1 * 3 + 0);
    int art = add_unit(0, UNIT_TYPE_ARTILLERY, 3, 3, 200);
    CurrentUnit = a;
    int icon_current = get_unit_icon_board(a);
    int icon_other = get_unit_icon_board(art);
    EXPECT_GE(icon_current, 27);
    EXPECT_LE(icon_current, 53);
    EXPECT_GE(icon_other, 54);
    EXPECT_LE(icon_other, 80);
    // Artillery of 200 men is in strength class 1, so the number is 54 + 12 + 1 = 67.
    EXPECT_EQ(icon_other, 54 + 2 * 6 + 1);
    s_unit_data[a].status |= US_FLEEING;
    // Fleeing replaces the part made from type, formation and strength by 19, while the 27 for the
    // stack's current unit stays.
    EXPECT_EQ(get_unit_icon_board(a), 27 + 19);
    int spec = add_unit(1, UNIT_TYPE_SPECIALIST, 8, 8);
    EXPECT_EQ(get_unit_icon_board(spec), 18);
    update_unit_icons_board();
    EXPECT_EQ(get_stack_state_board(art), 2);
    EXPECT_EQ(get_stack_state_board(spec), 0);
}

TEST_F(PlacementTest, UnitClassIsTypePlusFourTimesFormation)
{
    int u = add_unit(0, UNIT_TYPE_CAVALRY, 1, 1, 500, 1);
    EXPECT_EQ(get_unit_class_board(u), 5);
    EXPECT_EQ(get_move_cost_unit_class(), 5);
    fill_board_marks(0);
    EXPECT_EQ(world_map[9][9].mark, 0);
    EXPECT_EQ(world_map[10][0].mark, 2);  // outside the scenario's columns
}

// Wrong addressing and unit numbers name the failed condition in the report.
TEST_F(PlacementTest, MisuseIsReportedWithItsCondition)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 1, 1);
    expect_fatal_report = true;
    struct Case {
        const char *text;
        // Lambdas without captures convert to plain function pointers, so the rows receive the
        // unit number as an argument. The one unit has number 0, and n + 1 is the first number
        // outside the table.
        void (*call)(int);
    } cases[] = {
        {"arrx == -1 && arry == -1", [](int) { get_hex_owner_board(101, 1, 1); }},
        {"arrx != -1 && arry != -1", [](int) { get_hex_owner_board(-1, -1, 1); }},
        {"arry >= 0", [](int) { get_hex_owner_board(-1, 1, -2); }},
        {"unit_num >= 0", [](int) { get_unit_class_board(-1); }},
        {"unit_num < NumOfUnitsOnBoard", [](int n) { get_unit_class_board(n + 1); }},
        {"unit_num < NumOfUnitsOnBoard", [](int n) { can_unit_enter_hex(n + 1, 202); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Two rows expect the same text, so a box left from the row before would let the second
        // one pass without a report.
        box_texts().clear();
        reset_fatal_error_state();
        c.call(u);
        EXPECT_TRUE(box_shown(c.text));
    }
}
