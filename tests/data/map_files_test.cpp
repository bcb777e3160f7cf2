/*
 * These tests drive the readers, writers and rebuild code for map hexes, labels, terrain modifiers
 * and the map description. Most write a small file into the working folder, read it into shared
 * globals such as gWorld, gMapDesc, gMapLabels and gTerrMods, then check the globals, the result
 * code and the recorded boxes. The round-trip tests first save from memory and then clear or
 * bypass that memory, so that matching values can only have come from the file. The rebuild tests
 * skip files and fill the tables by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/terrain_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data_test_util.h"
#include "editor/map_description.h"
#include "shell/game_state.h"

namespace {

class MapFiles : public ::testing::Test {
protected:
    // Resets the cells and the label and unit counts only. The table contents, gMapDesc and
    // gTerrMods keep what an earlier test left, so a test that depends on them has to load or set
    // them first.
    void SetUp() override
    {
        quiet_data_folders();
        reset_world();
        gNumLabels = 0;
        gNumUnits = 0;
    }
};

// The fields that a map hex file stores, as one comparable text.
std::string stored_fields(const WorldHexCell &c)
{
    // The 27 numbers take at most 11 characters and a separator each, about 324 in all, so 512
    // bytes hold them without a cut that could hide a difference. Fields such as tile_index and
    // num_units are left out and do not count in the comparison.
    char buf[512];
    snprintf(buf, sizeof buf, "%d %d %d %d,%d,%d,%d %d %d %d %d %d,%d %d %d,%d %d %d %d %d %d %d %d %d,%d %d %d",
             c.hexnum, c.tile_id, c.features, c.overlay_id[0], c.overlay_id[1], c.overlay_id[2], c.overlay_id[3],
             c.elevation_pattern, c.variant, c.height, c.owner_side, c.vp_value[0], c.vp_value[1], c.label_id,
             c.unit_ids[0], c.unit_ids[1], c.road_pattern, c.water_pattern, c.stream_pattern, c.rail_pattern,
             c.wall_pattern, c.terrain_mod, c.fort_pattern, c.supply_source[0], c.supply_source[1],
             c.casualty_mark, c.attack_count);
    return buf;
}

TEST_F(MapFiles, HexFileRoundTripRestoresEveryStoredField)
{
    // The writer takes its extent from gMapDesc, not from the whole grid: 25 columns of 20 rows
    // give the 500 lines checked below.
    gMapDesc.xsize = 25;
    gMapDesc.ysize = 20;
    for (int x = 0; x < 25; x++)
        for (int y = 0; y < 20; y++) {
            WorldHexCell &c = gWorld[x][y];
            // k equals the cell's hexnum, so column 12, row 3 gives 1203. Taking it modulo
            // different small numbers makes neighbouring cells differ, and a swapped row or column
            // shows up.
            int k = x * 100 + y;
            c.tile_id = 1 + k % 7;
            c.features = 1 | (k % 3 ? 256 : 0);
            // Only the first overlay slot is set. The other three keep NO_NOTHING from the reset,
            // which the file must show as 99999.
            c.overlay_id[0] = 40 + k % 5;
            c.elevation_pattern = 1000000 + k;
            // The negative value checks that the sign survives both the narrow field and the text.
            c.variant = (int8_t)(k % 2 ? -3 : 6);
            c.height = k % 9;
            c.owner_side = k % 3;
            c.vp_value[0] = k % 4;
            c.vp_value[1] = 10;
            c.label_id = k % 11 ? NO_NOTHING : 1001;
            c.unit_ids[0] = 7;
            c.unit_ids[1] = -1;
            c.road_pattern = 100100;
            c.water_pattern = 1111111;
            c.stream_pattern = 10010;
            c.rail_pattern = 1001;
            c.wall_pattern = 11;
            c.terrain_mod = k % 72;
            c.fort_pattern = 1;
            c.supply_source[1] = 1;
            c.casualty_mark = 200005;
            c.attack_count = 2;
        }
    // The expected texts must be taken before reset_world below wipes the cells.
    std::string want[25][20];
    for (int x = 0; x < 25; x++)
        for (int y = 0; y < 20; y++)
            want[x][y] = stored_fields(gWorld[x][y]);
    ASSERT_EQ(write_map_hexes("round.mhx"), 0);

    std::string text = read_text_file("round.mhx");
    int lines = 0;
    size_t pos = 0, line21 = 0;
    while ((pos = text.find('\n', pos)) != std::string::npos) {
        lines++;
        pos++;
        if (lines == 20)
            line21 = pos;
    }
    EXPECT_EQ(lines, 500);
    EXPECT_EQ(text.compare(0, 2, "0\t"), 0);
    EXPECT_EQ(text.compare(line21, 4, "100\t"), 0);
    EXPECT_NE(text.find("\t40,99999,99999,99999,\t"), std::string::npos);

    reset_world();
    ASSERT_EQ(read_map_hexes("round.mhx"), 0);
    for (int x = 0; x < 25; x++)
        for (int y = 0; y < 20; y++)
            ASSERT_EQ(stored_fields(gWorld[x][y]), want[x][y]) << x << "," << y;
}

TEST_F(MapFiles, HexLinesThatCountAndShortLines)
{
    // A heading that is no hex line is passed over, 1203 lands in column 12, row 3, and the
    // six-digit last line must not make the read fail. The lines end after three fields, so the
    // rest of each cell has to stay as the reset left it.
    write_text("short.mhx", "Heading line\n0\t3\t4096\n1203\t6\t8\n012345\t1\t1\n");
    ASSERT_EQ(read_map_hexes("short.mhx"), 0);
    EXPECT_EQ(gWorld[0][0].tile_id, 3);
    EXPECT_EQ(gWorld[0][0].features, 4096);
    EXPECT_EQ(gWorld[12][3].tile_id, 6);
    EXPECT_EQ(gWorld[12][3].height, 5) << "missing fields keep the reset values";
    EXPECT_EQ(gWorld[12][3].overlay_id[0], NO_NOTHING);
}

// Walks the whole grid to check the reset values and that no two touching cells share a tile, then
// checks a few pixel positions.
TEST_F(MapFiles, ResetGivesFreshCellsAndScreenPositions)
{
    for (int x = 0; x < WORLD_COLS; x++)
        for (int y = 0; y < WORLD_ROWS; y++) {
            const WorldHexCell &c = gWorld[x][y];
            ASSERT_EQ(c.hexnum, x * 100 + y);
            ASSERT_EQ(c.height, 5);
            ASSERT_EQ(c.overlay_id[3], NO_NOTHING);
            ASSERT_EQ(c.variant, c.tile_id);
            // Neighbours: same column, and the two in the next column.
            if (y + 1 < WORLD_ROWS) {
                ASSERT_NE(c.tile_id, gWorld[x][y + 1].tile_id);
            }
            if (x + 1 < WORLD_COLS) {
                // Odd columns sit half a hex higher, so the cell touches rows y-1 and y of the
                // next column; from an even column it is y and y+1. For example, (1,1) touches
                // (2,0) and (2,1). The previous column needs no check, as its cells already looked
                // this way.
                int y1 = x % 2 ? y - 1 : y;
                for (int ny = y1; ny <= y1 + 1; ny++) {
                    // At the grid's edge one of the two rows can be -1 or WORLD_ROWS, which is no
                    // cell.
                    if (ny >= 0 && ny < WORLD_ROWS) {
                        ASSERT_NE(c.tile_id, gWorld[x + 1][ny].tile_id) << x << "," << y;
                    }
                }
            }
        }
    EXPECT_EQ(gWorld[0][0].screen_x, -12);
    EXPECT_EQ(gWorld[0][0].screen_y, 5);
    EXPECT_EQ(gWorld[1][0].screen_x, 41);
    EXPECT_EQ(gWorld[1][0].screen_y, -25);
    // The half-scale positions are not plain integer halves: 41 / 2 would give 20, but 21 is
    // expected, and -25 gives -13 rather than -12.
    EXPECT_EQ(gWorld[0][0].half_screen_x, -6);
    EXPECT_EQ(gWorld[0][0].half_screen_y, 2);
    EXPECT_EQ(gWorld[1][0].half_screen_x, 21);
    EXPECT_EQ(gWorld[1][0].half_screen_y, -13);
    // Column -1 can be asked for as a border outside the grid. Its x is -65, one column step of 53
    // left of column 0 at -12. The corner (-1,-1) has no cell and gives null.
    EXPECT_EQ(world_screen_cell(-1, 4)->screen_x, -53 - 17 + 5);
    EXPECT_EQ(world_screen_cell(-1, -1), nullptr);
}

TEST_F(MapFiles, LabelsStopAtTheTableAndCutTheirText)
{
    write_text("a.mlb", "Labels\n1001\tGettysburg\n");
    ASSERT_EQ(read_map_labels(gMapLabels, "a.mlb"), 0);
    EXPECT_EQ(gNumLabels, 1);
    EXPECT_EQ(gMapLabels[0].id, 1001);
    EXPECT_STREQ(gMapLabels[0].text, "Gettysburg\n") << "the line feed stays part of the text";

    // The 1005 labels are meant to outrun the table; reading must stop at MAX_MAP_LABELS and still
    // succeed. Ids count from 1, so slot 999 holds id 1000. Each text is cut to 39 characters,
    // which also drops its line feed.
    std::string many;
    for (int i = 1; i <= 1005; i++)
        many += std::to_string(i) + "\tA very long label text that runs on well past its field\n";
    write_text("many.mlb", many);
    ASSERT_EQ(read_map_labels(gMapLabels, "many.mlb"), 0);
    EXPECT_EQ(gNumLabels, MAX_MAP_LABELS);
    EXPECT_EQ(gMapLabels[999].id, 1000);
    EXPECT_EQ(strlen(gMapLabels[0].text), 39u);
}

TEST_F(MapFiles, TerrainModifiersNeedAll72Lines)
{
    std::string lines;
    for (int i = 0; i < 80; i++)
        lines += std::to_string(i) + "\t-5\t2\t3\t4\textra\n";
    write_text("80.tmd", lines);
    ASSERT_EQ(read_terrain_mods(gTerrMods, "80.tmd"), 0);
    EXPECT_EQ(gTerrMods[71].morale, 71);
    EXPECT_EQ(gTerrMods[71].movement, -5);
    EXPECT_EQ(gTerrMods[71].prepared_cover, 4);

    // One line too few must fail as a whole. Had the reader stored lines as it went, slot 0 would
    // now have morale 1 instead of the 0 from the first file.
    std::string short_lines;
    for (int i = 0; i < 71; i++)
        short_lines += "1\t1\t1\t1\t1\n";
    write_text("71.tmd", short_lines);
    EXPECT_EQ(read_terrain_mods(gTerrMods, "71.tmd"), -1);
    EXPECT_EQ(boxes_naming("Not enough entries"), 1);
    EXPECT_EQ(gTerrMods[0].morale, 0) << "a short file changes no modifier";
    EXPECT_EQ(gTerrMods[71].movement, -5);
}

// What the editor writes for a save set reads back as it was; texts that
// would break a line or a field are made plain.
TEST_F(MapFiles, EditorLabelModifierAndDescriptionFilesReadBack)
{
    // A tab separates fields and a line feed ends a label, so the writer has to turn each into a
    // space or the text would be split on reading.
    MapLabel labels[3] = {{1000, "Mill Creek"}, {1001, "Tab\there"}, {9999, "Line\nend"}};
    ASSERT_EQ(write_map_labels(labels, 3, "out.mlb"), 0);
    TerrainMod mods[NUM_TERR_MODS] = {};
    mods[0] = {1, -2, 3, 4, 5};
    mods[71] = {-9, 8, -7, 6, -5};
    ASSERT_EQ(write_terrain_mods(mods, "out.tmd"), 0);
    // Unlike in labels, the line break here is dropped with no space in its place, which is why
    // "map" and "with" join up below.
    MapDesc desc = {37, 41, "A new map\r\nwith two lines"};
    ASSERT_EQ(write_map_description(&desc, "out.mpf"), 0);

    // read_map_labels is given no array size and stops only at MAX_MAP_LABELS, so any target must
    // have that many slots. The count goes to gNumLabels even when the target is not gMapLabels.
    MapLabel back[MAX_MAP_LABELS] = {};
    ASSERT_EQ(read_map_labels(back, "out.mlb"), 0);
    ASSERT_EQ(gNumLabels, 3);
    EXPECT_EQ(back[0].id, 1000);
    EXPECT_STREQ(back[0].text, "Mill Creek");
    EXPECT_STREQ(back[1].text, "Tab here");
    EXPECT_EQ(back[2].id, 9999);
    EXPECT_STREQ(back[2].text, "Line end");
    // A text that a plain line gave with its line end comes back without.
    write_text("plain.mlb", "5\tOld Mill\n");
    ASSERT_EQ(read_map_labels(back, "plain.mlb"), 0);
    ASSERT_EQ(write_map_labels(back, 1, "again.mlb"), 0);
    ASSERT_EQ(read_map_labels(back, "again.mlb"), 0);
    EXPECT_STREQ(back[0].text, "Old Mill");
    ASSERT_EQ(read_terrain_mods(gTerrMods, "out.tmd"), 0);
    EXPECT_EQ(memcmp(gTerrMods, mods, sizeof mods), 0);
    gMapDesc = {};
    ASSERT_EQ(read_map_description("out.mpf"), 0);
    EXPECT_EQ(gMapDesc.xsize, 37);
    EXPECT_EQ(gMapDesc.ysize, 41);
    EXPECT_STREQ(gMapDesc.description, "A new mapwith two lines");

    // A hostile size is refused and changes nothing.
    write_text("bad.mpf", "xsize=1000\nysize=20\ndescription=big\n");
    EXPECT_EQ(read_map_description("bad.mpf"), -1);
    EXPECT_EQ(gMapDesc.xsize, 37);
    EXPECT_STREQ(gMapDesc.description, "A new mapwith two lines");
}

// Cell a tests a tile that replaces the feature word, and cell b a tile with FEATURE_KEEP. In a,
// 4096 is lost and the result is 1 plus the road bit of overlay 40; in b, 64 stays and the tile's
// bit is added.
TEST_F(MapFiles, RebuildTakesTilesUnitsAndLabels)
{
    TileDesc tiles[3] = {};
    tiles[0].id = 1;
    tiles[0].features = 1;
    tiles[1].id = 9;
    tiles[1].features = FEATURE_KEEP;
    tiles[2].id = 40;
    tiles[2].overlay = 1;
    tiles[2].features = FEATURE_ROAD;
    // The global now points at a local array, so it has to be set back to null before the test
    // returns.
    gTileDesc = tiles;
    gNumTiles = 3;

    WorldHexCell &a = gWorld[2][2];
    a.tile_id = 1;
    a.features = 4096;
    a.overlay_id[0] = 40;
    WorldHexCell &b = gWorld[3][3];
    b.tile_id = 9;
    b.features = 64;
    b.label_id = 7;
    gMapLabels[0].id = 7;
    gNumLabels = 1;

    // All three units name hex 303, column 3, row 3. The middle one has arrival turn 3 and is not
    // placed, so units 11 and 13 fill the two slots and the owner ends as side 1, that of unit 13.
    alloc_unit_table(3);
    gUnitDataTable[0].hexnum = 303;
    gUnitDataTable[0].unit_id = 11;
    gUnitDataTable[0].side = 0;
    gUnitDataTable[1].hexnum = 303;
    gUnitDataTable[1].unit_id = 12;
    gUnitDataTable[1].arrival_turn = 3;
    gUnitDataTable[2].hexnum = 303;
    gUnitDataTable[2].unit_id = 13;
    gUnitDataTable[2].side = 1;
    gNumUnits = 3;

    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    EXPECT_EQ(a.tile_index, 0);
    EXPECT_EQ(a.features, 1 | FEATURE_ROAD) << "the base tile replaces the word, overlays add";
    EXPECT_EQ(a.overlay_index[0], 2);
    EXPECT_EQ(b.features, 64 | FEATURE_KEEP);
    EXPECT_EQ(b.label_index, 0);
    EXPECT_EQ(b.num_units, 2);
    EXPECT_EQ(b.unit_ids[1], 13);
    EXPECT_EQ(b.owner_side, 1);

    // Coordinates off the grid must return 0 without writing; cell (0,0) is compared byte for byte
    // as a sample.
    WorldHexCell before = gWorld[0][0];
    EXPECT_EQ(rebuild_world_hex(-1, 0, gUnitDataTable, gMapLabels, gTileDesc), 0);
    EXPECT_EQ(rebuild_world_hex(100, 0, gUnitDataTable, gMapLabels, gTileDesc), 0);
    EXPECT_EQ(memcmp(&before, &gWorld[0][0], sizeof before), 0);

    // Tile 40 is used only as an overlay of cell a, so this shows that overlays count as use too.
    mark_tiles_in_use();
    EXPECT_EQ(tiles[2].in_use, 1);
    gTileDesc = nullptr;
    gNumTiles = 0;
    gNumUnits = 0;
}

// The box script answers Ignore, so the rebuild runs on after the failed assertion. It must still
// leave the third unit out: the count stays at 2 and label_id keeps its value.
TEST_F(MapFiles, AThirdUnitInARebuiltCellIsAnAssertionNotAnOverrun)
{
    alloc_unit_table(3);
    for (int i = 0; i < 3; i++) {
        gUnitDataTable[i].hexnum = 505;
        gUnitDataTable[i].unit_id = 20 + i;
    }
    gNumUnits = 3;
    WorldHexCell &c = gWorld[5][5];
    int label_before = c.label_id;
    rebuild_world_hex(5, 5, gUnitDataTable, gMapLabels, nullptr);
    EXPECT_EQ(boxes_naming("gWorld[x][y].num_units<MAX_UNITS_PER_HEX"), 1);
    EXPECT_EQ(c.num_units, 2);
    EXPECT_EQ(c.label_id, label_before) << "the cell's later fields are untouched";
    gNumUnits = 0;
}

// A description of 120 characters is cut to 79, and an unknown key is skipped. A missing file
// raises a box and leaves the loaded size as it was.
TEST_F(MapFiles, MapDescriptionFile)
{
    std::string longtext(120, 'd');
    write_text("a.map", "xsize=64\nysize=48\ndescription=" + longtext + "\nother=1\n");
    read_map_description("a.map");
    EXPECT_EQ(gMapDesc.xsize, 64);
    EXPECT_EQ(gMapDesc.ysize, 48);
    EXPECT_EQ(strlen(gMapDesc.description), 79u);
    read_map_description("none.map");
    EXPECT_EQ(boxes_naming("File not found"), 1);
    EXPECT_EQ(gMapDesc.xsize, 64);
}

// A size beyond the 100 by 100 world grid is refused and changes nothing.
TEST_F(MapFiles, MapDescriptionLargerThanTheGridIsRefused)
{
    write_text("a.map", "xsize=64\nysize=48\ndescription=kept\n");
    read_map_description("a.map");
    read_map_description(HOSTILE_FIXTURES "/huge_map.mpf");
    EXPECT_EQ(boxes_naming("Map size 2147483647 by 2147483647 is outside the 100 by 100 grid"), 1);
    // Each text breaks one limit: either side above 100, or a width of zero or less. The
    // description line follows the sizes, so finding "kept" afterwards proves that a refused file
    // is not stored in part.
    const char *sizes[] = {"xsize=101\nysize=10\n", "xsize=10\nysize=101\n", "xsize=0\nysize=10\n",
                           "xsize=-5\nysize=10\n"};
    for (const char *text : sizes) {
        write_text("b.map", std::string(text) + "description=changed\n");
        read_map_description("b.map");
        EXPECT_EQ(gMapDesc.xsize, 64) << text;
        EXPECT_EQ(gMapDesc.ysize, 48) << text;
        EXPECT_STREQ(gMapDesc.description, "kept") << text;
    }
    // 100 is the largest size accepted, and the description line may be absent.
    write_text("c.map", "xsize=100\nysize=100\n");
    read_map_description("c.map");
    EXPECT_EQ(gMapDesc.xsize, 100);
    EXPECT_EQ(gMapDesc.ysize, 100);
}

// A size line missing or not a number refuses the whole file with a message
// that says so; blanks after a number are no fault.
TEST_F(MapFiles, MapDescriptionWithoutItsSizesIsRefused)
{
    // Keys must match in lower case, and "4O" ends in the letter O, so reading just its leading
    // digit is not enough. The last case is accepted despite blanks on either side of a number;
    // its null message means that no box is expected.
    struct Case { const char *text; int result; const char *message; } cases[] = {
        {"ysize=40\ndescription=changed\n", -1, "has no xsize= or no ysize= line"},
        {"xsize=40\ndescription=changed\n", -1, "has no xsize= or no ysize= line"},
        {"XSIZE=40\nYSIZE=40\ndescription=changed\n", -1, "has no xsize= or no ysize= line"},
        {"description=changed\n", -1, "has no xsize= or no ysize= line"},
        {"xsize=4O\nysize=40\ndescription=changed\n", -1, "is not a number"},
        {"xsize=40\nysize=\ndescription=changed\n", -1, "is not a number"},
        {"xsize=abc\nysize=40\ndescription=changed\n", -1, "is not a number"},
        {"xsize=40 \t\r\nysize= 50\ndescription=changed\n", 0, nullptr},
    };
    for (const Case &c : cases) {
        // Loading a good file first gives every case the same known values to keep, whatever the
        // case before it did.
        write_text("a.map", "xsize=64\nysize=48\ndescription=kept\n");
        ASSERT_EQ(read_map_description("a.map"), 0);
        write_text("b.map", c.text);
        // Several cases share a message and the boxes add up over the loop, so the check is for
        // one more than before, not for a fixed count.
        int before = boxes_naming(c.message ? c.message : "map description");
        EXPECT_EQ(read_map_description("b.map"), c.result) << c.text;
        if (c.result) {
            EXPECT_EQ(boxes_naming(c.message), before + 1) << c.text;
            EXPECT_EQ(gMapDesc.xsize, 64) << c.text;
            EXPECT_EQ(gMapDesc.ysize, 48) << c.text;
            EXPECT_STREQ(gMapDesc.description, "kept") << c.text;
        } else {
            EXPECT_EQ(gMapDesc.xsize, 40);
            EXPECT_EQ(gMapDesc.ysize, 50);
            EXPECT_STREQ(gMapDesc.description, "changed");
        }
    }
}

}  // namespace
