// The board-model executor. Least form of its order steps: the orders are
// taken and passed over, the further passes are planned at the marker; the
// moves, fights, dig-ins and the end of the turn drive the board's click and
// turn routines, which come with the board turn sequence.
#include "ai/ai_board.h"

#include <windows.h>

#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "board/board_tables.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "modem/modem_game.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "screens/screen_windows.h"
#include "shell/sound.h"
#include "shell/system_message_box.h"

AiOrderRecord *global_current_ai_order;

void press_charge_button(HWND panel, int entry, int click_id, int check);

AiOrderRecord *get_next_ai_order_board()
{
    global_current_ai_order = nullptr;
    // A list without its closing marker gets one instead of a fatal check.
    if (current_ai_order_num >= num_of_ai_orders && num_of_ai_orders >= 0) {
        if (!append_ai_end_marker(0, 0, 0))
            current_ai_order_num = num_of_ai_orders - 1;
        write_ai_log(LOG_AI_TRACE, "board order list had no end marker");
        return nullptr;
    }
    if (current_ai_order_num < 0 || current_ai_order_num >= num_of_ai_orders)
        return nullptr;
    log_ai_order(LOG_AI_GOT_ORDER, &ai_orders[current_ai_order_num]);
    return &ai_orders[current_ai_order_num];
}

void prepare_ai_order_board(AiOrderRecord *o)
{
    ai_last_refusal_code = -1;
    int u = o->unit_num;
    if (o->order == AI_ORD_END_TURN) {
        if (plan_next_board_pass()) {
            o->order = AI_ORD_DO_NOTHING;
            return;
        }
        log_unit_movement_board();
        for (int k = 0; k < NumOfUnitsOnBoard; k++)
            clear_unit_status_bits(US_ATTACKED, k);
        return;
    }
    if (!is_this_unit_selectable(CurrentPlayer, u)) {
        write_ai_log(LOG_AI_TRACE, "Skipping non selectable unit %d", u);
        o->order = AI_ORD_DO_NOTHING;
        return;
    }
    if (s_unit_data[u].status & US_FLEEING) {
        o->order = AI_ORD_RALLY;
        return;
    }
    // The moves, fights, dig-ins and rallies drive the board's click and
    // order routines, which come with the board turn sequence.
    o->order = AI_ORD_DO_NOTHING;
}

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
        int f = c->unit_num[0];
        if (f < 0 || f >= NumOfUnitsOnBoard)
            continue;
        bool enemy = s_unit_data[f].player != CurrentPlayer;
        if (enemy == (want_enemies != 0))
            out[n++] = f;
    }
    return n;
}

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
        int c = hex_move_cost_for_class(h / 100, h % 100, s_unit_data[unit].unit_type);
        if (c == 0)
            continue;
        m -= c;
        if (m < 0)
            break;
        if (can_unit_enter_hex(unit, h) == 1)
            r = i + 1;
    }
    if (last - r == 2 && first != 0)
        r += 2;
    return r;
}

void check_board_stacking()
{
    for (int x = 0; x < BOARD_COLS; x++)
        for (int y = 0; y < BOARD_ROWS; y++) {
            const BoardHexCell &c = world_map[x][y];
            int n = c.num_units_stacked;
            if (n > 2) {
                system_message_box("%d num of units in hex", n);
                continue;
            }
            if (n != 2)
                continue;
            int a = c.unit_num[0], b = c.unit_num[1];
            if (a < 0 || b < 0 || a >= NumOfUnitsOnBoard || b >= NumOfUnitsOnBoard)
                continue;
            const BoardUnitRecord &ua = s_unit_data[a], &ub = s_unit_data[b];
            int hex = x * 100 + y;
            if (ua.player != ub.player)
                system_message_box("Friend and Foe are sharing hexnum %d", hex);
            else if (ua.unit_type == 2 && ub.unit_type == 2)
                system_message_box("two artillery units in hex %d", hex);
            else if (ua.unit_type != 2 && ub.unit_type != 2)
                system_message_box("two combat units in hex %d", hex);
        }
}
void process_ai_order_board(AiOrderRecord *o)
{
    global_current_ai_order = o;
    log_ai_order(LOG_AI_PROCESSING_ORDER, o);
    switch (o->order) {
    case AI_ORD_CHARGE:
    case AI_ORD_RALLY:
        if (CurrentPlayer == 0)
            press_charge_button(hwndUnit1, 3, 861, 0);
        else
            press_charge_button(hwndUnit2, 7, 862, 0);
        break;
    case AI_ORD_SELECT_UNIT:
        music_refill();
        break;
    default:
        break;
    }
}

void finish_ai_order_board(AiOrderRecord *)
{
    global_current_ai_order = nullptr;
    current_ai_order_num++;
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
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (s_unit_data[u].hexnum == hex)
            s_unit_data[u].status &= ~US_ASLEEP;
    KAZ_ASSERT(is_this_unit_selectable(CurrentPlayer, o->unit_num) &&
               "is_this_unit_selectable(CurrentPlayer, global_current_ai_order->unit_num)");
    return hex;
}
