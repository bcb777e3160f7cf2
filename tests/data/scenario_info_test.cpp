/*
 * Exercises the scenario readers, the folder listing, the turn calendar and the computer
 * opponent's preferences by writing small input files or setting globals and then checking the
 * results. The scenario tests read into a BattleInfo owned by the fixture, with ScenarioPath
 * naming the folder for briefings and listings. Relative names depend on the current folder, so
 * several tests check that a call leaves it as it was. Tests that change ScenarioList or
 * gNumTurnSlots put the old value back, because later tests in the same process see the same
 * globals.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "ai/aiprefs.h"
#include "data/calendar.h"
#include "data/scenario_info.h"
#include "data/turn_time.h"
#include "data_test_util.h"

namespace {

std::string current_folder()
{
    char buf[MAX_PATH];
    GetCurrentDirectoryA(sizeof buf, buf);
    return buf;
}

class ScenarioInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        // The result is ignored because the folder may remain from an earlier test, in which case
        // the call fails harmlessly.
        CreateDirectoryA("scen", nullptr);
        strcpy(ScenarioPath, "scen\\");
        // Must come before the memset, which would wipe the only pointer to the buffer. In a new
        // fixture the pointer is null and free() does nothing.
        free(info.text_buffer);
        memset(&info, 0, sizeof info);
    }
    void TearDown() override
    {
        free(info.text_buffer);
        info.text_buffer = nullptr;
    }
    // Owns text_buffer: it is released with free(), so anything stored there must come from
    // malloc() or a relative of it.
    BattleInfo info{};
};

TEST_F(ScenarioInfo, FullReaderTakesEveryKey)
{
    // The briefing goes into the scenario folder because text= names are looked up there, while
    // a.scf is opened by the path passed to the reader. The last two lines of a.scf check key
    // matching: a capital F or a blank before the equals sign makes the line no key, otherwise
    // they would replace a.scf and level 3.
    write_text("scen\\brief.txt", "Line one\nLine two\n");
    write_text("a.scf",
               "filename=a.scf\n"
               "full_filename=The Battle of A\n"
               "description=red\n"
               "description=blue\n"
               "text=brief.txt\n"
               "first_player=1\nlevel=3\nf_historical=1\n"
               "supply=1,200\nmorale=350\nVP=1 2,5\n"
               "fmonth=6\nfday=1\nfyear=2\nftime=3\n"
               "lmonth=6\nlday=2\nlyear=2\nltime=14\n"
               "r_leader_name=R. Lee\nu_leader_name=G. Meade\n"
               "r_leader_gfx_id=7\nu_leader_gfx_id=8\n"
               "Filename=ignored\n"
               "level =9\n");
    ASSERT_EQ(read_battle_info(&info, "a.scf"), 0);
    EXPECT_STREQ(info.filename, "a.scf");   // without its line break
    EXPECT_STREQ(info.full_filename, "The Battle of A");
    // Description lines are joined with nothing between them.
    EXPECT_STREQ(info.description, "redblue");
    EXPECT_STREQ(info.text, "brief.txt");
    ASSERT_NE(info.text_buffer, nullptr);
    EXPECT_STREQ(info.text_buffer, "Line one\nLine two\n");
    EXPECT_EQ(info.first_player, 1);
    EXPECT_EQ(info.level, 3);
    EXPECT_EQ(info.f_historical, 1);
    // The comma separates the two sides, so "1,200" is 1 and 200, not twelve hundred. "350"
    // without a comma leaves the second value 0, and in "1 2,5" the blank is skipped, giving 12
    // and 5.
    EXPECT_EQ(info.supply[0], 1);
    EXPECT_EQ(info.supply[1], 200);
    EXPECT_EQ(info.morale[0], 350);
    EXPECT_EQ(info.morale[1], 0);
    EXPECT_EQ(info.VP[0], 12);
    EXPECT_EQ(info.VP[1], 5);
    EXPECT_EQ(info.first_date.month, 6);
    EXPECT_EQ(info.first_date.time_slot, 3);
    EXPECT_EQ(info.last_date.day, 2);
    EXPECT_EQ(info.last_date.time_slot, 14);
    EXPECT_STREQ(info.r_leader_name, "R. Lee");
    EXPECT_STREQ(info.u_leader_name, "G. Meade");
    EXPECT_EQ(info.r_leader_gfx_id, 7);
    EXPECT_EQ(info.u_leader_gfx_id, 8);
    EXPECT_EQ(fatal_boxes_shown(), 0);
}

// Separates two groups of fields. Dates, level and supply keep their old values when the file has
// no line for them, while the description, leader name and leader picture id are cleared on every
// read. Without that clearing the description here would come out as "oldred blue".
TEST_F(ScenarioInfo, ValuesWithoutLinesKeepTheirEarlierContent)
{
    info.first_date.day = 9;
    info.level = 2;
    info.supply[1] = 77;
    strcpy(info.description, "old");
    strcpy(info.r_leader_name, "old");
    info.r_leader_gfx_id = 5;
    write_text("b.scf", "description=red \ndescription=blue\n");
    ASSERT_EQ(read_battle_info(&info, "b.scf"), 0);
    EXPECT_EQ(info.first_date.day, 9);
    EXPECT_EQ(info.level, 2);
    EXPECT_EQ(info.supply[1], 77);
    EXPECT_STREQ(info.description, "red blue");
    EXPECT_STREQ(info.r_leader_name, "");
    EXPECT_EQ(info.r_leader_gfx_id, 0);
}

TEST_F(ScenarioInfo, OverlongTextsAreCutToTheirFields)
{
    std::string scf = "filename=" + std::string(40, 'f') + "\nfull_filename=" + std::string(80, 'g') +
                      "\ntext=" + std::string(30, 't') + "\nr_leader_name=" + std::string(60, 'r') + "\n";
    // Ten lines of 400 characters are appended to one field, so the cut has to allow for what
    // earlier lines already used, not just for the length of one line.
    for (int i = 0; i < 10; i++)
        scf += "description=" + std::string(400, 'd') + "\n";
    write_text("c.scf", scf);
    // The short reader is used because it does not try to open the briefing, whose name here
    // belongs to no file.
    ASSERT_EQ(read_battle_info_short(&info, "c.scf"), 0);
    EXPECT_EQ(strlen(info.filename), sizeof info.filename - 1);
    EXPECT_EQ(strlen(info.full_filename), sizeof info.full_filename - 1);
    EXPECT_EQ(strlen(info.text), sizeof info.text - 1);
    EXPECT_EQ(strlen(info.r_leader_name), sizeof info.r_leader_name - 1);
    EXPECT_EQ(strlen(info.description), sizeof info.description - 1);
}

// The short reader keeps the briefing's name but does not load it, although the file exists, and
// it passes over level and dates. The f_historical flag is still read.
TEST_F(ScenarioInfo, ShortReaderSkipsRulesValuesAndTheBriefing)
{
    write_text("scen\\brief.txt", "text\n");
    write_text("d.scf", "full_filename=D\nlevel=3\nfday=4\ntext=brief.txt\nf_historical=1\n");
    ASSERT_EQ(read_battle_info_short(&info, "d.scf"), 0);
    EXPECT_STREQ(info.full_filename, "D");
    EXPECT_STREQ(info.text, "brief.txt");
    EXPECT_EQ(info.text_buffer, nullptr);
    EXPECT_EQ(info.level, 0);
    EXPECT_EQ(info.first_date.day, 0);
    EXPECT_EQ(info.f_historical, 1);
}

TEST_F(ScenarioInfo, MissingFilesAreReportedAndLeaveTheRecord)
{
    // Preset to show that a file that cannot be opened is noticed before any field is cleared.
    strcpy(info.full_filename, "kept");
    EXPECT_EQ(read_battle_info(&info, "none.scf"), -1);
    EXPECT_STREQ(info.full_filename, "kept");
    EXPECT_EQ(boxes_naming("none.scf"), 1);

    // A missing briefing: the folder is restored before the report.
    std::string before = current_folder();
    // Allocated with malloc() because a successful read replaces this buffer and the fixture frees
    // what is left. The failed read must keep it, the later good one must swap it for the new
    // text.
    info.text_buffer = static_cast<char *>(malloc(4));
    strcpy(info.text_buffer, "old");
    EXPECT_EQ(read_battle_text(&info, "absent.txt"), -1);
    EXPECT_EQ(current_folder(), before);
    EXPECT_STREQ(info.text_buffer, "old");
    EXPECT_EQ(boxes_naming("absent.txt"), 1);
    // The report's files land in the test's folder, not the scenario folder.
    EXPECT_EQ(GetFileAttributesA("scen\\bugsave.sav"), INVALID_FILE_ATTRIBUTES);

    write_text("scen\\brief.txt", "new\n");
    EXPECT_EQ(read_battle_text(&info, "brief.txt"), 0);
    EXPECT_EQ(current_folder(), before);
    EXPECT_STREQ(info.text_buffer, "new\n");
}

// The briefing named by "text=" keeps to the folder rule of the other
// names: nothing outside the scenario folder, no device.
TEST_F(ScenarioInfo, BriefingNamesThatLeaveTheFolderAreRefused)
{
    // This file really exists one level above the scenario folder, so a null buffer shows that the
    // name was refused, not that the file was missing.
    write_text("outside.txt", "not for the game\n");
    // Pairs a fixture file with the briefing name it contains. On Windows nul.txt still means the
    // NUL device, despite the extension.
    const char *cases[][2] = {{"/text_outside.scf", "..\\outside.txt"}, {"/text_device.scf", "nul.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        // Returns 0 even so: a refused briefing is reported and leaves text_buffer null, but the
        // rest of the record counts as read.
        ASSERT_EQ(read_battle_info(&info, (std::string(HOSTILE_FIXTURES) + c[0]).c_str()), 0);
        EXPECT_EQ(info.text_buffer, nullptr);
        EXPECT_EQ(boxes_naming((std::string("FILE: (") + c[1] + ")").c_str()), 1);
    }
}

// A scenario folder of its own, emptied of earlier runs' listings.
void fresh_folder(const char *name)
{
    CreateDirectoryA(name, nullptr);
    WIN32_FIND_DATAA fd;
    std::string pattern = std::string(name) + "\\*.scf";
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        // FindFirstFileA has already filled fd with the first match, so the body runs before
        // FindNextFileA. Folders are passed over because DeleteFileA cannot remove them, and the
        // listing test creates one that matches the pattern.
        do
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((std::string(name) + "\\" + fd.cFileName).c_str());
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    snprintf(ScenarioPath, sizeof ScenarioPath, "%s\\", name);
}

TEST_F(ScenarioInfo, ListingTakesScfFilesButNotFolders)
{
    fresh_folder("list1");
    write_text("list1\\one.scf", "full_filename=One\n");
    write_text("list1\\two.scf", "full_filename=Two\n");
    write_text("list1\\other.txt", "full_filename=Other\n");
    // Its name matches the .scf ending, so only its directory attribute can keep it out of the
    // count of 2.
    CreateDirectoryA("list1\\folder.scf", nullptr);
    std::string before = current_folder();
    int n = list_scenario_files();
    EXPECT_EQ(current_folder(), before);
    ASSERT_EQ(n, 2);
    std::string names = std::string(ScenarioList[0].full_filename) + ScenarioList[1].full_filename;
    // Either order is accepted, because the order in which files are found is up to the file
    // system.
    EXPECT_TRUE(names == "OneTwo" || names == "TwoOne") << names;
}

TEST_F(ScenarioInfo, ListingStopsAtTheRoomOfTheList)
{
    fresh_folder("list2");
    for (int i = 0; i < 5; i++)
        write_text(("list2\\s" + std::to_string(i) + ".scf").c_str(), "full_filename=S\n");
    BattleInfo *saved = ScenarioList;
    int saved_room = gScenarioListRoom;
    BattleInfo small[3] = {};
    // The pointer and the room must be changed together, as the room is what stops the listing
    // from writing past the array. Both are restored below, since small lives on the stack and the
    // global would dangle after the test. The check in between is an EXPECT so that a failure
    // cannot skip the restoring.
    ScenarioList = small;
    gScenarioListRoom = 3;
    EXPECT_EQ(list_scenario_files(), 3);
    ScenarioList = saved;
    gScenarioListRoom = saved_room;
}

// ---- calendar ----------------------------------------------------------

class Calendar : public ::testing::Test {
protected:
    // Only the slot count is saved. A test that relies on gBattleInfo.first_date has to set it
    // itself.
    void SetUp() override { saved_slots = gNumTurnSlots; }
    void TearDown() override { gNumTurnSlots = saved_slots; }
    int saved_slots = 0;
};

// Months, days and slots count from 0, so date(0, 30, 0, 16) is the 31st day of the first month.
TurnDate date(int month, int day, int year, int slot)
{
    return TurnDate{month, day, year, slot};
}

bool same(const TurnDate &a, const TurnDate &b)
{
    return a.month == b.month && a.day == b.day && a.year == b.year && a.time_slot == b.time_slot;
}

TEST_F(Calendar, TurnsOfABattleAndTheirDates)
{
    gNumTurnSlots = 4;
    TurnDate start = date(6, 0, 2, 0);
    // One day of 4 slots plus 3 slots makes 7 steps, and the start itself is turn 1, hence 8. An
    // end before the start gives -1.
    EXPECT_EQ(date_to_turn(start, date(6, 1, 2, 3)), 8);
    EXPECT_EQ(date_to_turn(start, start), 1);
    EXPECT_EQ(date_to_turn(date(6, 1, 2, 0), date(6, 0, 2, 3)), -1);
    gBattleInfo.first_date = start;
    TurnDate d;
    // Turn 5 lies 4 slots after the start, which is slot 0 of the next day. Turn 0 is held at the
    // start date. Unlike date_to_turn(), this function takes the start from
    // gBattleInfo.first_date.
    EXPECT_TRUE(same(*turn_to_date(&d, 5), date(6, 1, 2, 0)));
    EXPECT_TRUE(same(*turn_to_date(&d, 0), start));
    // Inverse of each other from the start on, across months and years.
    gBattleInfo.first_date = date(11, 29, 1, 2);
    // From day 29, slot 2 of the last month, turn 3 opens day 30 and turn 7 is already day 0 of
    // month 0 in year 2, so the loop crosses both boundaries early.
    for (int turn = 1; turn < 40; turn++) {
        turn_to_date(&d, turn);
        EXPECT_EQ(date_to_turn(gBattleInfo.first_date, d), turn);
    }
}

TEST_F(Calendar, NextSlotRollsOverDaysMonthsAndYears)
{
    // Slots run from 0 to 16, so the first three cases start on the last slot of a month's last
    // day. The second also ends the year, the third expects 28 days in month 1 of year 3, and the
    // last stays within its day.
    gNumTurnSlots = 17;
    struct Case {
        TurnDate from, to;
    } cases[] = {
        {date(0, 30, 0, 16), date(1, 0, 0, 0)},
        {date(11, 30, 1, 16), date(0, 0, 2, 0)},
        {date(1, 27, 3, 16), date(2, 0, 3, 0)},
        {date(5, 3, 2, 4), date(5, 3, 2, 5)},
    };
    for (const Case &c : cases) {
        TurnDate out;
        next_turn_slot(&out, c.from);
        EXPECT_TRUE(same(out, c.to)) << out.month << " " << out.day << " " << out.year << " " << out.time_slot;
    }
}

TEST_F(Calendar, TableWithoutSlotsIsRefused)
{
    install_box_script();
    gNumTurnSlots = 0;
    EXPECT_EQ(check_turn_slots(), 0);
    EXPECT_EQ(fatal_boxes_shown(), 1);
    EXPECT_EQ(boxes_naming("turntime.txt"), 1);
    gNumTurnSlots = 17;
    EXPECT_EQ(check_turn_slots(), 1);
}

// ---- computer opponent preferences ---------------------------------------

TEST(AiPrefs, KeysAtLineStartSetTheirValues)
{
    install_box_script();
    // Starting values that tell a skipped line from a stored one: 15 must survive because its line
    // begins with a blank, while 10 must become 0 because its key has an empty value.
    gDefensiveVpWeight = 10;
    gDefensiveMoraleWeight = 15;
    gGlobalAttackThreshold = 0.0f;
    write_text("aiprefs.txt",
               "global change chance=33.9\n"
               " defensive morale weight=99\n"
               "defensive VP weight=\n"
               "global attack threshold=1.25\n"
               "hq order from global change chance=40\n"
               "group order from hq change chance=20\n"
               "group order from hq change chance=70\n");
    read_aiprefs();
    // "33.9" loses its fraction. The later "hq order from global change chance=40" contains this
    // key too, but not at the start of the line, so it must not overwrite the 33.
    EXPECT_EQ(gGlobalChangeChance, 33);
    EXPECT_EQ(gDefensiveMoraleWeight, 15);
    EXPECT_EQ(gDefensiveVpWeight, 0);
    EXPECT_FLOAT_EQ(gGlobalAttackThreshold, 1.25f);
    EXPECT_EQ(gHqOrderFromGlobalChangeChance, 40);
    // When a key is repeated, the last line wins: 70 replaces 20.
    EXPECT_EQ(gGroupOrderFromHqChangeChance, 70);

    DeleteFileA("aiprefs.txt");
    read_aiprefs();
    EXPECT_EQ(boxes_naming("aiprefs.txt"), 1);
    // A missing file is reported and the values from the earlier read stay in force.
    EXPECT_EQ(gGlobalChangeChance, 33);
}

}  // namespace
