// A small board for the board-model tests: a few terrain types, one weapon
// and one leader, units placed through the model's own placement routine.
// Message boxes are answered by a hook that records their texts.
#pragma once
#include "shell/box_script.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/board_tables.h"
#include "board/unit_placement.h"
#include "data/board_files.h"
#include "data/kaz_init.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_reset.h"
#include "shell/game_state.h"
#include "shell/tile_geometry.h"
#include "TOLV/program.h"

// The waits of the board model read this clock, so that they pass at once.
inline DWORD board_test_clock()
{
    // The tick starts at zero, outlives each test and is never reset, so only differences between
    // two readings mean anything. A loop waiting for a difference of 300 ends after six further
    // calls.
    static DWORD tick;
    return tick += 50;
}

// Being a static inside an inline function, the one list is shared by every source file that
// includes this header. It also outlives a test, so SetUp has to empty it.
inline std::vector<std::string> &box_texts()
{
    static std::vector<std::string> texts;
    return texts;
}

// Set to answer the yes/no boxes with No.
inline bool record_box_answer_no = false;

inline int record_box(const char *text, const char *, unsigned style)
{
    // A std::string cannot be built from a null pointer, so a box without text is recorded as an
    // empty string.
    box_texts().push_back(text ? text : "");
    // The low four bits of a box style name its button set; icon and default-button flags sit
    // above them and must be masked off. Answering Ignore lets a test run on past an assertion
    // box.
    if ((style & 0xF) == MB_ABORTRETRYIGNORE)
        return IDIGNORE;
    // The No switch is global and SetUp does not restore it, so a test that sets it must clear it
    // again. Boxes of any other button set still get Yes.
    return record_box_answer_no && (style & 0xF) == MB_YESNO ? IDNO : IDYES;
}

inline bool box_shown(const std::string &part)
{
    for (const auto &t : box_texts())
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

enum { T_CLEAR = 0, T_WOODS = 1, T_WATER = 2, T_ROUGH = 3 };

// Column values for classes 0 to 6 of a terrain record.
inline void set_terrain_column(int terrain, int column, std::initializer_list<int> per_class)
{
    int c = 0;
    // Values go to consecutive bytes: {4, 6, 8} puts 4 at column, 6 at column + 1 and 8 at column
    // + 2. The cast through int8_t keeps a negative's bit pattern, so -1 is stored as 0xFF.
    for (int v : per_class)
        BoardTerrainTable[terrain].bytes[column + c++] = (uint8_t)(int8_t)v;
}

// Derived fixtures call this SetUp before their own and this TearDown after it, so their hooks and
// settings go on top of a fresh board.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMessageBoxHook = record_box;
        gGameBoxHook = game_box_through_system_hook;
        gTickHook = board_test_clock;
        reset_fatal_error_state();
        box_texts().clear();
        clear_board_tables();
        memset(&GameOptions, 0, sizeof GameOptions);
        GameOptions.FOW = 1;
        HexWorldMode = 0;
        CurrentPlayer = 0;
        CurrentUnit = EnemyUnit = CurrentUnitHex = EnemyUnitHex = -1;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        AutoPlay = 0;
        GameType = 3;
        command_line_no_combat_log = 0;
        // With every slot set to day, the slot number chosen below cannot bring in night.
        for (auto &slot : gTimeOfDayTable)
            slot.kind = TIME_KIND_DAY;
        TimeOfDaySlot = 5;
        tile_info.tile_width = 32;
        tile_info.tile_height = 28;
        tile_info.x_stagger = 24;
        tile_info.y_stagger = 14;
        tile_info.x_margin = 8;
        tile_info.y_margin = 14;
        make_board(10, 10);
    }

    void TearDown() override
    {
        // An assertion or formula check reports through the fatal-error box.
        if (!expect_fatal_report) {
            // EXPECT rather than ASSERT, because ASSERT would return here and leave the hooks
            // below installed for the next test.
            EXPECT_FALSE(box_shown("About to Cleanup for Shutdown")) << fatal_report_text();
        }
        gMessageBoxHook = nullptr;
        gTickHook = nullptr;
    }

    static std::string fatal_report_text()
    {
        for (const auto &t : box_texts())
            if (t.find("About to Cleanup for Shutdown") != std::string::npos)
                return t;
        return "";
    }

    // Set by a test that provokes the report on purpose, as the clip queue test does. Each test
    // gets a new fixture object, so it falls back to false by itself.
    bool expect_fatal_report = false;

    void make_board(int columns, int rows)
    {
        ScenarioData.x_hex = columns;
        ScenarioData.y_hex = rows;
        NumOfBoardTerrains = 4;
        // The name shares the byte array with the cost columns, so it is copied before they are
        // written and has to end ahead of them.
        strcpy((char *)BoardTerrainTable[T_CLEAR].bytes, "clear");
        set_terrain_column(T_CLEAR, TERR_MOVE_COST, {2, 2, 2, 2, 2, 2, 2});
        strcpy((char *)BoardTerrainTable[T_WOODS].bytes, "woods");
        set_terrain_column(T_WOODS, TERR_MOVE_COST, {4, 6, 8, 3, 4, 6, 8});
        strcpy((char *)BoardTerrainTable[T_WATER].bytes, "water");
        set_terrain_column(T_WATER, TERR_MOVE_COST, {0, 0, 0, 0, 0, 0, 0});
        strcpy((char *)BoardTerrainTable[T_ROUGH].bytes, "rough");
        set_terrain_column(T_ROUGH, TERR_MOVE_COST, {3, 3, 3, 3, 3, 3, 3});
        for (int t = 0; t < 4; t++) {
            set_terrain_column(t, TERR_FLEE_COST, {1, 1, 1, 1, 1, 1, 1});
            set_terrain_column(t, TERR_MOVE_ORG, {1, 1, 1, 1, 1, 1, 1});
            set_terrain_column(t, TERR_MOVE_HEALTH, {1, 1, 1, 1, 1, 1, 1});
            set_terrain_column(t, TERR_FORMATION_COST, {1, 1, 1, 1, 1, 1, 1});
            set_terrain_column(t, TERR_DIG_IN_COST, {2, 2, 2, 2, 2, 2, 2});
            set_terrain_column(t, TERR_REST_COST, {2, 2, 2, 2, 2, 2, 2});
        }
        init_board_hex_grid();
        // The order matters: add_unit gives weapon 1 to artillery and weapon 0 to every other
        // type.
        num_of_weapons_in_db = 2;
        weapon_db_info[0] = {};
        strcpy(weapon_db_info[0].name, "Rifle");
        weapon_db_info[0].fire_power = 80;
        weapon_db_info[0].hand_to_hand = 50;
        weapon_db_info[0].range = 2;
        weapon_db_info[0].full_supply = 10;
        weapon_db_info[0].supply_cost = 2;
        weapon_db_info[1] = {};
        strcpy(weapon_db_info[1].name, "Napoleon");
        weapon_db_info[1].fire_power = 5;
        weapon_db_info[1].range = 4;
        weapon_db_info[1].full_supply = 10;
        // Units of both sides are given this one leader, so a wound dealt through one unit shows
        // on all of them.
        num_of_leaders_in_db = 1;
        leader_db_info[0] = {};
        strcpy(leader_db_info[0].name, "Col. Hale");
        leader_db_info[0].rating_1 = 50;
        leader_db_info[0].rating_2 = 50;
        leader_db_info[0].rating_3 = 60;
        leader_db_info[0].current_health = 100;
        leader_db_info[0].successor_id = -1;
    }

    static void set_hex(int col, int row, int terrain, int elevation = 0)
    {
        world_map[col][row].terrain = (int8_t)terrain;
        world_map[col][row].elevation = (int8_t)elevation;
    }

    // Places a unit through add_unit_to_board; its number, or -1 when refused.
    static int add_unit(int side, int type, int col, int row, int men = 1000, int formation = 0)
    {
        // The record is filled in the next free slot before placement. A refusal leaves the count
        // at n, and the next call then reuses the slot.
        int n = NumOfUnitsOnBoard;
        BoardUnitRecord &u = s_unit_data[n];
        memset(&u, 0, sizeof u);
        u.player = (int8_t)side;
        u.unit_type = (int8_t)type;
        u.formation = (int8_t)formation;
        snprintf(u.name, sizeof u.name, "Unit %d", n);
        u.arrx = col;
        u.arry = row;
        // Column 4, row 3 becomes 403, so rows must stay below 100. A negative column gives -1, a
        // unit on no hex.
        u.hexnum = col < 0 ? -1 : col * 100 + row;
        u.men = (int16_t)men;
        u.start_men = (int16_t)men;
        u.health = 99;
        u.organization = 80;
        u.morale = 60;
        u.experience = 50;
        u.quality = 50;
        u.supply = 10;
        u.move_allowance = u.move_left = 10;
        u.arrival_turn = u.arrival_area = -1;
        u.flee_area = -1;
        u.weapon = type == UNIT_TYPE_ARTILLERY ? 1 : 0;
        u.leader = 0;
        add_unit_to_board(0, 0, col, row);
        return NumOfUnitsOnBoard > n ? n : -1;
    }
};
