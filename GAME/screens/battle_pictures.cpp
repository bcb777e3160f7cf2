// The battle screen's sprite tables: screen parts from "scrnpart.lbm", the map
// overlays and the unit panels' portraits; the frame and button-face drawers.
#include "screens/battle_pictures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "screens/board_map_drawing.h"
#include "screens/map_drawing.h"
#include "screens/map_view.h"
#include "screens/screen_windows.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/mouse.h"
#include "shell/pictures.h"
#include "shell/screen_buffers.h"
#include "shell/surfaces.h"
#include "shell/system_message_box.h"

SpriteDesc gScreenPartSprites[MAX_SCREEN_PART_SPRITES];
SpriteDesc gSmallButtonSprites[NUM_SMALL_BUTTON_SPRITES];
int gNumSmallButtonSprites;
int gNumScreenPartSprites;
static int gScreenPartsLoaded;

// Starts the overlay table afresh, so it can be called again without running past its end. The two
// outline sprites are found by the index that define_sprite returns, the others by their place in
// the table.
void cut_map_overlay_sprites()
{
    gNumMapOverlaySprites = 0;
    define_sprite(gMapOverlaySprites, &gNumMapOverlaySprites, 455, 136, 70, 60, 1, MAX_MAP_OVERLAY_SPRITES);
    define_sprite(gMapOverlaySprites, &gNumMapOverlaySprites, 530, 136, 70, 60, 1, MAX_MAP_OVERLAY_SPRITES);
    define_sprite(gMapOverlaySprites, &gNumMapOverlaySprites, 181, 169, 24, 13, 1, MAX_MAP_OVERLAY_SPRITES);
    define_sprite(gMapOverlaySprites, &gNumMapOverlaySprites, 0, 222, 27, 19, 1, MAX_MAP_OVERLAY_SPRITES);
    gHexOutlineSprite =
        define_sprite(gMapOverlaySprites, &gNumMapOverlaySprites, 290, 137, 71, 61, 1, MAX_MAP_OVERLAY_SPRITES);
    gHalfHexOutlineSprite =
        define_sprite(gMapOverlaySprites, &gNumMapOverlaySprites, 370, 164, 36, 31, 1, MAX_MAP_OVERLAY_SPRITES);
    // A failed relocation clears the pixel pointers, so that a drawer testing them skips the
    // sprite instead of reading from a stale address.
    if (relocate_sprites(gNumMapOverlaySprites, gMapOverlaySprites, gCursorSheet) != 0)
        for (int i = 0; i < gNumMapOverlaySprites; i++)
            gMapOverlaySprites[i].pixels = nullptr;
    half_tile_info = TileInfo{35, 30, HALF_VIEW_COLS, HALF_VIEW_ROWS, 27, 15, 8, 15};
    cut_smoke_sprites();
}

// Only describes the cells; the pixels are attached later by relocate_sprites. The order is the
// index: 0 and 1 the wide top strips, 2 to 7, 8 to 11, 12 and 13, 14 to 19 and 20 to 25 the
// regular rows, 26 to 31 the icons. Additions belong at the end, or every later index moves.
static void define_parts()
{
    SpriteDesc *t = gScreenPartSprites;
    int *n = &gNumScreenPartSprites;
    const int cap = MAX_SCREEN_PART_SPRITES;
    *n = 0;
    define_sprite(t, n, 0, 0, 320, 72, 0, cap);
    define_sprite(t, n, 320, 0, 320, 72, 0, cap);
    for (int i = 0; i < 6; i++)
        define_sprite(t, n, 69 * i, 95, 69, 58, 0, cap);
    for (int i = 0; i < 4; i++)
        define_sprite(t, n, 145 * i, 153, 145, 60, 0, cap);
    for (int i = 0; i < 2; i++)
        define_sprite(t, n, 145 * i, 213, 145, 60, 0, cap);
    for (int i = 0; i < 6; i++)
        define_sprite(t, n, 75 * i, 273, 75, 34, 0, cap);
    for (int i = 0; i < 6; i++)
        define_sprite(t, n, 74 * i, 307, 74, 25, 0, cap);
    // The icons stand in two columns of three whose rows differ in height by a pixel, so they are
    // listed rather than computed.
    static const int16_t kIcons[][4] = {{552, 95, 28, 18}, {552, 113, 28, 17}, {552, 130, 28, 17},
                                        {580, 95, 28, 18}, {580, 113, 28, 17}, {580, 130, 28, 17}};
    for (const auto &c : kIcons)
        define_sprite(t, n, c[0], c[1], c[2], c[3], 0, cap);
    // Index 32 on: bar frames, slices, stars, supply and engagement marks.
    define_sprite(t, n, 608, 95, 3, 52, 0, cap);
    define_sprite(t, n, 611, 95, 3, 52, 0, cap);
    define_sprite(t, n, 614, 95, 3, 1, 0, cap);
    define_sprite(t, n, 617, 95, 3, 1, 0, cap);
    define_sprite(t, n, 620, 95, 3, 1, 0, cap);
    define_sprite(t, n, 628, 95, 4, 1, 0, cap);
    define_sprite(t, n, 624, 95, 4, 1, 0, cap);
    for (int x : {478, 496, 516, 534})
        define_sprite(t, n, x, 95, 18, 10, 1, cap);
    for (int x : {614, 619, 627, 632})
        define_sprite(t, n, x, 96, 5, 12, 1, cap);
    define_sprite(t, n, 415, 96, 8, 8, 1, cap);
    define_sprite(t, n, 423, 96, 8, 8, 1, cap);
    // Index 49 on: the bottom-row strips.
    static const int16_t kStrips[][4] = {{3, 50, 111, 23},  {114, 50, 80, 23},  {194, 72, 257, 23},
                                         {451, 50, 194, 23}, {3, 50, 191, 23},   {194, 449, 257, 23},
                                         {451, 50, 114, 23}, {566, 50, 80, 23}};
    // Some strips overlap on purpose of their widths: index 53 covers the 191 pixels that 49 and
    // 50 share as 111 and 80.
    for (const auto &c : kStrips)
        define_sprite(t, n, c[0], c[1], c[2], c[3], 0, cap);
    static const int16_t kCharge[][2] = {{74, 307}, {148, 307}, {222, 307}, {222, 333},
                                         {74, 333}, {148, 333}, {0, 307}};
    // Indices 57 to 63. Four of them repeat cells of the row at y 307 already cut as 20 to 23: 57
    // is the same picture as 21, and 63 the same as 20. The other three come from the row at y
    // 333.
    for (const auto &c : kCharge)
        define_sprite(t, n, c[0], c[1], 74, 25, 0, cap);
}

// Takes its cells from gScreenPartSheet, so it runs after that sheet has been loaded.
void cut_small_button_sprites()
{
    gNumSmallButtonSprites = 0;
    for (int i = 0; i < NUM_SMALL_BUTTON_SPRITES; i++)
        define_sprite(gSmallButtonSprites, &gNumSmallButtonSprites, 290 + 28 * i, 213, 28, 16, 0,
                      NUM_SMALL_BUTTON_SPRITES);
    if (relocate_sprites(gNumSmallButtonSprites, gSmallButtonSprites, gScreenPartSheet) != 0)
        for (int i = 0; i < gNumSmallButtonSprites; i++)
            gSmallButtonSprites[i].pixels = nullptr;
}

int screen_parts_loaded()
{
    return gScreenPartsLoaded;
}

// Defines the parts, loads their sheet, then does the same for the weapon parts. Each failure is
// reported and ends the function, so a missing first picture also leaves the small buttons and
// weapon parts uncut.
void load_screen_part_sprites()
{
    define_parts();
    gScreenPartsLoaded = 0;
    char *path = find_data_file("scrnpart.lbm", FT_PICS, 8);
    if (!path || !gScreenPartSheet || load_full_screen_lbm(path, gScreenPartSheet, nullptr, gSpareScreenBuffer) != 0) {
        // The path is null when the file was not found; the bare name is reported then.
        fatal_error(-73, path ? path : "scrnpart.lbm", __FILE_NAME__, __LINE__);
        return;
    }
    relocate_sprites(gNumScreenPartSprites, gScreenPartSprites, gScreenPartSheet);
    // Speaks for the screen parts alone: it stays 1 if the weapon sheet fails below.
    gScreenPartsLoaded = 1;
    cut_small_button_sprites();
    char *weapons = find_data_file("weappart.lbm", FT_PICS, 5);
    if (!weapons || !gWeaponPartSheet || load_full_screen_lbm(weapons, gWeaponPartSheet, nullptr, gSpareScreenBuffer) != 0) {
        fatal_error(-73, weapons ? weapons : "weappart.lbm", __FILE_NAME__, __LINE__);
        return;
    }
    gNumWeaponPartSprites = 0;
    // Six groups of eight, each in two rows of four. Index is 8 * g + k: group 2, piece 5 is index
    // 21 at x 180, y 240.
    for (int g = 0; g < 6; g++)
        for (int k = 0; k < 8; k++)
            define_sprite(gWeaponPartSprites, &gNumWeaponPartSprites, 80 * g + 20 * (k % 4), k < 4 ? 187 : 240, 20,
                          52, 0, NUM_WEAPON_PART_SPRITES);
    // These follow from index 48, 26 to a side in two rows of 13: side 1, piece 14 is index 88 at
    // x 280, y 366. The whole table comes to 100 sprites.
    for (int side = 0; side < 2; side++)
        for (int k = 0; k < 26; k++)
            define_sprite(gWeaponPartSprites, &gNumWeaponPartSprites, 260 * side + 20 * (k % 13), k < 13 ? 313 : 366,
                          20, 52, 0, NUM_WEAPON_PART_SPRITES);
    relocate_sprites(gNumWeaponPartSprites, gWeaponPartSprites, gWeaponPartSheet);
}

SpriteDesc gWeaponPartSprites[NUM_WEAPON_PART_SPRITES];
int gNumWeaponPartSprites;
SpriteDesc gLabelStripSprites[NUM_LABEL_STRIP_SPRITES];
SpriteDesc gBoardLeaderPortraits[NUM_OF_LEADER_PORTAIT_SPRITES];
SpriteDesc gWidePortraits[NUM_WIDE_PORTRAIT_SPRITES];
int gBoardPanelSpritesCut;

// Cuts three tables, with n set back to 0 before each because define_sprite appends at that count.
// Strips lie five to a row, leader portraits 14 and wide portraits nine: wide portrait 10 is at x
// 71, y 408.
void cut_board_panel_sprites()
{
    int n = 0;
    for (int k = 0; k < NUM_LABEL_STRIP_SPRITES; k++)
        define_sprite(gLabelStripSprites, &n, 128 * (k % 5), 199 + 19 * (k / 5), 128, 19, 0, NUM_LABEL_STRIP_SPRITES);
    int a = relocate_sprites(n, gLabelStripSprites, gCursorSheet);
    n = 0;
    for (int k = 0; k < NUM_OF_LEADER_PORTAIT_SPRITES; k++)
        define_sprite(gBoardLeaderPortraits, &n, 43 * (k % 14), 54 * (k / 14), 43, 54, 0,
                      NUM_OF_LEADER_PORTAIT_SPRITES);
    int b = relocate_sprites(n, gBoardLeaderPortraits, gPortraitSheet);
    n = 0;
    for (int k = 0; k < NUM_WIDE_PORTRAIT_SPRITES; k++)
        define_sprite(gWidePortraits, &n, 71 * (k % 9), 378 + 30 * (k / 9), 71, 30, 0, NUM_WIDE_PORTRAIT_SPRITES);
    int c = relocate_sprites(n, gWidePortraits, gPortraitSheet);
    // One flag for all three tables: a single failed relocation marks the whole set as not cut.
    gBoardPanelSpritesCut = a == 0 && b == 0 && c == 0;
}

SpriteDesc gSmokeSprites[NUM_SMOKE_SPRITES];
int gNumSmokeSprites;

// The first two cells are the kinds that draw_smoke accepts; the remaining four can be reached
// only through the table itself.
void cut_smoke_sprites()
{
    static const int16_t kCells[NUM_SMOKE_SPRITES][4] = {{0, 0, 76, 95},     {196, 0, 37, 41},
                                                         {16, 386, 55, 67},  {86, 386, 55, 67},
                                                         {170, 399, 27, 32}, {206, 399, 27, 32}};
    gNumSmokeSprites = 0;
    for (const auto &c : kCells)
        define_sprite(gSmokeSprites, &gNumSmokeSprites, c[0], c[1], c[2], c[3], 1, NUM_SMOKE_SPRITES);
    if (relocate_sprites(gNumSmokeSprites, gSmokeSprites, gCursorSheet) != 0)
        for (int i = 0; i < gNumSmokeSprites; i++)
            gSmokeSprites[i].pixels = nullptr;
}

void draw_smoke(int kind, int x, int y)
{
    // An unknown kind is announced, whereas a sprite or buffer that is not there is passed over
    // silently below.
    if (kind != 0 && kind != 1) {
        system_message_box("unknown smoke type");
        return;
    }
    if (!gScreenBuffer || kind >= gNumSmokeSprites || !gSmokeSprites[kind].pixels)
        return;
    // Clipped to the map, so smoke near its edge does not spill onto the panels.
    PutSprite(kind, gSmokeSprites, gScreenBuffer, x, y, &gMapClipRect, __FILE_NAME__, __LINE__);
}

// Cuts the sprite tables of the interface in one go. The overlay and panel cutters load no picture
// themselves; they rely on gCursorSheet and gPortraitSheet.
void load_ui_sprites()
{
    cut_map_overlay_sprites();
    load_screen_part_sprites();
    cut_board_panel_sprites();
    cut_board_map_sprites();
}

BufferedSprite gSmallWeaponPortraits[NUM_WEAPON_PORTRAITS];
BufferedSprite gLargeWeaponPortraits[NUM_WEAPON_PORTRAITS];
BufferedSprite gTerrainPortraits[NUM_TERRAIN_PORTRAITS];

static const int SHEET_W = 640, SHEET_H = 480;

// Portraits run down the columns, 21 to each: number 25 is column 1, row 4, so x 128, y 76 on the
// small sheet and x 174, y 88 on the large one. Returns 1 at the first failed cut; the portraits
// before it are then new and those after it still the old ones.
int cut_weapon_portraits(const uint8_t *small_sheet, const uint8_t *large_sheet)
{
    for (int k = 0; k < NUM_WEAPON_PORTRAITS; k++) {
        int column = k / 21, row = k % 21;
        // Freed before each cut, so a second load does not leak the earlier portraits.
        free_buffered_sprite(&gSmallWeaponPortraits[k]);
        free_buffered_sprite(&gLargeWeaponPortraits[k]);
        if (cut_buffered_sprite(&gSmallWeaponPortraits[k], small_sheet, SHEET_W, column * 128, row * 19, 128, 19, 0))
            return 1;
        // A 175 by 23 grid would run 3 rows past the sheet: the plates lie
        // on a 174 by 22 grid, as the purchase screen cuts them.
        if (cut_buffered_sprite(&gLargeWeaponPortraits[k], large_sheet, SHEET_W, column * 174, row * 22, 174, 22, 0))
            return 1;
    }
    return 0;
}

// Unlike the weapons, these run along the rows, nine to each: number 10 is at x 71, y 30.
int cut_terrain_portraits(const uint8_t *sheet)
{
    for (int k = 0; k < NUM_TERRAIN_PORTRAITS; k++) {
        free_buffered_sprite(&gTerrainPortraits[k]);
        if (cut_buffered_sprite(&gTerrainPortraits[k], sheet, SHEET_W, (k % 9) * 71, (k / 9) * 30, 71, 30, 0))
            return 1;
    }
    return 0;
}

void load_weapon_portraits()
{
    uint8_t *small_sheet = static_cast<uint8_t *>(std::malloc(SHEET_W * SHEET_H));
    uint8_t *large_sheet = static_cast<uint8_t *>(std::malloc(SHEET_W * SHEET_H));
    if (!small_sheet || !large_sheet) {
        // Either pointer may be null here; free accepts that, and the one that was allocated is
        // released.
        std::free(small_sheet);
        std::free(large_sheet);
        fatal_error(0, "Unable to allocate weapon portrait buffer", __FILE_NAME__, __LINE__);
        return;
    }
    // A sheet that does not load is reported by the loader; the panels then
    // draw without its portraits.
    if (load_pics_picture("weap_sml.lbm", small_sheet, SHEET_W, SHEET_H) == 0 &&
        load_pics_picture("weap_big.lbm", large_sheet, SHEET_W, SHEET_H) == 0 &&
        cut_weapon_portraits(small_sheet, large_sheet) != 0)
        fatal_error(0, "Unable to allocate weapon buffer", __FILE_NAME__, __LINE__);
    // The sheets are only needed for cutting and are released whether or not the load succeeded.
    std::free(small_sheet);
    std::free(large_sheet);
}

// Day or night is decided at the time of the call. The portraits then stay as they are until the
// next call, so a change of light needs a new load.
void load_terrain_portraits()
{
    uint8_t *sheet = static_cast<uint8_t *>(std::malloc(SHEET_W * SHEET_H));
    if (!sheet) {
        fatal_error(0, "Unable to allocate terrain portrait buffer", __FILE_NAME__, __LINE__);
        return;
    }
    if (load_pics_picture(is_night_time() ? "nterrain.lbm" : "terrain.lbm", sheet, SHEET_W, SHEET_H) == 0 &&
        cut_terrain_portraits(sheet) != 0)
        fatal_error(0, "Unable to allocate terrain portrait buffer", __FILE_NAME__, __LINE__);
    std::free(sheet);
}

// Builds the frame from nine 32-pixel pieces, three to a row: corners, edges and middle. The piece
// count is rounded up, so a width of 100 gives four columns, 128 pixels, and the frame can reach
// beyond x2 and y2.
void draw_panel_frame(uint8_t *buffer, int x1, int y1, int x2, int y2)
{
    if (!buffer || gNumPanelSprites < 9 || !gPanelSprites[0].pixels)
        return;
    int cols = (x2 - x1 + 31) / 32, rows = (y2 - y1 + 31) / 32;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            // The first column wins over the last, so a frame one piece wide shows left pieces
            // only; rows work the same way.
            int across = c == 0 ? 0 : (c == cols - 1 ? 2 : 1);
            int down = r == 0 ? 0 : (r == rows - 1 ? 2 : 1);
            PutSprite(down * 3 + across, gPanelSprites, buffer, x1 + 32 * c, y1 + 32 * r, NO_CLIP, __FILE_NAME__,
                      __LINE__);
        }
}

// Draws a row of 20-pixel cells. The last parameter is unused, because the height comes from the
// sprites. A button from 284 to 318 gets (34 + 19) / 20 = 2 cells, a left and a right piece with
// no middle.
void draw_button_face(uint8_t *buffer, int state, int x1, int y1, int x2, int)
{
    if (!buffer || gNumButtonSprites < 9 || !gButtonSprites[0].pixels)
        return;
    int cells = (x2 - x1 + 19) / 20;
    if (cells < 1)
        cells = 1;
    // Bit 2 wins over bit 4, and that over bit 1; each picks its own set of three pieces. With
    // none of them set, piece 0 fills every cell.
    int base = (state & 2) ? 3 : (state & 4) ? 6 : (state & 1) ? 0 : -1;
    auto piece = [base](int k) { return base < 0 ? 0 : base + k; };
    // Left piece, middle pieces, then the right piece (over the left one
    // when the button is a single cell wide).
    PutSprite(piece(0), gButtonSprites, buffer, x1, y1, NO_CLIP, __FILE_NAME__, __LINE__);
    for (int c = 1; c < cells - 1; c++)
        PutSprite(piece(1), gButtonSprites, buffer, x1 + 20 * c, y1, NO_CLIP, __FILE_NAME__, __LINE__);
    PutSprite(piece(2), gButtonSprites, buffer, x1 + 20 * (cells - 1), y1, NO_CLIP, __FILE_NAME__, __LINE__);
}

// The window's top left corner in client coordinates of the top-level window, or 0, 0 when either
// window is missing.
POINT window_origin(HWND window)
{
    POINT p = {0, 0};
    if (window && TopLevelWindow)
        MapWindowPoints(window, TopLevelWindow, &p, 1);
    return p;
}

// The caller gives window coordinates, but gScreenBuffer is addressed from the top-level window,
// hence the added origin. The sprite number has no upper check here, so it must lie within the
// table.
void draw_sprite_in_window(HWND window, int sprite, const SpriteDesc *table, int x, int y)
{
    if (!table || sprite < 0 || !table[sprite].pixels || !gScreenBuffer)
        return;
    POINT o = window_origin(window);
    PutSprite(sprite, table, gScreenBuffer, o.x + x, o.y + y, NO_CLIP, __FILE_NAME__, __LINE__);
}
