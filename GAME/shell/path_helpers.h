// Path routines and the record count of a table file.
#pragma once
#include <cstdio>

// Outputs of split_path and make_file_path hold PATH_TEXT_SIZE characters
// (the drive of split_path 3); longer results are cut to fit.
constexpr int PATH_TEXT_SIZE = 260;
constexpr int DRIVE_TEXT_SIZE = 3;

// 1 when the second character is ":".
int has_drive_letter(const char *path);
// Index of the last "\", or -1.
int last_backslash(const char *path);
// drive: the character before the first ":" and the ":" (left untouched
// when there is none); folder: after the ":" up to and including the last
// "\"; name: everything after the last "\".
void split_path(const char *path, char *drive, char *folder, char *name);
// base: before the first "."; extension: from that "." on. Both hold
// PATH_TEXT_SIZE characters.
void split_file_extension(const char *name, char *base, char *extension);
// out := drive + folder + name, line feeds left out of the name. drive and
// folder may be null.
void make_file_path(char *out, const char *drive, const char *folder, const char *name);
// out := name when it has a drive letter, else SaveGamePath (which = 1) or
// ScenarioPath (which = 0) + name; line feeds left out of the name.
void make_data_file_path(char *out, const char *name, int which);
// The lines (up to 499 characters) whose leading integer is 1..999999;
// a missing file is fatal_error code 0 "File not found" and gives -1.
int count_records_in_file(const char *file_name);
// A name from a data file stays inside the game's folders: no ".." part,
// no leading "\" or "/", a drive letter only for a path below GamePath, and
// no part that names a device ("com1", "aux.txt"); 1 when it does.
int name_stays_inside(const char *name);

// A plain file name from a game file: no folder, drive or line end, not
// "." or "..", and no device ("aux", "com1.btl"); 1 when it is.
int plain_file_name(const char *name);
// A name that a game file (a save set, a state, campaign or flow file)
// gives for a file of folder: not empty, no line end, and the folder rule
// of name_stays_inside. path := folder + name; 1, or 0 after the
// "File not found" report naming it. folder may be null (the name as it
// stands, as a reader of the working folder opens it).
int game_member_path(const char *folder, const char *name, char *path, int size);
// Opens such a named member of folder; null after the report when the name
// is refused or the file cannot be opened (path then names it).
FILE *open_game_member(const char *folder, const char *name, const char *mode, char *path, int size);
