// The board model's global tables: units, the 50 by 50 hex grid, terrain
// types and modifiers, reinforcement areas, the weapon and leader databases,
// the list of units that may still act and the per-side tallies.
#pragma once
#include "board/board_records.h"

constexpr int MAX_BOARD_LEADERS = 1280;
constexpr int MAX_BOARD_WEAPONS = 256;
constexpr int NUM_BATTLE_TALLIES = 8;
constexpr int NUM_CAPTURE_TALLIES = 2;

extern BoardUnitRecord s_unit_data[MAX_UNITS_ON_BOARD];
extern int NumOfUnitsOnBoard;
extern BoardHexCell world_map[BOARD_COLS][BOARD_ROWS];
extern BoardScenarioRecord ScenarioData;

extern BoardTerrainRecord BoardTerrainTable[MAX_BOARD_TERRAINS];
extern int NumOfBoardTerrains;
extern TerrainModRecord terrain_mods[MAX_TERRAIN_MODS];
extern int NumOfTerrainMods;
extern ReinfAreaRecord ReinfAreas[MAX_REINF_AREAS];
extern int NumOfReinfAreas;
extern BoardLeaderRecord leader_db_info[MAX_BOARD_LEADERS];
extern int num_of_leaders_in_db;
extern BoardWeaponRecord weapon_db_info[MAX_BOARD_WEAPONS];
extern int num_of_weapons_in_db;

extern MoveableUnitEntry MoveableUnitList[MAX_UNITS_ON_BOARD];
extern int NumMoveableUnits;

// Per side: the battle tallies (men killed, wounded, captured, deserted,
// leaders lost, supply captured, guns captured, victory points) and the
// capture tallies (supply stock, guns stock).
extern int32_t BoardBattleTallies[2][NUM_BATTLE_TALLIES];
extern int32_t BoardCaptureTallies[2][NUM_CAPTURE_TALLIES];
extern int32_t ReassignCommanders[2];
extern int g_attack_mark_hex;
extern int g_attack_mark_value;   // compared with g_attack_mark_hex by the map drawing
extern int gSpotRangeOverride;    // -1 none

// The terrain byte of a column (TERR_*) for a unit class; 0 beyond the record.
int terrain_class_value(int terrain, int column, int unit_class);
// The cell of a hex number, or null when it is not on the 50 by 50 board.
BoardHexCell *board_cell_of_hex(int hexnum);
// 1 when the hex number names a cell of the 50 by 50 board.
int is_board_hexnum(int hexnum);
// The time class (0 morning, 1 day, 2 evening, 3 night) of the current slot.
int board_time_class();
// The unit's leader and weapon records (asserted valid).
BoardLeaderRecord *board_unit_leader(int unit);
BoardWeaponRecord *board_unit_weapon(int unit);
// Clears the 2500 cells: each keeps its hex number, mark 2 and no units.
void clear_board_cells();
// Empties every table of the board and clears its 2500 cells.
void clear_board_tables();
