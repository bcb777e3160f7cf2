// A scenario saved by the editor is a battle of the scenario folder: the
// files it writes load through the game's own loader into the tables, map
// and battle information that were saved, and the selection lists it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "data/battle_info.h"
#include "data/campaign_catalogue.h"
#include "data/data_paths.h"
#include "data/data_test_util.h"
#include "data/scenario_info.h"
#include "data/scenario_loading.h"
#include "data/table_lines.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/scenario_files.h"
#include "shell/config.h"
#include "shell/game_state.h"

namespace {

// The ten files that make up one saved scenario. The tests go through the list to find missing
// members, leftovers and files to clear away.
const char *const kExts[] = {".nsc", ".scf", ".txt", ".mpf", ".mhx", ".mlb", ".tmd", ".org", ".ldr", ".udt"};

// Installed as gLoadEndPhaseHook for the length of each test, so that a call through the hook does
// nothing.
void no_end_phase(int) {}

bool exists(const std::string &path)
{
    // Windows compares file names without regard to case, so a check for Ashford also finds
    // ashford.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string text_of(const std::string &path)
{
    return read_text_file(path.c_str());
}

// The text tables and the campaign catalogue are loaded once for the suite. Each test then loads a
// shipped battle into the global tables afresh, because the tests change those tables, and saves
// into the folder made.
class ScenarioFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_box_script();
        // The tables must be in place and TablePath set before load_text_tables reads them.
        ASSERT_TRUE(copy_sample_tables("tables\\", VORTREL_FIXTURES "/data"));
        strcpy(TablePath, "tables\\");
        ASSERT_EQ(load_text_tables(), 0);
        ASSERT_TRUE(copy_file(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt"));
        free_campaign_data();
        parse_campaign_data(VORTREL_GAME_DIR "/data.dat");
    }
    static void TearDownTestSuite() { free_campaign_data(); }

    void SetUp() override
    {
        // Message boxes are scripted: those shown collect in gShownBoxes, and gBoxAnswers holds
        // the replies a test wants given.
        install_box_script();
        strcpy(GamePath, "D:\\game\\");
        SaveGamePath[0] = 0;
        gEditMode = 0;
        GameType = 6;
        HumanSide = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        gLoadEndPhaseHook = no_end_phase;
        // The shipped battle as the scenario being edited.
        strcpy(ScenarioPath, "D:\\game\\scenario\\");
        // ScenarioPath serves both loading and saving. The shipped battle has to be read before
        // the path is turned to the test's own folder below.
        ASSERT_EQ(load_scenario("ashford.nsc"), 0);
        ASSERT_GT(gNumUnits, 0);
        // The result is ignored because the folder may be there from an earlier run, and then the
        // call simply fails.
        CreateDirectoryA("made", nullptr);
        strcpy(ScenarioPath, made_path().c_str());
        // Files left by an earlier run would raise the overwrite question or satisfy an existence
        // check, so both names used here are cleared. Deleting a file that is not there does no
        // harm.
        for (const char *name : {"kell", "other"})
            for (const char *ext : kExts)
                DeleteFileA((std::string("made\\") + name + ext).c_str());
        // Boxes from the set-up are dropped, so that a test counts its own from zero.
        gShownBoxes.clear();
    }
    void TearDown() override { gLoadEndPhaseHook = nullptr; }

    // A relative path to the same folder that made_path() names in full; the two agree as long as
    // the current directory does not change.
    static std::string path(const char *name, const char *ext) { return std::string("made\\") + name + ext; }
    // The loader names the battle information beside the index: a whole path.
    static std::string made_path()
    {
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        return std::string(cwd) + "\\made\\";
    }
};

TEST_F(ScenarioFiles, SavedScenarioLoadsAsItWasSaved)
{
    strcpy(gBattleInfo.full_filename, "Kell Crossing");
    strcpy(gBattleInfo.description, "A made battle for the crossing at Kell, ");
    // Longer than one line of the file: the reader joins the pieces.
    for (int i = 0; i < 12; i++)
        strcat(gBattleInfo.description, "two brigades a side meet at the ford; ");
    // The text is a heap block owned by gBattleInfo, so the old one is freed before strdup
    // supplies another.
    free(gBattleInfo.text_buffer);
    gBattleInfo.text_buffer = strdup("KELL CROSSING\n\nThe briefing of the made battle.\n");
    strcpy(gBattleInfo.r_leader_name, gLeaderTable[0].name);
    gBattleInfo.r_leader_gfx_id = 7;
    gBattleInfo.f_historical = 1;
    gWorld[4][5].vp_value[0] = 25;
    gWorld[4][5].height = 7;
    const std::string description = gBattleInfo.description;
    // Copying the struct copies the text_buffer pointer and not the text. Loading may replace that
    // block, so the briefing is compared with a literal later on and not through saved.
    const BattleInfo saved = gBattleInfo;
    const int units = gNumUnits, orgs = gNumOrgs, leaders = gNumLeaders, labels = gNumLabels;
    // The rows are copied out because the loads below refill the table in place.
    std::vector<UnitDataRecord> unit_rows(gUnitDataTable, gUnitDataTable + gNumUnits);
    const MapDesc map = gMapDesc;

    ASSERT_EQ(save_new_scenario("kell"), 0);
    // No box is expected. Each one is reported with its caption and text, so that a failure says
    // what the editor complained about.
    for (const ShownBox &b : gShownBoxes)
        ADD_FAILURE() << b.caption << ": " << b.text;
    // A member is written under its name plus .new on the way; after a successful save the ten
    // final names exist and no .new file remains.
    for (const char *ext : kExts) {
        EXPECT_TRUE(exists(path("kell", ext))) << ext;
        EXPECT_FALSE(exists(path("kell", ext) + ".new")) << ext;
    }
    EXPECT_STREQ(gBattleInfo.filename, "kell.scf");

    // Another scenario in between: nothing of the first stays in memory.
    strcpy(ScenarioPath, "D:\\game\\scenario\\");
    ASSERT_EQ(load_scenario("harrow.nsc"), 0);
    // Without this check the comparisons below could pass on values still in memory from before
    // the save.
    ASSERT_STRNE(gBattleInfo.full_filename, "Kell Crossing");
    strcpy(ScenarioPath, made_path().c_str());
    ASSERT_EQ(load_scenario("kell.nsc"), 0);
    for (const ShownBox &b : gShownBoxes)
        ADD_FAILURE() << b.caption << ": " << b.text;

    EXPECT_STREQ(gBattleInfo.filename, "kell.scf");
    EXPECT_STREQ(gBattleInfo.full_filename, "Kell Crossing");
    EXPECT_EQ(std::string(gBattleInfo.description), description);
    ASSERT_NE(gBattleInfo.text_buffer, nullptr);
    EXPECT_STREQ(gBattleInfo.text_buffer, "KELL CROSSING\n\nThe briefing of the made battle.\n");
    EXPECT_STREQ(gBattleInfo.r_leader_name, saved.r_leader_name);
    EXPECT_STREQ(gBattleInfo.u_leader_name, saved.u_leader_name);
    EXPECT_EQ(gBattleInfo.r_leader_gfx_id, 7);
    EXPECT_EQ(gBattleInfo.f_historical, 1);
    EXPECT_EQ(gBattleInfo.first_player, saved.first_player);
    EXPECT_EQ(gBattleInfo.level, saved.level);
    EXPECT_EQ(gBattleInfo.supply[1], saved.supply[1]);
    EXPECT_EQ(gBattleInfo.morale[0], saved.morale[0]);
    EXPECT_EQ(gBattleInfo.last_date.time_slot, saved.last_date.time_slot);
    EXPECT_EQ(gBattleInfo.first_date.day, saved.first_date.day);
    EXPECT_EQ(gMapDesc.xsize, map.xsize);
    EXPECT_EQ(gMapDesc.ysize, map.ysize);
    EXPECT_STREQ(gMapDesc.description, map.description);
    EXPECT_EQ(gWorld[4][5].vp_value[0], 25);
    EXPECT_EQ(gWorld[4][5].height, 7);
    EXPECT_EQ(gNumUnits, units);
    EXPECT_EQ(gNumOrgs, orgs);
    EXPECT_EQ(gNumLeaders, leaders);
    EXPECT_EQ(gNumLabels, labels);
    // Both counts bound the loop: a wrong count above is reported but does not stop the test, and
    // neither the copy nor the table may be read past its end.
    for (int u = 0; u < units && u < gNumUnits; u++) {
        EXPECT_EQ(gUnitDataTable[u].unit_id, unit_rows[u].unit_id);
        EXPECT_EQ(gUnitDataTable[u].hexnum, unit_rows[u].hexnum);
        EXPECT_EQ(gUnitDataTable[u].men, unit_rows[u].men);
        EXPECT_STREQ(gUnitDataTable[u].name, unit_rows[u].name);
    }

    // The selection's list of battles holds it.
    int n = list_scenario_files();
    bool listed = false;
    // ScenarioPath still names the test's folder. The battle is looked for by its title, which the
    // listing must have taken from the saved files.
    for (int i = 0; i < n; i++)
        listed = listed || strcmp(ScenarioList[i].full_filename, "Kell Crossing") == 0;
    EXPECT_TRUE(listed);
}

TEST_F(ScenarioFiles, NamesThatWouldOverwriteAreRefusedOrAsked)
{
    // A battle of the game is never overwritten.
    EXPECT_EQ(save_new_scenario("Ashford"), -1);
    // The name was given with a capital letter, so the comparison with the game's battles
    // disregards case. Exactly one box appears, a refusal and not a question.
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("battle of the game"), std::string::npos);
    EXPECT_FALSE(exists(path("Ashford", ".scf")));
    EXPECT_FALSE(exists(path("ashford", ".nsc")));
    // Neither is a name that is no plain file name.
    for (const char *bad : {"", "..", "a b", "x.y.z\\..", "sixteen_letters_"}) {
        // Cleared for each name, so that every refusal has to show one box of its own. The names
        // cover an empty one, a parent folder, a space, a path with dots and one of sixteen
        // characters.
        gShownBoxes.clear();
        EXPECT_EQ(save_new_scenario(bad), -1) << bad;
        EXPECT_EQ(gShownBoxes.size(), 1u) << bad;
    }

    // Another scenario of the folder: asked first; No keeps its files.
    write_text(path("other", ".scf").c_str(), "full_filename=Someone's battle\n");
    // A lone .scf file is enough to make the name count as taken.
    gShownBoxes.clear();
    gBoxAnswers = {IDNO};
    EXPECT_EQ(save_new_scenario("other"), -1);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("exists already"), std::string::npos);
    // The answer No must come before any writing: the old text is unchanged and no index file has
    // appeared beside it.
    EXPECT_EQ(text_of(path("other", ".scf")), "full_filename=Someone's battle\n");
    EXPECT_FALSE(exists(path("other", ".nsc")));
    gShownBoxes.clear();
    gBoxAnswers = {IDYES};
    EXPECT_EQ(save_new_scenario("other"), 0);
    EXPECT_EQ(gShownBoxes.size(), 1u);
    EXPECT_TRUE(exists(path("other", ".nsc")));
    // Saved under that name in this run: saved again without asking.
    gShownBoxes.clear();
    EXPECT_EQ(save_new_scenario((made_path() + "other.nsc").c_str()), 0) << "the file box's path names the same scenario";
    EXPECT_EQ(gShownBoxes.size(), 0u);
}

TEST_F(ScenarioFiles, OneSideWithoutUnitsIsSavedOnlyWhenConfirmed)
{
    for (int u = 0; u < gNumUnits; u++)
        gUnitDataTable[u].side = 0;
    // Side 0 now owns the units, which leaves side 1 empty; the answer for that is 2.
    EXPECT_EQ(empty_sides(), 2);
    gBoxAnswers = {IDNO};
    EXPECT_EQ(save_new_scenario("kell"), -1);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("The Union side has no units"), std::string::npos);
    // The question comes before the first file is written, so a No leaves none of the ten.
    for (const char *ext : kExts)
        EXPECT_FALSE(exists(path("kell", ext))) << ext;
    gBoxAnswers = {IDYES};
    EXPECT_EQ(save_new_scenario("kell"), 0);
    EXPECT_TRUE(exists(path("kell", ".nsc")));
}

// A member that cannot be written leaves the previous files of that name.
const char *gFailing;
// Matches on part of the path, so it also catches a temporary name such as kell.udt.new. A
// non-zero answer makes that write fail.
int fail_one(const char *p)
{
    return strstr(p, gFailing) != nullptr;
}

TEST_F(ScenarioFiles, FailedSaveKeepsThePreviousFiles)
{
    // A complete first save provides the files that the failing one must leave alone.
    ASSERT_EQ(save_new_scenario("kell"), 0);
    std::string before = text_of(path("kell", ".scf"));
    // The new title would show up in the .scf file if the failed save had replaced any of it.
    strcpy(gBattleInfo.full_filename, "Changed Name");
    gShownBoxes.clear();
    gFailing = "kell.udt";
    gFileWriteSeam = fail_one;
    EXPECT_EQ(save_new_scenario("kell"), -1);
    // The seam is global, so it is taken out straight after the call; left in place, it would make
    // later saves of kell fail too.
    gFileWriteSeam = nullptr;
    EXPECT_FALSE(gShownBoxes.empty()) << "the failure is reported";
    EXPECT_EQ(text_of(path("kell", ".scf")), before);
    for (const char *ext : kExts)
        EXPECT_FALSE(exists(path("kell", ext) + ".new")) << ext;
}

TEST_F(ScenarioFiles, DeleteRemovesTheFilesAfterTheConfirmation)
{
    ASSERT_EQ(save_new_scenario("kell"), 0);
    gBoxAnswers = {IDNO};
    // The result is 0 when nothing was deleted, after a No as well as for a missing scenario, and
    // 1 once the files are gone.
    EXPECT_EQ(delete_scenario_files("kell"), 0);
    EXPECT_TRUE(exists(path("kell", ".scf")));
    gShownBoxes.clear();
    gBoxAnswers = {IDYES};
    EXPECT_EQ(delete_scenario_files("kell"), 1);
    EXPECT_EQ(gShownBoxes.size(), 1u);
    for (const char *ext : kExts)
        EXPECT_FALSE(exists(path("kell", ext))) << ext;
    gShownBoxes.clear();
    EXPECT_EQ(delete_scenario_files("kell"), 0) << "nothing left to delete";
    EXPECT_EQ(gShownBoxes.size(), 1u);
    // A battle of the game is never deleted, asked or not.
    gShownBoxes.clear();
    // No test saves greymoor into this folder, so the refusal rests on the name and not on finding
    // a file. The text of the box sets it apart from the answer for a missing scenario.
    EXPECT_EQ(delete_scenario_files("greymoor"), 0);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("battle of the game"), std::string::npos);
}

}  // namespace
