// The board-model executor's queries: the hexes of the current order for the
// click routines, the movement trial, neighbours, stacking and path steps.
#include "ai/ai_board.h"

#include <cstdio>

#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "board/board_tables.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "modem/modem_game.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/trace_log.h"
#include "board/unit_placement.h"

// Answers the computer player's questions about the board model in s_unit_data and world_map.
// save_ai_unit_movement_board lends a unit 30000 points, so that a path can be tried beyond its
// real reach; ai_adjust_board_move then puts the real points back and cuts the path to suit them.
// ai_saved_movement holds the real points meanwhile, and -1 means that no trial is open. A second
// save during a trial is ignored, since it could store the 30000 as the real value. Hexes are
// numbered as column times 100 plus row.
void save_ai_unit_movement_board(int unit)
{
    if (ai_saved_movement != -1 || unit < 0 || unit >= NumOfUnitsOnBoard)
        return;
    gAiTrialUnit = unit;
    ai_saved_movement = s_unit_data[unit].move_left;
    s_unit_data[unit].move_left = 30000;
}

void restore_ai_unit_movement_board(int unit)
{
    if (!AutoPlay || modem_game || ai_ending_turn || ai_saved_movement == -1)
        return;
    // Only the unit that was lent the points gets them back.
    if (unit >= 0 && unit < NumOfUnitsOnBoard && unit == gAiTrialUnit)
        s_unit_data[unit].move_left = ai_saved_movement;
    ai_saved_movement = -1;
}

void log_unit_movement_board()
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (s_unit_data[u].move_left > 50)
            write_ai_log(LOG_AI_TRACE, "Unit Num (%d), has movement left of %d", u, s_unit_data[u].move_left);
}

int is_valid_board_hex(int hex)
{
    const BoardHexCell *c = board_cell_of_hex(hex);
    return c && c->mark != 2;
}

int board_neighbour_hexes(int hex, int *out)
{
    KAZ_ASSERT(hex >= 0 && hex <= 5049);
    int n = 0;
    if (!is_board_hexnum(hex))
        return 0;
    // Hex 3712 is column 37, row 12. Neighbours off the board or marked 2 are left out, so the
    // count may be below six, but out needs room for six.
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        int h = board_neighbour_xy(hex / 100, hex % 100, d, &nx, &ny);
        if (h >= 0 && is_valid_board_hex(h))
            out[n++] = h;
    }
    return n;
}

int list_adjacent_units_board(int hex, int want_enemies, int *out)
{
    int n = 0;
    if (!is_board_hexnum(hex))
        return 0;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        int h = board_neighbour_xy(hex / 100, hex % 100, d, &nx, &ny);
        const BoardHexCell *c = board_cell_of_hex(h);
        if (!c || c->num_units_stacked <= 0)
            continue;
        // Only the first unit of a stack is looked at, so a hex adds at most one entry and out
        // needs room for six. Sides are judged against CurrentPlayer.
        int f = c->unit_num[0];
        if (f < 0 || f >= NumOfUnitsOnBoard)
            continue;
        bool enemy = s_unit_data[f].player != CurrentPlayer;
        if (enemy == (want_enemies != 0))
            out[n++] = f;
    }
    return n;
}

// Returns 1 when the formation should change, not which one to take. With two or more enemies
// near, that is when it is 0; with fewer, when it is not 0, and strict suppresses this second
// case.
int wants_formation_change_board(int unit, int strict)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard || s_unit_data[unit].unit_type == 3)
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    int near_enemies = count_board_units_near(1 - u.player, u.hexnum, 4, nullptr);
    if (near_enemies >= 2)
        return u.formation == 0;
    if (strict)
        return 0;
    return u.formation != 0;
}

// Returns how many path entries to keep, counting path[0], which is not charged. A first of 1
// marks an attack and leaves the last entry, the target's hex, out of the walk. With 4 points, no
// attack and costs of 1, 2 and 2, the points go 3, 1, -1: the walk stops at i = 3, and the result
// is 3 if path[2] can be entered.
int count_ai_path_steps_board(int unit, int, int, int first, int last, const int *path)
{
    if (!AutoPlay || modem_game || unit < 0 || unit >= NumOfUnitsOnBoard)
        return last;
    int r = 0;
    int m = s_unit_data[unit].move_left;
    for (int i = 1; i <= last - first - 1 && m >= 0; i++) {
        int h = path[i];
        if (!is_board_hexnum(h))
            break;
        int c = hex_move_cost_for_class(h / 100, h % 100, get_unit_class_board(unit));
        if (c == 0)
            continue;
        m -= c;
        if (m < 0)
            break;
        // A hex that is paid for but can't be entered is passed over, and r stays at the last one
        // that can.
        if (can_unit_enter_hex(unit, h) == 1)
            r = i + 1;
    }
    if (last - r == 2 && first != 0)
        r += 2;
    return r;
}

// Adjusts a computer move once its path is known: the real points are put
// back, the path is cut to the last hex they pay for and the unit may stand
// in, and an attack that no longer ends next to its target is dropped.
// Returns the attack flag.
int ai_adjust_board_move(int unit, int attack, int *count, int *path)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return attack;
    // Must come before the count, which reads move_left and would otherwise pay for the path with
    // the 30000 trial points.
    restore_ai_unit_movement_board(unit);
    int n = *count;
    if (n < 1)
        return attack;
    int r = count_ai_path_steps_board(unit, 0, 0, attack ? 1 : 0, n, path);
    // An attack keeps its target when the hex before it is paid for.
    if (attack && r == n - 1)
        r = n;
    if (r != n) {
        write_ai_log(LOG_AI_TRACE, "Modified Ending Hex from %d to %d", path[n - 1], r > 0 ? path[r - 1] : -1);
        *count = r;
    }
    if (attack && r > 0) {
        const BoardHexCell *c = board_cell_of_hex(path[r - 1]);
        int f = c && c->num_units_stacked > 0 ? c->unit_num[0] : -1;
        // The attack stands only if the path still ends on a hex whose first unit is an enemy; an
        // empty hex or a friend there ends it.
        if (f < 0 || f >= NumOfUnitsOnBoard || s_unit_data[f].player == s_unit_data[unit].player) {
            write_ai_log(LOG_AI_TRACE, "Attack was cancelled");
            attack = 0;
        }
    }
    return attack;
}

// Logged, not shown: a box here would stop the computer's turn.
static void stacking_notice(const char *text)
{
    write_ai_log(LOG_AI_TRACE, "%s", text);
    trace_log(LOG_TRACE, "%s", text);
}

static void stacking_text(const char *format, int value)
{
    char t[64];
    snprintf(t, sizeof t, format, value);
    stacking_notice(t);
}

void check_board_stacking()
{
    for (int x = 0; x < BOARD_COLS; x++)
        for (int y = 0; y < BOARD_ROWS; y++) {
            const BoardHexCell &c = world_map[x][y];
            int n = c.num_units_stacked;
            if (n > 2) {
                stacking_text("%d num of units in hex", n);
                continue;
            }
            if (n != 2)
                continue;
            int a = c.unit_num[0], b = c.unit_num[1];
            if (a < 0 || b < 0 || a >= NumOfUnitsOnBoard || b >= NumOfUnitsOnBoard)
                continue;
            const BoardUnitRecord &ua = s_unit_data[a], &ub = s_unit_data[b];
            int hex = x * 100 + y;
            // A pair that passes without a notice has one player and exactly one unit of type 2.
            if (ua.player != ub.player)
                stacking_text("Friend and Foe are sharing hexnum %d", hex);
            else if (ua.unit_type == 2 && ub.unit_type == 2)
                stacking_text("two artillery units in hex %d", hex);
            else if (ua.unit_type != 2 && ub.unit_type != 2)
                stacking_text("two combat units in hex %d", hex);
        }
}

int get_ai_order_target_hex()
{
    KAZ_ASSERT(global_current_ai_order != nullptr && "global_current_ai_order != NULL");
    return global_current_ai_order ? global_current_ai_order->ah : -1;
}
int get_ai_order_unit_hex()
{
    const AiOrderRecord *o = global_current_ai_order;
    KAZ_ASSERT(o != nullptr && "global_current_ai_order != NULL");
    if (!o || o->unit_num < 0 || o->unit_num >= NumOfUnitsOnBoard)
        return -1;
    int hex = s_unit_data[o->unit_num].hexnum;
    // Wakes every unit in the hex, not just the ordered one, before the selectable check below is
    // made.
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (s_unit_data[u].hexnum == hex)
            s_unit_data[u].status &= ~US_ASLEEP;
    KAZ_ASSERT(is_this_unit_selectable(CurrentPlayer, o->unit_num) &&
               "is_this_unit_selectable(CurrentPlayer, global_current_ai_order->unit_num)");
    return hex;
}

int ai_board_unit_side(int unit)
{
    // The -1 lets get_ai_message_box_choice fall back on CurrentPlayer.
    return unit >= 0 && unit < NumOfUnitsOnBoard ? s_unit_data[unit].player : -1;
}
