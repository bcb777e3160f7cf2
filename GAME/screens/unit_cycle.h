// The cycle list of the side to move and the selection of the next or
// previous unit.
#pragma once

#include "rules/unit_cycle_list.h"
#include "screens/screen_services.h"

int previous_unit_in_cycle();
void skip_current_unit();
int select_previous_unit(int side, int old_unit, int centre, int end_turn);
void cmd_select_next_unit();
void cmd_select_prev_unit();
