// The board-model computer opponent: groups and planning, and the executor
// that drives the board's own click routines.
#pragma once

struct AiOrderRecord;

extern AiOrderRecord *global_current_ai_order;

void setup_ai_turn_board();
// The half-turn the board list was planned for (turn * 2 + side), -1 none.
extern int ai_board_planned_turn;
int ai_board_turn_key();
AiOrderRecord *get_next_ai_order_board();
void prepare_ai_order_board(AiOrderRecord *order);
void process_ai_order_board(AiOrderRecord *order);
void finish_ai_order_board(AiOrderRecord *order);
int get_ai_order_target_hex();
int get_ai_order_unit_hex();
// The side of a board unit, -1 when it is none.
int ai_board_unit_side(int unit);
// Selects the order's unit through the right click (twice for the second
// unit of a stack); the target, or -1 when the unit did not become current.
int select_for_order_board(const AiOrderRecord *order, int target);

// Targets of moves and fights.
int board_hex_held_by_enemy(int side, int hex);
int board_fight_target(const AiOrderRecord *order);
int board_line_hex(const AiOrderRecord *order);
int board_position_behind_line(int unit, int middle_hex, int start_col, int start_row, int end_col, int end_row);
int board_retreat_when_too_weak(int unit);
int board_artillery_target(int unit, int wanted);
// The first of the defender's retreat hexes of target, seen from the unit's
// hex, that the unit may enter (valid ones only when asked); -1 none.
int board_retreat_hex_toward(int unit, int target, int want_valid);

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
