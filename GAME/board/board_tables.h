// The board model's global tables (declared with the board's services, since
// the data layer and the shell read them) and the helpers over them.
#pragma once
#include "board/board_records.h"
#include "board/board_services.h"

extern int gSpotRangeOverride;    // -1 none

// The terrain byte of a column (TERR_*) for a unit class; 0 beyond the record.
int terrain_class_value(int terrain, int column, int unit_class);
// The cell of a hex number, or null when it is not on the 50 by 50 board.
BoardHexCell *board_cell_of_hex(int hexnum);
// The time class (0 morning, 1 day, 2 evening, 3 night) of the current slot.
int board_time_class();
// The unit's leader and weapon records (asserted valid).
BoardLeaderRecord *board_unit_leader(int unit);
BoardWeaponRecord *board_unit_weapon(int unit);
// Empties every table of the board and clears its 2500 cells.
void clear_board_tables();
