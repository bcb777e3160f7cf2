// The moveable-unit list, status bits and the single step of a move.
#include "board/moveable_units.h"

#include <cstring>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/move_area.h"
#include "board/unit_placement.h"
#include "shell/errors.h"
#include "shell/game_state.h"

// The check is returned as well as asserted, so callers can still back out when execution goes on
// after a failed assertion.
static bool valid(int unit)
{
    KAZ_ASSERT(unit >= 0);
    KAZ_ASSERT(unit < NumOfUnitsOnBoard);
    return unit >= 0 && unit < NumOfUnitsOnBoard;
}

// Linear search by unit number. The index holds only until the list is rebuilt or an entry is
// removed, because removal shifts the later entries down.
int find_moveable_list_entry(int unit, int must_exist)
{
    for (int i = 0; i < NumMoveableUnits; i++)
        if (MoveableUnitList[i].unit == unit)
            return i;
    if (must_exist)
        assert_failed(0, "entry != -1", __FILE_NAME__, __LINE__);
    return -1;
}

// A unit's status lives in its record and, while it is listed, as a copy in MoveableUnitList. Both
// must change together; a unit without an entry is a normal case here.
void set_unit_status_bits(uint32_t bits, int unit)
{
    if (!valid(unit))
        return;
    s_unit_data[unit].status |= bits;
    int e = find_moveable_list_entry(unit, 0);
    if (e != -1)
        MoveableUnitList[e].status |= bits;
}

void clear_unit_status_bits(uint32_t bits, int unit)
{
    if (!valid(unit))
        return;
    s_unit_data[unit].status &= ~bits;
    // For a unit of the other player only the record changes, without a search of the list.
    if (s_unit_data[unit].player == CurrentPlayer) {
        int e = find_moveable_list_entry(unit, 0);
        if (e != -1)
            MoveableUnitList[e].status &= ~bits;
    }
}

void clear_unit_record_status_bits(int unit, uint32_t bits)
{
    if (valid(unit))
        s_unit_data[unit].status &= ~bits;
}

void remove_from_moveable_list(int unit, int must_exist)
{
    if (!valid(unit) || s_unit_data[unit].player != CurrentPlayer)
        return;
    int e = find_moveable_list_entry(unit, must_exist);
    if (e == -1)
        return;
    // The ranges overlap, hence memmove. With 5 entries and e = 1, the 3 entries behind it move
    // down one place; for the last entry nothing is moved.
    memmove(&MoveableUnitList[e], &MoveableUnitList[e + 1],
            (NumMoveableUnits - e - 1) * sizeof(MoveableUnitEntry));
    NumMoveableUnits--;
}

static bool in_battle_phase()
{
    return CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF;
}

int is_this_unit_selectable(int player, int unit)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    uint32_t done = in_battle_phase() ? US_DONE : US_ATTACKED;
    return u.player == player && is_board_unit_on_board(unit) && u.move_left > 0 && !(u.status & done);
}

// Stricter or looser than is_this_unit_selectable only through its mask: one set bit of the mask
// is enough to rule the unit out.
int is_unit_movable_now(int side, int unit)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    uint32_t mask = in_battle_phase() ? 8352u : 8324u;
    return u.player == side && is_board_unit_on_board(unit) && u.move_left >= 1 && !(u.status & mask);
}

void build_moveable_unit_list(int side)
{
    NumMoveableUnits = 0;
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (is_this_unit_selectable(side, u))
            MoveableUnitList[NumMoveableUnits++] = {s_unit_data[u].hexnum, u, s_unit_data[u].status};
    // The list was filled by the selectable test, but the current unit is chosen by the movable
    // test. It can therefore stay -1 although the list has entries.
    CurrentUnit = -1;
    CurrentUnitHex = -1;
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (is_unit_movable_now(side, u)) {
            CurrentUnit = u;
            CurrentUnitHex = s_unit_data[u].hexnum;
            break;
        }
    board_refresh_unit_panels();
    compute_move_area(CurrentUnit, 0);
}

int first_moveable_unit(int side)
{
    if (NumMoveableUnits <= 0)
        return -1;
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (is_unit_movable_now(side, u))
            return u;
    return -1;
}

// Searches upward from the current unit. If only unit 4 is movable and is current, mode 1 starts
// over and returns 4 again, while the other modes look below it and return -1.
int next_moveable_unit(int side, int mode)
{
    if (NumMoveableUnits <= 0 || CurrentUnit < 0)
        return -1;
    for (int u = CurrentUnit + 1; u < NumOfUnitsOnBoard; u++)
        if (is_unit_movable_now(side, u))
            return u;
    if (mode == 1)
        return first_moveable_unit(side);
    for (int u = 0; u < CurrentUnit && u < NumOfUnitsOnBoard; u++)
        if (is_unit_movable_now(side, u))
            return u;
    return -1;
}

int previous_moveable_unit(int side)
{
    int start = CurrentUnit;
    for (int u = start - 1; u >= 0; u--)
        if (is_unit_movable_now(side, u))
            return u;
    // Wraps round to the highest number and stops above the start, so the final call can only find
    // the starting unit itself.
    for (int u = NumOfUnitsOnBoard - 1; u > start && u >= 0; u--)
        if (is_unit_movable_now(side, u))
            return u;
    return first_moveable_unit(side);
}

void move_unit_to_hex(int fleeing, int unit, int from_hex, int to_hex)
{
    if (!valid(unit))
        return;
    BoardUnitRecord &u = s_unit_data[unit];
    u.status &= ~(US_DUG_IN | US_RESTED);
    if (!fleeing) {
        int e = find_moveable_list_entry(unit, 1);
        if (e != -1)
            MoveableUnitList[e].hexnum = to_hex;
    }
    // The animation runs before the record takes the new position.
    board_animate_unit_move(unit, from_hex, to_hex);
    int fx = from_hex / 100, fy = from_hex % 100;
    u.hexnum = to_hex;
    u.arrx = to_hex / 100;
    u.arry = to_hex % 100;
    CurrentUnitHex = to_hex;
    // The unit is pushed onto the new cell before it leaves the old one, so the slot must be
    // looked up with the old coordinates fx and fy.
    push_unit_on_hex_board(unit, u.arrx, u.arry);
    int slot = find_unit_in_hex_board(unit, fx, fy);
    KAZ_ASSERT(slot != -1);
    if (slot != -1)
        remove_unit_from_hex_board(unit, slot, fx, fy, 0);
}

// Keeps the value within -20 to 15: -25 becomes -20 and 18 becomes 15.
void clamp_morale_history(int unit)
{
    if (!valid(unit))
        return;
    int32_t &h = s_unit_data[unit].morale_history;
    if (h < -20) h = -20;
    if (h > 15) h = 15;
}
