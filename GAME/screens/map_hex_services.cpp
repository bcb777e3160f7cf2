// The hex positions and the view clamp the shell draws through; the board
// model's units and overlays are drawn in board_map_drawing.cpp.
#include "screens/map_hex_services.h"

#include "board/board_tables.h"
#include "data/world_grid.h"
#include "screens/map_view.h"
#include "screens/view_origin.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/sprites.h"
#include "shell/tile_geometry.h"

// Turns hex columns and rows into view positions by subtracting the scroll offset from each cell's
// stored picture position, taken from the world cells in hex-world mode and from the board table
// otherwise. It also clamps rectangles to the map's clip rectangle.
void hex_to_screen_pos(int column, int row, int *x, int *y)
{
    if (HexWorldMode) {
        const WorldHexCell *cell = world_screen_cell(column, row);
        int sx = cell ? cell->screen_x : 0, sy = cell ? cell->screen_y : 0;
        *x = sx - gScrollPixelX - 5;
        *y = sy - gScrollPixelY - 5;
        return;
    }
    // A hex off the board is placed at picture position 0,0, so the outputs are still set and
    // world_map is not indexed out of range.
    if (column < 0 || column >= BOARD_COLS || row < 0 || row >= BOARD_ROWS) {
        *x = -gScrollPixelX;
        *y = -gScrollPixelY;
        return;
    }
    *x = world_map[column][row].scr_x - gScrollPixelX;
    *y = world_map[column][row].scr_y - gScrollPixelY;
}

void get_hex_screen_pos(int column, int row, int *x, int *y)
{
    *x = 0;
    *y = 0;
    hex_to_screen_pos(column, row, x, y);
}

void clamp_rect_to_map_view(int *left, int *top, int *right, int *bottom)
{
    int l = gMapClipRect.left, t = gMapClipRect.top;
    int r = gMapClipRect.right, b = gMapClipRect.bottom;
    *left = *left < l ? l : (*left > r ? r : *left);
    *right = *right < l ? l : (*right > r ? r : *right);
    *top = *top < t ? t : (*top > b ? b : *top);
    *bottom = *bottom < t ? t : (*bottom > b ? b : *bottom);
    // Both ends are clamped to the same range, so an ordered rectangle stays ordered; one wholly
    // past the right edge shrinks to zero width there.
    KAZ_ASSERT((*left) <= (*right));
    KAZ_ASSERT((*top) <= (*bottom));
}
