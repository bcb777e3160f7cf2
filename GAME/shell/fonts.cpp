// Building the bitmap fonts from their sheets.
#include "shell/fonts.h"

#include <cstdlib>

#include "shell/data_files.h"
#include "shell/pictures.h"

constexpr int SHEET_W = 640;
constexpr int SHEET_H = 480;

// Both sheets hold one byte per pixel in rows of 640. The fonts point into them instead of copying
// glyphs, so a sheet must stay allocated as long as a font built from it is used.
uint8_t *gFontSheet;
uint8_t *gFont5Sheet;

FontRecord *gSmallFont;
FontRecord *gPanelFont;
FontRecord *gCampaignFont;
FontRecord *gListFont;
FontRecord *button_font;
FontRecord *gReportFont;
FontRecord *gDescriptionFont;
FontRecord *gHexNumberFont;
FontRecord *gTitleFontA;
FontRecord *gControlFontA;
FontRecord *gControlFontB;
FontRecord *gTitleFontB;
FontRecord *gReinforcementFont;
DigitFont *gDigitFont1;
DigitFont *gDigitFont2;
DigitFont *gDigitFont3;
DigitFont *gDigitFont4;
DigitFont *gDigitFont5;
DigitFont *gDigitFont6;

// The glyphs after the ASCII run, in the order of their cells. A code that
// comes again takes its last cell.
static const uint8_t kSecondList[39] = {
    0x7E, 0x5F, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE3, 0xE7, 0xEA, 0xEB, 0xE8,
    0xEF, 0xEE, 0xEC, 0xC4, 0xC3, 0xC8, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,
    0xB0, 0xF6, 0xFC, 0xDF, 0x9C, 0xA9, 0xD7, 0xDC, 0xF1, 0xD1, 0x5F, 0x5F, 0xBF,
};

// The width is the rightmost inked column plus 2: one to turn the index into a count and one for a
// gap, capped at the cell. In a cell 10 wide, ink up to column 4 gives 6, ink in column 9 gives
// 10, and an empty cell gives 2. A space has no ink to measure and takes a quarter of the cell
// plus 1, here 3.
int measure_glyph(int code, const uint8_t *cell, int cell_width, int cell_height)
{
    if (code == ' ')
        return cell_width / 4 + 1;
    int rightmost = 0;
    // Each row is scanned from the right and only down to the best column so far, since ink
    // further left cannot widen the glyph. A row step is SHEET_W because the cell lies inside the
    // sheet.
    for (int row = 0; row < cell_height; row++)
        for (int col = cell_width - 1; col > rightmost; col--)
            if (cell[row * SHEET_W + col]) {
                rightmost = col;
                break;
            }
    int width = rightmost + 2;
    return width < cell_width ? width : cell_width;
}

// Cells left to right from (x, y), going on at column 0 one cell row lower
// when a cell would pass column 639. Cells below the sheet stay empty.
namespace {
struct CellWalk {
    int x, y, w, h;
    // The next cell, or null when it would leave the sheet.
    uint8_t *next(uint8_t *sheet)
    {
        // For gSmallFont the second run starts at (300, 8) with cells 10 wide: 34 cells reach
        // column 639, and the other 5 of the 39 continue from (0, 16).
        if (x + w > SHEET_W) {
            x = 0;
            y += h;
        }
        uint8_t *cell = (y >= 0 && y + h <= SHEET_H && x >= 0) ? sheet + y * SHEET_W + x
                                                               : nullptr;
        // The position moves on even when the cell was null, so each code keeps its place in the
        // run.
        x += w;
        return cell;
    }
};
} // namespace

// The cell size must already be in the record, because measure_glyph works from it. A code without
// a cell gets width 0.
static void set_glyph(FontRecord *font, int code, uint8_t *cell)
{
    font->glyphs[code] = cell;
    font->widths[code] =
        cell ? measure_glyph(code, cell, font->cell_width, font->cell_height) : 0;
}

// A cleared record of either font kind with its cell size; null without a
// sheet, for an empty cell or when there is no memory.
template <typename Font>
static Font *new_font(const uint8_t *sheet, int cell_width, int cell_height)
{
    if (!sheet || cell_width <= 0 || cell_height <= 0)
        return nullptr;
    // The clearing matters: codes outside both runs are never set and keep a null glyph and width
    // 0.
    Font *font = static_cast<Font *>(std::calloc(1, sizeof(Font)));
    if (!font)
        return nullptr;
    font->cell_width = cell_width;
    font->cell_height = cell_height;
    return font;
}

// The record only borrows the sheet. A second_x of -1 builds the font from the ASCII run alone.
FontRecord *build_font(uint8_t *sheet, int ascii_row, int second_x, int second_y,
                       int cell_width, int cell_height, int line_height)
{
    FontRecord *font = new_font<FontRecord>(sheet, cell_width, cell_height);
    if (!font)
        return nullptr;
    font->line_height = line_height;

    CellWalk ascii = {0, ascii_row, cell_width, cell_height};
    // These are 95 codes, so cells 10 wide fill one row of 64 and 31 places of the next.
    for (int code = 32; code <= 126; code++)
        set_glyph(font, code, ascii.next(sheet));
    if (second_x != -1) {
        // 0x7E and 0x5F are in both runs; this one comes later and decides their glyphs.
        CellWalk second = {second_x, second_y, cell_width, cell_height};
        for (uint8_t code : kSecondList)
            set_glyph(font, code, second.next(sheet));
    }
    return font;
}

// Digits are not measured: each takes the full cell width, so numbers of equal length are equally
// wide.
DigitFont *build_digit_font(uint8_t *sheet, int x, int y, int cell_width, int cell_height)
{
    DigitFont *font = new_font<DigitFont>(sheet, cell_width, cell_height);
    if (!font)
        return nullptr;
    CellWalk walk = {x, y, cell_width, cell_height};
    for (int i = 0; i < DIGIT_GLYPHS; i++) {
        font->glyphs[i] = walk.next(sheet);
        font->widths[i] = cell_width;
    }
    return font;
}

int get_font_height(const FontRecord *font)
{
    return font ? font->cell_height : 0;
}

int GetStringWidth(const char *text, const FontRecord *font)
{
    if (!text || !font)
        return 0;
    int width = 0;
    // Read as unsigned, since a code such as 0xFC would be a negative index where char is signed.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        width += font->widths[*p];
        // These letters count narrower than their measured glyphs, so "fly" comes out 3 less than
        // the sum of its three widths.
        if (*p == 'j' || *p == 'y')
            width -= 1;
        else if (*p == 'f')
            width -= 2;
    }
    return width;
}

// A sheet in a new 640 by 480 buffer, or null.
static uint8_t *load_font_sheet(const char *name)
{
    // Mode 8 looks in "common\pics\" on the hard disk, then in the "common\cdpics\" folder on the
    // CD.
    char *path = find_data_file(name, FT_PICS, 8);
    if (!path)
        return nullptr;
    uint8_t *sheet = static_cast<uint8_t *>(std::calloc(SHEET_W * SHEET_H, 1));
    // A nonzero result counts as failure, and the buffer is released so that the caller sees null
    // and not a blank sheet.
    if (sheet && load_lbm(path, sheet, nullptr) != 0) {
        std::free(sheet);
        sheet = nullptr;
    }
    std::free(path);
    return sheet;
}

int load_fonts()
{
    // A sheet already in memory is kept, while one that failed before is tried again.
    if (!gFontSheet)
        gFontSheet = load_font_sheet("fonts.lbm");
    if (!gFont5Sheet)
        gFont5Sheet = load_font_sheet("font5.lbm");
    uint8_t *a = gFontSheet, *b = gFont5Sheet;
    // The numbers are the ASCII row, the start of the second run (x, y), the cell width and
    // height, and the line height. The pointers are overwritten, so records from an earlier call
    // must be released with free_fonts first.
    gSmallFont = build_font(a, 0, 300, 8, 10, 8, 10);
    gPanelFont = build_font(a, 35, 300, 44, 10, 9, 9);
    gCampaignFont = build_font(a, 65, 224, 93, 16, 14, 14);
    gListFont = build_font(a, 125, 300, 134, 10, 9, 9);
    button_font = build_font(a, 172, 300, 181, 10, 9, 9);
    gReportFont = build_font(a, 212, 300, 221, 10, 9, 9);
    gDescriptionFont = build_font(a, 350, 492, 365, 12, 15, 15);
    gHexNumberFont = build_font(a, 430, 28, 440, 7, 10, 10);
    gTitleFontA = build_font(b, 0, 150, 30, 15, 15, 15);
    gControlFontA = build_font(b, 84, 150, 114, 15, 15, 15);
    gControlFontB = build_font(b, 171, 150, 201, 15, 15, 15);
    gTitleFontB = build_font(b, 275, 340, 309, 17, 17, 17);
    gReinforcementFont = build_font(b, 380, 220, 410, 16, 15, 15);
    // The digit runs lie side by side at row 25, one starting every 73 columns.
    gDigitFont1 = build_digit_font(a, 0, 25, 6, 8);
    gDigitFont2 = build_digit_font(a, 73, 25, 6, 8);
    gDigitFont3 = build_digit_font(a, 146, 25, 6, 8);
    gDigitFont4 = build_digit_font(a, 219, 25, 6, 8);
    gDigitFont5 = build_digit_font(a, 292, 25, 6, 8);
    gDigitFont6 = build_digit_font(a, 365, 25, 6, 8);
    // With one sheet missing the result is 1, yet the fonts of the other sheet are built; those of
    // the missing one are null.
    return (a && b) ? 0 : 1;
}

// Every font record pointer of the table, in one place.
static FontRecord **const kFonts[] = {
    &gSmallFont,    &gPanelFont,    &gCampaignFont, &gListFont,     &button_font,
    &gReportFont,   &gDescriptionFont, &gHexNumberFont, &gTitleFontA, &gControlFontA,
    &gControlFontB, &gTitleFontB,   &gReinforcementFont,
};
static DigitFont **const kDigitFonts[] = {&gDigitFont1, &gDigitFont2, &gDigitFont3,
                                          &gDigitFont4, &gDigitFont5, &gDigitFont6};

// Releases the records but not gFontSheet and gFont5Sheet, so load_fonts can build again without
// reading the files. Nulling each pointer makes a second call harmless.
void free_fonts()
{
    for (FontRecord **f : kFonts) {
        std::free(*f);
        *f = nullptr;
    }
    for (DigitFont **f : kDigitFonts) {
        std::free(*f);
        *f = nullptr;
    }
}

// Forgets the records without freeing them, unlike free_fonts; one still on the heap can no longer
// be reached through these pointers.
void clear_font_records()
{
    for (FontRecord **f : kFonts)
        *f = nullptr;
    for (DigitFont **f : kDigitFonts)
        *f = nullptr;
}
