// The board model's commander reassignment (phase 979) as the map clicks
// use it.
#pragma once

// The unit whose commander is being reassigned, -1 none.
extern int gReassignUnit;
// Moves the commander of the unit to a unit of its side in (column, row).
void reassign_commander_board(int unit, int column, int row);
// Repaints the reassignment box when it is open.
void refresh_commander_box();
