// Board flight and rally at the end of a turn.
#include "board/flight_rally.h"

#include <cstdio>
#include <cstring>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/combat_rule_bodies.h"
#include "board/combat_state.h"
#include "board/health_formulas.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/reinforcements.h"
#include "board/spotting.h"
#include "board/unit_placement.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/trace_log.h"

// 1 while move_fleeing_units works through its units; a flee_unit call from elsewhere leaves it
// untouched.
int gFleeMovesRunning;

static bool valid_unit(int unit) { return unit >= 0 && unit < NumOfUnitsOnBoard; }

int is_unit_in_area(int unit, int area_index)
{
    if (!valid_unit(unit) || area_index < 0 || area_index >= NumOfReinfAreas || area_index >= MAX_REINF_AREAS)
        return 0;
    const ReinfAreaRecord &a = ReinfAreas[area_index];
    for (int i = 0; i < a.num_hexes && i < MAX_REINF_HEXES; i++)
        if (a.hexes[i] == s_unit_data[unit].hexnum)
            return 1;
    return 0;
}

// A hex off the board reads as mark 2, the value the hex search passes over.
static int mark_of(int hexnum)
{
    const BoardHexCell *c = board_cell_of_hex(hexnum);
    return c ? c->mark : 2;
}

// Walks the line backwards, from the goal end towards the unit, so that the flight gets as far as
// it can. Around each line hex that cannot be entered it also tries a box from 3 below to 2 above
// in both coordinates: for hex 2015, columns 17 to 22 and rows 12 to 17. The first hex that fits
// is returned, not the nearest. An invalid hex at either end gives -1.
int find_enterable_hex_near(int unit, int from_hex, int to_hex)
{
    if (!valid_unit(unit) || !is_board_hexnum(from_hex) || !is_board_hexnum(to_hex))
        return -1;
    int line[MAX_HEX_STEPPS], n = 0;
    hex_line(line, &n, from_hex / 100, from_hex % 100, to_hex / 100, to_hex % 100, 10, 10);
    for (int i = n - 1; i >= 0; i--) {
        int h = line[i];
        if (mark_of(h) == 2)
            continue;
        if (can_unit_enter_hex(unit, h) == 1)
            return h;
        int x1 = h / 100 - 3, x2 = h / 100 + 2, y1 = h % 100 - 3, y2 = h % 100 + 2;
        clamp_hex_rect(&x1, &y1, &x2, &y2);
        for (int x = x1; x <= x2; x++)
            for (int y = y1; y <= y2; y++) {
                int b = x * 100 + y;
                if (world_map[x][y].mark != 2 && can_unit_enter_hex(unit, b) == 1)
                    return b;
            }
    }
    return -1;
}

// Neighbouring hexes whose first unit is an enemy of the unit.
static int enemy_neighbours(int unit)
{
    const BoardUnitRecord &u = s_unit_data[unit];
    int n = 0;
    // Neighbours off the map are not counted, so a unit at the map edge never reaches 6.
    for (int d = 1; d <= 6; d++) {
        int cost, col, row;
        int h = hex_neighbour(u.arrx, u.arry, d, &cost, &col, &row);
        if (h == -1)
            continue;
        int owner = get_hex_owner_board(-1, col, row);
        if (owner != -1 && owner != u.player)
            n++;
    }
    return n;
}

// Silent during a combat, and otherwise shown only if the unit's side sees messages.
static void flee_notice(int unit, const char *header, const char *text)
{
    if (!combat_in_progress && board_side_sees_messages(s_unit_data[unit].player))
        board_ask(102, 3, 0, header, text);
}

// Makes one flight move towards the unit's flee area. CurrentUnit is switched to the fleeing unit
// for the duration, so each way out after that must set CurrentUnit and CurrentUnitHex again.
int flee_unit(int unit)
{
    KAZ_ASSERT(valid_unit(unit));
    if (!valid_unit(unit))
        return FLEE_NO_GOAL;
    BoardUnitRecord &u = s_unit_data[unit];
    int previous = CurrentUnit, previous_hex = CurrentUnitHex;
    CurrentUnit = unit;
    int result = FLEE_NO_GOAL;
    // The area is chosen once and kept, so later flights head for the same place.
    if (u.flee_area == -1)
        u.flee_area = find_nearest_reinf_area(unit);
    int area = u.flee_area;
    if (area < 0 || area >= NumOfReinfAreas) {
        CurrentUnit = previous;
        CurrentUnitHex = previous_hex;
        return FLEE_NO_GOAL;
    }
    // The unit stood in its area before moving, so it leaves the battle. One that arrives during
    // this call gets FLEE_REACHED_AREA and is removed only if a later flight still finds it there.
    if (is_unit_in_area(unit, area)) {
        flee_notice(unit, "NOTICE",
                    "A brigade done run back to their farms, General.\nWe'll not see them again for this battle.");
        kill_unit(unit, u.player != CurrentPlayer);
        // If the removed unit was the current one, nothing may stay selected.
        CurrentUnit = previous == unit ? -1 : previous;
        CurrentUnitHex = previous == unit ? -1 : previous_hex;
        return FLEE_LEFT_BATTLE;
    }
    // The marks are set aside because compute_move_area is run for the fleeing unit on the same
    // map. The buffer is static and shared, so a nested flight would overwrite it.
    static uint8_t saved[BOARD_COLS][BOARD_ROWS];
    for (int x = 0; x < BOARD_COLS; x++)
        for (int y = 0; y < BOARD_ROWS; y++)
            saved[x][y] = world_map[x][y].mark;
    compute_move_area(unit, 1);
    const ReinfAreaRecord &a = ReinfAreas[area];
    int goal = -1, fallback = -1;
    for (int i = 0; i < a.num_hexes && i < MAX_REINF_HEXES; i++) {
        int h = a.hexes[i];
        if (can_unit_enter_hex(unit, h) != 1)
            continue;
        // An enterable hex with mark 0 becomes the goal at once. Other enterable ones are
        // remembered, the last of them winning, to give the search below a direction.
        if (mark_of(h) == 0) {
            goal = h;
            break;
        }
        fallback = h;
    }
    // With no enterable hex in the area, its last hex still serves as the direction to run in.
    if (goal == -1 && fallback == -1 && a.num_hexes > 0)
        fallback = a.hexes[(a.num_hexes > MAX_REINF_HEXES ? MAX_REINF_HEXES : a.num_hexes) - 1];
    // Six enemy neighbours cancel even a goal already found, and the search is skipped too.
    bool surrounded = enemy_neighbours(unit) == 6;
    if (surrounded)
        goal = fallback = -1;
    if (goal == -1 && !surrounded)
        goal = find_enterable_hex_near(unit, u.hexnum, fallback);
    auto restore_marks = [] {
        for (int x = 0; x < BOARD_COLS; x++)
            for (int y = 0; y < BOARD_ROWS; y++)
                world_map[x][y].mark = saved[x][y];
    };
    if (goal == -1) {
        restore_marks();
        flee_notice(unit, "NOTICE",
                    "They're so panicked they can't even find the \nway home.  I'm sure they will try again later.");
        CurrentUnit = previous;
        CurrentUnitHex = previous_hex;
        return FLEE_NO_GOAL;
    }
    trace_log(LOG_TRACE, "Unit %d flees from hex %d toward hex %d", unit, u.hexnum, goal);
    int moved = 0;
    move_unit_on_world_map(unit, goal, 0, 1, 1, &moved);
    restore_marks();
    result = FLEE_MOVED;
    if (is_unit_in_area(unit, area)) {
        flee_notice(unit, "WARNING",
                    "General, the brigade has fled to the supply train.\nIf we do not get control of them quick, "
                    "they'll\nrun all the way back to their farms.");
        result = FLEE_REACHED_AREA;
    }
    CurrentUnit = previous;
    // The fleeing unit's steps moved the current hex along with it.
    CurrentUnitHex = previous == unit ? s_unit_data[unit].hexnum : previous_hex;
    return result;
}

// Each fleeing or rallying unit of the side first runs, then has its organization and health
// updated, and only then takes its morale check, which therefore works on the new values.
void move_fleeing_units(int side)
{
    gFleeMovesRunning = 1;
    for (int n = 0; n < NumOfUnitsOnBoard; n++) {
        BoardUnitRecord &u = s_unit_data[n];
        if (u.player != side || !is_board_unit_alive(n) || !(u.status & (US_FLEEING | US_RALLYING)))
            continue;
        flee_unit(n);
        // flee_unit may have removed the unit from the battle, and a removed unit must not be
        // rallied.
        if (!is_board_unit_alive(n))
            continue;
        set_new_org_and_health(n, f_unit_flee_rally_org(n), f_unit_flee_rally_health(n), 0, 1);
        // A result of 2 or more means no rally: US_RALLYING is taken off, but US_FLEEING is left
        // as it stands, so a unit still fleeing runs again on the next call.
        if (morale_check_with_possible_retreat_or_flee(-1, n, 0, 0) >= 2) {
            clear_unit_record_status_bits(n, US_RALLYING);
            continue;
        }
        if (board_side_sees_messages(u.player)) {
            char text[160];
            snprintf(text, sizeof text, "To the flag, boys!\nShow them what you are made of !\n\n%.26s has rallied",
                     u.name);
            board_game_message(102, "Out of Flee", text);
        }
        clear_unit_record_status_bits(n, US_FLEEING | US_RALLYING);
        // The icon is fetched after the status bits are cleared, so that it matches the rallied
        // state.
        u.icon = get_unit_icon_board(n);
        board_redraw_hex(u.hexnum);
    }
    gFleeMovesRunning = 0;
}
