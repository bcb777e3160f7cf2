// Drop lists of the order-of-battle dialogs: unit types, weapons, leaders,
// branches and ranks, each entry carrying its table index.
#pragma once
#include <windows.h>

void fill_unit_type_combo(HWND combo, int side, int unused, int headquarters);
void fill_weapon_combo(HWND combo, int side, int unit_type_index);
// Leaders of the side, not assigned, of the branch of the chosen unit type;
// own_leader (an index, or -1) is listed as well.
void fill_leader_combo(HWND combo, int side, int unit_type_index, int own_leader);
void fill_branch_combo(HWND combo);
void fill_rank_combo(HWND combo);
// The table index of the chosen entry, or -1.
int chosen_index(HWND combo);
// Selects the entry that carries the table index; 1 when found.
int select_index(HWND combo, int index);
