// Whether the computer opponent plays a unit: a unit of the side to move
// while the computer plays that side, a unit of the other side while a
// person plays the side to move; none in a game without a computer side.
#include "rules/unit_control.h"

#include "data/unit_tables.h"
#include "shell/game_state.h"
#include "shell/game_type.h"

int is_unit_computer_controlled(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    // Between two people neither side is the computer's.
    if (!is_ai_game_type())
        return 0;
    if (gUnitDataTable[unit].side == CurrentPlayer)
        return AutoPlay ? 1 : 0;
    return AutoPlay ? 0 : 1;
}
