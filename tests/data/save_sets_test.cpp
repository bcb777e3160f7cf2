/*
 * Google Test cases that save, load and autosave a battle as a set of text files in a saves folder
 * under the working directory, then compare game globals or file text with what went in. Before
 * each test the fixture empties that folder, loads the ashford scenario and points SaveGamePath at
 * it. Most cases follow one pattern: put a telling number in gUnitDataTable[0].men, save, change
 * the number in memory, load, and see which number came back. Failures are forced through
 * gFileWriteSeam or by real obstacles on disk, and message boxes are recorded by the box script
 * instead of being answered by a person. The tests share the game's globals, so the order of
 * setting, saving and resetting inside each one matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "data/bug_save.h"
#include "data/campaign_database.h"
#include "data/kaz_init.h"
#include "data/save_sets.h"
#include "data/scenario_loading.h"
#include "data/table_lines.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data_test_util.h"
#include "editor/terrain_patterns.h"
#include "editor/terrain_tools.h"
#include "screens/load_save_window.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "TOLV/main_window.h"

namespace {

// A copy of the turn globals as they stand when a load reaches the end-phase hook, plus how often
// the hook ran. A copy is needed because the globals may move on before the test can look at them.
struct AtEndPhase {
    int calls, phase, turn, slot, part, player;
};
AtEndPhase gAt;

// Installed as gLoadEndPhaseHook. The old gAt.calls is read before the whole struct is
// overwritten, so the count survives while the other fields show the latest call.
void capture_end_phase(int)
{
    gAt = {gAt.calls + 1, CurrentPhase, CurrentTurn, TimeOfDaySlot, CurrentPart, CurrentPlayer};
}

// The n-th create or close of a table file fails (every one from n on when
// gFailFrom is set).
int gWriteCalls, gFailAt, gFailFrom;
// Returns nonzero to make the current step fail. gFailFrom wins over gFailAt when both are set.
// The counter is raised before the comparison, so the first call is number 1, and a gFailAt of 0
// or -1 matches no call: tests use -1 to count the steps of a save without failing one.
// gWriteCalls must be zeroed before each run.
int failing_seam(const char *)
{
    gWriteCalls++;
    if (gFailFrom)
        return gWriteCalls >= gFailFrom;
    return gWriteCalls == gFailAt;
}

// Gives the absolute folder with its trailing backslash, so a file name can be appended directly.
// SetUp puts the same string in SaveGamePath, which keeps the tests' paths and the game's in step.
std::string saves_folder()
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    return std::string(cwd) + "\\saves\\";
}

// The three tables and the map as their writers put them, for comparing.
std::string tables_text()
{
    // The cmp files go to the working directory, outside the saves folder, so they don't show up
    // in the folder listings. Two results are equal when units, organisation, leaders and map
    // hexes all write out to the same text, in this fixed order.
    std::string all;
    write_unit_data(gUnitDataTable, "cmp.udt");
    write_org_table(gOrgTable, "cmp.org");
    write_leader_table(gLeaderTable, "cmp.ldr");
    write_map_hexes("cmp.mhx");
    for (const char *f : {"cmp.udt", "cmp.org", "cmp.ldr", "cmp.mhx"})
        all += read_text_file(f);
    return all;
}

// Each test starts from an empty saved-game folder.
void empty_saves_folder()
{
    // Fails without harm when the folder is already there from an earlier test.
    CreateDirectoryA("saves", nullptr);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("saves\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        // Directories are passed over, among them the "." and ".." entries, so a test that makes a
        // directory in here has to remove it itself.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileA((std::string("saves\\") + fd.cFileName).c_str());
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

// Shared setup and helpers. The text tables are loaded once for the suite, while the scenario,
// options and saves folder are put back before every test, because loads and saves overwrite the
// globals.
class SaveSets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_box_script();
        // The sample tables must be in place and TablePath set before load_text_tables runs.
        ASSERT_TRUE(copy_sample_tables("tables\\", DATA_FIXTURES));
        strcpy(TablePath, "tables\\");
        load_text_tables();
        ASSERT_TRUE(copy_file(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt"));
    }

    void SetUp() override
    {
        // Starting a new box script also restarts the count of boxes shown. The tests rely on this
        // when they expect exact counts after one load or save.
        install_box_script();
        strcpy(GamePath, "D:\\game\\");
        strcpy(ScenarioPath, "D:\\game\\scenario\\");
        SaveGamePath[0] = 0;
        empty_saves_folder();
        // Put back here and not only at the end of the map-editing test, so a test that stops
        // early on an ASSERT does not leave edit mode on for the next one.
        gEditMode = 0;
        GameType = 6;
        HumanSide = 0;
        gFileWriteSeam = nullptr;
        gAt = {};
        // With the hook in place a test can see the half-turn a load has set up at the moment it
        // is about to end the phase. Tests that need the load to go on into the resumed half-turn
        // set the hook to null.
        gLoadEndPhaseHook = capture_end_phase;
        load_scenario("ashford.nsc");
        ASSERT_EQ(fatal_boxes_shown(), 0);
        strcpy(SaveGamePath, saves_folder().c_str());
        // Boxes and hook calls from loading the scenario are dropped, so each test counts only its
        // own.
        install_box_script();
        gAt = {};
    }
    void TearDown() override
    {
        // Comes first: an autosave still running on its own thread has to end before the seam and
        // the switches it may depend on are reset.
        finish_recent_game_save();
        gAutosaveOnItsOwnThread = 0;
        gLoadEndPhaseHook = nullptr;
        gFileWriteSeam = nullptr;
        gFailAt = gFailFrom = 0;
    }

    // A battle in progress: turn 5, first half, the state keys and options.
    void play_some()
    {
        // The values differ from a fresh scenario and mostly from each other, so a key that is
        // dropped or swapped on the way through a file shows up as a wrong number.
        CurrentTurn = 5;
        CurrentPart = 0;
        CurrentPlayer = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        TimeOfDaySlot = 3;
        CurrentUnit = 2;
        GameType = 0;
        CampaignGame = 1;
        CampaignBattleNum = 1;
        strcpy(CampaignName, "The Valley Campaign");
        GameOptions.FOW = 1;
        GameOptions.LOS = 0;
        GameOptions.LOF = 1;
        GameOptions.play_level = 2;
        GameOptions.time_limit = 7;
        gBattleStats.men_killed[0] = 120;
        gBattleStats.pts_from_VPs[1] = 33;
        CampaignKilled[1] = 4000;
        OrigVictoryPoints[0] = 9;
        gBattleInfo.VP[0] = 40;
        // The alphabet repeats every 26 characters, so the pieces of a split description begin
        // differently: character 0 is 'a', character 60 is 'i' (60 % 26 = 8) and character 120 is
        // 'q' (120 % 26 = 16). Pieces lost or joined in the wrong order therefore change the text.
        std::string d(130, 'x');
        for (int i = 0; i < 130; i++)
            d[i] = (char)('a' + i % 26);
        strcpy(gBattleInfo.description, d.c_str());
        gUnitDataTable[0].men = 321;
        gUnitDataTable[1].unit_times_fired = 6;
        gOrgTable[3].morale = 44;
        gLeaderTable[2].curr_health = 55;
        gLeaderTable[2].sent_to_hospital = 1;
        // The list is emptied first so that the next call leaves exactly one result, which the
        // round trip and autosave tests count after a load.
        gNumBattleResults = 0;
        set_battle_result_level(2);
    }

    std::string save_path(const char *name) { return saves_folder() + name; }

    // The names the load/save window lists, sorted.
    std::vector<std::string> listed_games()
    {
        // Names come without folder or extension, as in "twice". Sorting makes the comparison
        // independent of the order in which the folder is read.
        std::vector<std::string> names;
        read_saved_game_list();
        for (int i = 0; i < gNumSavedGames; i++)
            names.push_back(gSavedGames[i].name);
        std::sort(names.begin(), names.end());
        return names;
    }

    // The files of the saved-game folder whose names begin with prefix.
    std::vector<std::string> files_named(const std::string &prefix)
    {
        // Returns an empty list when nothing matches. Directories are included, so an empty prefix
        // also brings back "." and "..", which callers have to allow for.
        std::vector<std::string> found;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((saves_folder() + prefix + "*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE)
            return found;
        do
            found.push_back(fd.cFileName);
        while (FindNextFileA(h, &fd));
        FindClose(h);
        return found;
    }

    // The lines of a hostile fixture.
    static std::vector<std::string> fixture_lines(const char *name)
    {
        std::vector<std::string> lines;
        std::string text = read_text_file((std::string(HOSTILE_FIXTURES) + "/" + name).c_str());
        size_t at = 0;
        while (at < text.size()) {
            // Empty lines are skipped, and a last line without a newline still counts because the
            // end of the text stands in for it.
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            if (end > at)
                lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
};

// Every battle of the game folder, started, saved, loaded and saved again:
// the second save is the first, member for member, and loads in its turn.
TEST_F(SaveSets, EveryShippedBattleSavesLoadsAndSavesAgainTheSame)
{
    std::vector<std::string> battles;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("D:\\game\\scenario\\*.nsc", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do
        battles.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    ASSERT_GE(battles.size(), 3u);
    // Without the hook each load runs on into the resumed half-turn, so the second save is taken
    // from a game that was really resumed.
    gLoadEndPhaseHook = nullptr;
    for (const std::string &battle : battles) {
        SCOPED_TRACE(battle);
        install_box_script();
        load_scenario(battle.c_str());
        ASSERT_EQ(fatal_boxes_shown(), 0);
        ASSERT_EQ(save_game_set(save_path("first.sav").c_str()), 0);
        load_game_set(save_path("first.sav").c_str());
        ASSERT_EQ(fatal_boxes_shown(), 0);
        // Saving what was just loaded turns the comparison of files into a test of the load: a
        // value the reader drops would be missing or different in the second set.
        ASSERT_EQ(save_game_set(save_path("again.sav").c_str()), 0);
        install_box_script();
        load_game_set(save_path("again.sav").c_str());
        EXPECT_EQ(fatal_boxes_shown(), 0);
        for (const char *ext : {".saf", ".mhx", ".ldr", ".udt", ".org", ".cps"}) {
            std::string a = read_text_file(save_path((std::string("first") + ext).c_str()).c_str());
            std::string b = read_text_file(save_path((std::string("again") + ext).c_str()).c_str());
            // The state file names its overview picture after the set, so this line differs by
            // design. "overview=first.ovw" is 18 characters long, and so is its replacement.
            if (std::string(ext) == ".saf")
                a.replace(a.find("overview=first.ovw"), 18, "overview=again.ovw");
            // The .cps member may be empty for a battle, so only its equality is checked. For the
            // others an empty text would mean that two unreadable files compare as equal.
            if (std::string(ext) != ".cps") {
                EXPECT_FALSE(a.empty()) << ext;
            }
            EXPECT_EQ(a, b) << ext;
        }
        std::string index = read_text_file(save_path("again.sav").c_str());
        // The label file keeps the scenario's name, not the name of the set: a battle file x.nsc
        // has to give "maplabel=x.mlb" in the index even after two saves.
        std::string stem = battle.substr(0, battle.find('.'));
        EXPECT_NE(index.find("maplabel=" + stem + ".mlb\n"), std::string::npos) << index;
    }
}

TEST_F(SaveSets, ANameSavedTwiceIsListedLoadedAndDeletedWhole)
{
    play_some();
    gUnitDataTable[0].men = 111;
    ASSERT_EQ(save_game_set(save_path("twice.sav").c_str()), 0);
    gUnitDataTable[0].men = 222;
    ASSERT_EQ(save_game_set(save_path("twice.sav").c_str()), 0);
    EXPECT_EQ(listed_games(), (std::vector<std::string>{"twice"}));
    // The exact list proves that the second save left no temporary or second-generation file
    // behind. The overview picture named in the state file is not among the members.
    std::vector<std::string> members = files_named("twice");
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::string>{"twice.cps", "twice.ldr", "twice.mhx", "twice.org", "twice.saf",
                                                 "twice.sav", "twice.udt"}));

    // A number that neither save holds, so that 222 afterwards can only have come from the second
    // save.
    gUnitDataTable[0].men = 5;
    // Cleared so that the name checked below must have been set by the load.
    gSaveGameName[0] = 0;
    load_game_set(save_path("twice.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 222);
    EXPECT_EQ(std::string(gSaveGameName), save_path("twice.sav")) << "Save writes to the loaded set";

    // A set of the earlier two-generation naming goes whole as well.
    write_text(save_path("twice.ud2").c_str(), "x\n");
    // Deleting by name has to take these as well, although no index refers to them.
    write_text(save_path("twice.sa2").c_str(), "x\n");
    delete_saved_game("twice");
    EXPECT_EQ(files_named("twice"), std::vector<std::string>{});
    EXPECT_EQ(listed_games(), std::vector<std::string>{});
}

// Loading another set and saving writes to the loaded set, not the one
// saved before.
TEST_F(SaveSets, SaveAfterALoadWritesTheLoadedSet)
{
    play_some();
    gUnitDataTable[0].men = 1;
    ASSERT_EQ(save_game_set(save_path("alpha.sav").c_str()), 0);
    // Leaves the name of the older set in place. If the load of beta did not replace it, the save
    // further down would put 3 into alpha and leave beta at 2, and both checks at the end would
    // fail.
    strcpy(gSaveGameName, save_path("alpha.sav").c_str());
    gUnitDataTable[0].men = 2;
    ASSERT_EQ(save_game_set(save_path("beta.sav").c_str()), 0);
    load_game_set(save_path("beta.sav").c_str());
    gUnitDataTable[0].men = 3;
    ASSERT_EQ(save_game_set(gSaveGameName), 0);
    load_game_set(save_path("alpha.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 1);
    load_game_set(save_path("beta.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 3);
}

// Index members that name a device, leave the folder or are missing: the
// load is refused with a report and nothing changes; the autosave copies
// no such member.
TEST_F(SaveSets, HostileIndexMembersAreRefused)
{
    play_some();
    // One good set serves all cases: each builds a new index from this one with a single line
    // changed, so the other members it names do exist.
    ASSERT_EQ(save_game_set(save_path("st.sav").c_str()), 0);
    std::string good = read_text_file(save_path("st.sav").c_str());
    std::vector<std::string> cases = fixture_lines("save_set_members.txt");
    // Guards against a fixture that is empty or was read wrongly, with which the loop would pass
    // without testing much.
    ASSERT_GE(cases.size(), 10u);
    // The map member missing, and its line missing.
    cases.push_back("maphex=gone.mhx");
    cases.push_back("maphex=");
    for (const std::string &line : cases) {
        SCOPED_TRACE(line);
        // The key keeps its '=', so the value is simply the rest of the line after key.size()
        // characters.
        std::string key = line.substr(0, line.find('=') + 1);
        size_t at = good.find(key);
        ASSERT_NE(at, std::string::npos);
        // The changed line takes the place of the good line with the same key, and the rest of the
        // index is kept. For the bare "maphex=" case nothing is put in, so the key is absent from
        // the index altogether.
        std::string index = good.substr(0, at) + (line == "maphex=" ? "" : line + "\n") +
                            good.substr(good.find('\n', at) + 1);
        write_text(save_path("bad.sav").c_str(), index);
        // Marker values that are in no saved file. If they are still there after the load, the
        // refusal came before units or turn were touched.
        gUnitDataTable[0].men = 4242;
        CurrentTurn = 17;
        install_box_script();
        load_game_set(save_path("bad.sav").c_str());
        EXPECT_EQ(fatal_boxes_shown(), 1);
        std::string value = line.substr(key.size());
        // The report has to name the offending value, so the player can tell which member is at
        // fault. With no value to show, it names the key.
        EXPECT_EQ(boxes_naming(value.empty() ? key.c_str() : value.c_str()), 1);
        EXPECT_EQ(gUnitDataTable[0].men, 4242);
        EXPECT_EQ(CurrentTurn, 17);
    }

    // A recent set naming a device: its member is not copied, and the
    // game is still saved as the recent set.
    std::string index = good;
    // "savegame=st.saf" is 15 characters. AUX is a reserved device name on Windows, so opening it
    // would reach a device and not a file in the folder.
    index.replace(index.find("savegame=st.saf"), 15, "savegame=aux");
    write_text(save_path("recent.sav").c_str(), index);
    install_box_script();
    gUnitDataTable[0].men = 606;
    // One box and a result of 0 together: the member that can't be copied is reported, but it does
    // not stop the current game from being saved.
    EXPECT_EQ(save_recent_game(), 0);
    EXPECT_EQ(boxes_naming("aux"), 1);
    load_game_set(save_path("recent.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 606);
}

// State values the game cannot be resumed with, or saved again with: the
// load is refused with the reason and nothing changes.
TEST_F(SaveSets, HostileStateValuesAreRefused)
{
    play_some();
    ASSERT_EQ(save_game_set(save_path("st.sav").c_str()), 0);
    std::string state = read_text_file(save_path("st.saf").c_str());
    for (const std::string &line : fixture_lines("state_values.txt")) {
        SCOPED_TRACE(line);
        // Each fixture line holds a replacement "key=value", a tab, and a piece of the reason the
        // report must contain.
        std::string set = line.substr(0, line.find('\t'));
        std::string why = line.substr(line.find('\t') + 1);
        std::string key = set.substr(0, set.find('=') + 1);
        // The newline put in front of both strings makes the key match only at the start of a
        // line, the first line included. The position also fits state unchanged: in "ab=1\nb=2"
        // the key "b=" is found at 5, where its line starts, while a plain search would stop at 1
        // inside "ab=".
        size_t at = ("\n" + state).find("\n" + key);
        ASSERT_NE(at, std::string::npos);
        write_text(save_path("st.saf").c_str(),
                   state.substr(0, at) + set + "\n" + state.substr(state.find('\n', at) + 1));
        // As with the index cases, these markers show whether any of the file reached the game
        // before the value was refused.
        gUnitDataTable[0].men = 4242;
        CurrentTurn = 17;
        install_box_script();
        load_game_set(save_path("st.sav").c_str());
        EXPECT_EQ(boxes_naming(why.c_str()), 1);
        EXPECT_EQ(gUnitDataTable[0].men, 4242);
        EXPECT_EQ(CurrentTurn, 17);
    }
    // The written state itself loads, and saves and loads again.
    write_text(save_path("st.saf").c_str(), state);
    install_box_script();
    load_game_set(save_path("st.sav").c_str());
    EXPECT_EQ(fatal_boxes_shown(), 0);
}

TEST_F(SaveSets, RoundTripOfBattleInProgressKeepsEveryTableAndKey)
{
    play_some();
    // Taken before the save, so the comparison after the load covers the whole tables and not just
    // the few fields set in play_some.
    std::string before = tables_text();
    std::string description = gBattleInfo.description;
    ASSERT_EQ(save_game_set(save_path("my.sav").c_str()), 0);
    EXPECT_EQ(fatal_boxes_shown(), 0);

    // The description went out as three lines of 60, 60 and 10 characters.
    std::string state = read_text_file(save_path("my.saf").c_str());
    // The first and last pieces pin down where the text is split. The middle one is covered by the
    // comparison of the whole description after the load.
    EXPECT_NE(state.find("description=" + description.substr(0, 60) + "\n"), std::string::npos);
    EXPECT_NE(state.find("description=" + description.substr(120) + "\n"), std::string::npos);
    EXPECT_NE(state.find("overview=my.ovw\n"), std::string::npos);
    std::string index = read_text_file(save_path("my.sav").c_str());
    // Members written by the save carry the set's name, while labels, terrain modifiers and map
    // description still point to the scenario's files. The comparison is exact, so a new key or
    // another order in the index has to be changed here too.
    EXPECT_EQ(index,
              "savegame=my.saf\nmaphex=my.mhx\nleader=my.ldr\nunitdata=my.udt\norg=my.org\n"
              "maplabel=ashford.mlb\nterrmod=ashford.tmd\nmapdesc=ashford.mpf\ncampsum=my.cps\n");

    // Another game in between.
    load_scenario("greymoor.nsc");
    CurrentTurn = 1;
    GameOptions.FOW = 0;
    gNumBattleResults = 0;
    strcpy(CampaignName, "other");
    install_box_script();
    // With no hook the load goes through the end of the preceding half-turn and into the saved
    // one, so the turn values below equal those that were saved.
    gLoadEndPhaseHook = nullptr;

    EXPECT_EQ(load_game_set(save_path("my.sav").c_str()), 0);
    EXPECT_EQ(fatal_boxes_shown(), 0);
    // The re-entered half-turn greets its commander; nothing else is shown.
    for (const ShownBox &b : gShownBoxes)
        if (b.text.find("Prepare to issue orders") == std::string::npos)
            ADD_FAILURE() << b.caption << ": " << b.text;
    EXPECT_EQ(tables_text(), before);
    EXPECT_EQ(CurrentTurn, 5);
    EXPECT_EQ(CurrentPart, 0);
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_FIRST_HALF);
    EXPECT_EQ(TimeOfDaySlot, 3);
    EXPECT_EQ(CurrentUnit, 2);
    EXPECT_EQ(GameType, 0);
    EXPECT_EQ(CampaignGame, 1);
    EXPECT_EQ(CampaignBattleNum, 1);
    EXPECT_STREQ(CampaignName, "The Valley Campaign");
    EXPECT_EQ(GameOptions.FOW, 1);
    EXPECT_EQ(GameOptions.LOF, 1);
    EXPECT_EQ(GameOptions.play_level, 2);
    EXPECT_EQ(GameOptions.time_limit, 7);
    // The loaded option must also reach the limit the turn clock works with, not just the options
    // record.
    EXPECT_EQ(TurnTimeLimit, 7);
    EXPECT_EQ(gBattleStats.men_killed[0], 120);
    EXPECT_EQ(gBattleStats.pts_from_VPs[1], 33);
    EXPECT_EQ(CampaignKilled[1], 4000);
    EXPECT_EQ(gBattleInfo.VP[0], 40);
    EXPECT_EQ(OrigVictoryPoints[0], 9);
    EXPECT_EQ(description, gBattleInfo.description);
    EXPECT_STREQ(gBattleInfo.filename, "ashford.scf");
    EXPECT_EQ(gMapDesc.xsize, 30);
    // The list was emptied before the load, so this single entry was brought back by it.
    ASSERT_EQ(gNumBattleResults, 1);
    EXPECT_STREQ(gBattleResultNames[0], "The Ashford Crossing");
    EXPECT_EQ(gBattleResultLevels[0], 2);
    // The flag has to be down again once the load has finished.
    EXPECT_EQ(LoadingGame, 0);
}

// A map changed with the editor's tools and saved as a save set comes back
// hex for hex, with the changed hexes' terrain classes. The save writes
// none of the scenario's own files (labels, terrain modifiers, map
// description): those belong to the editor's save of a scenario.
TEST_F(SaveSets, AnEditedMapLoadsBackWithTheSameTerrain)
{
    // The scenario is loaded again because SetUp loaded it with edit mode off.
    gEditMode = 1;
    load_scenario("ashford.nsc");
    ASSERT_EQ(fatal_boxes_shown(), 0);
    // Gives the edited map a phase and turn from which the saved game can be resumed.
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    CurrentTurn = 1;
    std::string original = tables_text();
    // One editor tool, the hex it is used on, and the feature bit that hex must carry after the
    // load. The tools are called through the same signature and return 1 when they have changed
    // the map.
    struct Edit {
        int (*tool)(int, int, int);
        int x, y, feature;
    } edits[] = {
        {add_woods, 3, 3, TF_WOODS}, {add_city, 8, 6, TF_CITY}, {add_swamp, 12, 9, TF_SWAMP},
        {add_fort, 16, 12, TF_FORT},
    };
    for (const Edit &e : edits)
        ASSERT_EQ(e.tool(e.x, e.y, 1), 1) << e.x << "," << e.y;
    // A changed modifier gives the save something it could write to the scenario's modifier file,
    // which makes the check that no such file appears a real one.
    gTerrMods[5].morale = 7;
    std::string edited = tables_text();
    ASSERT_NE(edited, original);
    // The scenario folder of the test's own holds the scenario's files.
    char own_scenarios[MAX_PATH];
    GetCurrentDirectoryA(sizeof own_scenarios, own_scenarios);
    strcat(own_scenarios, "\\own_scenarios\\");
    CreateDirectoryA(own_scenarios, nullptr);
    // Leftovers of an earlier run are removed, so a file found after the save must have been
    // written by it.
    for (const char *ext : {".mlb", ".tmd", ".mpf"})
        DeleteFileA((std::string(own_scenarios) + "ashford" + ext).c_str());
    // During the save the scenario folder is a private one, so a stray write would land where it
    // can be seen and leave the game's own files alone. It is set back before the next load, which
    // reads the scenario from there.
    strcpy(ScenarioPath, own_scenarios);
    ASSERT_EQ(save_game_set(save_path("edited.sav").c_str()), 0);
    EXPECT_EQ(fatal_boxes_shown(), 0);
    for (const char *ext : {".mlb", ".tmd", ".mpf"})
        EXPECT_EQ(GetFileAttributesA((std::string(own_scenarios) + "ashford" + ext).c_str()),
                  INVALID_FILE_ATTRIBUTES)
            << ext << " written by a save";
    strcpy(ScenarioPath, "D:\\game\\scenario\\");
    std::string index = read_text_file(save_path("edited.sav").c_str());
    EXPECT_NE(index.find("maplabel=ashford.mlb\n"), std::string::npos) << index;
    EXPECT_NE(index.find("mapdesc=ashford.mpf\n"), std::string::npos) << index;

    // Loading the plain scenario clears the edits from memory, so the features found afterwards
    // must come from the saved map member.
    load_scenario("ashford.nsc");
    ASSERT_EQ(tables_text(), original) << "the scenario's own map is unchanged";
    install_box_script();
    EXPECT_EQ(load_game_set(save_path("edited.sav").c_str()), 0);
    EXPECT_EQ(fatal_boxes_shown(), 0);
    for (const ShownBox &b : gShownBoxes)
        if (b.text.find("Prepare to issue orders") == std::string::npos)
            ADD_FAILURE() << b.caption << ": " << b.text;
    for (const Edit &e : edits)
        EXPECT_NE(gWorld[e.x][e.y].features & e.feature, 0) << e.x << "," << e.y;
    EXPECT_EQ(gMapDesc.xsize, 30);
    EXPECT_GT(gNumLabels, 0);
    gEditMode = 0;
}

TEST_F(SaveSets, LoadReentersTheSavedHalfTurnAndKeepsTheSlotValid)
{
    // A load steps back one half-turn and then ends it, which brings play into the saved half.
    // From turn 5, part 0, slot 3 the hook sees turn 4, slot 2, second half. With slot 0 the step
    // back wraps to the last slot instead of -1. From part 1 turn and slot stay the same and only
    // the half changes.
    struct Case {
        int part, slot, want_turn, want_slot, want_phase;
    } cases[] = {
        {0, 3, 4, 2, PHASE_BATTLE_SECOND_HALF},
        {0, 0, 4, gNumTurnSlots - 1, PHASE_BATTLE_SECOND_HALF},
        {1, 3, 5, 3, PHASE_BATTLE_FIRST_HALF},
    };
    // With a single slot the wrap from 0 would give 0 again and prove nothing.
    ASSERT_GT(gNumTurnSlots, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part * 100 + c.slot);
        // Repeated for each case, because the load of the previous case has moved the turn
        // globals.
        play_some();
        CurrentPart = c.part;
        TimeOfDaySlot = c.slot;
        CurrentPlayer = c.part;
        ASSERT_EQ(save_game_set(save_path("half.sav").c_str()), 0);
        // Cleared after the save, so the expected count of 1 belongs to this load alone.
        gAt = {};
        load_game_set(save_path("half.sav").c_str());
        ASSERT_EQ(gAt.calls, 1);
        EXPECT_EQ(gAt.turn, c.want_turn);
        EXPECT_EQ(gAt.slot, c.want_slot);
        EXPECT_GE(gAt.slot, 0);
        EXPECT_EQ(gAt.phase, c.want_phase);
        // The half being ended is the opposite of the saved one, so part 0 gives 1 and part 1
        // gives 0.
        EXPECT_EQ(gAt.part, 1 - c.part);
    }
}

TEST_F(SaveSets, NamesWithDotsKeepTheirOwnMembers)
{
    play_some();
    gUnitDataTable[0].men = 111;
    ASSERT_EQ(save_game_set(save_path("my.sav").c_str()), 0);
    gUnitDataTable[0].men = 222;
    ASSERT_EQ(save_game_set(save_path("my.v2.sav").c_str()), 0);
    // Only the last extension is replaced. If the name were cut at its first dot, both sets would
    // use my.udt and the second save would destroy the first one's units.
    EXPECT_NE(read_text_file(save_path("my.v2.sav").c_str()).find("unitdata=my.v2.udt\n"), std::string::npos);
    load_game_set(save_path("my.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 111);
    load_game_set(save_path("my.v2.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 222);
}

TEST_F(SaveSets, AFailedWriteNeverLosesThePreviousSave)
{
    play_some();
    gUnitDataTable[0].men = 111;
    ASSERT_EQ(save_game_set(save_path("keep.sav").c_str()), 0);
    // Taken while the globals match the saved set, and before the seam is installed.
    std::string good = tables_text();
    std::string good_index = read_text_file(save_path("keep.sav").c_str());

    // How many creates and closes one save makes.
    gWriteCalls = 0;
    // No call has number -1, so this save succeeds and only the steps are counted.
    gFailAt = -1;
    gFileWriteSeam = failing_seam;
    ASSERT_EQ(save_game_set(save_path("count.sav").c_str()), 0);
    int writes = gWriteCalls;
    ASSERT_GE(writes, 12);

    // Two kinds of trouble for each step: a single failure at step n with later steps working, and
    // a folder that takes nothing more from step n on. The second kind matters because putting the
    // old files back may itself need steps that now fail.
    for (int full = 0; full < 2; full++)
        for (int n = 1; n <= writes; n++) {
            SCOPED_TRACE((full ? "full folder from write " : "write ") + std::to_string(n));
            // If any part of the failed save were to replace the old set, 999 would come back
            // instead of 111.
            gUnitDataTable[0].men = 999;
            gWriteCalls = 0;
            gFailAt = full ? 0 : n;
            gFailFrom = full ? n : 0;
            gFileWriteSeam = failing_seam;
            install_box_script();
            EXPECT_EQ(save_game_set(save_path("keep.sav").c_str()), -1);
            // Removed before the checks, so that nothing written while comparing is made to fail.
            gFileWriteSeam = nullptr;
            EXPECT_GE(fatal_boxes_shown(), 1) << "a failed save says so";
            // The index holds only names, which are the same for each save under this name. It
            // shows that the index survived, while the load and the table text below show that the
            // old contents did.
            EXPECT_EQ(read_text_file(save_path("keep.sav").c_str()), good_index);
            load_game_set(save_path("keep.sav").c_str());
            EXPECT_EQ(gUnitDataTable[0].men, 111);
            EXPECT_EQ(tables_text(), good);
        }
    gFailFrom = 0;

    // A real folder that cannot take the members.
    strcpy(SaveGamePath, (saves_folder() + "missing\\").c_str());
    install_box_script();
    EXPECT_EQ(save_game_set(save_path("keep.sav").c_str()), -1);
    EXPECT_GE(fatal_boxes_shown(), 1);
    strcpy(SaveGamePath, saves_folder().c_str());
    EXPECT_EQ(read_text_file(save_path("keep.sav").c_str()), good_index);
    load_game_set(save_path("keep.sav").c_str());
    EXPECT_EQ(tables_text(), good);

    // A good save afterwards replaces it, and the older members go.
    gUnitDataTable[0].men = 555;
    ASSERT_EQ(save_game_set(save_path("keep.sav").c_str()), 0);
    EXPECT_EQ(read_text_file(save_path("keep.sav").c_str()), good_index);
    // These are the names of the intermediate files. One left behind would mean that the
    // replacement was not completed.
    for (const char *left : {"keep.udt.new", "keep.udt.old", "keep.sav.new", "keep.sav.old"})
        EXPECT_EQ(GetFileAttributesA(save_path(left).c_str()), INVALID_FILE_ATTRIBUTES) << left;
    load_game_set(save_path("keep.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 555);
}

TEST_F(SaveSets, AutosaveKeepsThePreviousPhaseAsOld)
{
    DeleteFileA(save_path("recent.sav").c_str());
    DeleteFileA(save_path("old.sav").c_str());
    play_some();
    // The three saves use 101, 202 and 303, so each generation can be told by its number: after
    // the third, recent holds 303, old holds 202, and 101 is gone.
    gUnitDataTable[0].men = 101;
    ASSERT_EQ(save_recent_game(), 0);
    EXPECT_NE(GetFileAttributesA(save_path("recent.sav").c_str()), INVALID_FILE_ATTRIBUTES);
    // The first autosave has no earlier recent set to pass on, so no old set may appear.
    EXPECT_EQ(GetFileAttributesA(save_path("old.sav").c_str()), INVALID_FILE_ATTRIBUTES);
    gUnitDataTable[0].men = 202;
    ASSERT_EQ(save_recent_game(), 0);
    gUnitDataTable[0].men = 303;
    ASSERT_EQ(save_recent_game(), 0);

    std::string old_index = read_text_file(save_path("old.sav").c_str());
    EXPECT_NE(old_index.find("maplabel=ashford.mlb\n"), std::string::npos);
    // The members of the old set must carry its own name. If they still pointed to recent files,
    // the next autosave would change the old set as well.
    for (const char *key : {"savegame=old.", "unitdata=old.", "campsum=old."})
        EXPECT_NE(old_index.find(key), std::string::npos) << key;
    load_game_set(save_path("old.sav").c_str());
    EXPECT_EQ(fatal_boxes_shown(), 0);
    EXPECT_EQ(gUnitDataTable[0].men, 202);
    EXPECT_EQ(gNumBattleResults, 1);
    load_game_set(save_path("recent.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 303);
    EXPECT_STREQ(gSaveGameName, "") << "Save asks for a name after loading an automatic save";

    // The copied state file names the copied picture.
    std::string state_name = old_index.substr(9, old_index.find('\n') - 9);
    std::string state = read_text_file(save_path(state_name.c_str()).c_str());
    EXPECT_NE(state.find("overview=old."), std::string::npos);

    // A rotation that cannot write keeps both sets as they were.
    gWriteCalls = 0;
    // Fails the third step, in the middle of the work, so there is something to undo.
    gFailAt = 3;
    gFileWriteSeam = failing_seam;
    gUnitDataTable[0].men = 404;
    EXPECT_EQ(save_recent_game(), -1);
    gFileWriteSeam = nullptr;
    load_game_set(save_path("old.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 202);
    load_game_set(save_path("recent.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 303);

    // Both stay in the load list after every rotation.
    for (int round = 0; round < 2; round++) {
        // The list is read before each save, so the second round looks at the result of the first
        // round's rotation. After two saves of 505 the old set holds 505 too, which is checked
        // after the loop.
        std::vector<std::string> listed = listed_games();
        for (const char *name : {"old", "recent"})
            EXPECT_EQ(std::count(listed.begin(), listed.end(), name), 1) << name;
        gUnitDataTable[0].men = 505;
        ASSERT_EQ(save_recent_game(), 0);
    }
    load_game_set(save_path("old.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 505);
}

// An autosave that fails at any create, close or placing of a file keeps
// both sets as they were (the members that the old set takes by a move go
// back to the recent set), and leaves no temporary or second name behind.
TEST_F(SaveSets, AFailedAutosaveKeepsBothSetsAtEveryStep)
{
    play_some();
    gUnitDataTable[0].men = 101;
    ASSERT_EQ(save_recent_game(), 0);

    // How many creates, closes and placings one autosave with a recent set
    // before it makes.
    gUnitDataTable[0].men = 202;
    // Counted on the second autosave, because the first had no recent set to turn into the old one
    // and did less work.
    gWriteCalls = 0;
    gFailAt = -1;
    gFileWriteSeam = failing_seam;
    ASSERT_EQ(save_recent_game(), 0);
    gFileWriteSeam = nullptr;
    int writes = gWriteCalls;
    ASSERT_GE(writes, 20);
    gUnitDataTable[0].men = 303;
    ASSERT_EQ(save_recent_game(), 0);
    std::string old_text = read_text_file(save_path("old.udt").c_str());
    std::string recent_text = read_text_file(save_path("recent.udt").c_str());
    // If both generations had the same text, a mix-up between them could not be noticed below.
    ASSERT_NE(old_text, recent_text);

    // Each failed round has to leave the sets exactly as it found them, since the next round
    // starts from the same files and expects the same texts.
    for (int n = 1; n <= writes; n++) {
        SCOPED_TRACE("write " + std::to_string(n));
        gUnitDataTable[0].men = 999;
        gWriteCalls = 0;
        gFailAt = n;
        gFileWriteSeam = failing_seam;
        install_box_script();
        EXPECT_EQ(save_recent_game(), -1);
        gFileWriteSeam = nullptr;
        EXPECT_GE(fatal_boxes_shown(), 1) << "a failed save says so";
        EXPECT_EQ(read_text_file(save_path("old.udt").c_str()), old_text);
        EXPECT_EQ(read_text_file(save_path("recent.udt").c_str()), recent_text);
        // The size test comes first because the empty prefix also lists "." and "..". For those
        // size() - 4 would wrap round to a huge position and substr would throw.
        for (const std::string &f : files_named(""))
            EXPECT_TRUE(f.size() < 4 || (f.substr(f.size() - 4) != ".new" && f.substr(f.size() - 4) != ".old")) << f;
        load_game_set(save_path("old.sav").c_str());
        EXPECT_EQ(gUnitDataTable[0].men, 202);
        load_game_set(save_path("recent.sav").c_str());
        EXPECT_EQ(gUnitDataTable[0].men, 303);
    }
    // A good autosave afterwards: the old set is the recent one before it.
    gUnitDataTable[0].men = 404;
    ASSERT_EQ(save_recent_game(), 0);
    // Compared as file text: the old set's units must be, byte for byte, what the recent set held
    // before this autosave.
    EXPECT_EQ(read_text_file(save_path("old.udt").c_str()), recent_text);
    load_game_set(save_path("old.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 303);
    load_game_set(save_path("recent.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 404);
}

// The end of a phase's autosave on its own thread: the set holds the game
// as it was when the save was asked for, byte for byte what the game's
// thread writes, and every use of the save folder waits for it.
TEST_F(SaveSets, AutosaveOnItsOwnThreadWritesTheGameAsItWas)
{
    const char *const members[] = {"recent.sav", "recent.saf", "recent.mhx", "recent.ldr",
                                   "recent.udt", "recent.org", "recent.cps"};
    // Reads the whole recent set in a fixed order, so that two moments can be compared with a
    // single test.
    auto member_texts = [&]() {
        std::vector<std::string> texts;
        for (const char *m : members)
            texts.push_back(read_text_file(save_path(m).c_str()));
        return texts;
    };
    play_some();
    gUnitDataTable[0].men = 101;
    ASSERT_EQ(save_recent_game(), 0);
    gAutosaveOnItsOwnThread = 1;
    // The number the save has to contain. It is set before the start, because the game is captured
    // when the save is asked for.
    gUnitDataTable[0].men = 202;
    start_recent_game_save();
    gUnitDataTable[0].men = 303;   // the game goes on while it is written
    // Changes to the organisation and the map as well, so that a writer reading live tables, and
    // not a copy, would be noticed in more than one member.
    gOrgTable[0].men += 5;
    gWorld[0][0].height += 7;
    EXPECT_EQ(finish_recent_game_save(), 0);
    EXPECT_EQ(finish_recent_game_save(), 0) << "nothing left to wait for";
    std::vector<std::string> written = member_texts();
    gAutosaveOnItsOwnThread = 0;
    // Puts the game back exactly as it was at the start call, so the save on the game's own thread
    // gives the text the other thread should have written.
    gUnitDataTable[0].men = 202;
    gOrgTable[0].men -= 5;
    gWorld[0][0].height -= 7;
    ASSERT_EQ(save_recent_game(), 0);
    EXPECT_EQ(member_texts(), written);

    // A load right after the start waits for the files.
    gAutosaveOnItsOwnThread = 1;
    gUnitDataTable[0].men = 404;
    start_recent_game_save();
    // A load that did not wait could read the earlier files or half-written ones. The 404 shows
    // that it waited, and that it took the captured number and not this one.
    gUnitDataTable[0].men = 505;
    load_game_set(save_path("recent.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 404);
    load_game_set(save_path("old.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 202);
    EXPECT_EQ(fatal_boxes_shown(), 0);

    // A failure on that thread is reported on the game's, when it is seen
    // to have ended or at the next wait, and both sets stay as they were.
    std::string old_units = read_text_file(save_path("old.udt").c_str());
    std::string recent_units = read_text_file(save_path("recent.udt").c_str());
    // A directory with the name of the temporary units file keeps a file from being created under
    // that name, which gives the writing thread a real failure.
    std::string blocker = save_path("recent.udt.new");
    ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
    for (bool poll : {true, false}) {
        SCOPED_TRACE(poll ? "seen ended" : "at the next wait");
        install_box_script();
        gUnitDataTable[0].men = 606;
        start_recent_game_save();
        // Gives the thread time to reach the failure. A box shown from there would be counted by
        // now, but the report has to wait for a call made on the game's thread.
        Sleep(300);
        EXPECT_EQ(fatal_boxes_shown(), 0) << "no box from the writing thread";
        if (poll) {
            // Polls for up to 1000 times 5 ms, about five seconds, and stops as soon as the report
            // appears.
            for (int i = 0; i < 1000 && fatal_boxes_shown() == 0; i++) {
                report_finished_recent_game_save();
                Sleep(5);
            }
        } else {
            EXPECT_EQ(finish_recent_game_save(), -1);
        }
        // Exactly one box in both cases: the failure is neither lost nor reported twice.
        ASSERT_EQ(fatal_boxes_shown(), 1);
        EXPECT_NE(gShownBoxes[0].text.find("File problems"), std::string::npos);
        EXPECT_NE(gShownBoxes[0].text.find("recent.udt.new"), std::string::npos);
        EXPECT_EQ(read_text_file(save_path("old.udt").c_str()), old_units);
        EXPECT_EQ(read_text_file(save_path("recent.udt").c_str()), recent_units);
        // The blocking directory matches the prefix too and is excepted. Any other .new name would
        // be a leftover of the failed save.
        for (const std::string &f : files_named("recent"))
            EXPECT_TRUE(f == "recent.udt.new" || f.size() < 4 || f.substr(f.size() - 4) != ".new") << f;
    }
    // Needed here, because empty_saves_folder deletes files only and the directory would block the
    // autosaves of later tests.
    RemoveDirectoryA(blocker.c_str());
    gAutosaveOnItsOwnThread = 0;
}

TEST_F(SaveSets, BugSaveKeepsToItsOwnName)
{
    play_some();
    gUnitDataTable[0].men = 77;
    strcpy(gSaveGameName, save_path("mine.sav").c_str());
    ASSERT_EQ(save_game_set(gSaveGameName), 0);
    // Different from the 77 in the player's set, so the two loads below show that the bug save
    // went to its own files and left the current set alone.
    gUnitDataTable[0].men = 88;
    EXPECT_EQ(save_bug_game(), 0);
    load_game_set(save_path("bugsave.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 88);
    load_game_set(save_path("mine.sav").c_str());
    EXPECT_EQ(gUnitDataTable[0].men, 77);

    // The player's own save named bugsave.sav is never written over.
    strcpy(gSaveGameName, save_path("bugsave.sav").c_str());
    std::string index = read_text_file(gSaveGameName);
    // Both possible names of the units member are read together, so a change to either would show.
    std::string units = read_text_file(save_path("bugsave.udt").c_str()) +
                        read_text_file(save_path("bugsave.ud2").c_str());
    gUnitDataTable[0].men = 99;
    // Refused because the current game has the very name that the bug save would write to.
    EXPECT_EQ(save_bug_game(), -1);
    EXPECT_EQ(read_text_file(gSaveGameName), index);
    EXPECT_EQ(read_text_file(save_path("bugsave.udt").c_str()) + read_text_file(save_path("bugsave.ud2").c_str()),
              units);
    // A damaged count is not walked.
    gSaveGameName[0] = 0;
    int n = gNumUnits;
    // Five more units than the table has room for: writing that many would read past its end, so
    // the save has to stop before it starts. The true count is put back right after the call.
    gNumUnits = gUnitTableRoom + 5;
    EXPECT_EQ(save_bug_game(), -1);
    gNumUnits = n;
}

TEST_F(SaveSets, StateFileLinesAndRefusals)
{
    play_some();
    ASSERT_EQ(save_game_set(save_path("st.sav").c_str()), 0);
    std::string state = read_text_file(save_path("st.saf").c_str());
    // A blank line and an unknown key are passed over; no "gametype=".
    size_t g = state.find("gametype=");
    ASSERT_NE(g, std::string::npos);
    // The text before the key ends with a newline, so the added one makes a blank line. The
    // unknown key then takes the place of the game type line.
    std::string edited = state.substr(0, g) + "\nnosuchkey=1\n" + state.substr(state.find('\n', g) + 1);
    write_text(save_path("st.saf").c_str(), edited);
    // With the key gone the type follows from these two: the human side is also the first player,
    // and the result is 0.
    HumanSide = 0;
    gBattleInfo.first_player = 0;
    install_box_script();
    load_game_set(save_path("st.sav").c_str());
    EXPECT_EQ(fatal_boxes_shown(), 0);
    EXPECT_EQ(GameType, 0);   // 6 after the reset, then by the first player

    // A damaged value: refused before anything changes.
    size_t p = edited.find("currentplayer=");
    // The tests use sides 0 and 1, so 7 can't be a side to move. The rest of the file is kept, so
    // the report must be about this value.
    write_text(save_path("st.saf").c_str(),
               edited.substr(0, p) + "currentplayer=7\n" + edited.substr(edited.find('\n', p) + 1));
    gUnitDataTable[0].men = 4242;
    CurrentTurn = 17;
    install_box_script();
    load_game_set(save_path("st.sav").c_str());
    EXPECT_EQ(boxes_naming("side to move"), 1);
    EXPECT_EQ(gUnitDataTable[0].men, 4242);
    EXPECT_EQ(CurrentTurn, 17);

    // A missing index: the game's message, nothing else.
    install_box_script();
    load_game_set(save_path("nosuch.sav").c_str());
    // The exact count shows that a file that isn't there ends the load with this single message
    // and no further reports.
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(gShownBoxes[0].text, "File not Found");
    EXPECT_EQ(gUnitDataTable[0].men, 4242);

    // An index whose member is a path out of the folder is refused whole.
    write_text(save_path("bad.sav").c_str(), "savegame=..\\st.saf\nleader=st.ldr\nunitdata=st.udt\norg=st.org\n");
    install_box_script();
    load_game_set(save_path("bad.sav").c_str());
    EXPECT_EQ(boxes_naming("..\\st.saf"), 1);
    EXPECT_EQ(gUnitDataTable[0].men, 4242);
}

}  // namespace
