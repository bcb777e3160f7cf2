// Least form of the board-model executor: the orders are taken and passed
// over; the board's click, dig-in, rest and formation routines and its end
// of turn come with the board turn sequence.
#include "ai/ai_board.h"

#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "shell/game_state.h"

AiOrderRecord *global_current_ai_order;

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

void prepare_ai_order_board(AiOrderRecord *) { ai_last_refusal_code = -1; }
void process_ai_order_board(AiOrderRecord *o) { global_current_ai_order = o; }

void finish_ai_order_board(AiOrderRecord *)
{
    global_current_ai_order = nullptr;
    current_ai_order_num++;
}

int get_ai_order_target_hex() { return global_current_ai_order ? global_current_ai_order->ah : -1; }
int get_ai_order_unit_hex() { return -1; }
