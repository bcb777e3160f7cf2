// Campaign files, the battle-flow file and the narrative texts.
#include "data/campaign_files.h"

#include <cstdio>
#include <cstring>

#include "data/data_paths.h"
#include "data/table_lines.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/path_helpers.h"
#include "shell/random.h"

// Reads the campaign file into a record and uses the battle-flow file it names to lead from battle
// to battle. find_first_battle takes the opening battle, and find_next_battle finds the current
// battle's line and returns the next name and narrative number for a victory level.
// choose_next_battle_name and pick_next_battle_word narrow a field of several names to what is
// played, and read_campaign_text fetches a numbered text. The searches rely on gCampaign and
// CampaignBattleNum being set for the current step.
CampaignRecord gCampaign;
char gNextBattleName[NEXT_BATTLE_NAME_SIZE];

namespace {

// fgets takes one character less than this, so a line of more than 498 characters arrives in
// pieces and its rest is treated as a line of its own.
constexpr int CAMPAIGN_LINE = 499;
// Holds the text last found. read_campaign_text returns this buffer in all cases, so a later
// successful call overwrites what an earlier caller was given.
char s_narrative[NARRATIVE_TEXT_SIZE];

void cut_line_end(char *text)
{
    remove_chars(text, '\n');
    remove_chars(text, '\r');
}

// A heading or field compared whole: trailing blanks and tabs left off.
void trim_end(char *text)
{
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        text[--n] = 0;
}

bool starts_with(const char *text, const char *prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// The fields of a tab-separated line in place; a run of tabs is one
// separator, as the other table files read.
int split_fields(char *line, char **fields, int max)
{
    return split_tab_columns(line, fields, max);
}

// The battle's own name: its file name up to the first ".".
void battle_stem(const char *name, char *out, int size)
{
    // "ash.scn" becomes "ash"; blanks left before the dot are trimmed too, so that names can be
    // compared with strcmp.
    copy_text(out, size, name);
    char *dot = strchr(out, '.');
    if (dot)
        *dot = 0;
    trim_end(out);
}

}  // namespace

int read_campaign_file(CampaignRecord *r, const char *name)
{
    char file[260];
    copy_text(file, sizeof file, name);
    cut_line_end(file);
    // The campaign reopens itself by its own "campaign=" name: a name
    // inside the game's folders (the campaign folder is the working one).
    FILE *f = name_stays_inside(file) ? fopen(file, "rt") : nullptr;
    if (!f) {
        fatal_error(0, "File not found", file, 0);
        return -1;
    }
    // Read into a copy: a refused file changes nothing.
    CampaignRecord t = *r;
    // Description lines are appended, so the field must start empty. The other fields keep their
    // previous values when the file has no line for them.
    t.description[0] = 0;
    // The field pointers lead into the copy t, not into *r, so the table fills the copy alone.
    struct TextKey {
        const char *key;
        char *field;
        int size;
        bool file_name;   // names a file of the campaign folder
    } texts[] = {
        {"r_leader_name=", t.r_leader_name, sizeof t.r_leader_name, false},
        {"u_leader_name=", t.u_leader_name, sizeof t.u_leader_name, false},
        {"portrait=", t.portrait, sizeof t.portrait, true},
        {"database=", t.database, sizeof t.database, true},
        {"curr_battle_name=", t.curr_battle_name, sizeof t.curr_battle_name, false},
        {"curr_battle_savename=", t.curr_battle_savename, sizeof t.curr_battle_savename, false},
        {"campaign=", t.campaign, sizeof t.campaign, true},
        {"text=", t.text, sizeof t.text, true},
        {"fullname=", t.fullname, sizeof t.fullname, false},
    };
    char line[CAMPAIGN_LINE];
    while (fgets(line, sizeof line, f)) {
        cut_line_end(line);
        if (starts_with(line, "description=")) {
            // Several description lines are joined without a separator and cut at the field's
            // size; 12 is the length of the key.
            size_t have = strlen(t.description);
            copy_text(t.description + have, (int)(sizeof t.description - have), line + 12);
            continue;
        }
        if (starts_with(line, "r_leader_gfx_id=")) {
            t.r_leader_gfx_id = leading_number(line + 16);
            continue;
        }
        // The "=" belongs to the key, which keeps this test from taking "curr_battle_name=" and
        // "curr_battle_savename=" lines.
        if (starts_with(line, "curr_battle=")) {
            t.curr_battle = leading_number(line + 12);
            continue;
        }
        if (starts_with(line, "player_side=")) {
            t.player_side = leading_number(line + 12);
            continue;
        }
        for (const TextKey &k : texts)
            if (starts_with(line, k.key)) {
                copy_text(k.field, k.size, line + strlen(k.key));
                break;
            }
    }
    fclose(f);
    // File names are checked after the whole file is read, so the last line for a key decides. An
    // empty name is accepted; a refused one returns before *r is written.
    for (const TextKey &k : texts)
        if (k.file_name && k.field[0] && !plain_file_name(k.field)) {
            fatal_error(0, "File not found", k.field, 0);
            return -1;
        }
    *r = t;
    return 0;
}

const char *campaign_flow_file_name()
{
    // The fallback name is stored in gCampaign.database, so later readers of the record see it as
    // well.
    if (!gCampaign.database[0])
        copy_text(gCampaign.database, sizeof gCampaign.database, "vusktest.btl");
    return gCampaign.database;
}

int find_first_battle(char *out, int size)
{
    WorkingFolder wf;
    char file[260];
    FILE *f = open_in_data_folder(&wf, CampaignPath, campaign_flow_file_name(), file, sizeof file);
    if (!f)
        return -1;
    char line[CAMPAIGN_LINE];
    bool heading = false, found = false;
    while (!found && fgets(line, sizeof line, f)) {
        cut_line_end(line);
        if (!heading) {
            heading = starts_with(line, "#Battle");
            continue;
        }
        char *fields[2];
        // Lines without a field are passed over; the first one with content after the heading
        // names the battle.
        if (split_fields(line, fields, 2) > 0) {
            battle_stem(fields[0], out, size);
            found = true;
        }
    }
    fclose(f);
    leave_data_folder(&wf);
    if (!found) {
        fatal_error(0, "First Battle not found", gCampaign.campaign, 0);
        return -1;
    }
    // The battle's files are opened by this name in the scenario folder.
    if (!plain_file_name(out)) {
        fatal_error(0, "File not found", out, 0);
        out[0] = 0;
        return -1;
    }
    // Only a missing step number is corrected; a campaign already under way keeps its own.
    if (gCampaign.curr_battle < 1)
        gCampaign.curr_battle = 1;
    return 0;
}

int find_next_battle(int level, char *name, int size, int *narrative)
{
    WorkingFolder wf;
    char file[260];
    FILE *f = open_in_data_folder(&wf, CampaignPath, campaign_flow_file_name(), file, sizeof file);
    if (!f)
        return -1;
    gCampaign.curr_battle = CampaignBattleNum < 1 ? 1 : CampaignBattleNum;
    char heading[32];
    snprintf(heading, sizeof heading, "#Battle%d", gCampaign.curr_battle);
    char battle[sizeof gCampaign.curr_battle_name];
    battle_stem(gCampaign.curr_battle_name, battle, sizeof battle);

    // From the step's heading on to the end of the file, the first line
    // whose battle (its name up to the first ".") is the current one. The
    // heading's number and the battle are compared whole: "#Battle1" is
    // not "#Battle10", "ash" is not "ashford".
    char line[CAMPAIGN_LINE];
    bool in_section = false, found = false;
    char *fields[12];
    int n = 0;
    size_t heading_len = strlen(heading);
    // found is tested before fgets, so the matching line is not overwritten and fields still
    // points into it after the loop.
    while (!found && fgets(line, sizeof line, f)) {
        cut_line_end(line);
        if (starts_with(line, "#Battle")) {
            if (!in_section)
                in_section = starts_with(line, heading) &&
                             !(line[heading_len] >= '0' && line[heading_len] <= '9');
            continue;
        }
        if (!in_section || line[0] == '#')
            continue;
        n = split_fields(line, fields, 12);
        if (n > 0) {
            char first[64];
            battle_stem(fields[0], first, sizeof first);
            // An empty current battle name matches nothing, so the search then ends in the error
            // below.
            found = battle[0] && strcmp(first, battle) == 0;
        }
    }
    fclose(f);
    leave_data_folder(&wf);
    // Field 0 is the battle, followed by a name and a narrative number for each level. Level 3
    // uses fields 5 and 6 and so needs at least 7 fields; level 5 needs 11, which fits the array
    // of 12.
    if (!found || level < 1 || level > 5 || n <= 2 * level) {
        fatal_error(0, "Next Battle not found", gCampaign.campaign, 0);
        return -1;
    }
    char next[NEXT_BATTLE_NAME_SIZE];
    copy_text(next, sizeof next, fields[2 * level - 1]);
    trim_end(next);
    copy_text(name, size, next);
    // The narrative may be a pair split by a comma: "12,15" gives 15 when HumanSide is 1 and 12
    // otherwise.
    const char *nar = fields[2 * level];
    const char *comma = strchr(nar, ',');
    if (!comma)
        *narrative = leading_number(nar);
    else
        *narrative = HumanSide == 1 ? leading_number(comma + 1) : leading_number(nar);
    return 0;
}

namespace {

// The words of a blank-separated field: up to max, each cut to size.
int field_words(const char *field, char words[][NEXT_BATTLE_NAME_SIZE], int max)
{
    int n = 0;
    const char *p = field;
    // Words beyond max are ignored, and blanks alone separate them. A field of nothing but blanks
    // returns 0.
    while (*p && n < max) {
        while (*p == ' ')
            p++;
        if (!*p)
            break;
        const char *end = p;
        while (*end && *end != ' ')
            end++;
        int len = (int)(end - p);
        if (len >= NEXT_BATTLE_NAME_SIZE)
            len = NEXT_BATTLE_NAME_SIZE - 1;
        memcpy(words[n], p, (size_t)len);
        words[n][len] = 0;
        n++;
        p = end;
    }
    return n;
}

}  // namespace

void choose_next_battle_name(const char *field)
{
    // The levels run in opposite directions for the two sides: side 0 has lost from 4 upwards,
    // side 1 from 2 downwards, and 3 is a loss for neither.
    bool lost = (HumanSide == 0 && gVictoryLevel >= 4) || (HumanSide == 1 && gVictoryLevel <= 2);
    char words[3][NEXT_BATTLE_NAME_SIZE];
    int n = field_words(field, words, 3);
    if (n == 0) {
        copy_text(gNextBattleName, sizeof gNextBattleName, field);
        return;
    }
    // The first word is the choice after a loss. Otherwise an "EC" in either of the first two
    // words selects the second: "ash EC" gives "EC" and "EC ash" gives "ash".
    if (lost) {
        copy_text(gNextBattleName, sizeof gNextBattleName, words[0]);
    } else if (n == 1) {
        copy_text(gNextBattleName, sizeof gNextBattleName, words[0]);
    } else if (starts_with(words[0], "EC") || starts_with(words[1], "EC")) {
        copy_text(gNextBattleName, sizeof gNextBattleName, words[1]);
    } else {
        // Without such a marker the whole field is kept, so gNextBattleName may hold several names
        // separated by blanks.
        copy_text(gNextBattleName, sizeof gNextBattleName, field);
        trim_end(gNextBattleName);
    }
}

int is_campaign_end_marker(const char *name)
{
    // The names are compared whole and with case, so trailing blanks must be trimmed beforehand.
    return strcmp(name, "WC") == 0 || strcmp(name, "LC") == 0 || strcmp(name, "EC") == 0;
}

void pick_next_battle_word(const char *names, char *out, int size)
{
    char words[16][NEXT_BATTLE_NAME_SIZE];
    int n = field_words(names, words, 16);
    if (n == 0) {
        copy_text(out, size, "");
        return;
    }
    // A single word is taken without a draw, which leaves the random sequence where it was.
    copy_text(out, size, words[n == 1 ? 0 : rt_rand() % n]);
}

const char *read_campaign_text(const char *flow_file, int number)
{
    char text_file[260];
    // Four bytes are held back for ".txt", so the strcat below fits even when the name is cut.
    // "ash.btl" leads to "ash.txt".
    battle_stem(flow_file, text_file, sizeof text_file - 4);
    strcat(text_file, ".txt");
    WorkingFolder wf;
    char file[260];
    FILE *f = open_in_data_folder(&wf, CampaignPath, text_file, file, sizeof file);
    if (!f)
        return s_narrative;
    char line[CAMPAIGN_LINE];
    while (fgets(line, sizeof line, f)) {
        cut_line_end(line);
        char *tab = strchr(line, '\t');
        if (!tab || tab == line)
            continue;
        *tab = 0;
        const char *p = line;
        if (*p == '-')
            p++;
        // The whole first column must be digits after an optional minus sign. A column such as
        // "12a" is passed over, although its leading number is 12.
        if (!*p || strspn(p, "0123456789") != strlen(p) || leading_number(line) != number)
            continue;
        char *text = tab + 1;
        // Text after a second tab is left out: of "12", "Text" and "more" in three columns, "Text"
        // is returned.
        char *end = strchr(text, '\t');
        if (end)
            *end = 0;
        copy_text(s_narrative, sizeof s_narrative, text);
        break;
    }
    fclose(f);
    leave_data_folder(&wf);
    return s_narrative;
}
