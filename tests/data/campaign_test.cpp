/*
 * Exercises a campaign from its text files to the merged tables of its next battle. A campaign
 * file names a flow file, which gives the next battle and a narrative number for each victory
 * level. After a battle, unit losses go back into the organisations, leaders recover, die or are
 * promoted in the hospital reports, and the next battle's tables are merged into the campaign's.
 * The fixture gives the tests their folders, paths, tables and a fixed random seed, as the code
 * under test works on global tables. Records made by hand refer to each other by id, so relink
 * must run before code that follows table positions. The last test runs the whole chain on the
 * sample campaign.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/between_battles.h"
#include "data/campaign_database.h"
#include "data/campaign_files.h"
#include "data/kaz_init.h"
#include "data/purchase_support.h"
#include "data/save_sets.h"
#include "data/scenario_info.h"
#include "data/scenario_loading.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data_test_util.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/random.h"

namespace {

std::string here()
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    // The closing backslash is needed because the path globals are joined to file names by plain
    // concatenation.
    return std::string(cwd) + "\\";
}

// The usual load hook of the fixture. It does nothing, so loading a game leaves phase and turn
// alone.
void no_end_phase(int) {}

// The end of phase's clock step alone: into the next half-turn.
void clock_step_only(int)
{
    // The first half leads to the second within the same turn. The second leads to the first half
    // of the next turn and moves the time slot on, which wraps to 0: with 12 slots, slot 11 is
    // followed by slot 0. The test on gNumTurnSlots keeps the remainder from dividing by zero.
    if (CurrentPhase == PHASE_BATTLE_FIRST_HALF) {
        CurrentPhase = PHASE_BATTLE_SECOND_HALF;
        CurrentPart = 1;
    } else {
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        CurrentPart = 0;
        CurrentTurn++;
        if (gNumTurnSlots > 0)
            TimeOfDaySlot = (TimeOfDaySlot + 1) % gNumTurnSlots;
    }
}

// The files are copied once for the suite, while SetUp resets the globals before each test. Tests
// that need their own records call empty_tables, then add_org and add_leader, and then relink.
class Campaign : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_box_script();
        ASSERT_TRUE(copy_sample_tables("tables\\", DATA_FIXTURES));
        ASSERT_TRUE(copy_file(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt"));
        CreateDirectoryA("camp", nullptr);
        CreateDirectoryA("saves", nullptr);
        CreateDirectoryA("game", nullptr);
        // The battles draw their map pictures from the game folder.
        CreateDirectoryA("game\\common", nullptr);
        CreateDirectoryA("game\\common\\pics", nullptr);
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA("D:\\game\\common\\pics\\*.lbm", &fd);
        // Without this check an empty picture folder would surface later, in the tests that load
        // battles.
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        // FindFirstFileA has already delivered the first entry, so the copy comes before the first
        // FindNextFileA.
        do {
            ASSERT_TRUE(copy_file(std::string("D:\\game\\common\\pics\\") + fd.cFileName,
                                  std::string("game\\common\\pics\\") + fd.cFileName));
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        // The strings are read from the test program's own resources, so the module must be set
        // before the table is loaded.
        ResourceModule = GetModuleHandleA(nullptr);
        load_string_table();
    }

    void SetUp() override
    {
        install_box_script();
        // load_text_tables reads from TablePath, so the path is set first.
        strcpy(TablePath, "tables\\");
        load_text_tables();
        // Game, campaign and save files go to folders below the working folder, so tests can write
        // there. Scenarios are read from the installed game.
        strcpy(GamePath, (here() + "game\\").c_str());
        strcpy(ScenarioPath, "D:\\game\\scenario\\");
        strcpy(CampaignPath, (here() + "camp\\").c_str());
        strcpy(SaveGamePath, (here() + "saves\\").c_str());
        gEditMode = 0;
        GameType = 10;
        HumanSide = 0;
        CampaignBattleNum = 0;
        gVictoryLevel = 0;
        memset(&gCampaign, 0, sizeof gCampaign);
        gLoadEndPhaseHook = no_end_phase;
        // A fixed seed makes the random draws the same in each run. Tests that need a certain draw
        // set their own seed.
        rt_srand(1234);
    }
    // The hook is a global pointer, so it is cleared to keep it from reaching tests outside this
    // fixture.
    void TearDown() override { gLoadEndPhaseHook = nullptr; }

    // Empty tables with room, and a few records made by hand.
    void empty_tables()
    {
        // There is room for 50 records in each table. add_org and add_leader write at the current
        // count without checking it, so a test has to stay below that.
        alloc_org_table(50);
        alloc_leader_table(50);
        alloc_unit_table(50);
        gNumOrgs = gNumLeaders = gNumUnits = 0;
    }
    int add_org(int id, int level, int side, int brigade_id = NO_NOTHING)
    {
        // The record goes into the next free place and its index is returned. The index serves for
        // table access, the id for the links between records, and the two differ in most tests.
        OrgRecord &o = gOrgTable[gNumOrgs];
        memset(&o, 0, sizeof o);
        o.org_id = id;
        snprintf(o.name, sizeof o.name, "Org %d", id);
        o.org_level = level;
        o.side = side;
        o.unittype_id = gUnitTypeTable[0].id;
        o.weapon_id = gWeaponTable[1].id;
        o.leader_id = o.second_leader_id = NO_NOTHING;
        for (int k = 0; k < 4; k++)
            o.pool_leader_id[k] = NO_NOTHING;
        // Corps and division are left unset. A test that needs them writes the id afterwards and
        // calls relink.
        o.corps_id = o.division_id = NO_NOTHING;
        o.brigade_id = brigade_id;
        o.organization = o.health = 80;
        o.quality = o.experience = 50;
        // Men equal the original strength, so a new organisation has no losses for recruits to
        // fill.
        o.orig_men = o.men = 500;
        return gNumOrgs++;
    }
    int add_leader(int id, int side, int org_id)
    {
        LeaderRecord &l = gLeaderTable[gNumLeaders];
        memset(&l, 0, sizeof l);
        l.leader_id = id;
        snprintf(l.name, sizeof l.name, "L. Leader%d", id);
        l.side = side;
        l.branch_id = gBranchTable[0].id;
        // The last entry of the rank table is the lowest rank. Promotion moves a leader towards
        // position 0.
        l.rank_id = gRankTable[gNumRanks - 1].id;
        l.influence = l.leader_org_rating = l.loyalty = 50;
        l.curr_health = 90;
        l.leader_org_id = org_id;
        return gNumLeaders++;
    }
    void relink()
    {
        // Turns the ids in the records into table positions, such as org_addr, branch_addr and
        // rank_addr. It must run again after records are added or dropped or an id is changed, or
        // the positions are out of date.
        link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
    }
};

// ---- campaign files ------------------------------------------------------

const char *kFlow =
    "#Battle10\n"
    "ashford\tWRONG\t91\tWRONG\t92\tWRONG\t93\tWRONG\t94\tWRONG\t95\n"
    "#Battle1\n"
    "ashford2\tWRONG\t81\tWRONG\t82\tWRONG\t83\tWRONG\t84\tWRONG\t85\n"
    "ashford\tharrow\t1\tharrow greymoor\t2\tharrow\t12,14\tEC harrow\t5\tEC harrow\t6\n"
    "#Battle2\n"
    "harrow\tWC\t7\tWC\t7\tEC\t8\tLC\t9\tLC\t9\n";

TEST_F(Campaign, CampaignFileJoinsDescriptionsAndCutsLongValues)
{
    // The two description lines must be joined into one text, the line "noise" has no key and is
    // passed over, and the 300 and 100 characters exceed their fields.
    write_text("camp\\c.cmp", "campaign=c.cmp\ndatabase=c.btl\ndescription=First part, \ndescription=second part.\n"
                              "fullname=" + std::string(300, 'F') + "\ncurr_battle=3\nplayer_side=1\nnoise\n"
                              "curr_battle_name=" + std::string(100, 'n') + "\n");
    CampaignRecord r;
    // Filling the record with 0x55 leaves no accidental zero bytes, so a string without its own
    // terminator would show up in the comparisons.
    memset(&r, 0x55, sizeof r);
    ASSERT_EQ(read_campaign_file(&r, "camp\\c.cmp"), 0);
    EXPECT_STREQ(r.description, "First part, second part.");
    EXPECT_STREQ(r.campaign, "c.cmp");
    EXPECT_STREQ(r.database, "c.btl");
    // A value that is too long is cut to the size of its field less one, which leaves the last
    // byte for the terminator.
    EXPECT_EQ(strlen(r.fullname), sizeof r.fullname - 1);
    EXPECT_EQ(strlen(r.curr_battle_name), sizeof r.curr_battle_name - 1);
    EXPECT_EQ(r.curr_battle, 3);
    EXPECT_EQ(r.player_side, 1);
    EXPECT_EQ(read_campaign_file(&r, "camp\\none.cmp"), -1);
    EXPECT_EQ(boxes_naming("none.cmp"), 1);
}

TEST_F(Campaign, FlowFileGivesTheNextBattleOfEachLevelComparingWhole)
{
    // A line holds the battle's name and then five pairs of next battle and narrative number, one
    // pair for each victory level. The lines with WRONG stand under #Battle10 and under the name
    // ashford2, so a comparison of beginnings instead of whole names would pick them.
    write_text("camp\\flow.btl", kFlow);
    strcpy(gCampaign.database, "flow.btl");
    // The current battle carries its extension while the flow file says plain ashford. The two
    // must still match.
    strcpy(gCampaign.curr_battle_name, "ashford.scf");
    // The number chooses the heading, #Battle1 here and #Battle2 further down.
    CampaignBattleNum = 1;
    struct Case {
        int level, human_side;
        const char *name;
        int narrative;
    } cases[] = {
        {1, 0, "harrow", 1},      {2, 0, "harrow greymoor", 2}, {3, 0, "harrow", 12},
        {3, 1, "harrow", 14},     {4, 0, "EC harrow", 5},       {5, 1, "EC harrow", 6},
    };
    // For level 3 the number field is "12,14", and the human side chooses between them: side 0
    // gets 12 and side 1 gets 14. A single number, as at level 5, serves side 1 as well.
    for (const Case &c : cases) {
        // Level and side are packed into one number for the trace, so 31 is level 3 with human
        // side 1.
        SCOPED_TRACE(c.level * 10 + c.human_side);
        HumanSide = c.human_side;
        char name[64] = "";
        int narrative = 0;
        ASSERT_EQ(find_next_battle(c.level, name, sizeof name, &narrative), 0);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(narrative, c.narrative);
    }
    EXPECT_EQ(fatal_boxes_shown(), 0);

    // The second step; then a battle the step does not hold.
    CampaignBattleNum = 2;
    strcpy(gCampaign.curr_battle_name, "harrow.scf");
    char name[64] = "keep";
    int narrative = -1;
    ASSERT_EQ(find_next_battle(1, name, sizeof name, &narrative), 0);
    EXPECT_STREQ(name, "WC");
    // A successful search also records the number of the step, 2, in the campaign record.
    EXPECT_EQ(gCampaign.curr_battle, 2);
    strcpy(gCampaign.curr_battle_name, "ashford.scf");
    strcpy(name, "keep");
    // #Battle2 has no line for ashford and no heading follows it. The search fails with one box,
    // and the caller's name buffer keeps its old text.
    EXPECT_EQ(find_next_battle(1, name, sizeof name, &narrative), -1);
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(boxes_naming("Next Battle not found"), 1);

    char first[32] = "";
    ASSERT_EQ(find_first_battle(first, sizeof first), 0);
    // The first battle is the first battle line of the file, here the one under #Battle10. The
    // first line under #Battle1 would give ashford2.
    EXPECT_STREQ(first, "ashford");

    // An empty database name takes vusktest.btl.
    gCampaign.database[0] = 0;
    // The boxes are started afresh so that the count below covers this call alone. No test writes
    // vusktest.btl, so the box that names it shows which file was tried.
    install_box_script();
    find_first_battle(first, sizeof first);
    EXPECT_STREQ(gCampaign.database, "vusktest.btl");
    EXPECT_EQ(boxes_naming("vusktest.btl"), 1);
}

// The step's heading may carry a title after its number, the battle its
// extension, and the battle's line may follow a later heading.
TEST_F(Campaign, FlowFileSearchesFromTheHeadingToTheEnd)
{
    write_text("camp\\flow2.btl",
               "#Battle12\n"
               "ashford\tWRONG\t91\tWRONG\t92\tWRONG\t93\tWRONG\t94\tWRONG\t95\n"
               "#Battle1 - the crossing\n"
               "greymoor.scf\tgreymoor2\t1\tx\t2\tx\t3\tx\t4\tx\t5\n"
               "#Battle2\n"
               "ashford.scf\tharrow\t1\tharrow\t2\tharrow\t3\tharrow\t4\tharrow\t5\n");
    strcpy(gCampaign.database, "flow2.btl");
    CampaignBattleNum = 1;
    HumanSide = 0;
    struct Case {
        // The first row finds its battle under the titled heading, although #Battle12 comes
        // earlier in the file. The second finds ashford under #Battle2, past the heading it
        // started from, and not the WRONG line before it. There the extension is in the file and
        // missing from the current name.
        const char *battle, *next;
    } cases[] = {{"greymoor.scf", "greymoor2"}, {"ashford", "harrow"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.battle);
        strcpy(gCampaign.curr_battle_name, c.battle);
        char name[64] = "";
        int narrative = 0;
        ASSERT_EQ(find_next_battle(1, name, sizeof name, &narrative), 0);
        EXPECT_STREQ(name, c.next);
    }
    EXPECT_EQ(fatal_boxes_shown(), 0);
}

// Names in a campaign file that would open a device or leave the campaign
// folder: the file is refused with the name and nothing changes.
TEST_F(Campaign, HostileNamesInCampaignFilesAreRefused)
{
    std::string cases = read_text_file(HOSTILE_FIXTURES "/campaign_names.txt");
    const std::string good = "campaign=h.cmp\ndatabase=h.btl\nportrait=h.pcx\ntext=h.txt\nfullname=Hostile\n";
    int n = 0;
    // The loop takes one line at a time, and each line has to end with a newline, the last one
    // too. Otherwise find would return npos and the next start would wrap to 0.
    for (size_t at = 0, end; at < cases.size(); at = end + 1, n++) {
        end = cases.find('\n', at);
        std::string line = cases.substr(at, end - at);
        SCOPED_TRACE(line);
        // The bad line follows the good ones, so the rest of the file is valid and the refusal can
        // be laid to that line.
        write_text("camp\\h.cmp", good + line + "\n");
        strcpy(gCampaign.fullname, "kept");
        install_box_script();
        EXPECT_EQ(read_campaign_file(&gCampaign, "camp\\h.cmp"), -1);
        // The box has to show the refused value, which is the part of the line after the equals
        // sign.
        EXPECT_EQ(boxes_naming(line.substr(line.find('=') + 1).c_str()), 1);
        // The old name survives, although the file holds a valid fullname ahead of the bad line. A
        // refused file must not leave the record half filled.
        EXPECT_STREQ(gCampaign.fullname, "kept");
    }
    // An empty or shortened fixture would let the loop pass without testing anything.
    EXPECT_GE(n, 6);
    // Its own name as a device or a host path.
    for (const char *name : {"com1", "aux.cmp", "C:\\windows\\win.ini"}) {
        install_box_script();
        EXPECT_EQ(read_campaign_file(&gCampaign, name), -1) << name;
        EXPECT_EQ(boxes_naming(name), 1) << name;
    }
    // The same file without the added line is accepted, which shows that the refusals above did
    // not come from the base text.
    write_text("camp\\h.cmp", good);
    ASSERT_EQ(read_campaign_file(&gCampaign, "camp\\h.cmp"), 0);
    EXPECT_STREQ(gCampaign.fullname, "Hostile");
}

// Battles of a flow file that name a device or a path: the first battle is
// refused, and so is loading each next battle; the tables stay.
TEST_F(Campaign, HostileBattlesOfAFlowFileAreRefused)
{
    ASSERT_TRUE(copy_file(HOSTILE_FIXTURES "/flow_battles.btl", "camp\\flow_battles.btl"));
    strcpy(gCampaign.database, "flow_battles.btl");
    char first[32] = "";
    EXPECT_EQ(find_first_battle(first, sizeof first), -1);
    EXPECT_EQ(boxes_naming("aux"), 1);
    EXPECT_STREQ(first, "");

    empty_tables();
    // A single organisation is enough to show whether a refused battle touched the tables.
    add_org(1, BRIGADE, 0);
    relink();
    strcpy(gCampaign.curr_battle_name, "aux");
    CampaignBattleNum = 1;
    for (int level = 1; level <= 4; level++) {
        SCOPED_TRACE(level);
        char next[64] = "";
        int narrative = 0;
        // The search hands the name on as it stands in the flow file and reports success. The
        // refusal comes in load_battle_tables, which must name the battle and leave tables and
        // phase alone.
        ASSERT_EQ(find_next_battle(level, next, sizeof next, &narrative), 0);
        install_box_script();
        int phase = CurrentPhase;
        load_battle_tables(next);
        EXPECT_EQ(boxes_naming(next), 1) << next;
        EXPECT_EQ(gNumOrgs, 1);
        EXPECT_EQ(CurrentPhase, phase);
    }
}

TEST_F(Campaign, NextBattleChoiceByOutcome)
{
    struct Case {
        int human_side, level;
        const char *field, *want;
    } cases[] = {
        {0, 2, "harrow", "harrow"},         {0, 4, "EC harrow", "EC"},
        {0, 2, "EC harrow", "harrow"},      {1, 4, "EC harrow", "harrow"},
        {1, 1, "EC harrow", "EC"},          {0, 5, "alpha beta", "alpha"},
        {0, 1, "alpha beta", "alpha beta"}, {0, 1, "alpha EC", "EC"},
        {0, 3, "WC", "WC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.level));
        HumanSide = c.human_side;
        gVictoryLevel = c.level;
        choose_next_battle_name(c.field);
        EXPECT_STREQ(gNextBattleName, c.want);
    }
    EXPECT_TRUE(is_campaign_end_marker("EC"));
    // The marker is compared as a whole, so a battle whose name merely begins with EC does not end
    // the campaign.
    EXPECT_FALSE(is_campaign_end_marker("ECx"));
    int seen[2] = {0, 0};
    // The word is drawn at random. Forty draws from the fixed seed have to bring up both words and
    // nothing else.
    for (int i = 0; i < 40; i++) {
        char out[32];
        pick_next_battle_word("alpha beta", out, sizeof out);
        // The comparison gives 1 for beta and 0 for alpha, and so serves as the index of the
        // counter.
        seen[strcmp(out, "beta") == 0]++;
        ASSERT_TRUE(!strcmp(out, "alpha") || !strcmp(out, "beta"));
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST_F(Campaign, NarrativeTextByNumber)
{
    // The text ends at the next tab, so "ignored" is not part of narrative 12. The 400 characters
    // of narrative 2 are cut to the buffer.
    write_text("camp\\flow.txt", "1\tOne.\n12\tTwelve\tignored\n2\t" + std::string(400, 't') + "\n");
    // The name of the flow file is passed, and the text is taken from the .txt file of the same
    // name in the campaign folder.
    EXPECT_STREQ(read_campaign_text("flow.btl", 12), "Twelve");
    EXPECT_STREQ(read_campaign_text("flow.btl", 77), "Twelve");   // no line: as before
    EXPECT_EQ(strlen(read_campaign_text("flow.btl", 2)), (size_t)NARRATIVE_TEXT_SIZE - 1);
    // The working folder must be the same after a reading that finds no file, since other paths
    // here depend on it.
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    EXPECT_STREQ(read_campaign_text("none.btl", 1), read_campaign_text("flow.btl", 2));
    char after[MAX_PATH];
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(before, after);
}

// ---- the database --------------------------------------------------------

TEST_F(Campaign, BattleResultListRoundTrip)
{
    gNumBattleResults = 0;
    for (const char *n : {"First", "Second", "Third"}) {
        strcpy(gBattleInfo.full_filename, n);
        set_battle_result_level(n[0] == 'S' ? 4 : 2);
    }
    // full_filename still says Third, so its entry is found by name and gets the new level instead
    // of a fourth entry being added.
    set_battle_result_level(5);   // Third again: one entry, new level
    ASSERT_EQ(gNumBattleResults, 3);
    // A list left by an earlier run is removed, so what is read back was written here.
    DeleteFileA((std::string(SaveGamePath) + "res.cps").c_str());
    ASSERT_EQ(write_battle_results("res.cps"), 0);
    gNumBattleResults = 0;
    read_battle_results("res.cps");
    ASSERT_EQ(gNumBattleResults, 3);
    EXPECT_STREQ(gBattleResultNames[1], "Second");
    EXPECT_EQ(gBattleResultLevels[1], 4);
    EXPECT_EQ(gBattleResultLevels[2], 5);
    EXPECT_EQ(gVictoryLevel, 5);
}

TEST_F(Campaign, UnitCopyBackAndGatherIntoBrigade)
{
    empty_tables();
    int b = add_org(10, BRIGADE, 0);
    int r1 = add_org(11, ORG_REGIMENT, 0, 10);
    int r2 = add_org(12, ORG_REGIMENT, 0, 10);
    relink();
    // The brigade gets the sum of the men, 300 + 500 = 800, and of the original men, 1000, but its
    // times_fired is 4 and not the sum 7. One regiment in battle is enough to put the brigade in
    // battle.
    gOrgTable[r1].times_fired = 3;
    gOrgTable[r2].times_fired = 4;
    gOrgTable[r1].men = 300;
    gOrgTable[r2].in_battle = 1;
    gather_regiments_into_brigade(b);
    EXPECT_EQ(gOrgTable[b].times_fired, 4);
    EXPECT_EQ(gOrgTable[b].men, 800);
    EXPECT_EQ(gOrgTable[b].orig_men, 1000);
    EXPECT_EQ(gOrgTable[b].in_battle, 1);

    UnitDataRecord &u = gUnitDataTable[0];
    memset(&u, 0, sizeof u);
    u.unit_id = 1;
    u.org_id = 11;
    u.men = 123;
    u.unit_times_fired = 9;
    gNumUnits = 1;
    // The unit names its organisation by id 11. Linking gives it the position in org_addr, which
    // copy_unit_to_org follows.
    relink();
    copy_unit_to_org(0);
    EXPECT_EQ(gOrgTable[r1].men, 123);
    EXPECT_EQ(gOrgTable[r1].times_fired, 9);
    EXPECT_EQ(gOrgTable[r1].in_battle, 1);
    // An organisation that is not there, or no unit: nothing changes.
    u.org_addr = 5000;
    // Positions 5000 and -3 lie outside the organisation table, and 7 and -1 are no units, as
    // there is one unit. In each case the copy must do nothing, and the 123 men from the good copy
    // stay.
    copy_unit_to_org(0);
    u.org_addr = -3;
    copy_unit_to_org(0);
    copy_unit_to_org(7);
    copy_unit_to_org(-1);
    EXPECT_EQ(gOrgTable[r1].men, 123);
}

TEST_F(Campaign, SpreadOfABrigadeOverItsRegiments)
{
    empty_tables();
    int b = add_org(10, BRIGADE, 0);
    int r1 = add_org(11, ORG_REGIMENT, 0, 10);
    int r2 = add_org(12, ORG_REGIMENT, 0, 10);
    relink();
    gOrgTable[b].orig_men = 1000;
    gOrgTable[b].men = 800;
    for (int seed = 1; seed < 30; seed++) {
        // The split is random, so 29 seeds are tried. The shares must add up to 1000 again, and
        // each must lie between a quarter and three quarters.
        rt_srand(seed);
        spread_brigade_to_regiments(b);
        EXPECT_EQ(gOrgTable[r1].orig_men + gOrgTable[r2].orig_men, 1000);
        EXPECT_GE(gOrgTable[r1].orig_men, 250);
        EXPECT_LE(gOrgTable[r1].orig_men, 750);
        for (int r : {r1, r2})
            EXPECT_EQ(gOrgTable[r].men, (int)(gOrgTable[r].orig_men * 0.8 + 0.5));
    }
    // One regiment: a copy with morale 99.
    gNumOrgs = 2;
    relink();
    gOrgTable[b].quality = 61;
    spread_brigade_to_regiments(b);
    EXPECT_EQ(gOrgTable[r1].quality, 61);
    EXPECT_EQ(gOrgTable[r1].men, 800);
    // add_org leaves morale at 0, so the 99 comes from the copying.
    EXPECT_EQ(gOrgTable[r1].morale, 99);
}

TEST_F(Campaign, MergeRulesAndTableLimits)
{
    empty_tables();
    int keep = add_org(1, BRIGADE, 0);
    int swap = add_org(2, BRIGADE, 0);
    add_leader(1, 0, 1);
    int sick = add_leader(2, 0, 2);
    gOrgTable[keep].leader_id = 1;
    gOrgTable[swap].leader_id = 2;
    gOrgTable[keep].morale = 33;
    gOrgTable[keep].times_fired = 7;
    gLeaderTable[sick].sent_to_hospital = 1;
    gLeaderTable[0].loyalty = 77;
    relink();

    OrgRecord next[3];
    // The first new record has the id and unit type of an organisation already in the campaign.
    // Morale 33 and times_fired 7 are kept from the campaign, and the 999 men are taken from the
    // new battle.
    next[0] = gOrgTable[keep];
    next[0].morale = 90;
    next[0].men = 999;
    next[0].times_fired = 0;
    // The id is known here too, but the unit type has changed, so the new record's morale of 91
    // replaces the old one.
    next[1] = gOrgTable[swap];
    next[1].unittype_id = gUnitTypeTable[1].id;
    next[1].morale = 91;
    next[1].pool_leader_id[0] = 2;   // in hospital: not entered
    next[1].pool_leader_id[1] = 5;   // new to the campaign: entered once
    next[2] = gOrgTable[keep];
    // Id 3 is new, so this record is added behind the other two and the count becomes 3.
    next[2].org_id = 3;
    next[2].leader_id = 2;   // in hospital: the command is vacant
    gNewOrgTable = next;
    gNumNewOrgs = 3;
    merge_new_orgs();
    // The global points into a local array, so it is cleared as soon as the merge is done.
    gNewOrgTable = nullptr;
    ASSERT_EQ(gNumOrgs, 3);
    EXPECT_EQ(gOrgTable[keep].morale, 33);
    EXPECT_EQ(gOrgTable[keep].times_fired, 7);
    EXPECT_EQ(gOrgTable[keep].men, 999);
    EXPECT_EQ(gOrgTable[swap].morale, 91);
    EXPECT_EQ(gOrgTable[swap].leader_id, NO_NOTHING);   // his leader is in hospital
    // Leader 2 is dropped from the pool because he is in hospital, and leader 5 moves up to the
    // first place, so no gap is left in front of him.
    int pool[] = {5, NO_NOTHING, NO_NOTHING, NO_NOTHING};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(gOrgTable[swap].pool_leader_id[k], pool[k]) << k;
    EXPECT_EQ(gOrgTable[2].leader_id, NO_NOTHING);

    LeaderRecord leaders[2];
    leaders[0] = gLeaderTable[0];
    // Leader 1 is known to the campaign and keeps his loyalty of 77, whatever the new file says.
    // Leader 9 is new and goes to the end of the table.
    leaders[0].loyalty = 10;
    leaders[1] = gLeaderTable[0];
    leaders[1].leader_id = 9;
    gNewLeaderTable = leaders;
    gNumNewLeaders = 2;
    merge_new_leaders();
    gNewLeaderTable = nullptr;
    EXPECT_EQ(gLeaderTable[0].loyalty, 77);
    ASSERT_EQ(gNumLeaders, 3);
    EXPECT_EQ(gLeaderTable[2].leader_id, 9);

    // A campaign may not pass 3000 organisations: a clear refusal.
    static OrgRecord many[KAZ_MAX_ORGS];
    for (int i = 0; i < KAZ_MAX_ORGS; i++) {
        many[i] = next[0];
        // Ids from 100 on clash with none of the three organisations present. Together they would
        // make 3003, so the merge has to stop at 3000 and say so in one box, not in one for each
        // record left over.
        many[i].org_id = 100 + i;
    }
    gNewOrgTable = many;
    gNumNewOrgs = KAZ_MAX_ORGS;
    install_box_script();
    merge_new_orgs();
    gNewOrgTable = nullptr;
    EXPECT_EQ(gNumOrgs, KAZ_MAX_ORGS);
    EXPECT_EQ(boxes_naming("more than 3000 organisations"), 1);
    // The table was made for 50 records, so the merge must have enlarged it along with the count.
    EXPECT_LE(gNumOrgs, gOrgTableRoom);

    // Nor 7000 leaders.
    static LeaderRecord many_leaders[KAZ_MAX_LEADERS];
    for (int i = 0; i < KAZ_MAX_LEADERS; i++) {
        many_leaders[i] = leaders[0];
        // Three leaders are in the table already, with ids 1, 2 and 9, so 7000 more pass the limit
        // in the same way.
        many_leaders[i].leader_id = 100 + i;
    }
    gNewLeaderTable = many_leaders;
    gNumNewLeaders = KAZ_MAX_LEADERS;
    install_box_script();
    merge_new_leaders();
    gNewLeaderTable = nullptr;
    EXPECT_EQ(gNumLeaders, KAZ_MAX_LEADERS);
    EXPECT_EQ(boxes_naming("more than 7000 leaders"), 1);
}

// ---- purchase ------------------------------------------------------------

TEST_F(Campaign, AvailabilityAndCostsByYear)
{
    empty_tables();
    for (int i = 0; i < 3; i++)
        add_org(10 + i, BRIGADE, 0);
    add_org(20, BRIGADE, 1);
    relink();
    for (int i = 0; i < 4; i++)
        gOrgTable[i].in_battle = 1;
    int type_id = gUnitTypeTable[0].id;
    // Three weapons of that unit type for side 0 and one of the other side.
    for (int w = 0; w < 4; w++) {
        WeaponRecord &weapon = gWeaponTable[w];
        weapon.value_1 = w == 3 ? 1 : 0;
        weapon.value_2 = type_id;
        weapon.value_12 = 0;
        for (int y = 0; y < 4; y++)
            weapon.availability[y] = 0;
    }
    // A share above zero is rounded up: 50 percent of three is 1.5 and gives 2, and 1 percent
    // still gives one weapon. The fourth weapon has 100 percent but belongs to the other side, so
    // side 0 gets none of it.
    gWeaponTable[0].availability[1] = 50;   // year index 2
    gWeaponTable[1].availability[1] = 1;
    gWeaponTable[3].availability[1] = 100;
    gBattleInfo.first_date = {5, 11, 2, 2};
    CurrentTurn = 1;
    build_availability_table(0);
    EXPECT_EQ(get_weapon_availability(0), 2);
    EXPECT_EQ(get_weapon_availability(1), 1);
    EXPECT_EQ(get_weapon_availability(2), 0);
    EXPECT_EQ(get_weapon_availability(3), 0);
    EXPECT_EQ(get_weapon_availability(-1), 0);

    // A year outside the five: the assertion, and the nearest year's column.
    gBattleInfo.first_date.year = 7;
    gWeaponTable[0].availability[3] = 100;
    install_box_script();
    build_availability_table(0);
    EXPECT_EQ(boxes_naming("year>=0&&year<5"), 1);
    EXPECT_EQ(get_weapon_availability(0), 3);
    EXPECT_EQ(weapon_year_percentage(0, 9), 100);
    EXPECT_EQ(weapon_year_percentage(0, -2), 0);

    OrgRecord &o = gOrgTable[0];
    o.orig_men = 1000;
    gWeaponTable[1].value_10 = 5;
    gWeaponTable[2].value_10 = 8;
    o.weapon_addr = 1;
    // The cost is the old weapon's value less the new one's, times the original men. Going from 5
    // to 8 gives -3000 for 1000 men, and giving the weapon up brings 5000 back.
    EXPECT_EQ(weapon_change_cost(1, 0), 0);
    EXPECT_EQ(weapon_change_cost(2, 0), -3000);
    EXPECT_EQ(weapon_change_cost(NO_NOTHING, 0), 5000);
    o.weapon_addr = NO_NOTHING;
    // Without an old weapon there is nothing to set against the price, so the whole 8 * 1000 is
    // charged.
    EXPECT_EQ(weapon_change_cost(2, 0), -8000);
    gWeaponTable[2].full_supply = 3;
    gWeaponTable[2].supply_cost = 2;
    // The purchase cost is supply times supply cost times men: 3 * 2 * 1000 = 6000.
    EXPECT_EQ(weapon_purchase_cost(2, 0), 6000);

    o.health = o.organization = 100;
    EXPECT_EQ(org_effective_strength(0), 1000);
    o.health = o.organization = 0;
    // At zero health and organization 63 of 1000 men still count, and the smallest organisation
    // never falls below 1.
    EXPECT_EQ(org_effective_strength(0), 63);
    o.orig_men = 1;
    EXPECT_EQ(org_effective_strength(0), 1);
    o.weapon_addr = 1;
    // Morale effects of 500 and -500 lie far beyond the scale, so they show that the rating is
    // held between 1 and 99.
    gWeaponTable[1].morale_effect = 500;
    EXPECT_EQ(org_rating_value(0), 99);
    gWeaponTable[1].morale_effect = -500;
    EXPECT_EQ(org_rating_value(0), 1);

    list_orgs_for_purchase(0, 9);
    EXPECT_EQ(gNumPurchaseOrgs, 3);
    // The list takes the side's organisations that are in battle, so clearing the mark removes one
    // of them, and side 1's brigade was not counted before.
    gOrgTable[1].in_battle = 0;
    list_orgs_for_purchase(0, 9);
    EXPECT_EQ(gNumPurchaseOrgs, 2);
}

// ---- between battles -------------------------------------------------------

TEST_F(Campaign, QualityFallsWhenWorseRecruitsReplaceTheMen)
{
    empty_tables();
    int o = add_org(1, BRIGADE, 0);
    gOrgTable[o].quality = 70;
    gOrgTable[o].orig_men = 1000;
    // Half of the men are missing, so recruits make up half of the brigade in the mixture. The
    // call leaves men at 500, and the second case can use the same halves.
    gOrgTable[o].men = 500;
    gBattleInfo.last_date.year = 0;
    grow_org_experience(o, 0);
    EXPECT_EQ(gOrgTable[o].quality, 65);   // (60 x 500 + 70 x 500) / 1000
    // Better recruits (side 1's 55 into a brigade of 40) raise it.
    gOrgTable[o].side = 1;
    // (55 x 500 + 40 x 500) / 1000 is 47.5, which is rounded up.
    gOrgTable[o].quality = 40;
    grow_org_experience(o, 0);
    EXPECT_EQ(gOrgTable[o].quality, 48);   // round(47.5)
}

TEST_F(Campaign, ChangesAreLimitedByTheBattleLength)
{
    empty_tables();
    int o = add_org(1, BRIGADE, 0);
    int l = add_leader(1, 0, 1);
    gBattleInfo.first_date = {5, 11, 2, 0};
    for (int days : {0, 3}) {
        gBattleInfo.last_date = gBattleInfo.first_date;
        gBattleInfo.last_date.day += days;
        int turns = date_to_turn(gBattleInfo.first_date, gBattleInfo.last_date);
        // A battle shorter than 30 turns may change a value by at most 3, a longer one by at most
        // 5. The number of turns is worked out from the dates, so the limit follows the calendar
        // code.
        int hi = turns < 30 ? 3 : 5;
        SCOPED_TRACE(turns);
        int most = 0;
        for (int seed = 1; seed < 40; seed++) {
            rt_srand(seed);
            // The values are reset for each seed and start low, so that the limit stops the growth
            // and not the top of the scale.
            gOrgTable[o].experience = 10;
            gOrgTable[o].organization = 1;
            // With full ranks no recruits are mixed in, which keeps their quality out of this
            // test.
            gOrgTable[o].men = gOrgTable[o].orig_men;
            grow_org_experience(o, 20);
            EXPECT_LE(gOrgTable[o].experience - 10, hi);
            gLeaderTable[l].influence = gLeaderTable[l].loyalty = gLeaderTable[l].leader_org_rating = 1;
            grow_leader_ratings(l, 20);
            EXPECT_LE(gLeaderTable[l].influence - 1, hi);
            EXPECT_GE(gLeaderTable[l].influence, 1);
            if (gOrgTable[o].experience - 10 > most)
                most = gOrgTable[o].experience - 10;
        }
        // Staying below the limit would also hold if nothing grew at all, so at least one seed
        // must reach it.
        EXPECT_EQ(most, hi);   // 20 tries against 1 reach the limit
    }
}

TEST_F(Campaign, HospitalReportsPromotionsRecoveriesAndDeathsAreToldOnce)
{
    empty_tables();
    int div = add_org(1, ORG_DIVISION, 0);
    int brig = add_org(2, BRIGADE, 0);
    gOrgTable[brig].division_id = 1;
    int cmd = add_leader(1, 0, 1);    // commander of the division
    int sick = add_leader(2, 0, 2);   // commander of the brigade, recovering
    int temp = add_leader(3, 0, 2);   // his temporary stand-in
    int dead = add_leader(4, 0, 1);   // killed in the battle
    int gone = add_leader(5, 0, 1);   // died in hospital
    // leader_id is the leader in command now, and second_leader_id the one the post belongs to. In
    // the division they are the same man, while in the brigade leader 3 commands for leader 2.
    gOrgTable[div].leader_id = 1;
    gOrgTable[div].second_leader_id = 1;
    gOrgTable[brig].leader_id = 3;
    gOrgTable[brig].second_leader_id = 2;
    gOrgTable[div].pool_leader_id[0] = 4;
    gOrgTable[div].pool_leader_id[1] = 5;
    gLeaderTable[cmd].curr_health = 99;
    gLeaderTable[sick].curr_health = 99;
    gLeaderTable[sick].sent_to_hospital = 1;
    gLeaderTable[sick].hit = 1;
    gLeaderTable[temp].curr_health = 99;
    gLeaderTable[dead].curr_health = 0;
    // The hit mark separates the two deaths. With it the report speaks of a mortal wound, and
    // without it, for a leader sent to hospital earlier, of a death in hospital.
    gLeaderTable[dead].hit = 1;
    gLeaderTable[gone].curr_health = 0;
    gLeaderTable[gone].sent_to_hospital = 1;
    relink();
    strcpy(gCampaign.database, "valley.btl");
    gBattleInfo.level = 3;

    write_hospital_reports();
    char path[MAX_PATH];
    hospital_report_path(0, path, sizeof path);
    // The report's name is made from the flow file's name and the side, so valley.btl gives
    // valley0.txt for side 0.
    EXPECT_EQ(std::string(path), here() + "game\\valley0.txt");
    std::string report = read_text_file(path);
    EXPECT_EQ(report.find(message_text(459)), 0u);
    EXPECT_NE(report.find("L. Leader2\t99\tFully Recovered"), std::string::npos);
    EXPECT_NE(report.find("has fully recovered"), std::string::npos);
    EXPECT_NE(report.find("suffered a mortal wound"), std::string::npos);
    EXPECT_NE(report.find("perished in a field hospital"), std::string::npos);
    // The recovered commander is back in his post; the marks are cleared.
    EXPECT_EQ(gOrgTable[brig].leader_id, 2);
    EXPECT_EQ(gLeaderTable[sick].sent_to_hospital, 0);
    EXPECT_EQ(gLeaderTable[sick].hit, 0);
    EXPECT_EQ(gLeaderTable[dead].hit, 0);
    // The leaders who died were in the division's pool: its commander stays,
    // and they leave the pool, so that neither takes a command later.
    EXPECT_EQ(gOrgTable[div].leader_id, 1);
    for (int k = 0; k < 4; k++) {
        EXPECT_NE(gOrgTable[div].pool_leader_id[k], 4);
        EXPECT_NE(gOrgTable[div].pool_leader_id[k], 5);
    }

    // The next battle's report tells none of it again.
    write_hospital_reports();
    std::string again = read_text_file(path);
    EXPECT_EQ(again.find("has fully recovered"), std::string::npos);
    EXPECT_EQ(again.find("mortal wound"), std::string::npos);
    EXPECT_EQ(again.find("perished"), std::string::npos);
    EXPECT_EQ(again.find("Fully Recovered"), std::string::npos);
}

// A recovered leader who is not the organisation's own commander goes back
// to its pool, and stands there once.
TEST_F(Campaign, ARecoveredLeaderStandsOnceInThePool)
{
    struct Case {
        bool in_pool_before;
    } cases[] = {{true}, {false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in_pool_before);
        empty_tables();
        int o = add_org(1, BRIGADE, 0);
        add_leader(1, 0, 1);
        int l = add_leader(2, 0, 1);
        // Leader 1 is both the present and the rightful commander, so the post is not open and
        // leader 2 can return to the pool alone.
        gOrgTable[o].leader_id = gOrgTable[o].second_leader_id = 1;
        if (c.in_pool_before)
            gOrgTable[o].pool_leader_id[2] = 2;
        relink();
        return_leader_to_post(l);
        int slots = 0;
        for (int k = 0; k < 4; k++)
            slots += gOrgTable[o].pool_leader_id[k] == 2;
        // A leader already in the third place must not get a second one, and a leader missing from
        // the pool must get one. Both cases come to a single place.
        EXPECT_EQ(slots, 1);
        EXPECT_EQ(gOrgTable[o].leader_id, 1);
    }
}

TEST_F(Campaign, PromotionOfASecondInCommandByTheBranchMidRank)
{
    empty_tables();
    int brig = add_org(1, BRIGADE, 0);
    int cmd = add_leader(1, 0, 1);
    int p = add_leader(2, 0, 1);
    gOrgTable[brig].leader_id = 1;
    gOrgTable[brig].second_leader_id = 2;
    gLeaderTable[cmd].curr_health = gLeaderTable[p].curr_health = 99;
    relink();
    int b = gLeaderTable[p].branch_addr;
    ASSERT_GE(b, 0);
    // The branch gives a middle rank for each side and level of organisation, as a position in the
    // rank table. The next check makes sure that a lower rank exists to promote him from.
    int mid = gBranchTable[b].mid_rank_addr[0][BRIGADE];
    ASSERT_GE(mid, 0);
    ASSERT_LT(mid + 1, gNumRanks);
    // At the mid rank: no promotion.
    gLeaderTable[p].rank_addr = mid;
    EXPECT_EQ(try_promote_leader(p), 0);
    EXPECT_EQ(gLeaderTable[p].rank_addr, mid);
    // One position greater: one step up and nine rating tries.
    gLeaderTable[p].rank_id = gRankTable[mid + 1].id;
    relink();
    gLeaderTable[p].with_troops = 1;
    strcpy(gCampaign.database, "promo.btl");
    gBattleInfo.level = 3;
    write_hospital_reports();
    EXPECT_EQ(gLeaderTable[p].rank_addr, mid);
    EXPECT_EQ(gLeaderTable[p].rank_id, gRankTable[mid].id);
    const LeaderRecord &P = gLeaderTable[p];
    // The three ratings start at 50 each, and the nine tries add nine points in all. How the
    // points are shared among them is left to chance, so the sum is checked.
    EXPECT_EQ(P.influence + P.leader_org_rating + P.loyalty, 150 + 9);
    const LeaderDelta &d = gLeaderDeltas[p];
    EXPECT_EQ(d.influence_change + d.org_rating_change + d.loyalty_change, 9);
    char path[MAX_PATH];
    hospital_report_path(0, path, sizeof path);
    std::string report = read_text_file(path);
    std::string want = std::string("L. Leader2 has shown valor in battle and has proven his ability to effectively "
                                   "lead Org 1. He has been promoted from ") +
                       gRankTable[mid + 1].name + " to " + gRankTable[mid].name + ".";
    EXPECT_NE(report.find(want), std::string::npos) << report;
}

TEST_F(Campaign, HealthRollAndHospital)
{
    empty_tables();
    int o = add_org(1, BRIGADE, 0);
    int l = add_leader(1, 0, 1);
    add_leader(2, 0, 1);
    gOrgTable[o].leader_id = 1;
    gOrgTable[o].pool_leader_id[0] = 2;
    relink();
    // roll_leader_health records its changes in gLeaderDeltas. The test calls it directly, so it
    // has to supply a zeroed table itself.
    free(gLeaderDeltas);
    gLeaderDeltas = static_cast<LeaderDelta *>(calloc(NUM_LEADER_DELTAS, sizeof(LeaderDelta)));
    // Seeds that give a fall and a rise.
    bool fell = false, capped = false;
    for (int seed = 1; seed < 200 && !(fell && capped); seed++) {
        rt_srand(seed);
        // This repeats the first draw of the roll, which gives a change from -25 to 74. The seeds
        // found here fit as long as the roll takes its change from the first random number.
        int d = rt_rand() % 100 - 25;
        if (!fell && d <= -10) {
            gLeaderTable[l].curr_health = 50;
            gLeaderTable[l].sent_to_hospital = 0;
            gOrgTable[o].leader_id = 1;
            gOrgTable[o].pool_leader_id[0] = 2;
            relink();
            // The trial draw has used the first number, so the seed is set again for the roll to
            // get the same one.
            rt_srand(seed);
            roll_leader_health(l);
            // A fall of 10 or more from 50 sends the commander to hospital and takes the command
            // from him.
            EXPECT_EQ(gLeaderTable[l].curr_health, 50 + d);
            EXPECT_EQ(gLeaderTable[l].sent_to_hospital, 1);
            EXPECT_EQ(gLeaderDeltas[l].hospitalized, 1);
            EXPECT_NE(gOrgTable[o].leader_id, 1);   // another leader took the command
            fell = true;
        }
        if (!capped && d >= 30) {
            gLeaderTable[l].curr_health = 90;
            gLeaderTable[l].sent_to_hospital = 1;
            rt_srand(seed);
            roll_leader_health(l);
            EXPECT_EQ(gLeaderTable[l].curr_health, 99);
            // Health stops at 99, and the recorded change is the 9 points really gained, not the
            // 30 or more that were drawn.
            EXPECT_EQ(gLeaderDeltas[l].health_change, 9);
            capped = true;
        }
    }
    EXPECT_TRUE(fell && capped);
}

// A commander at 30 who falls to 15 goes to hospital and retires in the
// same report: its hospital news still follows.
TEST_F(Campaign, AHospitalisedCommanderWhoRetiresStillGetsHisHospitalNews)
{
    int seed = 1;
    for (; seed < 1000; seed++) {
        rt_srand(seed);
        // The search stops at a seed whose first draw is 10, which makes the change -15 and takes
        // health from 30 to 15.
        if (rt_rand() % 100 - 25 == -15)
            break;
    }
    ASSERT_LT(seed, 1000);
    empty_tables();
    int o = add_org(1, BRIGADE, 0);
    int l = add_leader(1, 0, 1);
    int sub = add_leader(2, 0, 1);
    gOrgTable[o].leader_id = gOrgTable[o].second_leader_id = 1;
    gOrgTable[o].pool_leader_id[0] = 2;
    gOrgTable[o].hq_unit = 0;
    gLeaderTable[l].curr_health = 30;
    gLeaderTable[sub].curr_health = 99;
    relink();
    strcpy(gCampaign.database, "valley.btl");
    gBattleInfo.level = 3;
    // The seed is set last, so that no draw of the preparation comes between it and the roll.
    rt_srand(seed);
    write_hospital_reports();
    EXPECT_EQ(gLeaderTable[l].curr_health, 15);
    char path[MAX_PATH];
    hospital_report_path(0, path, sizeof path);
    std::string report = read_text_file(path);
    size_t retired = report.find("has retired from active service");
    size_t hospital = report.find("had to be hospitalized");
    size_t led = report.find("While recovering");
    EXPECT_NE(retired, std::string::npos) << report;
    ASSERT_NE(hospital, std::string::npos) << report;
    ASSERT_NE(led, std::string::npos) << report;
    // The retirement comes first, then the move to hospital, then the line about the time of
    // recovery.
    EXPECT_LT(retired, hospital);
    EXPECT_LT(hospital, led);
    EXPECT_EQ(report.rfind("While recovering"), led) << "told once";

    // Retired for good: the next report neither rolls nor names him, and no
    // search or next battle's file can give him a command again.
    EXPECT_EQ(gOrgTable[o].leader_id, 2);
    EXPECT_EQ(is_leader_available(l), 0);
    int command;
    EXPECT_EQ(find_leader_post(1, &command), NO_NOTHING);
    gShownBoxes.clear();
    write_hospital_reports();
    // The message after the check is built when the check fails, and then there is at least one
    // box, so reading the first one is in order.
    EXPECT_EQ(gShownBoxes.size(), 0u) << gShownBoxes[0].text;
    EXPECT_EQ(gLeaderTable[l].curr_health, 15);
    EXPECT_EQ(is_leader_available(l), 0);
    std::string again = read_text_file(path);
    EXPECT_EQ(again.find("L. Leader1"), std::string::npos) << again;
}

// A commander sent to hospital in the battle: his stand-in's news is told in
// that battle's report; when he dies in hospital after a later battle he
// perished in a field hospital, not of a wound in that battle.
TEST_F(Campaign, AWoundedCommanderStillInHospitalAfterALaterBattle)
{
    struct Case {
        bool dies;
        const char *second_report_has;
    } cases[] = {{true, "perished in a field hospital"}, {false, "Critical"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dies);
        // Health 45 falls to 20..25 in the first report and, for the case,
        // to 0 in the second, or stays from 20 to 98.
        uint32_t seed = 1;
        for (; seed < 100000; seed++) {
            rt_srand(seed);
            // The two values foretell the health after the first and the second report. This works
            // because the wounded man is the one leader who draws, while the other stays at 99.
            int h1 = 45 + rt_rand() % 100 - 25;
            int h2 = h1 + rt_rand() % 100 - 25;
            if (h1 < 20 || h1 > 25)
                continue;
            // The patient who lives must end between 20 and 49 for the report to call him
            // critical.
            if (c.dies ? h2 <= 0 : h2 >= 20 && h2 <= 49)
                break;
        }
        ASSERT_LT(seed, 100000u);
        empty_tables();
        int o = add_org(1, BRIGADE, 0);
        gOrgTable[o].hq_unit = NO_NOTHING;
        int w = add_leader(1, 0, 1);
        int p = add_leader(2, 0, 1);
        // Leader 2 commands for leader 1, to whom the post still belongs, so the first report can
        // tell of the temporary command.
        gOrgTable[o].leader_id = 2;
        gOrgTable[o].second_leader_id = 1;
        gLeaderTable[w].curr_health = 45;
        gLeaderTable[w].hit = gLeaderTable[w].sent_to_hospital = 1;
        gLeaderTable[p].curr_health = 99;
        relink();
        strcpy(gCampaign.database, "ward.btl");
        gBattleInfo.level = 2;
        // The seed is set once for both reports. Setting it again before the second would repeat
        // the first draw and spoil the forecast.
        rt_srand(seed);
        write_hospital_reports();
        char path[MAX_PATH];
        hospital_report_path(0, path, sizeof path);
        std::string first = read_text_file(path);
        EXPECT_NE(first.find("has temporarily assumed command"), std::string::npos) << first;
        write_hospital_reports();
        std::string second = read_text_file(path);
        EXPECT_NE(second.find(c.second_report_has), std::string::npos) << second;
        // The wound belongs to the first battle, so the second report must not speak of it, nor
        // tell of the temporary command again.
        EXPECT_EQ(second.find("mortal wound"), std::string::npos) << second;
        EXPECT_EQ(second.find("has temporarily assumed command"), std::string::npos) << second;
        EXPECT_EQ(gOrgTable[o].leader_id, 2);
    }
}

// ---- the sample campaign -------------------------------------------------

TEST_F(Campaign, SampleCampaignPlayedThroughWithScriptedResults)
{
    strcpy(CampaignPath, "D:\\game\\campaign\\");
    struct Path {
        int human_side, first_level, second_level;
        const char *end;
    } paths[] = {{0, 2, 1, "WC"}, {1, 1, 4, "LC"}, {0, 4, 0, "EC"}};
    for (const Path &p : paths) {
        SCOPED_TRACE(p.human_side * 100 + p.first_level * 10 + p.second_level);
        install_box_script();
        HumanSide = p.human_side;
        GameType = 10;
        CampaignBattleNum = 0;
        CampaignGame = 1;
        gNumBattleResults = 0;
        WorkingFolder wf;
        // The file is opened by its bare name, so the working folder is changed for the reading
        // and put back afterwards.
        enter_data_folder(&wf, CampaignPath);
        ASSERT_EQ(read_campaign_file(&gCampaign, "valley.cmp"), 0);
        leave_data_folder(&wf);
        EXPECT_STREQ(gCampaign.fullname, "The Valley Campaign of 1863");
        char first[32] = "";
        ASSERT_EQ(find_first_battle(first, sizeof first), 0);
        ASSERT_STREQ(first, "ashford");
        load_scenario((std::string(first) + ".nsc").c_str());
        // The sample battle has to load without a single message, so a box of whatever kind counts
        // as a failure.
        for (const ShownBox &b : gShownBoxes)
            ADD_FAILURE() << b.caption << ": " << b.text;
        ASSERT_EQ(fatal_boxes_shown(), 0);
        int first_orgs = gNumOrgs;

        int levels[2] = {p.first_level, p.second_level};
        std::string ended;
        for (int battle = 0; battle < 2 && ended.empty(); battle++) {
            // The battle is played: losses and activity, as the rules leave them.
            for (int u = 0; u < gNumUnits; u++) {
                // A quarter of the men are lost, in whole numbers: 500 leave 375.
                gUnitDataTable[u].men = gUnitDataTable[u].men * 3 / 4;
                gUnitDataTable[u].unit_times_fired = 4 + u % 5;
            }
            gLeaderTable[3].curr_health = 30;
            gLeaderTable[3].hit = 1;
            // A general mortally wounded in the first battle stays dead.
            int dead_id = gLeaderTable[5].leader_id;
            if (battle == 0) {
                gLeaderTable[5].curr_health = 0;
                gLeaderTable[5].hit = 1;
            }
            // This also sets gVictoryLevel, which the search and the choice of the next battle use
            // below.
            set_battle_result_level(levels[battle]);
            // The step is raised before the search, so the first battle looks under heading 1 of
            // the flow file.
            CampaignBattleNum++;
            strcpy(gCampaign.curr_battle_name, gBattleInfo.filename);
            char next[64] = "";
            int narrative = 0;
            ASSERT_EQ(find_next_battle(gVictoryLevel, next, sizeof next, &narrative), 0);
            ASSERT_NE(narrative, NO_NARRATIVE);
            EXPECT_GT(strlen(read_campaign_text(gCampaign.database, narrative)), 20u);
            choose_next_battle_name(next);
            // Losses must go from the units into the organisations before the reports, the
            // experience and the next battle's tables, which work on the organisations.
            update_orgs_from_units();
            if (is_campaign_end_marker(gNextBattleName)) {
                apply_battle_experience();
                ended = gNextBattleName;
                break;
            }
            ASSERT_STREQ(gNextBattleName, "harrow");
            write_hospital_reports();
            char report[MAX_PATH];
            hospital_report_path(HumanSide, report, sizeof report);
            EXPECT_EQ(read_text_file(report).find(message_text(459)), 0u);
            apply_battle_experience();
            build_availability_table(HumanSide);
            list_side_orgs();
            // These values are noted just before the merge. They must come through it, although
            // the next battle's file has records for the same organisations.
            int carried_morale = gOrgTable[3].morale;
            // A brigade keeps what it gained; its regiments get a spread of it.
            ASSERT_EQ(gOrgTable[1].org_level, BRIGADE);
            int carried_quality = gOrgTable[1].quality;
            int carried_weapon = gOrgTable[1].weapon_id;
            int carried_loyalty = gLeaderTable[0].loyalty;
            int carried_leaders = gNumLeaders;
            load_battle_tables(gNextBattleName);
            EXPECT_EQ(gOrgTable[1].quality, carried_quality);
            EXPECT_EQ(gOrgTable[1].weapon_id, carried_weapon);
            EXPECT_EQ(gLeaderTable[0].loyalty, carried_loyalty);
            EXPECT_GE(gNumLeaders, carried_leaders + 6);   // Dunmore's officers join
            EXPECT_EQ(CurrentPhase, PHASE_SCENARIO_DESCRIPTION);
            ASSERT_NE(ScenarioList, nullptr);
            EXPECT_STREQ(ScenarioList[gScenarioListCurrent].filename, "harrow.scf");
            EXPECT_EQ(fatal_boxes_shown(), 0);
            for (const ShownBox &b : gShownBoxes)
                ADD_FAILURE() << b.text;
            // Dunmore's division is new to the campaign; the rest carry on.
            EXPECT_EQ(gNumOrgs, first_orgs + 6);
            EXPECT_EQ(gOrgTable[3].morale, carried_morale);
            for (int o = 0; o < gNumOrgs; o++) {
                // After the merge no organisation may be without a leader, and the general killed
                // in the first battle may not lead one, even if the new file names him.
                EXPECT_NE(gOrgTable[o].leader_id, NO_NOTHING) << gOrgTable[o].name;
                EXPECT_NE(gOrgTable[o].leader_id, dead_id) << gOrgTable[o].name << " led by the dead";
            }
            int dead = -1;
            ASSERT_TRUE(find_leader_by_id(dead_id, &dead));
            EXPECT_LT(gLeaderTable[dead].curr_health, 1) << gLeaderTable[dead].name;
            load_campaign_battle_scenario("harrow.nsc");
            EXPECT_EQ(fatal_boxes_shown(), 0);
            EXPECT_STREQ(gBattleInfo.filename, "harrow.scf");
            for (int u = 0; u < gNumUnits; u++)
                ASSERT_TRUE(gUnitDataTable[u].org_addr >= 0 && gUnitDataTable[u].org_addr < gNumOrgs);

            // Saved and loaded between the two battles, the summary with it.
            ASSERT_EQ(save_game_set((std::string(SaveGamePath) + "camp.sav").c_str()), 0);
            // The count is cleared so that the one result found after loading must come from the
            // saved set.
            gNumBattleResults = 0;
            install_box_script();
            // The load re-enters the saved half-turn (the clock step of the
            // end of phase), so that the loaded game is the saved one.
            gLoadEndPhaseHook = clock_step_only;
            load_game_set((std::string(SaveGamePath) + "camp.sav").c_str());
            EXPECT_EQ(fatal_boxes_shown(), 0);
            for (const ShownBox &b : gShownBoxes)
                if (b.text.find("Prepare to issue orders") == std::string::npos)
                    ADD_FAILURE() << b.caption << ": " << b.text;
            // The saving is reached after the first battle alone, as the second one ends the
            // campaign, so there is one result.
            EXPECT_EQ(gNumBattleResults, 1);
            // Saved again, it is the same set and loads in its turn.
            ASSERT_EQ(save_game_set((std::string(SaveGamePath) + "camp2.sav").c_str()), 0);
            // The second set was saved from the loaded game. If a value were lost or changed on
            // the way, one of these files would differ.
            for (const char *ext : {".mhx", ".ldr", ".udt", ".org", ".cps"})
                EXPECT_EQ(read_text_file((std::string(SaveGamePath) + "camp" + ext).c_str()),
                          read_text_file((std::string(SaveGamePath) + "camp2" + ext).c_str()))
                    << ext;
            install_box_script();
            gNumBattleResults = 0;
            load_game_set((std::string(SaveGamePath) + "camp2.sav").c_str());
            EXPECT_EQ(fatal_boxes_shown(), 0);
            for (const ShownBox &b : gShownBoxes)
                if (b.text.find("Prepare to issue orders") == std::string::npos)
                    ADD_FAILURE() << b.caption << ": " << b.text;
            EXPECT_EQ(gNumBattleResults, 1);
            EXPECT_STREQ(gBattleInfo.filename, "harrow.scf");
            // The usual hook is put back, so that the next battle and the next path load without
            // the clock step.
            gLoadEndPhaseHook = no_end_phase;
        }
        EXPECT_EQ(ended, p.end);
    }
}

}  // namespace
