/*
 * Loads the terrain, mask and mark pictures, cuts them into small pixel buffers at full and half
 * zoom, and draws hexes from those buffers into 640-wide surfaces. A page picture is just a
 * source: copy_tile_sprite copies a tile out of it into gTileDesc, after which the page can be
 * freed. draw_world_hex layers base tile, overlays, terrain modification, marks and numbers, in
 * that order. Masks must be loaded before a road can be composed over a slope. Day or night names
 * are chosen at load time, so a change between them shows only after loading again.
 */
#include "shell/hex_terrain_graphics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "shell/program_state.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "data/data_services.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/pictures.h"
#include "shell/pixel_rows.h"
#include "shell/sound.h"
#include "shell/tile_geometry.h"

static_assert(sizeof(BufferedSprite) == 6 * 4 + sizeof(uint8_t *), "BufferedSprite is 7 words");

// The pixels in these two tables are borrowed from the tile buffers in gTileDesc. Release them
// through free_tile_buffer; free_buffered_sprite on such a record would leave the tile with a
// dangling pointer.
BufferedSprite gHexSprites[NUM_HEX_PAGES * HEX_CELLS_PER_PAGE];
BufferedSprite gHalfHexSprites[NUM_HEX_PAGES * HEX_CELLS_PER_PAGE];
BufferedSprite gMaskSprites[NUM_MASK_SETS * HEX_CELLS_PER_PAGE];
BufferedSprite gHalfMaskSprites[NUM_MASK_SETS * HEX_CELLS_PER_PAGE];
BufferedSprite gBorderHexSprite, gHalfBorderHexSprite;
// Indexed by a cell's terrain_mod, 0 to 71; a record without pixels is skipped when the hex is
// drawn.
BufferedSprite gTerrModSprites[72], gHalfTerrModSprites[72];
// One byte per pixel, indexed by graphic_page; an entry is null while its page is not loaded.
uint8_t *kaz_hex_sprite_buffer[NUM_HEX_PAGES];
uint8_t *gHalfHexPages[NUM_HEX_PAGES];

// In the mark tables from here on the first index is the zoom, 0 full and 1 half. cut_mark depends
// on this layout, because it finds the half-size record a fixed number of records after the
// full-size one.
BufferedSprite gLeaderFlagSprites[2][2][3];
BufferedSprite gDugInSprites[2][2][3];
BufferedSprite gDefendedSprites[2][2][3][3];
BufferedSprite gNightUnitSprites[2][2];
BufferedSprite gRangedTargetSprite[2];
BufferedSprite gSupplySourceSprites[2][2];
BufferedSprite gVpOwnerSprites[2][3];
BufferedSprite gVpOwnerValueSprites[2][3];
BufferedSprite gVpValueSprites[2][2];
BufferedSprite gHexMarkSprites[2][2];
// Raised when sprite or tile pixels are freed or replaced. One cut can raise it twice, so it can
// be compared for a change but does not count pictures.
int gHexPicturesVersion;

constexpr int FULL_PAGE = 640 * 480;
constexpr int HALF_PAGE = 320 * 240;

int is_night_time()
{
    // A slot outside the table counts as day. The numbering of time_class is separate from
    // TIME_KIND_*: here 1 selects the night pictures, while TIME_KIND_DAY is also 1.
    if (TimeOfDaySlot < 0 || TimeOfDaySlot >= MAX_TURN_SLOTS)
        return 0;
    return gTurnTimeTable[TimeOfDaySlot].time_class == 1;
}

// GamePath has to end with its own separator, since none is added before "common". A path too long
// for the buffer is cut off.
void make_picture_path(char *out, int size, const char *name)
{
    std::snprintf(out, size, "%scommon\\pics\\%s", GamePath, name);
}

// The checks of load_pics_picture short of the body: the file is there and
// is a picture of the size wanted. 0, or 1 after the same report.
static int check_pics_picture(const char *name, int w, int h)
{
    char path[300], text[400];
    make_picture_path(path, sizeof path, name);
    int pw = 0, ph = 0;
    // The file's presence is asked only to tell which fault it is.
    int header = read_lbm_size(path, &pw, &ph);
    if (header && pw == w && ph == h)
        return 0;
    // A missing file also leaves header at 0, so absence is tested before the file is called a bad
    // picture.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        std::snprintf(text, sizeof text, "#1  error -- Load LBM, <%s> file not found", path);
    else if (!header)
        std::snprintf(text, sizeof text, "#2  ERROR-->File %s is not a LBM file", path);
    else
        std::snprintf(text, sizeof text, "#4 (%s) LBM must be %dx%d.  It is %dx%d", path, w, h, pw, ph);
    fatal_error(-1, text, __FILE_NAME__, __LINE__);
    return 1;
}

// pixels must hold w * h bytes. They are zeroed before the read and again after a failure, so a
// caller that ignores the result, as load_hex_masks does, works on a blank picture and not on a
// half-decoded one.
int load_pics_picture(const char *name, uint8_t *pixels, int w, int h)
{
    char path[300], text[400];
    make_picture_path(path, sizeof path, name);
    std::memset(pixels, 0, (size_t)w * h);
    // The file is read once; its header and body are taken from memory.
    long size;
    uint8_t *data = read_picture_file(path, &size);
    int pw = 0, ph = 0;
    // The order of the tests picks the report: absent file, then unreadable data or header, then
    // wrong size. pw and ph mean something only once the header has been accepted.
    if (!data && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        std::snprintf(text, sizeof text, "#1  error -- Load LBM, <%s> file not found", path);
    } else if (!data || !lbm_size_in(data, size, &pw, &ph)) {
        std::snprintf(text, sizeof text, "#2  ERROR-->File %s is not a LBM file", path);
    } else if (pw != w || ph != h) {
        std::snprintf(text, sizeof text, "#4 (%s) LBM must be %dx%d.  It is %dx%d", path, w, h,
                      pw, ph);
    } else {
        music_refill();
        int ok = lbm_body_in(data, size, pixels, w * h);
        music_refill();
        // A body that fails to decode falls through to the common failure path, which frees the
        // data and clears whatever was already written.
        if (ok) {
            std::free(data);
            return 0;
        }
        std::snprintf(text, sizeof text, "#2  ERROR-->File %s is not a LBM file", path);
    }
    std::free(data);
    std::memset(pixels, 0, (size_t)w * h);
    fatal_error(-1, text, __FILE_NAME__, __LINE__);
    return 1;
}

// ---- Buffered sprites and the copy routines -----------------------------

int add_sprite_rect(BufferedSprite *table, int *counter, int x, int y, int w, int h,
                    int transparent, int capacity)
{
    // Only the geometry is filled in; the record's pixels pointer is left alone. The return value
    // is the index used, or -1 with the counter unchanged when the table is full.
    int old_ctr = *counter;
    if (!(old_ctr >= 0 && old_ctr < capacity)) {
        assert_failed(0, "old_ctr >= 0 && old_ctr < max_sprites", __FILE_NAME__, __LINE__);
        return -1;
    }
    BufferedSprite &s = table[old_ctr];
    s.x = x;
    s.y = y;
    s.pitch = w;
    s.w = w;
    s.h = h;
    s.transparent = transparent;
    *counter = old_ctr + 1;
    return old_ctr;
}

// The record must own its pixels. One without pixels may be passed, since free does nothing on
// null, and clearing the pointer lets a later cut call this again.
void free_buffered_sprite(BufferedSprite *sprite)
{
    gHexPicturesVersion++;
    std::free(sprite->pixels);
    sprite->pixels = nullptr;
}

// Gives the sprite its own packed copy, with pitch w, so the picture can be freed afterwards. The
// rectangle must lie inside the picture: a cut at (70, 60) from a 640-wide page starts at byte 60
// * 640 + 70 = 38470. When memory is short it returns 1 and the record has its geometry but null
// pixels.
int cut_buffered_sprite(BufferedSprite *sprite, const uint8_t *picture, int source_pitch, int sx,
                        int sy, int w, int h, int transparent)
{
    free_buffered_sprite(sprite);
    gHexPicturesVersion++;
    sprite->x = sx;
    sprite->y = sy;
    sprite->pitch = w;
    sprite->w = w;
    sprite->h = h;
    sprite->transparent = transparent;
    sprite->pixels = static_cast<uint8_t *>(std::malloc((size_t)w * h));
    if (!sprite->pixels)
        return 1;
    for (int r = 0; r < h; r++)
        std::memcpy(sprite->pixels + r * w, picture + (sy + r) * source_pitch + sx, w);
    return 0;
}

// Narrows the rectangle to the clip; false when nothing is left.
static bool clip_copy(int *x, int *y, int *sx, int *sy, int *w, int *h, int dest_pitch,
                      const ClipRect *clip)
{
    // Right and bottom are exclusive. Without a clip the width is bounded by the pitch but the
    // height is not, so the caller must then keep the rows inside the destination.
    int l = 0, t = 0, r = dest_pitch, b = 0x7fffffff;
    if (clip) {
        l = clip->left;
        t = clip->top;
        r = clip->right;
        b = clip->bottom;
    }
    // Cutting at the left or top moves the source start by the same amount, so the visible part
    // keeps its place. With x -5, sx 0 and w 70 the result is x 0, sx 5 and w 65.
    if (*x < l) {
        *sx += l - *x;
        *w -= l - *x;
        *x = l;
    }
    if (*y < t) {
        *sy += t - *y;
        *h -= t - *y;
        *y = t;
    }
    if (*x + *w > r)
        *w = r - *x;
    if (*h > b - *y)
        *h = b - *y;
    // A rectangle wholly outside the clip ends with a width or height of zero or less, which must
    // not reach memcpy.
    return *w > 0 && *h > 0;
}

// Copies colour 0 too, unlike copy_rect_transparent. A clip that is passed replaces the pitch as
// the right bound, so it has to lie inside the destination itself. The two buffers must not
// overlap, as rows go through memcpy.
void copy_rect_clipped(uint8_t *dest, int x, int y, int dest_pitch, const uint8_t *src, int sx,
                       int sy, int w, int h, int src_pitch, const ClipRect *clip)
{
    if (!dest || !src || !clip_copy(&x, &y, &sx, &sy, &w, &h, dest_pitch, clip))
        return;
    for (int r = 0; r < h; r++)
        std::memcpy(dest + (y + r) * dest_pitch + x, src + (sy + r) * src_pitch + sx, w);
}

void copy_rect_transparent(uint8_t *dest, int x, int y, int dest_pitch, const uint8_t *src,
                           int sx, int sy, int w, int h, int src_pitch, const ClipRect *clip)
{
    if (!dest || !src || !clip_copy(&x, &y, &sx, &sy, &w, &h, dest_pitch, clip))
        return;
    for (int r = 0; r < h; r++)
        copy_set_pixels(dest + (y + r) * dest_pitch + x, src + (sy + r) * src_pitch + sx, w);
}

// src and mask share one layout, so the same offset serves both. Nothing is clipped here: the
// caller keeps the rectangle inside all three buffers.
void copy_rect_masked(uint8_t *dest, int x, int y, int dest_pitch, const uint8_t *src,
                      const uint8_t *mask, int key, int sx, int sy, int w, int h, int src_pitch)
{
    if (!dest || !src || !mask)
        return;
    for (int r = 0; r < h; r++) {
        uint8_t *d = dest + (y + r) * dest_pitch + x;
        int at = (sy + r) * src_pitch + sx;
        for (int c = 0; c < w; c++)
            if (mask[at + c] == key)
                d[c] = src[at + c];
    }
}

// A sprite without pixels is reported as a fatal error, not skipped. Callers for which a missing
// sprite is normal therefore test pixels first. A single record is drawn by passing its address
// with index 0.
int put_buffered_sprite(int index, const BufferedSprite *table, uint8_t *dest, int x, int y,
                        int dest_pitch, const ClipRect *clip)
{
    const BufferedSprite *s = table ? &table[index] : nullptr;
    if (!s || !s->pixels || !dest) {
        char text[64];
        std::snprintf(text, sizeof text, "unallocated sprite buffer %d", index);
        fatal_error(0, text, __FILE_NAME__, __LINE__);
        return 1;
    }
    if (s->transparent)
        copy_rect_transparent(dest, x, y, dest_pitch, s->pixels, 0, 0, s->w, s->h, s->pitch, clip);
    else
        copy_rect_clipped(dest, x, y, dest_pitch, s->pixels, 0, 0, s->w, s->h, s->pitch, clip);
    return 0;
}

// gMapClipRect includes its right column and bottom row, while the copy routines stop before
// theirs; a right edge of 639 becomes 640.
ClipRect map_view_exclusive_clip()
{
    return {gMapClipRect.left, gMapClipRect.top, gMapClipRect.right + 1, gMapClipRect.bottom + 1};
}

// ---- Pages and tiles ------------------------------------------------------

static bool tile_cell_valid(const TileDesc &t)
{
    // Guards the page arrays and the sprite tables, which are indexed with these three numbers.
    return t.graphic_page >= 0 && t.graphic_page < NUM_HEX_PAGES && t.graphic_col >= 0 &&
           t.graphic_col < HEX_PAGE_COLS && t.graphic_row >= 0 && t.graphic_row < HEX_PAGE_ROWS;
}

// Returns a reference so that callers can replace the tile's pointer as well as read it.
static uint8_t *&tile_buffer(TileDesc &t, int zoom)
{
    return reinterpret_cast<uint8_t *&>(zoom ? t.half_sprite : t.full_sprite);
}

static void free_tile_buffer(int tile, int zoom)
{
    TileDesc &t = gTileDesc[tile];
    uint8_t *&buf = tile_buffer(t, zoom);
    if (!buf)
        return;
    gHexPicturesVersion++;
    if (tile_cell_valid(t)) {
        BufferedSprite &rec =
            (zoom ? gHalfHexSprites : gHexSprites)[hex_sprite_index(t.graphic_page, t.graphic_col,
                                                                    t.graphic_row)];
        // Two tiles may name the same cell, and the record then points at the buffer copied last.
        // It is cleared only if it points at this buffer, so the other tile's pixels stay
        // reachable.
        if (rec.pixels == buf)
            rec.pixels = nullptr;
    }
    std::free(buf);
    buf = nullptr;
}

// Copies the tile from the given page picture.
static int copy_tile_from(int tile, int zoom, const uint8_t *page)
{
    TileDesc &t = gTileDesc[tile];
    int w = zoom ? HALF_HEX_W : HEX_W, h = zoom ? HALF_HEX_H : HEX_H;
    int pitch = zoom ? 320 : 640;
    // The old buffer goes first, so if the allocation below fails the tile has a null buffer,
    // which draw_tile skips.
    free_tile_buffer(tile, zoom);
    uint8_t *buf = static_cast<uint8_t *>(std::malloc((size_t)w * h));
    if (!buf)
        return 1;
    // The page row is graphic_row * h + r and the tile rows are packed at pitch w, which is why
    // drawing passes w as the source pitch.
    for (int r = 0; r < h; r++)
        std::memcpy(buf + r * w, page + (t.graphic_row * h + r) * pitch + t.graphic_col * w, w);
    tile_buffer(t, zoom) = buf;
    gHexPicturesVersion++;
    BufferedSprite &rec = (zoom ? gHalfHexSprites : gHexSprites)[hex_sprite_index(
        t.graphic_page, t.graphic_col, t.graphic_row)];
    rec.x = t.graphic_col * w;
    rec.y = t.graphic_row * h;
    rec.pitch = w;
    rec.w = w;
    rec.h = h;
    rec.transparent = 1;
    // The record shares the tile's buffer and does not own it.
    rec.pixels = buf;
    return 0;
}

// The page at this zoom must be in memory. An index outside the tile table is refused quietly,
// whereas a bad cell or an absent page raises an assertion; each of these returns 1.
int copy_tile_sprite(int tile, int zoom)
{
    if (!gTileDesc || tile < 0 || tile >= gNumTiles)
        return 1;
    TileDesc &t = gTileDesc[tile];
    if (!tile_cell_valid(t)) {
        assert_failed(0, "gTileDesc[j].graphic_page>=0&&gTileDesc[j].graphic_page<19",
                      __FILE_NAME__, __LINE__);
        return 1;
    }
    uint8_t *page = zoom ? gHalfHexPages[t.graphic_page] : kaz_hex_sprite_buffer[t.graphic_page];
    if (!page) {
        assert_failed(0,
                      zoom ? "gHalfHexPages[gTileDesc[j].graphic_page]!=NULL"
                           : "kaz_hex_sprite_buffer[gTileDesc[j].graphic_page]!=NULL",
                      __FILE_NAME__, __LINE__);
        return 1;
    }
    return copy_tile_from(tile, zoom, page);
}

// Pages count from 0 but their files from 1: page 0 at full zoom by day is "hex1.lbm", page 4 at
// half zoom by night is "nhalf5.lbm".
static void page_name(char *out, int size, int zoom, int page)
{
    std::snprintf(out, size, "%s%s%d.lbm", is_night_time() ? "n" : "", zoom ? "half" : "hex",
                  page + 1);
}

// Cuts the 72 cells of a page into its sprite records (the pixels stay the
// tile buffers).
static void cut_page_cells(int zoom, int page)
{
    int w = zoom ? HALF_HEX_W : HEX_W, h = zoom ? HALF_HEX_H : HEX_H;
    BufferedSprite *table = zoom ? gHalfHexSprites : gHexSprites;
    for (int c = 0; c < HEX_PAGE_COLS; c++)
        for (int r = 0; r < HEX_PAGE_ROWS; r++) {
            BufferedSprite &rec = table[hex_sprite_index(page, c, r)];
            rec.x = c * w;
            rec.y = r * h;
            rec.pitch = w;
            rec.w = w;
            rec.h = h;
            rec.transparent = 1;
        }
}

// Loads one page at one zoom into its page buffer; 0 when read.
static int load_page(int zoom, int page)
{
    // Any earlier page in this slot is released first. After a failed read the buffer remains,
    // blank; it is null only when memory was short, and load_hex_sprite_pages tells the two cases
    // apart by that.
    uint8_t *&buf = zoom ? gHalfHexPages[page] : kaz_hex_sprite_buffer[page];
    std::free(buf);
    buf = static_cast<uint8_t *>(std::malloc(zoom ? HALF_PAGE : FULL_PAGE));
    if (!buf) {
        fatal_error(0, "Unable to allocate kaz_hex_sprite_buffer", __FILE_NAME__, __LINE__);
        return 1;
    }
    char name[32];
    page_name(name, sizeof name, zoom, page);
    return load_pics_picture(name, buf, zoom ? 320 : 640, zoom ? 240 : 480);
}

static void free_page(int zoom, int page)
{
    uint8_t *&buf = zoom ? gHalfHexPages[page] : kaz_hex_sprite_buffer[page];
    std::free(buf);
    buf = nullptr;
}

// Marks have to be fresh before the pages are chosen, since in_use decides which tiles are copied.
// With free_after set, each page is dropped once its tiles are copied, except in the editor, which
// keeps the pages so that ensure_tile_loaded can cut further tiles from them.
void load_hex_sprite_pages(int free_after)
{
    mark_tiles_in_use();
    load_hex_masks();
    // A page is freed again at once in play: one that no tile of the map
    // uses is not read at all (its tiles come on demand).
    bool wanted[NUM_HEX_PAGES] = {};
    for (int t = 0; gTileDesc && t < gNumTiles; t++)
        if (gTileDesc[t].in_use && tile_cell_valid(gTileDesc[t]))
            wanted[gTileDesc[t].graphic_page] = true;
    for (int zoom = 0; zoom < 2; zoom++)
        for (int p = 0; p < NUM_HEX_PAGES; p++) {
            music_refill();
            if (!gEditMode && free_after && !wanted[p]) {
                // Its file and header are still checked as a load checks them.
                char name[32];
                page_name(name, sizeof name, zoom, p);
                check_pics_picture(name, zoom ? 320 : 640, zoom ? 240 : 480);
                cut_page_cells(zoom, p);
                free_page(zoom, p);
                continue;
            }
            // A page that could not be read but has a buffer goes on as a blank one, and its tiles
            // come out fully transparent. Only a failed allocation ends the whole load.
            if (load_page(zoom, p) != 0 && !(zoom ? gHalfHexPages[p] : kaz_hex_sprite_buffer[p]))
                return;
            cut_page_cells(zoom, p);
            // The copies must be made before free_page below, because copy_tile_sprite reads from
            // the page buffer.
            for (int t = 0; gTileDesc && t < gNumTiles; t++)
                if (gTileDesc[t].in_use && gTileDesc[t].graphic_page == p &&
                    tile_cell_valid(gTileDesc[t]))
                    copy_tile_sprite(t, zoom);
            if (!gEditMode && free_after)
                free_page(zoom, p);
        }
}

// Reads the tile's page at both zooms, cuts this one tile and frees the page again, so each call
// costs two picture loads. If a read fails, the tile keeps whatever buffer it had at that zoom.
void load_tile_on_demand(int tile)
{
    KAZ_ASSERT(!gEditMode);
    if (!gTileDesc || tile < 0 || tile >= gNumTiles || !tile_cell_valid(gTileDesc[tile]))
        return;
    int p = gTileDesc[tile].graphic_page;
    for (int zoom = 0; zoom < 2; zoom++) {
        if (load_page(zoom, p) == 0)
            copy_tile_sprite(tile, zoom);
        free_page(zoom, p);
    }
}

// Tiles already copied stay drawable, as they have buffers of their own; copy_tile_sprite needs
// the pages loaded again.
void free_hex_pages()
{
    for (int p = 0; p < NUM_HEX_PAGES; p++) {
        free_page(0, p);
        free_page(1, p);
    }
}

// The marks are renewed first so that a tile placed since the last marking is not freed. A freed
// overlay tile comes back through ensure_tile_loaded when it is next drawn.
void free_tiles_not_in_use()
{
    mark_tiles_in_use();
    for (int t = 0; gTileDesc && t < gNumTiles; t++)
        if (!gTileDesc[t].in_use) {
            free_tile_buffer(t, 0);
            free_tile_buffer(t, 1);
        }
}

// ---- Masks, border hex and map marks -------------------------------------

void load_hex_masks()
{
    // The order matters to compose_road_overlay: sets 0 to 2 are the keys for base pages 0 to 2,
    // set 3 holds the slope pixels and set 4 the crest pixels.
    static const char *const kSets[NUM_MASK_SETS] = {"mask2", "mask3", "mask4", "mask0", "mask1"};
    uint8_t *full = static_cast<uint8_t *>(std::malloc(FULL_PAGE));
    uint8_t *half = static_cast<uint8_t *>(std::malloc(HALF_PAGE));
    if (!full || !half) {
        std::free(full);
        std::free(half);
        fatal_error(0, "Unable to allocate extra buffers", __FILE_NAME__, __LINE__);
        return;
    }
    const char *night = is_night_time() ? "n" : "";
    for (int s = 0; s < NUM_MASK_SETS; s++) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%s.lbm", night, kSets[s]);
        load_pics_picture(name, full, 640, 480);
        // The half-size name has its "h" after the night prefix, as in "nhmask2.lbm".
        std::snprintf(name, sizeof name, "%sh%s.lbm", night, kSets[s]);
        load_pics_picture(name, half, 320, 240);
        for (int c = 0; c < HEX_PAGE_COLS; c++)
            for (int r = 0; r < HEX_PAGE_ROWS; r++) {
                int i = mask_sprite_index(s, c, r);
                // The cut frees the sprite's former pixels, so loading the masks again for a new
                // time of day does not pile up buffers.
                cut_buffered_sprite(&gMaskSprites[i], full, 640, c * HEX_W, r * HEX_H, HEX_W,
                                    HEX_H, 1);
                cut_buffered_sprite(&gHalfMaskSprites[i], half, 320, c * HALF_HEX_W,
                                    r * HALF_HEX_H, HALF_HEX_W, HALF_HEX_H, 1);
            }
    }
    std::free(full);
    std::free(half);
}

// Takes the border hex from the day pictures at every hour. The half-size cut at (0, 210) is the
// full-size one at (0, 420) with its coordinates halved.
void load_bogus_hex_sprites()
{
    uint8_t *full = static_cast<uint8_t *>(std::malloc(FULL_PAGE));
    if (!full) {
        fatal_error(0, "Unable to allocate bogus_hex_sprite_buffer", __FILE_NAME__, __LINE__);
        return;
    }
    load_pics_picture("hex1.lbm", full, 640, 480);
    cut_buffered_sprite(&gBorderHexSprite, full, 640, 0, 420, HEX_W, HEX_H, 1);
    std::free(full);
    uint8_t *half = static_cast<uint8_t *>(std::malloc(HALF_PAGE));
    if (!half) {
        fatal_error(0, "Unable to allocate bogus_small_hex_buffer", __FILE_NAME__, __LINE__);
        return;
    }
    load_pics_picture("half1.lbm", half, 320, 240);
    cut_buffered_sprite(&gHalfBorderHexSprite, half, 320, 0, 210, HALF_HEX_W, HALF_HEX_H, 1);
    std::free(half);
}

// One mark at both zooms: full size at (x, y), half size at half of it.
static void cut_mark(BufferedSprite *pair, int stride, const uint8_t *full, const uint8_t *half,
                     int x, int y)
{
    // stride is the number of records from the full-size sprite to its half-size twin. A mark at
    // (140, 60) on the full sheet is taken from (70, 30) on the half sheet.
    cut_buffered_sprite(&pair[0], full, 640, x, y, HEX_W, HEX_H, 1);
    cut_buffered_sprite(&pair[stride], half, 320, x / 2, y / 2, HALF_HEX_W, HALF_HEX_H, 1);
}

void load_map_overlay_sprites()
{
    uint8_t *full = static_cast<uint8_t *>(std::malloc(FULL_PAGE));
    uint8_t *half = static_cast<uint8_t *>(std::malloc(HALF_PAGE));
    if (!full || !half) {
        std::free(full);
        std::free(half);
        fatal_error(0, "Unable to allocate Misc buffers", __FILE_NAME__, __LINE__);
        return;
    }
    int night = is_night_time();
    // The night names are written out because the half sheet's name also loses its final "s", so a
    // prefix alone would not give it.
    load_pics_picture(night ? "nmapbits.lbm" : "mapbits.lbm", full, 640, 480);
    load_pics_picture(night ? "nhalfbit.lbm" : "halfbits.lbm", half, 320, 240);
    for (int side = 0; side < 2; side++) {
        for (int pos = 0; pos < 3; pos++) {
            // The stride is the product of the dimensions after the zoom: 2 sides by 3 positions
            // is 6, and 18 with the three counts below. It must change with the array bounds.
            cut_mark(&gLeaderFlagSprites[0][side][pos], 6, full, half, 70 * side, 60 * pos);
            cut_mark(&gDugInSprites[0][side][pos], 6, full, half, 140 + 70 * side, 60 * pos);
            // Side 1 with count 2 is cut at x = (3 + 1) * 70 = 280; the position picks the row,
            // from 180 down in steps of 60.
            for (int count = 1; count <= 3; count++)
                cut_mark(&gDefendedSprites[0][side][pos][count - 1], 18, full, half,
                         (3 * side + count - 1) * 70, 180 + 60 * pos);
        }
        cut_mark(&gNightUnitSprites[0][side], 2, full, half, 140 + 70 * side, 360);
        cut_mark(&gSupplySourceSprites[0][side], 2, full, half, 70 * side, 360);
        cut_mark(&gVpValueSprites[0][side], 2, full, half, 490, 60 * side);
        cut_mark(&gHexMarkSprites[0][side], 2, full, half, 70 * side, 420);
    }
    cut_mark(&gRangedTargetSprite[0], 1, full, half, 280, 360);
    // Indexed by owner, not in sheet order: owner 2 has the leftmost cell, at 280.
    static const int kOwnerX[3] = {350, 420, 280};
    for (int owner = 0; owner < 3; owner++) {
        cut_mark(&gVpOwnerSprites[0][owner], 3, full, half, kOwnerX[owner], 60);
        cut_mark(&gVpOwnerValueSprites[0][owner], 3, full, half, kOwnerX[owner], 0);
    }
    std::free(full);
    std::free(half);
}

// ---- Drawing one hex ------------------------------------------------------

void set_zoomed_scroll_origin(int column, int row)
{
    gViewLeftCol = column;
    gViewTopRow = row;
    // At half zoom a column is 27 pixels wide and a row 30 high, so column 4 and row 2 give 108 -
    // gMapViewX and 60 - gMapViewY.
    gScrollPixelX = 27 * column - gMapViewX;
    gScrollPixelY = 2 * 15 * row - gMapViewY;
}

void hex_to_screen_zoomed(int column, int row, int *x, int *y)
{
    // Needs set_zoomed_scroll_origin first, because x is taken from gScrollPixelX. A hex without a
    // cell is placed as if at (0, 0). For y, a cell at 90 with top row 2 and gMapViewY 20 gives 90
    // - 60 + 20 - 5 = 45.
    const WorldHexCell *cell = world_screen_cell(column, row);
    int hx = cell ? cell->half_screen_x : 0, hy = cell ? cell->half_screen_y : 0;
    *x = hx - gScrollPixelX - 3;
    *y = hy - 2 * 15 * gViewTopRow + gMapViewY - 5;
}

// Builds a road that follows the relief of the base tile. The result is 1 with the packed picture
// in work, which must hold one hex of the zoom, or 0 with work untouched, whereupon the caller
// draws the plain tile.
int compose_road_overlay(uint8_t *work, int zoom, int overlay_tile, int base_tile)
{
    const TileDesc &o = gTileDesc[overlay_tile];
    const TileDesc &b = gTileDesc[base_tile];
    int g = b.graphic_page;
    // Base pages 3 to 5 share the key masks of pages 0 to 2, so page 4 uses set 1.
    if (g >= 3 && g <= 5)
        g -= 3;
    // A road over a base tile of another page has no mask set: plain road.
    if (g < 0 || g > 2 || !tile_cell_valid(o) || !tile_cell_valid(b))
        return 0;
    const BufferedSprite *masks = zoom ? gHalfMaskSprites : gMaskSprites;
    // The key comes from the base tile's cell, while the slope and crest pixels come from the
    // overlay's cell: the ground decides where, the road decides what.
    const uint8_t *key = masks[mask_sprite_index(g, b.graphic_col, b.graphic_row)].pixels;
    const uint8_t *slope = masks[mask_sprite_index(3, o.graphic_col, o.graphic_row)].pixels;
    const uint8_t *crest = masks[mask_sprite_index(4, o.graphic_col, o.graphic_row)].pixels;
    const uint8_t *road = static_cast<const uint8_t *>(zoom ? o.half_sprite : o.full_sprite);
    if (!key || !slope || !crest || !road)
        return 0;
    int w = zoom ? HALF_HEX_W : HEX_W, h = zoom ? HALF_HEX_H : HEX_H;
    // The plain road must go in first, as the two masked copies replace only the pixels where the
    // key is 137 or 128. No pixel has both values, so the order of those two is free.
    std::memcpy(work, road, (size_t)w * h);
    copy_rect_masked(work, 0, 0, w, slope, key, 137, 0, 0, w, h, w);
    copy_rect_masked(work, 0, 0, w, crest, key, 128, 0, 0, w, h, w);
    return 1;
}

// Draws a tile's buffer of the zoom at (x, y), colour 0 transparent.
static void draw_tile(int tile, int zoom, uint8_t *dest, int x, int y, const ClipRect *clip)
{
    const uint8_t *buf =
        static_cast<const uint8_t *>(zoom ? gTileDesc[tile].half_sprite : gTileDesc[tile].full_sprite);
    int w = zoom ? HALF_HEX_W : HEX_W, h = zoom ? HALF_HEX_H : HEX_H;
    if (buf)
        copy_rect_transparent(dest, x, y, 640, buf, 0, 0, w, h, w, clip);
}

// The tile has buffers at both zooms (copied in the editor, loaded in play).
static void ensure_tile_loaded(int tile, int zoom)
{
    // In play one call fills both zooms from disk; in the editor both are cut from the pages kept
    // in memory. The buffer can still be null afterwards if loading failed.
    if (tile_buffer(gTileDesc[tile], zoom))
        return;
    if (gEditMode) {
        copy_tile_sprite(tile, 0);
        copy_tile_sprite(tile, 1);
    } else {
        load_tile_on_demand(tile);
    }
}

// The supply-source, victory-point and owner marks of one hex at one zoom.
static void draw_vp_markers_at_zoom(uint8_t *dest, int column, int row, int x, int y, int zoom)
{
    if (!dest || column < 0 || column >= WORLD_COLS || row < 0 || row >= WORLD_ROWS)
        return;
    const WorldHexCell &cell = gWorld[column][row];
    ClipRect clip = map_view_exclusive_clip();
    auto mark = [&](const BufferedSprite &s) {
        // An unloaded mark is left out here, as put_buffered_sprite would treat it as a fatal
        // error.
        if (s.pixels)
            put_buffered_sprite(0, &s, dest, x, y, 640, &clip);
    };
    const bool source = cell.supply_source[0] || cell.supply_source[1];
    for (int side = 0; side < 2; side++)
        if (cell.supply_source[side])
            mark(gSupplySourceSprites[zoom][side]);
    if (cell.vp_value[0] == 0 && cell.vp_value[1] == 0)
        return;
    // The owner is an index into tables of three, so another value means that no owner mark is
    // drawn.
    const bool owner_known = cell.owner_side >= 0 && cell.owner_side <= 2;
    // With the report overlay on, each side's value mark is drawn along with the owner mark made
    // for it; otherwise just the plain owner mark. A supply source suppresses the owner mark in
    // both cases.
    if (vp_report_overlay_on()) {
        for (int side = 0; side < 2; side++)
            if (cell.vp_value[side] != 0)
                mark(gVpValueSprites[zoom][side]);
        if (!source && owner_known)
            mark(gVpOwnerValueSprites[zoom][cell.owner_side]);
    } else if (!source && owner_known) {
        mark(gVpOwnerSprites[zoom][cell.owner_side]);
    }
}

void draw_vp_markers(uint8_t *dest, int column, int row, int x, int y)
{
    draw_vp_markers_at_zoom(dest, column, row, x, y, 0);
}

void draw_vp_markers_half(uint8_t *dest, int column, int row, int x, int y)
{
    draw_vp_markers_at_zoom(dest, column, row, x, y, 1);
}

static void draw_world_hex_at_zoom(int column, int row, int *out_x, int *out_y, uint8_t *dest,
                                   int zoom)
{
    ClipRect clip = map_view_exclusive_clip();
    int w = zoom ? HALF_HEX_W : HEX_W, h = zoom ? HALF_HEX_H : HEX_H;
    // Sized for a full hex; a half-size road uses the front of it.
    uint8_t work[HEX_W * HEX_H];
    int x = 0, y = 0;
    if (zoom) {
        // Recomputes the pixel scroll for the half-zoom steps from the current view corner, which
        // hex_to_screen_zoomed relies on. It changes the shared scroll globals.
        set_zoomed_scroll_origin(gViewLeftCol, gViewTopRow);
        hex_to_screen_zoomed(column, row, &x, &y);
    } else {
        hex_to_screen_pos(column, row, &x, &y);
    }
    // The position is handed back before the range checks, so a caller gets it even for a hex that
    // is not drawn.
    if (out_x)
        *out_x = x;
    if (out_y)
        *out_y = y;
    if (column < 0 || column >= WORLD_COLS || row < 0 || row >= WORLD_ROWS || !gTileDesc)
        return;
    const WorldHexCell &cell = gWorld[column][row];
    int base = cell.tile_index;
    if (!(base < gNumTiles && base >= 0)) {
        assert_failed(0, "val<gNumTiles&&val>=0", __FILE_NAME__, __LINE__);
        return;
    }
    // In play the base tiles are expected to be loaded already, hence the assertion; overlay tiles
    // below are loaded on demand without one.
    if (!tile_buffer(gTileDesc[base], zoom)) {
        KAZ_ASSERT(gEditMode);
        ensure_tile_loaded(base, zoom);
    }
    draw_tile(base, zoom, dest, x, y, &clip);

    // Later slots are drawn over earlier ones. overlay_id says whether a slot is used and
    // overlay_index which tile it shows; an index outside the tile table is passed over.
    for (int k = 0; k < 4; k++) {
        if (cell.overlay_id[k] == NO_OVERLAY)
            continue;
        int o = cell.overlay_index[k];
        if (o < 0 || o >= gNumTiles)
            continue;
        ensure_tile_loaded(o, zoom);
        const TileDesc &ot = gTileDesc[o];
        // Only a road tile of page 8 on a cell with an elevation pattern is composed. If that
        // fails, the condition is false and the tile is drawn plain.
        if (ot.graphic_page == 8 && (ot.features & FEATURE_ROAD) && cell.elevation_pattern != 0 &&
            compose_road_overlay(work, zoom, o, base))
            copy_rect_transparent(dest, x, y, 640, work, 0, 0, w, h, w, &clip);
        else
            draw_tile(o, zoom, dest, x, y, &clip);
    }

    if (cell.terrain_mod >= 0 && cell.terrain_mod < 72) {
        const BufferedSprite &m = (zoom ? gHalfTerrModSprites : gTerrModSprites)[cell.terrain_mod];
        if (m.pixels)
            put_buffered_sprite(0, &m, dest, x, y, 640, &clip);
    }

    // Marks and numbers come after the ground layers so that the terrain does not cover them.
    draw_casualty_marker(dest, column, row, x, y);
    if (zoom)
        draw_vp_markers_half(dest, column, row, x, y);
    else
        draw_vp_markers(dest, column, row, x, y);
    draw_hex_overlays(dest, column, row, x, y);
    if (zoom) {
        draw_hex_terrain_numbers_half(dest, column, row, x, y);
        draw_hex_report_numbers_half(dest, column, row, x, y);
    } else {
        draw_hex_terrain_numbers(dest, column, row, x, y);
        draw_hex_report_numbers(dest, column, row, x, y);
    }
}

void draw_world_hex(int column, int row, int *out_x, int *out_y, uint8_t *dest)
{
    if (gHalfZoom) {
        draw_world_hex_half(column, row, out_x, out_y, dest);
        return;
    }
    draw_world_hex_at_zoom(column, row, out_x, out_y, dest, 0);
}

// Draws at half zoom whatever gHalfZoom says, while draw_world_hex follows that setting.
void draw_world_hex_half(int column, int row, int *out_x, int *out_y, uint8_t *dest)
{
    draw_world_hex_at_zoom(column, row, out_x, out_y, dest, 1);
}

// Covers the parts of the view beyond the map with the border hex: left, right, then top and
// bottom. The first and last arguments are the range in view, and an edge is drawn only when that
// range passes the map's limit.
void draw_map_border_hexes(int first_col, int first_row, int last_col, int last_row,
                           uint8_t *dest)
{
    int half = gHalfZoom;
    const BufferedSprite *border = half ? &gHalfBorderHexSprite : &gBorderHexSprite;
    if (!border->pixels || !dest)
        return;
    ClipRect clip = map_view_exclusive_clip();
    int h = half ? HALF_HEX_H : HEX_H;
    int rows = half ? half_tile_info.view_rows : gViewRows;
    int cols = half ? 24 : gViewCols;
    // Without the menu bar one more row is needed to fill the height.
    int n = rows + (MenuBarShown == 0 ? 1 : 0);
    int top = half ? -15 : -27;
    int left = half ? -6 : -14;
    int step = half ? 27 : tile_info.x_stagger;

    if (first_col < 0)
        for (int i = 0; i < n; i++)
            put_buffered_sprite(0, border, dest, left, top + i * h, 640, &clip);
    if (gMapDesc.xsize < last_col) {
        int x = half ? 615 : 622;
        // Odd columns stand half a hex higher, so an even last column starts lower: 15 pixels at
        // half zoom (-15 to 0), 30 at full zoom (-27 to 3).
        int y0 = (gMapDesc.xsize % 2) ? top : (half ? 0 : 3);
        for (int i = 0; i < n; i++)
            put_buffered_sprite(0, border, dest, x, y0 + i * h, 640, &clip);
    }
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 0 && !(first_row < 0))
            continue;
        if (pass == 1 && !(gMapDesc.ysize < last_row))
            continue;
        int y = pass == 0 ? top : (half ? 315 : 333);
        if (pass == 1 && half && MenuBarShown == 0)
            y += h;
        for (int i = 0; i < cols; i++) {
            // The stagger follows the map column, not the screen position: with gViewLeftCol 3, i
            // = 0 is column 3 and stays at y, while i = 1 is column 4 and drops by h / 2.
            int yy = y + (((gViewLeftCol + i) % 2) == 0 ? h / 2 : 0);
            put_buffered_sprite(0, border, dest, left + i * step, yy, 640, &clip);
        }
    }
}
