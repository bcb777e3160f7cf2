// The campaign database between battles: the battle-result list and its
// file, the copy of every unit back into its organisation, the loader of
// the next battle that merges its files into the carried organisations and
// leaders, the spread of a brigade over its regiments, commander
// replacement and the small pool operations.
#pragma once
#include <cstdint>

#include "data/unit_tables.h"

constexpr int MAX_BATTLE_RESULTS = 100;
constexpr int BATTLE_RESULT_NAME_SIZE = 50;
constexpr int MAX_LEADERS_IN_POOL = 4;
constexpr int PHASE_SCENARIO_DESCRIPTION = 994;

extern int gNumBattleResults;
extern char gBattleResultNames[MAX_BATTLE_RESULTS][BATTLE_RESULT_NAME_SIZE];
extern int gBattleResultLevels[MAX_BATTLE_RESULTS];
extern OrgRecord *gNewOrgTable;
extern int gNumNewOrgs;
extern LeaderRecord *gNewLeaderTable;
extern int gNumNewLeaders;
// The record of ScenarioList that the scenario description shows.
extern int gScenarioListCurrent;

// The battle-result list file ("battle=\t<name>\t<level>" lines), a name
// of the saved-game folder. read: empties the list first. write: a path that
// already leads into that folder is taken as it is; 0, or -1 after the
// report.
void read_battle_results(const char *name);
int write_battle_results(const char *name);
// A new campaign starts with an empty battle-result list and no casualty
// or victory-point totals.
void begin_campaign_records();
// gVictoryLevel := level; the entry of gBattleInfo's full_filename gets it
// (a new entry when there is none and the list has room).
void set_battle_result_level(int level);

// After a battle: every unit's men and activity into its organisation,
// leaders out of the campaign leave their posts, and at regiment scale the
// brigades gather their regiments.
void update_orgs_from_units();
// The unit's organisation takes its times fired, in_battle 1 and its men.
// A unit position or organisation position outside its table changes
// nothing. Called by the removal of a unit as well.
void copy_unit_to_org(int unit);
void gather_regiments_into_brigade(int brigade);

// The next battle (file name without folder and extension, in the scenario
// folder): merges its .org and .ldr, reads its .udt and .scf, and opens the
// scenario description.
void load_battle_tables(const char *name);
void merge_new_orgs();
void merge_new_leaders();
void spread_brigade_to_regiments(int brigade);
// base spread over running sum (runtime generator); see the spread rules.
int spread_value(int base, int index, int spread, int sum);
void copy_orgs_to_units();

// Leaders and pools.
int replace_org_commander(int org);
void set_org_commander(int org, int leader);
int is_leader_available(int leader);
int find_leader_by_id(int leader_id, int *position);
// The position of the leader's post and flag 1 for a command post, 0 for a
// pool place; 99999 and 0 when he has none.
int find_leader_post(int leader_id, int *command_post);
void remove_leader_from_org(int leader_id, int org);
void remove_leader_from_pool(int leader_id, int org);
void add_leader_to_pool(int leader_id, int org);
int org_pool_has_room(int org);

// Room for count more organisations (or leaders) in the carried tables,
// enlarging the blocks as needed up to 3000 (7000). 0, or -1 after the
// fatal report when the campaign would pass the limit.
int make_org_room(int count);
int make_leader_room(int count);
