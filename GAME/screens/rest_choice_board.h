// The board model's rest choice window (phase 990) and resupply.
#pragma once
#include <windows.h>

#include "screens/screen_services.h"

struct RestChoiceRows;

// Takes the cost of the code from the pool of the side to move and sets the
// supply of the unit (or of every eligible unit, -1); returns the cost.
int apply_board_resupply(int unit, int code);
int board_resupply_cost(int unit, int code);
int board_supply_pool();
void compute_rest_choice_rows_board(int unit, RestChoiceRows *rows);
