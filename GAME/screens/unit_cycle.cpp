// The unit cycle list: a side's units on the map grouped by corps or
// division and ordered by class, each with a done mark.
#include "screens/unit_cycle.h"

#include "data/battle_info.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "rules/end_of_phase.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/move_area.h"
#include "rules/unit_selection.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/unit_panels.h"
#include "shell/board_sounds.h"
#include "board/board_tables.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/turn_sequence.h"
#include "screens/board_map_clicks.h"
#include "shell/game_state.h"
#include "shell/sound.h"

// Moves the selection to the next or previous unit and updates what depends on it: the current
// hex, the move area, the panels and, in a modem game, the peer. A command goes through cmd_select
// and select_stepped_unit, which steps through the cycle list when HexWorldMode is set and through
// the board model's list otherwise. CurrentUnit is the shared state: the cycle commands start from
// it, and the selection overwrites it with the unit found, or with -1 when there is none.
static int step_in_cycle(int from, int step)
{
    gShowFireRange = 0;
    if (AutoPlay)
        return from;
    int at = cycle_index_of(from);
    if (gUnitCycleCount == 0 || at < 0)
        return -1;
    // The loop does not test the starting unit itself, so it is returned when the others are all
    // done and the selection stays where it is.
    int found = from;
    for (int k = 1; k < gUnitCycleCount; k++) {
        // The second modulo keeps backward steps in range: with 5 units, position 0 and step -1
        // give -1, then 4.
        int i = ((at + step * k) % gUnitCycleCount + gUnitCycleCount) % gUnitCycleCount;
        if (!gUnitCycleList[i].done) {
            found = gUnitCycleList[i].unit;
            break;
        }
    }
    refresh_unit_panel(0);
    refresh_unit_panel(1);
    return found;
}

int next_unit_in_cycle()
{
    return step_in_cycle(CurrentUnit, 1);
}

int next_unit_in_cycle(int unit)
{
    return step_in_cycle(unit, 1);
}

int previous_unit_in_cycle()
{
    return step_in_cycle(CurrentUnit, -1);
}

void skip_current_unit()
{
    gShowFireRange = 0;
    if (AutoPlay)
        return;
    if (cycle_index_of(CurrentUnit) < 0)
        return;
    // The mark is set first, since SendMessageA returns only after the window has handled the
    // command.
    mark_unit_done(CurrentUnit);
    if (TopLevelWindow)
        SendMessageA(TopLevelWindow, WM_COMMAND, 40055, 0);
}

// The board model steps through its moveable-unit list.
static int select_stepped_board_unit(int side, int old_unit, int centre, int end_turn, int step)
{
    int unit = step > 0 ? next_moveable_unit(side, 1) : previous_moveable_unit(side);
    CurrentUnit = unit;
    if (unit < 0 || unit >= NumOfUnitsOnBoard) {
        CurrentUnit = -1;
        CurrentUnitHex = -1;
        if (old_unit >= 0)
            play_unit_move_sound(old_unit, 0);
        // In a modem game only the machine that plays this side ends the turn.
        if (end_turn && !(modem_game && LocalSide != side))
            end_turn_board(-1);
        return 1;
    }
    CurrentUnitHex = s_unit_data[unit].hexnum;
    compute_move_area(unit, 0);
    select_unit_board(old_unit, unit, centre);
    if (CurrentPhase == 928 || CurrentPhase == 929) {
        refresh_unit_panel(0);
        refresh_unit_panel(1);
    }
    return 0;
}

// Returns 1 when no unit was found and 0 when one is selected. In HexWorldMode the step starts
// from CurrentUnit; old_unit serves only for the sound and the selection call.
static int select_stepped_unit(int side, int old_unit, int centre, int end_turn, int step)
{
    if (!HexWorldMode)
        return select_stepped_board_unit(side, old_unit, centre, end_turn, step);
    int unit = step > 0 ? next_unit_in_cycle() : previous_unit_in_cycle();
    CurrentUnit = unit;
    if (unit < 0) {
        CurrentUnitHex = -1;
        if (old_unit >= 0)
            play_unit_move_sound(old_unit, 0);
        if (end_turn && !(modem_game && LocalSide != side))
            end_phase(-1);
        return 1;
    }
    CurrentUnitHex = gUnitDataTable[unit].hexnum;
    update_move_area(unit, 0, -1, 0, 0);
    select_current_unit(old_unit, unit, centre);
    // step_in_cycle refreshes the panels before CurrentUnit changes, so in these phases they are
    // refreshed again with the new unit in place.
    if (CurrentPhase == 928 || CurrentPhase == 929) {
        refresh_unit_panel(0);
        refresh_unit_panel(1);
    }
    return 0;
}

int select_next_unit(int side, int old_unit, int centre, int end_turn)
{
    return select_stepped_unit(side, old_unit, centre, end_turn, 1);
}

int select_previous_unit(int side, int old_unit, int centre, int end_turn)
{
    return select_stepped_unit(side, old_unit, centre, end_turn, -1);
}

static void refresh_bottom_row()
{
    HWND windows[3] = {hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay};
    for (HWND w : windows)
        if (w)
            SendMessageA(w, UM_REFRESH_PANEL, 0, 0);
}

// The side to move tells the peer, which replays the command; both then
// wait for each other after a next-unit step.
static void tell_peer_of_selection(int step)
{
    if (LocalSide == CurrentPlayer) {
        if (HexWorldMode && CurrentUnit >= 0 && gUnitDataTable && CurrentUnit < gNumUnits)
            modem_packet_value = gUnitDataTable[CurrentUnit].hexnum;
        else if (!HexWorldMode && CurrentUnit >= 0 && CurrentUnit < NumOfUnitsOnBoard)
            modem_packet_value = s_unit_data[CurrentUnit].hexnum;
        int result = transmit_packet(step > 0 ? SELECT_NEXT_UNIT_PACKET : SELECT_PREV_UNIT_PACKET);
        // A non-zero result means that sending failed; the peer is reported lost and the wait
        // below is skipped.
        if (result) {
            modem_peer_lost("In select unit", result);
            return;
        }
    }
    if (step > 0)
        sync_up_with_peer(54);
}

static void cmd_select(int step)
{
    // The last argument, 0, keeps the command from ending the phase or turn when no unit is left.
    // The peer is told after the selection, because the packet takes its hex from the newly chosen
    // CurrentUnit.
    if ((CurrentPhase >= 928 && CurrentPhase <= 931) || CurrentPhase == 979) {
        if (step > 0)
            select_next_unit(CurrentPlayer, CurrentUnit, 1, 0);
        else
            select_previous_unit(CurrentPlayer, CurrentUnit, 1, 0);
        if (modem_game)
            tell_peer_of_selection(step);
    }
    refresh_bottom_row();
}

void cmd_select_next_unit()
{
    cmd_select(1);
}

void cmd_select_prev_unit()
{
    cmd_select(-1);
}
