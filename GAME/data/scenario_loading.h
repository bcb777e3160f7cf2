// Loading a hex-world scenario from its index file (.nsc) and starting it.
#pragma once

// The index of a single battle or a campaign's first battle: every file it
// names, the three tables built anew. Always 0.
int load_scenario(const char *name);
// A campaign's later battle: the battle and map files only; the unit,
// organisation and leader tables are used as they stand. Always 0.
int load_campaign_battle_scenario(const char *name);

#include <cstdint>

// The victory points of each side when the battle started.
extern int32_t OrigVictoryPoints[2];

// Test seam: when set, the loaders call it instead of end_phase to start
// the battle.
typedef void (*LoadEndPhaseHook)(int side);
extern LoadEndPhaseHook gLoadEndPhaseHook;

// The unit, organisation and leader files of a battle or a save set, each
// into a table sized by its record count (editor room in editor mode,
// spare room for replacement leaders in play).
void load_org_file(const char *path);
void load_leader_file(const char *path);
void load_unit_file(const char *path);
