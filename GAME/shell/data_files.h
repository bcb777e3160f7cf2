// The data-file locator: a bare file name, a file type and a search mode
// give the full path of an existing file on the hard disk or the CD.
#pragma once

// File types and their folders (the CD types sit under CdRootPath +
// LanguageDir, the others under GamePath).
constexpr int FT_PICS = 1;       // "pics\"
constexpr int FT_DATA = 2;       // "data\"
constexpr int FT_SAVEGAME = 3;   // "savegame\"
constexpr int FT_SOUND = 4;      // "sound\"
constexpr int FT_SPEECH = 5;     // "speech\"
constexpr int FT_CDPICS = 6;     // "cdpics\"
constexpr int FT_CDSOUND = 7;    // "cdsound\"
constexpr int FT_CDSPEECH = 8;   // "cdspeech\"
constexpr int FT_VIDEO = 9;      // "video\"
constexpr int FT_CDVIDEO = 10;   // "cdvideo\"
constexpr int FT_CDMUSIC = 11;   // "cdmusic\"
constexpr int FT_MUSIC = 12;     // "music\"
constexpr int FT_CDDATA = 13;    // "cddata\"

// Search modes: 1 the battle folder; 2 battle folder then "common\";
// 5 battle folder on disk and CD, then "common\" on disk and CD; 6 "common\"
// on disk then CD; 7 the battle folder on disk then CD; 8 "common\" on disk
// then CD; any other: once, in "common\".
constexpr int DATA_FILE_PATH_SIZE = 512;   // the shared candidate path

// The battle's folder (its "Directory" in data.dat), and "common\".
extern const char *extended_dir;
extern const char *CommonDirectory;

// A new heap copy (free it with free) of the first candidate that exists,
// or null after the not-found message. A name or battle folder that would
// leave the game's folders (drive letter, leading "\" or "/", a ".." part)
// is never found.
char *find_data_file(const char *name, int file_type, int mode);
// The shared candidate path when that file exists, else null (the shared
// buffer is then empty). Modes 1, 2 and 7 use extended_dir, others "common\".
char *build_data_file_path(const char *name, int file_type, int mode);
// The hard-disk and CD types of the pair; a type without a pair shows
// "unknown file type" and gives -1 for both.
void pair_file_types(int file_type, int *hd_type, int *cd_type);
