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

void save_ai_unit_movement_board(int unit);
void restore_ai_unit_movement_board(int unit);
void log_unit_movement_board();
int is_valid_board_hex(int hex);
int board_neighbour_hexes(int hex, int *out);
int list_adjacent_units_board(int hex, int want_enemies, int *out);
int wants_formation_change_board(int unit, int strict);
int count_ai_path_steps_board(int unit, int unused1, int unused2, int first, int last, const int *path);
void check_board_stacking();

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
void update_board_group_states();
// A further pass when the executor reaches the end-of-turn marker: 1 when
// the marker is to be passed over (orders were queued behind it).
int plan_next_board_pass();
