// The hex-world forces: units on (or coming onto) the map, organisations from
// corps down to regiment, and leaders. Three heap tables, linked by ids.
#pragma once
#include <cstdint>

struct UnitTypeRecord;
struct WeaponRecord;
struct RankRecord;
struct BranchRecord;

constexpr int KAZ_MAX_UNITS = 3000;
constexpr int KAZ_MAX_ORGS = 3000;
constexpr int KAZ_MAX_LEADERS = 7000;

// Organisation levels.
constexpr int ORG_CORPS = 0;
constexpr int ORG_DIVISION = 1;
constexpr int BRIGADE = 2;
constexpr int ORG_REGIMENT = 3;

// Ids in the three files run from 1 to 99998; 99999 is "none".
constexpr int MAX_RECORD_ID = 99998;

constexpr int HEADER_LINE_SIZE = 500;   // 498 characters, line end and end mark

struct UnitDataRecord {
    int32_t unit_id;
    int32_t org_id;
    int32_t org_addr;
    char name[40];
    char command_name[40];
    int32_t unittype_id;
    int32_t unittype_addr;
    int32_t weapon_id;
    int32_t weapon_addr;
    int32_t leader_id;
    int32_t leader_addr;
    int32_t organization;   // 0-99
    int32_t health;         // 0-99
    int32_t morale;         // 0-99
    int32_t quality;
    int32_t experience;
    int32_t hexnum;         // column * 100 + row; entry hex while not on the map
    int32_t arrx, arry;
    int32_t arrival_turn;   // 0 = on the map
    int32_t supply;
    int32_t move_points;
    uint8_t attacked_from[6];
    uint8_t pad_attacked[2];
    int32_t state;          // 0 normal, 1 retreating, 2 routed, 3 destroyed, 5 off the map
    int32_t formation;      // 0 march/mounted/limbered, 1 line/dismounted/unlimbered
    int32_t side;
    int32_t orig_men;
    int32_t men;
    int32_t attached_id;
    int32_t attached_addr;
    int32_t reserved;
    int32_t defences_this_turn;
    int32_t dug_in;
    int32_t unit_times_fired;
    int32_t morale_history;
    int32_t senior_cmd_level;
    int32_t immediate_cmd_level;
    int32_t retreat_mode;   // 0 none, 1 toward the HQ unit, 2 toward retreat_hex
    int32_t retreat_hex;
    int32_t marks;
    int32_t turn_flags;
    int32_t spotted;
    int32_t spare;          // keeps the record at its 248 bytes
};
static_assert(sizeof(UnitDataRecord) == 248, "UnitDataRecord is 248 bytes");

struct OrgRecord {
    int32_t org_id;
    char name[40];
    char command_name[40];
    int32_t unittype_id;
    int32_t unittype_index;
    int32_t weapon_id;
    int32_t weapon_addr;
    int32_t leader_id;
    int32_t leader_addr;
    int32_t organization;
    int32_t health;
    int32_t morale;
    int32_t quality;
    int32_t experience;
    int32_t supply;
    int32_t side;
    int32_t orig_men;
    int32_t men;
    int32_t corps_id;
    int32_t corps_addr;
    int32_t division_id;
    int32_t division_addr;
    int32_t brigade_id;
    int32_t brigade_addr;
    int32_t second_leader_id;
    int32_t second_leader_addr;
    int32_t pool_leader_id[4];
    int32_t pool_leader_addr[4];
    int32_t hq_unit;
    int32_t org_level;      // 0 corps, 1 division, 2 BRIGADE, 3 regiment
    int32_t turn_available;
    int32_t reserved;
    int32_t times_fired;    // 0-40
    int32_t in_battle;
};
static_assert(sizeof(OrgRecord) == 232, "OrgRecord is 232 bytes");

struct LeaderRecord {
    int32_t leader_id;
    char name[40];
    char unit_name[40];
    int32_t side;
    int32_t branch_id;
    int32_t branch_addr;
    int32_t rank_id;
    int32_t rank_addr;
    int32_t influence;
    int32_t leader_org_rating;
    int32_t loyalty;
    int32_t health_rating;
    int32_t curr_health;    // 0 = killed
    int32_t portrait;
    int32_t assigned;
    int32_t leader_org_id;
    int32_t leader_org_addr;
    int32_t known;
    int32_t sent_to_hospital;
    int32_t hit;
    int32_t out_of_campaign;
    int32_t with_troops;
};
static_assert(sizeof(LeaderRecord) == 160, "LeaderRecord is 160 bytes");

extern UnitDataRecord *gUnitDataTable;
extern int gNumUnits;
extern OrgRecord *gOrgTable;
extern int gNumOrgs;
extern LeaderRecord *gLeaderTable;
extern int gNumLeaders;

// Room of each block as allocated (0 while none); readers never fill past it.
extern int gUnitTableRoom;
extern int gOrgTableRoom;
extern int gLeaderTableRoom;

extern char gUnitHeaderLine[HEADER_LINE_SIZE];
extern char gOrgHeaderLine[HEADER_LINE_SIZE];
extern char gLeaderHeaderLine[HEADER_LINE_SIZE];

// Frees each table's block and allocates room for count records (cleared);
// return 0, or -1 when the allocation fails (after fatal_error).
int alloc_unit_table(int count);
int alloc_org_table(int count);
int alloc_leader_table(int count);

void create_empty_tables();
int link_tables(UnitDataRecord *units, OrgRecord *orgs, UnitTypeRecord *unittypes,
                WeaponRecord *weapons, LeaderRecord *leaders, RankRecord *ranks,
                BranchRecord *branches);

// .udt, .org and .ldr files. A reader stores at most room records; room -1
// means the room of the global table when that is the one given, else the
// kind's limit.
int read_unit_data(UnitDataRecord *table, const char *file_name, int room = -1);
int read_org_table(OrgRecord *table, const char *file_name, int room = -1);
int read_leader_table(LeaderRecord *table, const char *file_name, int room = -1);
int write_unit_data(UnitDataRecord *table, const char *file_name);
int write_org_table(OrgRecord *table, const char *file_name);
int write_leader_table(LeaderRecord *table, const char *file_name);

// Record lines of the three files: leading number 1 to 99998.
int count_unit_file_records(const char *file_name);

