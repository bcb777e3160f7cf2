// "video.txt" and the combat clip queue.
#include "shell/video_tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/data_services.h"
#include "rules/rules_services.h"
#include "shell/errors.h"
#include "shell/random.h"
#include "shell/system_message_box.h"

// Loads the clip table and turns a combat event into a queued clip name. queue_combat_video
// reduces the unit's class and the target hex's features to groups, find_video_row takes the first
// matching row in file order, and append_video_clip copies one of that row's names, drawn at
// random, into the queue. Until read_video_table has succeeded gNumVideoRows is 0, so no combat
// finds a row and nothing is queued.
VideoClipDesc gVideoClipTable[MAX_VIDEO_ROWS];
int gNumVideoRows;
BoardClipEntry gBoardClipQueue[MAX_VIDEO_CLIPS];
int NumVideoClips;
char gVideoClipQueue[MAX_VIDEO_CLIPS][VIDEO_QUEUE_NAME_SIZE];

// Because the count is shared, this also empties gVideoClipQueue: its old text stays in memory but
// is no longer counted.
void clear_board_clip_queue()
{
    memset(gBoardClipQueue, 0, sizeof(gBoardClipQueue));
    NumVideoClips = 0;
}

// The whole field must be a number: "12" passes, "12x" and an empty field fail. The range test
// also rejects the clamped result of an overflow, and out is written only on success.
static bool parse_int(const char *text, int32_t *out)
{
    char *end;
    long v = strtol(text, &end, 10);
    if (end == text || *end || v < -999999 || v > 999999)
        return false;
    *out = (int32_t)v;
    return true;
}

int read_video_table(const char *path)
{
    FILE *f = fopen(path, "r");
    if (!f) {
        fatal_error(0, "File not found", path, __LINE__);
        return -1;
    }
    // Rows are built in a scratch table, so a fault halfway through leaves the current table
    // untouched. The zero fill also clears the unused rows when the full table is copied over.
    VideoClipDesc *rows = static_cast<VideoClipDesc *>(calloc(MAX_VIDEO_ROWS, sizeof(VideoClipDesc)));
    if (!rows) {
        fclose(f);
        fatal_error(0, "Unable to allocate Video Table", path, __LINE__);
        return -1;
    }
    char line[499];
    int count = 0, line_number = 0;
    const char *fault = nullptr;
    while (!fault && fgets(line, sizeof line, f)) {
        line_number++;
        // atol gives 0 for headings and blank lines, which skips them without a fault.
        long lead = atol(line);
        if (lead < 1 || lead > 9999)
            continue;
        if (count >= MAX_VIDEO_ROWS)
            break;   // the table holds the first 350 rows
        line[strcspn(line, "\r\n")] = 0;
        char *fields[14];
        int n = 0;
        for (char *p = line; *p && n < 14;) {
            // A run of tabs counts as one separator, so an empty column disappears and the fields
            // after it move one place left.
            while (*p == '\t')
                p++;
            if (!*p)
                break;
            fields[n++] = p;
            p += strcspn(p, "\t");
            if (*p)
                *p++ = 0;
        }
        VideoClipDesc &r = rows[count];
        // The field count is tested first, so the parses never touch an unset pointer.
        if (n < 6 || !parse_int(fields[0], &r.name_count) || !parse_int(fields[1], &r.side) ||
            !parse_int(fields[2], &r.class_group) || !parse_int(fields[3], &r.action) ||
            !parse_int(fields[4], &r.terrain_group)) {
            fault = "a row needs name count, side, class group, action, terrain group and names";
            break;
        }
        // With 8 fields there are 3 names: a count of 4 is refused, while a count of 2 is accepted
        // and the third name is stored but never drawn.
        if (r.name_count > VIDEO_NAMES || r.name_count > n - 5) {
            fault = "the name count is larger than the names of the row";
            break;
        }
        for (int i = 5; i < n && i < 5 + VIDEO_NAMES && !fault; i++) {
            if (strlen(fields[i]) >= VIDEO_NAME_SIZE)
                fault = "a clip name holds at most 15 characters";
            else
                strcpy(r.names[i - 5], fields[i]);
        }
        if (!fault)
            count++;
    }
    fclose(f);
    if (fault) {
        free(rows);
        system_message_box("%s line %d: %s", path, line_number, fault);
        return -1;
    }
    memcpy(gVideoClipTable, rows, sizeof gVideoClipTable);
    gNumVideoRows = count;
    free(rows);
    return count;
}

// Several classes share a group, such as 1 and 2 in group 0 or 7 and 9 in group 4. A result of -1
// can still match rows marked ANY_CLASS_GROUP.
int video_class_group(int unit_class)
{
    static const int groups[13] = {-1, 0, 0, 2, 1, 3, 3, 4, 5, 4, 6, 7, 7};
    return unit_class >= 1 && unit_class <= 12 ? groups[unit_class] : -1;
}

int video_terrain_group(int32_t features)
{
    // This bit is tested first and wins: features 32768 + 16 give group 1, not 2.
    if (features & 32768)
        return 1;
    if (features & (16 | 131072))
        return 2;
    return 0;
}

int find_video_row(int side, int class_group, int action, int terrain_group)
{
    for (int i = 0; i < gNumVideoRows; i++) {
        const VideoClipDesc &r = gVideoClipTable[i];
        // A row for any class placed above a specific one hides it. The name count test protects
        // the modulo in queue_combat_video from a zero divisor.
        if (r.side == side && ((class_group >= 0 && r.class_group == class_group) || r.class_group == ANY_CLASS_GROUP) &&
            r.action == action && r.terrain_group == terrain_group && r.name_count > 0)
            return i;
    }
    return -1;
}

void append_video_clip(const char *name)
{
    if (NumVideoClips >= MAX_VIDEO_CLIPS) {
        assert_failed(0, "NumVideoClips <= MAX_VIDEO_CLIPS", __FILE_NAME__, __LINE__);
        return;
    }
    snprintf(gVideoClipQueue[NumVideoClips], VIDEO_QUEUE_NAME_SIZE, "%s", name);
    NumVideoClips++;
}

void queue_combat_video(int unit, int hexnum, int action)
{
    if (!attack_executing || !gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return;
    // A hex number is column * 100 + row, so 1207 is column 12, row 7. A hex off the map keeps
    // features 0 and so falls in terrain group 0.
    int column = hexnum / 100, row = hexnum % 100;
    int32_t features = 0;
    if (hexnum >= 0 && column < WORLD_COLS && row < WORLD_ROWS)
        features = gWorld[column][row].features;
    const UnitDataRecord &u = gUnitDataTable[unit];
    int cls = 0;
    if (gUnitTypeTable && u.unittype_addr >= 0 && u.unittype_addr < gNumUnitTypes)
        cls = gUnitTypeTable[u.unittype_addr].unit_class;
    int found = find_video_row(u.side, video_class_group(cls), action, video_terrain_group(features));
    if (found < 0)
        return;
    const VideoClipDesc &r = gVideoClipTable[found];
    append_video_clip(r.names[rt_rand() % r.name_count]);
}
