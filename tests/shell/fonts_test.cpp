// Font building, measuring and text drawing, over a synthetic sheet.
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "box_script.h"
#include "pbm_writer.h"
#include "shell/config.h"
#include "shell/fonts.h"

namespace {

constexpr int W = 640, H = 480;
constexpr int CW = 10, CH = 8;

// Cells of 10 by 8 run on from (0, 0): the 95 ASCII glyphs, then the second
// list from the cell of "~" (300, 8) on. Cell k has its own colour 1 + k at
// its top-left pixel and, unless told otherwise, ends at column 4 (width 6).
int cell_x(int k) { return (k % 64) * CW; }
int cell_y(int k) { return (k / 64) * CH; }
uint8_t marker(int k) { return static_cast<uint8_t>(1 + k); }

// A rectangle that lives until the next call.
const ClipRect *box(ClipRect r)
{
    static ClipRect held;
    held = r;
    return &held;
}

std::vector<uint8_t> make_sheet()
{
    std::vector<uint8_t> s(W * H, 0);
    for (int k = 0; k < 95 + 38; k++) {
        int code = k < 95 ? 32 + k : -1;
        if (code == ' ' || code == '!')
            continue;   // the blank and an empty cell
        int last = 4;
        if (code == 'f')
            last = 6;
        else if (code == 'l')
            last = 2;
        else if (code == 'y')
            last = 5;
        uint8_t *cell = &s[cell_y(k) * W + cell_x(k)];
        cell[0] = marker(k);
        cell[2 * W + last] = marker(k);
    }
    // Digit cells at (0, 25): 6 by 8, digit d colour 200 + d, blank 199.
    for (int i = 0; i < 11; i++)
        s[25 * W + i * 6] = static_cast<uint8_t>(i < 10 ? 200 + i : 199);
    return s;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        sheet = make_sheet();
        font = build_font(sheet.data(), 0, 300, 8, CW, CH, 10);
        ASSERT_NE(nullptr, font);
    }
    void TearDown() override { free(font); }
    uint8_t at(int x, int y) const { return dest[y * W + x]; }
    // Rows holding any drawn pixel.
    std::set<int> drawn_rows() const
    {
        std::set<int> rows;
        for (int i = 0; i < W * H; i++)
            if (dest[i])
                rows.insert(i / W);
        return rows;
    }

    std::vector<uint8_t> sheet;
    FontRecord *font = nullptr;
    std::vector<uint8_t> dest = std::vector<uint8_t>(W * H, 0);
};

TEST_F(FontTest, GlyphMetrics)
{
    EXPECT_EQ(3, font->widths[' ']);   // cell width / 4 + 1
    EXPECT_EQ(2, font->widths['!']);   // an empty cell
    EXPECT_EQ(6, font->widths['a']);
    EXPECT_EQ(8, font->widths['f']);
    EXPECT_EQ(0, font->widths[9]);
    EXPECT_EQ(nullptr, font->glyphs[9]);
    const int kx = 'x' - 32;
    EXPECT_EQ(5, measure_glyph('x', &sheet[cell_y(kx) * W + cell_x(kx)], 5, CH));   // capped
    EXPECT_EQ(8 + 4 + 7 - 3, GetStringWidth("fly", font));
    EXPECT_EQ(6 + 3 + 6 - 1, GetStringWidth("a j", font));
    EXPECT_EQ(0, GetStringWidth(nullptr, font));
    EXPECT_EQ(0, GetStringWidth("a", nullptr));
    EXPECT_EQ(CH, get_font_height(font));
}

TEST_F(FontTest, SecondListCodesTakeTheirLastCell)
{
    // List positions: "~" 0, "_" 1, 36 and 37, "ö" 22 and 27, "ü" 3 and 28.
    auto cell = [&](int j) { return &sheet[cell_y(94 + j) * W + cell_x(94 + j)]; };
    EXPECT_EQ(cell(0), font->glyphs[0x7E]);
    EXPECT_EQ(cell(37), font->glyphs[0x5F]);
    EXPECT_EQ(cell(27), font->glyphs[0xF6]);
    EXPECT_EQ(cell(28), font->glyphs[0xFC]);
    EXPECT_EQ(cell(38), font->glyphs[0xBF]);
    EXPECT_EQ(cell(4), font->glyphs[0xE9]);
    EXPECT_EQ(0, cell_x(94 + 34));   // the list wraps to column 0
    FontRecord *ascii = build_font(sheet.data(), 0, -1, 0, CW, CH, 10);
    EXPECT_EQ(nullptr, ascii->glyphs[0xE9]);
    EXPECT_EQ(&sheet[cell_y('_' - 32) * W + cell_x('_' - 32)], ascii->glyphs['_']);
    free(ascii);
}

TEST_F(FontTest, DrawTextResults)
{
    const ClipRect clip = {20, 10, 300, 100};
    struct Case {
        const char *text;
        int x, y, wrap, result;
    } cases[] = {
        {"a", 0, 5, 0, 2},      {"a", 30, 95, 0, 3},    {"ab", -50, 20, 0, 5},
        {"aaaaaa", 270, 20, 0, 6}, {"aaaaa", 270, 20, 0, 0}, {"aaaaaa", 270, 90, 1, 7},
        {"aaaaaa", 270, 85, 1, 0}, {"abc", 30, 20, 0, 0},
        {"a", 295, 20, 0, 6},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result, draw_text(c.text, font, dest.data(), c.x, c.y, &clip, c.wrap))
            << c.text << " at " << c.x << "," << c.y;
    EXPECT_EQ(1, draw_text(nullptr, font, dest.data(), 0, 0, nullptr, 0));
    EXPECT_EQ(1, draw_text("a", nullptr, dest.data(), 0, 0, nullptr, 0));
    EXPECT_EQ(1, draw_text("a", font, nullptr, 0, 0, nullptr, 0));
}

TEST_F(FontTest, DrawTextAtTheRightEdge)
{
    EXPECT_EQ(6, draw_text("a", font, dest.data(), 636, 0, nullptr, 0));
    EXPECT_TRUE(drawn_rows().empty());
    EXPECT_EQ(0, draw_text("a", font, dest.data(), 636, 0, nullptr, 1));
    EXPECT_EQ(marker('a' - 32), at(0, CH));   // the clip's left edge, one cell lower
}

TEST_F(FontTest, DrawTextKernsAndAdvances)
{
    ASSERT_EQ(0, draw_text("afab", font, dest.data(), 100, 50, nullptr, 0));
    EXPECT_EQ(marker('a' - 32), at(100, 50));
    EXPECT_EQ(marker('f' - 32), at(105, 50));   // one pixel left before "f"
    EXPECT_EQ(marker('a' - 32), at(112, 50));   // 105 + 8, and one more after "f"
    EXPECT_EQ(marker('b' - 32), at(118, 50));
    ASSERT_EQ(0, draw_text("ayj", font, dest.data(), 100, 70, nullptr, 0));
    EXPECT_EQ(marker('y' - 32), at(105, 70));   // "y" and "j": one pixel left, once
    EXPECT_EQ(marker('j' - 32), at(111, 70));
    ASSERT_EQ(0, draw_text("f", font, dest.data(), 2, 80, nullptr, 0));
    EXPECT_EQ(marker('f' - 32), at(2, 80));     // no kerning left of x 3
}

TEST_F(FontTest, ColouredTextDrawsEveryGlyphPixelInOneColour)
{
    ASSERT_EQ(0, draw_text_colored(77, "af", font, dest.data(), 100, 50, nullptr, 0));
    EXPECT_EQ(77, at(100, 50));
    EXPECT_EQ(77, at(106, 50));   // no kerning: "f" follows at 100 + 6
    EXPECT_EQ(77, at(106 + 6, 52));
    std::vector<uint8_t> other(W * H, 0);
    // A first glyph that does not fit moves to the next line even without wrap.
    EXPECT_EQ(0, draw_text_colored(77, "a", font, other.data(), 636, 0, nullptr, 0));
    EXPECT_EQ(77, other[CH * W + 0]);
}

// Letters a-e, g, h are 6 wide; a blank is 3.
TEST_F(FontTest, WrappedLineCounts)
{
    struct Case {
        const char *text;
        int width;   // right - left
        int lines;
    } cases[] = {
        {"", 100, 0},
        {"abc def", 27, 2},       // the first word, the blank and one letter
        {"abcdefgh", 20, 2},      // a long word is cut after "d"
        {"ab-cd", 20, 2},         // a hyphen is a break point
        {"ab\ncd\n", 200, 2},
        {"ab\n\ncd", 200, 3},
        {"abc def", 200, 1},
        {"abc   def gh", 27, 3},
    };
    for (const Case &c : cases) {
        const ClipRect rect = {10, 10, 10 + c.width, 400};
        EXPECT_EQ(c.lines, count_wrapped_lines(c.text, font, &rect)) << c.text;
        std::fill(dest.begin(), dest.end(), 0);
        draw_wrapped_text(-1, c.text, font, dest.data(), &rect, 0, 0);
        // Glyph tops sit on rows 10, 20, ...: the last one tells the line count.
        int last_top = 0;
        for (int row : drawn_rows())
            if (row % 10 == 0)
                last_top = row;
        EXPECT_EQ(c.lines, last_top / 10) << c.text;
    }
    EXPECT_EQ(0, count_wrapped_lines(nullptr, font, nullptr));
}

TEST_F(FontTest, WrappedTextPlacesWordsAndAligns)
{
    const ClipRect rect = {10, 10, 37, 400};   // width 27
    draw_wrapped_text(-1, "abc def", font, dest.data(), &rect, 0, 0);
    EXPECT_EQ(marker('a' - 32), at(10, 10));
    EXPECT_EQ(marker('d' - 32), at(10, 20));   // second line, line height 10

    std::fill(dest.begin(), dest.end(), 0);
    draw_wrapped_text(-1, "abcdefgh", font, dest.data(), box({10, 10, 30, 400}), 0, 0);
    EXPECT_EQ(marker('d' - 32), at(28, 10));   // the character that overflowed stays
    EXPECT_EQ(marker('e' - 32), at(10, 20));

    std::fill(dest.begin(), dest.end(), 0);
    draw_wrapped_text(5, "ab", font, dest.data(), box({10, 10, 110, 400}), 2, 0);
    EXPECT_EQ(5, at(110 - 12, 10));            // right aligned: right - 12
    std::fill(dest.begin(), dest.end(), 0);
    draw_wrapped_text(5, "ab", font, dest.data(), box({10, 10, 110, 400}), 1, 0);
    EXPECT_EQ(5, at(10 + (100 - 12) / 2, 10));

    std::fill(dest.begin(), dest.end(), 0);
    draw_wrapped_text(-1, "ab\ncd\neg", font, dest.data(), box({10, 10, 200, 400}), 0, 1);
    EXPECT_EQ(marker('c' - 32), at(10, 10));   // scrolled by one line
    EXPECT_EQ(marker('e' - 32), at(10, 20));

    std::fill(dest.begin(), dest.end(), 0);
    draw_wrapped_text(-1, "ab\ncd\neg", font, dest.data(), box({10, 10, 200, 28}), 0, 0);
    EXPECT_EQ((std::set<int>{10, 12, 20, 22}), drawn_rows());   // the third line won't fit

    install_box_script();
    draw_wrapped_text(-1, "ab", font, dest.data(), nullptr, 0, -1);
    EXPECT_NE(std::string::npos, gShownBoxes.back().text.find("scroll_pos >= 0"));
}

TEST_F(FontTest, TabStops)
{
    draw_wrapped_text_tabbed(-1, "a\tb\tc", font, dest.data(), box({10, 10, 600, 400}), 0, 0);
    EXPECT_EQ(marker('b' - 32), at(10 + 180, 10));
    EXPECT_EQ(marker('c' - 32), at(10 + 300, 10));
    std::fill(dest.begin(), dest.end(), 0);
    draw_wrapped_text_wide_tabs(-1, "a\tb", font, dest.data(), box({10, 10, 600, 400}), 0,
                                0);
    EXPECT_EQ(marker('b' - 32), at(10 + 250, 10));
}

TEST_F(FontTest, AccentedGlyphsDrawTheSameEverywhere)
{
    draw_text("\xE9\xF6", font, dest.data(), 50, 50, nullptr, 0);
    std::vector<uint8_t> wrapped(W * H, 0);
    draw_wrapped_text(-1, "\xE9\xF6", font, wrapped.data(), box({50, 50, 300, 300}), 0, 0);
    EXPECT_EQ(dest, wrapped);
    EXPECT_EQ(marker(94 + 4), at(50, 50));
}

TEST_F(FontTest, AlignedAtBuildsItsRectangleFromTheClip)
{
    const ClipRect clip = {0, 0, 400, 479};
    draw_text_aligned_at(9, "ab", font, dest.data(), 100, 30, &clip, 2);
    EXPECT_EQ(9, at(99 - 12, 30));   // ends before x
    std::fill(dest.begin(), dest.end(), 0);
    draw_text_aligned_at(9, "ab", font, dest.data(), 100, 30, &clip, 1);
    EXPECT_EQ(9, at(100 - 6, 30));   // centred on x
    std::fill(dest.begin(), dest.end(), 0);
    draw_text_aligned_at(9, "ab", font, dest.data(), 100, 30, &clip, 0);
    EXPECT_EQ(9, at(100, 30));
}

TEST_F(FontTest, NumbersArePaddedWithBlankGlyphs)
{
    DigitFont *digits = build_digit_font(sheet.data(), 0, 25, 6, 8);
    ASSERT_NE(nullptr, digits);
    for (int i = 0; i < 11; i++)
        EXPECT_EQ(6, digits->widths[i]);
    EXPECT_EQ(0, draw_number("7", digits, dest.data(), 100, 100, 3, nullptr, 0));
    EXPECT_EQ(199, at(100, 100));
    EXPECT_EQ(199, at(106, 100));
    EXPECT_EQ(207, at(112, 100));
    std::fill(dest.begin(), dest.end(), 0);
    EXPECT_EQ(0, draw_number("4-2", digits, dest.data(), 100, 100, 2, nullptr, 0));
    EXPECT_EQ(204, at(100, 100));
    EXPECT_EQ(199, at(106, 100));   // a non-digit takes the blank glyph
    EXPECT_EQ(202, at(112, 100));
    free(digits);
}

TEST_F(FontTest, LoadFontsBuildsTheTableFromBothSheets)
{
    // No sheets: the fonts stay unbuilt.
    std::strcpy(GamePath, "nofonts\\");
    install_box_script();
    EXPECT_EQ(1, load_fonts());
    EXPECT_EQ(nullptr, gSmallFont);
    EXPECT_EQ(nullptr, gTitleFontA);

    CreateDirectoryA("fontgame", nullptr);
    CreateDirectoryA("fontgame\\common", nullptr);
    CreateDirectoryA("fontgame\\common\\pics", nullptr);
    PbmPicture pic;
    pic.pixels = sheet;
    pic.cmap.assign(768, 0);
    ASSERT_TRUE(write_bytes("fontgame\\common\\pics\\fonts.lbm", pbm_bytes(pic)));
    ASSERT_TRUE(write_bytes("fontgame\\common\\pics\\font5.lbm", pbm_bytes(pic)));
    std::strcpy(GamePath, "fontgame\\");
    install_box_script();
    EXPECT_EQ(0, load_fonts());
    ASSERT_NE(nullptr, gFontSheet);
    ASSERT_NE(nullptr, gSmallFont);
    const int ka = 'a' - 32;
    EXPECT_EQ(gFontSheet + cell_y(ka) * W + cell_x(ka), gSmallFont->glyphs['a']);
    EXPECT_EQ(6, gSmallFont->widths['a']);
    EXPECT_EQ(10, gSmallFont->line_height);
    ASSERT_NE(nullptr, gTitleFontB);
    EXPECT_EQ(17, gTitleFontB->cell_width);
    EXPECT_EQ(gFont5Sheet + 275 * W, gTitleFontB->glyphs[' ']);
    ASSERT_NE(nullptr, gHexNumberFont);
    EXPECT_EQ(gFontSheet + 440 * W + 28, gHexNumberFont->glyphs[0x7E]);
    ASSERT_NE(nullptr, gDigitFont3);
    EXPECT_EQ(gFontSheet + 25 * W + 146, gDigitFont3->glyphs[0]);
    EXPECT_EQ(gFontSheet + 25 * W + 365 + 6, gDigitFont6->glyphs[1]);
    for (FontRecord *f : {gPanelFont, gCampaignFont, gListFont, button_font, gReportFont,
                          gDescriptionFont, gTitleFontA, gControlFontA, gControlFontB,
                          gReinforcementFont})
        EXPECT_NE(nullptr, f);
    free_fonts();
    EXPECT_EQ(nullptr, gSmallFont);
    EXPECT_EQ(nullptr, gDigitFont1);
}

} // namespace
