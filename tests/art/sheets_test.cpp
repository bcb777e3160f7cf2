// The generated sheets read by the game's own loaders, and the pieces that
// the game cuts from them: fonts, cursor shapes and unit cells.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "box_script.h"
#include "shell/fonts.h"
#include "shell/pictures.h"
#include "shell/sprites.h"

namespace {

// Pixels in a full page at one byte each. Smaller pictures are loaded into buffers of this size
// too.
constexpr int FULL = 640 * 480;
const std::string kPics = std::string(VORTREL_GAME_DIR) + "/common/pics/";

// One row of the layout table: a rectangle on a sheet, and whether something was drawn there. The
// what text serves failure messages.
struct Cell {
    std::string sheet, what;
    int x, y, w, h;
    bool drawn;
};

std::vector<Cell> read_layout()
{
    std::vector<Cell> cells;
    std::ifstream in(std::string(VORTREL_BUILD_DIR) + "/art/layout.tsv");
    std::string line;
    // Drops the heading line. With no file the list comes back empty, which the sheet count in the
    // first test catches.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Cell c;
        std::string field[11];
        // Fields are separated by tabs and picked by position; columns 6 to 9 are read but not
        // used. std::stoi throws on a field that is not a number, which fails the running test.
        for (int i = 0; i < 11; i++)
            std::getline(f, field[i], '\t');
        c.sheet = field[0];
        c.x = std::stoi(field[1]);
        c.y = std::stoi(field[2]);
        c.w = std::stoi(field[3]);
        c.h = std::stoi(field[4]);
        c.drawn = field[5] == "1";
        c.what = field[10];
        cells.push_back(c);
    }
    return cells;
}

// Sheets live in the pictures folder; a name with a folder is under the game folder.
std::string sheet_path(const std::string &name)
{
    // A plain "hex1.lbm" is looked up in the pictures folder, while "a/b.lbm" starts from the game
    // folder.
    if (name.find('/') != std::string::npos)
        return std::string(VORTREL_GAME_DIR) + "/" + name;
    return kPics + name;
}

// The buffer holds a full page whatever the picture's size, with rows packed at the picture's
// width. Callers reading a smaller picture must ask for w and use it as the pitch.
std::vector<uint8_t> load(const std::string &name, int *w = nullptr, int *h = nullptr)
{
    std::string path = sheet_path(name);
    int width = 0, height = 0;
    read_lbm_size(path.c_str(), &width, &height);
    std::vector<uint8_t> pixels(FULL, 0);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failure the caller still gets the buffer.
    EXPECT_EQ(0, load_lbm(path.c_str(), pixels.data(), nullptr)) << name;
    if (w)
        *w = width;
    if (h)
        *h = height;
    return pixels;
}

// Index 0 counts as empty and anything else as ink. The pitch is the distance between rows of the
// sheet, not the width of the cell.
bool any_pixel(const uint8_t *p, int pitch, int w, int h)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (p[y * pitch + x])
                return true;
    return false;
}

class ArtSheets : public ::testing::Test {
protected:
    // Runs before each test, so that message boxes raised by the loaders are recorded and can be
    // counted afterwards.
    void SetUp() override { install_box_script(); }
};

TEST_F(ArtSheets, EveryLoaderReadsEverySheetAlike)
{
    // The layout names a sheet once for each of its cells; the set reduces that to one visit per
    // file.
    std::set<std::string> names;
    for (const Cell &c : read_layout())
        names.insert(c.sheet);
    ASSERT_GT(names.size(), 100u);
    std::vector<uint8_t> scratch(FULL);
    for (const std::string &name : names) {
        std::string path = sheet_path(name);
        int w = 0, h = 0;
        ASSERT_EQ(1, read_lbm_size(path.c_str(), &w, &h)) << name;
        // The palette starts at 0xFF so that an entry the loader failed to write can't pass for
        // the 0 or 63 expected below.
        std::vector<uint8_t> general(FULL, 0), palette(768, 0xFF);
        EXPECT_EQ(0, load_lbm(path.c_str(), general.data(), palette.data())) << name;
        // The fixed colours of the display stay where they belong.
        EXPECT_EQ(0, palette[0] | palette[1] | palette[2]) << name;
        // Colour parts have six bits, so 63 is full strength; this is the red part of the last
        // entry.
        EXPECT_EQ(63, palette[255 * 3]) << name;
        // The other two loaders are compared only on full pages, where all three must give the
        // same pixels.
        if (w == 640 && h == 480) {
            std::vector<uint8_t> full(FULL, 0), part_palette(768, 0);
            EXPECT_EQ(0, load_full_screen_lbm(path.c_str(), full.data(), nullptr, scratch.data()))
                << name;
            EXPECT_EQ(general, full) << name;
            // This loader allocates its result and the caller frees it. The null check has to stop
            // the test, since memcmp would read through the pointer.
            uint8_t *part = load_partial_lbm(path.c_str(), 480, part_palette.data());
            ASSERT_NE(nullptr, part) << name;
            EXPECT_EQ(0, memcmp(part, general.data(), FULL)) << name;
            EXPECT_EQ(0, memcmp(part_palette.data(), palette.data(), 768)) << name;
            free(part);
        } else if (name == "overview.lbm" || name == "novrview.lbm") {
            // The board overview: a 100 by 100 picture kept whole as 10000 bytes.
            EXPECT_EQ(100, w) << name;
            EXPECT_EQ(100, h) << name;
        } else {
            EXPECT_EQ(320, w) << name;
            EXPECT_EQ(240, h) << name;
        }
    }
    // Checked once after all sheets; the first box's text is added to the message to show what
    // went wrong.
    EXPECT_EQ(0, fatal_boxes_shown()) << (gShownBoxes.empty() ? "" : gShownBoxes[0].text);
}

TEST_F(ArtSheets, EveryDrawnCellHoldsPixelsAfterLoading)
{
    // Loaded sheets are kept by name, so one with many cells is read once.
    std::map<std::string, std::vector<uint8_t>> sheets;
    std::map<std::string, int> pitch;
    for (const Cell &c : read_layout()) {
        if (!sheets.count(c.sheet)) {
            int w = 0, h = 0;
            sheets[c.sheet] = load(c.sheet, &w, &h);
            // Needed to find a cell: in a 320-wide picture, (10, 5) is byte 5 * 320 + 10 = 1610,
            // not 3210.
            pitch[c.sheet] = w;
        }
        const std::vector<uint8_t> &p = sheets[c.sheet];
        if (c.drawn) {
            EXPECT_TRUE(any_pixel(p.data() + c.y * pitch[c.sheet] + c.x, pitch[c.sheet], c.w, c.h))
                << c.sheet << " " << c.what;
        }
    }
}

// The arguments of one build_font call, in order. The line height is separate from the cell height
// because they can differ, as in the first font with 10 and 8.
struct FontRow {
    const char *sheet;
    int row, list_x, list_y, cw, ch, line;
};
const FontRow kFonts[] = {
    {"fonts.lbm", 0, 300, 8, 10, 8, 10},     {"fonts.lbm", 35, 300, 44, 10, 9, 9},
    {"fonts.lbm", 65, 224, 93, 16, 14, 14},  {"fonts.lbm", 125, 300, 134, 10, 9, 9},
    {"fonts.lbm", 172, 300, 181, 10, 9, 9},  {"fonts.lbm", 212, 300, 221, 10, 9, 9},
    {"fonts.lbm", 350, 492, 365, 12, 15, 15}, {"fonts.lbm", 430, 28, 440, 7, 10, 10},
    {"font5.lbm", 0, 150, 30, 15, 15, 15},   {"font5.lbm", 84, 150, 114, 15, 15, 15},
    {"font5.lbm", 171, 150, 201, 15, 15, 15}, {"font5.lbm", 275, 340, 309, 17, 17, 17},
    {"font5.lbm", 380, 220, 410, 16, 15, 15},
};
// Codes checked in addition to 33 to 126. They are unsigned because they index the glyph and width
// tables, where a negative value would fall outside.
const unsigned char kSecondList[] = {0x7E, 0x5F, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE3, 0xE7,
                                     0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC3, 0xC8, 0xE6,
                                     0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xB0, 0xDF, 0x9C, 0xA9,
                                     0xD7, 0xDC, 0xF1, 0xD1, 0xBF};

TEST_F(ArtSheets, FontsBuildWithSensibleWidths)
{
    // Glyph pointers lead into these pages, so both must stay alive while the fonts are examined.
    std::vector<uint8_t> a = load("fonts.lbm"), b = load("font5.lbm");
    for (const FontRow &f : kFonts) {
        SCOPED_TRACE(std::string(f.sheet) + " row " + std::to_string(f.row));
        uint8_t *sheet = std::strcmp(f.sheet, "fonts.lbm") == 0 ? a.data() : b.data();
        FontRecord *font = build_font(sheet, f.row, f.list_x, f.list_y, f.cw, f.ch, f.line);
        ASSERT_NE(nullptr, font);
        // The space has no ink to measure, so its width comes from the cell: 10 / 4 + 1 = 3 for a
        // 10-pixel cell, 5 for a 16-pixel one.
        EXPECT_EQ(f.cw / 4 + 1, font->widths[' ']);
        EXPECT_FALSE(any_pixel(font->glyphs[' '], 640, f.cw, f.ch));
        std::vector<int> codes;
        for (int c = 33; c < 127; c++)
            codes.push_back(c);
        for (unsigned char c : kSecondList)
            codes.push_back(c);
        for (int c : codes) {
            ASSERT_NE(nullptr, font->glyphs[c]) << c;
            // An empty cell measures 2: every printable character has ink.
            EXPECT_TRUE(any_pixel(font->glyphs[c], 640, f.cw, f.ch)) << c;
            // The lower bound alone would let a blank glyph through, which is why ink is tested
            // separately.
            EXPECT_GE(font->widths[c], 2) << c;
            EXPECT_LE(font->widths[c], f.cw) << c;
        }
        for (const char *wide : {"M", "W", "m", "w"})
            EXPECT_GT(font->widths[static_cast<unsigned char>(*wide)], font->widths['i']) << wide;
        for (int c = 'A'; c <= 'Z'; c++) {
            if (c == 'I' || c == 'J')
                continue;
            EXPECT_GE(font->widths[c], f.cw >= 12 ? 5 : 4) << static_cast<char>(c);
        }
        // The string has 21 characters, so a 10-pixel font must measure more than 63 and less than
        // 210: letters keep some width, yet are not all as wide as the cell.
        int w = GetStringWidth("Reinforcements arrive", font);
        EXPECT_GT(w, 21 * 3);
        EXPECT_LT(w, 21 * f.cw);
        free(font);
    }
    // Left edges of the digit strips, 73 pixels apart on the row at y 25. Each must give ten inked
    // digits and an empty blank.
    for (int x : {0, 73, 146, 219, 292, 365}) {
        DigitFont *digits = build_digit_font(a.data(), x, 25, 6, 8);
        ASSERT_NE(nullptr, digits);
        for (int i = 0; i < 10; i++)
            EXPECT_TRUE(any_pixel(digits->glyphs[i], 640, 6, 8)) << x << " digit " << i;
        EXPECT_FALSE(any_pixel(digits->glyphs[DIGIT_BLANK], 640, 6, 8)) << x;
        free(digits);
    }
}

TEST_F(ArtSheets, EveryCursorShapeIsDrawnFromItsHotSpot)
{
    std::vector<uint8_t> sheet = load("mouse02.lbm");
    SpriteDesc *cursors = cut_sprites_from_row(42, sheet.data(), 104, 32, 32, 1);
    ASSERT_NE(nullptr, cursors);
    for (int i = 0; i < 42; i++) {
        EXPECT_TRUE(any_pixel(cursors[i].pixels, 640, 32, 32)) << i;
        // The first pixel is the cell's top left corner, so the shape must have ink exactly there.
        EXPECT_NE(0, cursors[i].pixels[0]) << "hot spot of cursor " << i;
    }
    // The arrow and the wait cursor differ.
    EXPECT_NE(0, memcmp(cursors[0].pixels, cursors[12].pixels, 32));
    free(cursors);
}

TEST_F(ArtSheets, EveryUnitCellTheGameCutsIsDrawn)
{
    for (int side = 0; side < 2; side++) {
        for (int file = 1; file <= 4; file++) {
            for (int half = 0; half < 2; half++) {
                char name[32];
                snprintf(name, sizeof name, "%s%d.lbm",
                         half ? (side ? "N" : "S") : (side ? "north" : "south"), file);
                std::vector<uint8_t> sheet = load(name);
                int w = half ? 35 : 70, h = half ? 30 : 60;
                // Each file holds four pictures: file 2 has 4 to 7, while file 4 has just 12
                // because the numbers end there.
                for (int p = 4 * (file - 1); p < 4 * file && p < 13; p++) {
                    // Picture 10 is expected for side 1 only.
                    if (p == 10 && side == 0)
                        continue;
                    // Pictures 8 to 10 have one size per formation and no stacked row, so the
                    // loops below shrink to a single pass for them.
                    bool single = p >= 8 && p <= 10;
                    for (int stacked = 0; stacked < (single ? 1 : 2); stacked++)
                        for (int f = 0; f < 4; f++)
                            for (int c = 0; c < ((f < 2 && !single) ? 3 : 1); c++) {
                                // Formation 0 uses columns 0 to 2 for its sizes and formation 1
                                // columns 3 to 5; formations 2 and 3 have one cell each, in
                                // columns 6 and 7.
                                int col = f == 0 ? c : f == 1 ? 3 + c : 4 + f;
                                // Each picture takes two rows, plain then stacked. Picture 6
                                // stacked at full size is row 1 + 2 * 2 = 5, so y is 300.
                                int y = (stacked + 2 * (p % 4)) * h;
                                EXPECT_TRUE(any_pixel(sheet.data() + y * 640 + col * w, 640, w, h))
                                    << name << " picture " << p << " formation " << f << " size "
                                    << c << " stacked " << stacked;
                            }
                }
            }
        }
    }
}

}  // namespace
