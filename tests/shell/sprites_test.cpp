// Sprite tables and the clipped drawing primitives.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "box_script.h"
#include "shell/pixel_rows.h"
#include "shell/sprites.h"

namespace {

// Sheets and destinations are 640 by 480 bytes, one byte per pixel in row order, so pixel (x, y)
// sits at y * W + x.
constexpr int W = 640, H = 480;

struct Sheet {
    // Tables cut from a sheet point straight into px, so a Sheet must outlive the use of its
    // tables and px must not be resized in between.
    std::vector<uint8_t> px = std::vector<uint8_t>(W * H, 0);
    uint8_t *data() { return px.data(); }
};

// A 10 by 10 sprite at (20, 30) of a sheet: colour 50 + column, with a
// transparent (0) column 5.
Sheet sprite_sheet()
{
    Sheet s;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
            s.px[(30 + y) * W + 20 + x] = x == 5 ? 0 : static_cast<uint8_t>(50 + x);
    return s;
}

// Columns and rows of the destination that PutSprite changed (bounding box).
struct Box {
    // The start values are inverted so that the first changed pixel sets all four sides. An
    // untouched destination keeps {640, 480, -1, -1}, which is what the cases with nothing drawn
    // expect.
    int left = W, top = H, right = -1, bottom = -1;
};
// Works by comparing with the background, so a pixel drawn in the background colour goes unseen.
// The callers therefore fill the destination with a value that the drawing doesn't use, such as 1
// against a sprite of 0 and 50 to 59.
Box changed(const std::vector<uint8_t> &dest, uint8_t background)
{
    Box b;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (dest[y * W + x] != background) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class SpriteTest : public ::testing::Test {
protected:
    // The tests compare fatal_boxes_shown() with absolute counts, so each of them has to start
    // from a newly installed script.
    void SetUp() override { install_box_script(); }
};

TEST_F(SpriteTest, PutSpriteClipsAtEveryEdge)
{
    Sheet sheet = sprite_sheet();
    // The last argument 0 makes the sprite opaque. Its zero column is then drawn as well and
    // changed() sees a box without a gap.
    SpriteDesc *table = cut_sprites(1, sheet.data(), 20, 30, 10, 10, 0);
    ASSERT_NE(nullptr, table);
    // Both corners belong to the clip area. A sprite put at (95, 195) covers columns 95 to 104 and
    // rows 195 to 204, of which columns 100 to 104 and rows 195 to 199 are left.
    const ClipRect box = {100, 100, 199, 199};
    // Result 1 means the start lies past the right or bottom edge, 4 that the sprite ends before
    // the left or top edge. A sprite that just touches the left edge still gives 0: at x = -10 ten
    // columns are cut from ten and the width is 0, while x = -11 would leave -1 and gives 4. The
    // same step with the box lies at 100 - 11 = 89.
    struct Case {
        int x, y;
        const ClipRect *clip;
        int result;
        Box drawn;   // left > right: nothing drawn
    } cases[] = {
        {-10, 0, nullptr, 0, {W, H, -1, -1}},      // width becomes 0
        {-11, 0, nullptr, 4, {W, H, -1, -1}},
        {640, 0, nullptr, 1, {W, H, -1, -1}},
        {0, 480, nullptr, 1, {W, H, -1, -1}},
        {639, 0, nullptr, 0, {639, 0, 639, 9}},    // one column
        {-3, -4, nullptr, 0, {0, 0, 6, 5}},
        {635, 475, nullptr, 0, {635, 475, 639, 479}},
        {0, -11, nullptr, 4, {W, H, -1, -1}},
        {95, 195, &box, 0, {100, 195, 104, 199}},
        {200, 150, &box, 1, {W, H, -1, -1}},
        {89, 150, &box, 4, {W, H, -1, -1}},
        {300, 300, NO_CLIP, 0, {300, 300, 309, 309}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        std::vector<uint8_t> dest(W * H, 1);
        EXPECT_EQ(c.result, PutSprite(0, table, dest.data(), c.x, c.y, c.clip, "t.cpp", 1));
        Box b = changed(dest, 1);
        EXPECT_EQ(c.drawn.left, b.left);
        EXPECT_EQ(c.drawn.right, b.right);
        EXPECT_EQ(c.drawn.top, b.top);
        EXPECT_EQ(c.drawn.bottom, b.bottom);
    }
    // The clipped part shows the right source pixels: at x = -3 column 0 of
    // the destination is column 3 of the sprite.
    std::vector<uint8_t> dest(W * H, 1);
    PutSprite(0, table, dest.data(), -3, -4, nullptr, "t.cpp", 1);
    EXPECT_EQ(53, dest[0]);
    // Destination column 2 is sprite column 5, the one that holds zeros.
    EXPECT_EQ(0, dest[2]);   // opaque sprite: colour 0 is copied
    // The table belongs to the caller and is released with free(). The pixels stay with the sheet.
    free(table);
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(SpriteTest, TransparencyAndTheOneColourTwin)
{
    Sheet sheet = sprite_sheet();
    SpriteDesc *clear = cut_sprites(1, sheet.data(), 20, 30, 10, 10, 1);
    SpriteDesc *opaque = cut_sprites(1, sheet.data(), 20, 30, 10, 10, 0);
    std::vector<uint8_t> a(W * H, 9), b(W * H, 9);

    PutSprite(0, clear, a.data(), 0, 0, nullptr, "t.cpp", 1);
    // Column 5 of the sprite is 0 and its neighbour column 4 is 50 + 4 = 54, so the two checks
    // stand on either side of the edge of the gap.
    EXPECT_EQ(9, a[5]);    // the transparent column keeps the background
    EXPECT_EQ(54, a[4]);

    PutSpriteColor(0, clear, 200, b.data(), 0, 0, nullptr);
    EXPECT_EQ(9, b[5]);
    EXPECT_EQ(200, b[4]);
    // The last row and column of the 10 by 10 sprite are filled too.
    EXPECT_EQ(200, b[9 * W + 9]);

    std::vector<uint8_t> c(W * H, 9), d(W * H, 9);
    EXPECT_EQ(0, PutSprite(0, opaque, c.data(), -2, 470, nullptr, "t.cpp", 1));
    EXPECT_EQ(0, PutSpriteColor(0, opaque, 200, d.data(), -2, 470, nullptr));
    // c holds the sprite's own colours, so equality shows that PutSpriteColor leaves its colour
    // 200 unused for an opaque sprite. It also shows that both clip alike: x = -2 drops two
    // columns, and rows 470 to 479 just fit.
    EXPECT_EQ(c, d);
    free(clear);
    free(opaque);
}

TEST_F(SpriteTest, WrongCallsAreReportedAndDrawNothing)
{
    Sheet sheet = sprite_sheet();
    SpriteDesc *table = cut_sprites(2, sheet.data(), 0, 0, 10, 10, 0);
    std::vector<uint8_t> dest(W * H, 1);
    // The two functions number their messages differently for the same mistake, hence one text for
    // each. Index 2 is the first bad one in a table of two sprites.
    struct Case {
        int index;
        const SpriteDesc *table;
        uint8_t *dest;
        const char *put_text;
        const char *color_text;
    } cases[] = {
        {0, nullptr, dest.data(), "Error PutSprite(1), Sprite == NULL or buf == NULL",
         "Error PutSprite(1), Sprite == NULL or buf == NULL   File = "},
        {0, table, nullptr, "Error PutSprite(1)", "Error PutSprite(1)"},
        {2, table, dest.data(), "Error PutSprite(31), total sprite <= id",
         "Error PutSprite(3), total sprite <= id   File = "},
    };
    for (const Case &c : cases) {
        // Installing the script again sets the count back, so that exactly one box can be demanded
        // from each single call.
        install_box_script();
        PutSprite(c.index, c.table, c.dest, 0, 0, nullptr, "caller.cpp", 77);
        ASSERT_EQ(1, fatal_boxes_shown());
        EXPECT_NE(std::string::npos, gShownBoxes.back().text.find(c.put_text));
        // The caller's file and line are looked for only when a table was passed; the case without
        // a table is checked by its first text alone.
        if (c.table) {
            EXPECT_NE(std::string::npos,
                      gShownBoxes.back().text.find("SrcFile = caller.cpp, SrcLine = 77"));
        }
        install_box_script();
        PutSpriteColor(c.index, c.table, 3, c.dest, 0, 0, nullptr);
        ASSERT_EQ(1, fatal_boxes_shown());
        EXPECT_NE(std::string::npos, gShownBoxes.back().text.find(c.color_text));
    }
    // Index 1 is within the count, so the call gets past the index check and reaches the one for
    // missing pixels.
    table[1].pixels = nullptr;
    install_box_script();
    PutSprite(1, table, dest.data(), 0, 0, nullptr, "caller.cpp", 77);
    EXPECT_NE(std::string::npos,
              gShownBoxes.back().text.find("Error PutSprite(21), this_sprite == NULL"));
    // All the calls above that had a destination shared this one, so a single pass at the end
    // covers them.
    for (uint8_t v : dest)
        ASSERT_EQ(1, v);
    free(table);
}

TEST_F(SpriteTest, CutSpritesWrapsAtTheSheetEdge)
{
    Sheet sheet;
    SpriteDesc *t = cut_sprites(40, sheet.data(), 0, 0, 199, 128, 1);
    ASSERT_NE(nullptr, t);
    // Cutting goes from left to right and then down by one sprite height. After x = 398 the next
    // sprite would start at 597 and reach past column 639, so the fourth one starts at column 0 of
    // row 128.
    const int want[][2] = {{0, 0}, {199, 0}, {398, 0}, {0, 128}, {199, 128}, {398, 128}, {0, 256}};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(want[i][0], t[i].x) << i;
        EXPECT_EQ(want[i][1], t[i].y) << i;
        EXPECT_EQ(sheet.data() + t[i].y * W + t[i].x, t[i].pixels);
    }
    // The last entry carries the total of 40 as well as the flag. PutSprite has no argument for
    // the total, yet it reports an index beyond it.
    EXPECT_EQ(40, t[39].count);
    EXPECT_EQ(1, t[39].transparent);
    free(t);

    SpriteDesc *r = cut_sprites(3, sheet.data(), 600, 10, 30, 20, 0);
    EXPECT_EQ(600, r[0].x);
    EXPECT_EQ(0, r[1].x);   // 630 + 30 would pass column 639
    // The wrap goes to column 0, not back to the starting column 600, and one sprite height down:
    // 10 + 20 = 30.
    EXPECT_EQ(30, r[1].y);
    free(r);
    SpriteDesc *row = cut_sprites_from_row(2, sheet.data(), 40, 10, 10, 0);
    EXPECT_EQ(0, row[0].x);
    EXPECT_EQ(40, row[0].y);
    free(row);
}

TEST_F(SpriteTest, DefinedSpritesAreRelocatedOntoTheirSheet)
{
    Sheet one, two;
    SpriteDesc table[3] = {};
    int counter = 0;
    EXPECT_EQ(0, define_sprite(table, &counter, 5, 6, 7, 8, 1, 3));
    // define_sprite returns the index it filled and moves the counter on by one; the last argument
    // is the capacity of the table.
    EXPECT_EQ(1, define_sprite(table, &counter, 100, 200, 10, 10, 0, 3));
    EXPECT_EQ(2, counter);
    EXPECT_EQ(0, relocate_sprites(2, table, one.data()));
    EXPECT_EQ(one.data() + 6 * W + 5, table[0].pixels);
    EXPECT_EQ(2, table[1].count);
    // Relocating again works from the stored x and y, not from the old pointer, so a table can be
    // moved to another sheet as often as needed.
    EXPECT_EQ(0, relocate_sprites(2, table, two.data()));
    EXPECT_EQ(two.data() + 200 * W + 100, table[1].pixels);
    EXPECT_EQ(2, relocate_sprites(2, nullptr, one.data()));
    EXPECT_EQ(2, relocate_sprites(2, table, nullptr));

    // A counter equal to the capacity means a full table: the call gives -1, shows a box and
    // leaves the counter alone.
    counter = 3;
    EXPECT_EQ(-1, define_sprite(table, &counter, 0, 0, 1, 1, 0, 3));
    EXPECT_EQ(3, counter);
    EXPECT_NE(std::string::npos,
              gShownBoxes.back().text.find("old_ctr >= 0 && old_ctr < max_sprites"));
}

TEST_F(SpriteTest, TransparentBitmapClipsInItsOwnOrder)
{
    std::vector<uint8_t> bmp(4 * 3);
    // Values run from 100 to 111, with the transparent 0 at index 5, which is row 1, column 1 of
    // the 4 by 3 bitmap.
    for (int i = 0; i < 12; i++)
        bmp[i] = static_cast<uint8_t>(i == 5 ? 0 : 100 + i);
    const ClipRect clip = {10, 10, 20, 20};
    struct Case {
        int x, y, result;
    } cases[] = {{21, 10, 1}, {10, 21, 1}, {5, 10, 2}, {10, 6, 2}, {10, 7, 0}, {8, 9, 0}, {19, 19, 0}};
    for (const Case &c : cases) {
        std::vector<uint8_t> dest(W * H, 1);
        EXPECT_EQ(c.result, put_transparent_bitmap(bmp.data(), 4, 3, dest.data(), c.x, c.y, &clip))
            << c.x << "," << c.y;
    }
    std::vector<uint8_t> dest(W * H, 1);
    put_transparent_bitmap(bmp.data(), 4, 3, dest.data(), 8, 9, &clip);
    EXPECT_EQ(1, dest[9 * W + 10]);           // row 9 is above the clip
    EXPECT_EQ(100 + 4 + 2, dest[10 * W + 10]); // source row 1, column 2
    EXPECT_EQ(1, dest[10 * W + 9]);
    EXPECT_EQ(1, put_transparent_bitmap(nullptr, 4, 3, dest.data(), 0, 0, nullptr));
}

TEST_F(SpriteTest, FillRectTakesCornersInAnyOrderAndClips)
{
    std::vector<uint8_t> a(W * H, 0), b(W * H, 0);
    fill_rect_clipped(a.data(), 10, 20, 5, 15, 7, nullptr);
    fill_rect_clipped(b.data(), 5, 15, 10, 20, 7, nullptr);
    EXPECT_EQ(a, b);
    Box box = changed(a, 0);
    EXPECT_EQ(5, box.left);
    EXPECT_EQ(10, box.right);
    EXPECT_EQ(15, box.top);
    EXPECT_EQ(20, box.bottom);

    // Of columns 5 to 10 and rows 15 to 20 this leaves columns 8 to 10 and rows 15 to 17.
    const ClipRect clip = {8, 0, 639, 17};
    std::vector<uint8_t> c(W * H, 0);
    fill_rect_clipped(c.data(), 10, 20, 5, 15, 7, &clip);
    box = changed(c, 0);
    EXPECT_EQ(8, box.left);
    EXPECT_EQ(17, box.bottom);

    // Without a clip rectangle the screen itself is the limit, so an oversized rectangle fills the
    // buffer exactly.
    std::vector<uint8_t> d(W * H, 0);
    fill_rect_clipped(d.data(), -50, -50, 700, 600, 3, nullptr);
    for (uint8_t v : d)
        ASSERT_EQ(3, v);
}

} // namespace

// The row copies of transparent pictures against a pixel-by-pixel copy, for
// rows shorter than, as long as and longer than a run of sixteen, with
// runs all set, all clear and mixed, at every offset of the destination.
TEST(PixelRows, SetPixelsAsPixelByPixel)
{
    struct Pattern {
        const char *name;
        uint8_t (*at)(int);
    } patterns[] = {
        {"all set", [](int i) { return uint8_t(1 + i % 200); }},
        {"all clear", [](int) { return uint8_t(0); }},
        {"every third clear", [](int i) { return uint8_t(i % 3 ? 100 + i % 50 : 0); }},
        {"clear run then set", [](int i) { return uint8_t(i < 20 ? 0 : 255); }},
        {"one set pixel", [](int i) { return uint8_t(i == 17 ? 9 : 0); }},
    };
    for (const Pattern &p : patterns)
        for (int w : {0, 1, 15, 16, 17, 31, 32, 35, 70, 71}) {
            for (int offset : {0, 1, 5}) {
                // The widest row ends at 5 + 71 = 76, so a buffer of 96 leaves bytes behind it in
                // which a copy that runs too far shows up.
                std::vector<uint8_t> src(80), want(96), got, filled_want, filled_got;
                for (int i = 0; i < 80; i++)
                    src[i] = p.at(i);
                // The background bytes 7 to 102 all differ, so a byte moved from elsewhere in the
                // row is noticed.
                for (int i = 0; i < 96; i++)
                    want[i] = uint8_t(7 + i);
                got = filled_want = filled_got = want;
                for (int i = 0; i < w; i++) {
                    if (src[i])
                        want[offset + i] = src[i];
                    if (src[i])
                        filled_want[offset + i] = 42;
                }
                copy_set_pixels(got.data() + offset, src.data(), w);
                fill_set_pixels(filled_got.data() + offset, src.data(), w, 42);
                EXPECT_EQ(want, got) << p.name << " w " << w << " offset " << offset;
                EXPECT_EQ(filled_want, filled_got) << p.name << " w " << w << " offset " << offset;
            }
        }
}
