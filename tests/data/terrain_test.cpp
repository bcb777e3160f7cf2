/*
 * Checks how terrain turns into movement: reading the effect tables, combining the features of a
 * cell, pricing one step, and deciding whether a unit may enter a hex or cross its side. The
 * fixture writes two small tables with easily told values, reads them through the real readers and
 * points the globals at three unit types of its own. Tests then set features, patterns and heights
 * in the shared grid and compare the results. The last test needs no fixture and runs the same
 * step costs on the sample tables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data_test_util.h"
#include "shell/game_state.h"

namespace {

// A terrfx line: id, class, formation and the 22 values from crossing_cost on.
std::string fx(int id, int cls, int form, int cross, int move, int fcost, int attack, int alt, int dig, int rest,
               int morale = 0)
{
    std::string s = std::to_string(id) + "\tname\t" + std::to_string(cls) + "\t" + std::to_string(form) + "\t-";
    // The parameters fill the first seven values and the twelfth; the others are the same in each
    // row, which is why every effect built here has a natural cover of 5.
    int v[22] = {cross, move, fcost, attack, alt, dig, rest, 4, 5, 1, 2, morale, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int x : v)
        s += "\t" + std::to_string(x);
    return s + "\n";
}

// Units refer to these by index: 0 is class 1 with two formations, 1 is class 11 and 2 is class
// 12.
UnitTypeRecord gTypes[3];

class Terrain : public ::testing::Test {
protected:
    void SetUp() override
    {
        quiet_data_folders();
        std::string t = "Effects\n0\tnot a row\n";
        // Both formations get the same rows except for clear ground, which costs 2 or 3 to move,
        // and the field, whose attack move exists in formation 1 only. Tests use these two to see
        // which formation was looked up.
        for (int f = 0; f < 2; f++) {
            t += fx(1, 1, f, 0, 2 + f, 1, 1, 2 + f, 1, 1);   // clear
            t += fx(2, 1, f, 0, 1, 2, 0, 1, 1, 0);           // woods: no rest, no attack move
            t += fx(3, 1, f, 1, 0, 0, 0, 0, 1, 1);           // road
            t += fx(4, 1, f, 0, 0, 0, 0, 0, 1, 1);           // lane without a crossing cost
            t += fx(5, 1, f, 888, 1, 0, 0, 1, 1, 1);         // wall
            t += fx(6, 1, f, 0, 7, 0, 0, 7, 1, 1);           // a whole combined word
            t += fx(7, 1, f, 0, 3, 0, 2, 3, 0, 1);           // river
            t += fx(8, 1, f, 2, 0, 0, 0, 0, 1, 1);           // railway
            t += fx(9, 1, f, 4, 0, 0, 0, 0, 1, 1);           // unfinished railway
            t += fx(10, 1, f, 0, 3, 0, f == 1 ? 2 : 0, 3, 1, 1);   // field: attack moves in line only
            t += fx(1, 11, f, 0, 1, 0, 0, 1, 1, 1);
            t += fx(1, 12, f, 0, 1, 0, 0, 1, 1, 1);
        }
        // A deliberately short row that ends after crossing cost 0 and move cost 9, the values the
        // reader test looks for under id 0.
        t += "0000\tzero\t1\t0\t-\t0\t9\n";   // fills effect id 0
        // One row each with id 31, class 20 and formation 2, beyond what the tests index; the read
        // still has to return 0.
        t += fx(31, 1, 0, 0, 1, 0, 0, 1, 1, 1) + fx(1, 20, 0, 0, 1, 0, 0, 1, 1, 1) + fx(1, 1, 2, 0, 1, 0, 0, 1, 1, 1);
        write_text("terrfx.txt", t);
        ASSERT_EQ(read_terrain_effects("terrfx.txt"), 0);
        // The features stand out of order on purpose, so that the sorting done by the reader can
        // be seen. The second column is the effect id that the rows above define, so 4 leads to
        // woods and 256 to road.
        write_text("transfx.txt", "Features\n4\t2\t0\t1\n1\t1\t0\t0\n256\t3\t0\t0\n2\t4\t0\t0\n4096\t5\t0\t0\n"
                                  "129\t6\t0\t1\n32\t7\t0\t0\n2048\t8\t0\t0\n1024\t9\t0\t0\n8\t10\t0\t0\n");
        ASSERT_EQ(count_transfx_records("transfx.txt"), 10);
        // Static because gTransFX goes on pointing at it after SetUp has returned.
        static TransFxRecord table[10];
        // Success is 1 here but 0 for read_terrain_effects, so the two results cannot be tested
        // alike.
        ASSERT_EQ(read_transfx(table, "transfx.txt", 10), 1);
        gTransFX = table;
        gNumTransFX = 10;

        memset(gTypes, 0, sizeof gTypes);
        gTypes[0].unit_class = 1;
        gTypes[0].has_formations = 1;
        gTypes[0].move_allowance = 6;
        gTypes[1].unit_class = 11;
        gTypes[2].unit_class = 12;
        gUnitTypeTable = gTypes;
        gNumUnitTypes = 3;

        reset_world();
        gMapDesc.xsize = gMapDesc.ysize = 50;
        gNumUnits = 0;
    }
    // The globals point at arrays owned by these tests, so pointers and counts are cleared
    // together before another test can use them.
    void TearDown() override
    {
        gUnitTypeTable = nullptr;
        gNumUnitTypes = 0;
        gTransFX = nullptr;
        gNumTransFX = 0;
    }
    // The hex number is column times 100 plus row: 1010 is the cell at 10, 10 and 1009 the one
    // north of it. Fields not set here are zero, which includes the side.
    static UnitDataRecord unit(int type, int formation = 0, int hex = 1010)
    {
        UnitDataRecord u;
        memset(&u, 0, sizeof u);
        u.unittype_addr = type;
        u.formation = formation;
        u.hexnum = hex;
        u.move_points = 6;
        return u;
    }
    // Sets the features alone; patterns, height and units keep what the test gave the cell before.
    static WorldHexCell &cell(int x, int y, int features)
    {
        gWorld[x][y].features = features;
        return gWorld[x][y];
    }
};

TEST_F(Terrain, TableReadersKeepToTheirRanges)
{
    EXPECT_EQ(gTerrFX[0][1][0].ID, 0);
    EXPECT_EQ(gTerrFX[0][1][0].crossing_cost, 0);
    EXPECT_EQ(gTerrFX[0][1][0].move_cost, 9);
    EXPECT_EQ(gTerrFX[1][1][1].move_cost, 3);
    EXPECT_EQ(gTerrFX[1][1][1].natural_cover, 5);
    EXPECT_EQ(gTerrFX[2][5][0].ID, NO_NOTHING) << "no row, no record";
    EXPECT_EQ(gTransFX[0].feature, 1) << "sorted by feature";
    EXPECT_EQ(transfx_effect_id(2048), 8);
    EXPECT_EQ(transfx_effect_id(16), NO_NOTHING);
    EXPECT_EQ(transfx_flag(4), 1);
    EXPECT_EQ(transfx_flag(1), 0);
    // 5 is 4 and 1 together, and 4 alone has the flag, but a combined word is not split for this
    // lookup.
    EXPECT_EQ(transfx_flag(5), 0) << "only a record for exactly the word";

    int list[20], n = 0;
    // The parts do not come out in rising order: 131072 stands before 16384. A word with a record
    // of its own, such as 129, stays in one piece instead of becoming 128 and 1.
    split_feature_bits(16384 | 131072 | 1, list, &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 131072);
    EXPECT_EQ(list[2], 16384);
    split_feature_bits(129, list, &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0], 129);

    // A table file with more rows than the table holds stops at its room.
    TransFxRecord room[3];
    memset(room, 0, sizeof room);
    // A guard just behind the two places the reader is allowed to fill.
    room[2].feature = 4242;
    read_transfx(room, "transfx.txt", 2);
    EXPECT_EQ(room[2].feature, 4242);
}

TEST_F(Terrain, CombinedEffectOfACell)
{
    UnitDataRecord inf = unit(0);
    TerrainEffect *e = terrain_effect(&inf, &cell(1, 1, 0));
    // A cell without features gives no move cost, and that alone keeps the unit out, although
    // digging in and resting stay allowed.
    EXPECT_EQ(e->move_cost, 0);
    EXPECT_EQ(e->dig_in_allowed, 1);
    EXPECT_EQ(e->rest_allowed, 1);
    EXPECT_EQ(can_enter_hex(1, 1, &inf, 0, nullptr), 0);

    // Clear ground and woods add up: 2 + 1 to move and 5 + 5 natural cover. Permissions work the
    // other way round, so the woods' ban on resting holds for the whole cell.
    e = terrain_effect(&inf, &cell(1, 2, 1 | 4));
    EXPECT_EQ(e->move_cost, 3);
    EXPECT_EQ(e->rest_allowed, 0);
    EXPECT_EQ(e->natural_cover, 10);
    EXPECT_EQ(e->crossing_cost, 0);
    EXPECT_EQ(e->ID, 0);

    EXPECT_EQ(terrain_effect(&inf, &cell(1, 3, 129))->move_cost, 7) << "the whole word decides";

    WorldHexCell &m = cell(1, 4, 1);
    m.terrain_mod = 5;
    // The modifier is added to the clear row. Movement becomes 2 - 5 = -3, which is raised to 0 in
    // the move cost but left negative in the alternative cost; the attack cost becomes 1 + 2 = 3.
    gTerrMods[5] = {3, -5, 2, 6, 7};
    e = terrain_effect(&inf, &m);
    EXPECT_EQ(e->move_cost, 0);
    EXPECT_EQ(e->alt_move_cost, -3);
    EXPECT_EQ(e->morale_boost, 3);
    EXPECT_EQ(e->attack_cost, 3);
    EXPECT_EQ(e->prepared_cover, 11);

    UnitDataRecord line = unit(0, 1);
    EXPECT_EQ(terrain_effect(&line, &cell(1, 5, 1))->move_cost, 3) << "by formation";
}

// Without a link the features' costs add up, as in 2 + 3 for a field on clear ground. A linked
// road or railway replaces that sum with its crossing cost. Climbing adds the height difference in
// both cases, so a road one level up costs 1 + 1, while going down is free.
TEST_F(Terrain, MoveCostsOfOneStep)
{
    struct Case {
        const char *what;
        int dest_features, road, rail, dest_height, expected;
    } cases[] = {
        {"field", 1 | 8, 0, 0, 5, 5},
        {"step up by 2", 8, 0, 0, 7, 5},
        {"step down", 8, 0, 0, 3, 3},
        {"linked road costs its crossing cost", 8 | 256, 100, 0, 5, 1},
        {"unlinked road keeps the terrain", 8 | 256, 1000, 0, 5, 3},
        {"a road with no crossing cost keeps the terrain", 8 | 2, 100, 0, 5, 3},
        {"wall by a linked side adds 2", 1 | 4096 | 256, 100, 0, 5, 3},
        {"river is left out of the crossing", 1 | 32 | 256, 100, 0, 5, 1},
        {"river without a road", 1 | 32, 0, 0, 5, 5},
        {"railway", 1 | 2048, 0, 100, 5, 2},
        {"unfinished rail wins over rail", 1 | 2048 | 1024, 0, 100, 5, 4},
        {"linked road up a slope", 8 | 256, 100, 0, 6, 2},
    };
    UnitDataRecord inf = unit(0, 0, 1010);
    for (const Case &c : cases) {
        // Patterns and heights of the case before would otherwise carry over into this one.
        reset_world();
        WorldHexCell &src = gWorld[10][10];
        WorldHexCell &dest = cell(10, 9, c.dest_features);   // north of the source
        // Direction from the destination to the source is 3 (south): pattern digit 4.
        dest.road_pattern = c.road;
        dest.rail_pattern = c.rail;
        dest.height = c.dest_height;
        src.height = 5;
        EXPECT_EQ(hex_move_effect(&inf, &dest, &src, 0)->move_cost, c.expected) << c.what;
    }
}

TEST_F(Terrain, EnemyInTheDestinationRefusesTheStep)
{
    alloc_unit_table(2);
    gUnitDataTable[0] = unit(0, 0, 1010);
    gUnitDataTable[1] = unit(0, 0, 1009);
    gUnitDataTable[1].side = 1;
    gNumUnits = 2;
    cell(10, 9, 1);
    // The cell lists units by their index in the unit table, so the 1 is the enemy set up above.
    gWorld[10][9].num_units = 1;
    gWorld[10][9].units[0] = 1;
    TerrainEffect *e = hex_move_effect(&gUnitDataTable[0], &gWorld[10][9], &gWorld[10][10], 0);
    // A cost of 0 means that the step is refused, not that it is free.
    EXPECT_EQ(e->move_cost, 0);
    EXPECT_EQ(count_adjacent_enemy_hexes(0), 1);
    gNumUnits = 0;
}

TEST_F(Terrain, EnteringByWaterPattern)
{
    // A pattern is a decimal number of seven digits: the hex itself first, then its six sides from
    // north onwards. Leading zeros are left out, and have to be, since C++ would read such a
    // number as octal.
    struct Case {
        int pattern, land, boat12;
    } cases[] = {
        {0, 1, 0},       {1111111, 0, 1}, {1000000, 1, 0}, {110000, 1, 0},
        {111110, 0, 1},  {1110000, 1, 0}, {1101000, 0, 1},
    };
    UnitDataRecord land = unit(0), boat = unit(2), gunboat = unit(1);
    for (const Case &c : cases) {
        WorldHexCell &h = cell(5, 5, 1);
        h.water_pattern = c.pattern;
        EXPECT_EQ(can_enter_hex(5, 5, &land, 0, nullptr), c.land) << c.pattern;
        EXPECT_EQ(can_enter_hex(5, 5, &boat, 0, nullptr), c.boat12) << c.pattern;
    }
    gWorld[5][5].water_pattern = 1111111;
    EXPECT_EQ(can_enter_hex(5, 5, &gunboat, 0, nullptr), 1);
    gWorld[5][5].terrain_mod = 2;
    gTerrMods[2].movement = 1;
    EXPECT_EQ(can_enter_hex(5, 5, &land, 0, nullptr), 1) << "a bridge-like modifier lets land units in";
    EXPECT_EQ(can_enter_hex(5, 5, &boat, 0, nullptr), 0);
    EXPECT_EQ(can_cross_hex_side(&land, &gWorld[5][5], &gWorld[5][4]), 1);
    EXPECT_EQ(can_cross_hex_side(&boat, &gWorld[5][5], &gWorld[5][4]), 0);

    // The alternative mode tests the alternative cost.
    TerrainEffect e = {};
    e.move_cost = 0;
    e.alt_move_cost = 2;
    gWorld[6][6].water_pattern = 0;
    EXPECT_EQ(can_enter_hex(6, 6, &land, 0, &e), 0);
    EXPECT_EQ(can_enter_hex(6, 6, &land, 1, &e), 1);
}

TEST_F(Terrain, CrossingHexSides)
{
    UnitDataRecord land = unit(0), boat = unit(2);
    WorldHexCell &h = gWorld[10][10];   // even column
    // Crossing looks at the digit of the side and the one before it, with digit 6 before digit 1.
    // Land units are stopped when both are water, boats when neither is, so a mixed pair lets both
    // through.
    struct Case {
        int pattern, nx, ny, land, boat;
    } cases[] = {
        {0, 10, 9, 1, 0},
        {111111, 10, 9, 0, 1},      // every side water
        {100000, 10, 9, 1, 1},      // digit 1 water, digit 6 land: toward north
        {100000, 11, 10, 1, 1},     // north-east: digit 2 land, digit 1 water
        {100000, 11, 11, 1, 0},     // south-east: digits 3 and 2 land
        {1000001, 10, 9, 1, 1},     // own water does not count
    };
    for (const Case &c : cases) {
        h.water_pattern = c.pattern;
        EXPECT_EQ(can_cross_hex_side(&land, &h, &gWorld[c.nx][c.ny]), c.land) << c.pattern << " " << c.nx << c.ny;
        EXPECT_EQ(can_cross_hex_side(&boat, &h, &gWorld[c.nx][c.ny]), c.boat) << c.pattern << " " << c.nx << c.ny;
    }
    // The row of a diagonal neighbour depends on the column: north-east of an even column keeps
    // the row, as in 11, 10 from 10, 10, while from an odd column it is one row up.
    EXPECT_EQ(cell_direction(&gWorld[10][10], &gWorld[9][11]), 4);
    EXPECT_EQ(cell_direction(&gWorld[11][10], &gWorld[12][9]), 1);

    // A neighbour beyond the map's columns links nothing.
    gMapDesc.xsize = 11;
    WorldHexCell &d = cell(10, 10, 256);
    d.road_pattern = 1111111;
    EXPECT_EQ(hex_side_crossing_id(&d, &gWorld[11][10]), 0);
    EXPECT_EQ(hex_side_crossing_id(&d, &gWorld[10][9]), 3);

    // These cells are not neighbours, so no direction exists; the call reports that in a box and
    // then refuses the crossing.
    EXPECT_EQ(can_cross_hex_side(&land, &gWorld[10][10], &gWorld[20][20]), 0);
    EXPECT_EQ(boxes_naming("dir!=NO_NOTHING"), 1);
}

TEST_F(Terrain, FeatureWithoutATableEntryIsAnAssertion)
{
    UnitDataRecord inf = unit(0);
    // Feature 16 has no record in the feature table, so it leads to no effect id.
    terrain_effect(&inf, &cell(3, 3, 1 | 16));
    EXPECT_EQ(boxes_naming("id!=NO_NOTHING"), 1);
    UnitDataRecord cav = unit(0);
    // Changes the type that both units share. Class 5 has no rows in the effect table, so the
    // effect is found but its record is empty.
    gTypes[0].unit_class = 5;
    terrain_effect(&cav, &cell(3, 4, 1));
    EXPECT_EQ(boxes_naming("gTerrFX[id][unit_class][formation].ID==id"), 1);
    gTypes[0].unit_class = 1;
}

TEST_F(Terrain, AdvancingToAttack)
{
    UnitDataRecord inf = unit(0);
    WorldHexCell &own = cell(2, 2, 1);
    // The result is the sum of the attack costs, 1 for clear ground and 2 for the river, and it is
    // handed back as the move cost.
    EXPECT_EQ(terrain_effect_any_formation(&inf, &cell(2, 3, 1 | 32), &own)->move_cost, 3);
    // Woods give no attack move in either formation: nothing.
    EXPECT_EQ(terrain_effect_any_formation(&inf, &cell(2, 3, 4), &own)->move_cost, 0);
    // Field: only in line, after the formation change in the own hex (clear: 1).
    EXPECT_EQ(terrain_effect_any_formation(&inf, &cell(2, 3, 8), &own)->move_cost, 2 + 1);
    // A type without formations cannot change into line, so the field's only attack move is out of
    // its reach.
    gTypes[0].has_formations = 0;
    EXPECT_EQ(terrain_effect_any_formation(&inf, &cell(2, 3, 8), &own)->move_cost, 0);
    gTypes[0].has_formations = 1;
}

// Movement costs with the shipped tables, by class and formation.
TEST(SampleTerrain, MovementCostsByClassAndFormation)
{
    // No fixture runs here, so folders, tables, grid and map size all have to be set up in the
    // test itself.
    quiet_data_folders();
    ASSERT_TRUE(copy_sample_tables("tables\\", DATA_FIXTURES));
    strcpy(TablePath, "tables\\");
    load_text_tables();
    reset_world();
    gMapDesc.xsize = gMapDesc.ysize = 50;
    gNumUnits = 0;
    // Takes the first type of the class in table order, or -1 if there is none, which the loop
    // below asserts against before using the index.
    auto type_of_class = [](int cls) {
        for (int t = 0; t < gNumUnitTypes; t++)
            if (gUnitTypeTable[t].unit_class == cls)
                return t;
        return -1;
    };
    // Feature bits follow the loaded tables and differ from the fixture's: 4 is water here but
    // woods there, and 8 is swamp instead of field.
    struct Case {
        const char *what;
        int cls, formation, features, link, expected;
    } cases[] = {
        {"infantry march, clear", 1, 0, 1, 0, 1},
        {"infantry line, clear", 1, 1, 1, 0, 2},
        {"infantry march, woods", 1, 0, 32768, 0, 2},
        {"infantry, stone wall", 1, 0, 1 | 4096, 0, 2},
        {"infantry, stream", 1, 0, 1 | 64, 0, 2},
        {"infantry, ford the river", 1, 0, 1 | 32, 0, 5},
        {"infantry, road over the river", 1, 0, 1 | 32 | 256, 100, 1},
        {"infantry, pontoon bridge", 1, 0, 1 | 32 | 8192, 0, 2},
        {"infantry, into water", 1, 0, 4, 0, 0},
        {"infantry, through town by its road", 1, 0, 2, 100, 1},
        {"cavalry mounted, woods", 5, 0, 32768, 0, 3},
        {"cavalry dismounted, woods", 5, 1, 32768, 0, 3},
        {"cavalry mounted, major road", 5, 0, 32768 | 512, 100, 1},
        {"limbered guns, clear", 7, 0, 1, 0, 1},
        {"unlimbered guns, woods", 7, 1, 32768, 0, 0},
        {"unlimbered guns, river", 7, 1, 1 | 32, 0, 0},
        {"limbered guns, swamp", 7, 0, 8, 0, 5},
        {"supply train, rocky knoll", 4, 0, 65536, 0, 4},
        {"limbered guns, railway", 7, 0, 1 | 2048, 100, 1},
        {"limbered guns, unfinished railway", 7, 0, 1 | 1024, 100, 2},
        {"gunboat, open water", 11, 0, 4, 0, 2},
        {"gunboat, onto clear ground", 11, 0, 1, 0, 0},
    };
    for (const Case &c : cases) {
        int t = type_of_class(c.cls);
        ASSERT_GE(t, 0) << c.what;
        UnitDataRecord u;
        memset(&u, 0, sizeof u);
        u.unittype_addr = t;
        u.formation = c.formation;
        u.hexnum = 1010;
        u.move_points = 20;
        WorldHexCell &src = gWorld[10][10];
        WorldHexCell &dest = gWorld[10][9];
        src.features = 1;
        dest.features = c.features;
        // The link column links the rail pattern for the railway cases.
        bool rail = (c.features & (1024 | 2048)) != 0;
        dest.road_pattern = rail ? 0 : c.link;
        dest.rail_pattern = rail ? c.link : 0;
        bool water = (c.features & 4) != 0;
        // Both hexes become water together, so that a boat finds water on the side between them
        // and not just in the hex it enters.
        src.water_pattern = dest.water_pattern = water ? 1111111 : 0;
        EXPECT_EQ(hex_move_effect(&u, &dest, &src, 0)->move_cost, c.expected) << c.what;
    }
    // An empty box list shows that every feature, class and formation used above was found in the
    // tables, since a missing entry would have raised an assertion box.
    EXPECT_EQ(gShownBoxes.size(), 0u);
}

}  // namespace
