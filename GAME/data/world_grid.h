// The hex-world map: a static grid of 100 by 100 cells (column-major), the
// strip of border cells for column -1 and row -1, the map description, the
// map labels and the terrain modifiers.
#pragma once
#include <cstdint>

#include <windows.h>

struct UnitDataRecord;
struct TileDesc;

constexpr int WORLD_COLS = 100;
constexpr int WORLD_ROWS = 100;
constexpr int MAX_UNITS_PER_HEX = 2;
constexpr int NUM_TERR_MODS = 72;
constexpr int MAX_MAP_LABELS = 1000;
constexpr int NUM_BORDER_CELLS = 200;

// Feature bits that the code names.
constexpr int FEATURE_ROAD_2 = 2;
constexpr int FEATURE_FORT_16 = 16;
constexpr int FEATURE_RIVER = 32;
constexpr int FEATURE_STREAM = 64;
constexpr int FEATURE_ROAD = 256;
constexpr int FEATURE_MAJOR_ROAD = 512;
constexpr int FEATURE_UNFINISHED_RAIL = 1024;
constexpr int FEATURE_RAIL = 2048;
constexpr int FEATURE_WALL = 4096;
constexpr int FEATURE_PONTOON_BRIDGE = 8192;
constexpr int FEATURE_SUNKEN_ROAD = 16384;
constexpr int FEATURE_KEEP = 32768;      // a base tile of exactly this word adds it
constexpr int FEATURE_FORT_131072 = 131072;
constexpr int FEATURE_ABATIS = 524288;

// Seven decimal digits: the hex's own digit, then directions 0 to 5.
typedef int32_t ConnectionPattern;

struct WorldHexCell {
    int32_t hexnum;
    int32_t tile_id;
    int32_t tile_index;
    int32_t features;
    int32_t overlay_id[4];
    int32_t overlay_index[4];
    ConnectionPattern elevation_pattern;
    int8_t variant;
    int8_t reserved[3];
    int32_t height;
    int32_t owner_side;      // 0, 1; 2 nobody
    int32_t vp_value[2];
    int32_t label_id;
    int32_t label_index;
    int32_t units[MAX_UNITS_PER_HEX];
    int32_t unit_ids[MAX_UNITS_PER_HEX];
    int32_t num_units;
    int32_t screen_x, screen_y;
    int32_t half_screen_x, half_screen_y;
    ConnectionPattern road_pattern;
    ConnectionPattern water_pattern;
    ConnectionPattern stream_pattern;
    ConnectionPattern rail_pattern;
    ConnectionPattern wall_pattern;
    ConnectionPattern fort_pattern;
    int32_t map_edge;
    int32_t visibility;      // 1 visible, 2 in range but unseen
    int32_t terrain_mod;     // 0-71, 99999 none
    int32_t supply_source[2];
    int32_t casualty_mark;
    int32_t attack_count;
};
static_assert(sizeof(WorldHexCell) == 168, "WorldHexCell is 168 bytes");

struct MapDesc {
    int32_t xsize;
    int32_t ysize;
    char description[80];
};

struct MapLabel {
    int32_t id;
    char text[40];
};

struct TerrainMod {
    int32_t morale;
    int32_t movement;
    int32_t attack_cost;
    int32_t natural_cover;
    int32_t prepared_cover;
};

extern WorldHexCell gWorld[WORLD_COLS][WORLD_ROWS];
// 0-99: column -1, rows 0-99; 100-199: row -1, columns 0-99.
extern WorldHexCell gWorldBorder[NUM_BORDER_CELLS];
extern MapDesc gMapDesc;
extern MapLabel gMapLabels[MAX_MAP_LABELS];
extern int gNumLabels;
extern TerrainMod gTerrMods[NUM_TERR_MODS];

// Screen cell of (column, row) for -1..99 each, grid or border; 0 for the
// corner and anything outside.
WorldHexCell *world_screen_cell(int column, int row);

int reset_world();
void compute_hex_screen_positions();
int rebuild_world_hex(int column, int row, UnitDataRecord *units, MapLabel *labels, TileDesc *tiles);
int rebuild_world(UnitDataRecord *units, MapLabel *labels, TileDesc *tiles);
void create_new_map(int columns, int rows);
// The map size dialog, then on Confirm an empty map of that size with empty
// tables under a new scenario name: 1. Cancel changes nothing: 0.
int new_map_dialog(HWND parent);
// A scenario file name that no earlier new map of the run had and no
// scenario of the scenario folder uses.
void name_new_scenario(char *out, int size);
void mark_tiles_in_use();

// Map hex (.mhx), label (.mlb) and terrain modifier (.tmd) files.
int read_map_hexes(const char *file_name);
int write_map_hexes(const char *file_name);
int read_map_labels(MapLabel *labels, const char *file_name);
int read_terrain_mods(TerrainMod *mods, const char *file_name);
// The editor's label and modifier files; 0, or -1 after the writer's report.
int write_map_labels(const MapLabel *labels, int count, const char *path);
int write_terrain_mods(const TerrainMod *mods, const char *path);
