// The catalogue "data.dat": a run of [campaign] sections naming battle ids,
// then a run of [battle] sections describing each battle.
#include "data/campaign_catalogue.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/save_state_block.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/system_message_box.h"

// Each text in both tables is a heap copy owned by its record, and null means that no line has set
// it. Both tables and their counts must be zero before a file is read, which holds at program
// start and again after free_campaign_data.
CatalogueCampaign campaign_battle_info[MAX_NUM_OF_CAMPAIGNS];
int NumOfCampaigns;
CatalogueBattle gCatalogueBattles[MAX_CATALOGUE_BATTLES];
int NumOfBattles;

namespace {

constexpr int DATA_LINE_READ = 255;   // 254 characters and the end mark
constexpr int LINE_ARRAY_STEP = 20;

// extended_dir is left pointing into this buffer after a selection, so it has to outlive the call,
// and each new selection rewrites it in place.
char s_extended_dir[EXTENDED_DIR_SIZE];

char *copy_of(const char *text)
{
    size_t n = strlen(text) + 1;
    char *p = static_cast<char *>(malloc(n));
    if (p)
        memcpy(p, text, n);
    return p;
}

// A key that occurs twice in a section keeps its last value. The old text is freed before the copy
// is made, so value must not point into *field.
void replace_text(char **field, const char *value)
{
    free(*field);
    *field = copy_of(value);
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool same_text_nocase(const char *a, const char *b)
{
    for (; *a && *b; a++, b++)
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
    // The loop stops at the first end mark, so this is true only when both texts end together; a
    // mere prefix does not match.
    return *a == *b;
}

void lower_copy(char *dst, size_t size, const char *src)
{
    size_t i = 0;
    for (; src[i] && i + 1 < size; i++)
        dst[i] = (char)tolower((unsigned char)src[i]);
    dst[i] = 0;
}

bool contains_nocase(const char *line, const char *name)
{
    char low_line[DATA_LINE_READ], low_name[64];
    lower_copy(low_line, sizeof low_line, line);
    lower_copy(low_name, sizeof low_name, name);
    return strstr(low_line, low_name) != nullptr;
}

// The stored lines of the file: comments cut, blank lines dropped, the
// line break removed (or, where a comment was cut, the character before it).
char **read_data_file_lines(FILE *f, int *num_lines)
{
    int room = LINE_ARRAY_STEP;
    char **lines = static_cast<char **>(malloc(sizeof(char *) * room));
    KAZ_ASSERT(lines);
    *num_lines = 0;
    if (!lines)
        return nullptr;
    char buf[DATA_LINE_READ];
    while (fgets(buf, sizeof buf, f)) {
        char *semi = strchr(buf, ';');
        bool cut = semi != nullptr;
        if (cut)
            *semi = 0;
        // The scan only decides whether the line is blank; the stored text still starts at buf
        // with its leading blanks. A heading is therefore recognised only when its '[' is the
        // first character of the line.
        const char *p = buf;
        while (*p && is_blank(*p))
            p++;
        if (!*p)
            continue;
        // At least one character is not blank here, so len - 1 is a valid index. For "[battle]
        // ;note" the cut leaves "[battle] " and the blank before the comment is dropped, giving
        // the exact "[battle]" that the heading test needs.
        size_t len = strlen(buf);
        // A final line without a newline keeps its last character.
        if (cut || buf[len - 1] == '\n')
            buf[len - 1] = 0;
        if (*num_lines == room) {
            // The result goes to a second pointer because a failed realloc leaves the old block in
            // place: reading then stops and the lines gathered so far are still returned and
            // freed.
            char **grown = static_cast<char **>(realloc(lines, sizeof(char *) * (room + LINE_ARRAY_STEP)));
            KAZ_ASSERT(grown);
            if (!grown)
                break;
            lines = grown;
            room += LINE_ARRAY_STEP;
        }
        lines[*num_lines] = copy_of(buf);
        KAZ_ASSERT(lines[(*num_lines)]);
        // A failed copy is not counted, so the parsers never meet a null line.
        if (lines[*num_lines])
            (*num_lines)++;
    }
    return lines;
}

void free_data_file_lines(char **lines, int num_lines)
{
    for (int i = 0; i < num_lines; i++)
        free(lines[i]);
    free(lines);
}

// The callers are written to carry on if this returns: they give back 0 and the line is left out
// of the record.
void parse_fatal_error(const char *text)
{
    system_message_box("%s", text);
    assert_failed(0, "1 > 7", __FILE_NAME__, __LINE__);
}

// Splits a key line in place; 0 when it has neither a blank nor a '='.
int split_token_line(char *line, char **key, char **value)
{
    // Key and value both point into the line, so they must be copied before the lines are freed.
    // For "DataFile = a.dat" the scan stops at the first blank, the '=' is then found in "=
    // a.dat", and the value becomes "a.dat".
    char *p = line;
    while (*p && !is_blank(*p) && *p != '=')
        p++;
    if (!*p) {
        parse_fatal_error("Data not found");
        return 0;
    }
    *p = 0;
    *key = line;
    char *v = p + 1;
    char *eq = strchr(v, '=');
    if (eq) {
        v = eq + 1;
        while (*v && is_blank(*v))
            v++;
    }
    *value = v;
    return 1;
}

// The ids are the positions in token_names plus one, so both lists must keep the same order; 0
// stays free for "not found".
enum { TOKEN_ID = 1, TOKEN_SHORT, TOKEN_DATA_FILE, TOKEN_DIRECTORY, TOKEN_FULL_DESC, TOKEN_START_DATE };

const char *const token_names[] = {"IdOfBattle", "ShortDescription", "DataFile",
                                   "Directory", "FullDescription", "StartDate"};

// Any part of a name selects it; 0 (after the error) when none holds the key.
int token_id(const char *key)
{
    char low_key[DATA_LINE_READ];
    lower_copy(low_key, sizeof low_key, key);
    // The first name in table order wins: "Desc" is part of both descriptions but yields
    // TOKEN_SHORT, while "Date" fits only "StartDate" and yields TOKEN_START_DATE.
    for (int i = 0; i < 6; i++) {
        char low_name[32];
        lower_copy(low_name, sizeof low_name, token_names[i]);
        if (strstr(low_name, low_key))
            return i + 1;
    }
    char text[DATA_LINE_READ + 40];
    snprintf(text, sizeof text, "Token id for (%s) not found", key);
    parse_fatal_error(text);
    return 0;
}

void append_line(char **lines, int32_t *count, int room, const char *value)
{
    if (*count >= room)
        return;   // the record holds no more
    lines[*count] = copy_of(value);
    (*count)++;
}

// Repeated FullDescription lines add up in file order until the record is full, and further ones
// are dropped without a message. Each of the other keys holds one text.
void store_battle_token(CatalogueBattle &b, int id, const char *value)
{
    switch (id) {
    case TOKEN_ID: replace_text(&b.id_of_battle, value); break;
    case TOKEN_SHORT: replace_text(&b.short_desc, value); break;
    case TOKEN_DATA_FILE: replace_text(&b.data_file, value); break;
    case TOKEN_DIRECTORY: replace_text(&b.directory, value); break;
    case TOKEN_FULL_DESC:
        append_line(b.desc_lines, &b.num_of_desc_lines, MAX_LINES_FOR_FULL_DESC, value);
        break;
    case TOKEN_START_DATE: replace_text(&b.start_date, value); break;
    default: break;
    }
}

void handle_battle_line(CatalogueBattle &b, char *line)
{
    char *key, *value;
    if (!split_token_line(line, &key, &value))
        return;
    int id = token_id(key);
    if (id)
        store_battle_token(b, id, value);
}

// A campaign section from its heading at lines[i]; returns the index of the
// line that ended it (num_lines at the end of the file).
int parse_campaign_section(char **lines, int num_lines, int i)
{
    // The record is filled in place at index NumOfCampaigns, which the caller raises only
    // afterwards. The caller must therefore make sure there is room before the call.
    CatalogueCampaign &c = campaign_battle_info[NumOfCampaigns];
    for (i++; i < num_lines; i++) {
        char *line = lines[i];
        char *key, *value;
        // The names are looked for anywhere in the line and in this order, ahead of the heading
        // test, so a line is taken as a heading only if it holds none of them.
        if (contains_nocase(line, "IdOfBattle")) {
            if (!split_token_line(line, &key, &value))
                continue;
            // Tested here although append_line has its own limit, because append_line drops the
            // surplus silently and this reports it.
            if (c.num_of_battles >= MAX_BATTLES_PER_CAMPAIGN) {
                assert_failed(0, "MAX_BATTLES_PER_CAMPAIGN > campaign_battle_info[NumOfCampaigns].num_of_battles",
                              __FILE_NAME__, __LINE__);
                continue;
            }
            append_line(c.battle_ids, &c.num_of_battles, MAX_BATTLES_PER_CAMPAIGN, value);
        } else if (contains_nocase(line, "FullDescription")) {
            if (!split_token_line(line, &key, &value))
                continue;
            if (c.num_of_desc_lines >= MAX_LINES_FOR_FULL_DESC) {
                assert_failed(0, "MAX_LINES_FOR_FULL_DESC > campaign_battle_info[NumOfCampaigns].num_of_desc_lines",
                              __FILE_NAME__, __LINE__);
                continue;
            }
            append_line(c.desc_lines, &c.num_of_desc_lines, MAX_LINES_FOR_FULL_DESC, value);
        } else if (contains_nocase(line, "ShortDescription")) {
            if (split_token_line(line, &key, &value))
                replace_text(&c.short_desc, value);
        } else if (c.num_of_battles == 0) {
            // A line that is none of the three keys, a heading included, may come only after the
            // section's first battle id.
            system_message_box("At least one 'IdOfBattle' must be defined\r\n");
            assert_failed(0, "1 > 6", __FILE_NAME__, __LINE__);
        } else if (line[0] == '[') {
            // The heading is not consumed: parse_campaign_data looks at it to choose between
            // another campaign and the battles.
            return i;
        } else {
            char low[DATA_LINE_READ];
            lower_copy(low, sizeof low, line);
            system_message_box("Invalid item in [Campaing] section=%s", low);
            assert_failed(0, "1 > 6", __FILE_NAME__, __LINE__);
        }
    }
    return i;
}

void parse_battle_sections(char **lines, int num_lines, int i)
{
    while (i < num_lines) {
        if (!same_text_nocase(lines[i], "[battle]")) {
            system_message_box("Only valid heading is [Battle]");
            assert_failed(0, "1 > 4", __FILE_NAME__, __LINE__);
            // Skips the whole unknown section. The first i++ steps over its own heading, without
            // which the loop would stop at once and report the same line forever.
            for (i++; i < num_lines && lines[i][0] != '['; i++) {
            }
            continue;
        }
        if (NumOfBattles >= MAX_CATALOGUE_BATTLES)
            return;   // the table is full: later sections are not kept
        CatalogueBattle &b = gCatalogueBattles[NumOfBattles];
        b.num_of_desc_lines = 0;
        // A default that a StartDate line replaces.
        replace_text(&b.start_date, "TOVEK ADD START DATE");
        i++;
        // The line after the heading is always a key line.
        if (i >= num_lines)
            parse_fatal_error("Data not found");
        else
            handle_battle_line(b, lines[i++]);
        for (; i < num_lines && lines[i][0] != '['; i++)
            handle_battle_line(b, lines[i]);
        // Counted once its lines are stored; until then b lies just past the counted records.
        NumOfBattles++;
    }
}

}  // namespace

void free_campaign_data()
{
    // Walks the full tables rather than the counted part, since unused records hold only nulls,
    // which free accepts. Clearing each record afterwards makes a second call harmless and resets
    // the line counts for the next read.
    for (int c = 0; c < MAX_NUM_OF_CAMPAIGNS; c++) {
        CatalogueCampaign &k = campaign_battle_info[c];
        free(k.short_desc);
        for (char *&p : k.battle_ids)
            free(p);
        for (char *&p : k.desc_lines)
            free(p);
        memset(&k, 0, sizeof k);
    }
    for (int i = 0; i < MAX_CATALOGUE_BATTLES; i++) {
        CatalogueBattle &b = gCatalogueBattles[i];
        free(b.short_desc);
        free(b.data_file);
        free(b.directory);
        free(b.id_of_battle);
        free(b.start_date);
        for (char *&p : b.desc_lines)
            free(p);
        memset(&b, 0, sizeof b);
    }
    NumOfCampaigns = 0;
    NumOfBattles = 0;
}

void parse_campaign_data(const char *file_name)
{
    // A date already present is kept; get_battle_data_path overwrites it when a battle is chosen.
    if (!BattleDateText[0])
        snprintf(BattleDateText, CATALOGUE_DATE_TEXT_SIZE, "%s", "July 4, 1863");
    FILE *f = fopen(file_name, "rt");
    if (!f) {
        system_message_box("Unable to open data file (%s)\r\n", file_name);
        assert_failed(0, "1 > 3", __FILE_NAME__, __LINE__);
        return;
    }
    int num_lines = 0;
    char **lines = read_data_file_lines(f, &num_lines);
    fclose(f);
    if (!lines)
        return;
    // A file with nothing but blanks and comments adds no records and raises no message.
    if (num_lines > 0) {
        if (!same_text_nocase(lines[0], "[campaign]")) {
            system_message_box("Data file must begin with [Campaign] section");
            assert_failed(0, "1 > 4", __FILE_NAME__, __LINE__);
        } else {
            int i = 0;
            for (;;) {
                // Checked before each section because parse_campaign_section writes to the record
                // at NumOfCampaigns without a test of its own.
                if (NumOfCampaigns >= MAX_NUM_OF_CAMPAIGNS) {
                    assert_failed(0, "NumOfCampaigns <= MAX_NUM_OF_CAMPAIGNS", __FILE_NAME__, __LINE__);
                    break;
                }
                i = parse_campaign_section(lines, num_lines, i);
                NumOfCampaigns++;
                if (i >= num_lines)
                    break;
                // The first heading other than [campaign] hands over all remaining lines, so
                // campaigns must precede every battle; a later [campaign] is refused there.
                if (!same_text_nocase(lines[i], "[campaign]")) {
                    parse_battle_sections(lines, num_lines, i);
                    break;
                }
            }
        }
    }
    // The tables hold their own copies, so the lines can go.
    free_data_file_lines(lines, num_lines);
}

// The index is not checked and must lie within the table. The result still belongs to the table
// and ends with free_campaign_data.
const char *get_battle_id(int battle_num)
{
    return gCatalogueBattles[battle_num].id_of_battle;
}

// The first match in file order wins, ignoring case. With quiet set, a missing id is an ordinary
// answer of -1; otherwise it is also reported as an error in the catalogue.
int find_battle_by_id(const char *id, int quiet)
{
    size_t len = strlen(id);
    for (int i = 0; i < NumOfBattles; i++) {
        const char *b = gCatalogueBattles[i].id_of_battle;
        if (b && strlen(b) == len && same_text_nocase(b, id))
            return i;
    }
    if (quiet)
        return -1;
    game_message(102, 0, 0, "ERROR IN DATA.DAT",
                 "Campaign game wanted battle id (%s) -- Could not locate it in data.dat", id);
    assert_failed(0, "1 > 35", __FILE_NAME__, __LINE__);
    return -1;
}

// base is a bare name without directory or extension. A data_file of "maps\Field.dat" is reduced
// to "Field.dat" after its last separator, then to "Field" at its first dot, and so matches
// "field".
int find_battle_by_file(const char *base)
{
    for (int i = 0; i < NumOfBattles; i++) {
        const char *file = gCatalogueBattles[i].data_file;
        if (!file)
            continue;
        const char *name = file;
        for (const char *p = file; *p; p++)
            if (*p == '\\' || *p == '/' || *p == ':')
                name = p + 1;
        char own[64];
        snprintf(own, sizeof own, "%s", name);
        if (char *dot = strchr(own, '.'))
            *dot = 0;
        if (same_text_nocase(own, base))
            return i;
    }
    return -1;
}

namespace {

// The selection steps; the battle index, or -1 when a check failed.
int select_battle_index(int by_campaign, int campaign_num, int battle_num, int current_battle_of_campaign)
{
    snprintf(s_extended_dir, sizeof s_extended_dir, "scenario\\");
    if (by_campaign) {
        KAZ_ASSERT(campaign_num >= 0);
        KAZ_ASSERT(campaign_num < NumOfCampaigns);
        // The plain test repeats the assertions so that a bad number ends in -1 before the table
        // is indexed with it.
        if (campaign_num < 0 || campaign_num >= NumOfCampaigns)
            return -1;
        KAZ_ASSERT(current_battle_of_campaign >= 0);
        KAZ_ASSERT(current_battle_of_campaign < campaign_battle_info[campaign_num].num_of_battles);
        if (current_battle_of_campaign < 0 ||
            current_battle_of_campaign >= campaign_battle_info[campaign_num].num_of_battles)
            return -1;
        // In a campaign the battle_num passed in is ignored and replaced. An id missing from the
        // catalogue gives -1, which the range test below catches.
        battle_num = find_battle_by_id(campaign_battle_info[campaign_num].battle_ids[current_battle_of_campaign], 0);
    }
    KAZ_ASSERT(battle_num >= 0);
    KAZ_ASSERT(battle_num < NumOfBattles);
    if (battle_num < 0 || battle_num >= NumOfBattles)
        return -1;
    // SelectedBattle and the extended_dir pointer change only after all checks have passed. A
    // directory of "field" makes the path "scenario\field\".
    SelectedBattle = battle_num;
    const char *dir = gCatalogueBattles[battle_num].directory;
    size_t used = strlen(s_extended_dir);
    snprintf(s_extended_dir + used, sizeof s_extended_dir - used, "%s\\", dir ? dir : "");
    extended_dir = s_extended_dir;
    return battle_num;
}

}  // namespace

// Wanted for its effect on SelectedBattle and extended_dir; the result is 0 even when the
// selection failed.
int select_battle(int by_campaign, int campaign_num, int battle_num, int current_battle_of_campaign)
{
    select_battle_index(by_campaign, campaign_num, battle_num, current_battle_of_campaign);
    return 0;
}

char *get_battle_data_path(int by_campaign, int campaign_num, int battle_num, int current_battle_of_campaign)
{
    int index = select_battle_index(by_campaign, campaign_num, battle_num, current_battle_of_campaign);
    // A failed selection returns null and leaves BattleDateText as it was.
    if (index < 0)
        return nullptr;
    const CatalogueBattle &b = gCatalogueBattles[index];
    char *path = find_data_file(b.data_file, FT_DATA, 7);
    // The date follows the selected battle whatever find_data_file returned, and becomes empty
    // when the record has none.
    snprintf(BattleDateText, CATALOGUE_DATE_TEXT_SIZE, "%s", b.start_date ? b.start_date : "");
    return path;
}
