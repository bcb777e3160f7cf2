// Board scenario and saved-game files: header, sections, state block,
// refusal of damaged or hostile files, and the save/load permissions.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "board/morale_formulas.h"
#include "board/moveable_units.h"
#include "board_fixture.h"
#include "data/save_state_block.h"
#include "modem/modem_game.h"
#include "shell/data_files.h"
#include "TOLV/main_window.h"

// Checks the board file format by writing files, reading them back and inspecting their raw bytes.
// Each test starts from the scenario that build_scenario puts in the global tables. Round-trip
// tests take a Snapshot, write, wipe the tables and read, so that what matches afterwards must
// have come from the file. Damage tests patch a good file with put32 or single bytes and expect a
// refusal with a stated reason and untouched tables. The last tests cover the save and load
// permissions, the player's options and the progress notice.
static std::string read_all(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces an existing file. The length comes from the string, so zero bytes within the data are
// written too.
static void write_all(const char *path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Reads a little-endian 32-bit value: the bytes 6C 01 00 00 give 364. Each byte goes through
// uint8_t first, since a negative char would spread its sign over the higher bits. The caller must
// make sure that four bytes exist at the offset.
static int32_t le32(const std::string &b, size_t at)
{
    return (int32_t)((uint8_t)b[at] | (uint8_t)b[at + 1] << 8 | (uint8_t)b[at + 2] << 16 |
                     (uint32_t)(uint8_t)b[at + 3] << 24);
}

// The reverse of le32, overwriting in place without growing the string: 1280 is stored as 00 05 00
// 00.
static void put32(std::string &b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (char)((uint32_t)v >> (8 * i));
}

class BoardFileTest : public BoardTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because build_scenario writes over the board it leaves.
        BoardTest::SetUp();
        modem_game = 0;
        build_scenario();
    }

    // A scenario with areas, modifiers, texts and units on and off the map.
    void build_scenario()
    {
        for (int x = 0; x < 10; x++)
            for (int y = 0; y < 10; y++) {
                // Each hex gets its own tile number, 337 for column 3, row 7, so swapped or
                // shifted columns and rows show up in a comparison. Terrain runs from 0 to 3 and
                // elevation from 0 to 2.
                world_map[x][y].tile = (int16_t)(x * 10 + y + 300);
                world_map[x][y].terrain = (int8_t)((x + y) % 4);
                world_map[x][y].elevation = (int8_t)((x * y) % 3);
            }
        NumOfTerrainMods = 2;
        terrain_mods[0] = {1, 2, 3, "fort"};
        terrain_mods[1] = {-1, 0, 0, "ford"};
        world_map[4][4].terrain = T_CLEAR;
        // Modifier numbers on the map count from 1, with 0 for none, so 2 is the highest value
        // valid with two modifiers.
        world_map[4][4].terrain_mod = 2;
        NumOfReinfAreas = 2;
        // Clearing the record first gives the unused hex slots a known value, which matters
        // because areas are compared as raw bytes.
        ReinfAreas[0] = {};
        ReinfAreas[0].area_id = 0;
        ReinfAreas[0].area_active = 1;
        ReinfAreas[0].num_hexes = 2;
        // A hex number is the column times 100 plus the row: 9 is column 0, row 9, and 109 is
        // column 1, row 9.
        ReinfAreas[0].hexes[0] = 9;
        ReinfAreas[0].hexes[1] = 109;
        ReinfAreas[1] = {};
        // The id differs from the index 1 on purpose of the check: units name their arrival area
        // by id, so mixing up the two would be noticed.
        ReinfAreas[1].area_id = 5;
        ReinfAreas[1].area_active = 1;
        ReinfAreas[1].num_hexes = 1;
        ReinfAreas[1].hexes[0] = 900;
        for (int i = 0; i < 4; i++)
            world_map[i][i].terrain = T_CLEAR;
        // This unit and the next share a hex, so the order within a stack is tested as well.
        add_unit(0, UNIT_TYPE_INFANTRY, 1, 1);
        add_unit(0, UNIT_TYPE_ARTILLERY, 1, 1, 150);
        add_unit(1, UNIT_TYPE_CAVALRY, 2, 2, 700);
        int late = add_unit(1, UNIT_TYPE_INFANTRY, 9, 0);
        s_unit_data[late].arrival_turn = 4;
        s_unit_data[late].arrival_area = 5;
        remove_unit_from_hex_board(late, 0, 9, 0, 0);   // a pending arrival waits off the map
        // Allocated with strdup because wipe_tables releases the texts with free. The second text
        // stays null, which covers an absent text between two present ones.
        BoardFileText1 = strdup("First text");
        BoardFileText3 = strdup("Third");
        strcpy(BoardFileLabel1, "Union");
        strcpy(BoardFileLabel2, "Confederate");
        BoardFileValues[0] = 11;
        BoardFileValues[3] = -4;
        ScenarioData.start_time_slot = 6;
        ScenarioData.num_terrains = NumOfBoardTerrains;
        // what loading a scenario recomputes, so that a read-back compares equal
        update_unit_icons_board();
        for (int u = 0; u < NumOfUnitsOnBoard; u++) {
            s_unit_data[u].full_supply = weapon_db_info[s_unit_data[u].weapon].full_supply;
            s_unit_data[u].ai_mark = -1;
        }
        setup_units_morale(-1);
        for (int i = 0; i < num_of_leaders_in_db; i++)
            leader_db_info[i].replaced_id = -1;
    }

    // The tables as they stand, for comparison after a read.
    struct Snapshot {
        BoardScenarioRecord scenario;
        ReinfAreaRecord areas[MAX_REINF_AREAS];
        int num_areas, num_units, num_leaders, num_weapons, num_mods;
        // Only the first eight records are kept, of which four are in use. The empty ones are
        // compared too, so a read must leave them as they were.
        BoardUnitRecord units[8];
        BoardLeaderRecord leaders[2];
        BoardWeaponRecord weapons[2];
        TerrainModRecord mods[2];
        BoardTerrainRecord terrains[4];
        int16_t tile[10][10];
        int8_t terrain[10][10], elevation[10][10];
        int32_t terrain_mod[10][10];
        int16_t stack[10][10][2];
    };

    static Snapshot snap()
    {
        Snapshot s;
        // Zeroed first because expect_same compares raw bytes.
        memset(&s, 0, sizeof s);
        s.scenario = ScenarioData;
        memcpy(s.areas, ReinfAreas, sizeof s.areas);
        s.num_areas = NumOfReinfAreas;
        s.num_units = NumOfUnitsOnBoard;
        s.num_leaders = num_of_leaders_in_db;
        s.num_weapons = num_of_weapons_in_db;
        s.num_mods = NumOfTerrainMods;
        memcpy(s.units, s_unit_data, sizeof s.units);
        memcpy(s.leaders, leader_db_info, sizeof s.leaders);
        memcpy(s.weapons, weapon_db_info, sizeof s.weapons);
        memcpy(s.mods, terrain_mods, sizeof s.mods);
        memcpy(s.terrains, BoardTerrainTable, sizeof s.terrains);
        for (int x = 0; x < 10; x++)
            for (int y = 0; y < 10; y++) {
                s.tile[x][y] = world_map[x][y].tile;
                s.terrain[x][y] = world_map[x][y].terrain;
                s.elevation[x][y] = world_map[x][y].elevation;
                s.terrain_mod[x][y] = world_map[x][y].terrain_mod;
                s.stack[x][y][0] = world_map[x][y].unit_num[0];
                s.stack[x][y][1] = world_map[x][y].unit_num[1];
            }
        return s;
    }

    // Compares part by part instead of the whole struct at once, so that a failure names the table
    // that differs.
    static void expect_same(const Snapshot &a, const Snapshot &b)
    {
        EXPECT_EQ(0, memcmp(&a.scenario, &b.scenario, sizeof a.scenario));
        EXPECT_EQ(0, memcmp(a.areas, b.areas, sizeof a.areas));
        EXPECT_EQ(a.num_areas, b.num_areas);
        EXPECT_EQ(a.num_units, b.num_units);
        EXPECT_EQ(a.num_leaders, b.num_leaders);
        EXPECT_EQ(a.num_weapons, b.num_weapons);
        EXPECT_EQ(a.num_mods, b.num_mods);
        for (int u = 0; u < 8; u++)
            EXPECT_EQ(0, memcmp(&a.units[u], &b.units[u], sizeof a.units[u])) << "unit " << u;
        EXPECT_EQ(0, memcmp(a.leaders, b.leaders, sizeof a.leaders));
        EXPECT_EQ(0, memcmp(a.weapons, b.weapons, sizeof a.weapons));
        EXPECT_EQ(0, memcmp(a.mods, b.mods, sizeof a.mods));
        EXPECT_EQ(0, memcmp(a.terrains, b.terrains, sizeof a.terrains));
        EXPECT_EQ(0, memcmp(a.tile, b.tile, sizeof a.tile));
        EXPECT_EQ(0, memcmp(a.terrain, b.terrain, sizeof a.terrain));
        EXPECT_EQ(0, memcmp(a.elevation, b.elevation, sizeof a.elevation));
        EXPECT_EQ(0, memcmp(a.terrain_mod, b.terrain_mod, sizeof a.terrain_mod));
        EXPECT_EQ(0, memcmp(a.stack, b.stack, sizeof a.stack));
    }

    // Empties what a read should fill, so that old values cannot pass for loaded ones.
    static void wipe_tables()
    {
        clear_board_tables();
        free(BoardFileText1);
        free(BoardFileText2);
        free(BoardFileText3);
        // The pointers are cleared because wipe_tables can run many times in one test, and a
        // second free of the same text would be an error.
        BoardFileText1 = BoardFileText2 = BoardFileText3 = nullptr;
        memset(BoardFileLabel1, 0, sizeof BoardFileLabel1);
        memset(BoardFileLabel2, 0, sizeof BoardFileLabel2);
        memset(BoardFileValues, 0, sizeof BoardFileValues);
        // Zero differs from the scenario's start slot 6, so finding 6 after a read shows that the
        // slot was set from the file.
        TimeOfDaySlot = 0;
    }
};

TEST_F(BoardFileTest, AScenarioReadsBackIdentical)
{
    Snapshot before = snap();
    // The second argument selects the kind of file: 0 writes a scenario, 1 a saved game with its
    // state block.
    ASSERT_EQ(write_board_file("battle.nsc", 0), 1);
    wipe_tables();
    // The streamed gBoardFileError prints the reader's reason if the read fails.
    ASSERT_EQ(read_board_file("battle.nsc", 0, 0), 1) << gBoardFileError;
    expect_same(before, snap());
    EXPECT_STREQ(BoardFileText1, "First text");
    EXPECT_EQ(BoardFileText2, nullptr);
    EXPECT_STREQ(BoardFileText3, "Third");
    EXPECT_STREQ(BoardFileLabel1, "Union");
    EXPECT_STREQ(BoardFileLabel2, "Confederate");
    EXPECT_EQ(BoardFileValues[0], 11);
    EXPECT_EQ(BoardFileValues[3], -4);
    EXPECT_EQ(TimeOfDaySlot, 6);
    EXPECT_EQ(NumOfBoardTerrains, 4);
    // the late unit waits off the map in its area
    EXPECT_EQ(NumOfUnitsOnBoard, 4);
    EXPECT_EQ(world_map[9][0].num_units_stacked, 0);
    // and a second write of what was read gives the same bytes
    ASSERT_EQ(write_board_file("again.nsc", 0), 1);
    // The byte comparison also covers parts of the file that Snapshot does not hold.
    EXPECT_EQ(read_all("battle.nsc"), read_all("again.nsc"));
}

TEST_F(BoardFileTest, TheHeaderFieldByField)
{
    ASSERT_EQ(write_board_file("battle.nsc", 0), 1);
    ASSERT_EQ(write_board_file("game.sav", 1), 1);
    std::string s = read_all("battle.nsc"), g = read_all("game.sav");
    // The header is 364 bytes long: fixed fields up to 216, then the section table with room for
    // 37 words of four bytes.
    ASSERT_GT(s.size(), 364u);
    // The first two bytes are the version, low byte first: 9999 for a scenario and 4993 for a
    // saved game.
    EXPECT_EQ((uint8_t)s[0], 0x0F);
    EXPECT_EQ((uint8_t)s[1], 0x27);
    EXPECT_EQ((uint8_t)g[0], 0x81);
    EXPECT_EQ((uint8_t)g[1], 0x13);
    EXPECT_EQ(s.substr(2, 16), std::string(kBoardFileNameStamp, 16));
    EXPECT_EQ(s.substr(18, 20), std::string(kBoardFileMakerStamp, 20));
    EXPECT_EQ(s.substr(38, 6), std::string(6, '\0'));
    // The kind of file, 6 for a scenario and 8 for a saved game; check_file_header_image compares
    // against these numbers.
    EXPECT_EQ(le32(s, 44), 6);
    EXPECT_EQ(le32(g, 44), 8);
    EXPECT_EQ(s.substr(48, 4), std::string(4, '\0'));
    // A field of 61 bytes padded with zeros: 14 characters of text and 47 zeros. It ends at 113,
    // where the next check begins.
    EXPECT_EQ(s.substr(52, 61), std::string("Saved Scenario") + std::string(61 - 14, '\0'));
    EXPECT_EQ(g.substr(52, 61), std::string("Save Game") + std::string(61 - 9, '\0'));
    EXPECT_EQ(s[113], '\0');
    EXPECT_EQ(s.substr(114, 3), std::string(3, '\0'));
    EXPECT_EQ(s.substr(117, 20), std::string("Kervo 1") + std::string(13, '\0'));
    EXPECT_EQ(s.substr(137, 20), std::string("Kervo 2") + std::string(13, '\0'));
    EXPECT_EQ(s.substr(157, 59), std::string(59, '\0'));
    // the section table
    EXPECT_EQ(le32(s, 216 + 0 * 4), 364);
    EXPECT_EQ(le32(s, 216 + 3 * 4), 4);
    EXPECT_EQ(le32(s, 216 + 5 * 4), 4);
    EXPECT_EQ(le32(s, 216 + 7 * 4), 2);
    // The sections follow each other without gaps: the scenario record takes 128 bytes from 364,
    // the two areas 68 bytes each from 492, and the hexes begin at 628.
    EXPECT_EQ(le32(s, 216 + 8 * 4), 364 + 128);
    EXPECT_EQ(le32(s, 216 + 1 * 4), 364 + 128 + 2 * 68);
    // The hexes take 15000 bytes although the test fills only 10 by 10 of them, so the section
    // does not shrink with the board.
    EXPECT_EQ(le32(s, 216 + 2 * 4), 364 + 128 + 2 * 68 + 15000);
    // A scenario has no state block, so its offset is 0.
    EXPECT_EQ(le32(s, 216 + 15 * 4), 0);
    EXPECT_EQ(le32(s, 216 + 19 * 4), 1000);
    EXPECT_EQ(le32(s, 216 + 31 * 4), 1);
    EXPECT_EQ(le32(s, 216 + 33 * 4), 2);
    EXPECT_EQ(le32(s, 216 + 35 * 4), 2);
    int trailer = le32(s, 216 + 20 * 4);
    // Entry 20 is the offset of the trailer and entry 19 its length; in a scenario the trailer is
    // the last thing in the file.
    EXPECT_EQ((size_t)trailer + 1000, s.size());
    EXPECT_EQ(le32(s, trailer), 99);
    EXPECT_EQ((uint8_t)s[trailer + 4], 98);
    EXPECT_EQ((uint8_t)s[trailer + 6], 97);
    EXPECT_EQ(s.substr(trailer + 7, 6), "String");
    // The 13 bytes checked above and these 987 zeros make up the 1000 bytes of the trailer.
    EXPECT_EQ(s.substr(trailer + 13, 987), std::string(987, '\0'));
    int texts = le32(s, 216 + 30 * 4);
    // Each text is stored as a length byte followed by its characters, without a terminator. The
    // zero at offset 11 is the length of the missing second text.
    EXPECT_EQ((uint8_t)s[texts], 10);
    EXPECT_EQ(s.substr(texts + 1, 10), "First text");
    EXPECT_EQ((uint8_t)s[texts + 11], 0);
    // a saved game's state block follows its trailer
    EXPECT_EQ(le32(g, 216 + 15 * 4), le32(g, 216 + 20 * 4) + 1000);
    // The state block opens with SOSG and closes with EOSG, which are also the last four bytes of
    // the file.
    EXPECT_EQ(g.substr(le32(g, 216 + 15 * 4), 4), "SOSG");
    EXPECT_EQ(g.substr(g.size() - 4), "EOSG");
}

TEST_F(BoardFileTest, HeaderChecksNameStampBeforeMakerStampBeforeKind)
{
    FileHeader h;
    make_file_header(&h, "Saved Scenario", 6, 0, 0, "Kervo 1", "Kervo 2");
    EXPECT_EQ(check_file_header_image(&h, 6), 0);
    // A wanted kind of -1 accepts a header of whatever kind.
    EXPECT_EQ(check_file_header_image(&h, -1), 0);
    EXPECT_EQ(check_file_header_image(&h, 8), 3);
    // The kind is wrong here as well, so getting 2 instead of 3 shows that the maker stamp is
    // checked before the kind.
    h.maker_stamp[19] ^= 1;
    EXPECT_EQ(check_file_header_image(&h, 8), 2);
    // Now both stamps are wrong, and the result 1 shows that the name stamp is checked first.
    h.name_stamp[5] ^= 1;
    EXPECT_EQ(check_file_header_image(&h, 6), 1);
}

TEST_F(BoardFileTest, EmptySectionsWriteZeroCountsAndReadBackEmpty)
{
    NumOfReinfAreas = 0;
    // Unit 3 still names area 5, and a unit that names an area not in the file is refused on
    // reading. It has to let go of the area when the areas are removed.
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        s_unit_data[u].arrival_area = s_unit_data[u].arrival_area == 5 ? -1 : s_unit_data[u].arrival_area;
    s_unit_data[3].arrival_turn = -1;
    // With no modifiers in the table, the 2 on hex 4,4 would be out of range, so the loop below
    // clears the map's modifiers too.
    NumOfTerrainMods = 0;
    for (int x = 0; x < 10; x++)
        for (int y = 0; y < 10; y++)
            world_map[x][y].terrain_mod = 0;
    free(BoardFileText1);
    free(BoardFileText3);
    // Cleared so that neither the writer nor wipe_tables touches the freed texts.
    BoardFileText1 = BoardFileText3 = nullptr;
    ASSERT_EQ(write_board_file("bare.nsc", 0), 1);
    std::string s = read_all("bare.nsc");
    EXPECT_EQ(le32(s, 216 + 7 * 4), 0);
    EXPECT_EQ(le32(s, 216 + 35 * 4), 0);
    int texts = le32(s, 216 + 30 * 4);
    // Three absent texts are three zero length bytes, so the following section starts 3 bytes
    // after the texts.
    EXPECT_EQ(s.substr(texts, 3), std::string(3, '\0'));
    EXPECT_EQ(le32(s, 216 + 32 * 4), texts + 3);
    wipe_tables();
    ASSERT_EQ(read_board_file("bare.nsc", 0, 0), 1) << gBoardFileError;
    EXPECT_EQ(NumOfReinfAreas, 0);
    EXPECT_EQ(NumOfTerrainMods, 0);
    EXPECT_EQ(BoardFileText1, nullptr);
}

TEST_F(BoardFileTest, ALabelOfTwentyCharactersIsCutToFifteen)
{
    // memcpy copies the 20 letters without a terminator, filling the label beyond what the file
    // keeps. The fifteenth letter, O, is the last to come back.
    memcpy(BoardFileLabel1, "ABCDEFGHIJKLMNOPQRST", 20);
    ASSERT_EQ(write_board_file("label.nsc", 0), 1);
    wipe_tables();
    ASSERT_EQ(read_board_file("label.nsc", 0, 0), 1) << gBoardFileError;
    EXPECT_STREQ(BoardFileLabel1, "ABCDEFGHIJKLMNO");
}

TEST_F(BoardFileTest, ASavedGameRestoresItsStateBlock)
{
    GameType = 11;
    CurrentTurn = 3;
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    CurrentPlayer = 1;
    AutoPlay = 0;
    TimeOfDaySlot = 7;
    CurrentUnitHex = 202;
    EnemyUnitHex = 101;
    g_attack_mark_hex = 303;
    // extended_dir is a plain pointer, so the text is static to outlive this test.
    static const char dir[] = "gettys\\";
    extended_dir = dir;
    strcpy(BattleDateText, "July 2, 1863");
    build_moveable_unit_list(1);
    int moveable = NumMoveableUnits;
    // An empty list would make the later comparison of the counts prove nothing.
    ASSERT_GT(moveable, 0);
    CurrentUnit = 2;
    // Bits 17 and 22 lie above the low 16, so storing the marks in a 16-bit field would lose them.
    world_map[5][6].casualty_marks = 1u << 17;
    world_map[0][9].casualty_marks = 1u << 22;
    BoardBattleTallies[0][0] = 120;
    // A negative tally checks that the sign survives the file.
    BoardBattleTallies[1][7] = -3;
    ReassignCommanders[1] = 1;
    BoardCaptureTallies[1][1] = 44;
    GameOptions.play_level = 2;
    GameOptions.music = 1;
    MenuBarShown = 1;
    Snapshot before = snap();
    ASSERT_EQ(write_board_file("game.sav", 1), 1);

    wipe_tables();
    // The live values are set to something other than what was saved, so that each check below
    // fails if the read skips its value.
    GameType = 3;
    CurrentTurn = CurrentPlayer = 0;
    CurrentPhase = 982;
    CurrentUnit = CurrentUnitHex = EnemyUnitHex = -1;
    LocalSide = 0;
    extended_dir = "";
    memset(&GameOptions, 0, sizeof GameOptions);
    MenuBarShown = 0;
    ASSERT_EQ(read_board_file("game.sav", 1, 0), 1) << gBoardFileError;
    EXPECT_EQ(GameType, 11);
    // LocalSide was set to 0 before the read, so for this game type the load itself changes it;
    // the next test shows a type where it stays.
    EXPECT_EQ(LocalSide, 1);
    EXPECT_EQ(CurrentTurn, 3);
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_SECOND_HALF);
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_EQ(CurrentUnit, 2);
    EXPECT_EQ(CurrentUnitHex, 202);
    EXPECT_EQ(EnemyUnitHex, 101);
    EXPECT_EQ(g_attack_mark_hex, 303);
    EXPECT_EQ(TimeOfDaySlot, 7);
    EXPECT_STREQ(extended_dir, "gettys\\");
    EXPECT_STREQ(BattleDateText, "July 2, 1863");
    EXPECT_EQ(NumMoveableUnits, moveable);
    EXPECT_EQ(world_map[5][6].casualty_marks, 1u << 17);
    EXPECT_EQ(world_map[0][9].casualty_marks, 1u << 22);
    // A hex that was never marked must stay empty, which would catch marks restored to the wrong
    // place.
    EXPECT_EQ(world_map[1][1].casualty_marks, 0u);
    EXPECT_EQ(BoardBattleTallies[0][0], 120);
    EXPECT_EQ(BoardBattleTallies[1][7], -3);
    EXPECT_EQ(ReassignCommanders[1], 1);
    EXPECT_EQ(BoardCaptureTallies[1][1], 44);
    EXPECT_EQ(GameOptions.play_level, 2);
    EXPECT_EQ(MenuBarShown, 0);     // the window's menu bar is not the file's business
    expect_same(before, snap());
    ASSERT_EQ(write_board_file("again.sav", 1), 1);
    std::string a = read_all("game.sav"), b = read_all("again.sav");
    // only the menu-bar word, which describes the window of the moment, differs
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (size_t i = 0; i < a.size(); i++)
        differing += a[i] != b[i];
    // The flag was 1 at the first write and 0 at the second, so just the low byte of its word
    // differs. Another differing byte would mean that some saved value was not restored.
    EXPECT_EQ(differing, 1);
}

TEST_F(BoardFileTest, ASavedGameOfAnotherTypeKeepsLocalSide)
{
    GameType = 3;
    CurrentTurn = 1;
    ASSERT_EQ(write_board_file("turn1.sav", 1), 1);
    std::string g = read_all("turn1.sav");
    size_t at = g.find("start of ai");
    ASSERT_NE(at, std::string::npos);
    // The opening mark is 11 characters long, so the value starts at at + 11 and the closing mark
    // four bytes later, at at + 15.
    EXPECT_EQ(le32(g, at + 11), 1);
    // The explicit length 11 keeps the two zero bytes after the text, which a plain C string would
    // drop.
    EXPECT_EQ(g.substr(at + 15, 11), std::string("end of ai\0\0", 11));
    LocalSide = 1;
    ASSERT_EQ(read_board_file("turn1.sav", 1, 0), 1) << gBoardFileError;
    EXPECT_EQ(LocalSide, 1);
    // The computer opponent's block without either of its marks is refused.
    for (size_t mark : {at, at + 15}) {
        std::string bad = g;
        // Flipping this bit changes the case of one letter, s to S or e to E, so the marks must
        // match exactly.
        bad[mark] ^= 0x20;
        write_all("badmark.sav", bad);
        EXPECT_EQ(read_board_file("badmark.sav", 1, 0), 0) << mark;
        EXPECT_NE(std::string(gBoardFileError).find("computer opponent"), std::string::npos) << gBoardFileError;
    }
}

TEST_F(BoardFileTest, ModemSidesAfterLoadingASavedGame)
{
    // In type 4 the master plays side 0, in type 5 side 1, and the other machine takes the
    // opposite side. Phase 928 belongs to side 0 and 929 to side 1; AutoPlay is 1 when the local
    // side is not the one to move. So phase 929, type 4, master gives side 0 and AutoPlay 1.
    struct Case { int phase, type, master, local, autoplay; } cases[] = {
        {928, 4, 1, 0, 0}, {928, 4, 0, 1, 1}, {928, 5, 1, 1, 1}, {928, 5, 0, 0, 0},
        {929, 4, 1, 0, 1}, {929, 4, 0, 1, 0}, {929, 5, 1, 1, 0}, {929, 5, 0, 0, 1},
    };
    for (const Case &c : cases) {
        modem_game = 1;
        ModemMaster = c.master;
        CurrentPhase = c.phase;
        GameType = c.type;
        rebuild_modem_sides_after_load();
        EXPECT_EQ(LocalSide, c.local) << c.phase << " " << c.type << " " << c.master;
        EXPECT_EQ(AutoPlay, c.autoplay) << c.phase << " " << c.type << " " << c.master;
    }
    // These are globals that outlive the test, so the modem flag is put back.
    modem_game = 0;
}

TEST_F(BoardFileTest, DamagedAndHostileFilesAreRefusedAndChangeNothing)
{
    ASSERT_EQ(write_board_file("good.nsc", 0), 1);
    ASSERT_EQ(write_board_file("good.sav", 1), 1);
    const std::string good = read_all("good.nsc");
    // The section offsets are taken from the good file's own table: entry 6 for the units, 8 for
    // the areas and 1 for the hexes.
    const size_t units = (size_t)le32(good, 216 + 6 * 4);
    const size_t areas = (size_t)le32(good, 216 + 8 * 4);
    const size_t hexes = (size_t)le32(good, 216 + 1 * 4);
    // Byte position of a field within the file, which works because unit records are stored one
    // after another at their size in memory.
    auto unit_field = [&](int unit, size_t offset) { return units + unit * sizeof(BoardUnitRecord) + offset; };
    struct Case {
        const char *what;
        // Applied to a fresh copy of the good file, so the damages do not add up from case to
        // case.
        std::function<void(std::string &)> damage;
        // A part of the expected message. It ties the refusal to the intended check, since a file
        // refused for another reason would fail the test.
        const char *reason;
    } cases[] = {
        {"truncated", [](std::string &b) { b.resize(b.size() / 2); }, "the file ends inside"},
        {"too short for a header", [](std::string &b) { b.resize(100); }, "too short"},
        {"unit count", [](std::string &b) { put32(b, 216 + 5 * 4, 1280); }, "unit count 1280"},
        {"negative unit count", [](std::string &b) { put32(b, 216 + 5 * 4, -1); }, "unit count -1"},
        {"column 50", [&](std::string &b) { put32(b, unit_field(0, offsetof(BoardUnitRecord, arrx)), 50);
                                            put32(b, unit_field(0, offsetof(BoardUnitRecord, hexnum)), 5001); },
         "not on the board"},
        {"row 60", [&](std::string &b) { put32(b, unit_field(3, offsetof(BoardUnitRecord, hexnum)), 160); },
         "hex number 160"},
        {"area hex", [&](std::string &b) { put32(b, areas + 8, 1299); }, "hex 1299"},
        {"area hex count", [&](std::string &b) { b[areas + 5] = 11; }, "has 11 hexes"},
        {"area count", [](std::string &b) { put32(b, 216 + 7 * 4, 11); }, "area count 11"},
        {"terrain", [&](std::string &b) { b[hexes + 2] = 4; }, "terrain type 4"},
        {"terrain modifier", [&](std::string &b) { b[hexes + 4] = 3; }, "terrain modifier 3"},
        {"weapon", [&](std::string &b) { b[unit_field(1, offsetof(BoardUnitRecord, weapon))] = 2; }, "weapon 2"},
        {"leader", [&](std::string &b) { b[unit_field(1, offsetof(BoardUnitRecord, leader))] = 9; }, "leader 9"},
        {"unit type", [&](std::string &b) { b[unit_field(2, offsetof(BoardUnitRecord, unit_type))] = 4; },
         "unit type 4"},
        {"arrival area", [&](std::string &b) { put32(b, unit_field(3, offsetof(BoardUnitRecord, arrival_area)), 7); },
         "area 7"},
        {"terrain count", [](std::string &b) { put32(b, 364 + 8, 12); }, "terrain type count 12"},
        {"board size", [](std::string &b) { put32(b, 364 + 0, 51); }, "board size"},
        {"section offset", [](std::string &b) { put32(b, 216 + 32 * 4, 0x7FFFFFF0); }, "outside the file"},
        {"another kind", [](std::string &b) { b = read_all("good.sav"); }, "not a board scenario"},
        {"not a board file", [](std::string &b) { b[3] ^= 0x20; }, "not a board file"},
        {"file version", [](std::string &b) { b[0] = 0x81; b[1] = 0x13; }, "version"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        c.damage(bad);
        write_all("bad.nsc", bad);
        // The tables are rebuilt for each case with a single unit on a small board, quite unlike
        // the file's four units, so a partial load would be visible.
        wipe_tables();
        make_board(10, 10);
        int kept = add_unit(0, UNIT_TYPE_CAVALRY, 7, 7);
        EXPECT_EQ(read_board_file("bad.nsc", 0, 0), 0);
        EXPECT_NE(std::string(gBoardFileError).find(c.reason), std::string::npos) << gBoardFileError;
        // A refused file must leave the unit count, the stack and the board size as they were,
        // which means that checking comes before changing the tables.
        EXPECT_EQ(NumOfUnitsOnBoard, 1);
        EXPECT_EQ(world_map[7][7].unit_num[0], kept);
        EXPECT_EQ(ScenarioData.x_hex, 10);
    }
    // a saved game read as a saved game, with a damaged state block
    std::string sav = read_all("good.sav");
    size_t state = (size_t)le32(sav, 216 + 15 * 4);
    // Cuts the file 1100 bytes into the state block; the sections before it stay complete, so the
    // refusal has to come from reading the state.
    write_all("short.sav", sav.substr(0, state + 1100));
    EXPECT_EQ(read_board_file("short.sav", 1, 0), 0);
    EXPECT_NE(std::string(gBoardFileError).find("ends inside the saved-game state"), std::string::npos)
        << gBoardFileError;
    // the state block's copy of the scenario record with a start slot of 128
    {
        std::string scenario = sav.substr((size_t)le32(sav, 216 + 0 * 4), sizeof(BoardScenarioRecord));
        // The search starts at the state block because the same bytes also stand in the scenario
        // section near the front of the file.
        size_t copy = sav.find(scenario, state);
        ASSERT_NE(copy, std::string::npos);
        std::string bad = sav;
        // The front copy stays valid, so this refusal shows that the state block's copy is checked
        // on its own.
        bad[copy + offsetof(BoardScenarioRecord, start_time_slot)] = (char)128;
        write_all("slot.sav", bad);
        EXPECT_EQ(read_board_file("slot.sav", 1, 0), 0);
        EXPECT_NE(std::string(gBoardFileError).find("start time slot"), std::string::npos) << gBoardFileError;
    }
    // the loader proper shows the reason, with the outside text as data
    box_texts().clear();
    write_all("percent%s%n.nsc", good.substr(0, 400));
    // The first 400 bytes hold the header and 36 of the scenario record's 128 bytes, so the load
    // fails. The percent signs in the name must appear in the message unchanged.
    EXPECT_EQ(load_scenario_file("percent%s%n.nsc", 0, 0), 0);
    EXPECT_TRUE(box_shown("The file percent%s%n.nsc cannot be used"));
    EXPECT_EQ(read_board_file("missing.nsc", 0, 0), 0);
}

TEST_F(BoardFileTest, SaveAndLoadPermissions)
{
    const char *save_phase = "Only able to save game during movement and combat phases";
    const char *save_ai = "Unable to save the game during computer's turn";
    const char *save_master = "Master machine only is allowed to save games";
    const char *load_ai = "Unable to load a saved game during computer's turn";
    const char *load_master = "Master machine only is allowed to load games";
    const char *end_master = "Master machine only may end games early";
    // One row is a situation followed by the expected refusal of each command. The texts are
    // compared in full, so a change of wording in the game has to be made here too.
    struct Case {
        int modem, local, player, master, autoplay, phase;
        const char *save, *load, *end;   // null: allowed
    } cases[] = {
        {0, 0, 0, 0, 0, 928, nullptr, nullptr, nullptr},
        {0, 0, 0, 0, 0, 931, nullptr, nullptr, nullptr},
        {0, 0, 0, 0, 0, 982, save_phase, nullptr, nullptr},
        {0, 0, 0, 0, 1, 929, save_ai, load_ai, nullptr},
        // the side to move at this machine may save in any phase
        {1, 1, 1, 0, 0, 995, nullptr, load_master, end_master},
        {1, 0, 1, 0, 1, 928, save_master, load_master, end_master},
        {1, 0, 1, 1, 1, 928, nullptr, nullptr, nullptr},
        {1, 0, 1, 1, 1, 982, save_phase, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phase);
        modem_game = c.modem;
        LocalSide = c.local;
        CurrentPlayer = c.player;
        ModemMaster = c.master;
        AutoPlay = c.autoplay;
        CurrentPhase = c.phase;
        // A refusal is shown to the player; an allowed command shows nothing.
        auto expect_shown = [](const char *refusal) {
            // box_shown looks for the refusal, while an allowed command must leave the list of
            // boxes empty; clearing it afterwards keeps one command's box out of the next check.
            if (refusal)
                EXPECT_TRUE(box_shown(refusal)) << refusal;
            else
                EXPECT_TRUE(box_texts().empty());
            box_texts().clear();
        };
        box_texts().clear();
        EXPECT_EQ(may_save_game(), c.save ? 0 : 1);
        // An allowed command must also reset the last refusal. In the row with phase 982 and no
        // modem, saving is refused and loading then allowed, so the save's text must be gone after
        // the second call.
        EXPECT_STREQ(gLastPermissionRefusal, c.save ? c.save : "");
        expect_shown(c.save);
        EXPECT_EQ(may_load_game(), c.load ? 0 : 1);
        EXPECT_STREQ(gLastPermissionRefusal, c.load ? c.load : "");
        expect_shown(c.load);
        EXPECT_EQ(may_end_game_early(), c.end ? 0 : 1);
        EXPECT_STREQ(gLastPermissionRefusal, c.end ? c.end : "");
        expect_shown(c.end);
    }
    // AutoPlay and modem_game are restored because the rows leave them set for whatever runs next.
    modem_game = 0;
    AutoPlay = 0;
}

TEST_F(BoardFileTest, LoadingASavedGameKeepsThePlayersSoundAndVideoChoices)
{
    GameOptions.music = 1;
    GameOptions.sound_effects = 1;
    GameOptions.speech = 1;
    GameOptions.video_clips = 1;
    GameOptions.play_level = 2;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    ASSERT_EQ(write_board_file("options.sav", 1), 1);
    // The file holds 1 for these options and the player now has 0, so a load that took them from
    // the file would turn them on again.
    GameOptions.music = 0;
    GameOptions.sound_effects = 0;
    GameOptions.speech = 0;
    GameOptions.video_clips = 0;
    GameOptions.play_level = 0;
    // Goes through load_saved_game_file, the entry point the title's Load uses, rather than
    // read_board_file directly.
    ASSERT_EQ(load_saved_game_file("options.sav"), 1) << gBoardFileError;
    EXPECT_EQ(GameOptions.music, 0);
    EXPECT_EQ(GameOptions.sound_effects, 0);
    EXPECT_EQ(GameOptions.speech, 0);
    EXPECT_EQ(GameOptions.video_clips, 0);
    EXPECT_EQ(GameOptions.play_level, 2);   // the game's own options come back
    // The four units show that the board itself was loaded and not just the options.
    EXPECT_EQ(NumOfUnitsOnBoard, 4);
}

TEST_F(BoardFileTest, TheProgressHashIsADebugNoticeOnly)
{
    // Runs with the flag off and on: the notice must be absent at 0 and present at 1. The boxes
    // are cleared each time so that one pass cannot affect the other.
    for (int debug : {0, 1}) {
        box_texts().clear();
        DebugFlag = debug;
        show_pct_complete(25);
        EXPECT_EQ(box_shown("Need to draw_pct_loaded_hash"), debug == 1);
    }
    // Switched off again because the flag is a global shared with the other tests.
    DebugFlag = 0;
}
