// The board model's rest choice window (phase 990) and resupply.
#pragma once
#include <windows.h>

struct RestChoiceRows;

// With choice -1 runs the window and returns the chosen code (1040-1044);
// with a given code applies it at once. Kind 64 dig in, 128 rest.
int run_rest_choice_window_board(int unit, int kind, int choice);
// Takes the cost of the code from the pool of the side to move and sets the
// supply of the unit (or of every eligible unit, -1); returns the cost.
int apply_board_resupply(int unit, int code);
int board_resupply_cost(int unit, int code);
int board_supply_pool();
void compute_rest_choice_rows_board(int unit, RestChoiceRows *rows);
