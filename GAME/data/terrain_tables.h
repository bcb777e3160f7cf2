// What terrain does: effects by terrain effect id, unit class and formation
// ("terrfx.txt"), features translated to effect ids ("transfx.txt"), and the
// terrain tiles ("tileinfo.txt").
#pragma once
#include <cstdint>

// The three dimensions of gTerrFX: 30 x 15 x 2 gives 900 slots. read_terrain_effects skips rows
// outside them.
constexpr int NUM_TERRAIN_EFFECT_IDS = 30;
constexpr int NUM_TERRAIN_UNIT_CLASSES = 15;
constexpr int NUM_FORMATIONS = 2;
constexpr int CROSSING_COST_FLAT_2 = 888;

// The field order is part of the file format, because read_terrain_effects stores columns by word
// position counted from ID. A field moved or inserted here shifts the meaning of the columns after
// it.
struct TerrainEffect {
    int32_t ID;              // 99999: empty slot
    int32_t unit_class;
    int32_t formation;
    int32_t crossing_cost;
    int32_t move_cost;
    int32_t formation_cost;
    int32_t attack_cost;
    int32_t alt_move_cost;
    int32_t dig_in_allowed;
    int32_t rest_allowed;
    int32_t prepared_cover;
    int32_t natural_cover;
    int32_t crossing_mod_a;
    int32_t crossing_mod_b;
    int32_t morale_boost;
    int32_t form_org;
    int32_t form_health;
    int32_t dig_in_org;
    int32_t dig_in_health;
    int32_t rest_org;
    int32_t rest_health;
    int32_t attack_org;
    int32_t attack_health;
    int32_t defend_org;
    int32_t defend_health;
};
static_assert(sizeof(TerrainEffect) == 100, "TerrainEffect is 25 words");

struct TransFxRecord {
    // Sort key of the table; a combination of feature bits added together, such as 5 for bits 1
    // and 4.
    int32_t feature;
    int32_t effect_id;
    int32_t picture;
    int32_t sight_block;
};

struct TileDesc {
    int32_t id;
    int32_t graphic_page;
    int32_t graphic_col;
    int32_t graphic_row;
    int32_t elevation_key;
    // One byte an entry, so a number from the file keeps its low 8 bits; 99 when the column is
    // missing.
    uint8_t variants[4];
    int32_t features;
    int32_t overlay;
    int32_t road_keys[4];
    int32_t water_key;
    int32_t stream_keys[4];
    int32_t rail_keys[4];
    int32_t wall_key;
    int32_t fort_key;
    int32_t reserved;
    int32_t in_use;
    void *overview_sprite;   // owned by the terrain graphics
    void *half_sprite;
    void *full_sprite;
};
// 25 words of data and three pointers make 28 words only where a pointer takes 4 bytes, so this
// holds the build to 32 bits.
static_assert(sizeof(TileDesc) == 112, "TileDesc is 28 words");

extern TerrainEffect gTerrFX[NUM_TERRAIN_EFFECT_IDS][NUM_TERRAIN_UNIT_CLASSES][NUM_FORMATIONS];
extern TransFxRecord *gTransFX;
extern int gNumTransFX;
extern TileDesc *gTileDesc;
extern int gNumTiles;

// Returns 0, or -1 when the file cannot be opened.
int read_terrain_effects(const char *file_name);
// room: records the table holds; lines past it are left unread.
int read_transfx(TransFxRecord *table, const char *file_name, int room);
int compare_transfx(const void *a, const void *b);
int read_tile_info(TileDesc *table, const char *file_name, int room);
int count_transfx_records(const char *file_name);
int count_tile_info_records(const char *file_name);

int transfx_effect_id(int feature);
int transfx_flag(int features);
// Returns the same number it stores in count.
int split_feature_bits(int features, int *out, int *count);
