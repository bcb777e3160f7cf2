// Sprite tables cut from 640-wide sheets and the clipped drawing primitives.
#include "shell/sprites.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/errors.h"
#include "shell/pixel_rows.h"

// Builds tables of sprite records that point into 640-wide 8-bit sheets, and paints sprites, loose
// bitmaps and filled rectangles into a 640-wide buffer. Tables come either from cut_sprites, which
// lays out the cells itself, or from define_sprite followed by relocate_sprites, which supplies
// the pixel pointers and the count that drawing relies on. PutSprite and PutSpriteColor check the
// call, clip through clip_sprite and paint through draw_sprite; the other two primitives do their
// own clipping. No pixels are copied into a table, so a sheet must outlive the tables that point
// into it.
constexpr int SHEET_PITCH = 640;

const ClipRect gDefaultClipRect = {0, 0, 639, 479};
ClipRect gMapClipRect = {0, 0, 639, 479};

int graphics_fatal(const char *format, ...)
{
    // Longer text is cut to 255 characters. The file and line passed on are those of this
    // function, which is why the drawing calls put their own place into the message text.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return fatal_error(1001, text, __FILE_NAME__, __LINE__);
}

// The sheet rectangle of a sprite and whether colour 0 shows through.
static void set_cell(SpriteDesc &s, int x, int y, int w, int h, int transparent)
{
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.transparent = transparent;
}

// Walks the sheet from left to right and drops down by h when a cell would cross the right edge.
// The new band starts at column 0, not at the first x. With w 100 from x 0, the seventh cell would
// end at 700, so it goes to (0, y + h).
static void fill_cells(SpriteDesc *table, int count, uint8_t *sheet, int x, int y, int w, int h,
                       int transparent)
{
    for (int i = 0; i < count; i++) {
        if (x + w > SHEET_PITCH) {
            x = 0;
            y += h;
        }
        SpriteDesc &s = table[i];
        set_cell(s, x, y, w, h, transparent);
        s.count = count;
        // Without a sheet only the geometry is set; relocate_sprites can fill in the pointers
        // later.
        s.pixels = sheet ? sheet + y * SHEET_PITCH + x : nullptr;
        x += w;
    }
}

SpriteDesc *cut_sprites(int count, uint8_t *sheet, int x, int y, int w, int h, int transparent)
{
    // A count below 1 still gives a one-record table whose zeroed count makes the drawing calls
    // refuse every index, so null means only that memory ran out.
    if (count < 1)
        count = 0;
    SpriteDesc *table =
        static_cast<SpriteDesc *>(std::calloc(count > 0 ? count : 1, sizeof(SpriteDesc)));
    if (table)
        fill_cells(table, count, sheet, x, y, w, h, transparent);
    return table;
}

SpriteDesc *cut_sprites_from_row(int count, uint8_t *sheet, int y, int w, int h, int transparent)
{
    return cut_sprites(count, sheet, 0, y, w, h, transparent);
}

// Writes the geometry only. Pixels and count stay as they were until relocate_sprites runs, so
// that call must come before drawing. A refused call leaves the counter alone.
int define_sprite(SpriteDesc *table, int *counter, int x, int y, int w, int h, int transparent,
                  int capacity)
{
    int old_ctr = *counter;
    int max_sprites = capacity;
    if (!(old_ctr >= 0 && old_ctr < max_sprites)) {
        assert_failed(0, "old_ctr >= 0 && old_ctr < max_sprites", __FILE_NAME__, __LINE__);
        return -1;
    }
    set_cell(table[old_ctr], x, y, w, h, transparent);
    *counter = old_ctr + 1;
    return old_ctr;
}

// Recomputes each pointer from the stored x and y, so it can be repeated when the sheet moves in
// memory. A cell at (32, 2) lies 2 * 640 + 32 = 1312 bytes into the sheet.
int relocate_sprites(int count, SpriteDesc *table, uint8_t *sheet)
{
    if (!table || !sheet)
        return 2;
    for (int i = 0; i < count; i++) {
        table[i].pixels = sheet + table[i].y * SHEET_PITCH + table[i].x;
        table[i].count = count;
    }
    return 0;
}

namespace {

// The part of a w by h sprite at (x, y) that lies in the clip: the result
// code of PutSprite, and the rectangle and the skipped columns and rows.
struct ClippedSprite {
    int x, y, w, h, skip_x, skip_y;
};

// One axis of the clip: the start and length cut to lo..hi, the part cut off
// before lo counted in skip. False when the sprite ends before lo.
bool clip_axis(int *pos, int *len, int *skip, int lo, int hi)
{
    // Position -5 with length 20 and lo 0 gives skip 5, length 15 and position 0. A sprite that
    // ends exactly at lo - 1 is left with length 0, which passes here and is dropped by
    // draw_sprite.
    if (*pos < lo) {
        *skip = lo - *pos;
        *len -= *skip;
        *pos = lo;
        if (*len < 0)
            return false;
    }
    // hi is inclusive: position 630 with length 20 reaches 649, so against 639 the length becomes
    // 10.
    if (*pos + *len - 1 > hi)
        *len = hi - *pos + 1;
    return true;
}

int clip_sprite(const ClipRect *clip, int x, int y, int w, int h, ClippedSprite *out)
{
    out->skip_x = out->skip_y = 0;
    // NO_CLIP is a marker that must not be dereferenced. It leaves the sprite whole, so the caller
    // must then keep it inside the buffer.
    if (clip != NO_CLIP) {
        if (x > clip->right || y > clip->bottom)
            return 1;
        if (!clip_axis(&x, &w, &out->skip_x, clip->left, clip->right) ||
            !clip_axis(&y, &h, &out->skip_y, clip->top, clip->bottom))
            return 4;
    }
    out->x = x;
    out->y = y;
    out->w = w;
    out->h = h;
    return 0;
}

// Which check failed, in the order of the reports; 0 when the call is sound.
int check_call(int index, const SpriteDesc *table, const uint8_t *dest)
{
    if (!table || !dest)
        return 1;
    // The index is checked before table[index] is read, and the count is taken from record 0
    // alone.
    if (index < 0 || table[0].count <= index)
        return 3;
    if (!table[index].pixels)
        return 2;
    return 0;
}

// Draws the part of the sprite inside the clip. The set pixels of a
// transparent sprite are drawn in colour when recolour is set, else in their
// own. The result code of PutSprite.
int draw_sprite(const SpriteDesc &s, uint8_t *dest, int x, int y, const ClipRect *clip, bool recolour,
                int colour)
{
    ClippedSprite c;
    int result = clip_sprite(clip, x, y, s.w, s.h, &c);
    if (result != 0)
        return result;
    const uint8_t *src = s.pixels + c.skip_y * SHEET_PITCH + c.skip_x;
    uint8_t *out = dest + c.y * SHEET_PITCH + c.x;
    if (c.w <= 0 || c.h <= 0)
        return 0;
    if (s.transparent) {
        for (int row = 0; row < c.h; row++, src += SHEET_PITCH, out += SHEET_PITCH)
            if (recolour)
                fill_set_pixels(out, src, c.w, static_cast<uint8_t>(colour));
            else
                copy_set_pixels(out, src, c.w);
    } else {
        for (int row = 0; row < c.h; row++, src += SHEET_PITCH, out += SHEET_PITCH)
            std::memcpy(out, src, c.w);
    }
    return 0;
}

} // namespace

int PutSprite(int index, const SpriteDesc *table, uint8_t *dest, int x, int y,
              const ClipRect *clip, const char *src_file, int src_line)
{
    if (!table || !dest) {
        graphics_fatal("Error PutSprite(1), Sprite == NULL or buf == NULL \n"
                       "SrcFile = %s, SrcLine = %d\nThisFile = %s, ThisLine = %d",
                       src_file, src_line, __FILE_NAME__, __LINE__);
        return 1;
    }
    if (!clip)
        clip = &gDefaultClipRect;
    int fault = check_call(index, table, dest);
    if (fault == 2) {
        graphics_fatal("Error PutSprite(21), this_sprite == NULL \n"
                       "SrcFile = %s, SrcLine = %d\nThisFile = %s, ThisLine = %d",
                       src_file, src_line, __FILE_NAME__, __LINE__);
        return 1;
    }
    if (fault == 3) {
        graphics_fatal("Error PutSprite(31), total sprite <= id \n"
                       "SrcFile = %s, SrcLine = %d\nThisFile = %s, ThisLine = %d",
                       src_file, src_line, __FILE_NAME__, __LINE__);
        return 1;
    }
    return draw_sprite(table[index], dest, x, y, clip, false, 0);
}

int PutSpriteColor(int index, const SpriteDesc *table, int colour, uint8_t *dest, int x, int y,
                   const ClipRect *clip)
{
    if (!table || !dest) {
        graphics_fatal("Error PutSprite(1), Sprite == NULL or buf == NULL   File = %s, Line = %d",
                       __FILE_NAME__, __LINE__);
        return 1;
    }
    if (!clip)
        clip = &gDefaultClipRect;
    int fault = check_call(index, table, dest);
    if (fault == 2) {
        graphics_fatal("Error PutSprite(2), this_sprite == NULL   File = %s, Line = %d",
                       __FILE_NAME__, __LINE__);
        return 1;
    }
    if (fault == 3) {
        graphics_fatal("Error PutSprite(3), total sprite <= id   File = %s, Line = %d",
                       __FILE_NAME__, __LINE__);
        return 1;
    }
    // A sprite that is not transparent is still copied in its own colours, because draw_sprite
    // looks at recolour only in the transparent branch.
    return draw_sprite(table[index], dest, x, y, clip, true, colour);
}

int put_transparent_bitmap(const uint8_t *pixels, int w, int h, uint8_t *dest, int x, int y,
                           const ClipRect *clip)
{
    if (!pixels || !dest)
        return 1;
    int skip_x = 0, skip_y = 0;
    // Rows here are packed w bytes apart, unlike those of a sheet. The pitch is saved because w is
    // cut below.
    const int src_pitch = w;
    if (clip != NO_CLIP) {
        if (!clip)
            clip = &gDefaultClipRect;
        if (x > clip->right || y > clip->bottom)
            return 1;
        if (x + w - 1 > clip->right)
            w = clip->right - x + 1;
        if (y + h - 1 > clip->bottom)
            h = clip->bottom - y + 1;
        if (x < clip->left) {
            skip_x = clip->left - x;
            w -= skip_x;
            x = clip->left;
            if (w < 0)
                return 2;
        }
        if (y < clip->top) {
            skip_y = clip->top - y;
            h -= skip_y;
            y = clip->top;
            if (h < 0)
                return 2;
        }
    }
    const uint8_t *src = pixels + skip_y * src_pitch + skip_x;
    uint8_t *out = dest + y * SHEET_PITCH + x;
    for (int row = 0; row < h; row++, src += src_pitch, out += SHEET_PITCH)
        for (int col = 0; col < w; col++)
            if (src[col])
                out[col] = src[col];
    return 0;
}

void fill_rect_clipped(uint8_t *dest, int x1, int y1, int x2, int y2, int colour,
                       const ClipRect *clip)
{
    if (!dest)
        return;
    // NO_CLIP also means the whole screen here, unlike in the sprite calls.
    if (!clip || clip == NO_CLIP)
        clip = &gDefaultClipRect;
    // The corners may come in either order and both are included: x1 50 and x2 40 fill columns 40
    // to 50, 11 bytes a row.
    int left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    int top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    if (left < clip->left)
        left = clip->left;
    if (right > clip->right)
        right = clip->right;
    if (top < clip->top)
        top = clip->top;
    if (bottom > clip->bottom)
        bottom = clip->bottom;
    // A rectangle beside the clip would give memset a negative length, which turns into a huge
    // unsigned one. One above or below needs no test, as the loop does not run.
    if (left > right)
        return;
    for (int y = top; y <= bottom; y++)
        std::memset(dest + y * SHEET_PITCH + left, colour, right - left + 1);
}
