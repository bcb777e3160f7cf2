// The unit panels: their toggles, the charge button and the painting. What
// the rules ask of the panels is in screen_services.h.
#pragma once
#include <windows.h>

#include "rules/rules_services.h"     // unit_is_visible
#include "rules/unit_cycle_list.h"
#include "rules/unit_selection.h"     // gShowFireRange
#include "screens/screen_services.h"
#include "shell/view_state.h"         // hex_well_inside_view

// The toggles of the panels' boxes: [entry] = {index, base picture, state};
// state 0 disabled, 1 up, 2 down.
extern int gPanelToggles[8][3];
int is_unit_data_toggled(int side);
// 0 nothing, 1 a rally is possible, 2 a charge is possible.
int get_charge_or_rally_state();
void press_charge_button(HWND panel, int entry, int click_id, int check);
// which -1, -2 or -3 the whole panel 116, 117 or both; 0 to 7 one group.
void paint_unit_panel(HWND panel, int which, int side);
