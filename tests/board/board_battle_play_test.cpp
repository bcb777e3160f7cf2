// The sample board battle "Millbrook Ridge" played from its start to its
// end by scripted actions of both sides (the moves, attacks, formation
// changes and rests that the board map and buttons make), twice with the
// same seeds: the same end state both times.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <map>
#include <string>

#include "board/combat_state.h"
#include "board/formation_rest.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "board/turn_sequence.h"
#include "board_fixture.h"
#include "data/board_files.h"
#include "data/data_paths.h"
#include "shell/random.h"
#include "shell/screen_buffers.h"

namespace {

// Plays a board battle through the game's own entry points and checks that it is repeatable.
// play() seeds both random generators, loads the scenario and then loops over half-turns: act()
// gives each unit of the moving side one action, end_turn_board passes the turn, and the loop
// stops when gBattleEnded is set. The result is flattened into an EndState for comparison, while
// PlayCounts records what happened on the way. State lives in the game's globals, so play() sets
// the ones it depends on before loading. The second test reuses step_toward to spend points before
// saving in mid-turn.
struct EndState {
    std::vector<int> units;
    // Side 0's tallies come first, then side 1's, so tally t of side 1 sits at index
    // NUM_BATTLE_TALLIES + t.
    std::vector<int> tallies;
    int turn = 0, ended = 0, morale[2] = {0, 0};
    bool operator==(const EndState &o) const
    {
        return units == o.units && tallies == o.tallies && turn == o.turn && ended == o.ended &&
               morale[0] == o.morale[0] && morale[1] == o.morale[1];
    }
};

// Counts kept outside EndState. An attack is counted when it is ordered, whatever its outcome, and
// fleeing counts units per half-turn: one unit that flees through three half-turns adds 3.
struct PlayCounts {
    int half_turns = 0, attacks = 0, moves = 0, formations = 0, rests = 0, arrivals = 0, fleeing = 0, lost = 0;
};

class BoardBattlePlay : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        strcpy(GamePath, "D:\\game\\");
        // The sheet is allocated only when none exists, and own_sheet remembers that so TearDown
        // frees just what was allocated here. calloc leaves it blank, which the later count of lit
        // pixels relies on.
        if (!gPortraitSheet) {
            gPortraitSheet = static_cast<uint8_t *>(calloc(640 * 480, 1));
            own_sheet = true;
        }
        // The battle screen's sheets that the start of a battle reloads.
        static uint8_t parts[640 * 480], weapons[640 * 480], spare[640 * 480];
        if (!gScreenPartSheet)
            gScreenPartSheet = parts;
        if (!gWeaponPartSheet)
            gWeaponPartSheet = weapons;
        if (!gSpareScreenBuffer)
            gSpareScreenBuffer = spare;
    }
    void TearDown() override
    {
        if (own_sheet) {
            free(gPortraitSheet);
            // Cleared so that the next SetUp sees no sheet and allocates a new one instead of
            // using freed memory.
            gPortraitSheet = nullptr;
        }
        BoardTest::TearDown();
    }
    bool own_sheet = false;

    // Hex of the closest living enemy on the board, or -1 when there is none. Spotting is ignored
    // here, so a unit may march toward an enemy it cannot see.
    static int nearest_enemy_hex(int unit)
    {
        const BoardUnitRecord &u = s_unit_data[unit];
        int best = -1;
        double d = 1e9;
        for (int e = 0; e < NumOfUnitsOnBoard; e++) {
            const BoardUnitRecord &r = s_unit_data[e];
            if (r.player == u.player || !is_board_unit_alive(e) || !is_board_unit_on_board(e))
                continue;
            double k = hex_straight_distance_board(u.hexnum, r.hexnum);
            // The strict comparison keeps the first of several equally near enemies, so the choice
            // follows unit order and repeats from run to run.
            if (k < d) {
                d = k;
                best = r.hexnum;
            }
        }
        return best;
    }

    // An adjacent hex holding a spotted enemy, or -1.
    static int adjacent_enemy(int unit)
    {
        const BoardUnitRecord &u = s_unit_data[unit];
        // The first matching direction wins; a negative neighbour means there is no hex on that
        // side, and col and row are then not used.
        for (int dir = 1; dir <= 6; dir++) {
            int cost, col, row;
            int h = hex_neighbour(u.arrx, u.arry, dir, &cost, &col, &row);
            if (h < 0)
                continue;
            const BoardHexCell &c = world_map[col][row];
            // The first unit in the stack decides for the whole hex, both for its side and for
            // whether it is spotted.
            if (c.num_units_stacked > 0 && s_unit_data[c.unit_num[0]].player != u.player &&
                (s_unit_data[c.unit_num[0]].spotted & SPOTTED_BIT))
                return h;
        }
        return -1;
    }

    // One unit's action, as a player would click it.
    static void act(int unit, PlayCounts &n)
    {
        BoardUnitRecord &u = s_unit_data[unit];
        // Dead units, units without a movement point and units that are fleeing or rallying take
        // no orders.
        if (!is_board_unit_alive(unit) || u.move_left < 1 || (u.status & (US_FLEEING | US_RALLYING)))
            return;
        CurrentUnit = unit;
        CurrentUnitHex = u.hexnum;
        int goal = nearest_enemy_hex(unit);
        if (goal < 0)
            return;
        // Artillery gets one step per call. In formation 0 it changes formation once the goal is
        // in range and otherwise marches; in formation 1 it fires at a spotted goal in range, and
        // changes back when the goal is out of range or unseen.
        if (u.unit_type == UNIT_TYPE_ARTILLERY) {
            bool in_range = hex_in_unit_range(unit, goal, 1) && artillery_can_fire_at_hex(unit, goal);
            const BoardHexCell *gc = board_cell_of_hex(goal);
            bool seen = gc && gc->num_units_stacked > 0 && (s_unit_data[gc->unit_num[0]].spotted & SPOTTED_BIT);
            if (u.formation == 0 && in_range) {
                n.formations += change_formation_board(unit, 0, 0);
            } else if (u.formation == 1 && in_range && seen) {
                // Zero is the answer that permits the attack; with another value the gun does
                // nothing this half-turn and no attack is counted.
                if (can_we_attack_this_hex(unit, goal, 0, nullptr) == 0) {
                    do_the_combat_board(unit, u.hexnum, goal);
                    n.attacks++;
                }
            } else if (u.formation == 1) {
                n.formations += change_formation_board(unit, 0, 0);
            } else {
                step_toward(unit, goal, n);
            }
            // Artillery leaves here, so it never assaults an adjacent hex or rests through the
            // code below.
            return;
        }
        int adjacent = adjacent_enemy(unit);
        if (adjacent >= 0) {
            int moved = 0;
            // An assault is a move onto the enemy's hex with the third argument 1, where
            // step_toward passes 0. The moved result is not used, since the assault counts either
            // way.
            move_unit_on_world_map(unit, adjacent, 1, 0, 0, &moved);
            n.attacks++;
            return;
        }
        // Picks resting units without drawing a random number: in turn 1 these are units 6, 13, 20
        // and so on, in turn 2 units 5, 12, 19. The unit must still have its full allowance.
        if (u.move_left == u.move_allowance && (unit + CurrentTurn) % 7 == 0) {
            n.rests += dig_in_or_rest_board(unit, US_RESTED, 1044);
            return;
        }
        step_toward(unit, goal, n);
    }

    static void step_toward(int unit, int goal, PlayCounts &n)
    {
        // Fills MoveArea and num_used_in_move_area for this unit; the loop below reads both.
        compute_move_area(unit, 0);
        int best = -1;
        // Starting from the unit's present distance means that a hex must bring it closer to be
        // chosen; if none does, the unit stays where it is.
        double d = hex_straight_distance_board(s_unit_data[unit].hexnum, goal);
        for (int i = 0; i < num_used_in_move_area; i++) {
            int h = MoveArea[i].hexnum;
            if (MoveArea[i].cost > s_unit_data[unit].move_left || can_unit_enter_hex(unit, h) != 1)
                continue;
            double k = hex_straight_distance_board(h, goal);
            // The margin keeps rounding noise from counting as progress: with d at 3.0, a hex at
            // 2.995 is passed over and one at 2.0 is taken.
            if (k < d - 0.01) {
                d = k;
                best = h;
            }
        }
        if (best < 0)
            return;
        int moved = 0;
        move_unit_on_world_map(unit, best, 0, 0, 0, &moved);
        n.moves += moved;
    }

    EndState play(PlayCounts *counts)
    {
        box_texts().clear();
        // Both generators are seeded before the battle is loaded, so numbers drawn during loading
        // repeat as well.
        set_random_seed(777);
        rt_srand(12345);
        GameType = 3;   // both sides at this machine
        AutoPlay = 0;
        GameOptions.FOW = 1;
        GameOptions.LOS = 0;
        GameOptions.after_combat_report = 0;
        GameOptions.eot_resupply[0] = GameOptions.eot_resupply[1] = 1;
        gArmyMoralePoints[0] = gArmyMoralePoints[1] = 500;
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(start_loaded_battle(VORTREL_GAME_DIR "/scenario/millbrk/data/millbrk.scn", 0), 1);
        EXPECT_EQ(CurrentPhase, PHASE_BATTLE_FIRST_HALF);
        EXPECT_EQ(CurrentTurn, 1);
        EXPECT_NE(CurrentUnit, -1);
        // Spare officers for the leaders carried off: the sample's roster
        // names only the brigades' own.
        for (int side = 0; side < 2; side++)
            for (int i = 0; i < 6 && num_of_leaders_in_db < MAX_BOARD_LEADERS; i++) {
                // The loop condition stops at MAX_BOARD_LEADERS, so the table is not overrun even
                // if fewer than six spares per side fit.
                BoardLeaderRecord &l = leader_db_info[num_of_leaders_in_db++];
                l = {};
                // Side 0 gets ids 9000 to 9005 and side 1 gets 9010 to 9015, so the spares do not
                // collide with each other.
                l.leader_id = 9000 + side * 10 + i;
                snprintf(l.name, sizeof l.name, "Spare %d-%d", side, i);
                l.side = (int8_t)side;
                l.corps_code = l.division_code = '*';
                l.rating_1 = l.rating_2 = l.rating_3 = 50;
                l.current_health = 99;
                l.successor_id = 0;
                l.replaced_id = -1;
            }
        int waiting = 0;
        for (int u = 0; u < NumOfUnitsOnBoard; u++)
            waiting += !is_board_unit_on_board(u);
        PlayCounts n;
        // The limit of 200 half-turns keeps a battle that never ends from hanging the test; the
        // caller's check of ended then fails.
        for (int half = 0; half < 200 && !gBattleEnded; half++) {
            int side = CurrentPlayer;
            // The end is tested before each unit because an action can finish the battle in the
            // middle of a half-turn.
            for (int u = 0; u < NumOfUnitsOnBoard && !gBattleEnded; u++)
                if (s_unit_data[u].player == side && is_board_unit_on_board(u))
                    act(u, n);
            for (int u = 0; u < NumOfUnitsOnBoard; u++)
                n.fleeing += (s_unit_data[u].status & US_FLEEING) != 0;
            end_turn_board(-1);
            n.half_turns++;
        }
        // A lost unit has a negative move allowance and may be off the board too, so it is left
        // out here. With 5 units waiting at the start and 2 still waiting, 3 have arrived.
        int still_waiting = 0;
        for (int u = 0; u < NumOfUnitsOnBoard; u++)
            still_waiting += !is_board_unit_on_board(u) && s_unit_data[u].move_allowance >= 0;
        n.arrivals = waiting - still_waiting;
        for (int u = 0; u < NumOfUnitsOnBoard; u++)
            n.lost += s_unit_data[u].move_allowance < 0;
        *counts = n;
        EndState s;
        for (int u = 0; u < NumOfUnitsOnBoard; u++) {
            const BoardUnitRecord &r = s_unit_data[u];
            // Nine values per unit, in unit order; a difference in one of them makes the two runs
            // unequal.
            s.units.insert(s.units.end(), {r.hexnum, r.men, (int)r.status, r.morale, r.move_allowance,
                                           r.health, r.organization, r.supply, r.morale_history});
        }
        for (int side = 0; side < 2; side++)
            for (int t = 0; t < NUM_BATTLE_TALLIES; t++)
                s.tallies.push_back(BoardBattleTallies[side][t]);
        s.turn = CurrentTurn;
        s.ended = gBattleEnded;
        s.morale[0] = gArmyMoralePoints[0];
        s.morale[1] = gArmyMoralePoints[1];
        return s;
    }
};

}  // namespace

TEST_F(BoardBattlePlay, MillbrookRidgeToItsEndTwice)
{
    PlayCounts first_counts, second_counts;
    EndState first = play(&first_counts);
    // Fatal, because the checks below describe a finished battle.
    ASSERT_TRUE(first.ended);
    EXPECT_EQ(first.turn, ScenarioData.last_turn);
    EXPECT_GE(first_counts.half_turns, 4);
    EXPECT_GT(first_counts.moves, 10);
    EXPECT_GT(first_counts.attacks, 0);
    EXPECT_GT(first_counts.formations, 0);
    EXPECT_GT(first_counts.arrivals, 0);
    EXPECT_GT(first_counts.fleeing, 0);   // routed units ran for their areas
    EXPECT_GT(first_counts.lost, 0);
    // Fire was exchanged: men fell on both sides.
    EXPECT_GT(first.tallies[1] + first.tallies[0], 0);
    EXPECT_GT(first.tallies[NUM_BATTLE_TALLIES + 1] + first.tallies[NUM_BATTLE_TALLIES], 0);
    EXPECT_TRUE(box_shown("Fresh troops are here!"));
    // The preview picture of leaders and terrain was loaded.
    int lit = 0;
    for (int i = 0; i < 640 * 480; i++)
        lit += gPortraitSheet[i] != 0;
    EXPECT_GT(lit, 1000);

    printf("half-turns %d, moves %d, attacks %d, formation changes %d, rests %d, arrivals %d, turn %d, "
           "fleeing unit-turns %d, units lost %d\n",
           first_counts.half_turns, first_counts.moves, first_counts.attacks, first_counts.formations,
           first_counts.rests, first_counts.arrivals, first.turn, first_counts.fleeing, first_counts.lost);
    { std::map<std::string,int> m; for (auto &t : box_texts()) m[t.substr(0, 60)]++; for (auto &kv : m) printf("BOX %3d %s\n", kv.second, kv.first.c_str()); }
    // Runs in the same process, so anything the first battle leaves behind that play() or the load
    // does not reset can show up as a difference.
    EndState second = play(&second_counts);
    EXPECT_TRUE(first == second);
    // The same end could be reached by another route, so the action counts are compared too.
    EXPECT_EQ(first_counts.attacks, second_counts.attacks);
    EXPECT_EQ(first_counts.moves, second_counts.moves);
}

// A game saved in side 1's half-turn goes on there, with the points its
// units have left.
TEST_F(BoardBattlePlay, SavedGameGoesOnInItsHalfTurn)
{
    set_random_seed(5);
    GameType = 3;
    GameOptions.after_combat_report = 0;
    ASSERT_EQ(start_loaded_battle(VORTREL_GAME_DIR "/scenario/millbrk/data/millbrk.scn", 0), 1);
    // Ends side 0's half so that the save is made while side 1 is to move.
    end_turn_board(-1);
    ASSERT_EQ(CurrentPhase, PHASE_BATTLE_SECOND_HALF);
    int unit = CurrentUnit;
    ASSERT_GE(unit, 0);
    PlayCounts n;
    step_toward(unit, nearest_enemy_hex(unit), n);
    int hex = s_unit_data[unit].hexnum, left = s_unit_data[unit].move_left;
    // The step must have cost points; otherwise a load that simply refilled the allowance would
    // pass the check below.
    ASSERT_LT(left, s_unit_data[unit].move_allowance);
    ASSERT_EQ(save_board_game("midturn.sav"), 1) << gBoardFileError;
    // The second argument is 1 for a saved game and 0 for a scenario.
    ASSERT_EQ(start_loaded_battle("midturn.sav", 1), 1) << gBoardFileError;
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_SECOND_HALF);
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_EQ(CurrentTurn, 1);
    EXPECT_EQ(s_unit_data[unit].hexnum, hex);
    EXPECT_EQ(s_unit_data[unit].move_left, left);
    // The title's Load takes the same file: the panels' leader and terrain
    // pictures come with it.
    memset(gPortraitSheet, 0, 640 * 480);
    ASSERT_EQ(load_saved_game_file("midturn.sav"), 1) << gBoardFileError;
    int lit = 0;
    for (int i = 0; i < 640 * 480; i++)
        lit += gPortraitSheet[i] != 0;
    EXPECT_GT(lit, 1000);
    EXPECT_EQ(CurrentPlayer, 1);
}
