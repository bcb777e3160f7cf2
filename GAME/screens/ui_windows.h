// The window table of the current phase (UiWindow, in shell/phases.h): its
// look-ups and the battle phases' windows. The handle variables are in
// shell/view_state.h, the creation, showing and destruction in
// screen_services.h.
#pragma once
#include <windows.h>

#include "screens/screen_services.h"
#include "shell/phases.h"
#include "shell/view_state.h"

// 1 while the overview window is to be shown (menu "Overview Map").
extern int OverviewShown;

// Forgets the handle variable of an entry's window.
void clear_ui_window_handle(int index);
int get_click_area_rect(int click_id, int ignored, RECT *out);
// Fills, creates and shows the battle windows; returns the count, which the
// caller stores in NumOfUiWindows.
int load_battle_ui_windows(int side_to_move);
