// The executors of the order letters; each takes the order's payload words.
#pragma once

void execute_move_order(const int *payload);
void execute_formation_order(const int *payload);
void execute_attack_order(const int *payload);
void execute_dig_in_order(const int *payload);
void execute_rest_order(const int *payload);
void execute_rally_order(const int *payload);
void execute_auto_rally_order(const int *payload);
void execute_attach_commander_order(const int *payload);
void execute_end_turn_order(const int *payload);
void execute_leave_map_order(const int *payload);
void execute_setup_screen_order(const int *payload);

// The common ending of the unit executors: a unit whose points no longer
// reach a neighbour is done.
void finish_unit_order(int unit);
