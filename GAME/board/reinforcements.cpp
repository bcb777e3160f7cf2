// Board reinforcements and the reinforcement areas.
#include "board/reinforcements.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/move_area.h"
#include "board/unit_placement.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/trace_log.h"

// The arrival sentence of the last format_arrival_text call.
char gArrivalSentence[256];

static bool valid_unit(int unit) { return unit >= 0 && unit < NumOfUnitsOnBoard; }

// The far edges are bands four hexes deep: with x_hex 40, columns 36 and up count, while on the
// near side only column 0 does.
int is_edge_hex_board(int hexnum)
{
    int col = hexnum / 100, row = hexnum % 100;
    return col == 0 || row == 0 || col >= ScenarioData.x_hex - 4 || row >= ScenarioData.y_hex - 4;
}

// Turns an area id into an index of ReinfAreas. The first match wins; an unknown id gives -1 after
// the assertion, so callers test for a negative index.
int find_reinf_area_index(int area_id)
{
    int at = -1;
    for (int i = 0; i < NumOfReinfAreas && i < MAX_REINF_AREAS; i++)
        if (ReinfAreas[i].area_id == area_id) {
            at = i;
            break;
        }
    KAZ_ASSERT(at > -1);
    KAZ_ASSERT(at < NumOfReinfAreas);
    return at;
}

// Bounds the stored count to 0 to MAX_REINF_HEXES, so that loops over the hexes stay inside the
// array.
static int area_hex_count(int index)
{
    int n = ReinfAreas[index].num_hexes;
    return n < 0 ? 0 : n > MAX_REINF_HEXES ? MAX_REINF_HEXES : n;
}

// Tries the hexes in stored order and stops at the first code 1. If the codes are 2, 4 and 3, the
// result is 3, so the caller's notice reflects the last hex and not the first.
int find_free_entry_hex(int area_id, int unit, int *hex)
{
    *hex = -1;
    int a = find_reinf_area_index(area_id);
    if (a < 0)
        return 0;
    int code = 0;
    for (int i = 0; i < area_hex_count(a); i++) {
        code = can_unit_enter_hex(unit, ReinfAreas[a].hexes[i]);
        if (code == 1) {
            *hex = ReinfAreas[a].hexes[i];
            return 1;
        }
    }
    return code;
}

// The turn must match exactly. A unit that could not enter is therefore lost to later calls unless
// its arrival_turn is moved on, and an arrival_area of -1 marks a unit with nothing left to wait
// for.
static bool is_due(int unit, int side, int turn)
{
    const BoardUnitRecord &u = s_unit_data[unit];
    return u.player == side && u.arrival_area != -1 && u.arrival_turn == turn;
}

int find_due_reinforcement(int side, int turn)
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (is_due(u, side, turn))
            return u;
    return -1;
}

// Leaves the sentence in gArrivalSentence, where the next call overwrites it; an invalid unit
// leaves it empty.
void format_arrival_text(int unit)
{
    gArrivalSentence[0] = 0;
    if (!valid_unit(unit))
        return;
    const BoardUnitRecord &u = s_unit_data[unit];
    char both[80];
    // Each name is cut to 26 characters, so the text takes at most 55 characters and fits the
    // buffer.
    snprintf(both, sizeof both, "%.26s (%.26s)", u.name, u.second_name);
    switch (u.unit_type) {
    case UNIT_TYPE_INFANTRY: snprintf(gArrivalSentence, sizeof gArrivalSentence, "%s , an Infantry unit, has arrived.", both); break;
    case UNIT_TYPE_CAVALRY: snprintf(gArrivalSentence, sizeof gArrivalSentence, "%s , a Cavalry unit, has arrived.", both); break;
    case UNIT_TYPE_ARTILLERY: snprintf(gArrivalSentence, sizeof gArrivalSentence, "%s , an Artillery unit, has arrived.", both); break;
    default: snprintf(gArrivalSentence, sizeof gArrivalSentence, "%s , a Specialist, has arrived.", both); break;
    }
}

static void notice(int unit, const char *text)
{
    if (board_side_sees_messages(s_unit_data[unit].player))
        board_game_message(102, "NOTICE", text);
}

// Places each due unit on the first free hex of its area and gathers the arrival sentences into
// one closing notice. For units that stay out, the entry code selects the notice and the mode
// decides whether they are postponed.
int bring_in_reinforcements_board(int side, int turn, int mode)
{
    if (find_due_reinforcement(side, turn) == -1)
        return 1;
    char list[ARRIVAL_TEXT_SIZE];
    list[0] = 0;
    size_t used = 0;
    int last_arrived = -1, arrived = 0;
    for (int n = 0; n < NumOfUnitsOnBoard; n++) {
        if (!is_due(n, side, turn))
            continue;
        BoardUnitRecord &u = s_unit_data[n];
        int hex = -1;
        int code = find_free_entry_hex(u.arrival_area, n, &hex);
        if (code == 1) {
            // Clearing both fields keeps is_due from picking the unit again.
            u.arrival_area = u.arrival_turn = -1;
            u.hexnum = hex;
            u.arrx = hex / 100;
            u.arry = hex % 100;
            // The unit joins the hex board inside the loop, so units handled after it are tested
            // against a board that already holds it.
            push_unit_on_hex_board(n, u.arrx, u.arry);
            u.icon = get_unit_icon_board(n);
            board_redraw_hex(hex);
            format_arrival_text(n);
            // The list stops short of its end; the units still arrive.
            size_t len = strlen(gArrivalSentence);
            // The 2 covers the newline and the terminator. With 2000 bytes used, a sentence of 46
            // characters just fits and one of 47 is left out.
            if (used + len + 2 <= sizeof list) {
                memcpy(list + used, gArrivalSentence, len);
                used += len;
                list[used++] = '\n';
                list[used] = 0;
            }
            trace_log(LOG_TRACE, "Reinforcement %d arrived at hex %d", n, hex);
            last_arrived = n;
            arrived++;
        } else if (code == 2) {
            // Told once, at the end of the half-turn; code 4 in both modes.
            if (mode != 0)
                continue;
            // Postpones the unit by one turn: due on turn 5, it becomes due on turn 6.
            u.arrival_turn++;
            int a = find_reinf_area_index(u.arrival_area);
            // The notice names the first hex of the area, whichever hex was tried last.
            int first = a >= 0 && area_hex_count(a) > 0 ? ReinfAreas[a].hexes[0] : -1;
            char text[256];
            snprintf(text, sizeof text, "%.26s ( %.26s) was unable to enter at hex %d\nbecause it was blocked by other units.",
                     u.name, u.second_name, first);
            notice(n, text);
        } else if (code == 3) {
            if (mode != 0)
                continue;
            u.arrival_turn++;
            notice(n, "An artillery company is waiting to move out.\nThe new unit will try again later.");
        } else if (code == 4) {
            // The notice appears in both modes, but the unit is postponed only at the end of the
            // half-turn, so after mode 1 it is still due in the same turn.
            if (mode == 0)
                u.arrival_turn++;
            notice(n, "The entrance road is blocked by a combat unit.\nThe new reinforcement will try again later.");
        }
    }
    // All arrivals belong to the given side, so the last one can stand for them. The index is set
    // whenever arrived is above 0.
    if (arrived > 0 && board_side_sees_messages(s_unit_data[last_arrived].player)) {
        char text[ARRIVAL_TEXT_SIZE + 32];
        snprintf(text, sizeof text, "Fresh troops are here!\n%s", list);
        board_game_message(102, "NOTICE", text);
    }
    // Reached whenever a unit was due, even if none of them could enter.
    update_unit_icons_board();
    board_redraw_map(1);
    return 1;
}

// The side's areas (0-4 or 5-9) that have hexes and begin on the map edge.
static bool edge_area_of_side(int index, int side)
{
    int first = side == 0 ? 0 : 5, last = side == 0 ? 4 : 9;
    if (index < first || index > last || index >= NumOfReinfAreas)
        return false;
    return area_hex_count(index) > 0 && is_edge_hex_board(ReinfAreas[index].hexes[0]);
}

int is_unit_in_reinf_area(int unit, int side)
{
    KAZ_ASSERT(valid_unit(unit));
    if (!valid_unit(unit))
        return 0;
    int first = side == 0 ? 0 : 5, last = side == 0 ? 4 : 9;
    // The assertions expect all five areas of the side to be loaded; edge_area_of_side still skips
    // an index beyond the count.
    KAZ_ASSERT(first < NumOfReinfAreas);
    KAZ_ASSERT(last < NumOfReinfAreas);
    for (int a = first; a <= last; a++) {
        if (!edge_area_of_side(a, side))
            continue;
        for (int i = 0; i < area_hex_count(a); i++)
            if (ReinfAreas[a].hexes[i] == s_unit_data[unit].hexnum)
                return 1;
    }
    return 0;
}

// Returns an index into ReinfAreas, not an area id, or -1 when the side has no edge area. On equal
// distances the lower index stays, because only a smaller distance replaces the best.
int find_nearest_reinf_area(int unit)
{
    KAZ_ASSERT(valid_unit(unit));
    if (!valid_unit(unit))
        return -1;
    const BoardUnitRecord &u = s_unit_data[unit];
    int side = u.player ? 1 : 0;
    double best = 99999999.0;
    int found = -1;
    for (int a = side * 5; a < side * 5 + 5; a++) {
        if (!edge_area_of_side(a, side))
            continue;
        int h = ReinfAreas[a].hexes[0];
        // Measures a straight line in columns and rows to the area's first hex, not steps. From
        // column 10, row 10 to hex 13 the differences are -10 and 3, about 10.4.
        double dx = h / 100 - u.arrx, dy = h % 100 - u.arry;
        double d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
            best = d;
            found = a;
        }
    }
    KAZ_ASSERT(found > -1);
    return found;
}
