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

// Planning (each for the side whose table ai_groups points to).
int board_unit_present(int unit);
int board_unit_weak(int unit);
int count_board_units_near(int side, int hex, int radius, int *last);
int queue_ai_order_board(int unit, int of, int f, int sh, int code, int ah, int group);
int find_board_group_of_unit(int unit, int except);
int allocate_board_group();
void update_board_groups(int side);
void form_board_groups(int side);
int combat_target_board(int group, int side);
int group_end_hex(int group, int side);
int high_hex_board(int a, int b, int side);
void sort_board_group_lists();
void board_unit_orders();
