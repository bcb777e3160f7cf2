// The board model's global tables.
#include "board/board_tables.h"

#include <cstring>

#include "data/kaz_init.h"
#include "shell/errors.h"
#include "shell/game_reset.h"

// Holds the board's shared state in fixed-size global arrays, with separate counts for those that
// fill up entry by entry, and gives checked access to it. A hex number is column * 100 + row, and
// those two parts index world_map. The lookups answer a bad index with a fallback (0, null, day or
// a zeroed record), and clear_board_tables puts the state back to its empty values.
BoardUnitRecord s_unit_data[MAX_UNITS_ON_BOARD];
int NumOfUnitsOnBoard;
BoardHexCell world_map[BOARD_COLS][BOARD_ROWS];
BoardScenarioRecord ScenarioData;
BoardTerrainRecord BoardTerrainTable[MAX_BOARD_TERRAINS];
int NumOfBoardTerrains;
TerrainModRecord terrain_mods[MAX_TERRAIN_MODS];
int NumOfTerrainMods;
ReinfAreaRecord ReinfAreas[MAX_REINF_AREAS];
int NumOfReinfAreas;
BoardLeaderRecord leader_db_info[MAX_BOARD_LEADERS];
int num_of_leaders_in_db;
BoardWeaponRecord weapon_db_info[MAX_BOARD_WEAPONS];
int num_of_weapons_in_db;
MoveableUnitEntry MoveableUnitList[MAX_UNITS_ON_BOARD];
int NumMoveableUnits;
int32_t BoardBattleTallies[2][NUM_BATTLE_TALLIES];
int32_t BoardCaptureTallies[2][NUM_CAPTURE_TALLIES];
int32_t ReassignCommanders[2];
int g_attack_mark_hex = -1;
int g_attack_mark_value = -1;
int gSpotRangeOverride = -1;

int terrain_class_value(int terrain, int column, int unit_class)
{
    KAZ_ASSERT(terrain >= 0 && terrain < MAX_BOARD_TERRAINS);
    int at = column + unit_class;
    // The sum is checked, not its two parts, so the byte read stays inside the record whatever
    // class is passed.
    if (terrain < 0 || terrain >= MAX_BOARD_TERRAINS || at < 0 || at >= (int)sizeof(BoardTerrainRecord))
        return 0;
    // The cast makes the byte signed: a stored 255 comes back as -1, so callers can test for
    // values at or below 0.
    return (int8_t)BoardTerrainTable[terrain].bytes[at];
}

int is_board_hexnum(int hexnum)
{
    // Both parts need a test: 1249 is column 12, row 49 and passes, while 1250 has row 50 and
    // fails although its column is fine.
    return hexnum >= 0 && hexnum / 100 < BOARD_COLS && hexnum % 100 < BOARD_ROWS;
}

BoardHexCell *board_cell_of_hex(int hexnum)
{
    if (!is_board_hexnum(hexnum))
        return nullptr;
    return &world_map[hexnum / 100][hexnum % 100];
}

int board_time_class()
{
    int slot = TimeOfDaySlot;
    // A slot outside the table counts as day.
    if (slot < 0 || slot >= NUM_TIME_OF_DAY_SLOTS)
        return TIME_KIND_DAY;
    return gTimeOfDayTable[slot].kind;
}

BoardLeaderRecord *board_unit_leader(int unit)
{
    // One spare record serves all failed lookups. It is zeroed on each failure, so callers never
    // get null, but anything written to it is lost at the next one.
    static BoardLeaderRecord none;
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    int l = (unit >= 0 && unit < MAX_UNITS_ON_BOARD) ? s_unit_data[unit].leader : -1;
    KAZ_ASSERT(l >= 0 && l < num_of_leaders_in_db);
    if (l < 0 || l >= num_of_leaders_in_db) {
        memset(&none, 0, sizeof none);
        return &none;
    }
    return &leader_db_info[l];
}

BoardWeaponRecord *board_unit_weapon(int unit)
{
    static BoardWeaponRecord none;
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    int w = (unit >= 0 && unit < MAX_UNITS_ON_BOARD) ? s_unit_data[unit].weapon : -1;
    KAZ_ASSERT(w >= 0 && w < num_of_weapons_in_db);
    if (w < 0 || w >= num_of_weapons_in_db) {
        memset(&none, 0, sizeof none);
        return &none;
    }
    return &weapon_db_info[w];
}

void clear_board_cells()
{
    for (int x = 0; x < BOARD_COLS; x++)
        for (int y = 0; y < BOARD_ROWS; y++) {
            BoardHexCell &c = world_map[x][y];
            memset(&c, 0, sizeof c);
            c.hex_id = (int16_t)(x * 100 + y);
            c.mark = 2;
            // -1 marks an empty slot, because 0 is a valid unit index.
            c.unit_num[0] = c.unit_num[1] = -1;
        }
}

void clear_board_tables()
{
    memset(s_unit_data, 0, sizeof s_unit_data);
    NumOfUnitsOnBoard = 0;
    clear_board_cells();
    memset(&ScenarioData, 0, sizeof ScenarioData);
    memset(BoardTerrainTable, 0, sizeof BoardTerrainTable);
    NumOfBoardTerrains = 0;
    memset(terrain_mods, 0, sizeof terrain_mods);
    NumOfTerrainMods = 0;
    memset(ReinfAreas, 0, sizeof ReinfAreas);
    NumOfReinfAreas = 0;
    memset(leader_db_info, 0, sizeof leader_db_info);
    num_of_leaders_in_db = 0;
    memset(weapon_db_info, 0, sizeof weapon_db_info);
    num_of_weapons_in_db = 0;
    // Only the count is reset; the old entries of MoveableUnitList stay in memory beyond it.
    NumMoveableUnits = 0;
    memset(BoardBattleTallies, 0, sizeof BoardBattleTallies);
    memset(BoardCaptureTallies, 0, sizeof BoardCaptureTallies);
    ReassignCommanders[0] = ReassignCommanders[1] = 0;
    g_attack_mark_hex = g_attack_mark_value = -1;
    gSpotRangeOverride = -1;
}
