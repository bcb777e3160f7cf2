// The board map drawn into the back buffer: one board hex, the board units
// with their flags and status bars, the selection markers and the redraw of
// one hex. Always at normal zoom.
#pragma once
#include <cstdint>

#include "screens/screen_services.h"   // draw_board_unit_icon

void draw_map_hex_board(int column, int row, int *x, int *y, uint8_t *buffer);
void draw_map_units_board(uint8_t *buffer);
void draw_movable_unit_marker_board(int unit, uint8_t *buffer, int column, int row);
void draw_selection_markers_board();
// 0 when the hex is not in view; else draws it, copies it to the window and
// returns 1 with the hex's screen position.
int redraw_hex_board(int hexnum, int *x, int *y, uint8_t *buffer);

// The board unit icon tables (side 0, side 1), cut from the unit pictures:
// icon = stack state * 27 + body (see get_unit_icon_board).
constexpr int NUM_BOARD_UNIT_ICONS = 81;
// The picture cells of the small parts of mouse01.lbm that the board map
// draws: night silhouettes, commander flags, status bars.
void cut_board_map_sprites();
