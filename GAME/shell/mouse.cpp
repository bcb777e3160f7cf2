/*
 * Keeps the tables of mouse areas, draws the cursor in software and turns mouse positions into map
 * hexes and message bar hints. Mouse messages enter through mouse_window_hook, which records the
 * position and calls update_mouse_cursor; that picks a shape from the cursor mode or the areas,
 * draws it and refreshes the hint. Areas are tested in the coordinates of the window that got the
 * message, while the cursor is drawn in those of the main window. A sprite table has to be set
 * with SetupMouseShape and the cursor switched on with show_mouse_cursor before anything is drawn.
 */
#include "shell/mouse.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screens/screen_services.h"
#include "board/board_services.h"
#include "rules/rules_services.h"
#include "data/data_services.h"
#include "shell/blits.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/phases.h"
#include "shell/pictures.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"
#include "shell/view_state.h"

MouseClickArea s_mouse_click_areas[MAX_NUM_OF_MOUSE_CLICK_AREAS];
int NumOfMouseClickAreas;
MouseCursorArea gMouseCursorAreas[MAX_NUM_OF_MOUSE_CURSOR_AREAS];
int NumOfMouseCursorAreas;
MouseMsgBarArea gMouseMsgBarAreas[MAX_NUM_OF_MOUSE_MSG_BAR_AREAS];
int NumOfMouseMsgBarAreas;
MouseCursorShape gMouseCursors[MAX_NUM_OF_MOUSE_SPRITES];
int NumOfMouseCursors;

// Where the cursor is drawn, in main window coordinates.
int gMouseX = 320, gMouseY = 220;
// The same point in the client coordinates of the window that received the last move; area lookups
// use this pair.
int gLastMouseX, gLastMouseY;
int gMouseCursorOn;
SpriteDesc *gMouseCursorSprites;
uint8_t *gCursorSheet;
uint8_t *gCursorSheet2;
// Optional veto: returning 0 for an area index makes choose_cursor_shape act as if no area had
// been hit.
CursorAreaFilter gCursorAreaFilter;

// Software cursor state.
static int s_redraw_wanted;
static SpriteDesc *s_cursor_table;
static int s_cursor_sprite;
struct CursorRect {
    int x, y, w, h;
};
// The clipped rectangle of the last drawing, which describes the layout of s_save_under.
// s_last_rect_phase tells in which phase it was taken.
static CursorRect s_last_rect = {-1, -1, 0, 0};
static CursorRect s_prev_rect = {0, 0, 0, 0};
static int s_last_rect_phase = -1;
static HWND s_last_window;
// Pixels that lay under the cursor, packed in rows of the clipped width and not of 32. Drawing
// limits the cursor to 32 by 32 so that they fit.
static uint8_t s_save_under[32 * 32];
static int s_last_shape = 0;
// -1 is a real result, meaning no area was hit, so -2 is needed to make the first lookup differ
// from the remembered one.
static int s_last_area = -2;   // none chosen yet
static int s_last_hint = -2;

// ---- Areas ----------------------------------------------------------------

void add_mouse_click_area(int id, int x1, int y1, int x2, int y2, int flag, int, HWND window)
{
    // A full table is reported and the new area dropped.
    if (!(NumOfMouseClickAreas >= 0 && NumOfMouseClickAreas < MAX_NUM_OF_MOUSE_CLICK_AREAS)) {
        assert_failed(0, "NumOfMouseClickAreas <= MAX_NUM_OF_MOUSE_CLICK_AREAS", __FILE_NAME__,
                      __LINE__);
        return;
    }
    MouseClickArea &a = s_mouse_click_areas[NumOfMouseClickAreas++];
    a.x1 = (int16_t)x1;
    a.x2 = (int16_t)x2;
    a.y1 = (int16_t)y1;
    a.y2 = (int16_t)y2;
    a.id = (int16_t)id;
    a.active = 1;
    a.flag = (uint8_t)flag;
    a.window = window;
}

void add_mouse_cursor_area(HWND window, int shape_id, int x1, int y1, int x2, int y2)
{
    if (!(NumOfMouseCursorAreas >= 0 && NumOfMouseCursorAreas < MAX_NUM_OF_MOUSE_CURSOR_AREAS)) {
        assert_failed(0,
                      "NumOfMouseCursorAreas >= 0 && NumOfMouseCursorAreas <= "
                      "MAX_NUM_OF_MOUSE_CURSOR_AREAS",
                      __FILE_NAME__, __LINE__);
        return;
    }
    MouseCursorArea &a = gMouseCursorAreas[NumOfMouseCursorAreas++];
    a.window = window;
    a.x1 = (int16_t)x1;
    a.x2 = (int16_t)x2;
    a.y1 = (int16_t)y1;
    a.y2 = (int16_t)y2;
    a.shape = (int16_t)shape_id;
}

void add_mouse_msgbar_area(HWND window, int hint_id, int x1, int y1, int x2, int y2)
{
    if (!(NumOfMouseMsgBarAreas >= 0 && NumOfMouseMsgBarAreas < MAX_NUM_OF_MOUSE_MSG_BAR_AREAS)) {
        assert_failed(0,
                      "NumOfMouseMsgBarAreas >= 0 && NumOfMouseMsgBarAreas <= "
                      "MAX_NUM_OF_MOUSE_MSG_BAR_AREAS",
                      __FILE_NAME__, __LINE__);
        return;
    }
    MouseMsgBarArea &a = gMouseMsgBarAreas[NumOfMouseMsgBarAreas++];
    a.window = window;
    a.x1 = (int16_t)x1;
    a.x2 = (int16_t)x2;
    a.y1 = (int16_t)y1;
    a.y2 = (int16_t)y2;
    a.hint = (int16_t)hint_id;
}

// A full table is a valid count: only a count outside 0..size is reported.
void clear_mouse_click_areas()
{
    if (!(NumOfMouseClickAreas >= 0 && NumOfMouseClickAreas <= MAX_NUM_OF_MOUSE_CLICK_AREAS)) {
        assert_failed(0, "NumOfMouseClickAreas >= 0 && NumOfMouseClickAreas <= MAX_NUM_OF_MOUSE_CLICK_AREAS",
                      __FILE_NAME__, __LINE__);
        // Limits the count to the table size so that the memset below stays inside the array.
        NumOfMouseClickAreas = MAX_NUM_OF_MOUSE_CLICK_AREAS;
    }
    std::memset(s_mouse_click_areas, 0, sizeof(MouseClickArea) * NumOfMouseClickAreas);
    NumOfMouseClickAreas = 0;
}

void clear_mouse_cursor_areas()
{
    if (!(NumOfMouseCursorAreas >= 0 && NumOfMouseCursorAreas <= MAX_NUM_OF_MOUSE_CURSOR_AREAS)) {
        assert_failed(0, "NumOfMouseCursorAreas >= 0 && NumOfMouseCursorAreas <= MAX_NUM_OF_MOUSE_CURSOR_AREAS",
                      __FILE_NAME__, __LINE__);
        NumOfMouseCursorAreas = MAX_NUM_OF_MOUSE_CURSOR_AREAS;
    }
    std::memset(gMouseCursorAreas, 0, sizeof(MouseCursorArea) * NumOfMouseCursorAreas);
    NumOfMouseCursorAreas = 0;
    // Indices are handed out anew after this, so a remembered index could match a different area
    // and keep the wrong shape.
    s_last_area = -2;
}

int clear_mouse_msgbar_areas()
{
    // Taken before the count is checked, so the caller gets the count exactly as it was found.
    int old = NumOfMouseMsgBarAreas;
    if (!(NumOfMouseMsgBarAreas >= 0 && NumOfMouseMsgBarAreas <= MAX_NUM_OF_MOUSE_MSG_BAR_AREAS)) {
        assert_failed(0, "NumOfMouseMsgBarAreas >= 0 && NumOfMouseMsgBarAreas <= MAX_NUM_OF_MOUSE_MSG_BAR_AREAS",
                      __FILE_NAME__, __LINE__);
        NumOfMouseMsgBarAreas = MAX_NUM_OF_MOUSE_MSG_BAR_AREAS;
    }
    std::memset(gMouseMsgBarAreas, 0, sizeof(MouseMsgBarArea) * NumOfMouseMsgBarAreas);
    NumOfMouseMsgBarAreas = 0;
    return old;
}

// Both edges belong to the area: x1 = 10 and x2 = 19 cover ten columns.
template <typename Area>
static bool holds(const Area &a, int x, int y)
{
    return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2;
}

// The first match wins, so where areas of one window overlap, the one added earlier is found. A
// miss returns 0; index, when given, is then -1, which tells a miss from an area whose id is 0.
int find_mouse_click_area(int x, int y, HWND window, int *index)
{
    for (int i = 0; i < NumOfMouseClickAreas && i < MAX_NUM_OF_MOUSE_CLICK_AREAS; i++) {
        const MouseClickArea &a = s_mouse_click_areas[i];
        if (a.window == window && holds(a, x, y)) {
            if (index)
                *index = i;
            return a.id;
        }
    }
    if (index)
        *index = -1;
    return 0;
}

// Unlike the searches by point, a missing id counts as an error here and is reported before -1 is
// returned.
int find_click_area_index(int id)
{
    for (int i = 0; i < NumOfMouseClickAreas && i < MAX_NUM_OF_MOUSE_CLICK_AREAS; i++)
        if (s_mouse_click_areas[i].id == id)
            return i;
    not_implemented_message("window=%d", id);
    assert_failed(0, "i > 0", __FILE_NAME__, __LINE__);
    return -1;
}

// Works like the click area search, but a miss returns -1, which update_msgbar_hint takes as the
// order to clear the bar.
int find_mouse_msgbar_area(int x, int y, HWND window, int *index)
{
    for (int i = 0; i < NumOfMouseMsgBarAreas && i < MAX_NUM_OF_MOUSE_MSG_BAR_AREAS; i++) {
        const MouseMsgBarArea &a = gMouseMsgBarAreas[i];
        if (a.window == window && holds(a, x, y)) {
            if (index)
                *index = i;
            return a.hint;
        }
    }
    if (index)
        *index = -1;
    return -1;
}

// ---- Cursor shapes ------------------------------------------------------------

void reset_cursor_state()
{
    gMouseCursorOn = 0;
    gMouseX = 320;
    gMouseY = 220;
}

static void add_shape(int id, int sprite)
{
    if (!(NumOfMouseCursors >= 0 && NumOfMouseCursors < MAX_NUM_OF_MOUSE_SPRITES)) {
        assert_failed(0, "NumOfMouseCursors >= 0 && NumOfMouseCursors <= MAX_NUM_OF_MOUSE_SPRITES",
                      __FILE_NAME__, __LINE__);
        return;
    }
    MouseCursorShape &s = gMouseCursors[NumOfMouseCursors++];
    s.id = (int16_t)id;
    s.width = 32;
    s.height = 32;
    s.sprite = sprite;
}

// The shape table: 0 -> 0; 1-12 -> 0-11; 14 -> 12; 13, 16, 15 -> 0;
// 17 -> 14; 18 -> 15; then 17-38 -> 16-37 (first match wins).
static void build_shape_table()
{
    std::memset(gMouseCursors, 0, sizeof gMouseCursors);
    NumOfMouseCursors = 0;
    add_shape(0, 0);
    for (int i = 1; i <= 12; i++)
        add_shape(i, i - 1);
    add_shape(14, 12);
    add_shape(13, 0);
    add_shape(16, 0);
    add_shape(15, 0);
    add_shape(17, 14);
    add_shape(18, 15);
    // Ids 17 and 18 were added above, so find_cursor_shape stops at those entries and gives
    // sprites 14 and 15; the second pair is not reached. From 19 on the sprite is id - 1.
    for (int id = 17; id <= 38; id++)
        add_shape(id, id - 1);
}

// Loads both cursor sheets once per run and cuts the sprite table from the second. A repeated call
// is reported and changes nothing. The sprites are not put in use here; that takes
// SetupMouseShape.
int load_mouse_cursors()
{
    static int loaded;
    if (loaded) {
        system_message_box("Should not be calling load_mouse_cursors twice");
        return NumOfMouseCursors;
    }
    loaded = 1;
    char *path1 = find_data_file("mouse01.lbm", FT_PICS, 8);
    char *path2 = find_data_file("mouse02.lbm", FT_PICS, 8);
    std::free(gCursorSheet);
    std::free(gCursorSheet2);
    gCursorSheet = path1 ? load_partial_lbm(path1, 480, nullptr) : nullptr;
    gCursorSheet2 = path2 ? load_partial_lbm(path2, 480, nullptr) : nullptr;
    std::free(path1);
    std::free(path2);
    std::free(gMouseCursorSprites);
    gMouseCursorSprites = nullptr;
    // Without the second sheet the sprite table stays null, but the shape table is still built.
    if (gCursorSheet2)
        gMouseCursorSprites = cut_sprites_from_row(MAX_NUM_OF_MOUSE_SPRITES, gCursorSheet2, 104, 32, 32, 1);
    build_shape_table();
    return NumOfMouseCursors;
}

// Selects the table and sprite to draw from. The first record's count gives the size of the whole
// table, so the null test has to come first. The cursor is switched off as well and stays unseen
// until show_mouse_cursor.
void SetupMouseShape(int sprite, SpriteDesc *table)
{
    if (!table) {
        fatal_error(-1, "#18 error -- SetupMouseShape(1), empty sprite pointer", __FILE_NAME__,
                    __LINE__);
        return;
    }
    if (sprite < 0 || sprite >= table[0].count) {
        fatal_error(-1, "#19 error -- SetupMouseShape(1), empty sprite pointer", __FILE_NAME__,
                    __LINE__);
        return;
    }
    s_cursor_table = table;
    s_cursor_sprite = sprite;
    gMouseCursorOn = 0;
    s_redraw_wanted = 1;
}

// Changes the sprite within the table chosen by SetupMouseShape; calling it before that is a fatal
// error.
void ShapeCursor(int sprite)
{
    if (!s_cursor_table || sprite < 0 || sprite >= s_cursor_table[0].count) {
        fatal_error(-1, "#20 error -- ShapeCursor(1), mouse id > total", __FILE_NAME__, __LINE__);
        return;
    }
    s_cursor_sprite = sprite;
    s_redraw_wanted = 1;
}

void show_mouse_cursor()
{
    if (gMouseCursorOn)
        return;
    gMouseCursorOn = 1;
    s_redraw_wanted = 1;
    // Removes the Windows cursor, which would otherwise show together with the drawn one.
    if (GetCursor())
        SetCursor(nullptr);
}

// Writes a saved block back into a 640-wide buffer, every row.
static void restore_cursor_block(uint8_t *buffer, const CursorRect &r)
{
    for (int row = 0; row < r.h; row++)
        std::memcpy(buffer + (r.y + row) * SCREEN_WIDTH + r.x, s_save_under + row * r.w, r.w);
}

void hide_mouse_cursor()
{
    if (!gMouseCursorOn)
        return;
    gMouseCursorOn = 0;
    s_redraw_wanted = 0;
    const CursorRect &r = s_last_rect;
    // The saved pixels are put back only in the phase they were taken in, since after a change
    // they would stamp a piece of the old picture on the new one. A picture whose pixel at the
    // block's top left is 0 is left alone too.
    if (s_last_rect_phase == CurrentPhase && gScreenBuffer && r.w > 0 && r.h > 0 &&
        gScreenBuffer[r.y * SCREEN_WIDTH + r.x] != 0) {
        restore_cursor_block(gScreenBuffer, r);
        blit_screen_rect(r.x, r.y, r.w, r.h, r.x, r.y);
    }
}

// Returns the index of the first entry with this id, not the sprite number; -1 when there is none.
int find_cursor_shape(int shape_id)
{
    for (int i = 0; i < NumOfMouseCursors; i++)
        if (gMouseCursors[i].id == shape_id)
            return i;
    return -1;
}

// Returns an index into gMouseCursors. A non-zero cursor mode overrides the areas; otherwise the
// first area of the window under the mouse decides, and shape 0 is used where none is hit.
int choose_cursor_shape(HWND window)
{
    if (gMouseCursorMode) {
        int id = 0;
        switch (gMouseCursorMode) {
        case 2: id = 13; break;
        case 3: id = 16; break;
        case 4: id = 14; break;
        case 5: id = 15; break;
        case 6: id = gLoadSaveCursorShape; break;
        case 7: id = gScreenCursorShape; break;
        default: id = 0; break;
        }
        // Forgets the area, so that the first call after the mode ends looks the shape up again
        // instead of keeping the mode's shape.
        s_last_area = -2;
        int i = find_cursor_shape(id);
        s_last_shape = i < 0 ? 0 : i;
        return s_last_shape;
    }
    if (NumOfMouseCursorAreas == 0)
        return 0;
    int area = -1;
    for (int i = 0; i < NumOfMouseCursorAreas && i < MAX_NUM_OF_MOUSE_CURSOR_AREAS; i++) {
        const MouseCursorArea &a = gMouseCursorAreas[i];
        if (a.window == window && holds(a, gLastMouseX, gLastMouseY)) {
            area = i;
            break;
        }
    }
    if (area >= 0 && gCursorAreaFilter && gCursorAreaFilter(area) == 0)
        area = -1;
    // While the mouse stays in one area, or outside all of them, the last shape is reused without
    // a new search.
    if (area == s_last_area)
        return s_last_shape;
    s_last_area = area;
    int i = find_cursor_shape(area >= 0 ? gMouseCursorAreas[area].shape : 0);
    // An area that names an unknown shape falls back to shape 0, and to entry 0 if even that is
    // not in the table.
    if (i < 0)
        i = find_cursor_shape(0);
    s_last_shape = i < 0 ? 0 : i;
    return s_last_shape;
}

// Saves the pixels under the cursor, draws it, copies the result to the screen and then restores
// the buffer. The cursor is thus seen on the screen while the buffer keeps the plain picture for
// the next drawing.
void draw_software_cursor(uint8_t *buffer)
{
    if (ShuttingDown || !gMouseCursorOn || !s_redraw_wanted || !buffer)
        return;
    // Cleared before the remaining tests, so a request that cannot be drawn is dropped and not
    // tried again.
    s_redraw_wanted = 0;
    if (!s_cursor_table || s_cursor_sprite < 0 || s_cursor_sprite >= s_cursor_table[0].count)
        return;
    const SpriteDesc &sp = s_cursor_table[s_cursor_sprite];
    int x = gMouseX, y = gMouseY;
    if (x > SCREEN_WIDTH - 1 || y > SCREEN_HEIGHT - 1)
        return;
    // Clips the block to save to 32 by 32 and to the screen. At x = -5 a sprite 32 wide gives r.x
    // = 0 and r.w = 27.
    CursorRect r = {x, y, sp.w < 32 ? sp.w : 32, sp.h < 32 ? sp.h : 32};
    if (r.x < 0) {
        r.w += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        r.h += r.y;
        r.y = 0;
    }
    if (r.x + r.w > SCREEN_WIDTH)
        r.w = SCREEN_WIDTH - r.x;
    if (r.y + r.h > SCREEN_HEIGHT)
        r.h = SCREEN_HEIGHT - r.y;
    if (r.w <= 0 || r.h <= 0)
        return;
    s_last_rect = r;
    s_last_rect_phase = CurrentPhase;
    // Has to come before PutSprite, or the cursor itself would be saved as background.
    for (int row = 0; row < r.h; row++)
        std::memcpy(s_save_under + row * r.w, buffer + (r.y + row) * SCREEN_WIDTH + r.x, r.w);
    // Takes the unclipped position, so that a sprite hanging over the left or top edge is not
    // shifted inward.
    PutSprite(s_cursor_sprite, s_cursor_table, buffer, x, y, nullptr, __FILE_NAME__, __LINE__);
    // One blit covers the old and the new place, which wipes the old cursor and shows the new one
    // in a single step. Moving from x = 100 to x = 110 with a width of 32 copies columns 100 to
    // 141.
    int left = s_prev_rect.x < r.x ? s_prev_rect.x : r.x;
    int top = s_prev_rect.y < r.y ? s_prev_rect.y : r.y;
    int right = (s_prev_rect.x > r.x ? s_prev_rect.x : r.x) + r.w;
    int bottom = (s_prev_rect.y > r.y ? s_prev_rect.y : r.y) + r.h;
    if (right > SCREEN_WIDTH)
        right = SCREEN_WIDTH;
    if (bottom > SCREEN_HEIGHT)
        bottom = SCREEN_HEIGHT;
    if (buffer == gScreenBuffer)
        blit_screen_rect(left, top, right - left, bottom - top, left, top);
    // Done after the blit, so the cursor has reached the screen before it leaves the buffer.
    restore_cursor_block(buffer, r);
    s_prev_rect = r;
}

void last_cursor_rect(int *x, int *y, int *w, int *h)
{
    *x = s_last_rect.x;
    *y = s_last_rect.y;
    *w = s_last_rect.w;
    *h = s_last_rect.h;
}

// Runs the whole cursor step: shape, drawing, then hint. A null window stands for the one of the
// previous call.
void update_mouse_cursor(HWND window, uint8_t *buffer)
{
    if (ShuttingDown)
        return;
    SetCursor(nullptr);
    if (!window)
        window = s_last_window;
    int shape = choose_cursor_shape(window);
    // These tests keep ShapeCursor from raising its fatal error when no table is set or the table
    // has fewer sprites than the shape list expects.
    if (shape >= 0 && shape < NumOfMouseCursors && s_cursor_table &&
        gMouseCursors[shape].sprite < s_cursor_table[0].count)
        ShapeCursor(gMouseCursors[shape].sprite);
    // The position may have changed although the shape has not, so a drawing is requested in every
    // case.
    s_redraw_wanted = 1;
    draw_software_cursor(buffer);
    s_last_window = window;
    update_msgbar_hint(window, gLastMouseX, gLastMouseY);
}

void refresh_mouse_cursor()
{
    if (ShuttingDown)
        return;
    update_mouse_cursor(s_last_window, gScreenBuffer);
}

// Returns the hit-test result for WM_NCHITTEST and 0 for other messages, mouse moves included.
LRESULT mouse_window_hook(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCHITTEST) {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        // The drawn cursor is switched on only over the client area, not over borders, caption or
        // menu.
        if (r == HTCLIENT)
            show_mouse_cursor();
        return r;
    }
    if (message == WM_MOUSEMOVE) {
        gLastMouseX = (int)(uint16_t)LOWORD(lparam);
        gLastMouseY = (int)(uint16_t)HIWORD(lparam);
        // Moves over a child window arrive in its own coordinates and are converted for drawing;
        // gLastMouseX and gLastMouseY keep the unconverted values for the area search.
        POINT p = {gLastMouseX, gLastMouseY};
        if (window && TopLevelWindow && window != TopLevelWindow)
            MapWindowPoints(window, TopLevelWindow, &p, 1);
        gMouseX = p.x;
        gMouseY = p.y;
        update_mouse_cursor(window, gScreenBuffer);
    }
    return 0;
}

// ---- Map points ---------------------------------------------------------------

// Pixel origin of a map hex on the model in play; false outside the map.
static bool hex_origin(int c, int r, int *ox, int *oy)
{
    if (HexWorldMode) {
        // A map size that is unset or larger than the array is replaced by the array's size, so
        // the indices below stay in range.
        int cols = gMapDesc.xsize > 0 && gMapDesc.xsize <= WORLD_COLS ? gMapDesc.xsize : WORLD_COLS;
        int rows = gMapDesc.ysize > 0 && gMapDesc.ysize <= WORLD_ROWS ? gMapDesc.ysize : WORLD_ROWS;
        if (c < 0 || r < 0 || c >= cols || r >= rows)
            return false;
        *ox = gWorld[c][r].screen_x - 5;
        *oy = gWorld[c][r].screen_y - 5;
        return true;
    }
    int cols = ScenarioData.x_hex > 0 && ScenarioData.x_hex <= BOARD_COLS ? ScenarioData.x_hex : BOARD_COLS;
    int rows = ScenarioData.y_hex > 0 && ScenarioData.y_hex <= BOARD_ROWS ? ScenarioData.y_hex : BOARD_ROWS;
    if (c < 0 || r < 0 || c >= cols || r >= rows)
        return false;
    *ox = world_map[c][r].scr_x;
    *oy = world_map[c][r].scr_y;
    return true;
}

// All four edges are excluded. An invalid hex gives false, which lets the caller pass its starting
// value of -1, -1.
static bool tile_holds(int c, int r, int px, int py)
{
    int ox, oy;
    return hex_origin(c, r, &ox, &oy) && ox < px && px < ox + tile_info.tile_width && oy < py &&
           py < oy + tile_info.tile_height;
}

// Finds the hex under a screen point in two steps: first a tile rectangle holding the point, then
// the nearby hex whose centre is close enough. Returns -1 for a hit and 0 for a miss; on a miss
// column and row are not written.
int screen_to_map_hex(int x, int y, int *column, int *row)
{
    static int s_last_c = -1, s_last_r = -1;
    int px = x + gScrollPixelX, py = y + gScrollPixelY;
    int c = -1, r = -1;
    // The hex of the last call is tried first, which spares the scan of the view while the mouse
    // stays within one tile.
    if (tile_holds(s_last_c, s_last_r, px, py)) {
        c = s_last_c;
        r = s_last_r;
    } else {
        // The break leaves only the inner loop; the test of c ends the outer one.
        for (int rr = gViewTopRow; rr < gViewTopRow + gViewRows && c < 0; rr++)
            for (int cc = gViewLeftCol; cc < gViewLeftCol + gViewCols; cc++)
                if (tile_holds(cc, rr, px, py)) {
                    c = cc;
                    r = rr;
                    break;
                }
    }
    if (c < 0)
        return 0;
    s_last_c = c;
    s_last_r = r;
    // The point may lie in a corner of the rectangle that belongs to a neighbour, so the found hex
    // is tried first and then six around it. The first centre within the radius wins.
    static const int kTry[7][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {0, -1}, {1, -1}};
    int radius = tile_info.y_stagger;
    for (const auto &d : kTry) {
        int ox, oy;
        if (!hex_origin(c + d[0], r + d[1], &ox, &oy))
            continue;
        int dx = px - (ox + tile_info.tile_width / 2), dy = py - (oy + tile_info.tile_height / 2);
        // Compares squares, which needs no root: with a radius of 20, dx = 12 and dy = 15 give
        // 369, which is within 400.
        if (dx * dx + dy * dy <= radius * radius) {
            *column = c + d[0];
            *row = r + d[1];
            return -1;
        }
    }
    *column = c;
    *row = r;
    return -1;
}

// Chooses a hint id from the hex under the mouse, its first listed unit and the currently selected
// unit.
int map_hover_hint(int x, int y)
{
    int c, r;
    if (!screen_to_map_hex(x, y, &c, &r))
        return gEditMode ? 1015 : 1010;
    // Hexes are numbered column * 100 + row, so column 12, row 7 is 1207; the units' hexnum is
    // compared with this below.
    int hex = c * 100 + r;
    int unit = -1, side = -1, visible = 0;
    if (HexWorldMode) {
        const WorldHexCell &cell = gWorld[c][r];
        if (cell.num_units > 0 && gUnitDataTable && cell.units[0] >= 0 && cell.units[0] < gNumUnits) {
            unit = cell.units[0];
            side = gUnitDataTable[unit].side;
            visible = unit_is_visible(unit);
        }
    } else {
        const BoardHexCell &cell = world_map[c][r];
        if (cell.num_units_stacked > 0 && cell.unit_num[0] >= 0 && cell.unit_num[0] < NumOfUnitsOnBoard) {
            unit = cell.unit_num[0];
            side = s_unit_data[unit].player;
            visible = unit_is_visible_board(unit);
        }
    }
    if (unit < 0)
        return 1013;
    // An unseen unit of the other side gives the same hint as an empty hex, so the message bar
    // does not betray it.
    if (side != CurrentPlayer)
        return visible ? 1016 : 1013;
    if (CurrentUnit < 0)
        return 1010;
    int current_hex = -1;
    if (HexWorldMode && gUnitDataTable && CurrentUnit < gNumUnits)
        current_hex = gUnitDataTable[CurrentUnit].hexnum;
    else if (!HexWorldMode && CurrentUnit < NumOfUnitsOnBoard)
        current_hex = s_unit_data[CurrentUnit].hexnum;
    if (hex == current_hex)
        return 1017;
    // In this mode the hint does not depend on whether the unit may enter; only the board model
    // asks can_unit_enter_hex.
    if (HexWorldMode)
        return 1015;
    return can_unit_enter_hex(CurrentUnit, hex) == 1 ? 1015 : 1014;
}

void update_msgbar_hint(HWND window, int x, int y)
{
    int index;
    int id = find_mouse_msgbar_area(x, y, window, &index);
    // 1010 marks the map area, whose hint depends on the hex and is worked out anew on each call.
    if (id == 1010)
        id = map_hover_hint(x, y);
    // Skips rewriting the bar while the hint is unchanged. The start value -2 matches no hint, so
    // even a first result of -1 clears the bar.
    if (id == s_last_hint)
        return;
    s_last_hint = id;
    if (id == -1)
        clear_message_bar(hwndMessage);
    else
        show_area_help_text(hwndMessage, id);
}
