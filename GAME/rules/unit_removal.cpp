// Least form of the record removal: the table closes up, the hexes and the
// selection follow the new numbering, and the undo chance is dropped.
#include "rules/unit_removal.h"

#include <cstring>

#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/order_bus.h"
#include "shell/game_state.h"

static void renumber(int *holder, int unit)
{
    if (*holder == unit)
        *holder = -1;
    else if (*holder > unit && *holder < gNumUnits)
        (*holder)--;
}

void delete_unit_record(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return;
    drop_undo_chance();
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++) {
            WorldHexCell &cell = gWorld[c][r];
            int n = 0;
            for (int i = 0; i < cell.num_units && i < MAX_UNITS_PER_HEX; i++) {
                if (cell.units[i] == unit)
                    continue;
                cell.units[n] = cell.units[i] > unit ? cell.units[i] - 1 : cell.units[i];
                cell.unit_ids[n] = cell.unit_ids[i];
                n++;
            }
            for (int i = n; i < MAX_UNITS_PER_HEX; i++)
                cell.units[i] = -1;
            cell.num_units = n;
        }
    memmove(&gUnitDataTable[unit], &gUnitDataTable[unit + 1], sizeof(UnitDataRecord) * (gNumUnits - unit - 1));
    renumber(&CurrentUnit, unit);
    renumber(&EnemyUnit, unit);
    gNumUnits--;
}
