// The data-file locator: candidate folders on the hard disk and the CD,
// tried in a fixed order per search mode.
#include "shell/data_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "platform/files/device_names.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"

// While this is null, build_data_file_path puts an empty folder in its place, so modes 1, 2 and 7
// then look for the type folder directly under GamePath.
const char *extended_dir = nullptr;
const char *CommonDirectory = "common\\";

// The twins are indexes into file_types. Both rows of a pair hold the same two numbers, so a
// search gives the same result whichever of the two types is asked for.
struct FileTypeInfo {
    const char *folder;
    bool cd;
    int hd_twin;   // -1: no pair
    int cd_twin;
};

// The row number is the file type, so the order must match the FT_ constants. Row 0 only fills the
// gap, since types start at 1. Type 3 is its own twin. Type 13 serves as the CD twin of type 2 but
// has no pair when asked for itself.
static const FileTypeInfo file_types[14] = {
    {nullptr, false, -1, -1},
    {"pics\\", false, 1, 6},
    {"data\\", false, 2, 13},
    {"savegame\\", false, 3, 3},
    {"sound\\", false, 4, 7},
    {"speech\\", false, 5, 8},
    {"cdpics\\", true, 1, 6},
    {"cdsound\\", true, 4, 7},
    {"cdspeech\\", true, 5, 8},
    {"video\\", false, 9, 10},
    {"cdvideo\\", true, 9, 10},
    {"cdmusic\\", true, 12, 11},
    {"music\\", false, 12, 11},
    {"cddata\\", true, -1, -1},
};

// One buffer for every call: the next build_data_file_path overwrites it, which is why
// find_data_file hands out a heap copy.
static char candidate_path[DATA_FILE_PATH_SIZE];
// The last battle-or-common folder and type folder tried, for the message.
static char last_root_dir[DATA_FILE_PATH_SIZE];
static char last_type_dir[32];

// A name or folder from a data file must stay inside the game's folders
// and name no device.
static bool stays_inside(const char *part)
{
    // Null passes here; build_data_file_path refuses a null name itself and has already turned a
    // null folder into "".
    if (!part)
        return true;
    if (is_device_name(part))
        return false;
    if (part[0] == '\\' || part[0] == '/')
        return false;
    if (part[0] && part[1] == ':')
        return false;
    const char *p = part;
    // Goes part by part, split at either slash. "maps\..\x" gives "maps", ".." and "x" and is
    // refused at the second, while "a..b" is a single part longer than two characters and passes.
    while (*p) {
        const char *end = p + strcspn(p, "\\/");
        if (end - p == 2 && p[0] == '.' && p[1] == '.')
            return false;
        p = *end ? end + 1 : end;
    }
    return true;
}

// A folder with the wanted name does not count as a file.
static bool file_present(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

char *build_data_file_path(const char *name, int file_type, int mode)
{
    // Emptied first, so that each early return leaves no path of a previous call behind.
    candidate_path[0] = '\0';
    const char *root_dir = (mode == 1 || mode == 2 || mode == 7) ? extended_dir : CommonDirectory;
    if (!root_dir)
        root_dir = "";
    // assert_failed can come back when the user chooses Retry or Ignore, so the return is needed
    // to keep the bad number from indexing the table.
    if (file_type < 1 || file_type > 13) {
        system_message_box("Unknown file type of %d", file_type);
        assert_failed(0, "1 > 44", __FILE_NAME__, __LINE__);
        return nullptr;
    }
    const FileTypeInfo &info = file_types[file_type];
    // Noted before the name is checked, so the message of find_data_file can show the folders even
    // for a refused name.
    snprintf(last_root_dir, sizeof last_root_dir, "%s", root_dir);
    snprintf(last_type_dir, sizeof last_type_dir, "%s", info.folder);
    if (!name || !stays_inside(name) || !stays_inside(root_dir))
        return nullptr;

    int n;
    // The pieces are joined without separators, so each folder must bring its own trailing
    // backslash. Type 1, mode 8 and "fonts.lbm" give GamePath + "common\pics\fonts.lbm"; type 6
    // gives CdRootPath + LanguageDir + "common\cdpics\fonts.lbm".
    if (info.cd)
        n = snprintf(candidate_path, sizeof candidate_path, "%s%s%s%s%s", CdRootPath, LanguageDir,
                     root_dir, info.folder, name);
    else
        n = snprintf(candidate_path, sizeof candidate_path, "%s%s%s%s", GamePath, root_dir,
                     info.folder, name);
    // snprintf returns the length the full path needs, so 512 or more means it was cut. A cut path
    // could name another file and therefore counts as not found.
    if (n < 0 || n >= static_cast<int>(sizeof candidate_path) || !file_present(candidate_path)) {
        candidate_path[0] = '\0';
        return nullptr;
    }
    return candidate_path;
}

void pair_file_types(int file_type, int *hd_type, int *cd_type)
{
    if (file_type < 1 || file_type > 13 || file_types[file_type].hd_twin < 0) {
        system_message_box("unknown file type");
        *hd_type = -1;
        *cd_type = -1;
        return;
    }
    *hd_type = file_types[file_type].hd_twin;
    *cd_type = file_types[file_type].cd_twin;
}

char *find_data_file(const char *name, int file_type, int mode)
{
    struct Candidate {
        int type, mode;
    } tries[4];
    int count = 0;
    // Cleared so that a search without candidates does not report the folders of an earlier one.
    last_root_dir[0] = '\0';
    last_type_dir[0] = '\0';

    if (mode >= 5 && mode <= 8) {
        int hd, cd;
        pair_file_types(file_type, &hd, &cd);
        if (hd >= 0) {   // a type without a pair is never found
            // The second number of a candidate is the mode for build_data_file_path, where 2 and 7
            // pick extended_dir and 3, 4 and 8 all pick CommonDirectory. Type 1 in mode 5 tries
            // pics and cdpics in the battle folder, then pics and cdpics in "common\".
            switch (mode) {
            case 5:
                tries[0] = {hd, 2};
                tries[1] = {cd, 2};
                tries[2] = {hd, 4};
                tries[3] = {cd, 3};
                count = 4;
                break;
            case 6:
                tries[0] = {hd, 4};
                tries[1] = {cd, 3};
                count = 2;
                break;
            case 7:
                tries[0] = {hd, 7};
                tries[1] = {cd, 7};
                count = 2;
                break;
            case 8:
                tries[0] = {hd, 8};
                tries[1] = {cd, 8};
                count = 2;
                break;
            }
        }
    } else if (mode == 2) {
        tries[0] = {file_type, 2};
        tries[1] = {file_type, 3};
        count = 2;
    } else {
        tries[0] = {file_type, mode};
        count = 1;
    }

    for (int i = 0; i < count; i++) {
        const char *path = build_data_file_path(name, tries[i].type, tries[i].mode);
        if (path) {
            // The copy must be made before the shared buffer is used again. When malloc fails the
            // result is null without the not-found message.
            size_t len = strlen(path) + 1;
            char *copy = static_cast<char *>(malloc(len));
            if (copy)
                memcpy(copy, path, len);
            return copy;
        }
    }

    const char *shown = name ? name : "";
    // Only the last candidate's folders are named, though up to four paths may have been tried.
    trace_log(12348,
              "Unable to find file %s with file_type=%d, and search=%d\nroot_dir=%s\n"
              "extended_dir=%s\nFullly Qualified=%s%s%s",
              shown, file_type, mode, last_root_dir, last_type_dir, last_root_dir, last_type_dir,
              shown);
    system_message_box("Unable to find file %s with file_type=%d, and search=%d\nroot_dir=%s\n"
                       "extended_dir=%s\nFullly Qualified=%s%s%s",
                       shown, file_type, mode, last_root_dir, last_type_dir, last_root_dir,
                       last_type_dir, shown);
    return nullptr;
}
