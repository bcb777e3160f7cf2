// What the shell's phases and menu commands ask of the battle screens
// besides the windows: map modes, unit cycling, overlays and highlights,
// the load/save window and the panel messages.
#pragma once
#include <windows.h>

constexpr UINT UM_REFRESH_PANEL = 1283;   // a panel repaints its buttons
constexpr UINT UM_PANEL_COMMAND = 1284;   // a panel command (wParam)

// The slide show (gSlideShow, gSlideIndex), the scenario lists and the
// load/save window are the full-screen screens' own.
#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/load_save_window.h"

// Every map display and tool mode off.
void clear_map_mode();
// The active map mode as its menu command id, or -1.
int get_map_mode();
void cmd_select_next_unit();
void cmd_select_prev_unit();
void skip_current_unit();
// 1 when the side has no movable unit left.
int select_next_unit(int side, int old_unit, int centre, int end_turn);
void select_highlight_mode(int menu_id);
void toggle_report_overlay(int menu_id);
void check_highlight_menu_items();
void check_overlay_menu_items();
// 1 while the overlay or display of that menu id is on.
int map_display_is_on(int menu_id);
int view_center_hex();
void set_view_center(int hex);
void save_overview_picture(const char *path);
