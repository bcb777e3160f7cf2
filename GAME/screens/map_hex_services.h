// What the shell's map drawing, move animation and mouse layer ask of the
// battle screens: hex positions, the marks drawn over a hex, the message
// bar and the screens' cursor shape.
#pragma once
#include <cstdint>

#include <windows.h>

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
int unit_is_visible_board(int unit);
void unit_stack_draw_offset_board(int unit, int *x, int *y);
// The first set hex-side mark of a board hex, whatever stands there.
void draw_board_hex_side_marks(int hex, uint8_t *dest, int x, int y);
void draw_hex_overlays_board(int hex, uint8_t *dest, int column, int row, int x, int y);
void draw_unit_in_hex_board(int unit, uint8_t *dest, int *x, int *y, int column, int row,
                            int flag);
// The unit's picture alone at (x, y), clipped to the map view.
void draw_board_unit_icon(int unit, uint8_t *dest, int x, int y);

// The message bar of the battle phases (null while it does not exist).
#include "screens/ui_windows.h"   // hwndMessage
void show_area_help_text(HWND bar, int hint_id);
void draw_message_bar_text(HWND bar, const char *text);
void clear_message_bar(HWND bar);

// Cursor shape id of cursor mode 7, and the load/save window's (mode 6).
extern int gScreenCursorShape;
extern int gLoadSaveCursorShape;
