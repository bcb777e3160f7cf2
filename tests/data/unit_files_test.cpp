/*
 * Checks how unit, organisation and leader files are written, read back and linked. Round-trip
 * tests fill the global tables from the sample builders, write them, allocate new tables and
 * compare whole records byte by byte; other tests feed hand-written lines to the readers. Reading
 * units also places them on gWorld, so the map has to be reset before each test. Ids are turned
 * into table positions only by link_tables, which runs after the tables are filled; until then the
 * position fields hold NO_NOTHING. The tables, their counts and the remembered header lines are
 * all globals.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/data_paths.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data_test_util.h"
#include "shell/game_state.h"

namespace {

// Sets the fields a file does not store to what the reader leaves in them, so that a sample can
// equal a record read back. A hex number is column * 100 + row: 1203 gives arrx 12 and arry 3.
void set_unit_derived(UnitDataRecord &u)
{
    u.org_addr = u.unittype_addr = u.weapon_addr = u.leader_addr = u.attached_addr = NO_NOTHING;
    u.arrx = u.hexnum / 100;
    u.arry = u.hexnum % 100;
    u.spare = 0;
    // Filler next to the six attack marks. It has to be set as well, because memcmp looks at it.
    u.pad_attacked[0] = u.pad_attacked[1] = 0;
}

UnitDataRecord sample_unit(int id, int hex)
{
    UnitDataRecord u;
    // Clears padding and the bytes behind the end of each name too. The round-trip test compares
    // complete records, so stray bytes there would count as a difference.
    memset(&u, 0, sizeof u);
    u.unit_id = id;
    u.org_id = 100 + id;
    strcpy(u.name, "1st Vermont");
    strcpy(u.command_name, "1/2/II");
    u.unittype_id = 1;
    u.weapon_id = 2;
    u.leader_id = 300 + id;
    // Neighbouring values differ, so two columns swapped between writer and reader would show in
    // the comparison.
    u.organization = 80;
    u.health = 90;
    u.morale = 70;
    u.quality = 55;
    u.experience = 44;
    u.hexnum = hex;
    u.arrival_turn = 0;
    u.supply = 9;
    u.move_points = 6;
    u.attacked_from[1] = 1;
    u.attacked_from[5] = 1;
    u.state = 0;
    u.formation = 1;
    u.side = 1;
    u.orig_men = 850;
    u.men = 812;
    u.attached_id = NO_NOTHING;
    u.reserved = 7;
    u.defences_this_turn = 2;
    u.dug_in = 1;
    u.unit_times_fired = 3;
    u.morale_history = -12;
    u.senior_cmd_level = 2;
    u.immediate_cmd_level = 1;
    u.retreat_mode = 2;
    u.retreat_hex = 1204;
    u.marks = 8;
    u.turn_flags = 2049;
    u.spotted = 1;
    // Has to come after hexnum is set, since arrx and arry are worked out from it. A test that
    // changes hexnum later must call it again.
    set_unit_derived(u);
    return u;
}

// Reading a file does not look up any ids, so every position field starts as NO_NOTHING here,
// including the four of the leader pool.
void set_org_derived(OrgRecord &o)
{
    o.unittype_index = o.weapon_addr = o.leader_addr = o.corps_addr = o.division_addr = NO_NOTHING;
    o.brigade_addr = o.second_leader_addr = o.hq_unit = NO_NOTHING;
    for (int &p : o.pool_leader_addr)
        p = NO_NOTHING;
}

OrgRecord sample_org(int id)
{
    OrgRecord o;
    memset(&o, 0, sizeof o);
    o.org_id = id;
    strcpy(o.name, "Iron Brigade");
    strcpy(o.command_name, "1/1/I");
    o.unittype_id = 1;
    o.weapon_id = 1;
    o.leader_id = 17;
    o.organization = 60;
    o.health = 70;
    o.morale = 90;
    o.quality = 80;
    o.experience = 50;
    o.supply = 11;
    o.side = 1;
    o.orig_men = 1800;
    o.men = 1700;
    o.corps_id = 1;
    o.division_id = 2;
    o.brigade_id = id;
    o.second_leader_id = 18;
    // Used and empty places alternate, so a round trip that closed the gaps would move id 21 from
    // place 2 to place 1 and fail.
    o.pool_leader_id[0] = 19;
    o.pool_leader_id[1] = NO_NOTHING;
    o.pool_leader_id[2] = 21;
    o.pool_leader_id[3] = NO_NOTHING;
    o.org_level = BRIGADE;
    o.turn_available = 3;
    o.reserved = 5;
    o.times_fired = 40;
    o.in_battle = 1;
    set_org_derived(o);
    return o;
}

LeaderRecord sample_leader(int id)
{
    LeaderRecord l;
    memset(&l, 0, sizeof l);
    l.leader_id = id;
    strcpy(l.name, "Solomon M. Meredith");
    strcpy(l.unit_name, "Meredith's Brigade");
    l.side = 1;
    l.branch_id = 1;
    l.rank_id = 4;
    l.influence = 60;
    l.leader_org_rating = 70;
    l.loyalty = 80;
    l.health_rating = 90;
    l.curr_health = 85;
    l.portrait = 12;
    l.leader_org_id = 5;
    l.known = 1;
    l.sent_to_hospital = 1;
    l.hit = 0;
    l.out_of_campaign = 1;
    l.with_troops = 0;
    // The field assigned is not set in this function and stays 0 from the memset. The link test
    // relies on that to see who gets marked.
    l.branch_addr = l.rank_addr = l.leader_org_addr = NO_NOTHING;
    return l;
}

class UnitFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        quiet_data_folders();
        reset_world();
        // A reader keeps the old header line when its file has none, so a line left by an earlier
        // test would otherwise carry over.
        gUnitHeaderLine[0] = gOrgHeaderLine[0] = gLeaderHeaderLine[0] = 0;
        gNumUnits = gNumOrgs = gNumLeaders = 0;
        alloc_unit_table(10);
        alloc_org_table(10);
        alloc_leader_table(10);
    }
};

TEST_F(UnitFiles, UnitRoundTripKeepsEveryStoredField)
{
    strcpy(gUnitHeaderLine, "Units of the test\n");
    gUnitDataTable[0] = sample_unit(1, 1203);
    gUnitDataTable[1] = sample_unit(2, 4507);
    gUnitDataTable[1].arrival_turn = 4;   // not yet on the map
    gNumUnits = 2;
    ASSERT_EQ(write_unit_data(gUnitDataTable, "round.udt"), 0);

    // Copied out before alloc_unit_table replaces the block that the records live in.
    UnitDataRecord want[2] = {gUnitDataTable[0], gUnitDataTable[1]};
    // Emptied so that the text found after the read can only have come from the file.
    gUnitHeaderLine[0] = 0;
    alloc_unit_table(10);
    ASSERT_EQ(read_unit_data(gUnitDataTable, "round.udt"), 0);
    EXPECT_STREQ(gUnitHeaderLine, "Units of the test\n");
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(memcmp(&gUnitDataTable[i], &want[i], sizeof want[i]), 0) << "unit " << i;
    EXPECT_EQ(gWorld[12][3].num_units, 1);
    // The hex holds the position in gUnitDataTable, here 0, and not the unit id, which is 1.
    EXPECT_EQ(gWorld[12][3].units[0], 0);
    EXPECT_EQ(gWorld[45][7].num_units, 0) << "a unit still to arrive is not on the map";
}

TEST_F(UnitFiles, OrgAndLeaderRoundTrip)
{
    strcpy(gOrgHeaderLine, "Orgs\n");
    strcpy(gLeaderHeaderLine, "Leaders\n");
    gOrgTable[0] = sample_org(5);
    gNumOrgs = 1;
    gLeaderTable[0] = sample_leader(17);
    gNumLeaders = 1;
    ASSERT_EQ(write_org_table(gOrgTable, "round.org"), 0);
    ASSERT_EQ(write_leader_table(gLeaderTable, "round.ldr"), 0);
    // Kept aside for the comparison, because both tables are allocated anew before they are read.
    OrgRecord org = gOrgTable[0];
    LeaderRecord leader = gLeaderTable[0];

    alloc_org_table(10);
    alloc_leader_table(10);
    ASSERT_EQ(read_org_table(gOrgTable, "round.org"), 0);
    ASSERT_EQ(read_leader_table(gLeaderTable, "round.ldr"), 0);
    EXPECT_EQ(memcmp(&gOrgTable[0], &org, sizeof org), 0);
    EXPECT_EQ(memcmp(&gLeaderTable[0], &leader, sizeof leader), 0);
    EXPECT_STREQ(gOrgHeaderLine, "Orgs\n");
    EXPECT_STREQ(gLeaderHeaderLine, "Leaders\n");
}

TEST_F(UnitFiles, HeaderLineIsTheLastTextLineBeforeTheFirstRecord)
{
    // 99999 is too large for an id, so that line counts as text and, standing last before id 17,
    // becomes the header. After the first record, text lines and the ids 99999 and 0 are only
    // skipped, and 18 becomes the second record.
    write_text("head.ldr", "Title line\nColumn line\n99999\tnot a record\n17\tA\tB\t1\n"
                           "Late text line\n99999\tskipped\n0\tzero\n18\tC\tD\t0\n");
    ASSERT_EQ(read_leader_table(gLeaderTable, "head.ldr"), 0);
    EXPECT_STREQ(gLeaderHeaderLine, "99999\tnot a record\n");
    EXPECT_EQ(gLeaderTable[0].leader_id, 17);
    EXPECT_EQ(gLeaderTable[1].leader_id, 18);
    EXPECT_STREQ(gLeaderTable[1].unit_name, "D");

    gNumLeaders = 0;
    ASSERT_EQ(write_leader_table(gLeaderTable, "empty.ldr"), 0);
    EXPECT_EQ(read_text_file("empty.ldr"), "99999\tnot a record\n") << "an empty table writes only the header";

    write_text("nohead.ldr", "19\tE\tF\t1\n");
    // This file starts with a record at once, so no line can become the header.
    ASSERT_EQ(read_leader_table(gLeaderTable, "nohead.ldr"), 0);
    EXPECT_STREQ(gLeaderHeaderLine, "99999\tnot a record\n") << "a file without a header keeps the old one";
}

TEST_F(UnitFiles, ColumnFormsAndClamps)
{
    // Two tabs between columns, quoted attack marks, an out-of-range retreat.
    write_text("cols.udt",
               "7\t\t70\tName\tCmd\t1\t2\t3\t50\t60\t70\t40\t30\t1203\t0\t5\t4\t\"001000\"\t0\t1\t0\t500\t480"
               "\t99999\t0\t0\t0\t0\t0\t0\t0\t7\t0\t0\t0\t12000\n");
    // The doubled tab after the 7 counts as one separator, so org_id gets 70. The quotes around
    // the marks are dropped and each digit sets one entry. Retreat mode 7 falls back to 0 and
    // retreat hex 12000 to NO_NOTHING.
    ASSERT_EQ(read_unit_data(gUnitDataTable, "cols.udt"), 0);
    const UnitDataRecord &u = gUnitDataTable[0];
    EXPECT_EQ(u.org_id, 70);
    EXPECT_STREQ(u.name, "Name");
    EXPECT_EQ(u.hexnum, 1203);
    EXPECT_EQ(u.arrx, 12);
    EXPECT_EQ(u.arry, 3);
    const uint8_t marks[6] = {0, 0, 1, 0, 0, 0};
    EXPECT_EQ(memcmp(u.attacked_from, marks, 6), 0);
    EXPECT_EQ(u.retreat_mode, 0);
    EXPECT_EQ(u.retreat_hex, NO_NOTHING);

    write_text("cols.org", "5\tOrg\tCmd\t1\t1\t17\t1\t1\t90\t1\t1\t1\t0\t100\t90\t1\t2\t5\t18\t17,99999,99999,99999,"
                           "\t2\t0\t0\t41\t3\n");
    // The pool is one column with commas inside, and its 99999 entries read as NO_NOTHING. A
    // times_fired of 41 becomes 0, although 40 survives the round trip above, and an in_battle of
    // 3 becomes 0.
    ASSERT_EQ(read_org_table(gOrgTable, "cols.org"), 0);
    EXPECT_EQ(gOrgTable[0].pool_leader_id[0], 17);
    for (int k = 1; k < 4; k++)
        EXPECT_EQ(gOrgTable[0].pool_leader_id[k], NO_NOTHING);
    EXPECT_EQ(gOrgTable[0].times_fired, 0);
    EXPECT_EQ(gOrgTable[0].in_battle, 0);

    write_text("cols.ldr", "17\tA\tB\t1\t1\t4\t50\t50\t50\t50\t50\t3\t5\t1\t2\t1\t-1\t1\n");
    // The last four columns are 2, 1, -1 and 1. Only 0 and 1 are accepted for these flags, so the
    // 2 and the -1 are read as 0.
    ASSERT_EQ(read_leader_table(gLeaderTable, "cols.ldr"), 0);
    EXPECT_EQ(gLeaderTable[0].sent_to_hospital, 0);
    EXPECT_EQ(gLeaderTable[0].hit, 1);
    EXPECT_EQ(gLeaderTable[0].out_of_campaign, 0);
    EXPECT_EQ(gLeaderTable[0].with_troops, 1);
}

TEST_F(UnitFiles, OverLongNamesAreCutToTheirField)
{
    std::string longname(60, 'x');
    write_text("long.ldr", "17\t" + longname + "\t" + longname + "\t1\n");
    // The reader stores 39 characters of each name but passes over all 60, otherwise the rest of
    // the name would be taken for the next column.
    ASSERT_EQ(read_leader_table(gLeaderTable, "long.ldr"), 0);
    EXPECT_EQ(strlen(gLeaderTable[0].name), 39u);
    EXPECT_EQ(strlen(gLeaderTable[0].unit_name), 39u);
    EXPECT_EQ(gLeaderTable[0].side, 1) << "the next column is still read";
}

TEST_F(UnitFiles, UnitsOffTheGridStayOffTheMap)
{
    // The count further down sums up the whole grid, so it has to start empty.
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++)
            ASSERT_EQ(gWorld[c][r].num_units, 0);
    write_text("off.udt", "1\t1\tA\tB\t1\t1\t1\t1\t1\t1\t1\t1\t99999\t0\n"
                          "2\t1\tA\tB\t1\t1\t1\t1\t1\t1\t1\t1\t-5\t0\n"
                          "3\t1\tA\tB\t1\t1\t1\t1\t1\t1\t1\t1\t12345\t0\n"
                          "4\t1\tA\tB\t1\t1\t1\t1\t1\t1\t1\t1\t9999\t0\n");
    // Off-grid hexes are no error: all four records are stored, but only 9999 splits into a valid
    // column 99 and row 99. Its unit has id 4 and stands at position 3.
    ASSERT_EQ(read_unit_data(gUnitDataTable, "off.udt"), 0);
    EXPECT_EQ(gUnitDataTable[2].unit_id, 3);
    int on_map = 0;
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++)
            on_map += gWorld[c][r].num_units;
    EXPECT_EQ(on_map, 1);
    EXPECT_EQ(gWorld[99][99].units[0], 3);
}

TEST_F(UnitFiles, ThirdUnitInOneHexStopsTheRead)
{
    std::string line = "\t1\tA\tB\t1\t1\t1\t1\t1\t1\t1\t1\t1203\t0\n";
    // All four units want hex 1203, which has room for two. The third makes the read fail with -1,
    // and the two already placed stay on the map.
    write_text("three.udt", "1" + line + "2" + line + "3" + line + "4" + line);
    EXPECT_EQ(read_unit_data(gUnitDataTable, "three.udt"), -1);
    EXPECT_EQ(boxes_naming("Too many units per hex"), 1);
    EXPECT_EQ(gWorld[12][3].num_units, 2);
    EXPECT_EQ(gUnitDataTable[1].unit_id, 2) << "the records read so far stay";
}

TEST_F(UnitFiles, MoreRowsThanRoomStopAtTheRoom)
{
    alloc_org_table(2);
    write_text("many.org", "1\tA\tB\n2\tC\tD\n3\tE\tF\n");
    // A full table is not a failure: the third row is left out and the result is still 0.
    EXPECT_EQ(read_org_table(gOrgTable, "many.org"), 0);
    EXPECT_EQ(gOrgTable[1].org_id, 2);

    // An explicit room guards a caller's own block.
    LeaderRecord block[3];
    memset(block, 0, sizeof block);
    // A marker behind the room of 2 passed below; it changes if a third record is stored.
    block[2].leader_id = 4242;
    write_text("many.ldr", "1\tA\tB\n2\tC\tD\n3\tE\tF\n");
    read_leader_table(block, "many.ldr", 2);
    EXPECT_EQ(block[1].leader_id, 2);
    EXPECT_EQ(block[2].leader_id, 4242);
}

TEST_F(UnitFiles, MissingFileIsReportedAndFails)
{
    EXPECT_EQ(read_unit_data(gUnitDataTable, "nothere.udt"), -1);
    EXPECT_EQ(read_org_table(gOrgTable, "nothere.org\n"), -1);
    EXPECT_EQ(boxes_naming("File not found"), 2);
    EXPECT_EQ(boxes_naming("nothere.org"), 1) << "the line feed is removed from the name";
}

TEST_F(UnitFiles, ReaderWorksInTheSavedGameFolderAndComesBack)
{
    CreateDirectoryA("saves", nullptr);
    // Written while SaveGamePath is not yet set, with the folder spelled out, so the file lands
    // exactly where the reader will look.
    write_text("saves\\in.ldr", "17\tA\tB\t1\n");
    char before[260];
    GetCurrentDirectoryA(sizeof before, before);
    strcpy(SaveGamePath, "saves\\");
    EXPECT_EQ(read_leader_table(gLeaderTable, "in.ldr"), 0);
    // A failed open must restore the folder as well. The current directory belongs to the whole
    // process, so a reader that did not come back would shift every later relative path.
    EXPECT_EQ(read_leader_table(gLeaderTable, "absent.ldr"), -1);
    char after[260];
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(before, after);
    EXPECT_EQ(gLeaderTable[0].leader_id, 17);
}

// Shares the setup of UnitFiles. The link test also points the global type, weapon, rank and
// branch tables at local arrays and has to undo that itself.
class LinkTables : public UnitFiles {};

TEST_F(LinkTables, IdsBecomePositionsAndUnknownIdsNone)
{
    UnitTypeRecord types[2] = {};
    types[0].id = 10;
    types[1].id = 11;
    WeaponRecord weapons[1] = {};
    weapons[0].id = 20;
    RankRecord ranks[1] = {};
    ranks[0].id = 4;
    BranchRecord branches[1] = {};
    branches[0].id = 1;
    gUnitTypeTable = types;
    gNumUnitTypes = 2;
    gWeaponTable = weapons;
    gNumWeapons = 1;
    gRankTable = ranks;
    gNumRanks = 1;
    gBranchTable = branches;
    gNumBranches = 1;

    OrgRecord corps = sample_org(1);
    corps.corps_id = 1;
    // A corps names only itself; with no division or brigade id, those positions stay NO_NOTHING.
    corps.division_id = corps.brigade_id = NO_NOTHING;
    corps.leader_id = 30;
    corps.second_leader_id = 77;   // no such leader
    corps.pool_leader_id[0] = corps.pool_leader_id[2] = NO_NOTHING;
    corps.unittype_id = 99;        // no such type
    OrgRecord brigade = sample_org(5);
    brigade.corps_id = 1;
    brigade.division_id = 2;       // no such division
    brigade.leader_id = 31;
    brigade.second_leader_id = NO_NOTHING;
    brigade.pool_leader_id[0] = 32;
    brigade.pool_leader_id[2] = NO_NOTHING;
    brigade.unittype_id = 11;
    brigade.weapon_id = 20;
    gOrgTable[0] = corps;
    gOrgTable[1] = brigade;
    gNumOrgs = 2;
    // Leftover memory in every position field must not survive.
    gOrgTable[1].division_addr = -123456;

    LeaderRecord l30 = sample_leader(30), l31 = sample_leader(31), l32 = sample_leader(32), l40 = sample_leader(40);
    l30.leader_org_id = 1;
    l31.leader_org_id = 5;
    l32.leader_org_id = 5;
    l40.leader_org_id = 1;     // named by nobody
    l40.rank_id = 9;           // no such rank
    gLeaderTable[0] = l30;
    gLeaderTable[1] = l31;
    gLeaderTable[2] = l32;
    gLeaderTable[3] = l40;
    gNumLeaders = 4;

    UnitDataRecord a = sample_unit(1, 1203), b = sample_unit(2, 1204);
    a.org_id = b.org_id = 5;   // two units of one organisation: the later one is its HQ
    a.unittype_id = 10;
    a.weapon_id = 20;
    a.leader_id = 31;
    b.unittype_id = 12;        // no such type
    b.weapon_id = 21;
    b.leader_id = 55;
    b.attached_id = 1;         // the corps commander rides with unit b
    gUnitDataTable[0] = a;
    gUnitDataTable[1] = b;
    gNumUnits = 2;

    EXPECT_EQ(link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable,
                          gBranchTable),
              0);
    const UnitDataRecord &ua = gUnitDataTable[0], &ub = gUnitDataTable[1];
    // Ids turn into positions: organisation 5 is at 1, type 10 and weapon 20 are at 0, and leader
    // 31 is at 1.
    EXPECT_EQ(ua.org_addr, 1);
    EXPECT_EQ(ua.unittype_addr, 0);
    EXPECT_EQ(ua.weapon_addr, 0);
    EXPECT_EQ(ua.leader_addr, 1);
    EXPECT_EQ(ua.attached_addr, NO_NOTHING);
    EXPECT_EQ(ub.unittype_addr, NO_NOTHING);
    EXPECT_EQ(ub.weapon_addr, NO_NOTHING);
    EXPECT_EQ(ub.leader_addr, NO_NOTHING);
    // attached_id 1 is an organisation id, and the corps with that id stands at position 0.
    EXPECT_EQ(ub.attached_addr, 0);

    const OrgRecord &oc = gOrgTable[0], &ob = gOrgTable[1];
    // No unit has organisation id 1, so the corps gets its HQ unit from b, through attached_id.
    // The brigade gets the same unit because b is the later of its two.
    EXPECT_EQ(oc.hq_unit, 1);
    EXPECT_EQ(ob.hq_unit, 1);
    EXPECT_EQ(oc.unittype_index, NO_NOTHING);
    EXPECT_EQ(oc.leader_addr, 0);
    EXPECT_EQ(oc.second_leader_addr, NO_NOTHING);
    EXPECT_EQ(ob.corps_addr, 0);
    EXPECT_EQ(ob.division_addr, NO_NOTHING);
    EXPECT_EQ(ob.brigade_addr, 1);
    EXPECT_EQ(ob.unittype_index, 1);
    EXPECT_EQ(ob.pool_leader_addr[0], 2);
    EXPECT_EQ(ob.pool_leader_addr[1], NO_NOTHING);

    const LeaderRecord &k30 = gLeaderTable[0], &k32 = gLeaderTable[2], &k40 = gLeaderTable[3];
    // sample_leader leaves both assigned and with_troops at 0, so link_tables has set them for the
    // corps commander.
    EXPECT_EQ(k30.assigned, 1);
    EXPECT_EQ(k30.with_troops, 1);
    // Leader 32 is named only in the brigade's pool, which is enough to count as assigned. Leader
    // 40 names an organisation himself, and that is not enough.
    EXPECT_EQ(k32.assigned, 1);
    EXPECT_EQ(k32.leader_org_addr, 1);
    EXPECT_EQ(k40.assigned, 0);
    EXPECT_EQ(k40.leader_org_addr, 0) << "only through his own organisation id";
    EXPECT_EQ(k40.rank_addr, NO_NOTHING);
    EXPECT_EQ(k40.branch_addr, 0);

    // A leader whose organisation is missing writes 9 as his level.
    gLeaderTable[3].leader_org_addr = NO_NOTHING;
    gLeaderTable[0].leader_org_addr = 1;
    write_leader_table(gLeaderTable, "levels.ldr");
    std::string text = read_text_file("levels.ldr");
    // The level is the last column, followed by a tab and the line end. Leaders who point at the
    // brigade in position 1 get 2.
    EXPECT_NE(text.find("\t2\t\n"), std::string::npos);
    EXPECT_NE(text.find("\t9\t\n"), std::string::npos);

    // The tables were locals of this test, so the pointers must not outlive it, and the counts go
    // back to 0 with them.
    gUnitTypeTable = nullptr;
    gWeaponTable = nullptr;
    gRankTable = nullptr;
    gBranchTable = nullptr;
    gNumUnitTypes = gNumWeapons = gNumRanks = gNumBranches = 0;
}

TEST_F(LinkTables, EmptyTablesHaveFullRoom)
{
    // Set to a wrong count first, to show that create_empty_tables resets it.
    gNumUnits = 5;
    create_empty_tables();
    EXPECT_EQ(gNumUnits, 0);
    EXPECT_EQ(gNumOrgs, 0);
    EXPECT_EQ(gNumLeaders, 0);
    EXPECT_EQ(gUnitTableRoom, KAZ_MAX_UNITS);
    EXPECT_EQ(gOrgTableRoom, KAZ_MAX_ORGS);
    EXPECT_EQ(gLeaderTableRoom, KAZ_MAX_LEADERS);
}

}  // namespace
