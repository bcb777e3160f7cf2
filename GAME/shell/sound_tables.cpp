// Readers of "soundfx.txt" and "music.txt".
#include "shell/sound_tables.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/errors.h"
#include "shell/path_helpers.h"
#include "shell/sound.h"
#include "shell/system_message_box.h"

SoundDesc *gSoundTable;
int gNumSounds;

// A longer line is read in pieces, and each piece is then treated and counted as a line.
constexpr int LINE_SIZE = 499;
constexpr int MAX_FIELDS = 16;

// Splits a line at runs of tabs, line breaks removed; returns the count.
static int split_fields(char *line, char **fields)
{
    line[strcspn(line, "\r\n")] = 0;
    int n = 0;
    char *p = line;
    while (*p && n < MAX_FIELDS) {
        // A run of tabs counts as one separator, so a field is never empty and a blank column
        // moves the later ones left.
        while (*p == '\t')
            p++;
        if (!*p)
            break;
        fields[n++] = p;
        p += strcspn(p, "\t");
        if (*p)
            *p++ = 0;
    }
    return n;
}

// A whole number with nothing after it.
static bool parse_number(const char *text, int32_t *out)
{
    char *end;
    long v = strtol(text, &end, 10);
    // Trailing spaces are allowed, so "12 " passes and "12a" does not. On failure *out keeps its
    // old value.
    while (*end == ' ')
        end++;
    if (end == text || *end || v < -999999 || v > 999999)
        return false;
    *out = (int32_t)v;
    return true;
}

static bool copy_name(char *out, const char *name)
{
    size_t n = strlen(name);
    // 15 characters and the terminating zero fill the 16 bytes exactly.
    if (n == 0 || n >= SOUND_NAME_SIZE)
        return false;
    memcpy(out, name, n + 1);
    return true;
}

// One box for a file's bad rows: the first one and how many were skipped.
static void report_skipped_rows(const char *path, int line_number, const char *fault, int skipped)
{
    if (skipped == 1)
        system_message_box("%s line %d: %s; the row was skipped", path, line_number, fault);
    else if (skipped > 1)
        system_message_box("%s line %d: %s; %d rows were skipped", path, line_number, fault, skipped);
}

int load_sound_table(const char *path)
{
    // The count sizes the table and also ends the read loop, so the rows cannot run past the
    // block.
    int count = count_records_in_file(path);
    if (count < 0)
        return -1;
    FILE *f = fopen(path, "r");
    if (!f) {
        fatal_error(0, "File not found", path, __LINE__);
        return -1;
    }
    // Asks for at least one row, since calloc may return null for zero and that would look like a
    // failed allocation.
    SoundDesc *table = static_cast<SoundDesc *>(calloc(count > 0 ? count : 1, sizeof(SoundDesc)));
    if (!table) {
        fclose(f);
        fatal_error(0, "Unable to allocate Sound Description Table", path, __LINE__);
        return -1;
    }
    char line[LINE_SIZE + 1];
    int rows = 0, line_number = 0, skipped = 0, first_line = 0;
    const char *first_fault = nullptr;
    while (rows < count && fgets(line, sizeof line, f)) {
        line_number++;
        // A heading or blank line reads as 0 and is passed over without using up an index. 9999,
        // any unit type, is still accepted.
        long lead = atol(line);
        if (lead < 1 || lead > 9999)
            continue;
        // A bad row keeps its place (a row's position is its sound id) but
        // holds no wave, so that the rows after it keep their ids.
        char *fields[MAX_FIELDS];
        SoundDesc &row = table[rows++];
        const char *fault = nullptr;
        // The field count is tested first, because fields beyond it are not set.
        if (split_fields(line, fields) < 4 || !parse_number(fields[0], &row.unit_type_id) ||
            !parse_number(fields[1], &row.formation) || !parse_number(fields[2], &row.event))
            fault = "a row needs unit type, formation, event and wave name";
        else if (!copy_name(row.wave_name, fields[3]))
            fault = "a wave name holds 1 to 15 characters";
        if (fault) {
            // The parsing may have filled part of the row. The empty wave name is what makes
            // play_sound_effect pass over it.
            memset(&row, 0, sizeof row);
            row.unit_type_id = -1;
            row.formation = -1;
            row.event = -1;
            // Only the first fault is kept for the message; the later ones are just counted.
            if (!skipped++) {
                first_fault = fault;
                first_line = line_number;
            }
        }
    }
    fclose(f);
    report_skipped_rows(path, first_line, first_fault, skipped);
    // The old table is replaced only now, so each earlier return of -1 leaves it and its count in
    // use.
    free(gSoundTable);
    gSoundTable = table;
    gNumSounds = rows;
    return rows;
}

int read_music_table(const char *path)
{
    FILE *f = fopen(path, "r");
    if (!f) {
        fatal_error(0, "File not found", path, __LINE__);
        return -1;
    }
    MusicEntry *table = static_cast<MusicEntry *>(calloc(NUM_MUSIC_IDS, sizeof(MusicEntry)));
    if (!table) {
        fclose(f);
        fatal_error(0, "Unable to allocate Music Table", path, __LINE__);
        return -1;
    }
    char line[LINE_SIZE + 1];
    int line_number = 0, skipped = 0, first_line = 0;
    const char *first_fault = nullptr;
    while (fgets(line, sizeof line, f)) {
        line_number++;
        // A leading digit also guarantees at least one field, so fields[0] can be parsed below
        // before n is tested.
        if (!isdigit((unsigned char)line[0]))
            continue;
        char *fields[MAX_FIELDS];
        int n = split_fields(line, fields);
        int32_t id = -1;
        const char *fault = nullptr;
        // The row is built in a local entry and copied only when every name is good, so a bad name
        // never leaves half an entry in the table.
        MusicEntry entry;
        memset(&entry, 0, sizeof entry);
        if (!parse_number(fields[0], &id) || id < 0 || id >= NUM_MUSIC_IDS)
            fault = "the music id is 0 to 19";
        else if (table[id].num_tunes)
            fault = "a music id appears twice";
        else if (n < 2 || n - 1 > MAX_TUNES)
            fault = "a music id has 1 to 11 tunes";
        for (int i = 1; i < n && !fault; i++)
            if (!copy_name(entry.tune_names[i - 1], fields[i]))
                fault = "a tune name holds 1 to 15 characters";
        if (fault) {
            if (!skipped++) {
                first_fault = fault;
                first_line = line_number;
            }
            continue;
        }
        entry.num_tunes = n - 1;
        table[id] = entry;
    }
    fclose(f);
    report_skipped_rows(path, first_line, first_fault, skipped);
    free(gMusicTable);
    gMusicTable = table;
    // The number of ids, not of rows read. An id without a good row keeps num_tunes 0, and
    // play_music starts nothing for it.
    return NUM_MUSIC_IDS;
}
