// The board turn sequence.
#include "board/turn_sequence.h"

#include <cstdio>
#include <cstring>

#include "ai/ai_services.h"
#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/flight_rally.h"
#include "board/health_formulas.h"
#include "board/combat_helpers.h"
#include "board/morale_formulas.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/reinforcements.h"
#include "board/spotting.h"
#include "board/unit_placement.h"
#include "data/board_files.h"
#include "data/kaz_init.h"
#include "data/save_state_block.h"
#include "rules/end_of_phase.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/menu_state.h"
#include "shell/nowait_message.h"
#include "shell/phases.h"
#include "shell/screen_buffers.h"
#include "shell/trace_log.h"

// Runs the board model's turn cycle: a battle is loaded, the side to move is refreshed, and each
// ended half-turn hands over to the other side until the battle is over. Ending a half-turn
// settles the moving side, passes an optional packet to the peer, advances phase, turn and time
// slot, tests for the end, then redraws and starts the next side. The steps share CurrentPlayer,
// CurrentPhase, CurrentTurn and CurrentUnit, so their order matters. A side with nothing to move
// makes the cycle run again at once.
int32_t &gReassignRequested0 = ReassignCommanders[0];
int32_t &gReassignRequested1 = ReassignCommanders[1];
int gSavedMoveAreaOption = -2;
int gBoardPasses;

// Counts units still due as well as those on the map, since only a negative move_allowance marks a
// unit as gone. A side that is merely waiting for reinforcements therefore passes its half-turn
// instead of ending the battle.
int board_side_has_no_units(int side)
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (s_unit_data[u].player == side && s_unit_data[u].move_allowance >= 0)
            return 0;
    return 1;
}

// Stricter than board_side_has_no_units: the unit must also have arrived. start_side_turn uses it
// to tell a side that can act now from one that must pass.
static bool side_has_live_unit_on_board(int side)
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (s_unit_data[u].player == side && is_board_unit_alive(u) && is_board_unit_on_board(u))
            return true;
    return false;
}

void refresh_unit_panels()
{
    board_feed_music();
    board_update_panel_toggles();
    board_refresh_unit_panels();
}

void redraw_map_for_player(int, int flag) { board_redraw_map(flag); }

int is_board_scenario_path(const char *path)
{
    size_t n = path ? std::strlen(path) : 0;
    // The name needs at least one character before the extension, and case is ignored: "a.SCN" has
    // length 5 and passes, ".scn" has length 4 and fails. A null path counts as length 0, so it
    // fails before any pointer arithmetic.
    return n > 4 && _stricmp(path + n - 4, ".scn") == 0;
}

int start_loaded_battle(const char *path, int saved_game)
{
    // A board scenario (".scn", as the battle catalogue names them) brings
    // the board model in; any other battle is the hex-world loader's.
    if (HexWorldMode && !saved_game && is_board_scenario_path(path))
        HexWorldMode = 0;
    if (HexWorldMode) {
        trace_log(LOG_TRACE, "start_loaded_battle (%s): the hex-world model is live", path ? path : "");
        return 0;
    }
    nowait_message(0, 2, "Please Wait", "Loading and Initializing Data");
    int ok = load_scenario_file(path, saved_game, 0);
    // The result is kept until the notice is closed, so the notice goes away on a failed load too.
    // Nothing of the turn state below is touched unless the load succeeded.
    close_nowait_message();
    if (!ok)
        return 0;
    gBattleEnded = 0;
    gBoardPasses = 0;
    gSavedMoveAreaOption = -2;
    if (!saved_game) {
        // A new battle starts with empty supply pools: nothing captured yet.
        gSupplyPointsBoard[0] = gSupplyPointsBoard[1] = 0;
        CurrentTurn = 1;
        CurrentPlayer = 0;
        CurrentPart = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        // The modulo keeps the scenario's starting slot inside the range that end_turn_once later
        // steps through.
        TimeOfDaySlot = ScenarioData.start_time_slot % NUM_BOARD_TIME_SLOTS;
    }
    if (saved_game) {
        // A saved game goes on in the half-turn it was saved in, with the
        // points its units have left.
        int phase = CurrentPhase == PHASE_BATTLE_SECOND_HALF ? PHASE_BATTLE_SECOND_HALF : PHASE_BATTLE_FIRST_HALF;
        board_rebuild_phase_windows(phase);
        CurrentPhase = phase;
        CurrentPlayer = phase == PHASE_BATTLE_SECOND_HALF ? 1 : 0;
        update_menu_items();
        build_moveable_unit_list(CurrentPlayer);
        spot_units_for_side(0, 0, 0);
        spot_units_for_side(1, 0, 0);
        if (CurrentUnit >= 0)
            board_centre_on_hex(s_unit_data[CurrentUnit].hexnum, 1);
        return 1;
    }
    board_rebuild_phase_windows(PHASE_BATTLE_FIRST_HALF);
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    update_menu_items();
    AutoPlay = 0;
    // These are the game types in which the computer plays the first half; types 0 and 10 give it
    // only the second half, so they start with AutoPlay off. It is set before start_side_turn,
    // which starts the AI turn.
    if (GameType == 1 || GameType == 2 || GameType == 11 || GameType == 12)
        AutoPlay = 1;
    start_side_turn(0, 0);
    if (CurrentUnit >= 0)
        board_centre_on_hex(s_unit_data[CurrentUnit].hexnum, 1);
    return 1;
}

void start_side_turn(int side, int)
{
    bring_in_reinforcements_board(side, CurrentTurn, 1);
    // Only the side about to move gets its points back and its turn status cleared. The other side
    // keeps its own until its half-turn starts.
    for (int u = 0; u < NumOfUnitsOnBoard; u++) {
        BoardUnitRecord &r = s_unit_data[u];
        if (r.player != side)
            continue;
        r.status &= ~0x28A1u;
        r.move_left = r.move_allowance;
        r.defences_this_turn = 0;
    }
    if (HexWorldMode)
        reset_units_for_turn(side);
    // Unlike the loop above, this clears the attack directions of both sides, so they cover a
    // single half-turn.
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        for (int d = 0; d < 6; d++)
            s_unit_data[u].attacked_from[d] = 0;
    if (side_has_live_unit_on_board(side)) {
        build_moveable_unit_list(side);
        spot_units_for_side(0, 0, 0);
        spot_units_for_side(1, 0, 0);
        start_ai_turn();
    } else {
        NumMoveableUnits = 0;
        // The -1 in CurrentUnit is what end_turn_once reads to decide that this side passes.
        CurrentUnit = CurrentUnitHex = -1;
    }
}

// Rested-this-turn changes of the units that did not move; the rest choice.
static int unmoved_unit_changes(int rest_choice)
{
    trace_log(9753, "START OF END OF TURN MODIFICATIONS FOR UNMOVED UNITS");
    int counted = 0;
    int tc = board_time_class();
    for (int n = 0; n < NumOfUnitsOnBoard; n++) {
        BoardUnitRecord &u = s_unit_data[n];
        if (u.player != CurrentPlayer)
            continue;
        u.status &= ~US_CHARGING;
        // A unit counts as unmoved only while move_left still equals move_allowance, so this has
        // to run before the side's next start_side_turn refills the points. Fleeing and rallying
        // units are left out even if they spent nothing.
        if (!is_board_unit_alive(n) || u.move_left != u.move_allowance || (u.status & (US_FLEEING | US_RALLYING)) ||
            !is_board_unit_on_board(n))
            continue;
        counted++;
        // Both rest results are taken before the morale history changes below, so the evening or
        // dawn bonus cannot feed into them.
        int org = f_unit_rested_this_turn_org(n);
        int health = f_unit_rested_this_turn_health(n);
        if (tc == 0 || tc == 2) {
            u.morale_history += f_history_modifier(n, HM_EVENING_DAWN_REST, 0, 0, 0);
            clamp_morale_history(n);
        }
        set_new_org_and_health(n, org, health, 0, 1);
    }
    int option = CurrentPlayer == 0 ? GameOptions.eot_resupply[0] : GameOptions.eot_resupply[1];
    // This value is returned when no choice was made, either because the side's resupply option is
    // off or because no unit rested. The caller may send it to the peer, so there must be a result
    // in every case.
    int applied = 1044;
    if (option && counted > 0)
        applied = board_rest_choice(-1, 0, rest_choice);
    trace_log(9753, "END OF END OF TURN MODIFICATIONS FOR UNMOVED UNITS");
    return applied;
}

int end_side_turn(int rest_choice)
{
    // Fleeing units move and reinforcements are handled first, so the rest changes see the
    // resulting positions. The rallying flag is cleared only after them, because
    // unmoved_unit_changes uses it to exclude units.
    move_fleeing_units(CurrentPlayer);
    bring_in_reinforcements_board(CurrentPlayer, CurrentTurn, 0);
    int applied = unmoved_unit_changes(rest_choice);
    for (int n = 0; n < NumOfUnitsOnBoard; n++)
        if (s_unit_data[n].player == CurrentPlayer)
            s_unit_data[n].status &= ~(US_CHARGING | US_RALLYING);
    return applied;
}

int check_for_end_of_battle()
{
    // The marks are cleared on each call, whether or not the battle turns out to be over.
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        s_unit_data[u].turn_mark = 0;
    // The battle ends at its last turn, or past it (a battle saved or
    // passed beyond its last turn does not run on for ever).
    if (CurrentPlayer == 1 && CurrentTurn >= ScenarioData.last_turn && CurrentPhase != 945) {
        if (modem_game_active() && board_side_sees_messages(1))
            board_send_packet(BOARD_GAME_OVER_PACKET, 0);
        board_end_campaign_battle();
        return 1;
    }
    return 0;
}

// In types 0 and 10 the computer has the second half, in 1 and 11 the first half, and in 2 and 12
// both.
static bool computer_game() { return GameType == 0 || GameType == 1 || GameType == 2 || GameType == 10 || GameType == 11 || GameType == 12; }

static void move_area_display_swap()
{
    if (!(modem_game_active() || computer_game()))
        return;
    bool local_moves = modem_game_active() ? board_side_sees_messages(CurrentPlayer) : AutoPlay == 0;
    if (!local_moves) {
        // The option is saved only when nothing is held yet. Otherwise a second computer half-turn
        // in a row would overwrite the player's setting with the 0 stored here.
        if (gSavedMoveAreaOption == -2) {
            gSavedMoveAreaOption = GameOptions.range_grayout;
            GameOptions.range_grayout = 0;
        }
    } else if (gSavedMoveAreaOption != -2) {
        GameOptions.range_grayout = (uint8_t)gSavedMoveAreaOption;
        gSavedMoveAreaOption = -2;
    }
}

// One end of a half-turn; 1 when the new side has nothing to move and
// passes its half-turn as well.
static int end_turn_once(int rest_choice)
{
    board_feed_music();
    if (modem_game_active() && board_side_sees_messages(CurrentPlayer))
        gAutoSelectAfterMove = 0;
    int applied = end_side_turn(rest_choice);
    // The peer ends the same half-turn with the same choice before either
    // machine looks at the end of the battle, so both boards stay alike.
    if (modem_game_active() && board_side_sees_messages(CurrentPlayer) && gBoardPasses == 0)
        board_send_packet(BOARD_END_MOVEMENT_PACKET, applied);
    EnemyUnitHex = CurrentUnitHex = EnemyUnit = CurrentUnit = -1;
    // The old time class is read before TimeOfDaySlot can advance, so it can be compared with the
    // new one for the sounds and the day or night pictures.
    int old_class = board_time_class();
    board_play_time_of_day_sound(old_class, 0);
    board_feed_music();
    end_ai_turn();
    if (CurrentPhase == PHASE_BATTLE_FIRST_HALF) {
        CurrentPlayer = 1;
        CurrentPart = 1;
        CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    } else if (check_for_end_of_battle()) {
        gBattleEnded = 1;
    } else {
        CurrentTurn++;
        CurrentPlayer = 0;
        CurrentPart = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        // The slot moves once per full turn, after the second half, and wraps to 0 after the last
        // slot.
        TimeOfDaySlot = (TimeOfDaySlot + 1) % NUM_BOARD_TIME_SLOTS;
    }
    // This looks at the side about to move. If it has no unit alive or due, the battle ends now
    // and last_turn is cut to the current turn.
    if (!gBattleEnded && board_side_has_no_units(CurrentPlayer)) {
        if (modem_game_active() && board_side_sees_messages(CurrentPlayer))
            board_send_packet(BOARD_GAME_OVER_PACKET, 0);
        gBattleEnded = 1;
        ScenarioData.last_turn = (int16_t)CurrentTurn;
        board_end_campaign_battle();
    }
    if (gBattleEnded) {
        if (!board_top_window_enabled())
            board_enable_top_window(1, "#38       EnableWindow(TopLevelWindow, TRUE)");
        AutoPlay = 0;
        move_area_display_swap();
        return 0;
    }
    bool computer_disabled = false;
    if (modem_game_active() && !board_side_sees_messages(CurrentPlayer)) {
        AutoPlay = 1;
    } else {
        AutoPlay = 0;
        if (!board_top_window_enabled())
            board_enable_top_window(1, "#35       EnableWindow(TopLevelWindow, TRUE)");
        // The computer playing the second half closes the window at once
        // and leaves the mouse cursor; playing the first half or both, it
        // hides the cursor as well.
        if ((GameType == 0 || GameType == 10) && CurrentPhase == PHASE_BATTLE_SECOND_HALF) {
            AutoPlay = 1;
            board_enable_top_window(0, "#36       EnableWindow(TopLevelWindow, FALSE)", 1);
            computer_disabled = true;
        } else if (((GameType == 1 || GameType == 11) && CurrentPhase == PHASE_BATTLE_FIRST_HALF) ||
                   GameType == 2 || GameType == 12) {
            AutoPlay = 1;
        }
        if (AutoPlay == 1 && board_top_window_enabled()) {
            board_enable_top_window(0, "#37       EnableWindow(TopLevelWindow, FALSE)");
            computer_disabled = true;
        }
    }
    move_area_display_swap();
    if (computer_game() && AutoPlay == 1 && !modem_game_active())
        board_ask(102, 0, 0, "", "Ai is moving.");
    // In a game with neither a modem peer nor a computer side, both players sit at this machine,
    // so the prompt is shown at each half-turn.
    bool person_here = modem_game_active() ? board_side_sees_messages(CurrentPlayer)
                                           : computer_game() ? AutoPlay == 0 : true;
    if (person_here) {
        char text[200];
        snprintf(text, sizeof text, "%s\n\nTurn %d out of %d\n",
                 CurrentPlayer == 0 ? "Confederate Commander:  Prepare to issue orders."
                                    : "Union Commander:  Prepare to issue orders.",
                 CurrentTurn, (int)ScenarioData.last_turn);
        board_wait_message(text);
    }
    board_redraw_main_screen();
    int new_class = board_time_class();
    // The pictures are swapped only when class 3 is entered or left. Going from 3 to 0 swaps them;
    // going from 1 to 2 does not.
    if ((old_class == 3) != (new_class == 3))
        board_swap_day_night_pictures();
    board_play_time_of_day_sound(new_class, 1);
    board_rebuild_phase_windows(CurrentPhase);
    board_redraw_map(1);
    start_side_turn(CurrentPlayer, 0);
    board_feed_music();
    refresh_unit_panels();
    board_update_turn_display();
    if (CurrentUnit >= 0)
        board_centre_on_hex(s_unit_data[CurrentUnit].hexnum, board_unit_visible(CurrentUnit));
    else if (NumMoveableUnits > 0)
        board_centre_on_hex(MoveableUnitList[0].hexnum, 1);
    int requested = CurrentPlayer == 0 ? gReassignRequested0 : gReassignRequested1;
    if (CurrentTurn >= 2 && requested)
        board_offer_commander_reassignment();
    if (CurrentUnit >= 0)
        compute_move_area(CurrentUnit, 0);
    if (computer_disabled)
        trace_log(9999, "#39       EnableWindow(TopLevelWindow, FALSE)");
    // No unit was selected for the new side, so the 1 returned here makes end_turn_board end this
    // half-turn as well.
    if (CurrentUnit == -1) {
        board_game_message(102, "ILLEGAL ACTION", "All units are dead, we must wait for reinforcements");
        return 1;
    }
    return 0;
}

void end_turn_board(int rest_choice)
{
    if (HexWorldMode) {
        end_phase(-1);
        return;
    }
    // A side with nothing to move passes; each pass turns the half-turn,
    // so the battle's last turn ends the loop.
    gBoardPasses = 0;
    int choice = rest_choice;
    while (end_turn_once(choice)) {
        gBoardPasses++;
        // The caller's choice belonged to the half-turn it ended. A passed half-turn must not
        // reuse it, so it goes back to -1.
        choice = -1;
        // The mode is tested again after each pass, so the board loop stops if the hex-world model
        // has become live meanwhile.
        if (HexWorldMode) {
            end_phase(-1);
            return;
        }
    }
}
