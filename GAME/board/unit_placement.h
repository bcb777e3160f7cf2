// Board unit placement and stacking: the two-unit stack of each hex and the
// small unit routines that every board routine uses.
#pragma once
#include "board/board_services.h"

void push_unit_on_hex_board(int unit, int column, int row);
// Slot 0 or 1, or -1 when the unit is not in the hex.
int find_unit_in_hex_board(int unit, int column, int row);
// Takes the unit in that slot off the stack; the last argument is not read.
void remove_unit_from_hex_board(int unit, int slot, int column, int row, int unused);
// The side of the first unit of the hex, -1 when empty. Either a hex number
// with column and row -1, or -1 with a column and row.
int get_hex_owner_board(int hexnum, int column, int row);
// Index of the first active area whose hexes hold the hex, -1 when none.
int find_reinf_area_of_hex(int hexnum);
int get_unit_icon_board(int unit);
int get_strength_class_board(int unit);
int get_stack_state_board(int unit);
void fill_board_marks(int value);
int get_effective_men_board(int unit);

// On the board: no arrival pending. Alive: move_allowance not negative.
int is_board_unit_on_board(int unit);
int is_board_unit_alive(int unit);
