// Save sets: the index, the state file, saving and loading a whole set and
// the autosave rotation.
#include "data/save_sets.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <io.h>

#include "ai/ai_strategy.h"
#include "data/battle_stats.h"
#include "data/campaign_database.h"
#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/table_lines.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/map_description.h"
#include "editor/placing_state.h"
#include "editor/terrain_mod_pictures.h"
#include "rules/commanders.h"
#include "rules/end_of_phase.h"
#include "screens/battle_pictures.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/screen_windows.h"
#include "screens/unit_panels.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/message_texts.h"
#include "shell/nowait_message.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "shell/unit_sprites.h"

char CampaignName[CAMPAIGN_NAME_SIZE];
int32_t CampaignKilled[2];
int32_t CampaignWounded[2];
int32_t CampaignVPs[2];
OverviewPictureWriter gOverviewPictureWriter;

namespace {

constexpr int NUM_MEMBERS = 9;
constexpr int DESCRIPTION_PIECE = 60;

enum MemberKind { OWN, SCENARIO };

struct Member {
    const char *key;
    const char *ext[2];   // by generation; the scenario's own extension
    MemberKind kind;
};

// The index lines, in their order.
const Member kMembers[NUM_MEMBERS] = {
    {"savegame=", {".saf", ".sa2"}, OWN},      {"maphex=", {".mhx", ".mh2"}, OWN},
    {"leader=", {".ldr", ".ld2"}, OWN},        {"unitdata=", {".udt", ".ud2"}, OWN},
    {"org=", {".org", ".or2"}, OWN},           {"maplabel=", {".mlb", ".mlb"}, SCENARIO},
    {"terrmod=", {".tmd", ".tmd"}, SCENARIO},  {"mapdesc=", {".mpf", ".mpf"}, SCENARIO},
    {"campsum=", {".cps", ".cp2"}, OWN},
};
const char *const kOverviewExt[2] = {".ovw", ".ov2"};

bool ends_with_nocase(const char *text, const char *tail)
{
    size_t n = strlen(text), m = strlen(tail);
    if (m > n)
        return false;
    for (size_t i = 0; i < m; i++)
        if (tolower((unsigned char)text[n - m + i]) != tolower((unsigned char)tail[i]))
            return false;
    return true;
}

void strip_line_end(char *text)
{
    remove_chars(text, '\n');
    remove_chars(text, '\r');
}

// A member name from an index: a bare file name, never a path.
bool bare_name(const char *name)
{
    if (!name[0] || strpbrk(name, "\\/:"))
        return false;
    return strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

void join(char *out, int size, const char *folder, const char *name)
{
    snprintf(out, size, "%s%s", folder, name);
}

FILE *create_quiet(const char *path, const char *mode)
{
    if (gFileWriteSeam && gFileWriteSeam(path))
        return nullptr;
    return fopen(path, mode);
}

// The scenario's base: its file name up to the first ".".
void scenario_base(char *out, int size)
{
    copy_text(out, size, gBattleInfo.filename);
    char *dot = strchr(out, '.');
    if (dot)
        *dot = 0;
}

// ---- the state file -----------------------------------------------------

// Everything a state file can set, read before any of it is applied.
struct SavedState {
    BattleInfo info;
    int turn, slot, player, part, unit, human_side, game_type, campaign_game, battle_num;
    char campaign_name[CAMPAIGN_NAME_SIZE];
    int play_level, fow, los, lof, time_limit;
    int32_t orig_vp[2], camp_killed[2], camp_wounded[2], camp_vps[2];
    BattleStats stats;
};

void take_current_state(SavedState *s, const BattleInfo *info)
{
    s->info = *info;
    s->turn = CurrentTurn;
    s->slot = TimeOfDaySlot;
    s->player = CurrentPlayer;
    s->part = CurrentPart;
    s->unit = CurrentUnit;
    s->human_side = HumanSide;
    s->game_type = GameType;
    s->campaign_game = CampaignGame;
    s->battle_num = CampaignBattleNum;
    copy_text(s->campaign_name, sizeof s->campaign_name, CampaignName);
    s->play_level = GameOptions.play_level;
    s->fow = GameOptions.FOW;
    s->los = GameOptions.LOS;
    s->lof = GameOptions.LOF;
    s->time_limit = GameOptions.time_limit;
    memcpy(s->orig_vp, OrigVictoryPoints, sizeof s->orig_vp);
    memcpy(s->camp_killed, CampaignKilled, sizeof s->camp_killed);
    memcpy(s->camp_wounded, CampaignWounded, sizeof s->camp_wounded);
    memcpy(s->camp_vps, CampaignVPs, sizeof s->camp_vps);
    s->stats = gBattleStats;
}

void apply_state(const SavedState *s, BattleInfo *info)
{
    *info = s->info;
    CurrentTurn = s->turn;
    TimeOfDaySlot = s->slot;
    CurrentPlayer = s->player;
    CurrentPart = s->part;
    CurrentUnit = s->unit;
    HumanSide = s->human_side;
    GameType = s->game_type;
    CampaignGame = s->campaign_game;
    CampaignBattleNum = s->battle_num;
    copy_text(CampaignName, sizeof CampaignName, s->campaign_name);
    GameOptions.play_level = (uint8_t)s->play_level;
    GameOptions.FOW = (uint8_t)s->fow;
    GameOptions.LOS = (uint8_t)s->los;
    GameOptions.LOF = (uint8_t)s->lof;
    GameOptions.time_limit = (uint8_t)s->time_limit;
    TurnTimeLimit = s->time_limit;
    memcpy(OrigVictoryPoints, s->orig_vp, sizeof s->orig_vp);
    memcpy(CampaignKilled, s->camp_killed, sizeof s->camp_killed);
    memcpy(CampaignWounded, s->camp_wounded, sizeof s->camp_wounded);
    memcpy(CampaignVPs, s->camp_vps, sizeof s->camp_vps);
    gBattleStats = s->stats;
}

struct PairKey {
    const char *key;
    int32_t *(*target)(SavedState *);
};

#define PAIR(k, expr) {k, [](SavedState *s) -> int32_t * { return expr; }}
const PairKey kPairKeys[] = {
    PAIR("supply=", s->info.supply),
    PAIR("morale=", s->info.morale),
    PAIR("orig_VP=", s->orig_vp),
    PAIR("camp_killed=", s->camp_killed),
    PAIR("camp_wounded=", s->camp_wounded),
    PAIR("camp_VPs=", s->camp_vps),
    PAIR("men_killed=", s->stats.men_killed),
    PAIR("men_wounded=", s->stats.men_wounded),
    PAIR("ldrs_killed=", s->stats.ldrs_killed),
    PAIR("ldrs_wounded=", s->stats.ldrs_wounded),
    PAIR("men_deserted=", s->stats.men_deserted),
    PAIR("men_surrendered=", s->stats.men_surrendered),
    PAIR("supply_captured=", s->stats.supply_captured),
    PAIR("weapons_captured=", s->stats.weapons_captured),
    PAIR("victory_pts=", s->stats.victory_pts),
    PAIR("pts_from_VPs=", s->stats.pts_from_VPs),
};
#undef PAIR

struct NumberKey {
    const char *key;
    int *(*target)(SavedState *);
};

#define NUM(k, expr) {k, [](SavedState *s) -> int * { return &(expr); }}
const NumberKey kNumberKeys[] = {
    NUM("first_player=", s->info.first_player),
    NUM("level=", s->info.level),
    NUM("f_historical=", s->info.f_historical),
    NUM("fmonth=", s->info.first_date.month),
    NUM("fday=", s->info.first_date.day),
    NUM("fyear=", s->info.first_date.year),
    NUM("ftime=", s->info.first_date.time_slot),
    NUM("lmonth=", s->info.last_date.month),
    NUM("lday=", s->info.last_date.day),
    NUM("lyear=", s->info.last_date.year),
    NUM("ltime=", s->info.last_date.time_slot),
    NUM("currentturn=", s->turn),
    NUM("currenttime=", s->slot),
    NUM("currentplayer=", s->player),
    NUM("currentpart=", s->part),
    NUM("currentunit=", s->unit),
    NUM("humanside=", s->human_side),
    NUM("gametype=", s->game_type),
    NUM("campaigngame=", s->campaign_game),
    NUM("battlenum=", s->battle_num),
    NUM("play_level=", s->play_level),
    NUM("FOW=", s->fow),
    NUM("LOS=", s->los),
    NUM("LOF=", s->lof),
    NUM("time_limit=", s->time_limit),
};
#undef NUM

bool key_at(const char *line, const char *key, const char **value)
{
    size_t n = strlen(key);
    if (strncmp(line, key, n) != 0)
        return false;
    *value = line + n;
    return true;
}

void parse_state_line(SavedState *s, char *line)
{
    strip_line_end(line);
    const char *v;
    if (key_at(line, "filename=", &v)) {
        copy_text(s->info.filename, sizeof s->info.filename, v);
    } else if (key_at(line, "full_filename=", &v)) {
        copy_text(s->info.full_filename, sizeof s->info.full_filename, v);
    } else if (key_at(line, "description=", &v)) {
        size_t have = strlen(s->info.description);
        copy_text(s->info.description + have, (int)(sizeof s->info.description - have), v);
    } else if (key_at(line, "campaign_name=", &v)) {
        copy_text(s->campaign_name, sizeof s->campaign_name, v);
    } else if (key_at(line, "VP=", &v)) {
        s->info.VP[0] = s->orig_vp[0] = get_nth_number(v, ',', 0);
        s->info.VP[1] = s->orig_vp[1] = get_nth_number(v, ',', 1);
    } else {
        for (const PairKey &k : kPairKeys)
            if (key_at(line, k.key, &v)) {
                int32_t *t = k.target(s);
                t[0] = get_nth_number(v, ',', 0);
                t[1] = get_nth_number(v, ',', 1);
                return;
            }
        for (const NumberKey &k : kNumberKeys)
            if (key_at(line, k.key, &v)) {
                *k.target(s) = leading_number(v);
                return;
            }
    }
}

// What a game cannot be resumed with; null when the values are usable.
const char *state_fault(const SavedState *s)
{
    if (s->player != 0 && s->player != 1)
        return "the side to move is neither side";
    if (s->part != 0 && s->part != 1)
        return "the half of the turn is neither half";
    if (s->turn < 0)
        return "the turn is negative";
    if (s->slot < 0 || (gNumTurnSlots > 0 && s->slot >= gNumTurnSlots))
        return "the time slot is not in the turn-time table";
    if (s->human_side != 0 && s->human_side != 1)
        return "the player's side is neither side";
    for (int v : {s->play_level, s->fow, s->los, s->lof, s->time_limit})
        if (v < 0 || v > 255)
            return "an option is out of range";
    return nullptr;
}

// Reads the state file into s (starting from the current values); 0, or
// -1 after the report.
int parse_game_state(const char *name, SavedState *s, const BattleInfo *info)
{
    take_current_state(s, info);
    s->info.description[0] = 0;
    WorkingFolder wf;
    char file[PATH_TEXT_SIZE];
    FILE *f = open_in_data_folder(&wf, SaveGamePath, name, file, sizeof file);
    if (!f)
        return -1;
    char line[STATE_LINE_SIZE];
    while (fgets(line, sizeof line, f))
        parse_state_line(s, line);
    fclose(f);
    leave_data_folder(&wf);
    const char *fault = state_fault(s);
    if (fault) {
        char text[200];
        snprintf(text, sizeof text, "Saved game is damaged: %s", fault);
        fatal_error(0, text, file, 0);
        return -1;
    }
    return 0;
}

void overview_name_for(const char *state_path, char *out, int size)
{
    char drive[DRIVE_TEXT_SIZE] = "", folder[PATH_TEXT_SIZE], file[PATH_TEXT_SIZE];
    split_path(state_path, drive, folder, file);
    int gen = ends_with_nocase(file, ".sa2") ? 1 : 0;
    char *dot = strrchr(file, '.');
    if (dot)
        *dot = 0;
    snprintf(out, size, "%s%s", file, kOverviewExt[gen]);
}

// ---- writing a set ----------------------------------------------------

// The paths of one generation's own members (state file .. overview).
struct SetPaths {
    char member[NUM_MEMBERS][PATH_TEXT_SIZE];   // bare names
    char overview[PATH_TEXT_SIZE];
};

void own_names(const char *stem, int gen, SetPaths *p)
{
    char scen[PATH_TEXT_SIZE];
    scenario_base(scen, sizeof scen);
    for (int i = 0; i < NUM_MEMBERS; i++)
        snprintf(p->member[i], PATH_TEXT_SIZE, "%s%s", kMembers[i].kind == OWN ? stem : scen, kMembers[i].ext[gen]);
    snprintf(p->overview, PATH_TEXT_SIZE, "%s%s", stem, kOverviewExt[gen]);
}

void remove_own_members(const SetPaths &p)
{
    char path[PATH_TEXT_SIZE];
    for (int i = 0; i < NUM_MEMBERS; i++)
        if (kMembers[i].kind == OWN) {
            join(path, sizeof path, SaveGamePath, p.member[i]);
            DeleteFileA(path);
        }
    join(path, sizeof path, SaveGamePath, p.overview);
    DeleteFileA(path);
}

// In the editor the scenario's own members are what the editor changed:
// written beside their old files first and put in place after the index.
int write_scenario_member(int i, const char *path)
{
    switch (i) {
    case 5: return write_map_labels(gMapLabels, gNumLabels, path);
    case 6: return write_terrain_mods(gTerrMods, path);
    case 7: return write_map_description(&gMapDesc, path);
    default: return 0;
    }
}

void scenario_member_paths(const SetPaths &names, int i, char *path, char *temp, int size)
{
    join(path, size, ScenarioPath, names.member[i]);
    snprintf(temp, size, "%s.new", path);
}

bool write_scenario_members(const SetPaths &names)
{
    char scen[PATH_TEXT_SIZE];
    scenario_base(scen, sizeof scen);
    if (!bare_name(scen)) {
        fatal_error(0, "The scenario file name must be a plain name", gBattleInfo.filename, 0);
        return false;
    }
    for (int i = 5; i <= 7; i++) {
        char path[PATH_TEXT_SIZE], temp[PATH_TEXT_SIZE];
        scenario_member_paths(names, i, path, temp, sizeof path);
        if (write_scenario_member(i, temp) < 0) {
            for (int k = 5; k <= i; k++) {
                scenario_member_paths(names, k, path, temp, sizeof path);
                DeleteFileA(temp);
            }
            return false;
        }
    }
    return true;
}

int place_scenario_members(const SetPaths &names)
{
    int result = 0;
    for (int i = 5; i <= 7; i++) {
        char path[PATH_TEXT_SIZE], temp[PATH_TEXT_SIZE];
        scenario_member_paths(names, i, path, temp, sizeof path);
        if (!MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DeleteFileA(temp);
            fatal_error(0, "Unable to write to file", path, 0);
            result = -1;
        }
    }
    return result;
}

int write_member(int i, const char *path)
{
    switch (i) {
    case 0: return write_game_state(&gBattleInfo, path);
    case 1: return write_map_hexes(path);
    case 2: return write_leader_table(gLeaderTable, path);
    case 3: return write_unit_data(gUnitDataTable, path);
    case 4: return write_org_table(gOrgTable, path);
    case 8: return write_battle_results(path);
    default: return 0;
    }
}

// The index's temporary name beside it.
void temp_index_path(const char *index_path, char *out, int size)
{
    snprintf(out, size, "%s.new", index_path);
}

// Puts the written index in place of the old one: the one step that
// switches a save from its old set to the new.
int commit_index(const char *temp, const char *index_path)
{
    if (gFileWriteSeam && gFileWriteSeam(index_path))
        return -1;
    return MoveFileExA(temp, index_path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

const char *kIndexFailure = "File can't be opened- It's probably read_only or already in use.";

// Writes a set whose own members are already in place under new_names;
// lines are the nine index lines. Commits and removes old_names' members.
int finish_set(const char *index_path, const char *temp, FILE *index, const SetPaths &new_names,
               const SetPaths &old_names, bool ok)
{
    if (index) {
        for (int i = 0; ok && i < NUM_MEMBERS; i++)
            if (fprintf(index, "%s%s\n", kMembers[i].key, new_names.member[i]) < 0)
                ok = false;
        if (close_table_file(index, temp) < 0)
            ok = false;
    }
    if (ok && commit_index(temp, index_path) < 0) {
        fatal_error(0, kIndexFailure, index_path, 0);
        ok = false;
    }
    if (!ok) {
        DeleteFileA(temp);
        remove_own_members(new_names);
        return -1;
    }
    if (strcmp(old_names.member[0], new_names.member[0]) != 0)
        remove_own_members(old_names);
    return 0;
}

FILE *open_temp_index(const char *index_path, char *temp, int size)
{
    temp_index_path(index_path, temp, size);
    FILE *f = create_quiet(temp, "wt");
    if (!f)
        fatal_error(0, kIndexFailure, index_path, 0);
    return f;
}

void clean_name(const char *name, char *out, int size)
{
    copy_text(out, size, name);
    strip_line_end(out);
}

// Copies a member byte for byte (the state file with its "overview=" line
// naming the copied picture); 0, or -1.
int copy_member(const char *from, const char *to, const char *overview)
{
    FILE *in = fopen(from, "rb");
    if (!in)
        return 1;   // a missing member is skipped
    FILE *out = create_quiet(to, "wb");
    if (!out) {
        fclose(in);
        return -1;
    }
    bool bad = false;
    if (overview) {
        char line[STATE_LINE_SIZE];
        while (!bad && fgets(line, sizeof line, in)) {
            if (strncmp(line, "overview=", 9) == 0)
                bad = fprintf(out, "overview=%s\n", overview) < 0;
            else
                bad = fputs(line, out) < 0;
        }
    } else {
        char buf[8192];
        size_t n;
        while (!bad && (n = fread(buf, 1, sizeof buf, in)) > 0)
            bad = fwrite(buf, 1, n, out) != n;
    }
    fclose(in);
    bad = bad || ferror(out) || fflush(out) != 0 || _commit(_fileno(out)) != 0;
    if (fclose(out) != 0)
        bad = true;
    if (!bad && gFileWriteSeam && gFileWriteSeam(to))
        bad = true;
    return bad ? -1 : 0;
}

struct IndexLines {
    char value[NUM_MEMBERS][PATH_TEXT_SIZE];
    bool has[NUM_MEMBERS];
};

// The values of an index's lines by key; false when it cannot be opened.
bool read_index(const char *path, IndexLines *lines)
{
    memset(lines, 0, sizeof *lines);
    FILE *f = fopen(path, "rt");
    if (!f)
        return false;
    char line[STATE_LINE_SIZE];
    while (fgets(line, sizeof line, f)) {
        strip_line_end(line);
        for (int i = 0; i < NUM_MEMBERS; i++) {
            const char *v;
            if (key_at(line, kMembers[i].key, &v)) {
                copy_text(lines->value[i], PATH_TEXT_SIZE, v);
                lines->has[i] = true;
                break;
            }
        }
    }
    fclose(f);
    return true;
}

// ---- loading ----------------------------------------------------------

bool member_exists(const char *folder, const char *name)
{
    char path[PATH_TEXT_SIZE];
    join(path, sizeof path, folder, name);
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The state and table members that a game cannot go without: present,
// bare names, and a state file that reads. False after the report.
bool check_set(const IndexLines &lines)
{
    static const int required[] = {0, 2, 3, 4};
    for (int i : required) {
        const char *v = lines.value[i];
        if (!lines.has[i] || !bare_name(v) || !member_exists(SaveGamePath, v)) {
            fatal_error(0, "File not found", lines.has[i] ? v : kMembers[i].key, 0);
            return false;
        }
    }
    SavedState probe;
    return parse_game_state(lines.value[0], &probe, &gBattleInfo) == 0;
}

void read_index_member(int i, const char *value)
{
    if (!bare_name(value)) {
        fatal_error(0, "File not found", value, 0);
        return;
    }
    char path[PATH_TEXT_SIZE];
    switch (i) {
    case 0: read_game_state(&gBattleInfo, value); break;
    case 1: read_map_hexes(value); break;
    case 2: load_leader_file(value); break;
    case 3: load_unit_file(value); break;
    case 4: load_org_file(value); break;
    case 5: {
        join(path, sizeof path, ScenarioPath, value);
        int count = count_records_in_file(path);
        gNumLabels = count < 0 ? 0 : (count < MAX_MAP_LABELS ? count : MAX_MAP_LABELS);
        read_map_labels(gMapLabels, value);
        break;
    }
    case 6: read_terrain_mods(gTerrMods, value); break;
    case 7:
        join(path, sizeof path, ScenarioPath, value);
        read_map_description(path);
        break;
    case 8: read_battle_results(value); break;
    default: break;
    }
}

}  // namespace

void save_set_stem(const char *index_name, char *stem, int size)
{
    char clean[PATH_TEXT_SIZE];
    clean_name(index_name, clean, sizeof clean);
    char drive[DRIVE_TEXT_SIZE] = "", folder[PATH_TEXT_SIZE], file[PATH_TEXT_SIZE];
    split_path(clean, drive, folder, file);
    if (ends_with_nocase(file, ".sav"))
        file[strlen(file) - 4] = 0;
    copy_text(stem, size, file);
}

int save_set_generation(const char *index_path)
{
    IndexLines lines;
    if (!read_index(index_path, &lines) || !lines.has[0])
        return -1;
    return ends_with_nocase(lines.value[0], kMembers[0].ext[1]) ? 1 : 0;
}

int write_game_state(BattleInfo *info, const char *path)
{
    FILE *f = create_quiet(path, "wt");
    if (!f) {
        fatal_error(0, "Unable to create file", path, 0);
        return -1;
    }
    fprintf(f, "filename=%s\n", info->filename);
    fprintf(f, "full_filename=%s\n", info->full_filename);
    size_t len = strnlen(info->description, sizeof info->description - 1);
    for (size_t i = 0; i <= len / DESCRIPTION_PIECE; i++) {
        size_t from = i * DESCRIPTION_PIECE;
        size_t n = from < len ? len - from : 0;
        if (n > DESCRIPTION_PIECE)
            n = DESCRIPTION_PIECE;
        fprintf(f, "description=%.*s\n", (int)n, info->description + from);
    }
    fprintf(f, "first_player=%d\n", info->first_player);
    fprintf(f, "level=%d\n", info->level);
    fprintf(f, "f_historical=%d\n", info->f_historical);
    fprintf(f, "supply=%d,%d\n", info->supply[0], info->supply[1]);
    fprintf(f, "morale=%d,%d\n", info->morale[0], info->morale[1]);
    fprintf(f, "VP=%d,%d\n", info->VP[0], info->VP[1]);
    const TurnDate &a = info->first_date, &b = info->last_date;
    fprintf(f, "fmonth=%d\nfday=%d\nfyear=%d\nftime=%d\n", a.month, a.day, a.year, a.time_slot);
    fprintf(f, "lmonth=%d\nlday=%d\nlyear=%d\nltime=%d\n", b.month, b.day, b.year, b.time_slot);
    fprintf(f, "currentturn=%d\n", CurrentTurn);
    fprintf(f, "currenttime=%d\n", TimeOfDaySlot);
    fprintf(f, "currentplayer=%d\n", CurrentPlayer);
    fprintf(f, "currentpart=%d\n", CurrentPart);
    fprintf(f, "currentunit=%d\n", CurrentUnit);
    fprintf(f, "humanside=%d\n", HumanSide);
    fprintf(f, "gametype=%d\n", GameType);
    fprintf(f, "campaigngame=%d\n", CampaignGame);
    fprintf(f, "battlenum=%d\n", CampaignBattleNum);
    fprintf(f, "campaign_name=%s\n", CampaignName);
    fprintf(f, "play_level=%u\n", (unsigned)GameOptions.play_level);
    fprintf(f, "FOW=%u\n", (unsigned)GameOptions.FOW);
    fprintf(f, "LOS=%u\n", (unsigned)GameOptions.LOS);
    fprintf(f, "LOF=%u\n", (unsigned)GameOptions.LOF);
    fprintf(f, "time_limit=%u\n", (unsigned)GameOptions.time_limit);
    fprintf(f, "orig_VP=%d,%d\n", OrigVictoryPoints[0], OrigVictoryPoints[1]);
    fprintf(f, "camp_killed=%d,%d\n", CampaignKilled[0], CampaignKilled[1]);
    fprintf(f, "camp_wounded=%d,%d\n", CampaignWounded[0], CampaignWounded[1]);
    fprintf(f, "camp_VPs=%d,%d\n", CampaignVPs[0], CampaignVPs[1]);
    const BattleStats &s = gBattleStats;
    const int32_t *pairs[] = {s.men_killed,   s.men_wounded,     s.ldrs_killed,     s.ldrs_wounded,
                              s.men_deserted, s.men_surrendered, s.supply_captured, s.weapons_captured,
                              s.victory_pts,  s.pts_from_VPs};
    static const char *const keys[] = {"men_killed=",      "men_wounded=",      "ldrs_killed=",
                                       "ldrs_wounded=",    "men_deserted=",     "men_surrendered=",
                                       "supply_captured=", "weapons_captured=", "victory_pts=",
                                       "pts_from_VPs="};
    for (int i = 0; i < 10; i++)
        fprintf(f, "%s%d,%d\n", keys[i], pairs[i][0], pairs[i][1]);
    char overview[PATH_TEXT_SIZE];
    overview_name_for(path, overview, sizeof overview);
    fprintf(f, "overview=%s\n", overview);
    if (close_table_file(f, path) < 0)
        return -1;
    if (gOverviewPictureWriter) {
        char picture[PATH_TEXT_SIZE];
        join(picture, sizeof picture, SaveGamePath, overview);
        if (gOverviewPictureWriter(picture) < 0)
            return -1;
    }
    return 0;
}

int read_game_state(BattleInfo *info, const char *name)
{
    SavedState s;
    if (parse_game_state(name, &s, info) < 0)
        return -1;
    apply_state(&s, info);
    return 0;
}

int save_game_set(const char *name)
{
    char index_path[PATH_TEXT_SIZE];
    clean_name(name, index_path, sizeof index_path);
    char stem[PATH_TEXT_SIZE];
    save_set_stem(index_path, stem, sizeof stem);
    if (!stem[0]) {
        fatal_error(0, kIndexFailure, index_path, 0);
        return -1;
    }
    int old_gen = save_set_generation(index_path);
    int gen = old_gen == 0 ? 1 : 0;
    SetPaths new_names, old_names;
    own_names(stem, gen, &new_names);
    own_names(stem, 1 - gen, &old_names);

    char temp[PATH_TEXT_SIZE];
    FILE *index = open_temp_index(index_path, temp, sizeof temp);
    if (!index)
        return -1;
    bool ok = true;
    for (int i = 0; ok && i < NUM_MEMBERS; i++) {
        if (kMembers[i].kind != OWN)
            continue;
        char path[PATH_TEXT_SIZE];
        join(path, sizeof path, SaveGamePath, new_names.member[i]);
        if (write_member(i, path) < 0)
            ok = false;
    }
    bool editor = gEditMode != 0;
    if (ok && editor && !write_scenario_members(new_names))
        ok = false;
    if (finish_set(index_path, temp, index, new_names, old_names, ok) < 0) {
        if (editor && ok) {
            for (int i = 5; i <= 7; i++) {
                char path[PATH_TEXT_SIZE], scen_temp[PATH_TEXT_SIZE];
                scenario_member_paths(new_names, i, path, scen_temp, sizeof path);
                DeleteFileA(scen_temp);
            }
        }
        return -1;
    }
    return editor ? place_scenario_members(new_names) : 0;
}

int load_game_set(const char *name)
{
    nowait_message(0, 2, message_text(258), message_text(259));
    char index_path[PATH_TEXT_SIZE];
    clean_name(name, index_path, sizeof index_path);
    FILE *f = fopen(index_path, "rt");
    if (!f) {
        close_nowait_message();
        game_message(102, 0, 0, "", "File not Found");
        return 0;
    }
    fclose(f);
    IndexLines lines;
    if (!read_index(index_path, &lines) || !check_set(lines)) {
        close_nowait_message();
        return 0;
    }

    gPlacingActive = 0;
    reset_world();
    GameType = 6;
    load_tile_info(1);
    // The lines in the index's own order.
    f = fopen(index_path, "rt");
    char line[STATE_LINE_SIZE];
    while (f && fgets(line, sizeof line, f)) {
        strip_line_end(line);
        for (int i = 0; i < NUM_MEMBERS; i++) {
            const char *v;
            if (key_at(line, kMembers[i].key, &v)) {
                read_index_member(i, v);
                break;
            }
        }
    }
    if (f)
        fclose(f);

    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
    reset_ai_groups();
    build_unit_cycle_list(CurrentPlayer);
    reset_overview_window_positions();
    compute_unit_size_references();
    update_command_radius();
    if (GameType == 6)
        GameType = gBattleInfo.first_player == HumanSide ? 0 : 1;

    // Back one half-turn, so that ending it enters the saved one. The slot
    // goes round the day as the clock does (a save in slot 0 keeps a slot).
    if (CurrentPart == 0) {
        CurrentTurn--;
        TimeOfDaySlot = gNumTurnSlots > 0 ? (TimeOfDaySlot + gNumTurnSlots - 1) % gNumTurnSlots
                                          : TimeOfDaySlot - 1;
        CurrentPart = 1;
        CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    } else {
        CurrentPart = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    }

    load_overview_tiles();
    load_terrain_portraits();
    load_hex_sprite_pages(1);
    load_terrain_mod_pictures();

    LoadingGame = 1;
    for (int s = 0; s < 2; s++) {
        gGlobalStrategy[s] = NAI_GLOBAL_NONE;
        gGlobalStrategyDefault[s] = NAI_GLOBAL_NONE;
    }
    close_nowait_message();
    int unit = CurrentUnit;
    if (gLoadEndPhaseHook)
        gLoadEndPhaseHook(0);
    else
        end_phase(0);
    CurrentUnit = unit;
    LoadingGame = 0;
    select_and_show_unit(-1, CurrentUnit);
    request_map_redraw(1);
    update_turn_display();
    return 0;
}

int save_recent_game()
{
    char recent[PATH_TEXT_SIZE], old[PATH_TEXT_SIZE];
    join(recent, sizeof recent, SaveGamePath, "recent.sav");
    join(old, sizeof old, SaveGamePath, "old.sav");
    IndexLines lines;
    if (read_index(recent, &lines)) {
        // The recent set is copied whole beside the old set, which is
        // replaced only when every copy is on the disk.
        int gen = save_set_generation(old) == 0 ? 1 : 0;
        SetPaths new_names, old_names;
        own_names("old", gen, &new_names);
        own_names("old", 1 - gen, &old_names);
        char temp[PATH_TEXT_SIZE];
        FILE *index = open_temp_index(old, temp, sizeof temp);
        if (!index)
            return -1;
        bool ok = true;
        char overview_from[PATH_TEXT_SIZE] = "";
        for (int i = 0; ok && i < NUM_MEMBERS; i++) {
            if (kMembers[i].kind != OWN) {
                copy_text(new_names.member[i], PATH_TEXT_SIZE, lines.has[i] ? lines.value[i] : "");
                continue;
            }
            if (!lines.has[i] || !bare_name(lines.value[i]))
                continue;
            char from[PATH_TEXT_SIZE], to[PATH_TEXT_SIZE];
            join(from, sizeof from, SaveGamePath, lines.value[i]);
            join(to, sizeof to, SaveGamePath, new_names.member[i]);
            if (i == 0) {
                overview_name_for(from, overview_from, sizeof overview_from);
                char to_overview[PATH_TEXT_SIZE];
                overview_name_for(to, to_overview, sizeof to_overview);
                if (copy_member(from, to, to_overview) < 0)
                    ok = false;
            } else if (copy_member(from, to, nullptr) < 0) {
                ok = false;
            }
        }
        if (ok && overview_from[0]) {
            char from[PATH_TEXT_SIZE], to[PATH_TEXT_SIZE];
            join(from, sizeof from, SaveGamePath, overview_from);
            join(to, sizeof to, SaveGamePath, new_names.overview);
            if (copy_member(from, to, nullptr) < 0)
                ok = false;
        }
        if (!ok)
            fatal_error(0, "Unable to write to file", old, 0);
        if (finish_set(old, temp, index, new_names, old_names, ok) < 0)
            return -1;
    }
    return save_game_set(recent);
}

void set_main_window_title()
{
    if (!TopLevelWindow)
        return;
    if (gEditMode) {
        char title[200];
        snprintf(title, sizeof title, "Tarnwick II, Editor: %s   Current Turn = %d", gBattleInfo.full_filename,
                 EditorTurn);
        SetWindowTextA(TopLevelWindow, title);
    } else if (HexWorldMode) {
        SetWindowTextA(TopLevelWindow, "Tarnwick II");
    }
}
