// Terrain and unit pictures: record formulas, the exclusive clip of the
// buffered copies, the road composition, unit cells and size classes, the
// moving points and the frames of a step.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "box_script.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_occupancy.h"
#include "screens/map_view.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "screens/map_hex_services.h"
#include "shell/phases.h"
#include "shell/surfaces.h"
#include "shell/pictures.h"
#include "shell/tile_geometry.h"
#include "shell/unit_animation.h"
#include "shell/unit_sprites.h"

namespace {

// The tile and mask numbers fit 72 cells a page with eight rows to a column: 5 * 72 + 2 * 8 + 7 =
// 383. The unit number fits 96 cells a picture, with strides 48, 24, 12, 3 and 1 for the remaining
// arguments: 5 * 96 + 48 + 12 + 3 + 2 = 545. The largest arguments must land on the last record of
// the table.
TEST(MapGraphicsIndexes, RecordFormulas)
{
    EXPECT_EQ(hex_sprite_index(5, 2, 7), 383);
    EXPECT_EQ(mask_sprite_index(4, 8, 7), 359);
    EXPECT_EQ(unit_sprite_index(5, 1, 0, 1, 1, 2), 545);
    EXPECT_EQ(unit_sprite_index(15, 1, 1, 1, 3, 2), NUM_UNIT_SPRITES - 1);
}

// ---- Exclusive clip ---------------------------------------------------------

struct Surface {
    // 9 marks an untouched pixel, and none of the sources copied in these tests contains it.
    std::vector<uint8_t> px = std::vector<uint8_t>(640 * 480, 9);
    int at(int x, int y) const { return px[y * 640 + x]; }
};

TEST(BufferedCopies, ClipAllowsUpToRightAndBottomExclusive)
{
    std::vector<uint8_t> src(4 * 4, 7);
    Surface s;
    ClipRect full = {0, 0, 640, 480};
    // The 4 by 4 block would cover columns 637 to 640 and rows 477 to 480. The exclusive right and
    // bottom edges drop only the last column and the last row.
    copy_rect_clipped(s.px.data(), 637, 477, 640, src.data(), 0, 0, 4, 4, 4, &full);
    EXPECT_EQ(s.at(639, 479), 7) << "column 639 and row 479 are inside";
    EXPECT_EQ(s.at(637, 477), 7);
    EXPECT_EQ(s.at(636, 477), 9);

    Surface t;
    ClipRect box = {10, 20, 12, 22};   // columns 10-11, rows 20-21
    // The block covers columns 8 to 11 and rows 18 to 21, so it shares two columns and two rows
    // with the box: four pixels.
    copy_rect_clipped(t.px.data(), 8, 18, 640, src.data(), 0, 0, 4, 4, 4, &box);
    // Counting over the whole surface also catches pixels drawn far from the box, which single
    // probes would miss.
    int drawn = 0;
    for (uint8_t v : t.px)
        drawn += v == 7;
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(t.at(11, 21), 7);
    EXPECT_EQ(t.at(12, 21), 9);
    EXPECT_EQ(t.at(11, 22), 9);
}

TEST(BufferedCopies, CuttingLeftAndTopMovesTheSourceAlike)
{
    // Source pixel value = 10 * row + column + 1.
    std::vector<uint8_t> src(5 * 5);
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 5; c++)
            src[r * 5 + c] = (uint8_t)(10 * r + c + 1);
    Surface s;
    ClipRect clip = {100, 200, 640, 480};
    // Two columns and three rows fall outside the clip. The first pixel drawn must therefore be
    // source row 3, column 2, with the value 33, and not the source's top-left pixel with the
    // value 1.
    copy_rect_transparent(s.px.data(), 98, 197, 640, src.data(), 0, 0, 5, 5, 5, &clip);
    EXPECT_EQ(s.at(100, 200), 10 * 3 + 2 + 1);
    EXPECT_EQ(s.at(102, 201), 10 * 4 + 4 + 1);
    EXPECT_EQ(s.at(99, 200), 9);

    // Nothing left: nothing drawn.
    Surface n;
    ClipRect away = {300, 300, 310, 310};
    copy_rect_clipped(n.px.data(), 0, 0, 640, src.data(), 0, 0, 5, 5, 5, &away);
    for (uint8_t v : n.px)
        ASSERT_EQ(v, 9);
}

// The two copies skip by different rules: the transparent one leaves out source colour 0, while
// the masked one looks only at the mask and copies where it equals the given key.
TEST(BufferedCopies, TransparentAndMaskedSkipTheirPixels)
{
    uint8_t src[4] = {0, 5, 6, 0};
    // Only the first two pixels carry the key 137. The 128 and the 0 both differ from it, so
    // neither of those pixels is copied.
    uint8_t mask[4] = {137, 137, 128, 0};
    Surface s;
    copy_rect_transparent(s.px.data(), 0, 0, 640, src, 0, 0, 4, 1, 4, nullptr);
    EXPECT_EQ(s.at(0, 0), 9);
    EXPECT_EQ(s.at(1, 0), 5);
    EXPECT_EQ(s.at(3, 0), 9);
    Surface m;
    copy_rect_masked(m.px.data(), 0, 0, 640, src, mask, 137, 0, 0, 4, 1, 4);
    EXPECT_EQ(m.at(0, 0), 0) << "a masked copy takes colour 0 too";
    EXPECT_EQ(m.at(1, 0), 5);
    EXPECT_EQ(m.at(2, 0), 9);
}

TEST(BufferedCopies, NullClipStopsAtTheRowLength)
{
    std::vector<uint8_t> dest(20 * 3, 9);
    std::vector<uint8_t> src(6 * 1, 7);
    // Six pixels from column 17 would reach column 22 in a row of 20. Three fit, and the others
    // would land in columns 0 to 2 of row 2.
    copy_rect_clipped(dest.data(), 17, 1, 20, src.data(), 0, 0, 6, 1, 6, nullptr);
    EXPECT_EQ(dest[1 * 20 + 19], 7);
    EXPECT_EQ(dest[2 * 20 + 0], 9) << "no wrap into the next row";
}

TEST(BufferedCopies, UnloadedSpriteIsReportedAndNotDrawn)
{
    install_box_script();
    // Everything but the pixel pointer is filled in, so the null pointer alone has to stop the
    // drawing.
    BufferedSprite empty = {0, 0, 4, 4, 4, 1, nullptr};
    Surface s;
    // The first argument is the sprite number, which appears only in the report, and the result 1
    // tells the caller that nothing was drawn.
    EXPECT_EQ(put_buffered_sprite(0, &empty, s.px.data(), 0, 0, 640, nullptr), 1);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("unallocated sprite buffer 0"), std::string::npos);
}

// The result is the index of the record just filled, or -1 when the table is full. The last
// argument is the capacity, and a refused call leaves the counter at 2, so the records already
// stored stay valid.
TEST(BufferedCopies, AddSpriteRectCountsAndRefusesPastTheTable)
{
    install_box_script();
    BufferedSprite table[2] = {};
    int n = 0;
    EXPECT_EQ(add_sprite_rect(table, &n, 5, 6, 7, 8, 1, 2), 0);
    EXPECT_EQ(add_sprite_rect(table, &n, 1, 1, 2, 2, 0, 2), 1);
    // The pitch is taken from the width, 7, since each sprite gets a buffer of its own with no gap
    // between rows.
    EXPECT_EQ(table[0].pitch, 7);
    EXPECT_EQ(add_sprite_rect(table, &n, 1, 1, 2, 2, 0, 2), -1);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(fatal_boxes_shown(), 1);
    EXPECT_NE(gShownBoxes[0].text.find("old_ctr >= 0 && old_ctr < max_sprites"), std::string::npos);
}

// ---- Road composition ---------------------------------------------------------

// Tiles: 0 base on page 1 (raised), 1 road overlay on page 8, 2 base on
// page 6, 3 base on page 4 (raised wooded: mask set 1).
class RoadComposition : public ::testing::Test {
protected:
    // The fixture owns the tile records and the two tile pictures, while the globals only point at
    // them for the length of one test.
    std::vector<TileDesc> tiles = std::vector<TileDesc>(4);
    // Each source has its own colour: 40 road, 20 base, 61 slope and 62 crest. One pixel thus
    // tells which picture it came from.
    std::vector<uint8_t> road = std::vector<uint8_t>(HEX_W * HEX_H, 40);
    std::vector<uint8_t> base = std::vector<uint8_t>(HEX_W * HEX_H, 20);
    uint8_t *keys[3] = {};

    void SetUp() override
    {
        install_box_script();
        std::memset(tiles.data(), 0, tiles.size() * sizeof(TileDesc));
        tiles[0] = make(1, 2, 3, 0);
        tiles[1] = make(8, 4, 5, FEATURE_ROAD);
        tiles[2] = make(6, 0, 0, 0);
        tiles[3] = make(4, 2, 3, 0);
        tiles[1].full_sprite = road.data();
        tiles[0].full_sprite = base.data();
        gTileDesc = tiles.data();
        gNumTiles = 4;
        // Mask set 1 at the base's cell: row 0 slope keys, row 1 crest keys.
        for (int s = 0; s < 3; s++) {
            // These buffers come from the C heap because the sprite table takes them over, and
            // TearDown frees them there.
            keys[s] = static_cast<uint8_t *>(std::calloc(HEX_W * HEX_H, 1));
            gMaskSprites[mask_sprite_index(s, 2, 3)].pixels = keys[s];
        }
        // Only set 1 gets keys. Sets 0 and 2 stay all zero, so choosing a wrong set would show up
        // as plain road everywhere.
        std::memset(keys[1], 137, HEX_W);
        std::memset(keys[1] + HEX_W, 128, HEX_W);
        // The replacement pictures sit at the road tile's own cell, column 4 and row 5, while the
        // keys sit at the base tile's cell. Set 3 supplies the slope pixels and set 4 the crest
        // pixels.
        gMaskSprites[mask_sprite_index(3, 4, 5)].pixels = filled(61);
        gMaskSprites[mask_sprite_index(4, 4, 5)].pixels = filled(62);
    }
    void TearDown() override
    {
        // Goes through all five sets of 72 cells, so no mask picture survives into the next test.
        for (int s = 0; s < 5; s++)
            for (int c = 0; c < 72; c++)
                free_buffered_sprite(&gMaskSprites[s * 72 + c]);
        // The tile vector dies with the fixture, so the global pointer must not outlive it.
        gTileDesc = nullptr;
        gNumTiles = 0;
    }
    static TileDesc make(int page, int col, int row, int features)
    {
        TileDesc t = {};
        t.graphic_page = page;
        t.graphic_col = col;
        t.graphic_row = row;
        t.features = features;
        return t;
    }
    // Returns a heap picture of one colour, and the caller's sprite record becomes its owner.
    static uint8_t *filled(int colour)
    {
        uint8_t *p = static_cast<uint8_t *>(std::malloc(HEX_W * HEX_H));
        std::memset(p, colour, HEX_W * HEX_H);
        return p;
    }
};

TEST_F(RoadComposition, SlopeAndCrestPixelsComeFromTheirSets)
{
    std::vector<uint8_t> work(HEX_W * HEX_H, 0);
    tiles[3].full_sprite = base.data();
    // The result 1 says that a composed picture is in the work buffer. It needs an ASSERT, since
    // the pixel checks below mean nothing without it.
    ASSERT_EQ(compose_road_overlay(work.data(), 0, 1, 3), 1) << "page 4 uses mask set 1";
    EXPECT_EQ(work[5], 61);
    EXPECT_EQ(work[HEX_W + 5], 62);
    EXPECT_EQ(work[2 * HEX_W + 5], 40) << "elsewhere the road tile";
    EXPECT_EQ(gShownBoxes.size(), 0u);
}

TEST_F(RoadComposition, BaseOfPageSixDrawsThePlainRoadWithoutAReport)
{
    std::vector<uint8_t> work(HEX_W * HEX_H, 0);
    // A result of 0 tells the caller to draw the road tile as it is. Having no mask set for this
    // page is a normal case, so no box may appear.
    EXPECT_EQ(compose_road_overlay(work.data(), 0, 1, 2), 0);
    EXPECT_EQ(gShownBoxes.size(), 0u);
}

// One hex drawn through draw_world_hex over the fixture tiles.
TEST_F(RoadComposition, DrawnHexComposesOnlyOnARaisedHex)
{
    std::vector<uint8_t> screen(640 * 480, 0);
    gMapClipRect = {0, 0, 639, 479};
    set_default_tile_geometry(1);
    compute_hex_screen_positions();
    gScrollPixelX = gScrollPixelY = -3;
    gHalfZoom = 0;
    HexWorldMode = 1;
    gEditMode = 0;
    // A reference into the global world map: the edits below change the real cell, which is why a
    // copy is kept and written back at the end.
    WorldHexCell &cell = gWorld[2][2];
    WorldHexCell saved = cell;
    cell.tile_index = 3;
    tiles[3].full_sprite = base.data();
    // The first overlay slot points at the road tile, and the other three are marked empty so that
    // nothing is drawn over it.
    cell.overlay_id[0] = 1;
    cell.overlay_index[0] = 1;
    for (int k = 1; k < 4; k++)
        cell.overlay_id[k] = NO_OVERLAY;
    cell.terrain_mod = 99999;
    cell.elevation_pattern = 1111111;
    int x, y;
    // Hands back the hex's screen position, which the checks use to find its pixels. It has to be
    // non-negative before it can serve as an index.
    draw_world_hex(2, 2, &x, &y, screen.data());
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    EXPECT_EQ(screen[y * 640 + x + 5], 61);
    // Row 2 carries no mask key, so even on a raised hex the road colour remains there.
    EXPECT_EQ(screen[(y + 2) * 640 + x + 5], 40);

    // The same hex is drawn again over the first picture, so the slope colour 61 in row 0 must be
    // replaced by plain road.
    cell.elevation_pattern = 0;
    draw_world_hex(2, 2, &x, &y, screen.data());
    EXPECT_EQ(screen[y * 640 + x + 5], 40) << "flat hex: the road unchanged";
    EXPECT_EQ(gShownBoxes.size(), 0u);
    cell = saved;
}

// ---- Pictures from the game folder --------------------------------------------

class GamePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        std::strcpy(GamePath, "D:\\game\\");
    }
};

TEST_F(GamePictures, UnitRecordIsItsCellOfItsFile)
{
    load_unit_sprites();
    ASSERT_EQ(gShownBoxes.size(), 0u);
    std::vector<uint8_t> sheet(640 * 480);
    ASSERT_EQ(load_lbm(VORTREL_GAME_DIR "/common/pics/north2.lbm", sheet.data(), nullptr), 0);
    // Record 545 belongs to picture 5, side 1, stacked, formation 1, size 2, as worked out in the
    // index test. Its cell is column 5, row 3 of the sheet: 5 * 70 = 350 and 3 * 60 = 180.
    const BufferedSprite &s = gUnitSprites[545];
    ASSERT_NE(s.pixels, nullptr);
    EXPECT_EQ(s.x, 350);
    EXPECT_EQ(s.y, 180);
    // Compared row by row because the sprite's rows are 70 bytes long and the sheet's are 640.
    for (int r = 0; r < 60; r++)
        ASSERT_EQ(std::memcmp(s.pixels + r * 70, sheet.data() + (180 + r) * 640 + 350, 70), 0);
    // Picture 8 has only its not-stacked size-0 cells; 10 only for side 1;
    // 13 to 15 nothing.
    EXPECT_NE(gUnitSprites[unit_sprite_index(8, 0, 0, 0, 1, 0)].pixels, nullptr);
    EXPECT_EQ(gUnitSprites[unit_sprite_index(8, 0, 0, 1, 1, 0)].pixels, nullptr);
    EXPECT_EQ(gUnitSprites[unit_sprite_index(8, 0, 0, 0, 1, 2)].pixels, nullptr);
    EXPECT_EQ(gUnitSprites[unit_sprite_index(10, 0, 0, 0, 0, 0)].pixels, nullptr);
    EXPECT_NE(gUnitSprites[unit_sprite_index(10, 1, 1, 0, 0, 0)].pixels, nullptr);
    EXPECT_EQ(gUnitSprites[unit_sprite_index(13, 1, 0, 0, 0, 0)].pixels, nullptr);
}

TEST_F(GamePictures, MissingCellFallsBackToTheSizeZeroNotStackedCell)
{
    load_unit_sprites();
    // Asks for a stacked cell of size 2, which picture 8 doesn't have. Side and formation are
    // kept, and only stacking and size drop to 0.
    const BufferedSprite *s = unit_sprite_for(8, 1, 0, 1, 1, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, &gUnitSprites[unit_sprite_index(8, 1, 0, 0, 1, 0)]);
    EXPECT_EQ(unit_sprite_for(14, 1, 0, 0, 0, 0), nullptr) << "nothing to draw, nothing read";
    EXPECT_EQ(unit_sprite_for(10, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(GamePictures, MissingTerrainPageIsReported)
{
    std::strcpy(GamePath, "D:\\no such folder\\");
    // Gives the loader a valid table pointer while the count stays 0, so the missing files are the
    // only thing to report.
    std::vector<TileDesc> none(1);
    gTileDesc = none.data();
    gNumTiles = 0;
    load_hex_sprite_pages(1);
    // Several pages may be missing at once, so the number of boxes is left open and the loop looks
    // for the first page's name among them.
    ASSERT_GE(fatal_boxes_shown(), 1);
    bool named = false;
    for (const ShownBox &b : gShownBoxes)
        named |= b.text.find("hex1.lbm> file not found") != std::string::npos;
    EXPECT_TRUE(named) << gShownBoxes[0].text;
    gTileDesc = nullptr;
}

TEST_F(GamePictures, PagesGiveTheTilesInUseTheirOwnBuffers)
{
    std::vector<TileDesc> tiles(2);
    std::memset(tiles.data(), 0, 2 * sizeof(TileDesc));
    // Pages count from 0 and files from 1, so page 5 is hex6.lbm. Column 2 and row 7 put the cell
    // at 2 * 70 = 140 and 7 * 60 = 420, and the record number is 383.
    tiles[0].graphic_page = 5;
    tiles[0].graphic_col = 2;
    tiles[0].graphic_row = 7;
    tiles[1].graphic_page = 19;   // out of range: refused
    gTileDesc = tiles.data();
    gNumTiles = 2;
    WorldHexCell saved = gWorld[0][0];
    // Makes at least one hex of the world use tile 0, so that the loader has a reason to give it
    // pictures.
    gWorld[0][0].tile_index = 0;
    gEditMode = 0;
    load_hex_sprite_pages(1);
    EXPECT_EQ(gShownBoxes.size(), 0u);
    ASSERT_NE(tiles[0].full_sprite, nullptr);
    ASSERT_NE(tiles[0].half_sprite, nullptr);
    // The sprite record and the tile share one buffer, so freeing it through one of them leaves
    // the other dangling.
    EXPECT_EQ(gHexSprites[383].pixels, tiles[0].full_sprite);
    EXPECT_EQ(kaz_hex_sprite_buffer[5], nullptr) << "pages freed outside the editor";
    std::vector<uint8_t> page(640 * 480);
    ASSERT_EQ(load_lbm(VORTREL_GAME_DIR "/common/pics/hex6.lbm", page.data(), nullptr), 0);
    const uint8_t *t = static_cast<const uint8_t *>(tiles[0].full_sprite);
    for (int r = 0; r < 60; r++)
        ASSERT_EQ(std::memcmp(t + r * 70, page.data() + (420 + r) * 640 + 140, 70), 0);
    // Loading showed no box for tile 1. Asking for its picture directly is what reports the page
    // that doesn't exist.
    EXPECT_EQ(copy_tile_sprite(1, 0), 1);
    EXPECT_EQ(fatal_boxes_shown(), 1) << "page 19 is refused";
    gWorld[0][0] = saved;
    gTileDesc = nullptr;
    gNumTiles = 0;
}

// ---- Size classes ---------------------------------------------------------------

class SizeClasses : public ::testing::Test {
protected:
    std::vector<UnitDataRecord> units = std::vector<UnitDataRecord>(3);
    std::vector<UnitTypeRecord> types = std::vector<UnitTypeRecord>(1);

    void SetUp() override
    {
        std::memset(units.data(), 0, units.size() * sizeof(UnitDataRecord));
        std::memset(types.data(), 0, sizeof(UnitTypeRecord));
        // The class number is the index into gSizeReference, so the tests look at entry 4 for
        // these units.
        types[0].unit_class = 4;
        types[0].has_size_classes = 1;
        int men[3] = {400, 1000, 700};
        for (int i = 0; i < 3; i++) {
            units[i].men = men[i];
            units[i].orig_men = men[i];
            units[i].health = 100;   // effective strength = men
            units[i].organization = 100;
            units[i].unittype_addr = 0;
            units[i].hexnum = 99999;
        }
        gUnitDataTable = units.data();
        gNumUnits = 3;
        gUnitTypeTable = types.data();
        gNumUnitTypes = 1;
    }
    void TearDown() override
    {
        gUnitDataTable = nullptr;
        gNumUnits = 0;
        gUnitTypeTable = nullptr;
        gNumUnitTypes = 0;
    }
};

TEST_F(SizeClasses, ReferenceIsFourFifthsOfTheLargestUnit)
{
    compute_unit_size_references();
    // The largest unit has 1000 men, and four fifths of that is 800.
    EXPECT_EQ(gSizeReference[4], 800);
    // With the largest unit moved to the front the result must stay the same, so it can't depend
    // on the order of the table.
    std::swap(units[0], units[1]);
    compute_unit_size_references();
    EXPECT_EQ(gSizeReference[4], 800);
    // No unit here belongs to class 3, and a class without units gets the reference 0.
    EXPECT_EQ(gSizeReference[3], 0);
}

TEST_F(SizeClasses, ThirdsOfTheReference)
{
    gSizeReference[4] = 800;
    struct Case {
        int strength, size;
    } cases[] = {{0, 0}, {266, 0}, {267, 1}, {532, 1}, {533, 2}, {534, 2}};
    for (const Case &c : cases) {
        units[0].men = c.strength;
        // Checks the ground for the next line: at full health and organization the strength must
        // equal the men, or the thresholds would be tested with other numbers.
        ASSERT_EQ(unit_effective_strength(0), c.strength) << c.strength;
        EXPECT_EQ(get_unit_size_class(0), c.size) << c.strength;
    }
    // The unit still has 534 men, which was size 2 a moment ago, so the 0 comes from the type's
    // flag alone.
    types[0].has_size_classes = 0;
    EXPECT_EQ(get_unit_size_class(0), 0);
}

TEST_F(SizeClasses, RoutedUnitShowsFormationTwoSizeZero)
{
    gSizeReference[4] = 800;
    types[0].sprite = 5;
    // State 2 overrides what the unit would otherwise show. With 1000 men it is well above the
    // limit of 532, so back in state 0 it appears in its own formation 1 and size 2.
    units[1].state = 2;
    units[1].formation = 1;
    units[1].side = 1;
    int p, s, z, k, f, c;
    gHalfZoom = 0;
    get_unit_display_attributes(1, 50, 50, &p, &s, &z, &k, &f, &c);
    EXPECT_EQ(p, 5);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(c, 0);
    units[1].state = 0;
    get_unit_display_attributes(1, 50, 50, &p, &s, &z, &k, &f, &c);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(c, 2);
}

// ---- Moving points and frames ------------------------------------------------------

TEST(MovePoints, NeighbourStepGivesFifteenPointsFourApart)
{
    int xs[MAX_MOVING_POINTS], ys[MAX_MOVING_POINTS], n = 0;
    build_move_points(100, 100, 153, 130, xs, ys, &n);
    // The count follows the longer distance: (53 + 7) / 4 = 15, the start point included.
    ASSERT_EQ(n, 15);
    EXPECT_EQ(xs[0], 100);
    EXPECT_EQ(ys[0], 100);
    // The longer axis moves by exactly 4 each time, and the shorter one either stays or moves by 4
    // to keep up with the slope.
    for (int i = 1; i < n; i++) {
        EXPECT_EQ(xs[i] - xs[i - 1], 4);
        EXPECT_TRUE(ys[i] - ys[i - 1] == 0 || ys[i] - ys[i - 1] == 4);
    }
    // The last point may pass the target by up to 3: 100 + 14 * 4 = 156, against 153.
    EXPECT_LE(xs[n - 1], 153 + 3);
    EXPECT_GE(xs[n - 1], 153 - 4);

    // The counter is an input too, because points are added after those already in the table. It
    // has to be cleared before a fresh path.
    n = 0;
    build_move_points(100, 100, 100, 40, xs, ys, &n);
    EXPECT_EQ(n, (60 + 7) / 4);
    EXPECT_EQ(ys[1], 96) << "toward the target";
}

TEST(MovePoints, TableLimitIsAssertedAndKept)
{
    install_box_script();
    // Leaves room for two points, while a distance of 400 needs about a hundred. The table must
    // fill up exactly, and the overflow is reported once, not for each point left out.
    int xs[MAX_MOVING_POINTS], ys[MAX_MOVING_POINTS], n = MAX_MOVING_POINTS - 2;
    build_move_points(0, 0, 400, 0, xs, ys, &n);
    EXPECT_EQ(n, MAX_MOVING_POINTS);
    EXPECT_EQ(fatal_boxes_shown(), 1);
}

}   // namespace

namespace {

// Collects the position of each frame drawn, in order, through gMoveFrameHook.
std::vector<std::pair<int, int>> gFrames;
void record_frame(int x, int y) { gFrames.push_back({x, y}); }

TEST(MoveAnimation, GameSpeedOneDrawsEveryThirdPoint)
{
    install_box_script();
    std::vector<UnitDataRecord> units(1);
    std::memset(units.data(), 0, sizeof(UnitDataRecord));
    // Column 2, row 2. The unit has to stand on the hex where the move starts.
    units[0].hexnum = 202;
    units[0].attached_id = 99999;
    gUnitDataTable = units.data();
    gNumUnits = 1;
    std::vector<uint8_t> screen(640 * 480, 3);
    uint8_t *saved_screen = gScreenBuffer;
    // The animation draws into this local buffer, so the global pointer is put back before the
    // buffer goes away.
    gScreenBuffer = screen.data();
    set_default_tile_geometry(1);
    compute_hex_screen_positions();
    gScrollPixelX = gScrollPixelY = -3;
    gMapClipRect = {3, 3, 636, 364};
    HexWorldMode = 1;
    gHalfZoom = 0;
    GameOptions.FOW = 0;
    // Step 1 takes points 0, 3, 6, 9 and 12 of the 15, which makes five frames.
    GameOptions.anim_step = 1;
    // No pause between frames, so the test doesn't wait in real time.
    GameOptions.move_delay = 0;
    gFrames.clear();
    gMoveFrameHook = record_frame;
    EXPECT_EQ(animate_unit_move(202, 302, 0), 0);
    gMoveFrameHook = nullptr;

    int x0, y0, x1, y1;
    get_hex_screen_pos(2, 2, &x0, &y0);
    get_hex_screen_pos(3, 2, &x1, &y1);
    int xs[MAX_MOVING_POINTS], ys[MAX_MOVING_POINTS], n = 0;
    // Rebuilds the path from the same two hex positions, so the recorded frames are compared with
    // the real points and not with fixed screen numbers.
    build_move_points(x0, y0, x1, y1, xs, ys, &n);
    ASSERT_EQ(n, 15) << "53 across, 30 down";
    // Has to hold before the loop, since a longer list would index past the points that were
    // built.
    ASSERT_EQ(gFrames.size(), 5u);
    for (size_t k = 0; k < gFrames.size(); k++)
        EXPECT_EQ(gFrames[k].first, xs[3 * k]);
    EXPECT_EQ(gShownBoxes.size(), 0u);
    gScreenBuffer = saved_screen;
    gUnitDataTable = nullptr;
    gNumUnits = 0;
}

}   // namespace
