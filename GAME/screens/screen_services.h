// What the layers below the screens (shell, data, rules and board) ask of
// them: the one list of their calls upward. The screens' state that those
// layers read and set (view origin, zoom, cursor shapes, window handles) is
// in shell/view_state.h.
#pragma once
#include <cstdint>

#include <windows.h>

#include "screens/ui_messages.h"

// The map view: redraw requests of the map window (its UM_REDRAW), centring
// and the clamp of the origin to the hex-world map at the current zoom.
void request_map_redraw(int whole);
void center_view_on_hex(int hex);
void center_view_on_hex_or_unit(int hex, int unit);
void clamp_view_origin();

// The shell's map drawing and move animation: hex positions and the marks
// drawn over a hex.
// Screen position of a hex's tile at normal zoom on the model in play.
void hex_to_screen_pos(int column, int row, int *x, int *y);
void get_hex_screen_pos(int column, int row, int *x, int *y);
// Moves each edge into the map view.
void clamp_rect_to_map_view(int *left, int *top, int *right, int *bottom);
int hex_in_view(int hex);
void draw_hex_overlays(uint8_t *dest, int column, int row, int x, int y);
void draw_casualty_marker(uint8_t *dest, int column, int row, int x, int y);
void draw_hex_terrain_numbers(uint8_t *dest, int column, int row, int x, int y);
void draw_hex_report_numbers(uint8_t *dest, int column, int row, int x, int y);
void draw_hex_terrain_numbers_half(uint8_t *dest, int column, int row, int x, int y);
void draw_hex_report_numbers_half(uint8_t *dest, int column, int row, int x, int y);
// 1 when the editor is attaching a commander and the unit is not under the
// organisation that the commander goes to.
int unit_hidden_while_attaching(int unit);
// 1 while the Victory Points report overlay of the map is on.
int vp_report_overlay_on();
void draw_movable_unit_marker(int unit, uint8_t *dest, int x, int y);
// Board model.
void unit_stack_draw_offset_board(int unit, int *x, int *y);
// The first set hex-side mark of a board hex, whatever stands there.
void draw_board_hex_side_marks(int hex, uint8_t *dest, int x, int y);
void draw_hex_overlays_board(int hex, uint8_t *dest, int column, int row, int x, int y);
void draw_unit_in_hex_board(int unit, uint8_t *dest, int *x, int *y, int column, int row,
                            int flag);
// The unit's picture alone at (x, y) from its side's icon table, clipped to
// the map view.
void draw_board_unit_icon(int unit, uint8_t *dest, int x, int y);

// The message bar of the battle phases (hwndMessage).
void show_area_help_text(HWND bar, int hint_id);
void draw_message_bar_text(HWND bar, const char *text);
void clear_message_bar(HWND bar);

// The unit panels: a hex redrawn, the panels refreshed, a unit selected and
// shown, the toggles of the panels' boxes recomputed.
void redraw_hex(int hex);
// Side -1 the side to move, -2 the other side; returns 0.
int refresh_unit_panel(int which);
void show_unit_in_panel(int unit);
void select_and_show_unit(int old_unit, int new_unit);
void update_unit1_toggles();
void update_unit2_toggles();

// The next unit of the side to move: the next not-done unit of the cycle
// list after unit (the current unit for the no-argument form), the next
// unit made current, a board unit made current (own side) or the target
// (other side).
int next_unit_in_cycle();
int next_unit_in_cycle(int unit);
int select_next_unit(int side, int old_unit, int centre, int end_turn);
void select_unit_board(int old_unit, int new_unit, int centre);

// The phase's windows. The table's 16 entries of phases 928 and 929 written
// from index 0 for the side to move (the bottom row's order follows it;
// returns the count); the windows of the first count entries created (click
// groups excluded) and shown (the overview only while OverviewShown is set);
// every window of the table destroyed and its entries zeroed.
int fill_battle_window_table(int side_to_move);
void create_ui_windows(int count);
void show_ui_windows(int count);
void destroy_ui_windows();
void update_turn_display();
// Look-ups in the table: the parent entry of a click group (-1 when the
// entry is no click group or has none), and an entry's rectangle (x, y,
// x + w, y + h), with the parent's offset for a click group when with_parent
// is set; each returns a table index.
int find_parent_group(int id);
int get_ui_window_rect(int id, int with_parent, RECT *out);
// The panels and the bottom row put where the menu bar's space puts them and
// the map window given its height (a second call changes nothing); then
// UM_REFRESH_PANEL to each bar, the message bar, the turn display and the
// two unit panels that exist.
void shift_panels_for_menu();
void refresh_panel_windows();

// The pictures a battle or a saved game loads, and the overview windows'
// places reset.
void load_ui_sprites();
void load_overview_tiles();
void load_terrain_portraits();
void load_weapon_portraits();
void reset_overview_window_positions();

// The windows the rules run. The combat report: phase 991 and its loop until
// the report is done, then back to the saved phase with its map mode. The
// rest choice (1040 to 1044) for a unit or all units (-1), kind 64 dig in,
// 128 rest; the board's with choice -1 runs the window and returns the chosen
// code, with a given code applies it at once. The board's corps commander
// reassignment (phase 979).
void run_combat_report_window(int saved_phase);
int run_rest_choice_window(int unit, int kind, int choice);
int run_rest_choice_window_board(int unit, int kind, int choice);
void offer_commander_reassignment_board(int side);

// The set-up screens' steps that the 'G' orders carry out on every machine
// (start_selected_scenario is command 6).
void battle_select_back();
void battle_select_set_side(int side);
void battle_select_list_click(int list, int entry);
void battle_select_start();
void start_selected_scenario();

// What the shell's phases and menu state ask: the map modes cleared, whether
// the display or report overlay of a menu id is on, and whether GameType is
// 3 or 10 to 15.
void clear_map_mode();
int map_display_is_on(int menu_id);
int is_editor_or_campaign_game();

// What the combat rules ask of the screens: the pictures of a fight over the
// map, each drawn at a hex and copied to the window at once (the rules make
// the pauses). The volley smoke is the puff of an assault at the attacked
// hex; the muzzle smoke is the firing side's, beside a battery's hex; the
// ranged target marks the hex a shot falls on.
void show_volley_smoke(int hex);
void show_muzzle_smoke(int hex, int side);
void show_ranged_target(int hex);

// What the board model asks of the battle screens: the first moveable unit
// made current after its attacker was lost, a board hex centred when it is
// not well inside the view, and the combat smoke at a board hex (a cloud of
// draw_smoke at the hex's screen position plus an offset) with the map view
// copied to the window.
void select_first_moveable_unit_board(int side);
void centre_on_hex_if_needed(int hexnum);
void draw_smoke_at_board_hex(int hexnum, int kind, int dx, int dy);
void show_map_view();
