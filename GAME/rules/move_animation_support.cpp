/*
 * Paints into gScreenBuffer for a unit in motion: one function puts its sprite at a free pixel
 * position, the other repaints the hexes near a given hex without it and reports the area touched.
 * Both do nothing while there is no screen buffer.
 */
#include "rules/move_animation_support.h"

#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "rules/rules_services.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/surfaces.h"
#include "shell/unit_sprites.h"

// The picture is still chosen from the unit's stored hexnum; only the position comes from x and y.
void draw_unit_sprite_at(int unit, int x, int y)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits || !gScreenBuffer)
        return;
    if (!unit_is_visible(unit))
        return;
    const UnitDataRecord &u = gUnitDataTable[unit];
    int picture, side, zoom, stacked, formation, size;
    get_unit_display_attributes(unit, u.hexnum / 100, u.hexnum % 100, &picture, &side, &zoom,
                                &stacked, &formation, &size);
    ClipRect clip = map_view_exclusive_clip();
    if (const BufferedSprite *s = unit_sprite_for(picture, side, zoom, stacked, formation, size))
        put_buffered_sprite(0, s, gScreenBuffer, x, y, 640, &clip);
}

// The caller sets the four bounds to -9999 for "none yet". Bounds already set are only widened, so
// one rectangle can gather several calls.
void redraw_hexes_around(int hex, int skip_unit, int *left, int *top, int *right, int *bottom)
{
    if (!gScreenBuffer)
        return;
    int c = hex / 100, r = hex % 100;
    // An unusable map size falls back to the full grid, which keeps the upper indexes within
    // gWorld.
    int cols = gMapDesc.xsize > 0 && gMapDesc.xsize <= WORLD_COLS ? gMapDesc.xsize : WORLD_COLS;
    int rows = gMapDesc.ysize > 0 && gMapDesc.ysize <= WORLD_ROWS ? gMapDesc.ysize : WORLD_ROWS;
    // Two hexes back and one forward, cut at the map edge: hex 1005 covers columns 8 to 11 and
    // rows 3 to 6.
    int c0 = c - 2 < 0 ? 0 : c - 2, r0 = r - 2 < 0 ? 0 : r - 2;
    int c1 = c + 1 >= cols ? cols - 1 : c + 1, r1 = r + 1 >= rows ? rows - 1 : r + 1;
    int w = gHalfZoom ? HALF_HEX_W : HEX_W, h = gHalfZoom ? HALF_HEX_H : HEX_H;
    for (int col = c0; col <= c1; col++)
        for (int row = r0; row <= r1; row++) {
            if (!hex_in_view(col * 100 + row))
                continue;
            int x, y;
            draw_world_hex(col, row, &x, &y, gScreenBuffer);
            if (*left == -9999 || x < *left)
                *left = x;
            if (*top == -9999 || y < *top)
                *top = y;
            if (*right == -9999 || x + w - 1 > *right)
                *right = x + w - 1;
            if (*bottom == -9999 || y + h - 1 > *bottom)
                *bottom = y + h - 1;
        }
    // Units need a second pass, since ground drawn later could cover a sprite that reaches into a
    // neighbouring hex.
    for (int col = c0; col <= c1; col++)
        for (int row = r0; row <= r1; row++) {
            if (!hex_in_view(col * 100 + row))
                continue;
            const WorldHexCell &cell = gWorld[col][row];
            for (int k = 0; k < cell.num_units && k < MAX_UNITS_PER_HEX; k++) {
                int u = cell.units[k];
                if (u < 0 || u == skip_unit)
                    continue;
                int x, y;
                draw_unit(u, gScreenBuffer, &x, &y, col, row, 0);
            }
        }
}
