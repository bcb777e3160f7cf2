/*
 * Answers for one side whether a hex holds a visible enemy, whether the units there exert a zone,
 * and whether a hex lies under such a zone. Each test builds on the one before, so a zone query
 * looks at the hex itself and then its six neighbours. Between begin_zone_memo and end_zone_memo
 * the answers are kept per side and hex; outside a memo they are worked out afresh. Units must not
 * move or change visibility while a memo is open, or outdated answers come back.
 */
#include "rules/enemy_zones.h"

#include <cstring>

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "rules/rules_services.h"

// Only the first unit is asked for its side, so a hex counts as held by one side at a time.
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

// While a memo is open nothing on the map moves: the answer for each hex
// and side is kept, tagged with the memo's number.
static int memo_depth, memo_number;
static int enemy_memo[2][WORLD_COLS * WORLD_ROWS];
static int zone_memo[2][WORLD_COLS * WORLD_ROWS];
static int exerts_memo[2][WORLD_COLS * WORLD_ROWS];

void begin_zone_memo()
{
    // Only the outermost call takes a new number, which outdates all kept answers without clearing
    // the arrays.
    if (memo_depth++ > 0)
        return;
    // Numbers start at 1 and the answer is kept in the lowest bit.
    memo_number += 2;
    // Long before the number could overflow, the arrays are cleared and counting restarts at 2, so
    // no old tag can match again.
    if (memo_number <= 0 || memo_number > (1 << 29)) {
        memset(enemy_memo, 0, sizeof enemy_memo);
        memset(zone_memo, 0, sizeof zone_memo);
        memset(exerts_memo, 0, sizeof exerts_memo);
        memo_number = 2;
    }
}

void end_zone_memo()
{
    if (memo_depth > 0)
        memo_depth--;
}

static int *memo_slot(int (*memo)[WORLD_COLS * WORLD_ROWS], int side, int x, int y)
{
    if (memo_depth == 0 || (side != 0 && side != 1) || x < 0 || x >= WORLD_COLS || y < 0 || y >= WORLD_ROWS)
        return nullptr;
    return &memo[side][x * WORLD_ROWS + y];
}

int hex_has_visible_enemy(int side, int x, int y)
{
    int *kept = memo_slot(enemy_memo, side, x, y);
    // Numbers are even, so under number 6 a kept 7 means yes and a kept 6 means no, while 5 is
    // stale.
    if (kept && (*kept & ~1) == memo_number)
        return *kept & 1;
    const WorldHexCell *cell = first_enemy_cell(side, x, y);
    int r = cell && unit_is_visible(cell->units[0]) ? 1 : 0;
    if (kept)
        *kept = memo_number | r;
    return r;
}

static int exerts_zone_now(int side, int x, int y)
{
    if (!hex_has_visible_enemy(side, x, y))
        return 0;
    const WorldHexCell &cell = gWorld[x][y];
    // The first unit's visibility opens the test, but any unit of the stack may supply the zone.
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

int hex_exerts_zone(int side, int x, int y)
{
    int *kept = memo_slot(exerts_memo, side, x, y);
    if (kept && (*kept & ~1) == memo_number)
        return *kept & 1;
    int r = exerts_zone_now(side, x, y);
    if (kept)
        *kept = memo_number | r;
    return r;
}

int hex_in_enemy_zone(int side, int hex)
{
    if (hex < 0 || hex > 9999)
        return 0;
    int x, y;
    hexnum_to_arr(hex, &x, &y);
    int *kept = memo_slot(zone_memo, side, x, y);
    if (kept && (*kept & ~1) == memo_number)
        return *kept & 1;
    int r = 0;
    // A visible enemy in the hex itself counts even if it exerts no zone.
    if (hex_has_visible_enemy(side, x, y))
        r = 1;
    for (int d = 0; d < 6 && !r; d++) {
        int nx, ny;
        if (neighbour_xy(x, y, &nx, &ny, d) == -1)
            continue;
        if (hex_exerts_zone(side, nx, ny))
            r = 1;
    }
    if (kept)
        *kept = memo_number | r;
    return r;
}
