// The values of the editor's dialogs as typed, and the checks and stores
// that "Confirm" runs on them. The dialogs read their controls into these
// forms; a refusal leaves the dialog open with what was typed.
#pragma once
#include <cstdint>

struct OrgRecord;
struct BattleInfo;
struct MapDesc;
struct WorldHexCell;

constexpr int FORM_TEXT = 64;

// A decimal field: 1 with its value, 0 when it holds anything but digits.
int read_number_field(const char *text, int *value);

struct BrigadeForm {
    int type_index;      // gUnitTypeTable, -1 none chosen
    int weapon_index;    // gWeaponTable, -1 none
    int leader_index;    // gLeaderTable, -1 none
    char name[FORM_TEXT];
    char command_name[FORM_TEXT];
    char men[FORM_TEXT], orig_men[FORM_TEXT], organization[FORM_TEXT], health[FORM_TEXT];
    char quality[FORM_TEXT], experience[FORM_TEXT], supply[FORM_TEXT], turn[FORM_TEXT];
};
// Checks the form in the dialog's order into org (a copy of the edited
// record or an empty one); 0 refuses. level: the organisation's level.
int check_brigade_form(const BrigadeForm *form, int level, OrgRecord *org);
// Confirm of the brigade dialog: check, create or replace, relink. 1 stored.
int store_brigade_form(const BrigadeForm *form);

struct LeaderForm {
    int side;
    int branch_index, rank_index;   // -1 none chosen
    char name[FORM_TEXT];
    char unit_name[FORM_TEXT];
    char influence[FORM_TEXT], organization[FORM_TEXT], loyalty[FORM_TEXT], health[FORM_TEXT];
    int portrait;
};
int store_leader_form(const LeaderForm *form);
// The next portrait number for a scroll step, wrapping at the side's limit
// (45 Confederate, 46 Union).
int step_leader_portrait(int portrait, int side, int step);

// Width 25-100, height 20-100 into gMapDesc; else the size message, 0.
int confirm_map_size(const char *width, const char *height);

// The VP dialog's store: values (not a number counts 0), owner, supply.
void store_vp_form(WorldHexCell *cell, const char *vp0, const char *vp1, int owner, int supply_tool);
int clear_vp_hex(int x, int y);
// The first free label id 1000-1999; -1 (after a message) when none.
int new_label_id(int *id);
int store_map_label_text(int x, int y, const char *text);
int delete_map_label(int x, int y);
void remove_label_record(int index);

// The modifier after a scroll step, wrapping 0-71.
int step_terrain_mod(int mod, int step);
int store_terrain_mod_values(const char *const *texts, int hexnum);
int clear_terrain_mod(int x, int y);
void clear_all_terrain_mods();

// The scenario setup dialog (155): the battle information of the scenario.
struct ScenarioForm {
    char full_name[FORM_TEXT];
    char file_name[FORM_TEXT];
    char map_title[FORM_TEXT + 32];
    int first_player;   // 0 Confederate, 1 Union
    int level;          // 2 brigade, 3 regiment scale
    int historical;
    int first[4], last[4];   // month, day, year, time slot (list positions)
    char supply[2][FORM_TEXT], morale[2][FORM_TEXT], vp[2][FORM_TEXT];   // by side
};
// The form of the battle information and map title.
void scenario_form_from(ScenarioForm *form, const BattleInfo *info, const MapDesc *map);
// Number of turns from the first to the last date, 0 or less when the last
// comes first.
int scenario_form_turns(const ScenarioForm *form);
// Checks in the dialog's order; 1 stored into info and the map title,
// 0 refused after a message naming the field.
int store_scenario_form(const ScenarioForm *form, BattleInfo *info, MapDesc *map);
// A scenario file name: 1 to 15 letters, digits, "_" or "-".
int is_plain_file_name(const char *name);

