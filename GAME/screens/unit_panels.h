// What the battle screens offer the rules: who may be seen, the unit panels,
// the view, the cycle list of the side to move and the set-up screens.
#pragma once
#include <windows.h>

extern int gShowFireRange;

int unit_is_visible(int unit);
void center_view_on_hex_or_unit(int hex, int unit);
void redraw_hex(int hex);
int hex_well_inside_view(int hex);
// Side -1 the side to move, -2 the other side; returns 0.
int refresh_unit_panel(int which);
void show_unit_in_panel(int unit);
void select_and_show_unit(int old_unit, int new_unit);

// The cycle list of the side to move.
int unit_can_still_move(int unit);
void mark_unit_done(int unit);
void clear_unit_done_mark(int unit);
// The next not-done unit after unit (the current unit for the no-argument form).
int next_unit_in_cycle(int unit);
void build_unit_cycle_list(int side);

// The toggles of the panels' boxes: [entry] = {index, base picture, state};
// state 0 disabled, 1 up, 2 down.
extern int gPanelToggles[8][3];
void update_unit1_toggles();
void update_unit2_toggles();
int is_unit_data_toggled(int side);
// 0 nothing, 1 a rally is possible, 2 a charge is possible.
int get_charge_or_rally_state();
void press_charge_button(HWND panel, int entry, int click_id, int check);
// which -1, -2 or -3 the whole panel 116, 117 or both; 0 to 7 one group.
void paint_unit_panel(HWND panel, int which, int side);

// The battle selection and description screens.
void battle_select_back();
void battle_select_set_side(int side);
void battle_select_list_click(int a, int b);
void battle_select_start();
void start_selected_scenario();
