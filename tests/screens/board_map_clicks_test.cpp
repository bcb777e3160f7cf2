// The board map's clicks on a small board: the messages of refused clicks,
// the selection of a stack's units, the retreat of a unit whose morale fails,
// the turncoat notice of the commander reassignment, the stacking messages
// and the refusal of a peer's hex outside the map. The hex of a click comes
// in as a replayed peer click, so that no view geometry is needed.
#include <string>

#include "../board/board_fixture.h"
#include "board/board_outside.h"
#include "board/moveable_units.h"
#include "board/move_area.h"
#include "board/unit_placement.h"
#include "TOLV/main_window.h"
#include "modem/modem_peer_actions.h"
#include "res/resource.h"
#include "screens/board_map_clicks.h"
#include "screens/board_map_drawing.h"
#include "screens/map_clicks.h"
#include "screens/map_hex_services.h"
#include "screens/commander_reassignment.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/tile_geometry.h"
#include "shell/view_state.h"

static std::vector<int> gSounds;
static void watch_sound(int sound, int, int on)
{
    if (on)
        gSounds.push_back(sound);
}

class BoardClicksTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        gSounds.clear();
        gBoardSoundHook = watch_sound;
        gRemoteClick = 0;
        GameOptions.FOW = 0;
        NumOfReinfAreas = 10;
        for (auto &a : ReinfAreas)
            a = {};
        ReinfAreas[0].area_id = 1;
        ReinfAreas[0].area_active = 1;
        ReinfAreas[0].num_hexes = 2;
        ReinfAreas[0].hexes[0] = 5;     // column 0, row 5: the board's west edge
        ReinfAreas[0].hexes[1] = 6;
        ReinfAreas[5].area_id = 6;
        ReinfAreas[5].area_active = 1;
        ReinfAreas[5].num_hexes = 1;
        ReinfAreas[5].hexes[0] = 905;
    }

    void TearDown() override
    {
        gBoardSoundHook = nullptr;
        gRemoteClick = 0;
        BoardTest::TearDown();
    }

    // The click of the hex, as the packet loop replays the peer's.
    static int left(int hex)
    {
        gRemoteClick = 1;
        gRemoteClickHex = hex;
        int r = left_click_in_hex_board();
        gRemoteClick = 0;
        return r;
    }
    static int right(int hex)
    {
        gRemoteClick = 1;
        gRemoteClickHex = hex;
        int r = right_click_in_hex_board();
        gRemoteClick = 0;
        return r;
    }

    static void make_current(int unit)
    {
        build_moveable_unit_list(s_unit_data[unit].player);
        CurrentUnit = unit;
        CurrentUnitHex = s_unit_data[unit].hexnum;
        compute_move_area(unit, 0);
    }

    static void open_all_marks()
    {
        for (int x = 0; x < BOARD_COLS; x++)
            for (int y = 0; y < BOARD_ROWS; y++)
                world_map[x][y].mark = 0;
    }

    static int last_box_has(const char *part)
    {
        return !box_texts().empty() && box_texts().back().find(part) != std::string::npos;
    }
};

TEST_F(BoardClicksTest, RefusedLeftClicksSayWhy)
{
    struct Case {
        const char *what;
        int night, fleeing, artillery, target;   // target 0 enemy, 1 own, 2 empty
        int phase;
        const char *message;
    } cases[] = {
        {"routed unit at an enemy", 0, 1, 0, 0, 928, "they must be rallied first"},
        {"routed unit into its own hex", 0, 1, 0, 1, 928, "like jackrabbits from a hounddog"},
        {"routed unit into an empty hex", 0, 1, 0, 2, 928, "Devil hisself was on they heels"},
        // The night comes before the line of fire: the gun is out of range.
        {"enemy at night", 1, 0, 1, 0, 928, "No army can fight by night"},
        {"gun out of range by day", 0, 0, 1, 0, 928, "We lack a clear line of fire"},
        {"turncoat in the reassignment", 0, 0, 0, 2, 979, "take dim views\nof turncoats"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_board_tables();
        make_board(10, 10);
        gTimeOfDayTable[TimeOfDaySlot].kind = c.night ? TIME_KIND_NIGHT : TIME_KIND_DAY;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        int u = add_unit(0, c.artillery ? UNIT_TYPE_ARTILLERY : UNIT_TYPE_INFANTRY, 2, 2);
        int friend_unit = add_unit(0, UNIT_TYPE_INFANTRY, 2, 3);
        int enemy = add_unit(1, UNIT_TYPE_INFANTRY, 9, 2);
        ASSERT_GE(enemy, 0);
        ASSERT_GE(friend_unit, 0);
        s_unit_data[enemy].spotted = SPOTTED_BIT;
        make_current(u);
        if (c.fleeing)
            s_unit_data[u].status |= US_FLEEING;
        open_all_marks();
        CurrentPhase = c.phase;
        const int hex = c.target == 0 ? 902 : c.target == 1 ? 203 : 404;
        const int before = s_unit_data[u].hexnum;
        box_texts().clear();
        EXPECT_EQ(left(hex), 0);
        EXPECT_TRUE(last_box_has(c.message)) << (box_texts().empty() ? "no box" : box_texts().back());
        EXPECT_EQ(box_texts().size(), 1u);
        EXPECT_EQ(s_unit_data[u].hexnum, before);
    }
    gTimeOfDayTable[TimeOfDaySlot].kind = TIME_KIND_DAY;
}

TEST_F(BoardClicksTest, AGunFiresOnlyAtASpottedEnemyWhateverTheVisibility)
{
    // Full visibility shows the enemy, but it is not spotted: the gun has
    // nothing to fire at and no line of fire to refuse.
    GameOptions.FOW = 0;
    int gun = add_unit(0, UNIT_TYPE_ARTILLERY, 2, 2);
    int enemy = add_unit(1, UNIT_TYPE_INFANTRY, 9, 2);
    ASSERT_GE(enemy, 0);
    s_unit_data[enemy].spotted = 0;
    ASSERT_TRUE(unit_is_visible_board(enemy));
    make_current(gun);
    open_all_marks();
    box_texts().clear();
    EXPECT_EQ(left(902), 0);
    EXPECT_TRUE(box_texts().empty()) << box_texts().back();
    EXPECT_EQ(s_unit_data[gun].hexnum, 202);
    EXPECT_EQ(EnemyUnit, -1);
    // Spotted, the same click asks for the line of fire.
    s_unit_data[enemy].spotted = SPOTTED_BIT;
    EXPECT_EQ(left(902), 0);
    EXPECT_TRUE(last_box_has("We lack a clear line of fire")) << (box_texts().empty() ? "no box" : box_texts().back());
}

TEST_F(BoardClicksTest, AHexOutsideTheMoveAreaOnlySoundsTheError)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    make_current(u);
    open_all_marks();
    world_map[6][6].mark = 2;
    EXPECT_EQ(left(606), 0);
    EXPECT_EQ(gSounds, std::vector<int>{BOARD_SOUND_ERROR});
    EXPECT_EQ(s_unit_data[u].hexnum, 202);
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(BoardClicksTest, ALeftClickMovesTheCurrentUnitIntoAnEmptyHex)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    make_current(u);
    EXPECT_EQ(world_map[3][2].mark, 0);
    EXPECT_EQ(left(302), 0);
    EXPECT_EQ(s_unit_data[u].hexnum, 302);
    EXPECT_EQ(world_map[3][2].num_units_stacked, 1);
    EXPECT_EQ(world_map[2][2].num_units_stacked, 0);
}

TEST_F(BoardClicksTest, RightClickingAnEnemyStackTwiceTakesItsSecondUnit)
{
    int own = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int gun = add_unit(1, UNIT_TYPE_ARTILLERY, 6, 6);
    int foot = add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    ASSERT_EQ(world_map[6][6].num_units_stacked, 2);
    make_current(own);
    const int first = world_map[6][6].unit_num[0], second = world_map[6][6].unit_num[1];
    EXPECT_TRUE((first == gun && second == foot) || (first == foot && second == gun));
    EXPECT_EQ(right(606), 0);
    EXPECT_EQ(EnemyUnit, first);
    EXPECT_EQ(EnemyUnitHex, 606);
    EXPECT_EQ(right(606), 0);
    EXPECT_EQ(EnemyUnit, second);
    // The current unit stays.
    EXPECT_EQ(CurrentUnit, own);
}

TEST_F(BoardClicksTest, RightClickingAnOwnStackTwiceTakesItsSecondUnit)
{
    int a = add_unit(0, UNIT_TYPE_INFANTRY, 4, 4);
    int b = add_unit(0, UNIT_TYPE_ARTILLERY, 4, 4);
    ASSERT_GE(b, 0);
    build_moveable_unit_list(0);
    s_unit_data[a].status |= US_ASLEEP;
    EXPECT_EQ(right(404), 0);
    EXPECT_EQ(CurrentUnit, world_map[4][4].unit_num[0]);
    EXPECT_EQ(CurrentUnitHex, 404);
    EXPECT_EQ(s_unit_data[a].status & US_ASLEEP, 0u);
    EXPECT_EQ(right(404), 0);
    EXPECT_EQ(CurrentUnit, world_map[4][4].unit_num[1]);
}

TEST_F(BoardClicksTest, AnUnspottedEnemyIsNotTakenUnderLimitedVisibility)
{
    GameOptions.FOW = 1;
    int own = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int enemy = add_unit(1, UNIT_TYPE_INFANTRY, 8, 8);
    make_current(own);
    s_unit_data[enemy].spotted = 0;
    EXPECT_EQ(right(808), 0);
    EXPECT_EQ(EnemyUnit, -1);
    EXPECT_EQ(EnemyUnitHex, -1);
}

TEST_F(BoardClicksTest, AUnitThatWillNotGoForwardRetreatsToItsReinforcementArea)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 5);
    make_current(u);
    open_all_marks();
    // Morale and organisation this low fail the test to move (the leader's
    // third rating 60 against 130 - 10 - 30).
    s_unit_data[u].morale = 10;
    s_unit_data[u].organization = 30;
    s_unit_data[u].move_left = s_unit_data[u].move_allowance = 40;
    EXPECT_EQ(left(705), 0);
    ASSERT_FALSE(box_texts().empty());
    EXPECT_NE(box_texts()[0].find("it will be rearward"), std::string::npos) << box_texts()[0];
    // Yes: the unit goes west to its area, not east to the clicked hex.
    EXPECT_EQ(s_unit_data[u].hexnum, 5);
}

TEST_F(BoardClicksTest, RetreatDestinationTakesTheFirstEnterableHexOfTheArea)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 5);
    open_all_marks();
    EXPECT_EQ(board_retreat_destination(u), 5);
    // The first hex full: the second.
    add_unit(0, UNIT_TYPE_INFANTRY, 0, 5);
    add_unit(0, UNIT_TYPE_ARTILLERY, 0, 5);
    EXPECT_EQ(board_retreat_destination(u), 6);
    // A unit already in its area has nowhere to go.
    int home = add_unit(0, UNIT_TYPE_INFANTRY, 0, 6);
    EXPECT_EQ(board_retreat_destination(home), -1);
}

TEST_F(BoardClicksTest, EnteringAFullHexSaysWhy)
{
    int inf = add_unit(0, UNIT_TYPE_INFANTRY, 1, 1);
    int gun = add_unit(0, UNIT_TYPE_ARTILLERY, 2, 1);
    add_unit(0, UNIT_TYPE_INFANTRY, 5, 5);
    add_unit(0, UNIT_TYPE_ARTILLERY, 6, 6);
    add_unit(0, UNIT_TYPE_INFANTRY, 7, 7);
    add_unit(0, UNIT_TYPE_ARTILLERY, 7, 7);
    struct Case { int unit, hex, ok; const char *message; } cases[] = {
        {inf, 303, 1, nullptr},
        {inf, 505, 0, "squeeze two combat brigades"},
        {gun, 606, 0, "two artillery brigades together"},
        {inf, 707, 0, "too crowded in there"},
    };
    for (const Case &c : cases) {
        box_texts().clear();
        EXPECT_EQ(check_enter_hex_board(c.unit, c.hex), c.ok) << c.hex;
        if (c.message)
            EXPECT_TRUE(last_box_has(c.message)) << c.hex;
        else
            EXPECT_TRUE(box_texts().empty()) << c.hex;
    }
}

TEST_F(BoardClicksTest, APeerHexOutsideTheMapChangesNothing)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int enemy = add_unit(1, UNIT_TYPE_INFANTRY, 3, 3);
    make_current(u);
    open_all_marks();
    // The board is 10 by 10: column 12 and row 20 lie beyond it, 5099 and
    // -1 beyond any board.
    for (int hex : {1202, 220, 5099, -1, 99999}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(left(hex), 0);
        EXPECT_EQ(right(hex), 0);
        // The packet loop's forwarders reach the same handlers.
        peer_select_in_hex(hex);
        peer_click_in_hex(hex);
        EXPECT_EQ(CurrentUnit, u);
        EXPECT_EQ(EnemyUnit, -1);
        EXPECT_EQ(s_unit_data[u].hexnum, 202);
        EXPECT_EQ(s_unit_data[enemy].hexnum, 303);
        EXPECT_TRUE(box_texts().empty());
        EXPECT_TRUE(gSounds.empty());
    }
}

TEST_F(BoardClicksTest, ThePeersClicksSelectAndMoveThroughTheHandlers)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    build_moveable_unit_list(0);
    peer_select_in_hex(202);
    EXPECT_EQ(CurrentUnit, u);
    EXPECT_EQ(CurrentUnitHex, 202);
    EXPECT_EQ(gRemoteClick, 0);
    peer_click_in_hex(302);
    EXPECT_EQ(s_unit_data[u].hexnum, 302);
}

TEST_F(BoardClicksTest, RightClickOnAnEmptyHexSelectsNothing)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    make_current(u);
    EXPECT_EQ(right(808), 0);
    EXPECT_EQ(CurrentUnit, u);
    EXPECT_EQ(CurrentUnitHex, 202);
}

TEST_F(BoardClicksTest, ClicksOutsideTheBattlePhasesDoNothing)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    make_current(u);
    CurrentPhase = 982;
    EXPECT_EQ(left(302), 0);
    EXPECT_EQ(right(202), 0);
    EXPECT_EQ(s_unit_data[u].hexnum, 202);
}

TEST_F(BoardClicksTest, TheReassignmentMovesTheCommanderOnlyToAnOwnHex)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int other = add_unit(0, UNIT_TYPE_INFANTRY, 4, 4);
    add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    ASSERT_GE(other, 0);
    // u's corps commander (id 10) displaced leader 12; the other brigade has leader 11.
    num_of_leaders_in_db = 3;
    for (int i = 1; i < 3; i++)
        leader_db_info[i] = leader_db_info[0];
    leader_db_info[0].leader_id = 10;
    leader_db_info[0].corps_commander = 1;
    leader_db_info[0].successor_id = 12;
    leader_db_info[1].leader_id = 11;
    leader_db_info[2].leader_id = 12;
    s_unit_data[u].leader_id = 10;
    s_unit_data[other].leader = 1;
    s_unit_data[other].leader_id = 11;
    make_current(u);
    open_all_marks();
    CurrentPhase = 979;
    build_commander_list(0);   // as the reassignment box does when it opens
    gReassignUnit = u;
    EXPECT_EQ(left(404), 0);
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(s_unit_data[other].leader_id, 10);
    EXPECT_EQ(s_unit_data[u].leader_id, 12);
    // The move marked the commander's new radius: open the map again.
    open_all_marks();
    gReassignUnit = u;
    EXPECT_EQ(left(606), 0);
    EXPECT_TRUE(last_box_has("turncoats"));
    // A marked hex (outside the commander's radius) only sounds the error.
    box_texts().clear();
    world_map[4][4].mark = 1;
    EXPECT_EQ(left(404), 0);
    EXPECT_EQ(gSounds, std::vector<int>{BOARD_SOUND_ERROR});
    EXPECT_TRUE(box_texts().empty());
    gReassignUnit = -1;
}

TEST_F(BoardClicksTest, FogOfWarFollowsTheSideToMoveAndTheSpottedBit)
{
    GameOptions.FOW = 1;
    int own = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int seen = add_unit(1, UNIT_TYPE_INFANTRY, 5, 5);
    int hidden = add_unit(1, UNIT_TYPE_INFANTRY, 7, 7);
    s_unit_data[seen].spotted = SPOTTED_BIT;
    s_unit_data[hidden].spotted = 0;
    EXPECT_TRUE(unit_is_visible_board(own));
    EXPECT_TRUE(unit_is_visible_board(seen));
    EXPECT_FALSE(unit_is_visible_board(hidden));
    GameOptions.FOW = 0;
    EXPECT_TRUE(unit_is_visible_board(hidden));
    EXPECT_FALSE(unit_is_visible_board(-1));
    EXPECT_FALSE(unit_is_visible_board(NumOfUnitsOnBoard));
}

TEST_F(BoardClicksTest, SkipPutsAUnitToSleepOnceOnly)
{
    // Skip (S) on the board: an awake unit sleeps and the next is taken; a
    // unit already asleep is left as it is, nothing told or stepped again.
    HexWorldMode = 0;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    CurrentPlayer = 0;
    AutoPlay = 0;
    int a = add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);
    int b = add_unit(0, UNIT_TYPE_INFANTRY, 5, 5);
    ASSERT_GE(b, 0);
    make_current(a);
    main_menu_command(nullptr, WM_COMMAND, IDM_SKIP_UNIT, 0);
    EXPECT_TRUE(s_unit_data[a].status & US_ASLEEP);
    EXPECT_EQ(b, CurrentUnit) << "the next unit is taken";
    // Back on the sleeping unit: Skip does nothing more.
    CurrentUnit = a;
    CurrentUnitHex = s_unit_data[a].hexnum;
    main_menu_command(nullptr, WM_COMMAND, IDM_SKIP_UNIT, 0);
    EXPECT_EQ(a, CurrentUnit);
}

TEST_F(BoardClicksTest, CentreOnCurrentUnitCentresTheBoardUnit)
{
    // C on the board: the view is centred on the board unit's hex, whatever
    // the auto-centre option says.
    HexWorldMode = 0;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    CurrentPlayer = 0;
    AutoPlay = 0;
    GameOptions.auto_select = 0;
    int16_t cols = gViewCols, rows = gViewRows;
    int max_col = gViewMaxLeftCol, max_row = gViewMaxTopRow;
    gViewCols = 10;
    gViewRows = 8;
    gViewMaxLeftCol = 40;
    gViewMaxTopRow = 42;
    set_view_origin(0, 0);
    int unit = add_unit(0, UNIT_TYPE_INFANTRY, 30, 20);
    ASSERT_GE(unit, 0);
    make_current(unit);
    main_menu_command(nullptr, WM_COMMAND, IDM_CENTER_UNIT, 0);
    EXPECT_EQ(30 - 10 / 2, gViewLeftCol);
    EXPECT_EQ(20 + 1 - 8 / 2, gViewTopRow);
    set_view_origin(0, 0);
    gViewCols = cols;
    gViewRows = rows;
    gViewMaxLeftCol = max_col;
    gViewMaxTopRow = max_row;
}
