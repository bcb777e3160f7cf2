// The battle screen's layout under the menu bar: the panels and the bottom
// row move with the menu bar's space, the map window changes its height.
#pragma once
#include <windows.h>

// Set by screens that want the next main-screen redraw to start black.
extern int BlackScreenPending;

// Moves the window and its row of the window table by dy pixels.
void move_panel_window(HWND window, int id, int dy);
// Puts the panels and the bottom row where the menu bar's space puts them
// and gives the map window its height; a second call changes nothing.
void shift_panels_for_menu();
// UM_REFRESH_PANEL to each bar, the message bar, the turn display and the
// two unit panels that exist.
void refresh_panel_windows();
