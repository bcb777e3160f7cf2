// The map view geometry: origin, zoom, hex and pixel conversions, scrolling
// and centring on the hex-world and board models.
#include "screens/map_view.h"

#include <cstring>

#include "modem/modem_game.h"
#include "shell/program_state.h"
#include "shell/waits.h"
#include "board/board_tables.h"
#include "board/unit_placement.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "screens/map_drawing.h"
#include "screens/map_hex_services.h"
#include "screens/overview_windows.h"
#include "screens/unit_panels.h"
#include "screens/view_origin.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/phases.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"

// Moves the map view and finds the hex under a pixel. Centring, zooming and scrolling each work
// out a new top-left hex, clamp it to the map and hand it to set_view_origin, then mostly ask for
// a full redraw. A straight scroll step instead shifts the back buffer, draws the freed edge and
// copies the view to the window. Hexes travel as column * 100 + row, so a row must stay below 100.
// Pixel lookup gathers up to three hexes whose boxes hold the point and takes the one with the
// nearest middle.
int map_width()
{
    return HexWorldMode ? gMapDesc.xsize : ScenarioData.x_hex;
}

int map_height()
{
    return HexWorldMode ? gMapDesc.ysize : ScenarioData.y_hex;
}

// The lower bound is applied last and wins when hi is below lo. With a map smaller than the view,
// clamp_int(3, 0, -4) gives 0, not -4.
static int clamp_int(int v, int lo, int hi)
{
    if (v > hi)
        v = hi;
    return v < lo ? lo : v;
}

void clamp_view_origin()
{
    int col = clamp_int(gViewLeftCol, 0, map_width() - view_cols());
    int row = clamp_int(gViewTopRow, 0, map_height() - view_rows());
    set_view_origin(col, row);
}

// Changes the caller's column and row in place. The tests against 0 come last, so a map 20 wide
// under a view 24 wide first gives -4 and then 0.
void clamp_centred_origin(int *column, int *row)
{
    int w = map_width(), h = map_height();
    if (gHalfZoom) {
        if (*column + HALF_VIEW_COLS >= w)
            *column = w - 25;
        if (*row + HALF_VIEW_ROWS >= h)
            *row = h - 13;
    } else {
        if (*column + gViewCols >= w)
            *column = w - gViewCols;
        if (*row + gViewRows >= h)
            *row = h - gViewRows;
    }
    if (*column < 0)
        *column = 0;
    if (*row < 0)
        *row = 0;
}

// With the origin at column 10, row 5 and a view of 12 by 10 hexes, the centre is (10 + 6) * 100 +
// 5 + 5 = 1610. set_view_center undoes this with the same halves.
int view_center_hex()
{
    return (gViewLeftCol + view_cols() / 2) * 100 + gViewTopRow + view_rows() / 2;
}

void set_view_center(int hex)
{
    gViewLeftCol = hex / 100 - view_cols() / 2;
    gViewTopRow = hex % 100 - view_rows() / 2;
    // The subtraction can leave the origin negative or too far right or down near the map's edges,
    // so the raw values must not be used before this clamp.
    clamp_view_origin();
}

void center_view_on_hex_or_unit(int hex, int unit)
{
    if (gNumUnits <= 0 || !gUnitDataTable)
        return;
    // With automatic selection off and no forced centring, the view stays where it is and is only
    // redrawn.
    if (!GameOptions.auto_select && !gForceCentre) {
        request_map_redraw(1);
        return;
    }
    trace_log(LOG_TRACE, "hexnum %d unitnum %d", hex, unit);
    // A valid unit overrides the hex passed in with its own position; any other unit number
    // becomes -1, so the panel step below is skipped.
    if (unit >= 0 && unit < gNumUnits)
        hex = gUnitDataTable[unit].hexnum;
    else
        unit = -1;
    int col = hex / 100, row = hex % 100;
    if (hex < 0 || col >= WORLD_COLS)
        return;
    // Centring never betrays a hidden unit.
    {
        const WorldHexCell &cell = gWorld[col][row];
        // Only the first unit of the cell is tested. If it belongs to the other side and is not
        // visible, the function returns with no move and no redraw, and an empty cell passes.
        int first = cell.num_units > 0 ? cell.units[0] : -1;
        if (first >= 0 && first < gNumUnits && gUnitDataTable[first].side != CurrentPlayer &&
            !unit_is_visible(first))
            return;
    }
    col -= view_cols() / 2;
    row -= view_rows() / 2;
    clamp_centred_origin(&col, &row);
    set_view_origin(col, row);
    if (unit >= 0) {
        CurrentUnitHex = hex;
        show_unit_in_panel(unit);
    }
    request_map_redraw(1);
}

// Serves both models: hex-world mode hands over to the function above with no unit, and the board
// path below works on world_map with its own limits.
void center_view_on_hex(int hex)
{
    if (HexWorldMode) {
        center_view_on_hex_or_unit(hex, -1);
        return;
    }
    if (!GameOptions.auto_select && !gForceCentre)
        return;
    // Centring never betrays a hidden unit.
    if (hex >= 0 && hex / 100 < BOARD_COLS && hex % 100 < BOARD_ROWS && get_hex_owner_board(hex, -1, -1) >= 0) {
        const BoardHexCell &cell = world_map[hex / 100][hex % 100];
        if (!unit_is_visible_board(cell.unit_num[0]))
            return;
    }
    // For hex 1520 and a view of 20 by 12 the origin is column 15 - 10 = 5 and row 20 + 1 - 6 =
    // 15. The limits used next are the ones scroll_map stores.
    int col = hex / 100 - gViewCols / 2;
    int row = hex % 100 + 1 - gViewRows / 2;
    col = clamp_int(col, 0, gViewMaxLeftCol);
    row = clamp_int(row, 0, gViewMaxTopRow);
    set_view_origin(col, row);
    request_map_redraw(1);
}

void toggle_zoom()
{
    // The centre must be read before the zoom flips and set again afterwards, so the same hex
    // stays in the middle unless the clamp shifts it.
    int centre = view_center_hex();
    gHalfZoom = !gHalfZoom;
    if (TopLevelWindow) {
        HMENU menu = GetMenu(TopLevelWindow);
        if (menu)
            CheckMenuItem(menu, 40132, MF_BYCOMMAND | (gHalfZoom ? MF_CHECKED : MF_UNCHECKED));
    }
    set_view_center(centre);
    request_map_redraw(1);
}

// ---- Pixel to hex ---------------------------------------------------------

static bool is_candidate(const WorldHexCell *cell, int mx, int my)
{
    // The box is wider than the hex on all sides, so neighbouring boxes overlap and one point can
    // match several hexes. At full zoom a cell at x 100 accepts 86 to 179, as both ends are
    // exclusive.
    if (gHalfZoom)
        return cell->half_screen_x - 8 < mx && mx < cell->half_screen_x + 35 + 5 &&
               cell->half_screen_y - 8 < my && my < cell->half_screen_y + 30 + 5;
    return cell->screen_x - 15 < mx && mx < cell->screen_x + 70 + 10 && cell->screen_y - 15 < my &&
           my < cell->screen_y + 60 + 10;
}

// Writes column and row pairs into candidates and returns the number of pairs, at most three, so
// the caller needs room for six ints.
int pixel_to_world_hex(int px, int py, int *candidates)
{
    int mx = px + gScrollPixelX, my = py + gScrollPixelY;
    int w = map_width(), h = map_height();
    int cols = view_cols(), rows = view_rows();
    int n = 0;
    for (int r = gViewTopRow; r <= gViewTopRow + rows; r++) {
        for (int c = gViewLeftCol; c <= gViewLeftCol + cols; c++) {
            // Column w and row h, one past the map, are let through as long as the world table has
            // them.
            if (c < 0 || r < 0 || c > w || r > h || c >= WORLD_COLS || r >= WORLD_ROWS)
                continue;
            if (!is_candidate(&gWorld[c][r], mx, my))
                continue;
            if (n >= 3) {
                KAZ_ASSERT(n < 3);
                return n;
            }
            candidates[2 * n] = c;
            candidates[2 * n + 1] = r;
            n++;
        }
    }
    // Column -1 and row -1 lie outside gWorld and are reached through world_screen_cell. They are
    // tried only while there is room for another pair.
    if (n < 3) {
        for (int r = 0; r <= gViewTopRow + rows - 1 && r < WORLD_ROWS; r++) {
            if (!is_candidate(world_screen_cell(-1, r), mx, my))
                continue;
            if (n >= 3) {
                KAZ_ASSERT(n <= 3);
                return n;
            }
            candidates[2 * n] = -1;
            candidates[2 * n + 1] = r;
            n++;
        }
        for (int c = 0; c <= gViewLeftCol + cols - 1 && c < WORLD_COLS; c++) {
            if (!is_candidate(world_screen_cell(c, -1), mx, my))
                continue;
            if (n >= 3) {
                KAZ_ASSERT(n <= 3);
                return n;
            }
            candidates[2 * n] = c;
            candidates[2 * n + 1] = -1;
            n++;
        }
    }
    return n;
}

// The candidates of the latest point_to_world_hex call that have no negative coordinate, packed as
// column * 100 + row; gNumQual says how many are valid.
int gQualHexes[3];
int gNumQual;

// Returns -1 when a hex is found and 0 when none is, in which case column and row are left
// untouched. The hex found may have a column or row of -1, so callers must check before indexing
// with it.
int point_to_world_hex(int px, int py, int *column, int *row)
{
    int cand[8];
    int n = pixel_to_world_hex(px, py, cand);
    gNumQual = 0;
    for (int i = 0; i < n && i < 3; i++)
        if (cand[2 * i] >= 0 && cand[2 * i + 1] >= 0)
            gQualHexes[gNumQual++] = cand[2 * i] * 100 + cand[2 * i + 1];
    if (n == 0)
        return 0;
    int mx = px + gScrollPixelX, my = py + gScrollPixelY;
    long best = -1;
    for (int i = 0; i < n; i++) {
        const WorldHexCell *cell = world_screen_cell(cand[2 * i], cand[2 * i + 1]);
        // Distances are compared squared, so no root is needed. A full-size cell at 100,100 has
        // its middle at 135,130, and the map point 140,140 is 25 + 100 = 125 from it.
        int rx = gHalfZoom ? cell->half_screen_x + 17 : cell->screen_x + 35;
        int ry = gHalfZoom ? cell->half_screen_y + 11 : cell->screen_y + 30;
        long d = long(mx - rx) * (mx - rx) + long(my - ry) * (my - ry);
        // On equal distance the later candidate wins.
        if (best < 0 || d <= best) {
            best = d;
            *column = cand[2 * i];
            *row = cand[2 * i + 1];
        }
    }
    return -1;
}

int hex_in_view(int hex)
{
    if (hex < 0)
        return 0;
    int column = hex / 100, row = hex % 100;
    int w = map_width(), h = map_height();
    if (column >= w || row >= h)
        return 0;
    // Both ends are inclusive: a view of 12 columns starting at 10 covers columns 10 to 21.
    return column >= gViewLeftCol && column <= gViewLeftCol + view_cols() - 1 && row >= gViewTopRow &&
           row <= gViewTopRow + view_rows() - 1;
}

// ---- Scrolling -------------------------------------------------------------

int scroll_map(void *, int direction)
{
    if (modem_chat_open())
        return -1;
    int w = map_width(), h = map_height();
    // The limits are worked out on each call, since map and view sizes depend on the mode, and
    // they stay in globals that board centring also reads.
    if (HexWorldMode) {
        gViewMaxLeftCol = w - view_cols();
        gViewMaxTopRow = h - view_rows();
    } else {
        gViewMaxLeftCol = w - gViewCols;
        gViewMaxTopRow = h - gViewRows;
    }
    int col = gViewLeftCol, row = gViewTopRow;
    switch (direction) {
    case 1: row--; break;
    case 2: row++; break;
    case 3: col++; break;
    case 4: col--; break;
    case 5: row--; col++; break;
    case 6: row++; col++; break;
    case 7: row--; col--; break;
    case 8: row++; col--; break;
    default: return -1;
    }
    // The editor may scroll one hex past the map on most sides, which brings the border hexes into
    // view.
    if (gEditMode) {
        col = clamp_int(col, -1, gViewMaxLeftCol + 1);
        int top = (gHalfZoom && !MenuBarShown) ? gViewMaxTopRow : gViewMaxTopRow + 1;
        row = clamp_int(row, -1, top);
    } else {
        col = clamp_int(col, 0, gViewMaxLeftCol);
        row = clamp_int(row, 0, gHalfZoom ? gViewMaxTopRow - 1 : gViewMaxTopRow);
    }
    // Compared after clamping, so a diagonal against one edge still slides along the other axis,
    // while a step with no effect skips the drawing and the delay.
    if (col == gViewLeftCol && row == gViewTopRow)
        return -1;
    // The origin must change before the step is drawn, because scroll_step picks the rows and
    // columns to draw from the new one.
    set_view_origin(col, row);
    if (gHalfZoom && HexWorldMode)
        set_zoomed_scroll_origin(col, row);
    // Straight steps reuse the shifted picture; diagonals ask for a full redraw.
    if (direction <= 4) {
        scroll_map_view_step(direction);
        request_overview_redraw(0);
    } else {
        request_map_redraw(1);
    }
    refresh_mouse_cursor();
    if (GameOptions.scroll_delay)
        busy_wait_ms(GameOptions.scroll_delay);
    return 0;
}

void scroll_map_by_key(int code)
{
    int direction = 0;
    // Each listed code maps to one of scroll_map's eight directions; any other code returns
    // without scrolling.
    switch (code) {
    case 0x4700: direction = 7; break;
    case 0x4800: direction = 1; break;
    case 0x4900: direction = 5; break;
    case 0x4B00: direction = 4; break;
    case 0x4D00: direction = 3; break;
    case 0x4F00: direction = 8; break;
    case 0x5000: direction = 2; break;
    case 0x5100: direction = 6; break;
    default: return;
    }
    scroll_map(hwndMain, direction);
}

// Moves the view rectangle of the back buffer by (dx, dy), rows in the
// order that never overwrites unread pixels.
static void shift_view_picture(int dx, int dy)
{
    if (!gScreenBuffer)
        return;
    int left = gMapViewX, top = gMapViewY;
    int right = gMapViewX + gMapViewW, bottom = gMapViewY + gMapViewH;
    // Only the part that stays inside the view after the shift is copied. The uncovered strip
    // keeps its old pixels until draw_band paints over it.
    int w = gMapViewW - (dx < 0 ? -dx : dx);
    int h = gMapViewH - (dy < 0 ? -dy : dy);
    if (w <= 0 || h <= 0)
        return;
    // For a shift of -54 with the view starting at 10, the source begins at 64 and lands at 10.
    int sx = dx >= 0 ? left : left - dx, tx = sx + dx;
    // Moving down copies the bottom row first. Within a row the two ranges may overlap, which
    // memmove allows.
    if (dy > 0) {
        for (int y = top + h - 1; y >= top; y--)
            std::memmove(gScreenBuffer + (y + dy) * 640 + tx, gScreenBuffer + y * 640 + sx, w);
    } else {
        for (int y = top - dy; y < top - dy + h; y++)
            std::memmove(gScreenBuffer + (y + dy) * 640 + tx, gScreenBuffer + y * 640 + sx, w);
    }
    (void)right;
    (void)bottom;
}

static void draw_band(int c0, int c1, int r0, int r1)
{
    int w = map_width(), h = map_height();
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++) {
            // Callers may pass bands that run past the map; hexes outside it are skipped here.
            if (c < 0 || r < 0 || c >= w || r >= h)
                continue;
            int x, y;
            draw_map_hex(c, r, &x, &y, gScreenBuffer);
        }
    // Border hexes are drawn only in the editor's hex-world view, and only when the band reaches
    // beyond the map.
    if (HexWorldMode && gEditMode && (c0 < 0 || r0 < 0 || c1 >= w || r1 >= h))
        draw_map_border_hexes(c0, r0, c1, r1, gScreenBuffer);
}

static void scroll_step(int direction, int row_px, int col_px, int cols, int rows)
{
    int extra = (gHalfZoom && !MenuBarShown) ? 1 : 0;
    // The origin is already the new one, so these bounds describe the view after the step, with
    // one or more spare columns on the right.
    int c0 = gViewLeftCol, c1 = gViewLeftCol + cols + 1;
    int r0 = gViewTopRow, r1 = gViewTopRow + rows - 1 + extra;
    switch (direction) {
    // The picture moves opposite to the view: going up a row pushes it down by row_px and frees
    // the top, where two rows are drawn.
    case 1:
        shift_view_picture(0, row_px);
        draw_band(c0, c1, gViewTopRow, gViewTopRow + 1);
        break;
    case 2:
        shift_view_picture(0, -row_px);
        // With the top row at 5 and 10 rows in view, this draws rows 12 to 14, and row 15 too when
        // extra is 1.
        draw_band(c0, c1, gViewTopRow + rows - 3, gViewTopRow + rows - 1 + extra);
        break;
    case 3:
        shift_view_picture(-col_px, 0);
        draw_band(gViewLeftCol + cols - 2, gViewLeftCol + cols + 1, r0, r1);
        break;
    case 4:
        shift_view_picture(col_px, 0);
        draw_band(gViewLeftCol, gViewLeftCol + 1, r0, r1);
        break;
    default:
        return;
    }
    // The board's tiles, grid and grey-out overlap their neighbours: a band
    // drawn over the shifted picture puts its hexes over neighbours that a
    // whole drawing puts over it, and leaves their edges behind. The board
    // draws every hex of the view again, in the whole drawing's order.
    if (!HexWorldMode)
        draw_band(c0, c1, r0, r1);
    // Units and labels go on after the hexes, which would otherwise cover them, and the copy to
    // the window comes last so that it shows the finished picture.
    if (gScreenBuffer) {
        draw_map_units(gScreenBuffer);
        draw_map_labels(gScreenBuffer);
    }
    blit_map_view();
}

void scroll_map_view_step(int direction)
{
    if (gHalfZoom) {
        scroll_map_view_step_half(direction);
        return;
    }
    // One row is two y_stagger high and one column is x_stagger wide; the shift must match this
    // spacing or the drawn band would not meet the moved picture.
    scroll_step(direction, 2 * tile_info.y_stagger, tile_info.x_stagger, gViewCols, gViewRows);
}

void scroll_map_view_step_half(int direction)
{
    // Half zoom uses fixed steps of 30 pixels per row and 27 per column instead of tile_info.
    scroll_step(direction, 30, 27, HALF_VIEW_COLS, HALF_VIEW_ROWS);
}
