// Puts screens together from the generated sheets with the game's own
// loaders, sprite cuts and fonts, the way the screens place them, so that a
// screenshot shows how the art reads before the screens exist.
// usage: screens_demo <pics folder> <screen> <ready file> <quit file>
// screens: title, selection, battle, tent, purchase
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

// main sets this before a screen function runs, ending it with a slash because sheet() appends the
// bare file name directly.
std::string g_pics;
// Owns the buffers returned by sheet(). Sprites and glyphs refer to pixels inside them, so they
// must outlive all drawing; main frees them after the window is gone.
std::vector<uint8_t *> g_sheets;

// A sheet in a 640-wide buffer, kept until the end.
uint8_t *sheet(const char *name)
{
    std::string path = g_pics + name;
    int w = 0, h = 0;
    read_lbm_size(path.c_str(), &w, &h);
    // load_lbm packs rows at the picture's own width, so a 320-wide page has row 2 at byte 640.
    // The copy below moves that row to byte 1280, giving callers a pitch of 640 whatever the page
    // size.
    std::vector<uint8_t> raw(640 * 480, 0);
    load_lbm(path.c_str(), raw.data(), nullptr);
    // Zero filling leaves the area right of and below a smaller picture at index 0. If the width
    // stays 0, the loop copies nothing and a blank page is returned.
    uint8_t *out = static_cast<uint8_t *>(calloc(640 * 480, 1));
    for (int y = 0; y < h && w > 0; y++)
        memcpy(out + y * 640, raw.data() + y * w, w);
    // Nothing is looked up by name: asking for the same sheet twice loads and keeps a second copy.
    g_sheets.push_back(out);
    return out;
}

void backdrop(const char *name)
{
    // Overwrites the whole screen buffer, so a screen must call this before it draws anything
    // else.
    memcpy(gScreenBuffer, sheet(name), 640 * 480);
}

// One cell of a sheet drawn at (x, y).
void put(uint8_t *from, int sx, int sy, int w, int h, int x, int y, int transparent = 1)
{
    SpriteDesc s = {};
    int n = 0;
    // define_sprite gets the cell's rectangle but no buffer. relocate_sprites then ties the
    // descriptor to the sheet, so it has to run before PutSprite. Callers pass transparent as 0
    // for solid panels and leave it at 1 for pieces laid over others.
    define_sprite(&s, &n, sx, sy, w, h, transparent, 1);
    relocate_sprites(1, &s, from);
    PutSprite(0, &s, gScreenBuffer, x, y, nullptr, __FILE__, __LINE__);
}

FontRecord *font(bool five, int row, int lx, int ly, int cw, int ch)
{
    // Both font pages are loaded on the first call and shared by later ones. They are assigned
    // together, so testing one pointer is enough.
    static uint8_t *a = nullptr, *b = nullptr;
    if (!a) {
        a = sheet("fonts.lbm");
        b = sheet("font5.lbm");
    }
    // The cell height is passed twice: the last argument is the line height.
    return build_font(five ? b : a, row, lx, ly, cw, ch, ch);
}

void text(FontRecord *f, const char *s, int x, int y)
{
    draw_text(s, f, gScreenBuffer, x, y, nullptr, 0);
}

void centred(FontRecord *f, const char *s, int x1, int y1, int x2, int y2)
{
    // The rectangle is given by two corners, not by a corner and a size.
    ClipRect r = {x1, y1, x2, y2};
    draw_text_in_rect(-1, s, f, gScreenBuffer, &r, 1);
}

void title()
{
    backdrop("titlesel.lbm");
    uint8_t *b = sheet("titlebut.lbm");
    // Five 128-pixel buttons fill the 640-pixel row, so the sixth cell starts the next row at y
    // 29.
    const int cells[6][2] = {{0, 0}, {128, 0}, {256, 0}, {384, 0}, {512, 0}, {0, 29}};
    const int places[6][2] = {{121, 342}, {258, 342}, {395, 342}, {121, 387}, {258, 387}, {395, 387}};
    for (int i = 0; i < 6; i++)
        put(b, cells[i][0], cells[i][1], 128, 29, places[i][0], places[i][1]);
    uint8_t *parts = sheet("scrnpart.lbm");
    // The solid strip goes down first; drawn after the text, it would cover it.
    put(parts, 194, 449, 252, 19, 197, 439, 0);
    text(font(false, 0, 300, 8, 10, 8), "Start a solo Historical Battle", 217, 445);
}

void selection()
{
    backdrop("backdrp5.lbm");
    uint8_t *j = sheet("startj.lbm");
    // startj.lbm is laid out like the screen, so these pieces keep their sheet position as they
    // are copied. The 82 by 64 piece is the exception, moving from (28, 23) to (70, 22).
    put(j, 10, 101, 228, 152, 10, 101, 0);
    put(j, 401, 101, 228, 152, 401, 101, 0);
    put(j, 104, 267, 432, 79, 104, 267, 0);
    put(j, 10, 371, 86, 27, 10, 371);
    put(j, 10, 403, 86, 27, 10, 403);
    put(j, 544, 403, 86, 27, 544, 403);
    put(j, 28, 23, 82, 64, 70, 22);
    put(j, 473, 20, 84, 72, 473, 20);
    FontRecord *gold = font(true, 0, 150, 30, 15, 15), *banner = font(true, 275, 340, 309, 17, 17);
    FontRecord *button = font(false, 172, 300, 181, 10, 9);
    centred(gold, "Historical Battles", 13, 108, 234, 126);
    centred(gold, "Alternate Battles", 404, 108, 625, 126);
    centred(banner, "Which Army Will You Command?", 239, 30, 401, 98);
    const char *battles[] = {"Ashford Crossing", "Greymoor Heights", "Millbrook Ridge"};
    // Lines are 11 pixels apart, at y 131, 142 and 153, leaving two pixels between 9-pixel cells.
    for (int i = 0; i < 3; i++)
        text(button, battles[i], 23, 131 + 11 * i);
    // The text area lies inside the panel drawn at (104, 267), with a margin so that wrapped lines
    // stay off its border.
    ClipRect d = {111, 274, 526, 337};
    draw_wrapped_text(-1, "The Union army holds the ford below the mill; the Confederates must take it "
                          "before dusk and hold the road to Ashford.",
                      button, gScreenBuffer, &d, 0, 0);
    uint8_t *parts = sheet("scrnpart.lbm");
    put(parts, 194, 449, 252, 19, 197, 439, 0);
}

void battle()
{
    backdrop("mainscrn.lbm");
    uint8_t *parts = sheet("scrnpart.lbm"), *cursor = sheet("mouse01.lbm");
    uint8_t *leaders[2] = {sheet("cleader.lbm"), sheet("uleader.lbm")};
    uint8_t *terrain = sheet("terrain.lbm"), *weapons = sheet("weappart.lbm");
    // Offsets within each side's 320-pixel half: portrait, weapon block, terrain frame and the
    // plate below it. The second side uses the same heights but sits 13 pixels further right.
    const int groups[2][4][2] = {{{6, 4}, {77, 3}, {226, 4}, {228, 38}}, {{19, 4}, {90, 3}, {239, 4}, {241, 38}}};
    FontRecord *small = font(false, 0, 300, 8, 10, 8);
    DigitFont *digits = build_digit_font(sheet("fonts.lbm"), 0, 25, 6, 8);
    // Both sides go through the same steps, with side choosing the source cells and the half of
    // the screen. Frames come before their contents, since they are drawn solid.
    for (int side = 0; side < 2; side++) {
        int ox = 320 * side, oy = 365;
        const int(*g)[2] = groups[side];
        put(parts, 320 * side, 0, 320, 72, ox, oy, 0);
        // 3 * side + 1 picks cell 1 or cell 4 of a row, so x is 69 or 276 here. The terrain frame
        // and the plate below use the same rule with their own widths.
        put(parts, 69 * (3 * side + 1), 95, 69, 58, ox + g[0][0], oy + g[0][1], 0);
        // Column 5, row 1 of the 43 by 54 portraits, set two pixels inside its frame.
        put(leaders[side], 43 * 5, 54, 43, 54, ox + g[0][0] + 2, oy + g[0][1] + 2, 0);
        put(parts, 478 + 38 * side, 95, 18, 10, ox + g[0][0] + 48, oy + g[0][1] + 46);
        put(parts, 478 + 38 * side, 95, 18, 10, ox + g[0][0] + 48, oy + g[0][1] + 35);
        int ix = ox + g[1][0], iy = oy + g[1][1];
        put(parts, side ? 0 : 145, side ? 213 : 153, 145, 60, ix, iy, 0);
        // Three pieces stacked without a gap. The first is 18 high and the others 17, so their
        // source rows start at 95, 113 and 130 and they land at iy + 4, 22 and 39. The last needs
        // the extra pixel taken off to close up.
        for (int k = 0; k < 3; k++)
            put(parts, 552 + 28 * side, 95 + (k ? 18 + 17 * (k - 1) : 0), 28, k ? 17 : 18, ix + 3,
                iy + 4 + 18 * k - (k == 2 ? 1 : 0), 0);
        // Each 80-pixel block holds 20-pixel pictures, and both block and picture advance with k.
        // The first side reads x 20, 120 and 220, the second 260, 360 and 460.
        for (int k = 0; k < 3; k++)
            put(weapons, 80 * (3 * side + k) + 20 * (k + 1), 187, 20, 52, ix + 32 + 28 * k, iy + 4, 0);
        put(weapons, 260 * side, 313, 20, 52, ix + 115, iy + 4, 0);
        draw_number("12", digits, gScreenBuffer, ix + 1, iy + 7, 3, nullptr, 0);
        draw_number("850", digits, gScreenBuffer, ix + 115, iy + 48, 4, nullptr, 0);
        put(parts, 75 * (3 * side + 1), 273, 75, 34, ox + g[2][0], oy + g[2][1], 0);
        put(terrain, 71 * 2, 0, 71, 30, ox + g[2][0] + 2, oy + g[2][1] + 2, 0);
        put(parts, 74 * (side ? 4 : 1), 307, 74, 25, ox + g[3][0], oy + g[3][1], 0);
        text(small, side ? "Silas Crane" : "Asa Thorne", ox + (side ? 20 : 7), oy + 63);
        text(small, side ? "20th Maine" : "1st Virginia", ox + (side ? 126 : 113), oy + 63);
    }
    // The four strips join exactly: they start at 3, 114, 194 and 451, and the last ends at 640.
    put(parts, 3, 50, 111, 23, 3, 437, 0);
    put(parts, 114, 50, 80, 23, 114, 437, 0);
    put(parts, 194, 449, 257, 23, 194, 437, 0);
    put(parts, 451, 50, 189, 23, 451, 437, 0);
    // Cell numbers in the button row, with 1 left out. The matching places in at are 37 apart, one
    // pixel more than a button's width.
    const int bar[5] = {0, 2, 3, 4, 5};
    const int at[5] = {6, 43, 80, 117, 154};
    for (int k = 0; k < 5; k++)
        put(cursor, 97 + 36 * bar[k], 61, 36, 19, at[k], 439);
    text(small, "Move this unit", 214, 443);
    put(cursor, 235, 236, 34, 19, 454, 439);
    put(cursor, 370, 137, 35, 18, 487, 439);
    put(cursor, 81, 352, 35, 22, 524, 439);
    put(cursor, 151, 352, 35, 22, 594, 439);
    // A small part of the map above, from the battle-map pages.
    uint8_t *open = sheet("hex7.lbm");
    // Columns advance 53 pixels although tiles are 70 wide, so neighbours overlap, and odd columns
    // drop by half a tile. Column 1, row 0 lands at (63, 50). The lowest tiles end at y 350, above
    // the panels at 365.
    for (int c = 0; c < 12; c++)
        for (int r = 0; r < 5; r++)
            put(open, 70 * (c % 3), 0, 70, 60, 10 + 53 * c, 20 + 60 * r + (c % 2 ? 30 : 0));
}

void tent()
{
    backdrop("ccommand.lbm");
    text(font(false, 0, 300, 8, 10, 8), "Reinforcement Report", 217, 445);
}

void purchase()
{
    backdrop("weappurc.lbm");
    uint8_t *w = sheet("weappart.lbm"), *big = sheet("weap_big.lbm"), *leaders = sheet("cleader.lbm");
    FontRecord *label = font(false, 35, 300, 44, 10, 9), *small = font(false, 0, 300, 8, 10, 8);
    // Twelve slots, three to a row: slot 4 is column 1, row 1, at (228, 103).
    for (int s = 0; s < 12; s++) {
        int x = 24 + 204 * (s % 3), y = 18 + 85 * (s / 3);
        put(w, 0, 0, 183, 57, x, y, 0);
        if (s == 1)
            put(w, 183, 117, 183, 57, x, y);
        // Weapon pictures run down the sheet, 21 to a column, so slot 11 reads y 242. The column
        // part stays 0 for these twelve slots.
        put(big, (s / 21) * 174, (s % 21) * 22, 174, 22, x + 4, y + 4, 0);
        text(label, "Rifle-musket", x + 8, y + 30);
        text(label, "#3    $12    $4", x + 8, y + 42);
        text(label, "WP  90", x + 142, y + 28);
        text(label, "HH  60", x + 142, y + 40);
    }
    put(w, 183, 29, 35, 22, 5, 345, 0);
    put(w, 218, 29, 35, 22, 600, 345, 0);
    // The first button comes from x 183, the others from 313, 339 and 365, because i is already 1
    // when the 287 base is used.
    for (int i = 0; i < 4; i++)
        put(w, (i ? 287 : 183) + 26 * i, 0, 26, 22, 82 + 27 * i, 345, 0);
    put(big, 0, 0, 174, 22, 203, 344, 0);
    // Portrait frames are 100 pixels apart but the narrow pieces to their left 99, so the gap
    // between them grows from 3 to 5 pixels.
    for (int k = 0; k < 3; k++) {
        int x = 21 + 100 * k;
        put(w, 13, 420, 71, 58, x, 369, 0);
        put(leaders, 43 * k, 0, 43, 54, x + 2, 371, 0);
        put(w, 391, 0, 57, 18, x, 440, 0);
        put(w, 0, 420, 13, 58, 5 + 99 * k, 369, 0);
    }
    put(w, 557, 117, 63, 71, 442, 368, 0);
    put(w, 0, 56, 65, 60, 508, 368, 0);
    put(w, 557, 189, 63, 71, 574, 368, 0);
    ClipRect money = {444, 428, 502, 438};
    draw_text_in_rect(-1, "$1200", small, gScreenBuffer, &money, 2);
    put(sheet("scrnpart.lbm"), 194, 449, 252, 19, 301, 439, 0);
    text(small, "Buy the chosen weapon", 321, 445);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: screens_demo <pics folder> <screen> <ready file> <quit file>\n");
        return 2;
    }
    g_pics = std::string(argv[1]) + "/";
    std::string screen = argv[2];
    HWND window = open_probe_window("ScreensDemo", "screens", 0, 0);
    if (!window)
        return 1;
    set_game_palette(gBlackPalette);
    // Every screen takes its colours from the title page, whichever backdrop it shows. Entries 10
    // to 245 are set from it.
    read_lbm_palette((g_pics + "titlesel.lbm").c_str(), gPaletteRgb6);
    set_palette_range(gPaletteRgb6, 10, 236);
    if (screen == "title")
        title();
    else if (screen == "selection")
        selection();
    else if (screen == "battle")
        battle();
    else if (screen == "tent")
        tent();
    else if (screen == "purchase")
        purchase();
    else
        return 2;
    // The screen is composed in memory and shown in one step. The ready file follows, so whoever
    // waits for it finds the finished picture.
    blit_screen();

    write_window_place(argv[3], window);
    pump_until_file(argv[4]);
    release_game_surfaces(window);
    DestroyWindow(window);
    for (uint8_t *s : g_sheets)
        free(s);
    return 0;
}
