// Saving the editor's scenario as a battle of the scenario folder. Every
// member is written beside its old file first (".new") and only put in
// place when all of them are written, the index last: a failed save leaves
// the previous files of that name as they were.
#include "editor/scenario_files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "data/campaign_catalogue.h"
#include "data/data_paths.h"
#include "data/save_sets.h"
#include "data/table_lines.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_forms.h"
#include "editor/map_description.h"
#include "editor/order_of_battle.h"
#include "shell/errors.h"
#include "shell/trace_log.h"

namespace {

constexpr int DESCRIPTION_LINE = 200;   // the reader takes lines of up to 498

// The scenario's members in the order they are put in place; the selection
// lists the battle information files, so that one comes last: the battle
// is listed only once it is whole.
enum Member { TXT, MPF, MHX, MLB, TMD, ORG, LDR, UDT, NSC, SCF, NUM_MEMBERS };
// Indexed by Member, so an extension has to stand at the same position here as its name in the
// enum.
const char *const kExt[NUM_MEMBERS] = {".txt", ".mpf", ".mhx", ".mlb", ".tmd",
                                       ".org", ".ldr", ".udt", ".nsc", ".scf"};

// The name the scenario was last saved under in this run: saving again
// under it replaces its files without asking.
char s_saved_base[20];

// Folder, base and extension are joined without a separator, so ScenarioPath has to bring its own
// at the end. The base must come without an extension, as base_of leaves it.
void member_path(char *out, int size, const char *base, int m)
{
    snprintf(out, size, "%s%s%s", ScenarioPath, base, kExt[m]);
}

// A directory of that name counts as existing too, and a path whose attributes cannot be read
// counts as absent.
bool file_exists(const char *path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// The value text of a key line: line ends and tabs would end it early.
void one_line(char *out, int size, const char *text)
{
    // A null text becomes an empty one, so the caller still writes its key, with nothing after the
    // equals sign.
    copy_text(out, size, text ? text : "");
    for (char *p = out; *p; p++)
        if (*p == '\n' || *p == '\r' || *p == '\t')
            *p = ' ';
}

// A null text still creates the file, left empty, so the briefing member exists even when the
// scenario has no briefing.
int write_text_file(const char *text, const char *path)
{
    FILE *f = create_table_file(path);
    if (!f)
        return -1;
    if (text)
        fputs(text, f);
    return close_table_file(f, path);
}

// Keys and members are paired by position, and the loop count has to match both lists. For base
// "abc" the first line is "scenario=abc.scf". The briefing is not listed here: the battle
// information names it under its "text=" key.
int write_index(const char *base, const char *path)
{
    FILE *f = create_table_file(path);
    if (!f)
        return -1;
    static const char *const keys[] = {"scenario=", "mapdesc=", "maphex=", "maplabel=",
                                       "terrmod=",  "org=",     "leader=", "unitdata="};
    static const int members[] = {SCF, MPF, MHX, MLB, TMD, ORG, LDR, UDT};
    for (int k = 0; k < 8; k++)
        fprintf(f, "%s%s%s\n", keys[k], base, kExt[members[k]]);
    return close_table_file(f, path);
}

// Saves the editor's global tables, one member per call; a negative result means failure. The path
// is the temporary one, so the index also needs the base: it has to list the final names, not the
// ".new" ones.
int write_member(int m, const char *base, const char *path)
{
    switch (m) {
    case SCF: return write_battle_info(&gBattleInfo, path);
    case TXT: return write_text_file(gBattleInfo.text_buffer, path);
    case MPF: return write_map_description(&gMapDesc, path);
    case MHX: return write_map_hexes(path);
    case MLB: return write_map_labels(gMapLabels, gNumLabels, path);
    case TMD: return write_terrain_mods(gTerrMods, path);
    case ORG: return write_org_table(gOrgTable, path);
    case LDR: return write_leader_table(gLeaderTable, path);
    case UDT: return write_unit_data(gUnitDataTable, path);
    case NSC: return write_index(base, path);
    default: return -1;
    }
}

// The member at upto is included, since the one that failed may have left part of a file. Deleting
// a file that is not there does nothing, so members already moved into place can be passed as
// well.
void remove_temps(const char *base, int upto)
{
    for (int m = 0; m <= upto && m < NUM_MEMBERS; m++) {
        // Beyond the folder, a plain base of up to 15 characters, an extension of 4, ".new" and
        // the terminator need 24 bytes of the 40.
        char path[DATA_PATH_SIZE + 40];
        member_path(path, sizeof path, base, m);
        strncat(path, ".new", sizeof path - strlen(path) - 1);
        DeleteFileA(path);
    }
}

// Works in two passes: the first writes only ".new" files, so a failure there has not touched the
// old members; the second renames them in enum order. The caller must have put the file names into
// gBattleInfo before, because they are written as part of the battle information.
int write_all(const char *base)
{
    for (int m = 0; m < NUM_MEMBERS; m++) {
        char path[DATA_PATH_SIZE + 40];
        member_path(path, sizeof path, base, m);
        strncat(path, ".new", sizeof path - strlen(path) - 1);
        if (write_member(m, base, path) < 0) {
            remove_temps(base, m);
            return -1;
        }
    }
    for (int m = 0; m < NUM_MEMBERS; m++) {
        char path[DATA_PATH_SIZE + 40], temp[DATA_PATH_SIZE + 48];
        member_path(path, sizeof path, base, m);
        snprintf(temp, sizeof temp, "%s.new", path);
        // The replace flag lets the move succeed over a member of an earlier save; write-through
        // makes the call return only once the move has reached the disk.
        if (!MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            fatal_error(0, "Unable to write to file", path, 0);
            remove_temps(base, NUM_MEMBERS - 1);
            return -1;
        }
    }
    // The picture of the description screen; the battle plays without it.
    if (gOverviewPictureWriter) {
        char path[DATA_PATH_SIZE + 40];
        // The picture has no entry in Member, so its name is built by hand here and again in
        // delete_scenario_files. It is written straight to its final name, and its outcome does
        // not change the result.
        snprintf(path, sizeof path, "%s%s.ovw", ScenarioPath, base);
        gOverviewPictureWriter(path);
    }
    return 0;
}

// The bare name: folder and extension left off.
void base_of(const char *file_name, char *out, int size)
{
    const char *name = file_name;
    // The colon covers a drive without a backslash, as in "c:name". A path that ends in a
    // separator yields an empty base, which is_plain_file_name then refuses.
    for (const char *p = file_name; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    copy_text(out, size, name);
    // Cuts at the first dot, not the last: "a.b.scf" becomes "a".
    if (char *dot = strchr(out, '.'))
        *dot = 0;
}

int ask(const char *text)
{
    return show_system_box(text, "Scenario", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Shows the message itself, so a caller only has to return. The word in what completes the
// sentence after "cannot be".
bool refused_as_shipped(const char *base, const char *what)
{
    if (find_battle_by_file(base) < 0)
        return false;
    char text[200];
    snprintf(text, sizeof text, "\"%s\" is a battle of the game and cannot be %s. Choose another Scenario File Name.",
             base, what);
    editor_error_box(text, "Error");
    return true;
}

}  // namespace

int write_battle_info(const BattleInfo *info, const char *path)
{
    FILE *f = create_table_file(path);
    if (!f)
        return -1;
    // One buffer, sized for the description, serves each text field in turn; a value has to be
    // printed before the next one_line call overwrites it.
    char text[sizeof info->description];
    one_line(text, sizeof text, info->filename);
    fprintf(f, "filename=%s\n", text);
    one_line(text, sizeof text, info->full_filename);
    fprintf(f, "full_filename=%s\n", text);
    // The reader joins the description lines as they stand.
    one_line(text, sizeof text, info->description);
    size_t n = strlen(text);
    // A description of 450 characters gives lines of 200, 200 and 50. An empty one writes no
    // description line at all.
    for (size_t at = 0; at < n; at += DESCRIPTION_LINE)
        fprintf(f, "description=%.*s\n", DESCRIPTION_LINE, text + at);
    one_line(text, sizeof text, info->text);
    fprintf(f, "text=%s\n", text);
    fprintf(f, "first_player=%d\nlevel=%d\nf_historical=%d\n", info->first_player, info->level,
            info->f_historical);
    fprintf(f, "supply=%d,%d\nmorale=%d,%d\nVP=%d,%d\n", info->supply[0], info->supply[1], info->morale[0],
            info->morale[1], info->VP[0], info->VP[1]);
    const TurnDate &a = info->first_date, &b = info->last_date;
    fprintf(f, "fmonth=%d\nfday=%d\nfyear=%d\nftime=%d\n", a.month, a.day, a.year, a.time_slot);
    fprintf(f, "lmonth=%d\nlday=%d\nlyear=%d\nltime=%d\n", b.month, b.day, b.year, b.time_slot);
    one_line(text, sizeof text, info->r_leader_name);
    fprintf(f, "r_leader_name=%s\n", text);
    one_line(text, sizeof text, info->u_leader_name);
    fprintf(f, "u_leader_name=%s\n", text);
    fprintf(f, "r_leader_gfx_id=%d\nu_leader_gfx_id=%d\n", info->r_leader_gfx_id, info->u_leader_gfx_id);
    return close_table_file(f, path);
}

// Sets one bit for each side that has a unit and returns the missing ones: with units of side 1
// only, seen is 2 and the result 1. A missing or empty table gives 3. Units with another side
// value are ignored.
int empty_sides()
{
    int seen = 0;
    for (int u = 0; gUnitDataTable && u < gNumUnits; u++)
        if (gUnitDataTable[u].side == 0 || gUnitDataTable[u].side == 1)
            seen |= 1 << gUnitDataTable[u].side;
    return ~seen & 3;
}

// The refusals and questions all come before gBattleInfo or a file is changed, so answering No
// leaves both as they were.
int save_new_scenario(const char *file_name)
{
    // Wider than the 15 characters allowed, so that an overlong name arrives here still too long
    // and is refused rather than shortened to a valid one.
    char base[64];
    base_of(file_name ? file_name : "", base, sizeof base);
    if (!is_plain_file_name(base)) {
        editor_error_box("The scenario file name must be 1 to 15 letters, digits, \"_\" or \"-\".", "Error");
        return -1;
    }
    if (refused_as_shipped(base, "overwritten"))
        return -1;
    char path[DATA_PATH_SIZE + 40], text[300];
    bool exists = false;
    // A single member file is enough to count as an existing scenario, even if the rest of the set
    // is gone.
    for (int m = 0; m < NUM_MEMBERS; m++) {
        member_path(path, sizeof path, base, m);
        exists = exists || file_exists(path);
    }
    // Compared without regard to case, as Windows does with file names. s_saved_base starts empty,
    // so the first save over existing files in a run asks.
    if (exists && _stricmp(base, s_saved_base) != 0) {
        snprintf(text, sizeof text, "A scenario named \"%s\" exists already. Replace its files?", base);
        if (!ask(text))
            return -1;
    }
    int empty = empty_sides();
    if (empty) {
        const char *side = empty == 3 ? "Neither side has" : (empty & 1) ? "The Confederate side has" : "The Union side has";
        snprintf(text, sizeof text,
                 "%s no units: the battle would end as soon as it begins. Save the scenario anyway?", side);
        if (!ask(text))
            return -1;
    }
    // Has to happen before write_all, which stores both names in the battle information; "text="
    // is what leads from there to the briefing file.
    snprintf(gBattleInfo.filename, sizeof gBattleInfo.filename, "%s.scf", base);
    snprintf(gBattleInfo.text, sizeof gBattleInfo.text, "%s.txt", base);
    if (write_all(base) < 0)
        return -1;
    // Set only after a complete save, so a failed one does not waive the question next time.
    snprintf(s_saved_base, sizeof s_saved_base, "%s", base);
    trace_log(LOG_TRACE, "Scenario %s saved", base);
    return 0;
}

int delete_scenario_files(const char *file_name)
{
    char base[64];
    base_of(file_name ? file_name : "", base, sizeof base);
    if (!is_plain_file_name(base)) {
        editor_error_box("The scenario file name must be 1 to 15 letters, digits, \"_\" or \"-\".", "Error");
        return 0;
    }
    if (refused_as_shipped(base, "deleted"))
        return 0;
    // The overview picture is not looked for: if it alone is left, the scenario counts as not
    // existing.
    char path[DATA_PATH_SIZE + 40], text[200];
    bool exists = false;
    for (int m = 0; m < NUM_MEMBERS; m++) {
        member_path(path, sizeof path, base, m);
        exists = exists || file_exists(path);
    }
    if (!exists) {
        snprintf(text, sizeof text, "There is no scenario named \"%s\" to delete.", base);
        editor_error_box(text, "Error");
        return 0;
    }
    snprintf(text, sizeof text, "Delete the files of the scenario \"%s\"? This cannot be undone.", base);
    if (!ask(text))
        return 0;
    // The listed file first: a battle that is only partly removed is not
    // listed.
    for (int m = NUM_MEMBERS - 1; m >= 0; m--) {
        member_path(path, sizeof path, base, m);
        DeleteFileA(path);
    }
    snprintf(path, sizeof path, "%s%s.ovw", ScenarioPath, base);
    DeleteFileA(path);
    // Forgets the name, so that files which later appear under it are not replaced without asking.
    if (_stricmp(base, s_saved_base) == 0)
        s_saved_base[0] = 0;
    trace_log(LOG_TRACE, "Scenario %s deleted", base);
    return 1;
}
