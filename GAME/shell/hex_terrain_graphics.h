// The hex terrain pictures: tile pages, masks, border hexes and map marks,
// the sprites that own their pixels and the drawing of one map hex.
#pragma once
#include <cstdint>

#include "shell/sprites.h"

// A sprite with its own w * h pixel buffer (null while not loaded).
struct BufferedSprite {
    int32_t x, y;          // cell position in the picture it was cut from
    int32_t pitch;         // row length of pixels (= w)
    int32_t w, h;
    int32_t transparent;   // non-zero: colour 0 is not drawn
    uint8_t *pixels;
};

constexpr int NUM_HEX_PAGES = 19;
constexpr int HEX_PAGE_COLS = 9;
constexpr int HEX_PAGE_ROWS = 8;
constexpr int HEX_CELLS_PER_PAGE = 72;
constexpr int NUM_MASK_SETS = 5;
constexpr int HEX_W = 70, HEX_H = 60;
constexpr int HALF_HEX_W = 35, HALF_HEX_H = 30;
constexpr int NO_OVERLAY = 99999;

// Record of page p, column c, row r; of mask set s, cell (c, r).
inline int hex_sprite_index(int page, int col, int row) { return (page * 9 + col) * 8 + row; }
inline int mask_sprite_index(int set, int col, int row) { return set * 72 + col * 8 + row; }

extern BufferedSprite gHexSprites[NUM_HEX_PAGES * HEX_CELLS_PER_PAGE];
extern BufferedSprite gHalfHexSprites[NUM_HEX_PAGES * HEX_CELLS_PER_PAGE];
extern BufferedSprite gMaskSprites[NUM_MASK_SETS * HEX_CELLS_PER_PAGE];
extern BufferedSprite gHalfMaskSprites[NUM_MASK_SETS * HEX_CELLS_PER_PAGE];
extern BufferedSprite gBorderHexSprite, gHalfBorderHexSprite;
extern BufferedSprite gTerrModSprites[72], gHalfTerrModSprites[72];
// The page pictures while they are loaded (640 and 320 pixels a row).
extern uint8_t *kaz_hex_sprite_buffer[NUM_HEX_PAGES];
extern uint8_t *gHalfHexPages[NUM_HEX_PAGES];

// Map marks, [zoom] 0 full size, 1 half size.
extern BufferedSprite gLeaderFlagSprites[2][2][3];
extern BufferedSprite gDugInSprites[2][2][3];
extern BufferedSprite gDefendedSprites[2][2][3][3];
extern BufferedSprite gNightUnitSprites[2][2];
extern BufferedSprite gRangedTargetSprite[2];
extern BufferedSprite gSupplySourceSprites[2][2];
extern BufferedSprite gVpOwnerSprites[2][3];
extern BufferedSprite gVpOwnerValueSprites[2][3];
extern BufferedSprite gVpValueSprites[2][2];
extern BufferedSprite gHexMarkSprites[2][2];
// Counts every change of a hex-map picture buffer (cut, copied, freed), so
// that a picture drawn from them knows when to be drawn again.
extern int gHexPicturesVersion;

// 1 while the current time slot is a night slot.
int is_night_time();
// "<GamePath>common\pics\<name>" into out (size bytes).
void make_picture_path(char *out, int size, const char *name);
// Reads picture name of the picture folder, exactly w by h pixels. A
// missing file, a broken one or one of another size is reported (fatal,
// code -1) and the buffer left cleared. Returns 0 when read.
int load_pics_picture(const char *name, uint8_t *pixels, int w, int h);

void load_hex_sprite_pages(int free_after);
// Returns 0, or 1 when the tile or its page is out of range or not loaded.
int copy_tile_sprite(int tile, int zoom);
void load_tile_on_demand(int tile);
void free_hex_pages();
void free_tiles_not_in_use();
void load_hex_masks();
void load_bogus_hex_sprites();
void load_map_overlay_sprites();

// The record's index, or -1 when the counter lies outside the table.
int add_sprite_rect(BufferedSprite *table, int *counter, int x, int y, int w, int h,
                    int transparent, int capacity);
// Copies rectangle (sx, sy, w, h) of a picture of source_pitch into a new
// buffer of the record; 0, or 1 when memory is short.
int cut_buffered_sprite(BufferedSprite *sprite, const uint8_t *picture, int source_pitch,
                        int sx, int sy, int w, int h, int transparent);
void free_buffered_sprite(BufferedSprite *sprite);

// The copy routines take an exclusive clip: {l, t, r, b} allows columns l
// to r - 1 and rows t to b - 1. A null clip bounds by the row length (and
// row 0) only.
void copy_rect_clipped(uint8_t *dest, int x, int y, int dest_pitch, const uint8_t *src, int sx,
                       int sy, int w, int h, int src_pitch, const ClipRect *clip);
void copy_rect_transparent(uint8_t *dest, int x, int y, int dest_pitch, const uint8_t *src,
                           int sx, int sy, int w, int h, int src_pitch, const ClipRect *clip);
// Copies the source pixels whose mask pixel (same pitch as the source)
// equals key; unclipped.
void copy_rect_masked(uint8_t *dest, int x, int y, int dest_pitch, const uint8_t *src,
                      const uint8_t *mask, int key, int sx, int sy, int w, int h,
                      int src_pitch);
// 0 drawn, 1 after the fatal report of a record without pixels.
int put_buffered_sprite(int index, const BufferedSprite *table, uint8_t *dest, int x, int y,
                        int dest_pitch, const ClipRect *clip);
// gMapClipRect as an exclusive clip.
ClipRect map_view_exclusive_clip();

// The overlay composed over a raised base tile into work (w * h pixels,
// cleared first). 1 when composed, 0 when the mask set of the base is out
// of range and the overlay is to be drawn plainly.
int compose_road_overlay(uint8_t *work, int zoom, int overlay_tile, int base_tile);

// The supply-source, victory-point and owner marks of one hex at (x, y),
// clipped to the map view; normal and half zoom.
void draw_vp_markers(uint8_t *dest, int column, int row, int x, int y);
void draw_vp_markers_half(uint8_t *dest, int column, int row, int x, int y);
void draw_world_hex(int column, int row, int *out_x, int *out_y, uint8_t *dest);
void draw_world_hex_half(int column, int row, int *out_x, int *out_y, uint8_t *dest);
void draw_map_border_hexes(int first_col, int first_row, int last_col, int last_row,
                           uint8_t *dest);
void set_zoomed_scroll_origin(int column, int row);
void hex_to_screen_zoomed(int column, int row, int *x, int *y);
