// The phase's child windows: the handle variable of each window id, and the
// creation, showing and destruction of the windows of the UiWindow table.
#pragma once
#include <windows.h>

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

// The handle variable of a window id, or null for an id without one.
HWND *ui_window_handle_variable(int id);
// Creates the windows of the first count entries (click groups excluded).
void create_ui_windows(int count);
// Shows them; the overview only while OverviewShown is set.
void show_ui_windows(int count);
// Destroys every window of the table and zeroes the entries.
void destroy_ui_windows();
// The entry index of an id, -1 when none.
int find_ui_window(int id);
// The parent entry of a click group, or -1.
int find_parent_group(int id);
// The entry's rectangle (x, y, x + w, y + h), with the parent's offset for
// a click group when with_parent is set; returns the index.
int get_ui_window_rect(int id, int with_parent, RECT *out);
