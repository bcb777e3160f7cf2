// The end of a side's phase: rest, reinforcements, morale decay, victory
// points, the clock, the end of the battle, the hand-over to the person or
// the computer and the set-up of the next side's phase.
#include "rules/end_of_phase.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

#include "ai/ai_services.h"
#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/kaz_init.h"
#include "data/main_screen_background.h"
#include "data/save_sets.h"
#include "data/turn_time.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_services.h"
#include "rules/commanders.h"
#include "rules/debug_log.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/morale_history.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/order_executors.h"
#include "rules/rest_dig_in.h"
#include "rules/retreat_rout.h"
#include "rules/spotting.h"
#include "rules/victory_settings.h"
#include "screens/screen_services.h"
#include "rules/unit_selection.h"
#include "rules/unit_cycle_list.h"
#include "rules/rules_services.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/mouse.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/trace_log.h"
#include "shell/wait_message.h"
#include "TOLV/tolv_services.h"

// 1 until the first end of phase gets past the hand-over; it limits the notice about enemy
// movements to that one time.
int gFirstPhaseEnd = 1;
// Taken up by finish_side_elimination, and cleared by end_phase both before and after its passes.
int gSideEliminatedPending;
// Set while end_phase runs. It stops a nested call from turning the clock a second time.
int gInEndPhase;
// Holds the text for one unit at a time; each call of format_reinforcement_line overwrites it.
char gReinforcementLine[512];
EndPhaseStepHook gEndPhaseStepHook;
// Set for the end of phase that a removed last unit runs: no autosave.
static int gNoAutosave;

// Reports the name of the coming step to the hook, if one is set. The names follow the order in
// which the phase is worked through.
static void step(const char *name)
{
    if (gEndPhaseStepHook)
        gEndPhaseStepHook(name);
}

static bool valid(int unit) { return gUnitDataTable && unit >= 0 && unit < gNumUnits; }

// A unit of unknown type has an allowance of 0, so the reset gives it no move points.
static int allowance_of(int unit)
{
    int t = gUnitDataTable[unit].unittype_addr;
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return 0;
    return gUnitTypeTable[t].move_allowance;
}

// The unit of the first entry of the cycle list just built; -1 when empty.
static int first_cycle_unit()
{
    if (gUnitCycleCount < 1 || !valid(gUnitCycleList[0].unit))
        return -1;
    return gUnitCycleList[0].unit;
}

// The turn number of the battle's last date, counted from its first.
static int last_turn() { return date_to_turn(gBattleInfo.first_date, gBattleInfo.last_date); }

// With which == 1 it asks about the side itself, with any other value about the opposing units.
// One unit whose state is not 3 is enough for 0, and units still to arrive count too. An empty
// unit table answers 1 for both.
int side_eliminated(int side, int which)
{
    if (gNumUnits < 1)
        return 1;
    for (int i = 0; i < gNumUnits; i++) {
        const UnitDataRecord &u = gUnitDataTable[i];
        bool mine = u.side == side;
        if ((which == 1) == mine && u.state != 3)
            return 0;
    }
    return 1;
}

int is_day_night_change()
{
    if (gNumTurnSlots <= 0 || TimeOfDaySlot < 0 || TimeOfDaySlot >= gNumTurnSlots)
        return 0;
    // Slot 0 is compared with the last slot, since the day wraps round. Only a step into or out of
    // time class 1 counts; a change between two other classes gives 0.
    int before = TimeOfDaySlot == 0 ? gNumTurnSlots - 1 : TimeOfDaySlot - 1;
    bool now_night = gTurnTimeTable[TimeOfDaySlot].time_class == 1;
    bool then_night = gTurnTimeTable[before].time_class == 1;
    return now_night != then_night;
}

// Works on both sides' units each time, not only on those of the side about to move.
void reset_units_for_turn(int)
{
    for (int i = 0; i < gNumUnits; i++) {
        UnitDataRecord &u = gUnitDataTable[i];
        // Takes away just the bits in the mask; the other turn flags live on into the next phase.
        u.turn_flags &= ~0x28A1;
        u.move_points = allowance_of(i);
        u.defences_this_turn = 0;
        memset(u.attacked_from, 0, sizeof(u.attacked_from));
    }
}

// Due means an arrival turn from 1 up to the given turn. A turn already past still counts, so a
// unit that was blocked comes up again.
int any_reinforcements_due(int side, int turn)
{
    for (int i = 0; i < gNumUnits; i++) {
        const UnitDataRecord &u = gUnitDataTable[i];
        if (u.side == side && u.arrival_turn > 0 && u.arrival_turn <= turn)
            return 1;
    }
    return 0;
}

static const char *unit_type_name(int unit)
{
    int t = gUnitDataTable[unit].unittype_addr;
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return "";
    return gUnitTypeTable[t].name;
}

// Leaves the line empty for an invalid unit, so no text of an earlier unit can be taken for its
// own.
void format_reinforcement_line(int unit, int blocked)
{
    gReinforcementLine[0] = 0;
    if (!valid(unit))
        return;
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (blocked) {
        char hex[16];
        snprintf(hex, sizeof hex, "%d", u.hexnum);
        snprintf(gReinforcementLine, sizeof gReinforcementLine,
                 "%s ( %s) was unable to enter at hex %s\nbecause it was blocked by other units.", u.name,
                 u.command_name, hex);
    } else {
        snprintf(gReinforcementLine, sizeof gReinforcementLine, "%s (%s), %s has arrived.", u.name, u.command_name,
                 unit_type_name(unit));
    }
}

// Places each due unit of the side on its planned hex or, failing that, on a neighbour, and
// gathers one line per unit for a single message. It returns 1 whether or not anything arrived.
int bring_in_reinforcements(int side, int turn, int)
{
    if (!any_reinforcements_due(side, turn))
        return 1;
    std::string report;
    for (int i = 0; i < gNumUnits; i++) {
        UnitDataRecord &u = gUnitDataTable[i];
        if (u.side != side || u.arrival_turn == 0 || u.arrival_turn > turn)
            continue;
        int x = u.arrx, y = u.arry;
        bool placed = x >= 0 && y >= 0 && x < WORLD_COLS && y < WORLD_ROWS && CanStackUnitHere(x, y, &u, 0);
        // The neighbours are always counted from the planned hex, and the first one with room is
        // taken. x and y change only on success, so a failed try does not shift the search.
        for (int d = 0; d < 6 && !placed; d++) {
            int nx, ny;
            if (neighbour_xy(u.arrx, u.arry, &nx, &ny, d) >= 0 && CanStackUnitHere(nx, ny, &u, 0)) {
                x = nx;
                y = ny;
                placed = true;
            }
        }
        // Position and arrival turn go into the record before the hex is rebuilt, because the
        // rebuild is handed the unit table. Column 12, row 7 becomes hex 1207. A blocked unit
        // keeps its arrival turn and is tried again at a later call.
        if (placed) {
            u.arrx = x;
            u.arry = y;
            u.hexnum = x * 100 + y;
            u.arrival_turn = 0;
            rebuild_world_hex(x, y, gUnitDataTable, gMapLabels, gTileDesc);
            redraw_hex(u.hexnum);
            format_reinforcement_line(i, 0);
        } else {
            format_reinforcement_line(i, 1);
        }
        report += gReinforcementLine;
        report += "\n";
    }
    request_map_redraw(1);
    game_message(102, 0, 0, "Fresh troops are here!\n%s", "%s", report.c_str());
    return 1;
}

// Orders a rest for every unit of the current side that has not moved, all with the same resupply
// choice, and returns that choice.
int auto_rest_unmoved_units(int)
{
    int choice = RESUPPLY_NONE;
    if (AutoPlay) {
        // The computer spends less than a quarter of its side's supply, trying the choices in
        // order from RESUPPLY_OVER. With 4000 in stock the limit is 1000: a cost of 1200 or
        // exactly 1000 is refused, 900 is taken. If none fits, the choice stays RESUPPLY_NONE.
        int s = gBattleInfo.supply[CurrentPlayer == 1 ? 1 : 0] / 4;
        for (int c = RESUPPLY_OVER; c <= RESUPPLY_QUARTER; c++)
            if (resupply_cost(-1, c) < s) {
                choice = c;
                break;
            }
    } else {
        choice = run_rest_choice_window(-1, -1, -1);
    }
    music_refill();
    for (int i = 0; i < gNumUnits; i++) {
        const UnitDataRecord &u = gUnitDataTable[i];
        // Unmoved means that the move points still equal the full allowance. The test therefore
        // has to come before reset_units_for_turn, which fills up everybody's points.
        if (u.side == CurrentPlayer && u.state == 0 && u.move_points == allowance_of(i) && u.arrival_turn == 0) {
            post_order(build_rest_order(i, choice, 1, 1));
            music_refill();
        }
    }
    return choice;
}

// Reinforcements come first, so units that have just arrived can be included in the rest. The
// flush at the end deals with the posted orders before the caller goes on to morale decay and the
// clock.
void end_of_phase_orders(int)
{
    step("reinforcements");
    bring_in_reinforcements(CurrentPlayer, CurrentTurn, 0);
    step("automatic rest");
    auto_rest_unmoved_units(0);
    flush_orders();
}

// Ends the battle by changing to phase 983. In a campaign the player is first offered a save, and
// accepting it returns without that change.
void game_over()
{
    step("game over");
    CurrentPlayer = 0;
    AutoPlay = 0;
    set_menu_bar(0, -1);
    if (CampaignGame) {
        // Both flags are set before the question because SendMessage returns only after the window
        // has handled the command, so they must already hold by then.
        gBattleEnded = 1;
        gSaveContinuesToResult = 1;
        AutoPlay = 0;
        int answer = game_message(102, 3, 4, "", "%s",
                                  "This scenario is now over.  Do you wish to save the game\n before proceeding to "
                                  "the campaign screens?");
        if (answer == 6) {
            if (TopLevelWindow)
                SendMessageA(TopLevelWindow, WM_COMMAND, 40005, 0);
            return;
        }
    }
    change_phase(983);
}

// The battle ends when either side has no units left or, in the second half only, when the last
// turn has been played. It must be asked before the clock moves on, as it compares with the turn
// just finished.
int check_victory()
{
    if (side_eliminated(CurrentPlayer, 1) || side_eliminated(CurrentPlayer, 0)) {
        game_over();
        return 1;
    }
    if (CurrentPart != 1)
        return 0;
    if (last_turn() != CurrentTurn)
        return 0;
    game_over();
    return 1;
}

void start_phase_of_side(int side, int)
{
    // A loaded game already holds units in the middle of their phase, so arrivals, reset and
    // command levels are left as they were saved.
    if (!LoadingGame) {
        // Arrivals go first: the reset then gives the newcomers their points too, and the command
        // levels are measured from their real hexes.
        bring_in_reinforcements(side, CurrentTurn, 0);
        step("reset units");
        reset_units_for_turn(0);
        step("command radius");
        update_command_radius();
    }
    step("computer's turn");
    // Called for a person's phase as well as the computer's, but not for a side without units.
    if (side_eliminated(CurrentPlayer, 1) == 0)
        start_ai_turn();
}

// Types 0 and 10 give the computer the second half of each turn, 1 and 11 the first half, 2 and 12
// both. Any other type leaves both halves to people.
static bool computer_plays_phase()
{
    switch (GameType) {
    case 0:
    case 10: return CurrentPart == 1;
    case 1:
    case 11: return CurrentPart == 0;
    case 2:
    case 12: return true;
    default: return false;
    }
}

// Does nothing if the window already accepts input, so the cursor is only brought back together
// with the window.
static void enable_top_level()
{
    if (TopLevelWindow && !IsWindowEnabled(TopLevelWindow)) {
        show_mouse_cursor();
        trace_log(9999, "#35       EnableWindow(TopLevelWindow, TRUE)");
        EnableWindow(TopLevelWindow, TRUE);
    }
}

// What end_phase_once below does with LoadingGame set, short of doing it.
int load_end_phase_loads_pictures()
{
    // Foretells whether end_phase_once will reload the pictures. The tests mirror its path from
    // the victory check to the night change, and the two have to be altered together.
    if (gInEndPhase || CurrentPhase != PHASE_BATTLE_SECOND_HALF)
        return 0;   // no end of phase, or the clock stays in the turn
    if (side_eliminated(CurrentPlayer, 1) || side_eliminated(CurrentPlayer, 0))
        return 0;
    if (CurrentPart == 1 && last_turn() == CurrentTurn)
        return 0;
    if (side_eliminated(gBattleInfo.first_player, 1) || gNumTurnSlots <= 0)
        return 0;
    // Moves the clock on for the length of the question and then puts it back, because
    // is_day_night_change looks only at the global slot. With 8 slots, 7 leads to 0; the second
    // modulo lifts a negative slot into range.
    int slot = TimeOfDaySlot;
    TimeOfDaySlot = ((TimeOfDaySlot + 1) % gNumTurnSlots + gNumTurnSlots) % gNumTurnSlots;
    int change = is_day_night_change();
    TimeOfDaySlot = slot;
    return change;
}

// One end of phase. Returns 1 when the side now to move has no unit to
// select and the battle goes on (its phase passes at once). The loaders
// rely on load_end_phase_loads_pictures above telling its night change.
static int end_phase_once()
{
    debug_trace_int("99999", 99999);
    music_refill();
    // A loaded game skips spotting, orders and morale decay; otherwise they would be applied to
    // the saved units once more.
    if (!LoadingGame) {
        step("spotting");
        update_all_spotting();
        end_of_phase_orders(0);
        step("morale decay");
        for (int i = 0; i < gNumUnits; i++)
            if (gUnitDataTable[i].side == CurrentPlayer && gUnitDataTable[i].morale_history != 0) {
                decay_morale_history(i);
                music_refill();
            }
    }
    // The selection belonged to the side that is finishing. CurrentUnit stays -1 unless the cycle
    // list below supplies a unit, and the end of the function relies on that.
    EnemyUnitHex = CurrentUnitHex = EnemyUnit = CurrentUnit = -1;
    music_refill();
    if (!LoadingGame) {
        step("victory points");
        // The points go to the side whose phase is ending, so this has to stay ahead of the clock,
        // which changes CurrentPlayer.
        accrue_vp(CurrentPlayer);
    }
    step("clock");
    int over = 0;
    // The first half hands over to the other side within the same turn. The second half checks for
    // the end of the battle and only then returns to the first player, with turn and time slot
    // each one further.
    if (CurrentPhase == PHASE_BATTLE_FIRST_HALF) {
        CurrentPhase = PHASE_BATTLE_SECOND_HALF;
        CurrentPart = 1;
        CurrentPlayer = gBattleInfo.first_player == 0 ? 1 : 0;
    } else {
        over = check_victory();
        if (!over) {
            CurrentPlayer = gBattleInfo.first_player;
            CurrentTurn++;
            if (gNumTurnSlots > 0)
                TimeOfDaySlot = ((TimeOfDaySlot + 1) % gNumTurnSlots + gNumTurnSlots) % gNumTurnSlots;
            CurrentPhase = PHASE_BATTLE_FIRST_HALF;
            CurrentPart = 0;
        }
    }
    // Asked again for the side now to move. The test of over keeps game_over from running twice
    // for the same end.
    if (!over && side_eliminated(CurrentPlayer, 1)) {
        over = 1;
        game_over();
    }
    if (over) {
        // The window may still be disabled from a computer phase, so it is opened for input here.
        // The 0 returned below stops further passes.
        if (TopLevelWindow && !IsWindowEnabled(TopLevelWindow)) {
            show_mouse_cursor();
            EnableWindow(TopLevelWindow, TRUE);
        }
        AutoPlay = 0;
        request_map_redraw(1);
        if (!LoadingGame && !gNoAutosave)
            start_recent_game_save();
        return 0;
    }
    step("hand-over");
    AutoPlay = 0;
    enable_top_level();
    bool computer = computer_plays_phase();
    // While the computer plays, AutoPlay is on and the main window takes no input. The cursor is
    // left visible for types 0 and 10.
    if (computer) {
        if (GameType == 1 || GameType == 11 || GameType == 2 || GameType == 12)
            hide_mouse_cursor();
        AutoPlay = 1;
        if (TopLevelWindow)
            EnableWindow(TopLevelWindow, FALSE);
    }
    char banner[1024];
    banner[0] = 0;
    // The time slot advances only when a new turn begins. Without the test for part 0, the second
    // half would find the same change and load all the pictures again.
    if (CurrentPart == 0 && is_day_night_change()) {
        step("night change");
        load_overview_tiles();
        load_terrain_portraits();
        load_hex_sprite_pages(1);
        load_terrain_mod_pictures();
        load_map_overlay_sprites();
    }
    load_main_screen_background(0);
    save_game_palette();
    // The window is enabled just for the phase change and then goes back to its earlier state.
    bool disabled = TopLevelWindow && !IsWindowEnabled(TopLevelWindow);
    if (disabled)
        EnableWindow(TopLevelWindow, TRUE);
    change_phase(CurrentPhase);
    if (disabled)
        EnableWindow(TopLevelWindow, FALSE);
    request_map_redraw(1);
    music_refill();
    refresh_unit_panel(0);
    refresh_unit_panel(1);
    update_turn_display();
    if (TimeOfDaySlot >= 0 && TimeOfDaySlot < gNumTurnSlots) {
        switch (gTurnTimeTable[TimeOfDaySlot].time_class) {
        case 1: play_sound_effect(2, 1); break;
        case 2: play_sound_effect(0, 1); break;
        case 3: play_sound_effect(1, 1); break;
        default: break;
        }
    }
    // gFirstPhaseEnd is cleared right after this whoever moves next, so the notice is possible at
    // the first hand-over only.
    if (gFirstPhaseEnd == 1 && is_ai_game_type() && is_ai_turn())
        game_message(102, 2, 0, "", "%s", "Enemy troop movements detected!\nPlease wait.");
    gFirstPhaseEnd = 0;
    bool here;
    // Decides whether the person at this machine is to move: by the local side in a modem game, by
    // not being the computer's turn against the computer, and always otherwise.
    if (modem_game)
        here = LocalSide == CurrentPlayer;
    else if (is_ai_game_type())
        here = !is_ai_turn();
    else
        here = true;
    if (here) {
        snprintf(banner, sizeof banner, "%s\n\nTurn %d out of %d\n",
                 CurrentPlayer == 1 ? "Union Commander:  Prepare to issue orders."
                                    : "Confederate Commander:  Prepare to issue orders.",
                 CurrentTurn, last_turn());
        wait_message(1, banner);
    }
    // Routed units move before the phase starts, so the command levels set there already reflect
    // where they ended up.
    if (!LoadingGame) {
        step("rout moves");
        rout_moves_of_side(CurrentPlayer);
    }
    step("start of phase");
    start_phase_of_side(CurrentPlayer, 0);
    step("unit cycle");
    if (gNumUnits > 0) {
        build_unit_cycle_list(CurrentPlayer);
        CurrentUnit = first_cycle_unit();
    }
    if (CurrentUnit >= 0) {
        // A unit the player can see is centred whatever the auto-centre option.
        gForceCentre = unit_is_visible(CurrentUnit) ? 1 : 0;
        center_view_on_hex_or_unit(gUnitDataTable[CurrentUnit].hexnum, CurrentUnit);
        gForceCentre = 0;
    }
    step("spotting of the new phase");
    // Spotting is worked out anew because rout moves, arrivals and the computer's turn may have
    // changed positions since the first update. The move area comes after it.
    update_all_spotting();
    step("move area");
    if (CurrentUnit >= 0 && gNumUnits >= 1)
        update_move_area(CurrentUnit, 0, -1, 0, 0);
    // The steps since the hand-over may have enabled the window again, so it is closed once more
    // for the computer's phase.
    if (computer && TopLevelWindow && IsWindowEnabled(TopLevelWindow))
        EnableWindow(TopLevelWindow, FALSE);
    // No unit to select: the 1 tells end_phase to pass this phase too. The autosave below is not
    // reached, and end_phase starts one itself for each pass.
    if (CurrentUnit == -1) {
        game_message(102, 0, 0, "ILLEGAL ACTION", "%s", "All units are dead, we must wait for reinforcements");
        return 1;
    }
    request_map_redraw(1);
    step("autosave");
    if (!LoadingGame && !gNoAutosave)
        start_recent_game_save();
    step("after the autosave");
    return 0;
}

// Runs the end of a phase and repeats it while the side to move has no unit to select. gInEndPhase
// makes a call from within do nothing.
void end_phase(int)
{
    if (gInEndPhase)
        return;
    gInEndPhase = 1;
    gSideEliminatedPending = 0;
    drop_undo_chance();
    // A side without a unit to select passes its phase. Each pass turns the
    // clock, so the battle's last turn ends it; a battle that never ends by
    // time stops passing once every unit could have arrived.
    int latest = last_turn();
    for (int i = 0; i < gNumUnits; i++)
        if (gUnitDataTable[i].arrival_turn > latest)
            latest = gUnitDataTable[i].arrival_turn;
    // Two phases per turn, with two turns to spare, up to the last turn or the latest arrival. At
    // turn 10 with the latest at 14: 2 * (4 + 2) = 12 passes. If the latest is already behind, the
    // limit is 4.
    int limit = 2 * ((latest > CurrentTurn ? latest - CurrentTurn : 0) + 2);
    // The phase is ended before the count is tested, so it runs at least once and at most one time
    // more than the limit.
    for (int pass = 0; end_phase_once() && pass < limit; pass++) {
        step("pass");
        request_map_redraw(1);
        if (!LoadingGame && !gNoAutosave)
            start_recent_game_save();
    }
    // Lowered only after all passes, so none of them autosaves when the end of phase came from
    // finish_side_elimination.
    gNoAutosave = 0;
    // A side emptied by the rout moves is handled by these passes.
    gSideEliminatedPending = 0;
    gInEndPhase = 0;
}

// Carries out a pending elimination once no end of phase, attack or editing is under way. Until
// then the flag is left standing, so a later call can pick it up.
void finish_side_elimination()
{
    if (!gSideEliminatedPending || gInEndPhase || attack_executing || gEditMode)
        return;
    gSideEliminatedPending = 0;
    gNoAutosave = 1;
    end_phase(0);
}

// Fits end_phase to the signature of an order executor; the order's data is not used.
void execute_end_turn_order(const int *)
{
    end_phase(-1);
}
