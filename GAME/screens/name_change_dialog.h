// The unit panels' name change dialog: a new name for the leader or the unit
// that a panel shows.
#pragma once
#include <windows.h>

// Whose name: 0 leader on panel 116, 1 unit on panel 116, 4 leader on panel
// 117, 5 unit on panel 117.
constexpr int NAME_CHANGE_LEADER_1 = 0;
constexpr int NAME_CHANGE_UNIT_1 = 1;
constexpr int NAME_CHANGE_LEADER_2 = 4;
constexpr int NAME_CHANGE_UNIT_2 = 5;

// The current name of that leader or unit into out; 0 when there is none.
int name_change_current(int which, char *out, int size);
// Stores the new name (a leader keeps 18 characters, a unit 29 and its
// organisation a copy). 0 when there is nothing to rename.
int name_change_store(int which, const char *name);
// Runs dialog 124 for it; 1 when a name was stored.
int run_name_change_dialog(HWND owner, int which);
INT_PTR CALLBACK name_change_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
