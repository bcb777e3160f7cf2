/*
 * Loads whole battles from .nsc index files and checks the process-wide tables, map grid and turn
 * state they leave behind. The fixture first puts the paths, mode and game type into a known
 * state, then hooks the end-of-phase step, so that a test can see the phase globals as they stood
 * at that moment. One derived fixture writes its own index files into a folder called own, to try
 * out key order, repeated keys, refused names and the leader limit. Everything under test lives in
 * globals, so a test must set its marks before the load and compare them afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

#include "ai/ai_strategy.h"
#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data_test_util.h"
#include "editor/placing_state.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "TOLV/main_window.h"

namespace {

// The member order is the order of the braced list in capture_end_phase; a member moved here
// without moving it there would silently take another one's value.
struct PhaseState {
    int calls, phase, turn, slot, part, player, loading;
};
// Holds the last call's values and the number of calls since SetUp or a test last cleared it, so a
// calls value of 1 means that the other members come from that single call.
PhaseState gAtEndPhase;

// Copies the phase globals at the moment the load ends its phase. The list is evaluated before the
// assignment, so the old count is read first and goes up by one.
void capture_end_phase(int)
{
    gAtEndPhase = {gAtEndPhase.calls + 1, CurrentPhase, CurrentTurn, TimeOfDaySlot, CurrentPart, CurrentPlayer,
                   LoadingGame};
}

class ScenarioLoading : public ::testing::Test {
protected:
    // Runs once per suite, so the text tables are shared by the suite's tests. TablePath has to be
    // set before load_text_tables, since that call takes no path of its own.
    static void SetUpTestSuite()
    {
        install_box_script();
        ASSERT_TRUE(copy_sample_tables("tables\\", DATA_FIXTURES));
        strcpy(TablePath, "tables\\");
        load_text_tables();
        ASSERT_TRUE(copy_file(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt"));
    }

    void SetUp() override
    {
        install_box_script();
        strcpy(GamePath, "D:\\game\\");
        strcpy(ScenarioPath, "D:\\game\\scenario\\");
        SaveGamePath[0] = 0;
        gEditMode = 0;
        GameType = 6;
        HumanSide = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        gAtEndPhase = {};
        gLoadEndPhaseHook = capture_end_phase;
    }
    // The hook is a process-wide pointer; left set, it would go on capturing in suites that never
    // asked for it.
    void TearDown() override { gLoadEndPhaseHook = nullptr; }
};

// Record lines of a sample file of the game folder (leading id 1..99998).
int records_in(const char *name)
{
    std::string text = read_text_file((std::string(VORTREL_GAME_DIR) + "/scenario/" + name).c_str());
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a line end still counts: end becomes the text size, and pos then
        // steps past it and ends the loop.
        if (end == std::string::npos)
            end = text.size();
        // atoi stops at the tab behind the id and gives 0 for a heading such as "Id", so headings
        // drop out; 99999 is kept out by the upper bound.
        int id = atoi(text.c_str() + pos);
        if (id >= 1 && id <= 99998)
            n++;
        pos = end + 1;
    }
    return n;
}

// Every on-map unit stands in its cell, every reference resolves, every
// hex found its tiles.
void expect_consistent_battle()
{
    // The ASSERT lines leave this helper but not the test that called it, so the caller's later
    // checks still run. The index ranges are asserted first because the later lookups use such
    // indexes directly.
    for (int u = 0; u < gNumUnits; u++) {
        const UnitDataRecord &unit = gUnitDataTable[u];
        SCOPED_TRACE(unit.name);
        ASSERT_GE(unit.org_addr, 0);
        ASSERT_LT(unit.org_addr, gNumOrgs);
        ASSERT_GE(unit.leader_addr, 0);
        ASSERT_LT(unit.leader_addr, gNumLeaders);
        ASSERT_GE(unit.unittype_addr, 0);
        ASSERT_LT(unit.unittype_addr, gNumUnitTypes);
        ASSERT_GE(unit.weapon_addr, 0);
        ASSERT_LT(unit.weapon_addr, gNumWeapons);
        // Units with another arrival turn are reinforcements and are not expected in a cell, so
        // their position goes unchecked.
        if (unit.arrival_turn == 0) {
            const WorldHexCell &cell = gWorld[unit.arrx][unit.arry];
            bool found = false;
            for (int k = 0; k < cell.num_units; k++)
                found = found || cell.units[k] == u;
            EXPECT_TRUE(found) << unit.hexnum;
        }
    }
    for (int o = 0; o < gNumOrgs; o++) {
        ASSERT_GE(gOrgTable[o].leader_addr, 0) << gOrgTable[o].name;
        // Only regiments must have a headquarters unit; other levels may hold NO_NOTHING here.
        if (gOrgTable[o].org_level == ORG_REGIMENT) {
            EXPECT_NE(gOrgTable[o].hq_unit, NO_NOTHING) << gOrgTable[o].name;
        }
    }
    for (int x = 0; x < gMapDesc.xsize; x++)
        for (int y = 0; y < gMapDesc.ysize; y++) {
            const WorldHexCell &c = gWorld[x][y];
            // The range is asserted before the index is used on gTileDesc. Comparing the ids then
            // shows that the index found for the cell belongs to the tile id it was given.
            ASSERT_GE(c.tile_index, 0);
            ASSERT_LT(c.tile_index, gNumTiles);
            ASSERT_EQ(gTileDesc[c.tile_index].id, c.tile_id) << c.hexnum;
            // Each of the four overlay slots may be empty, marked by NO_NOTHING in its id; the
            // index of an empty slot is not looked at.
            for (int k = 0; k < 4; k++)
                if (c.overlay_id[k] != NO_NOTHING) {
                    ASSERT_EQ(gTileDesc[c.overlay_index[k]].id, c.overlay_id[k]) << c.hexnum;
                }
        }
}

TEST_F(ScenarioLoading, SmallBattleLoadsIntoTablesAndGrid)
{
    // Leftovers of an earlier game. The load has to clear each of these marks, which is checked
    // further down.
    strcpy(gSaveGameName, "old.sav");
    gBattleEnded = 1;
    gPlacingActive = 1;
    gGlobalStrategy[0] = 1;
    gBattleStats.men_killed[1] = 44;
    // The return value does not prove a load: a missing index gives 0 as well, so the boxes and
    // the tables have to be checked too.
    EXPECT_EQ(load_scenario("ashford.nsc"), 0);
    EXPECT_EQ(fatal_boxes_shown(), 0);
    for (const ShownBox &b : gShownBoxes)
        ADD_FAILURE() << b.caption << ": " << b.text;

    EXPECT_STREQ(gBattleInfo.filename, "ashford.scf");
    EXPECT_STREQ(gBattleInfo.full_filename, "The Ashford Crossing");
    ASSERT_NE(gBattleInfo.text_buffer, nullptr);
    EXPECT_NE(strstr(gBattleInfo.text_buffer, "ASHFORD"), nullptr);
    EXPECT_EQ(gMapDesc.xsize, 30);
    EXPECT_EQ(gMapDesc.ysize, 20);
    EXPECT_EQ(gNumLabels, records_in("ashford.mlb"));
    EXPECT_GE(gNumLabels, 4);

    EXPECT_EQ(gNumUnits, records_in("ashford.udt"));
    EXPECT_EQ(gNumOrgs, records_in("ashford.org"));
    EXPECT_EQ(gNumLeaders, records_in("ashford.ldr"));
    // Units and organisations get exactly as much room as they have records, while leaders get 50
    // spare places.
    EXPECT_EQ(gUnitTableRoom, gNumUnits);
    EXPECT_EQ(gOrgTableRoom, gNumOrgs);
    EXPECT_EQ(gLeaderTableRoom, gNumLeaders + 50);
    expect_consistent_battle();

    // Victory-point hexes and the river came from the map file.
    int vp_hexes = 0;
    // Each comparison adds 0 or 1, so the sum is the number of hexes whose first victory value is
    // above zero.
    for (int x = 0; x < 30; x++)
        for (int y = 0; y < 20; y++)
            vp_hexes += gWorld[x][y].vp_value[0] > 0;
    EXPECT_GE(vp_hexes, 3);

    EXPECT_EQ(gSaveGameName[0], 0);
    EXPECT_EQ(gBattleEnded, 0);
    EXPECT_EQ(gPlacingActive, 0);
    EXPECT_EQ(gGlobalStrategy[0], NAI_GLOBAL_NONE);
    EXPECT_EQ(gBattleStats.men_killed[1], 0);
    EXPECT_EQ(gBattleStats.victory_pts[0], gBattleInfo.VP[0]);
    EXPECT_EQ(OrigVictoryPoints[1], gBattleInfo.VP[1]);
    EXPECT_EQ(LoadingGame, 0);
    EXPECT_EQ(EditorTurn, 0);

    // The pools the rules spend start from the scenario's own pairs.
    EXPECT_EQ(gArmyMoralePoints[0], 100);
    EXPECT_EQ(gArmyMoralePoints[1], 100);
    EXPECT_EQ(gVictoryPoints[0], gBattleInfo.VP[0]);
}

TEST_F(ScenarioLoading, BattleStartsOnePhaseBeforeTurnOne)
{
    load_scenario("ashford.nsc");
    // Asserted first, because without a call the captured values would still be the zeros from
    // SetUp, and turn 0 would match by accident.
    ASSERT_EQ(gAtEndPhase.calls, 1);
    EXPECT_EQ(gAtEndPhase.phase, PHASE_BATTLE_SECOND_HALF);
    EXPECT_EQ(gAtEndPhase.turn, 0);
    EXPECT_EQ(gAtEndPhase.part, 1);
    // The battle waits one step before its start: one slot earlier and with the other side to
    // play. With first_player 0 the captured player is 1. A first slot of at least 1 keeps the
    // earlier slot from going below 0.
    EXPECT_EQ(gAtEndPhase.slot, gBattleInfo.first_date.time_slot - 1);
    EXPECT_EQ(gAtEndPhase.player, 1 - gBattleInfo.first_player);
    EXPECT_EQ(gAtEndPhase.loading, 1);
    EXPECT_GE(gBattleInfo.first_date.time_slot, 1);
}

TEST_F(ScenarioLoading, EndingTheFirstPhaseEntersTurnOne)
{
    // Without the capture hook the load's own end of phase takes effect, and it moves the state on
    // from turn 0 to the first phase of turn 1.
    gLoadEndPhaseHook = nullptr;
    load_scenario("ashford.nsc");
    EXPECT_EQ(CurrentTurn, 1);
    EXPECT_EQ(TimeOfDaySlot, gBattleInfo.first_date.time_slot);
    EXPECT_EQ(CurrentPlayer, gBattleInfo.first_player);
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_FIRST_HALF);
}

TEST_F(ScenarioLoading, GameTypeIsDecidedByWhoMovesFirst)
{
    struct Case {
        int game_type, human_side, want;
    } cases[] = {{6, 0, 0}, {6, 1, 1}, {3, 1, 3}, {2, 0, 2}};
    // Both inputs are set again for each case because the load rewrites GameType. Type 6 turns
    // into 0 or 1 along with the human side, while 3 and 2 stay as they are.
    for (const Case &c : cases) {
        GameType = c.game_type;
        HumanSide = c.human_side;
        load_scenario("ashford.nsc");
        EXPECT_EQ(GameType, c.want) << c.game_type << " " << c.human_side;
    }
}

TEST_F(ScenarioLoading, MissingIndexChangesNothing)
{
    load_scenario("ashford.nsc");
    int units = gNumUnits;
    // The address is kept besides the count, so a table that was reallocated with the same number
    // of units would also be noticed.
    UnitDataRecord *table = gUnitDataTable;
    int tile = gWorld[3][4].tile_id;
    strcpy(gSaveGameName, "keep.sav");
    // A mark that a started battle would overwrite, since a normal load sets the phase before it
    // ends one.
    CurrentPhase = 931;
    gAtEndPhase = {};
    install_box_script();

    EXPECT_EQ(load_scenario("nosuch.nsc"), 0);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].text, "File Not Found");
    EXPECT_EQ(gShownBoxes[0].caption, "");
    EXPECT_EQ(gNumUnits, units);
    EXPECT_EQ(gUnitDataTable, table);
    EXPECT_EQ(gWorld[3][4].tile_id, tile);
    EXPECT_STREQ(gSaveGameName, "keep.sav");
    EXPECT_EQ(CurrentPhase, 931);
    EXPECT_EQ(gAtEndPhase.calls, 0);
}

TEST_F(ScenarioLoading, CampaignBattleKeepsTheTablesAndTheGameState)
{
    load_scenario("ashford.nsc");
    UnitDataRecord *units = gUnitDataTable;
    OrgRecord *orgs = gOrgTable;
    LeaderRecord *leaders = gLeaderTable;
    int num_units = gNumUnits, num_orgs = gNumOrgs, num_leaders = gNumLeaders;
    strcpy(gSaveGameName, "campaign.sav");
    gBattleEnded = 1;
    gPlacingActive = 1;
    // Cleared after the first load, so that the single call expected below belongs to the campaign
    // load.
    gAtEndPhase = {};
    // Marks that a re-read of the index's force files would undo.
    gOrgTable[0].morale = 12345;
    gLeaderTable[0].loyalty = 12345;
    gUnitDataTable[0].men = 12345;

    EXPECT_EQ(load_campaign_battle_scenario("ashford.nsc"), 0);
    EXPECT_EQ(fatal_boxes_shown(), 0);
    EXPECT_EQ(gUnitDataTable, units);
    EXPECT_EQ(gOrgTable, orgs);
    EXPECT_EQ(gLeaderTable, leaders);
    EXPECT_EQ(gNumUnits, num_units);
    EXPECT_EQ(gNumOrgs, num_orgs);
    EXPECT_EQ(gNumLeaders, num_leaders);
    EXPECT_EQ(gOrgTable[0].morale, 12345);
    EXPECT_EQ(gLeaderTable[0].loyalty, 12345);
    EXPECT_EQ(gUnitDataTable[0].men, 12345);
    EXPECT_STREQ(gSaveGameName, "campaign.sav");
    EXPECT_EQ(gBattleEnded, 1);
    EXPECT_EQ(gPlacingActive, 1);
    EXPECT_EQ(gAtEndPhase.calls, 1);
    EXPECT_EQ(gMapDesc.xsize, 30);
    // The units stand in the rebuilt grid again.
    expect_consistent_battle();
}

// Gives each test a writable scenario folder with copies of the small battle's files, so that an
// index can be written line by line.
class ScenarioIndex : public ScenarioLoading {
protected:
    void SetUp() override
    {
        // The base has to run first: it sets ScenarioPath to the game folder, which is replaced
        // below.
        ScenarioLoading::SetUp();
        CreateDirectoryA("own", nullptr);
        // A full path: the index's own folder is taken from behind its drive.
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        snprintf(ScenarioPath, sizeof ScenarioPath, "%s\\own\\", cwd);
        copy_sample("ashford.scf");
        copy_sample("ashford.txt");
        copy_sample("ashford.mpf");
        copy_sample("ashford.mhx");
    }
    static void copy_sample(const char *name)
    {
        copy_file(std::string(VORTREL_GAME_DIR) + "/scenario/" + name, std::string("own\\") + name);
    }
};

TEST_F(ScenarioIndex, LinesAreReadInTheirOrderAndNamesMayNotLeaveTheFolders)
{
    // The capitalised key has to be ignored. Were it taken for the lower-case key, it would be the
    // first of its kind and ignored.scf would win over the line after it.
    write_text("own\\order.nsc",
               "maphex=ashford.mhx\n"
               "mapdesc=..\\..\\ashford.mpf\n"
               "Scenario=ignored.scf\n"
               "scenario=ashford.scf\n");
    // With the width at 0, a value that is still 0 after the load shows that the map description
    // was never read.
    gMapDesc.xsize = 0;
    load_scenario("order.nsc");
    EXPECT_STREQ(gBattleInfo.filename, "ashford.scf");
    EXPECT_EQ(gWorld[14][0].stream_pattern != 0 || gWorld[15][0].stream_pattern != 0, true);
    // The value that climbs out of the scenario folder is refused as not
    // found; a drive-letter value below the game folder is used as it stands.
    EXPECT_EQ(gMapDesc.xsize, 0);
    EXPECT_EQ(boxes_naming("..\\..\\ashford.mpf"), 1);
    write_text("own\\drive.nsc", "mapdesc=D:\\game\\scenario\\greymoor.mpf\n");
    load_scenario("drive.nsc");
    EXPECT_EQ(gMapDesc.xsize, 100);
}

// Only a key's first line counts: a repeated key is not read again.
TEST_F(ScenarioIndex, EachKeyIsActedOnOnce)
{
    // The two sizes differ in both directions, so 30 by 20 at the end can only come from the first
    // line; one of the 200 repeats being read would give 40 by 40.
    write_text("own\\a.mpf", "xsize=30\nysize=20\n");
    write_text("own\\b.mpf", "xsize=40\nysize=40\n");
    std::string index = "mapdesc=a.mpf\n";
    for (int i = 0; i < 200; i++)
        index += "mapdesc=b.mpf\n";
    write_text("own\\twice.nsc", index);
    load_scenario("twice.nsc");
    EXPECT_EQ(gMapDesc.xsize, 30);
    EXPECT_EQ(gMapDesc.ysize, 20);
}

// Device names in an index ("com1", "aux", with a folder or an extension,
// in any case) would open the device and block: refused as not found.
TEST_F(ScenarioIndex, DeviceNamesAreRefused)
{
    ASSERT_TRUE(copy_file(HOSTILE_FIXTURES "/device_names.nsc", "own\\device_names.nsc"));
    gMapDesc.xsize = 7;
    load_scenario("device_names.nsc");
    for (const char *name : {"com1", "aux", "Con.tmd", "sub\\LPT1.mpf"})
        EXPECT_EQ(boxes_naming((std::string("FILE: (") + name + ")").c_str()), 1) << name;
    EXPECT_EQ(gMapDesc.xsize, 7);
}

TEST_F(ScenarioIndex, LeaderFileAtTheLimitIsAnAssertion)
{
    // Builds a leader file with n records numbered from 1. The heading starts with a word, so it
    // does not count as a record.
    auto leaders = [](int n) {
        std::string t = "Id\tName\tUnit\tSide\n";
        for (int i = 1; i <= n; i++)
            t += std::to_string(i) + "\tL. Name\t-\t0\t1\t5\t50\t50\t50\t50\t90\t0\t99999\t0\t0\t0\t0\t1\t3\t\n";
        return t;
    };
    write_text("own\\l6999.ldr", leaders(6999));
    write_text("own\\l7000.ldr", leaders(7000));
    write_text("own\\a.nsc", "leader=l6999.ldr\n");
    write_text("own\\b.nsc", "leader=l7000.ldr\n");
    load_scenario("a.nsc");
    EXPECT_EQ(boxes_naming("size<KAZ_MAX_LEADERS"), 0);
    EXPECT_EQ(gNumLeaders, 6999);
    // The limit applies to the number of records and not to the room: 6999 records pass although
    // their table has 7049 places.
    EXPECT_EQ(gLeaderTableRoom, 6999 + 50);
    load_scenario("b.nsc");
    EXPECT_EQ(boxes_naming("size<KAZ_MAX_LEADERS"), 1);
    EXPECT_LE(gNumLeaders, KAZ_MAX_LEADERS);
}

TEST_F(ScenarioLoading, EditorModeGivesFullTablesAndPlaysNoTurn)
{
    gEditMode = 1;
    // A mark: playing the opening phase would set the turn to 1, so a 7 that survives shows that
    // no turn was played.
    CurrentTurn = 7;
    load_scenario("ashford.nsc");
    // Reset straight after the load, so that nothing later runs in editor mode.
    gEditMode = 0;
    EXPECT_EQ(gAtEndPhase.calls, 0);
    EXPECT_EQ(CurrentTurn, 7);
    EXPECT_EQ(gUnitTableRoom, KAZ_MAX_UNITS);
    EXPECT_EQ(gOrgTableRoom, KAZ_MAX_ORGS);
    EXPECT_EQ(gLeaderTableRoom, KAZ_MAX_LEADERS);
    EXPECT_EQ(gNumUnits, records_in("ashford.udt"));
}

TEST_F(ScenarioLoading, LargeBattleLoadsWithinTheLimits)
{
    load_scenario("greymoor.nsc");
    EXPECT_EQ(fatal_boxes_shown(), 0);
    EXPECT_EQ(gMapDesc.xsize, 100);
    EXPECT_EQ(gMapDesc.ysize, 100);
    EXPECT_GT(gNumUnits, 1000);
    EXPECT_LT(gNumUnits, KAZ_MAX_UNITS);
    EXPECT_EQ(gNumUnits, records_in("greymoor.udt"));
    EXPECT_EQ(gNumOrgs, records_in("greymoor.org"));
    EXPECT_EQ(gNumLeaders, records_in("greymoor.ldr"));
    EXPECT_LT(gNumLeaders + 50, KAZ_MAX_LEADERS);
    // Makes sure that the battle really has late arrivals, the units which the consistency check
    // leaves out of its cell test.
    int reinforcements = 0;
    for (int u = 0; u < gNumUnits; u++)
        reinforcements += gUnitDataTable[u].arrival_turn > 0;
    EXPECT_GT(reinforcements, 0);
    expect_consistent_battle();
    EXPECT_EQ(gAtEndPhase.calls, 1);
}

}  // namespace
