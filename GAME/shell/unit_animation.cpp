/*
 * Slides a unit's picture from one hex to the next inside the screen buffer, copying a small
 * rectangle around it to the window at each frame. A public entry picks full or half size, the
 * shared routine works out the two end positions, build_move_points lays the path between them,
 * and the hexes around the start are redrawn without the unit. Each frame then saves the ground,
 * draws the unit, shows it, waits and puts the ground back. The redraw must come before the first
 * save, or the unit's old picture would be saved and restored along with the ground.
 */
#include "shell/unit_animation.h"

#include <cstdlib>

#include "shell/waits.h"
#include "screens/screen_services.h"
#include "board/board_services.h"
#include "shell/view_state.h"
#include "rules/rules_services.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/screen_buffers.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"

MoveFrameHook gMoveFrameHook;

// Appends at *num_of, so the caller sets the count to zero for a new path. The points need not hit
// the end: from (0, 0) to (16, 8) they are (0,0), (4,0), (8,0), (12,4) and (16,4), which is why
// animate_move draws a last frame at the exact target.
void build_move_points(int x0, int y0, int x1, int y1, int *xs, int *ys, int *num_of)
{
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x1 >= x0 ? 4 : -4, sy = y1 >= y0 ? 4 : -4;
    int error = 0, x = x0, y = y0;
    bool x_major = dy < dx;
    int major = x_major ? dx : dy, minor = x_major ? dy : dx;
    // Rounds the distance up to whole 4-pixel steps and adds the start point: a major distance of
    // 8 gives 3 points, 9 or 10 gives 4, and 0 gives the start alone. The last point can lie up to
    // 3 pixels past the end.
    int n = major + 4 < 1 ? 0 : (major + 7) / 4;
    for (int i = 0; i < n; i++) {
        // On a full table the points stored so far stay valid and the count stays at the limit, so
        // the caller still animates the first part of the path.
        if (!(*num_of < MAX_MOVING_POINTS)) {
            assert_failed(0, "*num_of < MAX_MOVING_POINTS", __FILE_NAME__, __LINE__);
            return;
        }
        xs[*num_of] = x;
        ys[*num_of] = y;
        (*num_of)++;
        // The error gathers the minor distance at each step; once it exceeds the major distance,
        // the minor axis moves by 4 pixels too.
        error += minor;
        if (x_major) {
            x += sx;
            if (error > major) {
                error -= major;
                y += sy;
            }
        } else {
            y += sy;
            if (error > major) {
                error -= major;
                x += sx;
            }
        }
    }
}

// Draws the moving unit at (x, y) on the model in play.
static void draw_moving_unit(int unit, int x, int y)
{
    if (HexWorldMode)
        draw_unit_sprite_at(unit, x, y);
    else
        draw_board_unit_at(unit, x, y);
}

// Copies the rectangle around a frame, inside the map view, to the window.
static void show_frame_rect(int x, int y, int w, int h)
{
    int l = x - 3, t = y - 3, r = x + w, b = y + h;
    // The clamped corners are inclusive, hence the + 1 in the sizes below; a rectangle wholly
    // outside the view comes back reversed and is skipped.
    clamp_rect_to_map_view(&l, &t, &r, &b);
    if (r >= l && b >= t)
        blit_screen_rect(l, t, r - l + 1, b - t + 1, l, t);
}

// Runs the whole animation before it returns and handles no window messages meanwhile. The result
// is 0 on every path, so a caller can't tell a skipped animation from a finished one.
static int animate_move(int from_hex, int to_hex, int unit, int half)
{
    if (HexWorldMode ? !unit_is_visible(unit) : !unit_is_visible_board(unit))
        return 0;
    if (!gScreenBuffer)
        return 0;
    int w = half ? HALF_HEX_W : tile_info.tile_width;
    int h = half ? HALF_HEX_H : tile_info.tile_height;
    // One ground buffer for each size, kept between calls and replaced only when the tile size
    // outgrows it. The size is stored along with the pointer so that a failed allocation is tried
    // again next time.
    static uint8_t *s_block[2];
    static int s_block_size[2];
    int need = (w + 4) * (h + 4);
    if (!s_block[half] || s_block_size[half] < need) {
        std::free(s_block[half]);
        s_block[half] = static_cast<uint8_t *>(std::malloc(need));
        s_block_size[half] = s_block[half] ? need : 0;
        if (!s_block[half])
            return 0;
    }
    uint8_t *block = s_block[half];

    int x0, y0, x1, y1;
    if (half) {
        hex_to_screen_zoomed(from_hex / 100, from_hex % 100, &x0, &y0);
        hex_to_screen_zoomed(to_hex / 100, to_hex % 100, &x1, &y1);
    } else {
        get_hex_screen_pos(from_hex / 100, from_hex % 100, &x0, &y0);
        get_hex_screen_pos(to_hex / 100, to_hex % 100, &x1, &y1);
        // On the board model at full size, both ends are shifted by the unit's place in its stack,
        // so the slide starts and ends where the stacked unit is drawn.
        if (!HexWorldMode) {
            unit_stack_draw_offset_board(unit, &x0, &y0);
            unit_stack_draw_offset_board(unit, &x1, &y1);
        }
    }
    int xs[MAX_MOVING_POINTS], ys[MAX_MOVING_POINTS], count = 0;
    build_move_points(x0, y0, x1, y1, xs, ys, &count);

    int left = -9999, top = -9999, right = -9999, bottom = -9999;
    if (HexWorldMode || half)
        redraw_hexes_around(from_hex, unit, &left, &top, &right, &bottom);
    else
        board_redraw_around_hex(from_hex, unit, &left, &top, &right, &bottom);

    // An anim_step of 0 shows every point, 4 pixels apart; 1 shows every third, 12 pixels apart; 2
    // every fifth.
    int step = 2 * GameOptions.anim_step + 1;
    for (int i = 0; i < count; i += step) {
        // The saved block has a margin of 2 pixels on each side, which is the w + 4 by h + 4 the
        // buffer was sized for. Clipping can only shrink it: at x = 0 it starts at column 0 and is
        // 2 narrower.
        int bx = xs[i] - 2, by = ys[i] - 2, bw = w + 4, bh = h + 4;
        if (bx < 0) {
            bw += bx;
            bx = 0;
        }
        if (by < 0) {
            bh += by;
            by = 0;
        }
        if (bx + bw > 637)
            bw = 637 - bx;
        if (by + bh > 477)
            bh = 477 - by;
        // A frame whose block is clipped away has nothing to save, and the same flag keeps a stale
        // block from being put back.
        bool saved = bw > 0 && bh > 0;
        if (saved)
            grab_rect(bx, block, gScreenBuffer, by, bw, bh);
        draw_moving_unit(unit, xs[i], ys[i]);
        if (gMoveFrameHook)
            gMoveFrameHook(xs[i], ys[i]);
        show_frame_rect(xs[i], ys[i], w, h);
        busy_wait_ms(GameOptions.move_delay);
        if (saved)
            restore_block_to_screen(block, bw, bh, bx, by);
    }
    // Drawn without saving the ground, so the unit stays in the screen buffer at its exact target.
    draw_moving_unit(unit, x1, y1);
    show_frame_rect(x1, y1, w, h);
    refresh_mouse_cursor();
    return 0;
}

int animate_unit_move(int from_hex, int to_hex, int unit)
{
    if (HexWorldMode && gHalfZoom)
        return animate_unit_move_half(from_hex, to_hex, unit);
    return animate_move(from_hex, to_hex, unit, 0);
}

int animate_unit_move_half(int from_hex, int to_hex, int unit)
{
    return animate_move(from_hex, to_hex, unit, 1);
}

// -9999 marks a bound not set yet. Right and bottom are inclusive: x = 100 with w = 40 gives 139.
static void widen(int *left, int *top, int *right, int *bottom, int x, int y, int w, int h)
{
    if (*left == -9999 || x < *left)
        *left = x;
    if (*top == -9999 || y < *top)
        *top = y;
    if (*right == -9999 || x + w - 1 > *right)
        *right = x + w - 1;
    if (*bottom == -9999 || y + h - 1 > *bottom)
        *bottom = y + h - 1;
}

void board_redraw_around_hex(int hex, int moving_unit, int *left, int *top, int *right,
                             int *bottom)
{
    if (!gScreenBuffer)
        return;
    // A hex number is column * 100 + row. Hex 305 is column 3, row 5, so the block covers columns
    // 1 to 5 and rows 3 to 7, cut at the map's edges.
    int c = hex / 100, r = hex % 100;
    int c0 = c - 2 < 0 ? 0 : c - 2, r0 = r - 2 < 0 ? 0 : r - 2;
    int cols = ScenarioData.x_hex > 0 && ScenarioData.x_hex <= BOARD_COLS ? ScenarioData.x_hex : BOARD_COLS;
    int rows = ScenarioData.y_hex > 0 && ScenarioData.y_hex <= BOARD_ROWS ? ScenarioData.y_hex : BOARD_ROWS;
    int c1 = c + 2 >= cols ? cols - 1 : c + 2, r1 = r + 2 >= rows ? rows - 1 : r + 2;
    // All ground is drawn before the overlays and units, so a neighbouring tile can't paint over a
    // unit that reaches beyond its own hex.
    for (int pass = 0; pass < 2; pass++)
        for (int col = c0; col <= c1; col++)
            for (int row = r0; row <= r1; row++) {
                if (!hex_in_view(col * 100 + row))
                    continue;
                const BoardHexCell &cell = world_map[col][row];
                int x, y;
                hex_to_screen_pos(col, row, &x, &y);
                if (pass == 0) {
                    int t = cell.tile < 0 ? 0 : cell.tile;
                    int page = t / BOARD_HEX_SPRITES_PER_PAGE;
                    if (page < NUM_BOARD_HEX_PAGES && gBoardHexSprites[page])
                        PutSprite(t % BOARD_HEX_SPRITES_PER_PAGE, gBoardHexSprites[page],
                                  gScreenBuffer, x, y, &gMapClipRect, __FILE_NAME__, __LINE__);
                    // Terrain modifiers count from 1, with 0 for none, while the sprites count
                    // from 0.
                    int m = cell.terrain_mod;
                    if (m > 0 && m <= NUM_TERRAIN_MOD_SPRITES && gTerrainModSprites)
                        PutSprite(m - 1, gTerrainModSprites, gScreenBuffer, x, y, &gMapClipRect,
                                  __FILE_NAME__, __LINE__);
                    draw_board_hex_side_marks(col * 100 + row, gScreenBuffer, x, y);
                    widen(left, top, right, bottom, x, y, tile_info.tile_width,
                          tile_info.tile_height);
                } else {
                    draw_hex_overlays_board(col * 100 + row, gScreenBuffer, col, row, x, y);
                    for (int k = 0; k < cell.num_units_stacked && k < 2; k++) {
                        int u = cell.unit_num[k];
                        if (u < 0 || u == moving_unit || !unit_is_visible_board(u))
                            continue;
                        int ux, uy;
                        draw_unit_in_hex_board(u, gScreenBuffer, &ux, &uy, col, row, 0);
                    }
                }
            }
}

void draw_board_unit_at(int unit, int x, int y)
{
    if (!(unit < NumOfUnitsOnBoard)) {
        assert_failed(0, "unit_num < NumOfUnitsOnBoard", __FILE_NAME__, __LINE__);
        return;
    }
    if (unit_is_visible_board(unit))
        draw_board_unit_icon(unit, gScreenBuffer, x, y);
}
