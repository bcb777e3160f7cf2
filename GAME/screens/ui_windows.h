// The window table of the current phase (UiWindow, in shell/phases.h): the
// handle variable of each window id, the creation, showing and destruction
// of its windows, its look-ups, and the battle phases' table.
#pragma once
#include <windows.h>

#include "shell/phases.h"

extern HWND hwndCommandTent;    // 115
extern HWND hwndGameIntro;      // 122
extern HWND hwndTitle;          // 124
extern HWND hwndBattleSelect;   // 125
extern HWND hwndScenarioDesc;   // 126
extern HWND hwndLoadSave;       // 127
extern HWND hwndButtonBar1;     // 838
extern HWND hwndButtonBar2;     // 839
extern HWND hwndMessage;        // 840
extern HWND hwndTurnDisplay;    // 841
extern HWND hwndClosingScreen;  // 848
// 1 while the overview window is to be shown (menu "Overview Map").
extern int OverviewShown;

// The handle variable of a window id, or null for an id without one.
HWND *ui_window_handle_variable(int id);
// Creates the windows of the first count entries (click groups excluded).
void create_ui_windows(int count);
// Shows them; the overview only while OverviewShown is set.
void show_ui_windows(int count);
// Destroys every window of the table and zeroes the entries.
void destroy_ui_windows();
// Forgets the handle variable of an entry's window.
void clear_ui_window_handle(int index);
// The entry index of an id, -1 when none.
int find_ui_window(int id);
// The parent entry of a click group, or -1.
int find_parent_group(int id);
// The entry's rectangle (x, y, x + w, y + h), with the parent's offset for
// a click group when with_parent is set; returns the index.
int get_ui_window_rect(int id, int with_parent, RECT *out);
int get_click_area_rect(int click_id, int ignored, RECT *out);

// Writes the 16 entries of phases 928 and 929 from index 0 for the side to
// move (the bottom row's order follows it); returns the count. The phase
// table builder calls it.
int fill_battle_window_table(int side_to_move);
// Fills, creates and shows the battle windows; returns the count, which the
// caller stores in NumOfUiWindows.
int load_battle_ui_windows(int side_to_move);
