// The start-up text tables: unit types, weapons, ranks and branches of
// service, read once from the table folder and linked to each other.
#pragma once
#include <cstdint>

constexpr int ARTILLERY_CLASS = 7;
constexpr int MAX_TEXT_TABLE_ID = 9999;

struct UnitTypeRecord {
    int32_t id;
    char name[40];
    int32_t unit_class;
    int32_t move_allowance;
    int32_t stacking_class;
    int32_t sprite;
    int32_t value_6;
    int32_t value_7;
    int32_t branch_id;
    int32_t branch_addr;
    int32_t has_formations;
    int32_t zone_of_control;
    int32_t spot_range;
    int32_t value_12;
    int32_t has_size_classes;
    int32_t value_14;
};

struct WeaponRecord {
    int32_t id;
    int32_t value_1;        // side that may take the weapon
    int32_t value_2;        // unit type that carries it
    char name[40];
    char short_name[40];
    int32_t fire_value;
    int32_t hand_to_hand_value;
    int32_t morale_effect;
    int32_t full_supply;
    int32_t supply_cost;
    int32_t value_10;
    int32_t value_11;
    int32_t value_12;       // availability in year index 0
    int32_t availability[4]; // year indexes 1 to 4
    int32_t range;
    int32_t sighted;
    int32_t accuracy_los;
    int32_t accuracy_no_los;
    int32_t fire_by_distance[16];
};

struct RankRecord {
    int32_t id;
    char name[40];
};

struct BranchRecord {
    int32_t id;
    char name[40];
    char level_word[4][40];
    int32_t min_rank[2][4];        // [side][org level]
    int32_t min_rank_addr[2][4];
    int32_t mid_rank[2][4];
    int32_t mid_rank_addr[2][4];
    int32_t max_rank[2][4];
    int32_t max_rank_addr[2][4];
};

extern UnitTypeRecord *gUnitTypeTable;
extern int gNumUnitTypes;
extern WeaponRecord *gWeaponTable;
extern int gNumWeapons;
extern RankRecord *gRankTable;
extern int gNumRanks;
extern BranchRecord *gBranchTable;
extern int gNumBranches;

// Readers fill at most room records (the loader counted them with the same
// line test); -1 when the file cannot be opened.
int read_unittype_table(UnitTypeRecord *table, const char *path, int room);
int read_weapon_table(WeaponRecord *table, const char *path, int room);
int read_rank_table(RankRecord *table, const char *path, int room);
int read_branch_table(BranchRecord *table, const char *path, int room);
// Record lines of these tables: leading number 1 to 9999.
int count_text_table_records(const char *path);

int link_text_tables(UnitTypeRecord *unittypes, WeaponRecord *weapons, RankRecord *ranks,
                     BranchRecord *branches);
int load_text_tables();
void load_tile_info(int reload);

// The table folder: TablePath up to and including its last backslash.
void table_folder(char *out, int size);
void table_file_path(char *out, int size, const char *name);
