// The board turn sequence, reinforcements, formation change, dig in and
// rest, and flight and rally at the end of a turn.
#include <string>
#include <vector>

#include "board/board_outside.h"
#include "board/combat_state.h"
#include "board/flight_rally.h"
#include "board/formation_rest.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/reinforcements.h"
#include "board/turn_sequence.h"
#include "board_fixture.h"
#include "data/kaz_init.h"
#include "modem/modem_game.h"
#include "shell/board_terrain.h"
#include "shell/mouse.h"
#include "shell/program_state.h"
#include "shell/random.h"

namespace {

struct SoundCall {
    int sound, arg, on;
};
std::vector<SoundCall> gSounds;
void record_sound(int sound, int arg, int on) { gSounds.push_back({sound, arg, on}); }

class BoardTurns : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        gSounds.clear();
        gBoardSoundHook = record_sound;
        ScenarioData.last_turn = 3;
        CurrentTurn = 1;
        CurrentPart = 0;
        GameType = 3;   // two players at one machine
        combat_in_progress = 0;
        gFleeMovesRunning = 0;
        gBattleEnded = 0;
        set_random_seed(4321);
        // The board overview's cell size, as the board pictures set it.
        mini_hex_size_w = 2;
        mini_hex_size_h = 2;
        // Side 0 enters on the west edge, side 1 on the east edge.
        NumOfReinfAreas = 10;
        set_area(0, 100, {1, 2});
        set_area(5, 105, {905, 906});
    }
    void TearDown() override
    {
        gBoardSoundHook = nullptr;
        BoardTest::TearDown();
    }

    static void set_area(int index, int id, std::initializer_list<int> hexes)
    {
        ReinfAreaRecord &a = ReinfAreas[index];
        a = {};
        a.area_id = id;
        a.area_active = 1;
        for (int h : hexes)
            a.hexes[a.num_hexes++] = h;
    }

    // A unit that has not arrived yet: off its hex, due on the turn.
    static int add_due(int side, int type, int turn, int area_id, int hex)
    {
        int u = add_unit(side, type, hex / 100, hex % 100);
        BoardUnitRecord &r = s_unit_data[u];
        int slot = find_unit_in_hex_board(u, r.arrx, r.arry);
        remove_unit_from_hex_board(u, slot, r.arrx, r.arry, 0);
        r.arrival_turn = turn;
        r.arrival_area = area_id;
        return u;
    }

    static int count_boxes(const std::string &part)
    {
        int n = 0;
        for (const auto &t : box_texts())
            n += t.find(part) != std::string::npos;
        return n;
    }

    static bool sound_played(int sound, int arg, int on)
    {
        for (const SoundCall &c : gSounds)
            if (c.sound == sound && c.arg == arg && c.on == on)
                return true;
        return false;
    }
};

}  // namespace

// ---- Reinforcements ----------------------------------------------------------

// Due units enter the first free hexes of their area, in unit order, and the
// fresh-troops notice lists them.
TEST_F(BoardTurns, ReinforcementsArriveInTheirArea)
{
    int a = add_due(1, UNIT_TYPE_INFANTRY, 2, 105, 905);
    int b = add_due(1, UNIT_TYPE_CAVALRY, 2, 105, 905);
    strcpy(s_unit_data[a].second_name, "1st Div");
    EXPECT_EQ(find_due_reinforcement(1, 2), a);
    EXPECT_EQ(find_due_reinforcement(1, 1), -1);
    EXPECT_EQ(bring_in_reinforcements_board(1, 2, 1), 1);
    EXPECT_EQ(s_unit_data[a].hexnum, 905);
    EXPECT_EQ(s_unit_data[b].hexnum, 906);   // infantry and cavalry do not share a hex
    EXPECT_EQ(s_unit_data[a].arrival_area, -1);
    EXPECT_EQ(s_unit_data[a].arrival_turn, -1);
    EXPECT_EQ(find_unit_in_hex_board(a, 9, 5), 0);
    EXPECT_EQ(find_unit_in_hex_board(b, 9, 6), 0);
    EXPECT_TRUE(box_shown("Fresh troops are here!\nUnit 0 (1st Div) , an Infantry unit, has arrived.\n"
                          "Unit 1 () , a Cavalry unit, has arrived.\n"));
}

// An entry hex held by the enemy: the unit waits, and at the end of the
// half-turn it is due one turn later; the notice, told once at the end of
// the half-turn, names the hex as a number.
TEST_F(BoardTurns, BlockedReinforcementWaitsWithMessage205)
{
    ReinfAreas[5].num_hexes = 1;
    add_unit(0, UNIT_TYPE_INFANTRY, 9, 5);
    int r = add_due(1, UNIT_TYPE_INFANTRY, 2, 105, 905);
    strcpy(s_unit_data[r].name, "Iron Bde");
    strcpy(s_unit_data[r].second_name, "2nd");
    bring_in_reinforcements_board(1, 2, 1);
    EXPECT_EQ(s_unit_data[r].arrival_turn, 2);   // mode 1 keeps its turn
    EXPECT_EQ(count_boxes("was unable to enter"), 0);
    bring_in_reinforcements_board(1, 2, 0);
    EXPECT_EQ(count_boxes("Iron Bde ( 2nd) was unable to enter at hex 905\nbecause it was blocked by other units."), 1);
    EXPECT_EQ(s_unit_data[r].arrival_turn, 3);
    EXPECT_EQ(s_unit_data[r].arrival_area, 105);
    EXPECT_FALSE(box_shown("Fresh troops"));
}

// Stacking at the entry hex: a second battery waits, a battery joins infantry.
TEST_F(BoardTurns, ArtilleryReinforcementStacking)
{
    ReinfAreas[5].num_hexes = 1;
    int gun = add_unit(1, UNIT_TYPE_ARTILLERY, 9, 5);
    int second = add_due(1, UNIT_TYPE_ARTILLERY, 2, 105, 905);
    bring_in_reinforcements_board(1, 2, 1);
    EXPECT_EQ(count_boxes("An artillery company is waiting to move out."), 0);
    bring_in_reinforcements_board(1, 2, 0);
    EXPECT_EQ(s_unit_data[second].arrival_turn, 3);
    EXPECT_EQ(count_boxes("An artillery company is waiting to move out."), 1);
    // With infantry there instead, the battery enters (and goes to slot 0).
    int slot = find_unit_in_hex_board(gun, 9, 5);
    remove_unit_from_hex_board(gun, slot, 9, 5, 0);
    s_unit_data[gun].move_allowance = -1;
    add_unit(1, UNIT_TYPE_INFANTRY, 9, 5);
    bring_in_reinforcements_board(1, 3, 1);
    EXPECT_EQ(s_unit_data[second].hexnum, 905);
    EXPECT_EQ(world_map[9][5].unit_num[0], second);
    // A combat unit blocks a combat unit.
    set_area(6, 106, {907});
    add_unit(1, UNIT_TYPE_INFANTRY, 9, 7);
    int foot = add_due(1, UNIT_TYPE_INFANTRY, 4, 106, 505);
    bring_in_reinforcements_board(1, 4, 1);
    EXPECT_EQ(count_boxes("The entrance road is blocked by a combat unit."), 1) << "shown in both modes";
    bring_in_reinforcements_board(1, 4, 0);
    EXPECT_EQ(s_unit_data[foot].arrival_turn, 5);
    EXPECT_EQ(count_boxes("The entrance road is blocked by a combat unit."), 2);
}

// A long arrival list stays within its 2048 characters; every unit arrives.
TEST_F(BoardTurns, ArrivalListStaysInItsBuffer)
{
    NumOfReinfAreas = 10;
    ReinfAreas[5].num_hexes = 0;
    for (int i = 0; i < 10; i++)
        ReinfAreas[5].hexes[ReinfAreas[5].num_hexes++] = 900 + i;
    std::vector<int> due;
    for (int i = 0; i < 10; i++) {
        int u = add_due(1, UNIT_TYPE_ARTILLERY, 2, 105, 900);
        memset(s_unit_data[u].name, 'N', 25);
        memset(s_unit_data[u].second_name, 'S', 25);
        due.push_back(u);
        int v = add_due(1, UNIT_TYPE_INFANTRY, 2, 105, 900);
        memset(s_unit_data[v].name, 'M', 25);
        memset(s_unit_data[v].second_name, 'T', 25);
        due.push_back(v);
    }
    // 20 long lines would not fit: the list is cut short, not overrun.
    bring_in_reinforcements_board(1, 2, 1);
    for (int u : due)
        EXPECT_EQ(s_unit_data[u].arrival_area, -1) << u;
    ASSERT_FALSE(box_texts().empty());
    const std::string &shown = box_texts().back();
    EXPECT_EQ(shown.rfind("Fresh troops are here!\n", 0), 0u);
    EXPECT_LT(shown.size(), (size_t)ARRIVAL_TEXT_SIZE + 32);
}

// In a game against the computer the computer side's arrivals say nothing.
TEST_F(BoardTurns, OtherSidesArrivalsAreNotShownAgainstTheComputer)
{
    GameType = 0;   // the computer plays side 1
    add_due(1, UNIT_TYPE_INFANTRY, 2, 105, 905);
    bring_in_reinforcements_board(1, 2, 1);
    EXPECT_FALSE(box_shown("Fresh troops"));
}

TEST_F(BoardTurns, EdgeAreasAndNearestArea)
{
    EXPECT_TRUE(is_edge_hex_board(605));    // column x_hex - 4
    EXPECT_FALSE(is_edge_hex_board(505));   // column x_hex - 5
    EXPECT_TRUE(is_edge_hex_board(500));    // row 0
    set_area(9, 109, {404});                // not on the edge
    set_area(6, 106, {900});
    int u = add_unit(1, UNIT_TYPE_INFANTRY, 5, 1);
    EXPECT_EQ(find_nearest_reinf_area(u), 6);
    s_unit_data[u].hexnum = 906;
    EXPECT_EQ(is_unit_in_reinf_area(u, 1), 1);
    s_unit_data[u].hexnum = 404;
    EXPECT_EQ(is_unit_in_reinf_area(u, 1), 0);
    EXPECT_EQ(find_reinf_area_index(106), 6);
}

// ---- Turn sequence --------------------------------------------------------------

TEST_F(BoardTurns, StartOfSideTurnResetsTheSide)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    int e = add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    BoardUnitRecord &r = s_unit_data[u];
    r.status = 0xFFFF;
    r.move_left = 1;
    r.defences_this_turn = 2;
    s_unit_data[e].attacked_from[0] = 3;
    start_side_turn(0, 0);
    EXPECT_EQ(r.status, 0xFFFFu & ~0x28A1u);
    EXPECT_EQ(r.move_left, r.move_allowance);
    EXPECT_EQ(r.defences_this_turn, 0);
    EXPECT_EQ(s_unit_data[e].attacked_from[0], 0);
    EXPECT_EQ(NumMoveableUnits, 1);
    EXPECT_EQ(CurrentUnit, u);
}

// Each end of a half-turn flips the phase; after side 1 the turn and the
// time of day advance (slot 28 is followed by slot 0).
TEST_F(BoardTurns, HalfTurnsTurnsAndTimeOfDay)
{
    add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    TimeOfDaySlot = 28;
    end_turn_board(-1);
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_SECOND_HALF);
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_EQ(CurrentTurn, 1);
    EXPECT_EQ(CurrentUnit, 1);
    end_turn_board(-1);
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_FIRST_HALF);
    EXPECT_EQ(CurrentPlayer, 0);
    EXPECT_EQ(CurrentTurn, 2);
    EXPECT_EQ(TimeOfDaySlot, 0);
    EXPECT_TRUE(box_shown("Confederate Commander:  Prepare to issue orders.\n\nTurn 2 out of 3\n"));
    EXPECT_FALSE(gBattleEnded);
    // The time-of-day sound of the old slot stops and the new one starts.
    EXPECT_TRUE(sound_played(BOARD_SOUND_TIME_OF_DAY, TIME_KIND_DAY, 0));
    EXPECT_TRUE(sound_played(BOARD_SOUND_TIME_OF_DAY, TIME_KIND_DAY, 1));
}

// After side 1's half of the last turn the battle ends; no further turn.
// A battle already past its last turn ends as well.
TEST_F(BoardTurns, BattleEndsAtOrPastTheLastTurn)
{
    add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    CurrentTurn = 3;
    CurrentPlayer = 1;
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    end_turn_board(-1);
    EXPECT_TRUE(gBattleEnded);
    EXPECT_EQ(CurrentTurn, 3);
    EXPECT_EQ(AutoPlay, 0);

    gBattleEnded = 0;
    CurrentTurn = 5;   // loaded past its end
    CurrentPlayer = 1;
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    EXPECT_EQ(check_for_end_of_battle(), 1);
}

// A side whose last unit has died ends the battle at once, without the
// passing message.
TEST_F(BoardTurns, SideWithoutUnitsEndsTheBattle)
{
    add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    int e = add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    s_unit_data[e].move_allowance = s_unit_data[e].move_left = -1;
    end_turn_board(-1);
    EXPECT_TRUE(gBattleEnded);
    EXPECT_EQ(ScenarioData.last_turn, 1);
    EXPECT_FALSE(box_shown("All units are dead, we must wait for reinforcements"));
}

// A side with only reinforcements to come passes its half-turns with the
// message, one after another in a loop, until they arrive.
TEST_F(BoardTurns, SideWithNothingToMovePasses)
{
    ScenarioData.last_turn = 10;
    add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    int r = add_due(1, UNIT_TYPE_INFANTRY, 3, 105, 905);
    end_turn_board(-1);   // side 1 passes turn 1
    EXPECT_EQ(gBoardPasses, 1);
    EXPECT_EQ(CurrentPlayer, 0);
    EXPECT_EQ(CurrentTurn, 2);
    EXPECT_EQ(count_boxes("All units are dead, we must wait for reinforcements"), 1);
    end_turn_board(-1);   // turn 2: side 1 passes again
    end_turn_board(-1);   // turn 3: the unit arrives, side 1 moves
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_EQ(CurrentTurn, 3);
    EXPECT_EQ(s_unit_data[r].hexnum, 905);
    EXPECT_EQ(CurrentUnit, r);
    EXPECT_EQ(count_boxes("All units are dead, we must wait for reinforcements"), 2);
}

// Two sides that never get a unit to move: the passing loop ends with the
// battle's last turn instead of running on.
TEST_F(BoardTurns, PassingEndsWithTheLastTurn)
{
    int a = add_due(0, UNIT_TYPE_INFANTRY, 50, 100, 1);
    int b = add_due(1, UNIT_TYPE_INFANTRY, 50, 105, 905);
    (void)a;
    (void)b;
    end_turn_board(-1);
    EXPECT_TRUE(gBattleEnded);
    EXPECT_EQ(CurrentTurn, 3);
}

// Unmoved units: the rest choice is 1044 while the side's resupply option is
// off; at dusk they get the morale-history event 12 once per half-turn.
TEST_F(BoardTurns, UnmovedUnitsAtTheEndOfTheTurn)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    int moved = add_unit(0, UNIT_TYPE_INFANTRY, 5, 3);
    s_unit_data[moved].move_left = 4;
    s_unit_data[u].status |= US_CHARGING;
    GameOptions.eot_resupply[0] = 0;
    EXPECT_EQ(end_side_turn(1041), 1044);
    GameOptions.eot_resupply[0] = 1;
    EXPECT_EQ(end_side_turn(1041), 1041);
    EXPECT_FALSE(s_unit_data[u].status & US_CHARGING);
    for (auto &slot : gTimeOfDayTable)
        slot.kind = TIME_KIND_DUSK;
    s_unit_data[u].morale_history = 0;
    s_unit_data[moved].morale_history = 0;
    end_side_turn(1044);
    EXPECT_EQ(s_unit_data[u].morale_history, 2);
    EXPECT_EQ(s_unit_data[moved].morale_history, 0);
}

// Against the computer the top-level window is closed to the player while
// the computer moves. The mouse cursor stays when the computer plays the
// second half (game type 0) and goes when it plays the first (game type 1).
TEST_F(BoardTurns, TheComputersHalfTurnClosesTheWindow)
{
    TopLevelWindow = CreateWindowA("STATIC", "board turns", WS_OVERLAPPEDWINDOW, 0, 0, 646, 484, nullptr,
                                   nullptr, GlobalInst, nullptr);
    ASSERT_NE(TopLevelWindow, nullptr);
    const int cursor_before = gMouseCursorOn;
    add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    const struct {
        int game_type, phase, cursor_on;
    } cases[] = {{0, PHASE_BATTLE_FIRST_HALF, 1}, {1, PHASE_BATTLE_SECOND_HALF, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.game_type);
        EnableWindow(TopLevelWindow, TRUE);
        show_mouse_cursor();
        GameType = c.game_type;
        CurrentPhase = c.phase;
        CurrentPlayer = c.phase == PHASE_BATTLE_FIRST_HALF ? 0 : 1;
        AutoPlay = 0;
        end_turn_board(-1);
        EXPECT_EQ(AutoPlay, 1);
        EXPECT_FALSE(IsWindowEnabled(TopLevelWindow));
        EXPECT_EQ(gMouseCursorOn, c.cursor_on);
    }
    DestroyWindow(TopLevelWindow);
    TopLevelWindow = nullptr;
    gMouseCursorOn = cursor_before;
}

// ---- Formation change, dig in and rest --------------------------------------------

TEST_F(BoardTurns, FormationChange)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    int other = add_unit(0, UNIT_TYPE_INFANTRY, 5, 3);
    build_moveable_unit_list(0);
    CurrentUnit = u;
    s_unit_data[u].move_left = 2;   // the cost is 1: 1 point left becomes 0
    s_unit_data[u].status |= US_DUG_IN | US_RESTED;
    EXPECT_EQ(change_formation_board(u, 0, 0), 1);
    EXPECT_EQ(s_unit_data[u].formation, 1);
    EXPECT_EQ(s_unit_data[u].move_left, 0);
    EXPECT_FALSE(s_unit_data[u].status & (US_DUG_IN | US_RESTED));
    EXPECT_EQ(find_moveable_list_entry(u, 0), -1);
    EXPECT_TRUE(sound_played(BOARD_SOUND_FORMATION, u, 1));
    // Exhausted now: refused with the error sound.
    gSounds.clear();
    EXPECT_EQ(change_formation_board(u, 0, 0), 0);
    EXPECT_TRUE(box_shown("Sir, the men are exhausted,\nand cannot obey."));
    EXPECT_TRUE(sound_played(BOARD_SOUND_ERROR, -1, 1));
    // A specialist keeps its one formation and its points.
    int sharp = add_unit(0, UNIT_TYPE_SPECIALIST, 7, 7);
    EXPECT_EQ(change_formation_board(sharp, 0, 0), 1);
    EXPECT_EQ(s_unit_data[sharp].move_left, 10);
    EXPECT_TRUE(box_shown("Specialists have only one formation."));
    EXPECT_EQ(change_formation_board(-1, 0, 0), 0);
    s_unit_data[other].status |= US_FLEEING;
    EXPECT_EQ(change_formation_board(other, 0, 0), 0);
    EXPECT_TRUE(box_shown("Sorry, General, but they must be rallied first!"));
}

// Inside a combat the attacker that spent its last point on its attack
// formation stays the current unit and keeps its list entry.
TEST_F(BoardTurns, FormationChangeInsideACombatKeepsTheAttacker)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    add_unit(0, UNIT_TYPE_INFANTRY, 5, 3);
    build_moveable_unit_list(0);
    CurrentUnit = u;
    s_unit_data[u].move_left = 1;
    combat_in_progress = 1;
    EXPECT_EQ(change_formation_board(u, 0, 1), 1);
    combat_in_progress = 0;
    EXPECT_EQ(s_unit_data[u].move_left, 0);
    EXPECT_EQ(CurrentUnit, u);
    EXPECT_NE(find_moveable_list_entry(u, 0), -1);
}

TEST_F(BoardTurns, DigInAndRest)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    int v = add_unit(0, UNIT_TYPE_INFANTRY, 5, 3);
    build_moveable_unit_list(0);
    // A unit that has moved one point can neither dig in nor rest.
    s_unit_data[v].move_left = 9;
    EXPECT_EQ(dig_in_or_rest_board(v, US_RESTED, 1044), 0);
    EXPECT_TRUE(box_shown("Sir, we have done plenty already,\nand there is only so much time in a day. \nTry again later."));
    EXPECT_TRUE(sound_played(BOARD_SOUND_ERROR, -1, 1));
    // Resting at midday: no morale-history change; the rest cost is paid.
    EXPECT_EQ(dig_in_or_rest_board(u, US_RESTED, 1044), 1);
    EXPECT_TRUE(s_unit_data[u].status & US_RESTED);
    EXPECT_EQ(s_unit_data[u].move_left, 8);
    EXPECT_EQ(s_unit_data[u].morale_history, 0);
    EXPECT_EQ(find_moveable_list_entry(u, 0), -1);
    EXPECT_TRUE(sound_played(BOARD_SOUND_REST, u, 1));
    // Digging in at dawn: event 12.
    for (auto &slot : gTimeOfDayTable)
        slot.kind = TIME_KIND_DAWN;
    int w = add_unit(0, UNIT_TYPE_INFANTRY, 7, 3);
    EXPECT_EQ(dig_in_or_rest_board(w, US_DUG_IN, 1044), 1);
    EXPECT_TRUE(s_unit_data[w].status & US_DUG_IN);
    EXPECT_EQ(s_unit_data[w].morale_history, 2);
    EXPECT_TRUE(sound_played(BOARD_SOUND_DIG_IN, w, 1));
    // No dig-in cost on this terrain: refused.
    set_terrain_column(T_CLEAR, TERR_DIG_IN_COST, {0, 0, 0, 0, 0, 0, 0});
    int x = add_unit(0, UNIT_TYPE_INFANTRY, 7, 5);
    EXPECT_EQ(dig_in_or_rest_board(x, US_DUG_IN, 1044), 0);
    EXPECT_TRUE(box_shown("You are either on the wrong terrain,"));
}

// The unit that used its last points leaves the list and the side's next
// moveable unit becomes current, after a formation change, a rest, digging
// in and a move.
TEST_F(BoardTurns, TheNextUnitIsCurrentAfterTheLastPoints)
{
    struct Case {
        const char *what;
        int (*act)(int unit);
    } cases[] = {
        {"formation", [](int u) { s_unit_data[u].move_left = 2; return change_formation_board(u, 0, 0); }},
        {"rest", [](int u) { s_unit_data[u].move_left = s_unit_data[u].move_allowance = 2; return dig_in_or_rest_board(u, US_RESTED, 1044); }},
        {"dig in", [](int u) { s_unit_data[u].move_left = s_unit_data[u].move_allowance = 2; return dig_in_or_rest_board(u, US_DUG_IN, 1044); }},
        {"move", [](int u) { s_unit_data[u].move_left = 4; return move_unit_on_world_map(u, 303, 0, 0, 0, nullptr); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_board_tables();
        make_board(10, 10);
        int a = add_unit(0, UNIT_TYPE_INFANTRY, 1, 3);
        int b = add_unit(0, UNIT_TYPE_INFANTRY, 6, 6);
        add_unit(1, UNIT_TYPE_INFANTRY, 9, 9);
        build_moveable_unit_list(0);
        ASSERT_EQ(CurrentUnit, a);
        c.act(a);
        EXPECT_EQ(s_unit_data[a].move_left, 0);
        EXPECT_EQ(find_moveable_list_entry(a, 0), -1);
        EXPECT_EQ(CurrentUnit, b);
        EXPECT_EQ(CurrentUnitHex, 606);
    }
}

// ---- Flight and rally -------------------------------------------------------------

// A unit one hex from its area reaches it (warning); at its next flight move
// it leaves the battle (farms notice).
TEST_F(BoardTurns, FlightToTheEdgeAndOffTheField)
{
    CurrentPlayer = 1;
    int u = add_unit(1, UNIT_TYPE_INFANTRY, 8, 5);
    s_unit_data[u].status |= US_FLEEING;
    gFleeMovesRunning = 1;   // as in the end-of-turn pass
    EXPECT_EQ(flee_unit(u), FLEE_REACHED_AREA);
    EXPECT_EQ(s_unit_data[u].flee_area, 5);
    EXPECT_TRUE(s_unit_data[u].hexnum == 905 || s_unit_data[u].hexnum == 906);
    EXPECT_TRUE(box_shown("General, the brigade has fled to the supply train."));
    s_unit_data[u].move_left = s_unit_data[u].move_allowance;
    EXPECT_EQ(flee_unit(u), FLEE_LEFT_BATTLE);
    EXPECT_TRUE(box_shown("A brigade done run back to their farms, General."));
    EXPECT_EQ(s_unit_data[u].move_allowance, -1);
    EXPECT_EQ(world_map[9][5].num_units_stacked + world_map[9][6].num_units_stacked, 0);
}

TEST_F(BoardTurns, SurroundedUnitCannotFlee)
{
    CurrentPlayer = 1;
    int u = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    for (int d = 1; d <= 6; d++) {
        int cost, col, row;
        hex_neighbour(4, 4, d, &cost, &col, &row);
        add_unit(0, UNIT_TYPE_INFANTRY, col, row);
    }
    s_unit_data[u].status |= US_FLEEING;
    EXPECT_EQ(flee_unit(u), FLEE_NO_GOAL);
    EXPECT_EQ(s_unit_data[u].hexnum, 404);
    EXPECT_TRUE(box_shown("They're so panicked they can't even find the"));
}

// The end-of-turn pass: a unit whose morale holds rallies where it stands;
// one whose morale does not stays fleeing and loses only the rallying bit.
// The current unit and the marks on the map are the same afterwards.
TEST_F(BoardTurns, RallyAtTheEndOfTheTurn)
{
    set_area(0, 100, {0, 1, 2, 3});
    int cur = add_unit(0, UNIT_TYPE_INFANTRY, 5, 8);
    int steady = add_unit(0, UNIT_TYPE_INFANTRY, 1, 8);
    int shaken = add_unit(0, UNIT_TYPE_INFANTRY, 7, 8);
    s_unit_data[steady].status |= US_FLEEING | US_RALLYING;
    s_unit_data[shaken].status |= US_FLEEING | US_RALLYING;
    s_unit_data[shaken].morale_history = -20;
    CurrentUnit = cur;
    CurrentUnitHex = 508;
    compute_move_area(cur, 0);
    uint8_t marks[BOARD_COLS][BOARD_ROWS];
    for (int x = 0; x < BOARD_COLS; x++)
        for (int y = 0; y < BOARD_ROWS; y++)
            marks[x][y] = world_map[x][y].mark;
    move_fleeing_units(0);
    EXPECT_EQ(gFleeMovesRunning, 0);
    EXPECT_FALSE(s_unit_data[steady].status & (US_FLEEING | US_RALLYING));
    EXPECT_TRUE(box_shown("To the flag, boys!\nShow them what you are made of !\n\nUnit 1 has rallied"));
    EXPECT_TRUE(s_unit_data[shaken].status & US_FLEEING);
    EXPECT_FALSE(s_unit_data[shaken].status & US_RALLYING);
    EXPECT_NE(s_unit_data[shaken].hexnum, 708);   // it ran
    EXPECT_EQ(CurrentUnit, cur);
    EXPECT_EQ(CurrentUnitHex, 508);
    bool same = true;
    for (int x = 0; x < BOARD_COLS; x++)
        for (int y = 0; y < BOARD_ROWS; y++)
            same = same && marks[x][y] == world_map[x][y].mark;
    EXPECT_TRUE(same);
}

// A combat's own flight moves show no flight messages.
TEST_F(BoardTurns, NoFlightMessagesDuringACombat)
{
    CurrentPlayer = 0;
    int u = add_unit(1, UNIT_TYPE_INFANTRY, 8, 5);
    s_unit_data[u].status |= US_FLEEING;
    combat_in_progress = 1;
    EXPECT_EQ(flee_unit(u), FLEE_REACHED_AREA);
    EXPECT_EQ(flee_unit(u), FLEE_LEFT_BATTLE);
    combat_in_progress = 0;
    EXPECT_TRUE(box_texts().empty()) << box_texts().front();
}

// ---- Modem play ---------------------------------------------------------------------

namespace {
std::vector<std::pair<int, int>> gPackets;
void record_packet(int packet, int value) { gPackets.push_back({packet, value}); }
}  // namespace

class BoardModemTurns : public BoardTurns {
protected:
    void SetUp() override
    {
        BoardTurns::SetUp();
        gPackets.clear();
        gBoardPacketHook = record_packet;
        modem_game = 1;
    }
    void TearDown() override
    {
        modem_game = 0;
        LocalSide = 0;
        gBoardPacketHook = nullptr;
        BoardTurns::TearDown();
    }
    static int sent(int packet)
    {
        int n = 0;
        for (auto &p : gPackets)
            n += p.first == packet;
        return n;
    }
};

// Only side 1's machine sends the end of the battle after the last turn.
TEST_F(BoardModemTurns, OnlySideOnesMachineSendsGameOver)
{
    add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    for (int local = 0; local < 2; local++) {
        gPackets.clear();
        gBattleEnded = 0;
        LocalSide = local;
        CurrentTurn = 3;
        CurrentPlayer = 1;
        CurrentPhase = PHASE_BATTLE_SECOND_HALF;
        end_turn_board(1044);
        EXPECT_TRUE(gBattleEnded);
        EXPECT_EQ(sent(BOARD_GAME_OVER_PACKET), local == 1 ? 1 : 0) << local;
    }
}

// Handing the turn to the peer sends the end of movement with the rest
// choice, and the peer's side plays until its packet comes back.
TEST_F(BoardModemTurns, EndOfMovementGoesToThePeer)
{
    add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    add_unit(1, UNIT_TYPE_INFANTRY, 6, 6);
    LocalSide = 0;
    end_turn_board(-1);
    ASSERT_EQ(sent(BOARD_END_MOVEMENT_PACKET), 1);
    EXPECT_EQ(gPackets.back().second, 1044);
    EXPECT_EQ(AutoPlay, 1);
    EXPECT_FALSE(box_shown("Union Commander:  Prepare to issue orders."));
}

// The machine whose side moves sends the formation change; the machine that
// applies the peer's packet does not send it back. Rest sends its choice.
TEST_F(BoardModemTurns, FormationAndRestPackets)
{
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    build_moveable_unit_list(0);
    LocalSide = 0;
    static std::vector<int> waits;
    waits.clear();
    gBoardWaitHook = [](int ms) { waits.push_back(ms); };
    change_formation_board(u, 0, 0);
    gBoardWaitHook = nullptr;
    EXPECT_EQ(sent(BOARD_CHANGE_FORMATION_PACKET), 1);
    // Both machines pause a random 0 to 299 ms through the game's wait.
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_GE(waits[0], 0);
    EXPECT_LT(waits[0], 300);
    LocalSide = 1;
    change_formation_board(u, 0, 0);
    EXPECT_EQ(sent(BOARD_CHANGE_FORMATION_PACKET), 1);
    // Inside a combat (quiet) nothing is sent.
    LocalSide = 0;
    change_formation_board(u, 0, 1);
    EXPECT_EQ(sent(BOARD_CHANGE_FORMATION_PACKET), 1);
    int v = add_unit(0, UNIT_TYPE_INFANTRY, 6, 3);
    build_moveable_unit_list(0);
    EXPECT_EQ(dig_in_or_rest_board(v, US_RESTED, 1042), 1);
    ASSERT_EQ(sent(BOARD_REST_PACKET), 1);
    EXPECT_EQ(gPackets.back().second, 1042);
}
