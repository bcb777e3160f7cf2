// Save sets of the hex-world model: an index of key=file lines naming the
// state file, the map, unit, organisation and leader files, the scenario's
// own three files and the campaign summary; the autosave rotation and the
// main window's title.
//
// The members are named from the whole index name (its ".sav" left off).
// A save writes the new members beside the old ones, under the extensions
// of the other generation (".saf" or ".sa2" and so on), flushes each, and
// only then puts the new index in place of the old with one rename; the
// old generation's members are removed afterwards. Until that rename the
// previous save of that name loads as before.
#pragma once
#include <cstdint>

#include "data/battle_info.h"

constexpr int CAMPAIGN_NAME_SIZE = 40;
constexpr int STATE_LINE_SIZE = 499;   // lines of up to 498 characters

extern char CampaignName[CAMPAIGN_NAME_SIZE];
extern int32_t CampaignKilled[2];
extern int32_t CampaignWounded[2];
extern int32_t CampaignVPs[2];

// The overview picture of a save set; the screens set it (null: none is
// written). Returns 0, or -1 when the picture could not be written.
typedef int (*OverviewPictureWriter)(const char *path);
extern OverviewPictureWriter gOverviewPictureWriter;

// Writes the game in progress as the save set of the index file name.
// 0 when every member is written and the set is in place; -1 (after the
// writers' reports) when not: the previous set of that name is untouched.
int save_game_set(const char *name);
// Loads a save set. An index that cannot be opened shows "File not Found";
// a missing or damaged state or table member is reported and the load
// refused before anything changes. Always 0.
int load_game_set(const char *name);

// The state file (key=value lines). write: 0, or -1 after "Unable to
// create file" (or a failed write). read: 0, or -1 after "File not found"
// or for a damaged value (then nothing changes).
int write_game_state(BattleInfo *info, const char *path);
int read_game_state(BattleInfo *info, const char *name);

// The autosave: "recent.sav" becomes "old.sav", then the game is saved as
// "recent.sav". The result of the save.
int save_recent_game();

void set_main_window_title();

// ---- parts shared with the bug save and the tests ----------------------
// The bare member stem of an index name: without folder and final ".sav".
void save_set_stem(const char *index_name, char *stem, int size);
// The generation (0 or 1) whose members the index at path names; -1 when
// there is no readable index.
int save_set_generation(const char *index_path);
