// Sprites: rectangles of 640-wide picture sheets, drawn with clipping.
#pragma once
#include <cstdint>

// Inclusive rectangle; a null clip is the whole screen, NO_CLIP none at all.
struct ClipRect {
    int32_t left, top, right, bottom;
};
extern const ClipRect gDefaultClipRect;   // {0, 0, 639, 479}
extern ClipRect gMapClipRect;             // the map view
#define NO_CLIP (reinterpret_cast<const ClipRect *>(static_cast<intptr_t>(-1)))

struct SpriteDesc {
    int32_t x, y, w, h;
    int32_t transparent;   // non-zero: colour 0 is not drawn
    int32_t count;         // sprites in this record's table
    uint8_t *pixels;       // sheet + y * 640 + x
};

// New malloc'd tables (caller frees), or null when memory is short.
SpriteDesc *cut_sprites(int count, uint8_t *sheet, int x, int y, int w, int h,
                        int transparent);
SpriteDesc *cut_sprites_from_row(int count, uint8_t *sheet, int y, int w, int h,
                                 int transparent);
// Fills record *counter and returns its index, or -1 when the counter lies
// outside the table (after the assertion report).
int define_sprite(SpriteDesc *table, int *counter, int x, int y, int w, int h,
                  int transparent, int capacity);
// Returns 2 when table or sheet is null, else 0.
int relocate_sprites(int count, SpriteDesc *table, uint8_t *sheet);

// 0 drawn (maybe nothing), 1 right of or below the clip, 4 wholly left of or
// above it.
int PutSprite(int index, const SpriteDesc *table, uint8_t *dest, int x, int y,
              const ClipRect *clip, const char *src_file, int src_line);
int PutSpriteColor(int index, const SpriteDesc *table, int colour, uint8_t *dest, int x,
                   int y, const ClipRect *clip);
// 0 drawn, 1 null pixels/dest or right of/below the clip, 2 left of/above it.
int put_transparent_bitmap(const uint8_t *pixels, int w, int h, uint8_t *dest, int x, int y,
                           const ClipRect *clip);
void fill_rect_clipped(uint8_t *dest, int x1, int y1, int x2, int y2, int colour,
                       const ClipRect *clip);

// fatal_error 1001 with a formatted text of at most 255 characters.
int graphics_fatal(const char *format, ...);
