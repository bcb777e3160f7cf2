// The board model's terrain pages: five 640 by 480 pictures of 70 by 60
// tiles, nine to a row; the last page also holds the terrain modifiers.
#include "shell/board_terrain.h"

#include <cstdio>
#include <cstdlib>

#include "data/data_services.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_reset.h"
#include "shell/pictures.h"
#include "shell/screen_buffers.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"

// A 640 by 480 page holds nine by eight tiles of 70 by 60, so four full pages of 72 and the 42
// tiles of the fifth come to 330.
constexpr int MAX_NUM_OF_TERRAINS = 330;
constexpr int MAX_NUM_OF_HEX_SPRITES = 330;

int mini_hex_size_w;
int mini_hex_size_h;

// The kind of the time slot whose pages were loaded last; -1 before the first.
static int s_loaded_kind = -1;

static int current_time_kind()
{
    int slot = TimeOfDaySlot;
    // A slot outside the table is read as slot 0 rather than past the table's end.
    if (slot < 0 || slot >= NUM_TIME_OF_DAY_SLOTS)
        slot = 0;
    return gTimeOfDayTable[slot].kind;
}

int load_hex_pages_for_time(int force)
{
    int kind = current_time_kind();
    if (!force && s_loaded_kind != -1) {
        bool was_night = s_loaded_kind == TIME_KIND_NIGHT;
        bool is_night = kind == TIME_KIND_NIGHT;
        // Only the step between night and any other kind needs new pages. A change between two
        // kinds that are both not night just records the new kind and returns 0.
        if (was_night == is_night) {
            s_loaded_kind = kind;
            return 0;
        }
    }
    for (int p = 0; p < NUM_BOARD_HEX_PAGES; p++) {
        char name[16];
        std::snprintf(name, sizeof name, "hex%da.lbm", p + 1);
        char *path = find_data_file(name, FT_PICS, 5);
        // A page whose file is not found, or that has no buffer, is passed over and keeps what it
        // held. The path belongs to this function, and freeing a null one does nothing.
        if (path && gBoardHexPages[p] && gSpareScreenBuffer)
            load_full_screen_lbm(path, gBoardHexPages[p], nullptr, gSpareScreenBuffer);
        std::free(path);
    }
    s_loaded_kind = kind;
    return 1;
}

// Lays count cells of w by h from (*x, *y) into table from index first,
// wrapping at column 640. Returns 0, or 1 when a cell failed its bounds.
static int lay_cells(SpriteDesc *table, int first, int count, int *x, int *y, int w, int h,
                     int *terrain)
{
    for (int k = 0; k < count; k++) {
        int xoff = *x, yoff = *y, xs = w, ys = h;
        // At 70 pixels a tile, the ninth ends at column 630; the tenth would end at 700, so it
        // starts the next row at column 0.
        if (xoff + xs > 640) {
            xoff = 0;
            yoff += ys;
        }
        // The terrain number runs on from page to page, while the sprite index starts again with
        // each table.
        int i = *terrain, spr_off = first + k;
        KAZ_ASSERT(i >= 0 && i < MAX_NUM_OF_TERRAINS);
        KAZ_ASSERT(spr_off >= 0 && spr_off < MAX_NUM_OF_HEX_SPRITES);
        KAZ_ASSERT(xoff >= 0 && xoff <= 640);
        KAZ_ASSERT(yoff >= 0 && yoff <= 480);
        KAZ_ASSERT((xoff + xs) <= 640);
        KAZ_ASSERT((xoff + xs) > 0);
        KAZ_ASSERT((yoff + ys) <= 480);
        KAZ_ASSERT((yoff + ys) > 0);
        // A cell outside its page is never cut.
        if (xoff < 0 || yoff < 0 || xoff + xs > 640 || yoff + ys > 480 || xs <= 0 || ys <= 0)
            return 1;
        SpriteDesc &s = table[spr_off];
        s.x = xoff;
        s.y = yoff;
        s.w = xs;
        s.h = ys;
        s.transparent = 1;
        *x = xoff + xs;
        *y = yoff;
        (*terrain)++;
    }
    return 0;
}

int LoadTerrainGraphics(int pages)
{
    const int w = tile_info.tile_width, h = tile_info.tile_height;
    int terrain = 0, x = 0, y = 0, last = -1;
    for (int p = 0; p < pages && p < NUM_BOARD_HEX_PAGES; p++) {
        int count;
        if (p < 4) {
            count = BOARD_HEX_SPRITES_PER_PAGE;
        } else if (p == 4) {
            // Four rows of nine and six more tiles: the next free cell is then at x = 6 * 70 =
            // 420, y = 4 * 60 = 240.
            count = 42;
        } else {
            system_message_box("Change case in LoadTerrainGraphics");
            continue;
        }
        if (!gBoardHexSprites[p])
            continue;
        // Each page is filled from its top left corner; terrain is left alone, so that numbering
        // goes on across pages.
        x = y = 0;
        lay_cells(gBoardHexSprites[p], 0, count, &x, &y, w, h, &terrain);
        // The table is bound to its page picture only now, after lay_cells has filled in the
        // cells.
        relocate_sprites(count, gBoardHexSprites[p], gBoardHexPages[p]);
        last = p;
    }
    // The modifiers share the last page laid out, so x and y are deliberately not reset: their
    // cells follow directly after its terrain tiles, and they are bound to that page's picture.
    if (last >= 0 && gTerrainModSprites) {
        int spr_off = NUM_TERRAIN_MOD_SPRITES;
        const int MAX_TERRAIN_MODS = NUM_TERRAIN_MOD_SPRITES;
        KAZ_ASSERT(spr_off >= 0 && spr_off <= MAX_TERRAIN_MODS);
        int mods = 0;
        lay_cells(gTerrainModSprites, 0, NUM_TERRAIN_MOD_SPRITES, &x, &y, w, h, &mods);
        relocate_sprites(NUM_TERRAIN_MOD_SPRITES, gTerrainModSprites, gBoardHexPages[last]);
    }
    return 0;
}

void load_board_terrain_graphics()
{
    mini_hex_size_w = 2;
    mini_hex_size_h = 2;
    // Forced, so the pages are read even when the recorded kind would let the old ones stand.
    load_hex_pages_for_time(1);
    LoadTerrainGraphics(NUM_BOARD_HEX_PAGES);
}
