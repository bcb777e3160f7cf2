// What the battle screens offer the rules: who may be seen, the unit panels,
// the view, the cycle list of the side to move and the set-up screens.
#pragma once

extern int gShowFireRange;

int unit_is_visible(int unit);
void center_view_on_hex_or_unit(int hex, int unit);
void redraw_hex(int hex);
int hex_well_inside_view(int hex);
void refresh_unit_panel(int which);
void show_unit_in_panel(int unit);
void select_and_show_unit(int old_unit, int new_unit);

// The cycle list of the side to move.
int unit_can_still_move(int unit);
void mark_unit_done(int unit);
void clear_unit_done_mark(int unit);
int next_unit_in_cycle(int unit);
void build_unit_cycle_list(int side);

// The battle selection and description screens.
void battle_select_back();
void battle_select_set_side(int side);
void battle_select_list_click(int a, int b);
void battle_select_start();
void start_selected_scenario();
