// Shows the generated art through the game's own routines: a patch of map
// by day, by night and at half size, units of both sides, a line in every
// font and the cursors, drawn into the screen surface and copied to a window.
//
// usage: art_demo <pics folder> <ready file> <quit file>
// Writes "x y w h" of the client area into the ready file once drawn and runs
// until the quit file appears (at most 60 seconds).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "probe_window.h"

namespace {

std::string g_pics;

// A sheet in a 640-wide buffer; half-size pages are 320 wide and get widened.
uint8_t *sheet(const char *name)
{
    std::string path = g_pics + name;
    int w = 0, h = 0;
    read_lbm_size(path.c_str(), &w, &h);
    std::vector<uint8_t> raw(640 * 480, 0);
    load_lbm(path.c_str(), raw.data(), nullptr);
    uint8_t *out = static_cast<uint8_t *>(calloc(640 * 480, 1));
    for (int y = 0; y < h && w > 0; y++)
        memcpy(out + y * 640, raw.data() + y * w, w);
    return out;
}

// The palette entry nearest to a colour.
int colour(int r, int g, int b)
{
    int best = 10, dist = 1 << 30;
    for (int i = 10; i < 246; i++) {
        int dr = gPaletteRgb6[i * 3] * 4 - r, dg = gPaletteRgb6[i * 3 + 1] * 4 - g;
        int db = gPaletteRgb6[i * 3 + 2] * 4 - b;
        if (dr * dr + dg * dg + db * db < dist) {
            dist = dr * dr + dg * dg + db * db;
            best = i;
        }
    }
    return best;
}

struct Hex {
    int page, col, row;   // graphic page and cell of the base tile
    int over_page, over_col, over_row;
};

// Tiles by page and cell as the tile plan lays them out.
void draw_map(int left, int top, int tw, int th, const char *prefix)
{
    int step = tw == 70 ? 53 : 27, drop = th / 2;
    SpriteDesc *pages[19] = {};
    uint8_t *sheets[19] = {};
    auto tile = [&](int page, int col, int row) -> SpriteDesc * {
        if (!pages[page]) {
            char name[32];
            snprintf(name, sizeof name, "%s%d.lbm", prefix, page + 1);
            sheets[page] = sheet(name);
            pages[page] = cut_sprites(8 * (640 / tw), sheets[page], 0, 0, tw, th, 1);
        }
        (void)col;
        (void)row;
        return pages[page];
    };
    // A valley: heights on the left, a river with a pontoon, a road through a
    // town, woods, swamp and a coast.
    const Hex map[4][6] = {
        {{0, 1, 7, -1, 0, 0}, {6, 0, 0, 6, 1, 4}, {6, 3, 0, 11, 0, 1}, {6, 0, 0, 8, 0, 1},
         {6, 0, 1, -1, 0, 0}, {6, 3, 2, -1, 0, 0}},
        {{0, 2, 0, -1, 0, 0}, {6, 8, 0, -1, 0, 0}, {6, 4, 0, 11, 0, 1}, {12, 1, 1, -1, 0, 0},
         {6, 1, 1, -1, 0, 0}, {6, 3, 2, -1, 0, 0}},
        {{3, 1, 7, -1, 0, 0}, {6, 2, 0, 17, 0, 0}, {6, 5, 0, 11, 0, 1}, {6, 1, 0, 8, 0, 1},
         {6, 3, 0, 16, 4, 1}, {6, 5, 0, 13, 8, 0}},
        {{2, 3, 4, -1, 0, 0}, {6, 5, 1, -1, 0, 0}, {6, 6, 0, 11, 0, 1}, {6, 2, 0, 8, 0, 1},
         {6, 4, 0, 7, 8, 1}, {6, 6, 0, 13, 2, 2}},
    };
    for (int c = 0; c < 6; c++)
        for (int r = 0; r < 4; r++) {
            const Hex &h = map[r][c];
            int x = left + c * step, y = top + r * th + (c % 2 == 0 ? drop : 0);
            SpriteDesc *t = tile(h.page, h.col, h.row);
            int per_row = 640 / tw;   // cut_sprites fills whole 640-pixel rows
            PutSprite(h.col + per_row * h.row, t, gScreenBuffer, x, y, nullptr, __FILE__, __LINE__);
            if (h.over_page >= 0) {
                SpriteDesc *o = tile(h.over_page, 0, 0);
                PutSprite(h.over_col + per_row * h.over_row, o, gScreenBuffer, x, y, nullptr,
                          __FILE__, __LINE__);
            }
        }
    for (int p = 0; p < 19; p++) {
        free(pages[p]);
        free(sheets[p]);
    }
}

// Units of both sides: (side, file, column, row) cells as the game cuts them.
struct UnitCell {
    int side, file, col, row;
};

void draw_units(int left, int top, int w, int h, const UnitCell *cells, int n)
{
    int per_row = 640 / w;   // cut_sprites fills whole 640-pixel rows
    for (int i = 0; i < n; i++) {
        const UnitCell &c = cells[i];
        char name[32];
        snprintf(name, sizeof name, "%s%d.lbm",
                 w == 70 ? (c.side ? "north" : "south") : (c.side ? "N" : "S"), c.file);
        uint8_t *s = sheet(name);
        SpriteDesc *t = cut_sprites(8 * per_row, s, 0, 0, w, h, 1);
        PutSprite(c.row * per_row + c.col, t, gScreenBuffer, left + i * (w + 4), top, nullptr,
                  __FILE__, __LINE__);
        free(t);
        free(s);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: art_demo <pics folder> <ready file> <quit file>\n");
        return 2;
    }
    g_pics = std::string(argv[1]) + "/";
    HWND window = open_probe_window("ArtDemo", "art", 0, 0);
    if (!window)
        return 1;
    set_game_palette(gBlackPalette);
    read_lbm_palette((g_pics + "hex1.lbm").c_str(), gPaletteRgb6);
    set_palette_range(gPaletteRgb6, 10, 236);

    memset(gScreenBuffer, colour(60, 60, 70), 640 * 480);
    draw_map(0, 0, 70, 60, "hex");
    draw_map(330, 0, 70, 60, "nhex");
    draw_map(0, 265, 35, 30, "half");
    draw_map(170, 265, 35, 30, "nhalf");
    // Line infantry, column, mounted cavalry, unlimbered guns; then at half size
    // the same with dismounted cavalry, limbered guns, a routed unit and a
    // casualty marker.
    const UnitCell big[] = {{0, 1, 4, 0}, {1, 1, 1, 0}, {0, 2, 1, 0}, {1, 2, 4, 2}};
    const UnitCell small[] = {{0, 1, 5, 0}, {1, 1, 5, 0}, {0, 2, 2, 0}, {1, 2, 4, 0},
                              {0, 2, 1, 2}, {1, 2, 5, 2}, {0, 1, 6, 0}, {1, 1, 7, 0}};
    draw_units(340, 262, 70, 60, big, 4);
    draw_units(340, 330, 35, 30, small, 8);

    uint8_t *fonts_a = sheet("fonts.lbm"), *fonts_b = sheet("font5.lbm");
    struct {
        uint8_t *sheet;
        int row, lx, ly, cw, ch;
    } rows[] = {{fonts_a, 0, 300, 8, 10, 8},      {fonts_a, 35, 300, 44, 10, 9},
                {fonts_a, 65, 224, 93, 16, 14},   {fonts_a, 125, 300, 134, 10, 9},
                {fonts_a, 172, 300, 181, 10, 9},  {fonts_a, 212, 300, 221, 10, 9},
                {fonts_a, 350, 492, 365, 12, 15}, {fonts_a, 430, 28, 440, 7, 10},
                {fonts_b, 0, 150, 30, 15, 15},    {fonts_b, 84, 150, 114, 15, 15},
                {fonts_b, 171, 150, 201, 15, 15}, {fonts_b, 275, 340, 309, 17, 17},
                {fonts_b, 380, 220, 410, 16, 15}};
    ClipRect panel = {0, 372, 639, 479};
    fill_rect_clipped(gScreenBuffer, 0, 372, 639, 479, colour(200, 190, 160), nullptr);
    int y = 374;
    int x = 4;
    for (const auto &r : rows) {
        FontRecord *f = build_font(r.sheet, r.row, r.lx, r.ly, r.cw, r.ch, r.ch);
        if (x > 330) {
            x = 4;
        }
        if (y + r.ch > 478) {
            y = 374;
            x = 322;
        }
        draw_text("Fr\xe9" "d\xe9ricksburg, 3 p.m.: forward!", f, gScreenBuffer, x, y, &panel, 0);
        y += r.ch + 1;
        free(f);
    }
    uint8_t *mouse = sheet("mouse02.lbm");
    SpriteDesc *cursors = cut_sprites_from_row(42, mouse, 104, 32, 32, 1);
    for (int i = 0; i < 14; i++)
        PutSprite(i, cursors, gScreenBuffer, 200 + i * 30, 230, nullptr, __FILE__, __LINE__);
    blit_screen();

    write_window_place(argv[2], window);
    pump_until_file(argv[3]);
    release_game_surfaces(window);
    DestroyWindow(window);
    return 0;
}
