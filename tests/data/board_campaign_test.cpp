/*
 * Exercises how a board campaign passes from one battle to the next. carry_board_tables sets the
 * unit, leader and weapon tables aside, and restore_carried_board_tables puts them back by kind: 0
 * for units, 1 for leaders, 2 for weapons. Around that core the tests run the statistics after a
 * battle, the start of the next battle with the carried roster, and the end of a battle outside a
 * campaign. They share the global tables and counts, so a test that reads records first fills or
 * clears them. The start of the next battle needs the tables carried, the battle selected and the
 * idle hook set beforehand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <windows.h>

#include "board/board_tables.h"
#include "data/board_campaign_carry.h"
#include "modem/modem_play.h"
#include "data/board_files.h"
#include "data/campaign_catalogue.h"
#include "data/save_state_block.h"
#include "data_test_util.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/random.h"

namespace {

TEST(BoardCampaign, CarriedTablesRestoreEachKind)
{
    // Drops whatever an earlier test carried, so that the three calls below find nothing and
    // return -1.
    release_carried_board_tables();
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(restore_carried_board_tables(k), -1);
    memset(s_unit_data, 0, sizeof s_unit_data);
    NumOfUnitsOnBoard = 3;
    num_of_leaders_in_db = 2;
    num_of_weapons_in_db = 4;
    // The marked record is the last one of its table, 2 of 3 units here, so a copy that ends too
    // early would lose it.
    s_unit_data[2].men = 77;
    leader_db_info[1].rating_1 = 42;
    weapon_db_info[3].weapon_id = 9;
    carry_board_tables();
    // The live values are overwritten after the carry, so the values read back can come from the
    // carried copy alone.
    s_unit_data[2].men = 1;
    leader_db_info[1].rating_1 = 1;
    weapon_db_info[3].weapon_id = 1;
    // The result is the number of records carried for that kind, or -1 for an unknown kind or when
    // nothing is carried.
    EXPECT_EQ(restore_carried_board_tables(0), 3);
    EXPECT_EQ(s_unit_data[2].men, 77);
    EXPECT_EQ(restore_carried_board_tables(1), 2);
    EXPECT_EQ(leader_db_info[1].rating_1, 42);
    EXPECT_EQ(restore_carried_board_tables(2), 4);
    EXPECT_EQ(weapon_db_info[3].weapon_id, 9);
    EXPECT_EQ(restore_carried_board_tables(5), -1);
    release_carried_board_tables();
    EXPECT_EQ(restore_carried_board_tables(0), -1);
}

TEST(BoardCampaign, RankTitlesAreTheFirstSixTexts)
{
    ResourceModule = GetModuleHandleA(nullptr);
    install_box_script();
    load_string_table();
    load_rank_titles();
    EXPECT_STREQ(gRankTitles[0], "Brig. General");
    EXPECT_STREQ(gRankTitles[5], "Captain");
}

TEST(BoardCampaign, CampaignSaveTakesTheFirstFreeNumber)
{
    CreateDirectoryA("common", nullptr);
    CreateDirectoryA("common\\savegame", nullptr);
    // Numbers 0000 and 0001 are taken, so the search must go on to 0002.
    write_text("common\\savegame\\camp0000.sav", "x");
    write_text("common\\savegame\\camp0001.sav", "x");
    char name[64];
    board_campaign_save_name(name, sizeof name);
    EXPECT_STREQ(name, "common\\savegame\\camp0002.sav");
}

TEST(BoardCampaign, LeaderHealthAfterTheBattle)
{
    load_rank_titles();
    memset(s_unit_data, 0, sizeof s_unit_data);
    memset(leader_db_info, 0, sizeof leader_db_info);
    NumOfUnitsOnBoard = 2;
    num_of_leaders_in_db = 2;
    s_unit_data[0].leader = 0;
    s_unit_data[1].leader = 1;
    // The leader_lost mark makes the second leader need a replacement, although his health of 40
    // is above zero.
    s_unit_data[1].leader_lost = -1;
    leader_db_info[0].current_health = 95;
    leader_db_info[1].current_health = 40;
    strcpy(leader_db_info[0].rank_title, "Colonel");
    s_unit_data[0].kind = 0;
    update_board_campaign_statistics();
    EXPECT_EQ(leader_db_info[0].current_health, 95);
    EXPECT_EQ(leader_db_info[0].after_battle_health, 95);
    EXPECT_STREQ(leader_db_info[0].rank_title, "Brig. General");
    EXPECT_EQ(leader_db_info[1].needs_replacement, 1);
}

// A corps commander who dies or retires after the battle has a successor
// in waiting named for him.
TEST(BoardCampaign, ALostCorpsCommanderGetsASuccessorInWaiting)
{
    load_rank_titles();
    // GameType is global, so it is put back once the statistics have run.
    int type = GameType;
    GameType = 10;
    memset(s_unit_data, 0, sizeof s_unit_data);
    memset(leader_db_info, 0, sizeof leader_db_info);
    NumOfUnitsOnBoard = 1;
    num_of_leaders_in_db = 2;
    s_unit_data[0].leader = 0;
    leader_db_info[0].leader_id = 11;
    leader_db_info[0].corps_commander = 1;
    leader_db_info[0].current_health = 0;   // dies or retires whatever the draw
    leader_db_info[1].leader_id = 12;
    leader_db_info[1].current_health = 99;
    leader_db_info[1].corps_code = '*';
    leader_db_info[1].division_code = '*';
    update_board_campaign_statistics();
    GameType = type;
    EXPECT_TRUE(leader_db_info[0].current_health == -1 || leader_db_info[0].current_health == -2);
    EXPECT_EQ(leader_db_info[1].in_waiting, 1);
    // The successor holds the leader_id of the man he replaces, 11, and not his table position 0.
    EXPECT_EQ(leader_db_info[1].replaced_id, 11);
}

}  // namespace

namespace {

// The description page's button: it releases the start only while it waits.
int waits_seen;
void screen_done()
{
    // Adds 1 for a call that finds the start waiting. A final count of 1 shows that the start
    // waited and went on at the first release.
    waits_seen += gModemDescWait;
    if (gModemDescWait)
        gModemDescDone = 1;
}

TEST(BoardCampaign, NextBattleStartsWithTheCarriedRoster)
{
    install_box_script();
    strcpy(GamePath, "D:\\game\\");
    CdRootPath[0] = 0;
    // Both battles name the same data file, so the unit count after the start can be compared with
    // the count of the first reading.
    write_text("board.dat", "[Campaign]\nShortDescription=Board\nIdOfBattle=M1\nIdOfBattle=M2\n"
                            "[Battle]\nIdOfBattle=M1\nDataFile=millbrk.scn\nDirectory=millbrk\n"
                            "[Battle]\nIdOfBattle=M2\nDataFile=millbrk.scn\nDirectory=millbrk\n");
    free_campaign_data();
    parse_campaign_data("board.dat");
    const char *path = "D:\\game\\scenario\\millbrk\\data\\millbrk.scn";
    ASSERT_EQ(read_board_file(path, 0, 0), 1) << gBoardFileError;
    ASSERT_GT(NumOfUnitsOnBoard, 3);
    int units = NumOfUnitsOnBoard;
    s_unit_data[1].men = 123;
    s_unit_data[2].move_allowance = -1;   // destroyed: not carried on
    leader_db_info[0].rating_1 = 7;
    carry_board_tables();
    CampaignNum = 0;
    SelectedBattle = 0;
    CurrentBattleOfCampaign = 1;
    // Nobody presses the page's button in a test, so the hook has to release the wait. It must be
    // set before the start.
    gNextBattleIdleHook = screen_done;
    EXPECT_EQ(start_next_campaign_battle(), 1);
    gNextBattleIdleHook = nullptr;
    EXPECT_EQ(waits_seen, 1);
    EXPECT_EQ(gModemDescWait, 0);
    EXPECT_EQ(gModemDescDone, 0);
    EXPECT_EQ(NumOfUnitsOnBoard, units - 1);
    // The dropped unit stood at index 2, behind this one, so index 1 is still the same unit.
    EXPECT_EQ(s_unit_data[1].men, 123);
    EXPECT_EQ(leader_db_info[0].rating_1, 7);
    // The start has used up the carried tables, so a second restore finds none.
    EXPECT_EQ(restore_carried_board_tables(0), -1);
    EXPECT_EQ(fatal_boxes_shown(), 0);
}

// The battle's end outside a campaign: no statistics, the arrow cursor over
// the end clip, and the battle result.
TEST(BoardCampaign, TheEndOfABattleShowsTheArrowAndOpensTheResult)
{
    install_box_script();
    NoVideos = 1;
    GameType = 0;
    // Player and autoplay start at 1, so the zeros checked below are the work of the call.
    CurrentPlayer = 1;
    AutoPlay = 1;
    int battle = CurrentBattleOfCampaign;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    end_campaign_battle();
    // LoadCursor returns the same shared handle for a system cursor each time, so the handles can
    // be compared.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(CurrentPhase, PHASE_BOARD_BATTLE_RESULT);
    EXPECT_EQ(CurrentPlayer, 0);
    EXPECT_EQ(AutoPlay, 0);
    EXPECT_EQ(CurrentBattleOfCampaign, battle);
}

}  // namespace
