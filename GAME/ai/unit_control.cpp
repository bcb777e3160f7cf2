// Stand-in until the computer opponent is built: the computer plays a unit
// when it plays the side to move and the unit is of that side.
#include "ai/unit_control.h"

#include "data/unit_tables.h"
#include "shell/game_state.h"

int is_unit_computer_controlled(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    return (AutoPlay && gUnitDataTable[unit].side == CurrentPlayer) ? 1 : 0;
}
