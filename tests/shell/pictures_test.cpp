// Picture files: the three PBM loaders and the PCX reader and writer.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "box_script.h"
#include "pbm_writer.h"
#include "shell/palette.h"
#include "shell/pcx.h"
#include "shell/pictures.h"

namespace {

// Writes picture files into the working directory, loads them again and compares pixels, palettes
// and error texts. The PBM tests run three loaders over files from the test writer, some of them
// patched so that header and body disagree. The PCX tests use the program's own writer and reader,
// checking exact bytes as well as round trips. Buffers are often filled with 0xEE beforehand, so a
// write where none belongs shows up. Message boxes are scripted, and the last fatal one tells why
// a file was refused.
constexpr int FULL = 640 * 480;

std::vector<uint8_t> shifted(const std::vector<uint8_t> &cmap)
{
    std::vector<uint8_t> out(cmap.size());
    // The files hold 8-bit colour and the loaders deliver 6-bit: 255 becomes 63 and 37 becomes 9.
    for (size_t i = 0; i < cmap.size(); i++)
        out[i] = cmap[i] >> 2;
    return out;
}

// The text of the last fatal-error box ("" when none).
std::string last_fatal_text()
{
    // Searches from the newest box back. The low four bits of the style hold the button set, and
    // Abort, Retry, Ignore marks a fatal error.
    for (auto it = gShownBoxes.rbegin(); it != gShownBoxes.rend(); ++it)
        if ((it->style & 0xF) == MB_ABORTRETRYIGNORE)
            return it->text;
    return "";
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { install_box_script(); }
};

TEST_F(PictureTest, EveryLoaderReadsTheSamePixelsAndPalette)
{
    PbmPicture p = patterned_picture(640, 480);
    std::vector<uint8_t> bytes = pbm_bytes(p);
    // The writer's body holds runs, literals and the 128 no-op byte.
    ASSERT_LT(bytes.size(), static_cast<size_t>(FULL));
    ASSERT_TRUE(write_bytes("round.lbm", bytes));
    const std::vector<uint8_t> want_palette = shifted(p.cmap);

    std::vector<uint8_t> pixels(FULL, 0), palette(768, 0);
    EXPECT_EQ(0, load_lbm("round.lbm", pixels.data(), palette.data()));
    EXPECT_EQ(p.pixels, pixels);
    EXPECT_EQ(want_palette, palette);

    std::vector<uint8_t> full(FULL, 0), scratch(FULL, 0), full_palette(768, 0);
    EXPECT_EQ(0, load_full_screen_lbm("round.lbm", full.data(), full_palette.data(),
                                      scratch.data()));
    EXPECT_EQ(p.pixels, full);
    EXPECT_EQ(want_palette, full_palette);

    std::vector<uint8_t> part_palette(768, 0);
    // The partial loader allocates its result, and the caller frees it. Here it holds the first
    // 100 rows of 640 pixels.
    uint8_t *part = load_partial_lbm("round.lbm", 100, part_palette.data());
    ASSERT_NE(nullptr, part);
    EXPECT_EQ(0, std::memcmp(part, p.pixels.data(), 100 * 640));
    EXPECT_EQ(want_palette, part_palette);
    free(part);
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(PictureTest, DecodingStopsAtTheEndOfTheBody)
{
    // A full-screen header over a body of 10 rows, then another chunk.
    PbmPicture p = patterned_picture(640, 10);
    std::vector<uint8_t> bytes = pbm_bytes(p);
    // Overwrites the height in the header: 480 is 0x01E0, so the bytes become 0x01 and 0xE0.
    bytes[22] = 480 >> 8;
    bytes[23] = 480 & 0xFF;
    // A chunk with 8 data bytes. Read as packed pixels, its 0x7F would ask for 128 literals, so a
    // decoder that runs on past the body would change the picture. The size minus 1 drops the
    // string's closing zero.
    const char tail[] = "ANNO\0\0\0\x08\x7F\x01\x02\x03\x04\x05\x06\x07";
    bytes.insert(bytes.end(), tail, tail + sizeof tail - 1);
    ASSERT_TRUE(write_bytes("tenrows.lbm", bytes));

    std::vector<uint8_t> full(FULL, 0xEE), scratch(FULL, 0);
    EXPECT_EQ(0, load_full_screen_lbm("tenrows.lbm", full.data(), nullptr, scratch.data()));
    EXPECT_EQ(0, std::memcmp(full.data(), p.pixels.data(), 6400));
    // Ten rows of 640 are 6400 pixels; the rest must keep the fill value, not be cleared.
    for (int i = 6400; i < FULL; i++)
        ASSERT_EQ(0xEE, full[i]) << "pixel " << i;
    uint8_t *part = load_partial_lbm("tenrows.lbm", 20, nullptr);
    ASSERT_NE(nullptr, part);
    // Twenty rows were asked for but the body has ten, so only those are compared.
    EXPECT_EQ(0, std::memcmp(part, p.pixels.data(), 6400));
    free(part);
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(PictureTest, UncompressedBodyAndOddSizes)
{
    PbmPicture p = patterned_picture(35, 30);
    p.compression = 0;
    ASSERT_TRUE(write_bytes("raw.lbm", pbm_bytes(p)));
    std::vector<uint8_t> pixels(35 * 30, 0);
    // The last argument is the capacity of the pixel buffer; here it is exactly the picture's 1050
    // bytes.
    EXPECT_EQ(0, load_lbm("raw.lbm", pixels.data(), nullptr, 35 * 30));
    EXPECT_EQ(p.pixels, pixels);

    PbmPicture q = patterned_picture(35, 30);   // odd body length: a pad byte follows
    ASSERT_TRUE(write_bytes("odd.lbm", pbm_bytes(q)));
    std::fill(pixels.begin(), pixels.end(), 0);
    EXPECT_EQ(0, load_lbm("odd.lbm", pixels.data(), nullptr, 35 * 30));
    EXPECT_EQ(q.pixels, pixels);
}

TEST_F(PictureTest, GeneralLoaderLeavesThePaletteAloneWithoutOneToRead)
{
    PbmPicture p = patterned_picture(64, 8);
    ASSERT_TRUE(write_bytes("pal.lbm", pbm_bytes(p)));
    // An empty colour map makes the writer leave the CMAP chunk out.
    p.cmap.clear();
    ASSERT_TRUE(write_bytes("nocmap.lbm", pbm_bytes(p)));

    std::memset(gPaletteRgb6, 7, sizeof gPaletteRgb6);
    std::vector<uint8_t> pixels(FULL, 0);
    // Two separate cases: no palette buffer is given, then one is given but the file has no
    // colours. Neither may touch the global palette.
    EXPECT_EQ(0, load_lbm("pal.lbm", pixels.data(), nullptr));
    EXPECT_EQ(0, load_lbm("nocmap.lbm", pixels.data(), gPaletteRgb6));
    for (uint8_t v : gPaletteRgb6)
        ASSERT_EQ(7, v);
}

TEST_F(PictureTest, GeneralLoaderReportsFailureAndKeepsToItsBuffer)
{
    PbmPicture big = patterned_picture(64, 64);
    ASSERT_TRUE(write_bytes("big.lbm", pbm_bytes(big)));
    // A 10 by 10 header over a body of 100 by 2 pixels.
    PbmPicture lie = patterned_picture(100, 2);
    std::vector<uint8_t> bytes = pbm_bytes(lie);
    // The patched size of 100 pixels fits the buffer, but the body unpacks to 200, so checking the
    // header alone would not be enough.
    bytes[20] = 0, bytes[21] = 10, bytes[22] = 0, bytes[23] = 10;
    ASSERT_TRUE(write_bytes("lie.lbm", bytes));
    ASSERT_TRUE(write_bytes("short.lbm", {'F', 'O'}));

    struct Case {
        const char *file;
        int capacity;
    } cases[] = {{"missing.lbm", 100}, {"big.lbm", 100}, {"lie.lbm", 100}, {"short.lbm", 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The 64 bytes past the stated capacity are a guard zone that must keep 0xEE.
        std::vector<uint8_t> buffer(c.capacity + 64, 0xEE);
        EXPECT_EQ(1, load_lbm(c.file, buffer.data(), nullptr, c.capacity));
        for (int i = c.capacity; i < c.capacity + 64; i++)
            ASSERT_EQ(0xEE, buffer[i]) << "written past the buffer at " << i;
    }
}

TEST_F(PictureTest, FullScreenAndPartialLoadersRefuseWithTheirTexts)
{
    // Each file breaks one requirement: height, width, form type or number of planes. The missing
    // file is the fifth case.
    PbmPicture short_pic = patterned_picture(640, 440);
    ASSERT_TRUE(write_bytes("p440.lbm", pbm_bytes(short_pic)));
    PbmPicture narrow = patterned_picture(320, 480);
    ASSERT_TRUE(write_bytes("p320.lbm", pbm_bytes(narrow)));
    PbmPicture ilbm = patterned_picture(640, 480);
    ilbm.form_type = "ILBM";
    ASSERT_TRUE(write_bytes("ilbm.lbm", pbm_bytes(ilbm)));
    PbmPicture stencil = patterned_picture(640, 480);
    stencil.planes = 1;
    ASSERT_TRUE(write_bytes("stencil.lbm", pbm_bytes(stencil)));

    // Both loaders refuse for the same reasons but number their messages differently, so each has
    // its own text.
    struct Case {
        const char *file;
        const char *full_text;
        const char *partial_text;
    } cases[] = {
        {"p440.lbm", "#5 (p440.lbm) LBM must be 640x480.  It is 640x440",
         "#15 (p440.lbm) LBM must be 640x480.  It is 640x440"},
        {"p320.lbm", "#4 (p320.lbm) LBM must be 640x480.  It is 320x480",
         "#14 (p320.lbm) LBM must be 640x480.  It is 320x480"},
        {"ilbm.lbm", "#2  ERROR-->File ilbm.lbm is not a LBM file",
         "#12 ERROR-->File ilbm.lbm is not a LBM file"},
        {"stencil.lbm", "#3 Please turn off your stencil switch first ! (stencil.lbm) ",
         "#13 Please turn off your stencil switch first !  (stencil.lbm)"},
        {"none.lbm", "#1  error -- Load LBM, <none.lbm> file not found",
         "#10 error -- Load LBM, <none.lbm> file not found"},
    };
    std::vector<uint8_t> pixels(FULL, 0xEE), scratch(FULL, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Starts a fresh script before each call, so the text found belongs to that call.
        install_box_script();
        EXPECT_EQ(1, load_full_screen_lbm(c.file, pixels.data(), nullptr, scratch.data()));
        EXPECT_NE(std::string::npos, last_fatal_text().find(c.full_text)) << last_fatal_text();
        install_box_script();
        EXPECT_EQ(nullptr, load_partial_lbm(c.file, 10, nullptr));
        EXPECT_NE(std::string::npos, last_fatal_text().find(c.partial_text))
            << last_fatal_text();
    }
    // The buffer is shared by the five cases, so one check at the end covers them all.
    for (uint8_t v : pixels)
        ASSERT_EQ(0xEE, v);
}

TEST_F(PictureTest, FullScreenLoaderRefusesAFileAsLargeAsTheScratchBuffer)
{
    PbmPicture p = patterned_picture(640, 480);
    // The raw pixels alone are 307200 bytes, so with the headers the file is over the limit.
    p.compression = 0;
    ASSERT_TRUE(write_bytes("raw640.lbm", pbm_bytes(p)));
    std::vector<uint8_t> pixels(FULL, 0), scratch(FULL, 0);
    EXPECT_EQ(1, load_full_screen_lbm("raw640.lbm", pixels.data(), nullptr, scratch.data()));
    EXPECT_NE(std::string::npos, last_fatal_text().find("statbuf.st_size < 307200"));
}

// ---- PCX ------------------------------------------------------------------

std::vector<uint8_t> pcx_data(const std::vector<uint8_t> &file)
{
    // The rows after the 128-byte header, without the marker and palette.
    return std::vector<uint8_t>(file.begin() + 128, file.end() - 769);
}

TEST_F(PictureTest, PcxWriterRunsAndLonePixels)
{
    // A count byte is 0xC0 plus at most 63. The last pixel of a run is written alone, so 100 equal
    // pixels become 63, 36 and one single. Two sevens become C1 7 and a plain 7. Values from 192
    // up look like count bytes, so even a single one needs C1 before it, while 191 does not.
    struct Case {
        std::vector<uint8_t> row;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {std::vector<uint8_t>(100, 5), {0xC0 + 63, 5, 0xC0 + 36, 5, 5}},
        {{200, 7, 7, 63}, {0xC1, 200, 0xC1, 7, 7, 63}},
        {{192, 191}, {0xC1, 192, 191}},
        {{9}, {9}},
    };
    for (const Case &c : cases) {
        int w = static_cast<int>(c.row.size());
        ASSERT_EQ(0, write_pcx("row.pcx", gPaletteRgb6, c.row.data(), w, 1, w));
        std::vector<uint8_t> file = read_bytes("row.pcx");
        // The file is a 128-byte header, the packed rows, one marker byte and 768 palette bytes.
        ASSERT_EQ(128u + c.bytes.size() + 769u, file.size());
        EXPECT_EQ(c.bytes, pcx_data(file));
        EXPECT_EQ(12, file[file.size() - 769]);
        // The header stores the last column and row rather than the size, so a width of 4 is
        // stored as 3 and a height of 1 as 0. The 16-bit values are little-endian.
        EXPECT_EQ(w - 1, file[8] | (file[9] << 8));
        EXPECT_EQ(0, file[10] | (file[11] << 8));
        EXPECT_EQ(w, file[66] | (file[67] << 8));
        EXPECT_EQ(10, file[0]);
        EXPECT_EQ(1, file[65]);
    }
}

TEST_F(PictureTest, PcxPictureAndPaletteRoundTripIntoALargerBuffer)
{
    std::vector<uint8_t> src(300 * 300);
    // The left half repeats one value per row and the right half keeps changing, so both runs and
    // single pixels are covered.
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 300; x++)
            src[y * 300 + x] = static_cast<uint8_t>(x < 150 ? y : (x * 13 + y) & 0xFF);
    uint8_t palette[768];
    for (int i = 0; i < 768; i++)
        palette[i] = static_cast<uint8_t>(i % 64);
    ASSERT_EQ(0, write_pcx("thumb.pcx", palette, src.data(), 300, 300, 300));

    std::vector<uint8_t> buffer(FULL, 0xEE);
    uint8_t back[768] = {};
    // On entry these hold the room in the buffer; on success they hold the size of the picture.
    int w = 640, h = 480;
    ASSERT_EQ(0, read_pcx("thumb.pcx", back, buffer.data(), &w, &h, 640, nullptr));
    EXPECT_EQ(300, w);
    EXPECT_EQ(300, h);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            // Rows are 640 apart in the buffer but 300 in the source. What lies outside the
            // picture keeps its fill.
            int want = (x < 300 && y < 300) ? src[y * 300 + x] : 0xEE;
            ASSERT_EQ(want, buffer[y * 640 + x]) << x << "," << y;
        }
    EXPECT_EQ(0, std::memcmp(palette, back, 768));
}

TEST_F(PictureTest, PcxRemapChangesLonePixelsAlwaysAndRunsOnlyInsideThePictureColours)
{
    const std::vector<uint8_t> row = {5, 100, 250, 5, 5, 100, 100, 250, 250};
    ASSERT_EQ(0, write_pcx("remap.pcx", gPaletteRgb6, row.data(), 9, 1, 9));
    // The inverted table makes each replacement easy to spot: 5 becomes 250 and 100 becomes 155.
    uint8_t remap[256];
    for (int i = 0; i < 256; i++)
        remap[i] = static_cast<uint8_t>(255 - i);
    uint8_t out[9] = {};
    int w = 9, h = 1;
    // A pixel under a count byte is remapped only from 10 to 245. The first 5 stands alone and
    // becomes 250, while the 5 after C1 stays 5. The value 250 always needs a count byte, so it
    // stays as it is.
    ASSERT_EQ(0, read_pcx("remap.pcx", nullptr, out, &w, &h, 9, remap));
    // Written as: 5 | 100 | C1 250 | C1 5, 5 | C1 100, 100 | C1 250, C1 250.
    const uint8_t want[9] = {250, 155, 250, 5, 250, 155, 155, 250, 250};
    EXPECT_EQ(0, std::memcmp(want, out, 9));
}

TEST_F(PictureTest, PcxReaderRefusesAPictureLargerThanItsBuffer)
{
    std::vector<uint8_t> src(20 * 10, 3);
    ASSERT_EQ(0, write_pcx("wide.pcx", gPaletteRgb6, src.data(), 20, 10, 20));
    std::vector<uint8_t> buffer(64, 0xEE);
    // The width is checked first: 20 columns do not fit in 8.
    int w = 8, h = 8;
    EXPECT_EQ(1, read_pcx("wide.pcx", nullptr, buffer.data(), &w, &h, 8, nullptr));
    EXPECT_NE(std::string::npos, last_fatal_text().find("pcx.xmax+1 <= *width"));
    // Now the width fits, so the height check is reached: 10 rows against 8.
    w = 20, h = 8;
    std::vector<uint8_t> tall(20 * 8, 0xEE);
    EXPECT_EQ(1, read_pcx("wide.pcx", nullptr, tall.data(), &w, &h, 20, nullptr));
    EXPECT_NE(std::string::npos, last_fatal_text().find("pcx.ymax+1 <= *height"));
    for (uint8_t v : buffer)
        ASSERT_EQ(0xEE, v);
    EXPECT_EQ(1, read_pcx("absent.pcx", nullptr, buffer.data(), &w, &h, 8, nullptr));
}

// xmax below xmin: a negative width, refused before anything is written.
TEST_F(PictureTest, PcxReaderRefusesANegativeWidth)
{
    std::vector<uint8_t> buffer(64, 0xEE);
    int w = 8, h = 8;
    EXPECT_EQ(1, read_pcx(HOSTILE_FIXTURES "/negative_width.pcx", nullptr, buffer.data(), &w,
                          &h, 8, nullptr));
    EXPECT_NE(std::string::npos, last_fatal_text().find("pcx.xmax >= pcx.xmin"));
    // A refused picture leaves the caller's sizes as they were.
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    for (uint8_t v : buffer)
        ASSERT_EQ(0xEE, v);
}

TEST_F(PictureTest, PcxWriterWithoutAPaletteAsksAndWritesZeros)
{
    uint8_t px[4] = {1, 2, 3, 4};
    ASSERT_EQ(0, write_pcx("nopal.pcx", nullptr, px, 4, 1, 4));
    bool asked = false;
    // Looks through every box, since the question need not be the last one shown.
    for (const ShownBox &b : gShownBoxes)
        asked |= b.text.find("NEED TO PUT IN A STANDARD PALETTE") != std::string::npos;
    EXPECT_TRUE(asked);
    std::vector<uint8_t> file = read_bytes("nopal.pcx");
    // The palette is the last 768 bytes of the file.
    for (size_t i = file.size() - 768; i < file.size(); i++)
        ASSERT_EQ(0, file[i]);
}

} // namespace
