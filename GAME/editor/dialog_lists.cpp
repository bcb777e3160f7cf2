/*
 * Fills combo boxes from the game tables and translates between a combo entry and its table index.
 * Each filler empties the combo, walks its table and stores the table index as the entry's item
 * data, so the order in which the control shows the entries does not matter. chosen_index and
 * select_index work on that item data, so callers deal in table indexes and not in list positions.
 */
#include "editor/dialog_lists.h"

#include <cstdio>
#include <cstring>

#include "data/text_tables.h"
#include "data/unit_tables.h"

static void add(HWND combo, const char *text, int index)
{
    // The reply is the position the entry really got, which in a sorted combo need not be the
    // last; a negative reply means nothing was added.
    LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text);
    if (at >= 0)
        SendMessageA(combo, CB_SETITEMDATA, at, index);
}

// A unit type's side is its column 7: 0 Confederate, 1 Union, 2 both.
void fill_unit_type_combo(HWND combo, int side, int, int headquarters)
{
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int t = 0; gUnitTypeTable && t < gNumUnitTypes; t++) {
        const UnitTypeRecord &r = gUnitTypeTable[t];
        // The class test must agree with the flag: with headquarters 0 a class 4 type is left out,
        // with 1 only class 4 types are listed.
        if ((r.value_7 == 2 || r.value_7 == side) && (r.unit_class == 4) == (headquarters != 0))
            add(combo, r.name, t);
    }
}

void fill_weapon_combo(HWND combo, int side, int type)
{
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (type < 0 || type >= gNumUnitTypes)
        return;
    for (int w = 0; gWeaponTable && w < gNumWeapons; w++) {
        const WeaponRecord &r = gWeaponTable[w];
        if (r.value_2 == gUnitTypeTable[type].id && (r.value_1 == 2 || r.value_1 == side))
            add(combo, r.name, w);
    }
}

void fill_leader_combo(HWND combo, int side, int type, int own)
{
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int branch = type >= 0 && type < gNumUnitTypes ? gUnitTypeTable[type].branch_addr : -1;
    for (int l = 0; gLeaderTable && l < gNumLeaders; l++) {
        const LeaderRecord &r = gLeaderTable[l];
        // The leader already in post is assigned, so without the own test he would be missing from
        // his own unit's list.
        if (l == own || (r.side == side && !r.assigned && r.branch_addr == branch))
            add(combo, r.name, l);
    }
}

void fill_branch_combo(HWND combo)
{
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int b = 0; gBranchTable && b < gNumBranches; b++)
        add(combo, gBranchTable[b].name, b);
}

void fill_rank_combo(HWND combo)
{
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int r = 0; gRankTable && r < gNumRanks; r++)
        add(combo, gRankTable[r].name, r);
}

int chosen_index(HWND combo)
{
    LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return -1;
    return (int)SendMessageA(combo, CB_GETITEMDATA, at, 0);
}

// Without a match the current selection stays as it was.
int select_index(HWND combo, int index)
{
    int n = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
        if ((int)SendMessageA(combo, CB_GETITEMDATA, i, 0) == index) {
            SendMessageA(combo, CB_SETCURSEL, i, 0);
            return 1;
        }
    return 0;
}
