// The bug save of the fatal-error report: the game in progress as the
// save set "bugsave.sav". It runs while fatal_error reports, over tables
// that may be damaged, so it writes only what its counts can reach and
// only under its own name.
#include "data/bug_save.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "data/data_paths.h"
#include "data/save_sets.h"
#include "data/unit_tables.h"
#include "shell/path_helpers.h"
#include "shell/trace_log.h"
#include "shell/program_state.h"

namespace {

bool count_fits(const void *table, int count, int room)
{
    return count >= 0 && count <= room && (count == 0 || table);
}

bool same_name_nocase(const char *a, const char *b)
{
    for (; *a && *b; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
    return *a == *b;
}

}  // namespace

int save_bug_game()
{
    if (gNumUnits == 0 && gNumOrgs == 0 && gNumLeaders == 0)
        return 0;   // no game in play
    if (!count_fits(gUnitDataTable, gNumUnits, gUnitTableRoom) || !count_fits(gOrgTable, gNumOrgs, gOrgTableRoom) ||
        !count_fits(gLeaderTable, gNumLeaders, gLeaderTableRoom)) {
        trace_log(LOG_TRACE, "%s", "bug save skipped: the table counts are damaged");
        return -1;
    }
    // The player's own save set of that name is never written over.
    char stem[PATH_TEXT_SIZE];
    save_set_stem(gSaveGameName, stem, sizeof stem);
    if (same_name_nocase(stem, "bugsave")) {
        trace_log(LOG_TRACE, "%s", "bug save skipped: the game in play is saved as bugsave.sav");
        return -1;
    }
    char name[PATH_TEXT_SIZE];
    snprintf(name, sizeof name, "%sbugsave.sav", SaveGamePath);
    return save_game_set(name);
}
