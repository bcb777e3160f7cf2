// The .scf files: key=value lines, the key matched at the start of the line
// exactly (case and '=' included); other lines are ignored.
#include "data/scenario_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "data/data_paths.h"
#include "data/table_lines.h"
#include "shell/errors.h"
#include "shell/path_helpers.h"
#include "platform/files/device_names.h"
#include "shell/text_helpers.h"

// Turns the key=value lines of a battle's .scf file into a BattleInfo record, loads the briefing
// text it names, and fills ScenarioList from the scenario folder. The full and the short read
// share one parser, and a flag decides whether it goes past the keys the lists need. A full read
// also follows the text= line into the briefing file, whose contents the record then owns through
// text_buffer. That pointer must be null or heap memory before a record is first read into,
// because each read that opens its file frees it.
BattleInfo *ScenarioList;
int gScenarioListRoom;
int gScenarioListCount;

namespace {

// On a match, rest points into line itself, so the value lasts only until the next line is read.
// For "level=3" it points at the "3"; without a match it is left untouched.
bool starts_with(const char *line, const char *key, const char **rest)
{
    size_t n = strlen(key);
    if (strncmp(line, key, n) != 0)
        return false;
    *rest = line + n;
    return true;
}

// A text key: the rest of the line, cut to the field, line feeds dropped.
void set_text(char *field, int size, const char *rest)
{
    copy_text(field, size, rest);
    remove_chars(field, '\n');
}

// Repeated lines of one key build up a single field, each joined straight after the last with no
// separator. Once the field is full, further lines add nothing.
void append_text(char *field, int size, const char *rest)
{
    size_t used = strlen(field);
    if ((int)used < size - 1)
        copy_text(field + used, size - (int)used, rest);
    remove_chars(field, '\n');
}

// "VP=10,25" gives pair[0] = 10 and pair[1] = 25.
void pair_of_numbers(int32_t *pair, const char *rest)
{
    pair[0] = get_nth_number(rest, ',', 0);
    pair[1] = get_nth_number(rest, ',', 1);
}

// Keys missing from the file keep the record's earlier values, except for the fields cleared
// below. A briefing text that can't be read does not change the result, which is still 0.
int read_scf(BattleInfo *info, const char *file_path, bool full)
{
    // A battle named by a campaign file may name a device ("aux.scf").
    FILE *f = is_device_name(file_path) ? nullptr : fopen(file_path, "rt");
    if (!f) {
        fatal_error(0, "File not found", file_path, 0);
        return -1;
    }
    // description has to start empty because its lines are appended; without this, a reused record
    // would keep its old text in front.
    info->description[0] = 0;
    info->text[0] = 0;
    info->r_leader_name[0] = 0;
    info->u_leader_name[0] = 0;
    free(info->text_buffer);
    info->text_buffer = nullptr;
    info->r_leader_gfx_id = 0;
    info->u_leader_gfx_id = 0;

    char line[SCF_LINE_SIZE];
    // A line longer than the buffer arrives in pieces, and each later piece is matched against the
    // keys as if it were a new line.
    while (fgets(line, sizeof line, f)) {
        const char *r;
        if (starts_with(line, "filename=", &r))
            set_text(info->filename, sizeof info->filename, r);
        else if (starts_with(line, "full_filename=", &r))
            set_text(info->full_filename, sizeof info->full_filename, r);
        else if (starts_with(line, "description=", &r))
            append_text(info->description, sizeof info->description, r);
        else if (starts_with(line, "f_historical=", &r))
            info->f_historical = leading_number(r);
        else if (starts_with(line, "r_leader_name=", &r))
            set_text(info->r_leader_name, sizeof info->r_leader_name, r);
        else if (starts_with(line, "u_leader_name=", &r))
            set_text(info->u_leader_name, sizeof info->u_leader_name, r);
        else if (starts_with(line, "r_leader_gfx_id=", &r))
            info->r_leader_gfx_id = leading_number(r);
        else if (starts_with(line, "u_leader_gfx_id=", &r))
            info->u_leader_gfx_id = leading_number(r);
        else if (starts_with(line, "text=", &r)) {
            set_text(info->text, sizeof info->text, r);
            if (full)
                read_battle_text(info, info->text);
        } else if (!full)
            continue;
        else if (starts_with(line, "first_player=", &r))
            info->first_player = leading_number(r);
        else if (starts_with(line, "level=", &r))
            info->level = leading_number(r);
        else if (starts_with(line, "supply=", &r))
            pair_of_numbers(info->supply, r);
        else if (starts_with(line, "morale=", &r))
            pair_of_numbers(info->morale, r);
        else if (starts_with(line, "VP=", &r))
            pair_of_numbers(info->VP, r);
        else if (starts_with(line, "fmonth=", &r))
            info->first_date.month = leading_number(r);
        else if (starts_with(line, "fday=", &r))
            info->first_date.day = leading_number(r);
        else if (starts_with(line, "fyear=", &r))
            info->first_date.year = leading_number(r);
        else if (starts_with(line, "ftime=", &r))
            info->first_date.time_slot = leading_number(r);
        else if (starts_with(line, "lmonth=", &r))
            info->last_date.month = leading_number(r);
        else if (starts_with(line, "lday=", &r))
            info->last_date.day = leading_number(r);
        else if (starts_with(line, "lyear=", &r))
            info->last_date.year = leading_number(r);
        else if (starts_with(line, "ltime=", &r))
            info->last_date.time_slot = leading_number(r);
    }
    fclose(f);
    return 0;
}

}  // namespace

int read_battle_info(BattleInfo *info, const char *file_path)
{
    return read_scf(info, file_path, true);
}

int read_battle_info_short(BattleInfo *info, const char *file_path)
{
    return read_scf(info, file_path, false);
}

// The old text_buffer is replaced only after the new text is in memory, so a failure here leaves
// it as it was.
int read_battle_text(BattleInfo *info, const char *text_file)
{
    char name[260];
    copy_text(name, sizeof name, text_file);
    remove_chars(name, '\n');
    remove_chars(name, '\r');
    // Named by the .scf: the same folder rule as the index's names.
    if (!name_stays_inside(name)) {
        fatal_error(0, "File not found", name, 0);
        return -1;
    }
    WorkingFolder wf;
    enter_data_folder(&wf, ScenarioPath);
    FILE *f = fopen(name, "rt");
    if (!f) {
        // Back in the old folder first: the report may write files.
        leave_data_folder(&wf);
        fatal_error(0, "File not found", name, 0);
        return -1;
    }
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    if (size < 0)
        size = 0;
    // Size counts the bytes on disk, but text mode turns each CR LF into one character, so fewer
    // may arrive. Two lines "one" and "two" take 10 bytes and read as 8, which is why the
    // terminator goes at got and not at size.
    char *buf = static_cast<char *>(malloc((size_t)size + 2));
    if (!buf) {
        fclose(f);
        leave_data_folder(&wf);
        fatal_error(0, "Unable to allocate text buffer", name, 0);
        return -1;
    }
    size_t got = fread(buf, 1, (size_t)size, f);
    buf[got] = 0;
    fclose(f);
    leave_data_folder(&wf);
    free(info->text_buffer);
    info->text_buffer = buf;
    return 0;
}

int list_scenario_files()
{
    if (!ScenarioList) {
        // The records must start zeroed, since reading one frees its text_buffer. If the
        // allocation fails, the room is 0 and no record is touched.
        ScenarioList = static_cast<BattleInfo *>(calloc(SCENARIO_LIST_ROOM, sizeof(BattleInfo)));
        gScenarioListRoom = ScenarioList ? SCENARIO_LIST_ROOM : 0;
    }
    WorkingFolder wf;
    enter_data_folder(&wf, ScenarioPath);
    int count = 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("*.scf", &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // In a do-while loop, continue still runs the condition, so the search moves on to the
            // next file.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            if (count >= gScenarioListRoom)
                break;   // the list is full
            // The found name has no folder, so it opens only while the scenario folder is the
            // working one. A file that fails to open leaves count alone, and the next file takes
            // the same slot.
            if (read_battle_info_short(&ScenarioList[count], fd.cFileName) == 0)
                count++;
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    leave_data_folder(&wf);
    // The count is only returned; gScenarioListCount is not set here.
    return count;
}
