// Least form: the commander reassignment box and its commander move are not
// here yet; the clicks of phase 979 reach these and nothing changes.
#include "screens/reassign_commander_board.h"

#include "shell/trace_log.h"

int gReassignUnit = -1;

void reassign_commander_board(int unit, int column, int row)
{
    trace_log(LOG_TRACE, "reassign commander of unit %d to (%d, %d)", unit, column, row);
}

void refresh_commander_box() {}
