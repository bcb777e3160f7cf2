// Board unit placement and stacking.
#include "board/unit_placement.h"

#include "board/board_tables.h"
#include "board/move_area.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"

// Keeps the stacks of units in the map's hexes and derives values from unit records: hex owner,
// strength class, icon number, movement class and effective men. Adding a unit raises the unit
// count and then pushes its index into a hex cell, while removal closes the gap in the stack. The
// stack functions change only the cell, so a unit's own position fields are left to the callers.
// Icons build on strength classes, which build on effective men, and the stack state is read back
// from the stored icon.
static int valid_unit(int unit_num)
{
    KAZ_ASSERT(unit_num >= 0);
    KAZ_ASSERT(unit_num < NumOfUnitsOnBoard);
    return unit_num >= 0 && unit_num < NumOfUnitsOnBoard;
}

// The range is tested again after the asserts, so callers can turn a bad cell away before indexing
// world_map.
static int valid_cell(int column, int row)
{
    KAZ_ASSERT(column >= 0 && column < BOARD_COLS);
    KAZ_ASSERT(row >= 0 && row < BOARD_ROWS);
    return column >= 0 && column < BOARD_COLS && row >= 0 && row < BOARD_ROWS;
}

// A unit has arrived only when both arrival fields are -1. This says nothing about whether it is
// alive.
int is_board_unit_on_board(int unit)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    return s_unit_data[unit].arrival_area == -1 && s_unit_data[unit].arrival_turn == -1;
}

int is_board_unit_alive(int unit)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    return s_unit_data[unit].move_allowance >= 0;
}

void add_unit_to_board(int, int, int column, int row)
{
    if (NumOfUnitsOnBoard >= MAX_UNITS_ON_BOARD - 1) {
        system_message_box("Max number of units already on board");
        return;
    }
    // The new unit is the record just past the current count, so its fields must be filled in
    // before this call.
    int unit = NumOfUnitsOnBoard;
    BoardUnitRecord &u = s_unit_data[unit];
    if (column == -1 && row == -1) {
        system_message_box("Should not be in arrx == -1 and arry == -1");
        NumOfUnitsOnBoard++;
        return;
    }
    if (!valid_cell(column, row))
        return;
    bool pending = !(u.arrival_area == -1 && u.arrival_turn == -1);
    bool in_area = find_reinf_area_of_hex(column * 100 + row) != -1;
    // Dead units, and units still due whose hex lies in an active reinforcement area, are counted
    // but not put on the map. A due unit whose hex is in no such area is placed at once.
    bool place = u.move_allowance >= 0 && (!in_area || !pending);
    if (!place) {
        NumOfUnitsOnBoard++;
        return;
    }
    if (world_map[column][row].num_units_stacked >= MAX_STACKED) {
        system_message_box("Max of MAX_STACKED units per hex");
        return;
    }
    // The count must rise first, because push_unit_on_hex_board rejects an index that is not below
    // it.
    NumOfUnitsOnBoard++;
    push_unit_on_hex_board(unit, column, row);
}

void push_unit_on_hex_board(int unit, int arrx, int arry)
{
    if (!valid_unit(unit) || !valid_cell(arrx, arry))
        return;
    BoardHexCell &c = world_map[arrx][arry];
    KAZ_ASSERT(c.num_units_stacked >= 0 && c.num_units_stacked < MAX_STACKED);
    if (c.num_units_stacked < 0 || c.num_units_stacked >= MAX_STACKED)
        return;
    int slot = c.num_units_stacked;
    c.unit_num[slot] = (int16_t)unit;
    // Artillery arriving second takes slot 0. With unit 5 in the hex and battery 9 pushed, the
    // slots become 9, 5.
    if (s_unit_data[unit].unit_type == UNIT_TYPE_ARTILLERY && slot == 1) {
        c.unit_num[1] = c.unit_num[0];
        c.unit_num[0] = (int16_t)unit;
    }
    c.num_units_stacked++;
    KAZ_ASSERT(world_map[arrx][arry].num_units_stacked <= MAX_STACKED);
}

int find_unit_in_hex_board(int unit, int column, int row)
{
    if (!valid_cell(column, row))
        return -1;
    const BoardHexCell &c = world_map[column][row];
    for (int i = 0; i < c.num_units_stacked && i < MAX_STACKED; i++)
        if (c.unit_num[i] == unit)
            return i;
    return -1;
}

void remove_unit_from_hex_board(int, int slot, int column, int row, int)
{
    if (!valid_cell(column, row))
        return;
    BoardHexCell &c = world_map[column][row];
    KAZ_ASSERT(slot >= 0 && slot < c.num_units_stacked);
    if (slot < 0 || slot >= c.num_units_stacked)
        return;
    // Removing the first unit moves the second down, so slot 0 is filled whenever the hex is
    // occupied. Slots 9, 5 become 5, -1.
    if (slot == 0)
        c.unit_num[0] = c.unit_num[1];
    c.unit_num[1] = -1;
    c.num_units_stacked--;
}

int get_hex_owner_board(int hexnum, int arrx, int arry)
{
    // Callers give either a hex number or, with -1 as hexnum, a column and row. Hex 1207 is column
    // 12, row 7.
    if (hexnum != -1) {
        KAZ_ASSERT(arrx == -1 && arry == -1);
        arrx = hexnum / 100;
        arry = hexnum % 100;
    } else {
        KAZ_ASSERT(arrx != -1 && arry != -1);
        KAZ_ASSERT(arrx >= 0);
        KAZ_ASSERT(arry >= 0);
    }
    if (arrx < 0 || arrx >= BOARD_COLS || arry < 0 || arry >= BOARD_ROWS)
        return -1;
    const BoardHexCell &c = world_map[arrx][arry];
    if (c.num_units_stacked <= 0)
        return -1;
    // The first unit's player stands for the whole stack.
    int u = c.unit_num[0];
    if (u < 0 || u >= NumOfUnitsOnBoard)
        return -1;
    return s_unit_data[u].player;
}

int find_reinf_area_of_hex(int hexnum)
{
    for (int a = 0; a < NumOfReinfAreas && a < MAX_REINF_AREAS; a++) {
        const ReinfAreaRecord &r = ReinfAreas[a];
        // Inactive areas never match, and the lowest-numbered active area wins if a hex is listed
        // twice.
        if (!r.area_active)
            continue;
        for (int i = 0; i < r.num_hexes && i < MAX_REINF_HEXES; i++)
            if (r.hexes[i] == hexnum)
                return a;
    }
    return -1;
}

int get_strength_class_board(int unit)
{
    if (!valid_unit(unit))
        return 0;
    int m = get_effective_men_board(unit);
    switch (s_unit_data[unit].unit_type) {
    case UNIT_TYPE_INFANTRY: return m <= 1600 ? 0 : m <= 2199 ? 1 : 2;
    case UNIT_TYPE_CAVALRY: return m <= 800 ? 0 : m <= 1199 ? 1 : 2;
    case UNIT_TYPE_ARTILLERY: return m <= 150 ? 0 : m <= 249 ? 1 : 2;
    default: return 0;
    }
}

int get_unit_icon_board(int unit)
{
    if (!valid_unit(unit))
        return 0;
    BoardUnitRecord &u = s_unit_data[unit];
    int stack = 0;
    if (u.arrx >= 0 && u.arrx < BOARD_COLS && u.arry >= 0 && u.arry < BOARD_ROWS &&
        world_map[u.arrx][u.arry].num_units_stacked == 2)
        stack = unit == CurrentUnit ? 1 : 2;
    // The class is stored in the record here, so asking for an icon also refreshes strength_class.
    u.strength_class = (int8_t)get_strength_class_board(unit);
    int value;
    if (u.status & US_FLEEING)
        value = 19 + u.unit_type;
    else if (u.unit_type == UNIT_TYPE_SPECIALIST)
        value = 18;
    else
        value = u.unit_type * 6 + u.formation * 3 + u.strength_class;
    // The stack state is packed above 27 base icons. Type 1, formation 1, strength 2 gives 11;
    // stacked and not current, it becomes 2 * 27 + 11 = 65.
    return stack * 27 + value;
}

void update_unit_icons_board()
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        s_unit_data[u].icon = get_unit_icon_board(u);
}

int get_stack_state_board(int unit)
{
    if (!valid_unit(unit))
        return 0;
    // This reads the stored icon, so it is only as fresh as the last update_unit_icons_board. Icon
    // 65 gives 2.
    int s = s_unit_data[unit].icon / 27;
    return s >= 0 && s <= 2 ? s : 0;
}

void fill_board_marks(int value)
{
    for (int x = 0; x < ScenarioData.x_hex && x < BOARD_COLS; x++)
        for (int y = 0; y < ScenarioData.y_hex && y < BOARD_ROWS; y++)
            world_map[x][y].mark = (uint8_t)value;
}

int get_unit_class_board(int unit_num)
{
    KAZ_ASSERT(unit_num >= 0);
    KAZ_ASSERT(unit_num < NumOfUnitsOnBoard);
    if (unit_num < 0 || unit_num >= NumOfUnitsOnBoard)
        return 0;
    int cls = s_unit_data[unit_num].unit_type + 4 * s_unit_data[unit_num].formation;
    // Besides returning the class, the call makes it the current one for movement costs.
    set_move_cost_unit_class(cls);
    return cls;
}

int get_effective_men_board(int unit)
{
    if (!valid_unit(unit))
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    int m = u.men * u.health / 100;
    // Integer division can round a small unit to nothing: 3 men at health 20 give 0, raised to 1.
    // A unit with no men stays at 0.
    if (u.men > 0 && m < 1)
        m = 1;
    return m;
}
