// The board-model computer opponent: groups and planning, and the executor
// that drives the board's own click routines.
#pragma once

struct AiOrderRecord;

extern AiOrderRecord *global_current_ai_order;

void setup_ai_turn_board();
AiOrderRecord *get_next_ai_order_board();
void prepare_ai_order_board(AiOrderRecord *order);
void process_ai_order_board(AiOrderRecord *order);
void finish_ai_order_board(AiOrderRecord *order);
int get_ai_order_target_hex();
int get_ai_order_unit_hex();
