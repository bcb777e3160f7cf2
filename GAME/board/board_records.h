// The board model's records, exactly as the board scenario and saved-game
// files carry them: units, hex cells, terrain types, reinforcement areas,
// terrain modifiers, the weapon and leader databases and the scenario record.
// All little-endian, fixed size; the offsets below are the file's.
#pragma once
#include <cstddef>
#include <cstdint>

#include "shell/hex_helpers.h"

constexpr int BOARD_COLS = 50;
constexpr int BOARD_ROWS = 50;
constexpr int BOARD_CELLS = BOARD_COLS * BOARD_ROWS;
constexpr int MAX_UNITS_ON_BOARD = 1280;
constexpr int MAX_REINF_AREAS = 10;
constexpr int MAX_REINF_HEXES = 10;
constexpr int MAX_BOARD_TERRAINS = 11;
constexpr int MAX_TERRAIN_MODS = 30;
constexpr int NUM_BOARD_TIME_SLOTS = 29;

constexpr int UNIT_TYPE_INFANTRY = 0;
constexpr int UNIT_TYPE_CAVALRY = 1;
constexpr int UNIT_TYPE_ARTILLERY = 2;
constexpr int UNIT_TYPE_SPECIALIST = 3;

// Status bits of a board unit.
constexpr uint32_t US_TURN_FLAG = 1;
constexpr uint32_t US_ATTACKED = 4;
constexpr uint32_t US_DONE = 32;
constexpr uint32_t US_DUG_IN = 64;
constexpr uint32_t US_RESTED = 128;
constexpr uint32_t US_FLEEING = 256;
constexpr uint32_t US_CHARGING = 512;
constexpr uint32_t US_RALLYING = 1024;
constexpr uint32_t US_RALLIED = 2048;
constexpr uint32_t US_ROSTER = 4096;
constexpr uint32_t US_ASLEEP = 8192;

constexpr int32_t SPOTTED_BIT = 1;

#pragma pack(push, 1)

// One unit of the board (200 bytes).
struct BoardUnitRecord {
    int8_t player;              // 0: side 0 or 1
    uint8_t kind;               // 1: 0-3 picks the rank title of the leader
    uint8_t reserved2[2];       // 2
    int32_t unit_id;            // 4
    int8_t unit_type;           // 8: 0 infantry, 1 cavalry, 2 artillery, 3 specialist
    uint8_t reserved9;          // 9
    char name[26];              // 10
    char second_name[26];       // 36
    uint16_t combats;           // 62: experience tries after the battle
    int16_t weapon;             // 64: index into the weapon database
    int16_t leader;             // 66: index into leader_db_info
    int32_t sprite;             // 68: picture of the unit on the board map
    int32_t arrx;               // 72: column, -1 not on the map
    int32_t arry;               // 76: row
    int32_t hexnum;             // 80: column * 100 + row
    uint32_t status;            // 84: US_* bits (byte 85 bit 0 is US_FLEEING)
    int32_t spotted;            // 88: bit 1 seen by the other side
    int16_t men;                // 92
    int8_t health;              // 94: 0-99
    uint8_t reserved95;         // 95
    int32_t supply;             // 96
    uint16_t defences_this_turn; // 100
    uint16_t offence_count;     // 102
    int32_t full_supply;        // 104: byte 56 of the weapon, set on load
    uint8_t attacked_from[6];   // 108: one per direction
    int16_t start_men;          // 114
    int32_t leader_lost;        // 116: -1 when the leader is lost
    int32_t move_allowance;     // 120: -1 destroyed
    int32_t move_left;          // 124
    int32_t morale_history;     // 128: -20 to 15
    int32_t icon;               // 132: -999999 destroyed
    int8_t strength_class;      // 136: 0-2
    int8_t formation;           // 137: 0 or 1
    int8_t organization;        // 138: 0-99
    int8_t morale;              // 139: 0-99
    int32_t arrival_turn;       // 140: -1 on the board
    int32_t arrival_area;       // 144: area id, -1 on the board
    int32_t turn_mark;          // 148
    int32_t flee_area;          // 152: -1 not chosen
    int32_t leader_id;          // 156
    int32_t ai_mark;            // 160: -1 after every load
    int32_t morale_boost_deficit; // 164
    int8_t experience;          // 168: 0-99
    int8_t quality;             // 169: 0-99
    uint8_t reserved170[30];    // 170
};
static_assert(sizeof(BoardUnitRecord) == 200);
static_assert(offsetof(BoardUnitRecord, unit_type) == 8);
static_assert(offsetof(BoardUnitRecord, weapon) == 64);
static_assert(offsetof(BoardUnitRecord, arrx) == 72);
static_assert(offsetof(BoardUnitRecord, arry) == 76);
static_assert(offsetof(BoardUnitRecord, status) == 84);
static_assert(offsetof(BoardUnitRecord, full_supply) == 104);
static_assert(offsetof(BoardUnitRecord, move_allowance) == 120);
static_assert(offsetof(BoardUnitRecord, ai_mark) == 160);

// One hex of the board (28 bytes); world_map index is column * 50 + row.
struct BoardHexCell {
    int32_t scr_x;              // 0: map-pixel x of the hex's tile
    int16_t scr_y;              // 4
    int16_t hex_id;             // 6: column * 100 + row
    int16_t tile;               // 8: terrain picture, -1 drawn as 0
    int8_t terrain;             // 10: 0-10, row of BoardTerrainTable
    int8_t elevation;           // 11
    int32_t terrain_mod;        // 12: 1-based into terrain_mods, 0 none
    uint32_t casualty_marks;    // 16: the mark word; bits 16-23 casualties
    uint8_t mark;               // 20: 0 marked (reachable, in range), 2 not
    int8_t num_units_stacked;   // 21: 0-2
    int16_t unit_num[2];        // 22: -1 free; artillery in slot 0
    uint8_t reserved26[2];      // 26
};
static_assert(sizeof(BoardHexCell) == 28);
static_assert(offsetof(BoardHexCell, casualty_marks) == 16);

// One hex of the file's hex block (6 bytes), 2500 of them row by row.
struct BoardHexBlockEntry {
    uint16_t tile;              // 0: terrain picture
    int8_t terrain;             // 2
    int8_t elevation;           // 3
    int8_t terrain_mod;         // 4: 0 none, else 1-based
    uint8_t reserved5;          // 5
};
static_assert(sizeof(BoardHexBlockEntry) == 6);

// One terrain type (102 bytes): a name, then ten columns of one signed byte
// per unit class. The columns stand 7 bytes apart, so class 7 of a column
// reads class 0 of the next; read them with terrain_class_value.
constexpr int TERR_MOVE_COST = 32;
constexpr int TERR_NATURAL_COVER = 39;
constexpr int TERR_PREPARED_COVER = 46;
constexpr int TERR_MOVE_HEALTH = 53;
constexpr int TERR_MOVE_ORG = 60;
constexpr int TERR_DIG_IN_COST = 67;
constexpr int TERR_REST_COST = 74;
constexpr int TERR_FORMATION_COST = 81;
constexpr int TERR_EXTRA_COST = 88;
constexpr int TERR_FLEE_COST = 95;
struct BoardTerrainRecord {
    uint8_t bytes[102];
};
static_assert(sizeof(BoardTerrainRecord) == 102);

// One reinforcement area (68 bytes). Side 0 uses areas 0-4, side 1 5-9.
struct ReinfAreaRecord {
    int32_t area_id;            // 0
    uint8_t area_active;        // 4
    int8_t num_hexes;           // 5: at most 10
    uint8_t reserved6[2];       // 6
    int32_t hexes[MAX_REINF_HEXES]; // 8: hex numbers
    char name[20];              // 48
};
static_assert(sizeof(ReinfAreaRecord) == 68);

// One terrain modifier (13 bytes).
struct TerrainModRecord {
    int8_t move_cost_change;    // 0: a hex's cost never falls below 0
    int8_t cover_change;        // 1
    int8_t morale_boost;        // 2
    char name[10];              // 3
};
static_assert(sizeof(TerrainModRecord) == 13);

// One weapon of the board weapon database (104 bytes).
struct BoardWeaponRecord {
    int32_t weapon_id;          // 0
    char name[40];              // 4
    uint8_t fire_power;         // 44: also the artillery table's row, 0-8
    uint8_t hand_to_hand;       // 45
    int8_t morale_effect;       // 46
    uint8_t range;              // 47: hexes, 0-12
    uint8_t reserved48[7];      // 48
    uint8_t supply_cost;        // 55
    uint8_t full_supply;        // 56
    uint8_t reserved57;         // 57
    uint8_t guns;               // 58
    uint8_t reserved59[45];     // 59
};
static_assert(sizeof(BoardWeaponRecord) == 104);
static_assert(offsetof(BoardWeaponRecord, range) == 47);
static_assert(offsetof(BoardWeaponRecord, supply_cost) == 55);
static_assert(offsetof(BoardWeaponRecord, guns) == 58);

// One leader of the board leader database (104 bytes).
struct BoardLeaderRecord {
    int32_t leader_id;          // 0
    char name[32];              // 4
    char rank_title[16];        // 36
    int8_t side;                // 52
    uint8_t corps_commander;    // 53: 1 for a corps commander
    char corps_code;            // 54
    char division_code;         // 55: '*' any
    int8_t rating_1;            // 56: influence
    int8_t rating_2;            // 57: organisation
    int8_t rating_3;            // 58: loyalty
    int8_t current_health;      // 59: 0-100; -1 dead, -2 retired
    int8_t after_battle_health; // 60
    uint8_t needs_replacement;  // 61
    uint8_t assigned;           // 62
    uint8_t dead;               // 63: 1 when the leader's unit is destroyed
    uint8_t combat_flag;        // 64
    uint8_t in_waiting;         // 65: commander in waiting; 0 on load
    uint8_t reserved66[2];      // 66
    int32_t replaced_id;        // 68: the commander he replaced; -1 on load
    int32_t successor_id;       // 72: -1 none
    uint8_t reserved76[28];     // 76
};
static_assert(sizeof(BoardLeaderRecord) == 104);
static_assert(offsetof(BoardLeaderRecord, dead) == 63);
static_assert(offsetof(BoardLeaderRecord, in_waiting) == 65);
static_assert(offsetof(BoardLeaderRecord, replaced_id) == 68);

// The board scenario record (128 bytes).
struct BoardScenarioRecord {
    int32_t x_hex;              // 0: columns in use
    int32_t y_hex;              // 4: rows in use
    int32_t num_terrains;       // 8: NumOfBoardTerrains in files
    int32_t file_count2;        // 12: BoardFileCount2 in files
    int16_t last_turn;          // 16
    int16_t first_turn;         // 18
    char name[64];              // 20
    uint8_t reserved84[9];      // 84
    uint8_t start_time_slot;    // 93: 0-28
    uint8_t reserved94[34];     // 94
};
static_assert(sizeof(BoardScenarioRecord) == 128);
static_assert(offsetof(BoardScenarioRecord, start_time_slot) == 93);

// One entry of the list of units that may still act (12 bytes).
struct MoveableUnitEntry {
    int32_t hexnum;
    int32_t unit;
    uint32_t status;
};
static_assert(sizeof(MoveableUnitEntry) == 12);

#pragma pack(pop)

// One time-of-day slot of the board model.
struct BoardTurnTimeRecord {
    int minutes;
    const char *start_text;
    const char *end_text;
    int time_class;             // 0 morning, 1 day, 2 evening, 3 night
};
