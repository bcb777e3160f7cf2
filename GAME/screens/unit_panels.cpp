// Stand-ins until the battle screens are built: no panel or view is drawn,
// the cycle list is the unit table of the side in order.
#include "screens/unit_panels.h"

#include "data/unit_tables.h"
#include "rules/unit_selection.h"
#include "shell/game_state.h"

int gShowFireRange = 0;

int unit_is_visible(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (GameOptions.FOW == 0 || u.side == CurrentPlayer)
        return 1;
    return u.spotted ? 1 : 0;
}

void center_view_on_hex_or_unit(int, int) {}
void redraw_hex(int) {}
int hex_well_inside_view(int) { return 1; }
void refresh_unit_panel(int) {}
void show_unit_in_panel(int) {}

void select_and_show_unit(int old_unit, int new_unit)
{
    select_current_unit(old_unit, new_unit, 0);
}

int unit_can_still_move(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    return gUnitDataTable[unit].move_points > 0;
}

void mark_unit_done(int) {}
void clear_unit_done_mark(int) {}

int next_unit_in_cycle(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return -1;
    for (int k = 1; k <= gNumUnits; k++) {
        int u = (unit + k) % gNumUnits;
        if (gUnitDataTable[u].side == gUnitDataTable[unit].side && gUnitDataTable[u].arrival_turn <= 0)
            return u;
    }
    return unit;
}

void build_unit_cycle_list(int) {}

