// Carrying out the hex-world computer opponent's orders through the order
// bus: take, prepare, process and finish one order per step.
#pragma once

struct AiOrderRecord;

extern AiOrderRecord *ai_current_order;

AiOrderRecord *get_next_ai_order();
void prepare_ai_order(AiOrderRecord *order);
void process_ai_order(AiOrderRecord *order);
void finish_ai_order(AiOrderRecord *order);

int unit_can_act(int side, int unit);
int select_for_order(const AiOrderRecord *order, int target_hex);
int line_hex(const AiOrderRecord *order);
int position_behind_line(int unit, int middle_hex, int start_col, int start_row, int end_col, int end_row,
                         int *out_col, int *out_row);
int retreat_when_too_weak(int unit);
int wants_formation_change(int unit, int strict);
int adjacent_units_of(int hex, int want_enemies, int *out);
int is_valid_ai_hex(int hex);
void log_unit_movement();

// Processes a copy of the order with another code and target (logged as a
// modified order).
void process_modified_order(const AiOrderRecord *order, int code, int target);
// The farthest hex of the path to the target that the unit reaches and may
// stand in, with a move area of limit points (-1: the unit's own); 99999
// without a path.
int ai_reachable_toward(int unit, int target, int limit);
// The unit's hex when it could not be reached.
int ai_after_combat_hex(int unit);
int ai_charge_test(int unit, int hex);
