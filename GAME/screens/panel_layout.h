// The battle screen's layout under the menu bar: the panels and the bottom
// row move with the menu bar's space, the map window changes its height.
#pragma once
#include <windows.h>

#include "data/main_screen_background.h"   // BlackScreenPending
#include "screens/screen_services.h"

// Moves the window and its row of the window table by dy pixels.
void move_panel_window(HWND window, int id, int dy);
