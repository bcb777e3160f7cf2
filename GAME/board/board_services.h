// What the shell and the data layer ask of the board model: its tables,
// which the data layer loads and saves and the shell's mouse, sounds and
// animation read, and the few board routines they call.
#pragma once
#include "board/board_records.h"

// The board model's global tables: units, the 50 by 50 hex grid, terrain
// types and modifiers, reinforcement areas, the weapon and leader databases,
// the list of units that may still act and the per-side tallies.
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

// The board cells of a loaded scenario.
// 1 when the hex number names a cell of the 50 by 50 board.
int is_board_hexnum(int hexnum);
// Clears the 2500 cells: each keeps its hex number, mark 2 and no units.
void clear_board_cells();

// A loaded scenario's units: each record placed on its hex, then the icons
// and the morale of all (setup_units_morale(-1): every unit).
// Places the record just copied to index NumOfUnitsOnBoard on its hex and
// counts it; the first two arguments are not read.
void add_unit_to_board(int unused1, int unused2, int column, int row);
void update_unit_icons_board();
int setup_units_morale(int unit);
// A campaign's next battle: the corps commander waiting to replace a fallen
// leader.
int select_a_corp_commander_in_waiting(int leader);

// The unit's class (unit_type + 4 * formation) for its sounds; also makes it
// the move-cost class.
int get_unit_class_board(int unit);
// The mouse cursor over a board hex: 0 no hex, 1 may enter, 2 enemy-held or
// full, 3 second artillery, 4 second non-artillery unit, 6 terrain
// impassable for the class.
int can_unit_enter_hex(int unit, int hexnum);

// Who may be seen on the board under the fog of war (the shell's map
// drawing, move animation and mouse).
int unit_is_visible_board(int unit);

// The map redrawn for the side to move after a saved game is loaded.
void redraw_map_for_player(int side, int flag);
