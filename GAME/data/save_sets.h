// Save sets of the hex-world model: an index of key=file lines naming the
// state file, the map, unit, organisation and leader files, the scenario's
// own three files and the campaign summary; the autosave rotation and the
// main window's title.
//
// The members are named from the whole index name (its ".sav" left off):
// base.saf, base.mhx, ... A save writes every member and the index under a
// temporary name (name + ".new") and flushes each; only then does each
// take the place of the file of its name, the index last, the replaced
// files kept until all are in place. A failure at any step leaves the
// previous save of that name as it was. The scenario's own three files are
// named in the index but never written by a save.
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
// The scenario's .mlb, .tmd and .mpf are not written (the editor's own
// save of a scenario writes them: write_map_labels, write_terrain_mods,
// write_map_description).
int save_game_set(const char *name);
// Loads a save set. An index that cannot be opened shows "File not Found";
// a member name that is not a plain file name of its folder, a missing
// state, map or table member, or a damaged state file is reported and the
// load refused before anything changes. A loaded set's name becomes the
// name Save writes to (none for the automatic saves). Always 0.
int load_game_set(const char *name);

// The state file (key=value lines). write: its "overview=" line names
// overview_name, and the overview picture (when the screens draw one) goes
// to overview_path; 0, or -1 after "Unable to create file" (or a failed
// write). read: 0, or -1 after "File not found" or for a damaged value
// (then nothing changes).
int write_game_state(BattleInfo *info, const char *path, const char *overview_name, const char *overview_path);
int read_game_state(BattleInfo *info, const char *name);

// The autosave: "recent.sav" becomes "old.sav", then the game is saved as
// "recent.sav". The result of the save.
int save_recent_game();
// The autosave at the end of a phase: its members are formatted at once
// and, when gAutosaveOnItsOwnThread is set, written on a thread of their
// own while the game goes on. Every later use of the save folder waits for
// it first (finish_recent_game_save: the result of that save, 0 when none
// was being written; its reports are shown then, on the caller's thread).
// report_finished_recent_game_save shows them as soon as it has ended.
extern int gAutosaveOnItsOwnThread;
void start_recent_game_save();
int finish_recent_game_save();
void report_finished_recent_game_save();

void set_main_window_title();

// ---- parts shared with the bug save and the tests ----------------------
// The bare member stem of an index name: without folder and final ".sav".
void save_set_stem(const char *index_name, char *stem, int size);
// Removes the save set of the index path: its own members, what an
// interrupted save left beside them, and the index.
void delete_game_set(const char *name);
