/*
 * Answers who stands in a hex and whether one more unit may join them. The cells of gWorld hold
 * only unit numbers, so a lookup by cell goes on to gUnitDataTable for the record.
 * CanStackUnitHere gathers the present units through one of the two get functions, compares sides
 * and stacking classes, and leaves the last word to can_enter_hex.
 */
#include "rules/hex_occupancy.h"

#include "data/terrain_effects.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data/kaz_init.h"
#include "rules/hex_geometry.h"
#include "rules/rules_assert.h"
#include "shell/errors.h"
#include "shell/game_state.h"

int hex_occupant(int side, int hex, int x, int y)
{
    int arrx = x, arry = y;
    if (hex != -1) {
        KAZ_ASSERT(arrx == -1 && arry == -1);
        hexnum_to_arr(hex, &arrx, &arry);
    } else {
        KAZ_ASSERT(arrx != -1 && arry != -1);
    }
    KAZ_ASSERT(arrx >= 0);
    KAZ_ASSERT(arry >= 0);
    if (arrx < 0 || arry < 0 || arrx >= WORLD_COLS || arry >= WORLD_ROWS)
        return 0;
    const WorldHexCell &cell = gWorld[arrx][arry];
    if (cell.num_units < 1)
        return 0;
    KAZ_ASSERT_TEXT(cell.units[0] >= 0, "gWorld[arrx][arry].unit_num[0] >= 0");
    KAZ_ASSERT_TEXT(cell.units[0] < gNumUnits, "gWorld[arrx][arry].unit_num[0] < gNumUnits");
    if (cell.units[0] < 0 || cell.units[0] >= gNumUnits)
        return 0;
    // Only the first unit in the cell is looked at; it speaks for the whole stack.
    return gUnitDataTable[cell.units[0]].side == side ? 1 : 2;
}

int side_has_units(int side)
{
    for (int i = 0; i < gNumUnits; i++)
        if (gUnitDataTable[i].side == side)
            return 1;
    return 0;
}

int unit_effective_strength(int unit)
{
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    if (unit < 0 || unit >= gNumUnits)
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    // A quarter of what is missing still counts, so neither factor drops below 0.25 for stats of 0
    // to 100. Health 60 gives 0.7 and organization 20 gives 0.4, so 1000 men count as 280.
    double h = (u.health + (100 - u.health) * 0.25) * 0.01;
    double o = (u.organization + (100 - u.organization) * 0.25) * 0.01 * u.men;
    int s = round_nearest(h * o);
    // A unit that still has men is worth at least 1.
    if (s < 1 && u.men > 0)
        s = 1;
    return s;
}

int get_units_in_hex(int x, int y, UnitDataRecord *out)
{
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return 0;
    const WorldHexCell &cell = gWorld[x][y];
    int n = cell.num_units;
    if (n > MAX_STACKED)
        n = MAX_STACKED;
    for (int i = 0; i < n; i++)
        if (cell.units[i] >= 0 && cell.units[i] < gNumUnits)
            out[i] = gUnitDataTable[cell.units[i]];
    // This is the cell's own count, which can be larger than the number of records copied to out.
    return cell.num_units;
}

int get_units_in_hex_arriving_on_turn(int x, int y, UnitDataRecord *out, int turn)
{
    int n = 0;
    // Searches the unit table rather than the cell, matching on position and arrival turn
    // together.
    for (int i = 0; i < gNumUnits; i++) {
        const UnitDataRecord &u = gUnitDataTable[i];
        if (u.arrx == x && u.arry == y && u.arrival_turn == turn) {
            if (n < MAX_STACKED)
                out[n] = u;
            n++;
        }
    }
    return n;
}

static int stacking_class(const UnitDataRecord *u)
{
    // 0 stands for an unknown type, and CanStackUnitHere lets such a unit share with nobody.
    if (!gUnitTypeTable || u->unittype_addr < 0 || u->unittype_addr >= gNumUnitTypes)
        return 0;
    return gUnitTypeTable[u->unittype_addr].stacking_class;
}

int CanStackUnitHere(int x, int y, const UnitDataRecord *unit, int flag)
{
    if (!is_valid_hex(x, y))
        return 0;
    UnitDataRecord there[MAX_STACKED];
    int count;
    // In the editor a unit with an arrival turn competes only with units due in the same hex on
    // that same turn.
    if (gEditMode && EditorTurn >= 1 && unit->arrival_turn >= 1)
        count = get_units_in_hex_arriving_on_turn(x, y, there, unit->arrival_turn);
    else
        count = get_units_in_hex(x, y, there);
    if (count >= 2)
        return 0;
    if (count == 1) {
        // The unit already stands here, so it does not block itself and the entry test is skipped.
        if (there[0].unit_id == unit->unit_id)
            return 1;
        if (there[0].side != unit->side)
            return 0;
        int theirs = stacking_class(&there[0]);
        int mine = stacking_class(unit);
        // Two units of one side share a hex only when both classes are known and differ.
        if (theirs == 0 || mine == 0 || theirs == mine)
            return 0;
    }
    return can_enter_hex(x, y, unit, flag, nullptr);
}
