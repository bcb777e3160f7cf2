// The palette tables: static colours, ranges, cycling and the fade.
#include <cstring>

#include <gtest/gtest.h>

#include "box_script.h"
#include "shell/palette.h"

namespace {

// Checks that the logical palette and the DIB colour table hold the same colours after each
// palette operation. The suite builds the game palette once, and the tests then work on those
// shared global tables, so a test that needs certain colours loads them itself first. Expected
// values come either from the static colours listed here or from a generated 6-bit palette. The
// first ten static colours belong to entries 0 to 9 and the last ten to entries 246 to 255, which
// leaves 10 to 245 for pictures.
const uint8_t kStatic[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// Compares one entry in both tables, so a routine that updates one and forgets the other fails
// here. Comparing by field name matters because RGBQUAD stores blue first and PALETTEENTRY red
// first.
void expect_entry(int i, int r, int g, int b)
{
    const PALETTEENTRY &e = gLogPalette.palPalEntry[i];
    EXPECT_EQ(r, e.peRed) << "entry " << i;
    EXPECT_EQ(g, e.peGreen) << "entry " << i;
    EXPECT_EQ(b, e.peBlue) << "entry " << i;
    EXPECT_EQ(r, gDibColorTable[i].rgbRed) << "entry " << i;
    EXPECT_EQ(g, gDibColorTable[i].rgbGreen) << "entry " << i;
    EXPECT_EQ(b, gDibColorTable[i].rgbBlue) << "entry " << i;
}

void expect_statics()
{
    // Row 9 is checked against entry 9, row 10 against entry 246 and row 19 against entry 255.
    for (int k = 0; k < 20; k++)
        expect_entry(k < 10 ? k : 236 + k, kStatic[k][0], kStatic[k][1], kStatic[k][2]);
}

// A 6-bit palette with a different colour in every entry.
void fill_rainbow(uint8_t *p)
{
    // Values stay at 63 or less, so four times a value still fits a byte (at most 252). The
    // pattern repeats after 64 entries, but entries 71 to 76 differ from each other, which the
    // cycling test relies on.
    for (int i = 0; i < 256; i++) {
        p[i * 3] = static_cast<uint8_t>(i % 64);
        p[i * 3 + 1] = static_cast<uint8_t>((i * 3) % 64);
        p[i * 3 + 2] = static_cast<uint8_t>((i * 7 + 1) % 64);
    }
}

class PaletteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Goes in before the palette is made, so a message box raised there meets the script.
        install_box_script();
        set_game_palette(gBlackPalette);   // once per program, as at start-up
    }
    void SetUp() override { install_box_script(); }
};

TEST_F(PaletteTest, GamePaletteStartsBlackAroundTheTwentyStaticColours)
{
    ASSERT_NE(nullptr, gGamePalette);
    for (int i = 10; i < 246; i++)
        expect_entry(i, 0, 0, 0);
    expect_statics();
    // Windows lets AnimatePalette change only entries that carry this flag.
    EXPECT_EQ(PC_RESERVED, gLogPalette.palPalEntry[100].peFlags);
}

TEST_F(PaletteTest, RangesApplyFourTimesTheSixBitValuesAndNothingElse)
{
    uint8_t rgb6[768];
    fill_rainbow(rgb6);
    GameLogPalette log_before = gLogPalette;
    RGBQUAD dib_before[256];
    std::memcpy(dib_before, gDibColorTable, sizeof dib_before);
    // A count of zero succeeds and must leave both tables byte for byte as they were.
    EXPECT_EQ(0, set_palette_range(rgb6, 10, 0));
    EXPECT_EQ(0, std::memcmp(&log_before, &gLogPalette, sizeof gLogPalette));
    EXPECT_EQ(0, std::memcmp(dib_before, gDibColorTable, sizeof dib_before));

    // The source is indexed by palette entry, not from the start of the range: entry 10 reads
    // bytes 30 to 32. Those are 10, 30 and 7, which become 40, 120 and 28.
    EXPECT_EQ(0, set_palette_range(rgb6, 10, 236));
    for (int i = 10; i < 246; i++)
        expect_entry(i, rgb6[i * 3] * 4, rgb6[i * 3 + 1] * 4, rgb6[i * 3 + 2] * 4);
    expect_statics();

    set_palette_range(gBlackPalette, 10, 236);
    for (int i = 10; i < 246; i++)
        expect_entry(i, 0, 0, 0);
}

TEST_F(PaletteTest, FourCyclesRestoreTheCyclingColours)
{
    uint8_t rgb6[768];
    fill_rainbow(rgb6);
    set_palette_range(rgb6, 10, 236);
    GameLogPalette before = gLogPalette;
    cycle_palette();
    // Points into the live table, so later reads through it see the result of the cycle.
    const PALETTEENTRY *e = gLogPalette.palPalEntry;
    // One step moves colours down by one within entries 72 to 75 and wraps the first to the end.
    // Entries 71 and 76 are the neighbours that must stay put.
    EXPECT_EQ(before.palPalEntry[73].peRed, e[72].peRed);
    EXPECT_EQ(before.palPalEntry[72].peBlue, e[75].peBlue);
    EXPECT_EQ(before.palPalEntry[71].peGreen, e[71].peGreen);
    EXPECT_EQ(before.palPalEntry[76].peGreen, e[76].peGreen);
    EXPECT_EQ(e[72].peRed, gDibColorTable[72].rgbRed);
    cycle_palette();
    cycle_palette();
    cycle_palette();
    // The group has four entries, so the fourth step completes the circle. Comparing the whole
    // structure also covers the flags.
    EXPECT_EQ(0, std::memcmp(&before, &gLogPalette, sizeof gLogPalette));
}

TEST_F(PaletteTest, FadeBlackensOnlyThePictureColours)
{
    fill_rainbow(gPaletteRgb6);
    uint8_t before[768];
    std::memcpy(before, gPaletteRgb6, sizeof before);
    fade_palette_out(0);
    for (int i = 0; i < 768; i++) {
        // Bytes 30 to 737 are entries 10 to 245 at three bytes each.
        bool picture = i >= 30 && i < 738;
        ASSERT_EQ(picture ? 0 : before[i], gPaletteRgb6[i]) << "byte " << i;
    }
    for (int i = 10; i < 246; i++)
        expect_entry(i, 0, 0, 0);
    expect_statics();
}

TEST_F(PaletteTest, SavedPaletteCopiesTheWorkingOne)
{
    fill_rainbow(gPaletteRgb6);
    save_game_palette();
    EXPECT_EQ(0, std::memcmp(gPaletteRgb6, gSavedPalette, 768));
}

TEST_F(PaletteTest, TheGamePaletteIsMadeOnce)
{
    HPALETTE first = gGamePalette;
    set_game_palette(gBlackPalette);
    // Must hold before the last box is read, since back() needs a box in the list.
    ASSERT_EQ(1, fatal_boxes_shown());
    EXPECT_NE(std::string::npos, gShownBoxes.back().text.find("called_once_only == no"));
    EXPECT_NE(nullptr, gGamePalette);
    (void)first;
}

// A DC keeps the realized game palette between blits; one that lost it (a
// common DC handed out again) or any DC after the system palette changed
// hands gets it again.
TEST_F(PaletteTest, ADcThatLostTheGamePaletteGetsItAgain)
{
    ASSERT_NE(nullptr, gGamePalette);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, dc);
    select_game_palette(dc);
    EXPECT_EQ(gGamePalette, GetCurrentObject(dc, OBJ_PAL));
    // Takes the game palette out of the DC, as happens when a common DC is handed out again.
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    select_game_palette(dc);
    EXPECT_EQ(gGamePalette, GetCurrentObject(dc, OBJ_PAL));
    forget_realized_palettes();
    select_game_palette(dc);
    EXPECT_EQ(gGamePalette, GetCurrentObject(dc, OBJ_PAL));
    // Leaves the game palette unselected before the DC goes away.
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(dc);
}

} // namespace
