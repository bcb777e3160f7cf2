// The scenario made in the editor as a battle of the scenario folder: its
// index (.nsc), battle information (.scf), briefing text, map, label,
// modifier and map-description files and its unit, organisation and leader
// tables, all named from its "Scenario File Name".
#pragma once
#include "data/battle_info.h"

// The battle information file: the keys the loader reads, the description
// cut into lines the loader takes whole. 0, or -1 after the writer's report.
int write_battle_info(const BattleInfo *info, const char *path);

// The save step of menu command 40117 and of Save in Scenario Setup, for a
// file name (a bare name, or a path whose folder and extension are left
// off). Refuses a name that is not plain or names a battle of the
// catalogue; asks before it replaces another scenario and before it saves
// one side without units. 0 saved, -1 refused or failed (after a message).
int save_new_scenario(const char *file_name);

// Delete of Scenario Setup: after the confirmation, removes every file of
// the scenario of that base name. Battles of the catalogue are refused.
// 1 removed, 0 refused or not confirmed.
int delete_scenario_files(const char *base);

// The sides without a unit in the order of battle: bit 0 Confederate,
// bit 1 Union.
int empty_sides();
