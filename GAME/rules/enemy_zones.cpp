#include "rules/enemy_zones.h"

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "rules/rules_services.h"

static const WorldHexCell *first_enemy_cell(int side, int x, int y)
{
    if (x < 0 || x >= WORLD_COLS || y < 0 || y >= WORLD_ROWS || !gUnitDataTable)
        return nullptr;
    const WorldHexCell &cell = gWorld[x][y];
    if (cell.num_units < 1 || cell.units[0] < 0 || cell.units[0] >= gNumUnits)
        return nullptr;
    if (gUnitDataTable[cell.units[0]].side == side)
        return nullptr;
    return &cell;
}

int hex_has_visible_enemy(int side, int x, int y)
{
    const WorldHexCell *cell = first_enemy_cell(side, x, y);
    return cell && unit_is_visible(cell->units[0]) ? 1 : 0;
}

int hex_exerts_zone(int side, int x, int y)
{
    if (!hex_has_visible_enemy(side, x, y))
        return 0;
    const WorldHexCell &cell = gWorld[x][y];
    for (int i = 0; i < cell.num_units && i < MAX_UNITS_PER_HEX; i++) {
        int u = cell.units[i];
        if (u < 0 || u >= gNumUnits)
            continue;
        const UnitDataRecord &unit = gUnitDataTable[u];
        if (!gUnitTypeTable || unit.unittype_addr < 0 || unit.unittype_addr >= gNumUnitTypes)
            continue;
        const UnitTypeRecord &type = gUnitTypeTable[unit.unittype_addr];
        if (type.zone_of_control != 0 && (unit.formation == 1 || type.has_formations == 0))
            return 1;
    }
    return 0;
}

int hex_in_enemy_zone(int side, int hex)
{
    if (hex < 0 || hex > 9999)
        return 0;
    int x, y;
    hexnum_to_arr(hex, &x, &y);
    if (hex_has_visible_enemy(side, x, y))
        return 1;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        if (neighbour_xy(x, y, &nx, &ny, d) == -1)
            continue;
        if (hex_exerts_zone(side, nx, ny))
            return 1;
    }
    return 0;
}
