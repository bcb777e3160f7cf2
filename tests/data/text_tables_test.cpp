/*
 * Exercises the readers of the tab-separated text tables, first on tiny files the tests write
 * themselves, then on a sample set copied from DATA_FIXTURES. The TextTables tests call one reader
 * or linker at a time on local arrays, while the SampleTables tests run load_text_tables in SetUp
 * and check the global tables against each other. The last test runs the whole start-up through
 * kaz_init. TablePath, the gNum counts and the recorded message boxes are global state, so
 * quiet_data_folders runs first in each setup and a folder is set before a loader uses it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/battle_info.h"
#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data_test_util.h"
#include "shell/config.h"
#include "shell/game_state.h"

namespace {

class TextTables : public ::testing::Test {
protected:
    void SetUp() override { quiet_data_folders(); }
};

TEST_F(TextTables, OnlyLinesThatBeginWithANumberFrom1To9999Count)
{
    std::string longname(60, 'r');
    // Five of the eight lines are no records: the two headings and the ids 0, 10000 and -4. The
    // blanks before 3 do no harm, so ids 3, 1 and 2 remain, in file order.
    write_text("rank.txt", "Ranks of the test\nId\tName\n0\tZero\n10000\tToo high\n-4\tNegative\n"
                           "  3\tMajor General\n1\t\tGeneral\n2\t" + longname + "\n");
    ASSERT_EQ(count_text_table_records("rank.txt"), 3);
    RankRecord ranks[3] = {};
    ASSERT_EQ(read_rank_table(ranks, "rank.txt", 3), 0);
    EXPECT_EQ(ranks[0].id, 3);
    EXPECT_STREQ(ranks[0].name, "Major General") << "the rank reader drops the line end";
    EXPECT_STREQ(ranks[1].name, "General") << "two tabs are one separator";
    EXPECT_EQ(strlen(ranks[2].name), 39u);

    // "00:00" reads as the number 0 and is passed over like "noon" and the heading, so four rows
    // remain and 8:00 PM lands in slot 2.
    write_text("turntime.txt", "Time\tClass\n5:00 AM\t2\n6:00 AM\t0\nnoon\t0\n00:00\t1\n8:00 PM\t1\n9:00 PM\n");
    TurnTimeRecord slots[MAX_TURN_SLOTS] = {};
    // The 9:00 PM row lands in this slot without a class, so the 7 must still be there after the
    // read.
    slots[3].time_class = 7;
    ASSERT_EQ(read_turn_time_table(slots, "turntime.txt"), 4);
    EXPECT_STREQ(slots[0].time_text, "5:00 AM");
    EXPECT_EQ(slots[0].row, 0);
    EXPECT_EQ(slots[0].time_class, 2);
    EXPECT_EQ(slots[2].row, 2);
    EXPECT_STREQ(slots[2].time_text, "8:00 PM");
    EXPECT_EQ(slots[3].time_class, 7) << "a row without a second column keeps its class";

    std::string many;
    for (int i = 0; i < 40; i++)
        many += std::to_string(i + 1) + ":00\t0\n";
    write_text("many.txt", many);
    // One element more than the table holds. The file has 40 rows, more than MAX_TURN_SLOTS, and
    // the 4242 in the extra element would be overwritten if the reader went on storing.
    TurnTimeRecord big[MAX_TURN_SLOTS + 1] = {};
    big[MAX_TURN_SLOTS].row = 4242;
    EXPECT_EQ(read_turn_time_table(big, "many.txt"), MAX_TURN_SLOTS);
    EXPECT_EQ(big[MAX_TURN_SLOTS].row, 4242) << "rows past the table are not stored";

    // A weapon line with fewer than 37 columns leaves the missing values 0.
    write_text("weapon.txt", "Weapons\n3\t1\t1\tRifle\tRfl\t90\t50\n");
    WeaponRecord weapon;
    // Filled with a non-zero byte, so a 0 found later was written by the reader and is not left
    // over from initialisation.
    memset(&weapon, 0x5A, sizeof weapon);
    ASSERT_EQ(read_weapon_table(&weapon, "weapon.txt", 1), 0);
    EXPECT_STREQ(weapon.short_name, "Rfl");
    EXPECT_EQ(weapon.hand_to_hand_value, 50);
    EXPECT_EQ(weapon.morale_effect, 0);
    EXPECT_EQ(weapon.fire_by_distance[15], 0);

    // A file that cannot be opened gives -1 and one message box. No record is stored, so the null
    // table is not touched.
    EXPECT_EQ(read_unittype_table(nullptr, "missing.txt", 0), -1);
    EXPECT_EQ(boxes_naming("File not found"), 1);
}

TEST_F(TextTables, BranchColumnsAndLinks)
{
    std::string line = "5\tInfantry\tCorps\tDivision\tBrigade\tRegiment";
    // Level k: min side 1, min side 0, mid side 1, mid side 0, max side 1, max side 0.
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 6; j++)
            line += "\t" + std::to_string(k * 10 + j + 1);
    write_text("branch.txt", "Branches\n" + line + "\n7\tOld\tA\tB\tC\tD\n7\tNew\tA\tB\tC\tD\n");
    BranchRecord branches[3];
    // The two branches with id 7 have no rank columns. The filler makes sure that whatever is
    // found in their fields was put there by the reader or the linker.
    memset(branches, 0xCD, sizeof branches);
    ASSERT_EQ(read_branch_table(branches, "branch.txt", 3), 0);
    const BranchRecord &b = branches[0];
    EXPECT_STREQ(b.level_word[2], "Brigade");
    // The first index is the side, the second the level, and the file gives side 1 before side 0.
    // Level k holds k * 10 + 1 to k * 10 + 6, so mid_rank[1][1] is the third value of level 1, 13,
    // and max_rank[0][3] the sixth of level 3, 36.
    EXPECT_EQ(b.min_rank[1][0], 1);
    EXPECT_EQ(b.min_rank[0][0], 2);
    EXPECT_EQ(b.mid_rank[1][1], 13);
    EXPECT_EQ(b.mid_rank[0][1], 14);
    EXPECT_EQ(b.max_rank[1][3], 35);
    EXPECT_EQ(b.max_rank[0][3], 36);

    RankRecord ranks[2] = {};
    // Only ids 2 and 36 exist. They match min_rank[0][0] and max_rank[0][3], which become
    // positions 0 and 1; id 1 in min_rank[1][0] has no rank and becomes NO_NOTHING.
    ranks[0].id = 2;
    ranks[1].id = 36;
    UnitTypeRecord types[2] = {};
    types[0].branch_id = 7;
    types[1].branch_id = 99;
    types[1].branch_addr = -777;   // leftover memory
    // The linker gets bare pointers and takes the lengths from these globals, so they must match
    // the local arrays above.
    gNumRanks = 2;
    gNumBranches = 3;
    gNumUnitTypes = 2;
    link_text_tables(types, nullptr, ranks, branches);
    EXPECT_EQ(types[0].branch_addr, 2) << "the later of two branches with one id";
    EXPECT_EQ(types[1].branch_addr, NO_NOTHING);
    EXPECT_EQ(b.min_rank_addr[0][0], 0);
    EXPECT_EQ(b.max_rank_addr[0][3], 1);
    EXPECT_EQ(b.min_rank_addr[1][0], NO_NOTHING);
    EXPECT_EQ(branches[1].max_rank_addr[1][2], NO_NOTHING);
    // Back to 0, because the counts described arrays that end with this test.
    gNumRanks = gNumBranches = gNumUnitTypes = 0;
}

TEST_F(TextTables, TablePathIsCutAtItsLastBackslash)
{
    char path[260];
    strcpy(TablePath, "D:\\game\\tables\\");
    table_file_path(path, sizeof path, "rank.txt");
    EXPECT_STREQ(path, "D:\\game\\tables\\rank.txt");
    // Without a closing backslash "tables" counts as a file name and is dropped. A folder in
    // TablePath therefore has to end with a backslash.
    strcpy(TablePath, "D:\\game\\tables");
    table_file_path(path, sizeof path, "rank.txt");
    EXPECT_STREQ(path, "D:\\game\\rank.txt");
}

TEST_F(TextTables, TileInfoFixtureStartsFromTheDefaults)
{
    ASSERT_TRUE(copy_sample_tables("fix\\", DATA_FIXTURES));
    // Copied after the sample tables, so that a tileinfo.txt among them cannot replace this one.
    ASSERT_TRUE(copy_file(std::string(DATA_FIXTURES) + "/tileinfo.txt", "fix\\tileinfo.txt"));
    strcpy(TablePath, "fix\\");
    load_tile_info(0);
    ASSERT_EQ(gNumTiles, 12);
    const TileDesc &road = gTileDesc[9];
    EXPECT_EQ(road.id, 20);
    EXPECT_EQ(road.overlay, 1);
    EXPECT_EQ(road.features, 256);
    EXPECT_EQ(road.road_keys[1], 1000100);
    EXPECT_EQ(road.stream_keys[0], 5555555);
    EXPECT_EQ(gTileDesc[10].stream_keys[1], -1);
    EXPECT_EQ(gTileDesc[0].variants[0], 1);
    EXPECT_EQ(gTileDesc[0].variants[1], 99);
    // The line of this tile stops early, so the values checked here show the defaults: 99 for a
    // variant and 5555555 for a pattern key.
    const TileDesc &rail = gTileDesc[11];
    EXPECT_EQ(rail.features, 2048);
    EXPECT_EQ(rail.graphic_page, NO_NOTHING) << "a short line keeps the defaults";
    EXPECT_EQ(rail.variants[3], 99);
    EXPECT_EQ(rail.rail_keys[2], 5555555);
    // A second load starts the table again; the count stays 12 and does not grow to 24.
    load_tile_info(1);
    EXPECT_EQ(gNumTiles, 12);
}

// The shipped tables loaded through the real loaders.
class SampleTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        quiet_data_folders();
        ASSERT_TRUE(copy_sample_tables("tables\\", DATA_FIXTURES));
        strcpy(TablePath, "tables\\");
        ASSERT_EQ(load_text_tables(), 0);
        // The streamed message is evaluated only when the check fails, and then there is at least
        // one box, so element 0 exists. A failed ASSERT in SetUp also keeps the test body from
        // running.
        ASSERT_EQ(gShownBoxes.size(), 0u) << gShownBoxes[0].text;
    }
};

// The classes a unit type in the sample tables may have; 0, 6 and 10 are absent. A class added
// here also needs a terrain row for each effect and formation, because the terrain test loops over
// this list.
const int kClassesInUse[] = {1, 2, 3, 4, 5, 7, 8, 9, 11};

TEST_F(SampleTables, UnitTypesWeaponsRanksAndBranchesLink)
{
    ASSERT_GT(gNumUnitTypes, 0);
    ASSERT_GT(gNumWeapons, 0);
    ASSERT_GT(gNumRanks, 0);
    ASSERT_GT(gNumBranches, 0);
    EXPECT_STREQ(gRankTable[0].name, "General") << "ranks run highest first";

    for (int t = 0; t < gNumUnitTypes; t++) {
        const UnitTypeRecord &u = gUnitTypeTable[t];
        EXPECT_NE(u.branch_addr, NO_NOTHING) << u.name;
        bool in_use = false;
        for (int c : kClassesInUse)
            in_use |= c == u.unit_class;
        EXPECT_TRUE(in_use) << u.name;
        EXPECT_GT(u.move_allowance, 0) << u.name;
    }
    for (int w = 0; w < gNumWeapons; w++) {
        const WeaponRecord &wp = gWeaponTable[w];
        bool carried = false;
        // A weapon's value_2 is compared with unit type ids. This loop finds weapons without a
        // unit type, and the loop further down finds unit types without a weapon.
        for (int t = 0; t < gNumUnitTypes; t++)
            carried |= gUnitTypeTable[t].id == wp.value_2;
        EXPECT_TRUE(carried) << wp.name;
        EXPECT_TRUE(wp.value_1 == 0 || wp.value_1 == 1) << wp.name;
        EXPECT_GE(wp.range, 1) << wp.name;
        if (wp.fire_value > 0) {
            EXPECT_GT(wp.fire_by_distance[0], 0) << wp.name;
        }
    }
    for (int t = 0; t < gNumUnitTypes; t++) {
        bool armed = false;
        for (int w = 0; w < gNumWeapons; w++)
            armed |= gWeaponTable[w].value_2 == gUnitTypeTable[t].id;
        EXPECT_TRUE(armed) << gUnitTypeTable[t].name;
    }
    for (int b = 0; b < gNumBranches; b++) {
        const BranchRecord &br = gBranchTable[b];
        for (int s = 0; s < 2; s++)
            for (int k = 0; k < 4; k++) {
                // Fatal checks, because the order comparisons below mean nothing when one of the
                // positions is NO_NOTHING.
                ASSERT_NE(br.min_rank_addr[s][k], NO_NOTHING) << br.name;
                ASSERT_NE(br.mid_rank_addr[s][k], NO_NOTHING) << br.name;
                ASSERT_NE(br.max_rank_addr[s][k], NO_NOTHING) << br.name;
                // Highest first: the lowest rank allowed stands at or below the highest.
                EXPECT_GE(br.min_rank_addr[s][k], br.mid_rank_addr[s][k]) << br.name;
                EXPECT_GE(br.mid_rank_addr[s][k], br.max_rank_addr[s][k]) << br.name;
                EXPECT_GT(strlen(br.level_word[k]), 0u);
            }
    }
}

TEST_F(SampleTables, TerrainTablesCoverEveryFeatureClassAndFormation)
{
    ASSERT_GT(gNumTransFX, 0);
    // Strictly rising, so the table is sorted by feature word and holds no word twice.
    for (int i = 1; i < gNumTransFX; i++)
        ASSERT_LT(gTransFX[i - 1].feature, gTransFX[i].feature);
    for (int i = 0; i < gNumTransFX; i++) {
        int id = gTransFX[i].effect_id;
        // A combined word has id 0: its bits' effects are summed.
        unsigned word = (unsigned)gTransFX[i].feature;
        // word & (word - 1) clears the lowest set bit, so the result is non-zero only when two or
        // more bits are set: 2304 & 2303 leaves 2048, while 256 & 255 leaves 0.
        if ((word & (word - 1)) != 0 && id == 0)
            continue;
        ASSERT_GE(id, 1) << "effect id 0 is only for combined words";
        ASSERT_LT(id, NUM_TERRAIN_EFFECT_IDS);
        // A filled entry carries its own effect id, so one class or formation missing from the
        // file shows up as a different ID.
        for (int c : kClassesInUse)
            for (int f = 0; f < NUM_FORMATIONS; f++)
                EXPECT_EQ(gTerrFX[id][c][f].ID, id) << "effect " << id << " class " << c << " formation " << f;
    }
    for (int c = 0; c < NUM_TERRAIN_UNIT_CLASSES; c++)
        for (int f = 0; f < NUM_FORMATIONS; f++)
            EXPECT_EQ(gTerrFX[0][c][f].ID, NO_NOTHING);
    ASSERT_GT(gNumTiles, 0);
    for (int t = 0; t < gNumTiles; t++) {
        int list[20], n = 0;
        split_feature_bits(gTileDesc[t].features, list, &n);
        for (int i = 0; i < n; i++)
            EXPECT_NE(transfx_effect_id(list[i]), NO_NOTHING)
                << "tile " << gTileDesc[t].id << " bit " << list[i];
    }
}

TEST_F(SampleTables, ADayOfTurnSlots)
{
    ASSERT_GT(gNumTurnSlots, 12) << "the start-up dates use slots 6 and 12";
    bool seen[4] = {};
    for (int i = 0; i < gNumTurnSlots; i++) {
        EXPECT_EQ(gTurnTimeTable[i].row, i);
        // These are fatal because time_class indexes the four-element array in the next step.
        ASSERT_GE(gTurnTimeTable[i].time_class, 0);
        ASSERT_LE(gTurnTimeTable[i].time_class, 3);
        seen[gTurnTimeTable[i].time_class] = true;
    }
    for (bool s : seen)
        EXPECT_TRUE(s) << "dawn, day, dusk and night";
}

TEST(KazInit, RunsOverACopyOfTheTables)
{
    quiet_data_folders();
    ASSERT_TRUE(copy_sample_tables("kaz\\", DATA_FIXTURES));
    write_text("tarnwick.ini", "[main]\nTablePath=kaz\\\nScenarioPath=scen\\\nCampaignPath=camp\\\n"
                               "SaveGamePath=save\\\n");
    // The map and unit pictures come from the laid-out game folder.
    strcpy(GamePath, "D:\\game\\");
    // Values that differ from a fresh start, so the checks below prove that kaz_init resets them.
    CurrentTurn = 7;
    CurrentPart = 1;
    gNumUnits = 3;
    kaz_init();
    EXPECT_STREQ(TablePath, "kaz\\");
    EXPECT_STREQ(SaveGamePath, "save\\");
    EXPECT_EQ(gShownBoxes.size(), 0u);
    EXPECT_EQ(CurrentTurn, 1);
    EXPECT_EQ(CurrentPart, 0);
    EXPECT_EQ(gNumUnits, 0);
    EXPECT_EQ(TimeOfDaySlot, 6);
    EXPECT_EQ(gBattleInfo.first_date.time_slot, 6);
    EXPECT_EQ(gBattleInfo.last_date.time_slot, 12);
    EXPECT_GT(gNumUnitTypes, 0);
    EXPECT_GT(gNumTiles, 0);
    EXPECT_EQ(gWorld[10][10].height, 5);

    // Only the section [main] held the keys, so this second run finds no TablePath.
    write_text("tarnwick.ini", "[other]\n");
    kaz_init();
    EXPECT_STREQ(TablePath, "error") << "a missing key leaves the folder \"error\"";
}

}  // namespace
