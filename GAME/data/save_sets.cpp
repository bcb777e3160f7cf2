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
#include <string>

#include "ai/ai_services.h"
#include "data/global_strategy.h"
#include "data/battle_stats.h"
#include "data/calendar.h"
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
#include "screens/screen_services.h"
#include "rules/rules_services.h"
#include "editor/editor_services.h"
#include "data/placing_state.h"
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
#include "shell/program_state.h"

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
    const char *ext;
    MemberKind kind;   // the scenario's own files keep the scenario's base
};

// The index lines, in their order.
const Member kMembers[NUM_MEMBERS] = {
    {"savegame=", ".saf", OWN},     {"maphex=", ".mhx", OWN},        {"leader=", ".ldr", OWN},
    {"unitdata=", ".udt", OWN},     {"org=", ".org", OWN},           {"maplabel=", ".mlb", SCENARIO},
    {"terrmod=", ".tmd", SCENARIO}, {"mapdesc=", ".mpf", SCENARIO},  {"campsum=", ".cps", OWN},
};
const char *const kOverviewExt = ".ovw";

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

bool date_in_range(const TurnDate &d)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return d.year >= 0 && d.year <= 9999 && d.month >= 0 && d.month < 12 && d.day >= 0 &&
           d.day < kDays[d.month] && d.time_slot >= 0 && (gNumTurnSlots <= 0 || d.time_slot < gNumTurnSlots);
}

// What a game cannot be resumed with (nor saved again); null when the
// values are usable.
const char *state_fault(const SavedState *s)
{
    const BattleInfo &b = s->info;
    char base[sizeof b.filename];
    copy_text(base, sizeof base, b.filename);
    if (char *dot = strchr(base, '.'))
        *dot = 0;
    if (!base[0] || !bare_name(b.filename) || !name_stays_inside(b.filename))
        return "the scenario file name is not a plain file name";
    if (s->player != 0 && s->player != 1)
        return "the side to move is neither side";
    if (b.first_player != 0 && b.first_player != 1)
        return "the side that moves first is neither side";
    if (s->part != 0 && s->part != 1)
        return "the half of the turn is neither half";
    if (s->turn < 0)
        return "the turn is negative";
    if (!date_in_range(b.first_date) || !date_in_range(b.last_date))
        return "the battle's first or last date is not a date";
    int last = date_to_turn(b.first_date, b.last_date);
    if (last < 1)
        return "the battle ends before it begins";
    // Turn 0 only as the half-turn before the first, where a battle is
    // set up before its first phase.
    if (s->turn < (s->part == 1 ? 0 : 1) || s->turn > last)
        return "the turn is not a turn of the battle";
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
    char file[PATH_TEXT_SIZE];
    if (!bare_name(name)) {
        fatal_error(0, "File not found", name, 0);
        return -1;
    }
    FILE *f = open_game_member(SaveGamePath, name, "rt", file, sizeof file);
    if (!f)
        return -1;
    char line[STATE_LINE_SIZE];
    while (fgets(line, sizeof line, f))
        parse_state_line(s, line);
    fclose(f);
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
    // A set of the earlier two-generation scheme: ".sa2" went with ".ov2".
    const char *ext = ends_with_nocase(file, ".sa2") ? ".ov2" : kOverviewExt;
    char *dot = strrchr(file, '.');
    if (dot)
        *dot = 0;
    snprintf(out, size, "%s%s", file, ext);
}

}  // namespace

int write_game_state(BattleInfo *info, const char *path, const char *overview_name, const char *overview_path)
{
    std::string t;
    append_row(t, "filename=%s\n", info->filename);
    append_row(t, "full_filename=%s\n", info->full_filename);
    size_t len = strnlen(info->description, sizeof info->description - 1);
    for (size_t i = 0; i <= len / DESCRIPTION_PIECE; i++) {
        size_t from = i * DESCRIPTION_PIECE;
        size_t n = from < len ? len - from : 0;
        if (n > DESCRIPTION_PIECE)
            n = DESCRIPTION_PIECE;
        t += "description=";
        t.append(info->description + from, n);
        t += '\n';
    }
    append_row(t, "first_player=%d\n", info->first_player);
    append_row(t, "level=%d\n", info->level);
    append_row(t, "f_historical=%d\n", info->f_historical);
    append_row(t, "supply=%d,%d\n", info->supply[0], info->supply[1]);
    append_row(t, "morale=%d,%d\n", info->morale[0], info->morale[1]);
    append_row(t, "VP=%d,%d\n", info->VP[0], info->VP[1]);
    const TurnDate &a = info->first_date, &b = info->last_date;
    append_row(t, "fmonth=%d\nfday=%d\nfyear=%d\nftime=%d\n", a.month, a.day, a.year, a.time_slot);
    append_row(t, "lmonth=%d\nlday=%d\nlyear=%d\nltime=%d\n", b.month, b.day, b.year, b.time_slot);
    append_row(t, "currentturn=%d\n", CurrentTurn);
    append_row(t, "currenttime=%d\n", TimeOfDaySlot);
    append_row(t, "currentplayer=%d\n", CurrentPlayer);
    append_row(t, "currentpart=%d\n", CurrentPart);
    append_row(t, "currentunit=%d\n", CurrentUnit);
    append_row(t, "humanside=%d\n", HumanSide);
    append_row(t, "gametype=%d\n", GameType);
    append_row(t, "campaigngame=%d\n", CampaignGame);
    append_row(t, "battlenum=%d\n", CampaignBattleNum);
    append_row(t, "campaign_name=%s\n", CampaignName);
    append_row(t, "play_level=%u\n", (unsigned)GameOptions.play_level);
    append_row(t, "FOW=%u\n", (unsigned)GameOptions.FOW);
    append_row(t, "LOS=%u\n", (unsigned)GameOptions.LOS);
    append_row(t, "LOF=%u\n", (unsigned)GameOptions.LOF);
    append_row(t, "time_limit=%u\n", (unsigned)GameOptions.time_limit);
    append_row(t, "orig_VP=%d,%d\n", OrigVictoryPoints[0], OrigVictoryPoints[1]);
    append_row(t, "camp_killed=%d,%d\n", CampaignKilled[0], CampaignKilled[1]);
    append_row(t, "camp_wounded=%d,%d\n", CampaignWounded[0], CampaignWounded[1]);
    append_row(t, "camp_VPs=%d,%d\n", CampaignVPs[0], CampaignVPs[1]);
    const BattleStats &s = gBattleStats;
    const int32_t *pairs[] = {s.men_killed,   s.men_wounded,     s.ldrs_killed,     s.ldrs_wounded,
                              s.men_deserted, s.men_surrendered, s.supply_captured, s.weapons_captured,
                              s.victory_pts,  s.pts_from_VPs};
    static const char *const keys[] = {"men_killed=",      "men_wounded=",      "ldrs_killed=",
                                       "ldrs_wounded=",    "men_deserted=",     "men_surrendered=",
                                       "supply_captured=", "weapons_captured=", "victory_pts=",
                                       "pts_from_VPs="};
    for (int i = 0; i < 10; i++)
        append_row(t, "%s%d,%d\n", keys[i], pairs[i][0], pairs[i][1]);
    append_row(t, "overview=%s\n", overview_name);
    if (write_whole_file(path, t.data(), t.size(), true, "Unable to create file") < 0)
        return -1;
    if (gOverviewPictureWriter && gOverviewPictureWriter(overview_path) < 0)
        return -1;
    return 0;
}

namespace {

// ---- writing a set ----------------------------------------------------

// The members of a set: bare names, the overview picture last.
struct SetPaths {
    char member[NUM_MEMBERS][PATH_TEXT_SIZE];
    char overview[PATH_TEXT_SIZE];
};

void own_names(const char *stem, SetPaths *p)
{
    char scen[PATH_TEXT_SIZE];
    scenario_base(scen, sizeof scen);
    for (int i = 0; i < NUM_MEMBERS; i++)
        snprintf(p->member[i], PATH_TEXT_SIZE, "%s%s", kMembers[i].kind == OWN ? stem : scen, kMembers[i].ext);
    snprintf(p->overview, PATH_TEXT_SIZE, "%s%s", stem, kOverviewExt);
}

// The files that one save puts in place, each written first under its
// temporary name (its name + ".new"), or moved from a member of another set;
// each set's index is its last entry.
constexpr int MAX_SET_FILES = 2 * (NUM_MEMBERS + 2);
struct SetFiles {
    int count;
    char path[MAX_SET_FILES][PATH_TEXT_SIZE];
    char from[MAX_SET_FILES][PATH_TEXT_SIZE + 8];   // what takes its place
    bool moved[MAX_SET_FILES];                      // from is another set's member, not a temporary
    bool written[MAX_SET_FILES];                    // there is something to put in place
    bool index[MAX_SET_FILES];
    bool linked[MAX_SET_FILES];                     // the file of that name has a second name ".old"
};

// Adds a file; its temporary name goes to temp.
int add_set_file(SetFiles *s, const char *path, char *temp, int size)
{
    int k = s->count++;
    copy_text(s->path[k], PATH_TEXT_SIZE, path);
    snprintf(s->from[k], sizeof s->from[k], "%s.new", path);
    s->moved[k] = false;
    s->written[k] = false;
    s->index[k] = false;
    s->linked[k] = false;
    copy_text(temp, size, s->from[k]);
    return k;
}

// Adds a file that the member from becomes by a move when the files are put
// in place.
void add_set_move(SetFiles *s, const char *path, const char *from)
{
    int k = s->count++;
    copy_text(s->path[k], PATH_TEXT_SIZE, path);
    copy_text(s->from[k], sizeof s->from[k], from);
    s->moved[k] = true;
    s->written[k] = true;
    s->index[k] = false;
    s->linked[k] = false;
}

void append_set_files(SetFiles *to, const SetFiles &from)
{
    for (int k = 0; k < from.count; k++) {
        int j = to->count++;
        memcpy(to->path[j], from.path[k], sizeof to->path[j]);
        memcpy(to->from[j], from.from[k], sizeof to->from[j]);
        to->moved[j] = from.moved[k];
        to->written[j] = from.written[k];
        to->index[j] = from.index[k];
        to->linked[j] = from.linked[k];
    }
}

bool file_exists(const char *path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool move_replacing(const char *from, const char *to)
{
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

const char *kIndexFailure = "File can't be opened- It's probably read_only or already in use.";

// The temporary files of a save (the stat costs less than a delete of a
// file that is not there).
void drop_set_temps(const SetFiles &s)
{
    for (int k = 0; k < s.count; k++)
        if (!s.moved[k] && file_exists(s.from[k]))
            DeleteFileA(s.from[k]);
}

// Gives each file that a written file replaces its second name ".old" (its
// keeping while the files are put in place then costs no move); a file
// that goes to the other set by a move keeps its one name. Made while the
// written files are still being flushed.
void link_set_backups(SetFiles *s)
{
    for (int k = 0; k < s->count; k++) {
        if (!s->written[k])
            continue;
        bool moves = false;
        for (int j = 0; j < s->count; j++)
            if (s->moved[j] && _stricmp(s->from[j], s->path[k]) == 0)
                moves = true;
        char old[PATH_TEXT_SIZE + 8];
        snprintf(old, sizeof old, "%s.old", s->path[k]);
        // A ".old" left by an interrupted save is in the way: it is replaced
        // by a move when the files go in place.
        s->linked[k] = !moves && file_exists(s->path[k]) && CreateHardLinkA(old, s->path[k], nullptr);
    }
}

// Removes the second names of a save that goes no further.
void drop_set_backups(const SetFiles &s)
{
    for (int k = 0; k < s.count; k++)
        if (s.linked[k]) {
            char old[PATH_TEXT_SIZE + 8];
            snprintf(old, sizeof old, "%s.old", s.path[k]);
            DeleteFileA(old);
        }
}

// Puts every written file in place of the file of its name, the index last.
// Each replaced file is kept as name + ".old" until all are in place, so
// that a failure puts the previous set back whole: every move is undone,
// the last first. 0, or -1 after the report (the temporary files are gone
// either way).
int place_set_files(const SetFiles &s)
{
    // A move made: the file of that name went to its ".old" (KEPT), the
    // file from went to that name (PLACED), or took the place of the file of
    // that name, which keeps its second name ".old" (REPLACED).
    enum MoveKind { KEPT, PLACED, REPLACED };
    struct Move {
        int k;
        MoveKind kind;
    } done[2 * MAX_SET_FILES];
    int num_done = 0;
    bool kept[MAX_SET_FILES] = {}, reached[MAX_SET_FILES] = {};
    int failed = -1;
    for (int k = 0; k < s.count && failed < 0; k++) {
        if (!s.written[k])
            continue;
        reached[k] = true;
        char old[PATH_TEXT_SIZE + 8];
        snprintf(old, sizeof old, "%s.old", s.path[k]);
        if (s.linked[k]) {
            kept[k] = true;
            if ((gFileWriteSeam && gFileWriteSeam(s.path[k])) || !move_replacing(s.from[k], s.path[k])) {
                failed = k;
                break;
            }
            done[num_done++] = {k, REPLACED};
            continue;
        }
        // A ".old" left by an interrupted save is replaced by the move.
        if (file_exists(s.path[k])) {
            if (!move_replacing(s.path[k], old)) {
                failed = k;
                break;
            }
            kept[k] = true;
            done[num_done++] = {k, KEPT};
        }
        if ((gFileWriteSeam && gFileWriteSeam(s.path[k])) || !move_replacing(s.from[k], s.path[k])) {
            failed = k;
            break;
        }
        done[num_done++] = {k, PLACED};
    }
    if (failed < 0) {
        for (int k = s.count - 1; k >= 0; k--) {
            char old[PATH_TEXT_SIZE + 8];
            snprintf(old, sizeof old, "%s.old", s.path[k]);
            if (kept[k] || file_exists(old))
                DeleteFileA(old);
        }
        // Every written file went in place under its own name.
        for (int k = 0; k < s.count; k++)
            if (!s.written[k] && !s.moved[k] && file_exists(s.from[k]))
                DeleteFileA(s.from[k]);
        return 0;
    }
    while (num_done > 0) {
        const Move &m = done[--num_done];
        char old[PATH_TEXT_SIZE + 8];
        snprintf(old, sizeof old, "%s.old", s.path[m.k]);
        if (m.kind == KEPT) {
            move_replacing(old, s.path[m.k]);
        } else {
            move_replacing(s.path[m.k], s.from[m.k]);
            if (m.kind == REPLACED)
                move_replacing(old, s.path[m.k]);
        }
    }
    // The second names of the files not reached, and of the one whose move
    // failed, go; that file keeps its own name.
    for (int k = 0; k < s.count; k++)
        if (s.linked[k] && (!reached[k] || k == failed)) {
            char old[PATH_TEXT_SIZE + 8];
            snprintf(old, sizeof old, "%s.old", s.path[k]);
            DeleteFileA(old);
        }
    drop_set_temps(s);
    report_file_failure(s.index[failed] ? kIndexFailure : "Unable to write to file", s.path[failed]);
    return -1;
}

// The members of the earlier scheme that alternated two generations of
// extensions: removed once a set of that name is written anew.
const char *const kFormerExt[] = {".sa2", ".mh2", ".ld2", ".ud2", ".or2", ".cp2", ".ov2"};

void remove_former_members(const char *stem)
{
    // One look for any of them first: there are none after the first save.
    char pattern[PATH_TEXT_SIZE];
    snprintf(pattern, sizeof pattern, "%s%s.??2", SaveGamePath, stem);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern, &found);
    if (h == INVALID_HANDLE_VALUE)
        return;
    FindClose(h);
    for (const char *ext : kFormerExt) {
        char path[PATH_TEXT_SIZE];
        snprintf(path, sizeof path, "%s%s%s", SaveGamePath, stem, ext);
        DeleteFileA(path);
    }
}

int write_member(int i, const char *path, const char *overview_name, const char *overview_path)
{
    switch (i) {
    case 0: return write_game_state(&gBattleInfo, path, overview_name, overview_path);
    case 1: return write_map_hexes(path);
    case 2: return write_leader_table(gLeaderTable, path);
    case 3: return write_unit_data(gUnitDataTable, path);
    case 4: return write_org_table(gOrgTable, path);
    case 8: return write_battle_results(path);
    default: return 0;
    }
}

// Writes the nine index lines to path; 0, or -1 after the report.
int write_index_file(const char *path, const SetPaths &names, const char *report_name)
{
    std::string t;
    for (int i = 0; i < NUM_MEMBERS; i++)
        append_row(t, "%s%s\n", kMembers[i].key, names.member[i]);
    return write_whole_file(path, t.data(), t.size(), true, kIndexFailure, report_name) < 0 ? -1 : 0;
}

void clean_name(const char *name, char *out, int size)
{
    copy_text(out, size, name);
    strip_line_end(out);
}

// Copies a member byte for byte (the state file with its "overview=" line
// naming the copied picture); 0, 1 when there is no such member, or -1.
int copy_member(const char *from, const char *to, const char *overview)
{
    // A second name of the same file at once, when no test watches the
    // writes and no stale temporary is in the way; otherwise step by step.
    if (!overview && !gFileWriteSeam && CreateHardLinkA(to, from, nullptr))
        return 0;
    FILE *in = fopen(from, "rb");
    if (!in)
        return 1;   // a missing member is skipped
    if (!overview) {
        // A member kept as it is becomes a second name of the same file: the
        // next save puts a new file in place of the recent name, so this one
        // keeps its contents, which are on the disk already.
        fclose(in);
        if (gFileWriteSeam && gFileWriteSeam(to)) {
            report_file_failure("Unable to create file", to);
            return -1;
        }
        DeleteFileA(to);
        if (CreateHardLinkA(to, from, nullptr)) {
            if (gFileWriteSeam && gFileWriteSeam(to)) {
                report_file_failure("Unable to write to file", to);
                return -1;
            }
            return 0;
        }
        in = fopen(from, "rb");
        if (!in)
            return 1;
    }
    if (overview) {
        // Read whole, its lines cut as fgets cuts them, and written in one.
        std::string text, out;
        char buf[8192];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0)
            text.append(buf, n);
        fclose(in);
        out.reserve(text.size() + 64);
        for (size_t at = 0; at < text.size();) {
            size_t room = text.size() - at < STATE_LINE_SIZE - 1 ? text.size() - at : STATE_LINE_SIZE - 1;
            const char *line = text.data() + at;
            const char *nl = static_cast<const char *>(memchr(line, '\n', room));
            size_t len = nl ? (size_t)(nl - line) + 1 : room;
            if (len >= 9 && strncmp(line, "overview=", 9) == 0)
                append_row(out, "overview=%s\n", overview);
            else
                out.append(line, len);
            at += len;
        }
        return write_whole_file(to, out.data(), out.size(), false, "Unable to create file") < 0 ? -1 : 0;
    }
    // No second name on this disk: a copy.
    FILE *out = fopen(to, "wb");
    if (!out) {
        fclose(in);
        report_file_failure("Unable to create file", to);
        return -1;
    }
    bool bad = false;
    char buf[8192];
    size_t n;
    while (!bad && (n = fread(buf, 1, sizeof buf, in)) > 0)
        bad = fwrite(buf, 1, n, out) != n;
    fclose(in);
    if (bad) {
        fclose(out);
        report_file_failure("Unable to write to file", to);
        return -1;
    }
    return close_table_file(out, to);
}

// Writes the game's members and the index of names under their temporary
// names, adding them to files (the overview picture first, the index last);
// 0, or -1 after the report. Every file goes out under its temporary name
// first; the set of that name changes only when all of them are on the disk.
int write_set_temps(const char *index_path, const SetPaths &names, SetFiles *files)
{
    char path[PATH_TEXT_SIZE], temp[PATH_TEXT_SIZE + 8];
    char overview_temp[PATH_TEXT_SIZE + 8];
    join(path, sizeof path, SaveGamePath, names.overview);
    int overview_file = add_set_file(files, path, overview_temp, sizeof overview_temp);
    for (int i = 0; i < NUM_MEMBERS; i++) {
        if (kMembers[i].kind != OWN)
            continue;   // the scenario's own files are not written by a save
        join(path, sizeof path, SaveGamePath, names.member[i]);
        int k = add_set_file(files, path, temp, sizeof temp);
        if (write_member(i, temp, names.overview, overview_temp) != 0)
            return -1;
        files->written[k] = true;
        if (i == 0)
            files->written[overview_file] = file_exists(overview_temp);   // written at once, even when held
    }
    int k = add_set_file(files, index_path, temp, sizeof temp);
    files->index[k] = true;
    if (write_index_file(temp, names, index_path) != 0)
        return -1;
    files->written[k] = true;
    return 0;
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

// A member named by an index, as a path in folder; false after the report.
bool member_path(const char *folder, const char *name, char *path, int size)
{
    if (!plain_file_name(name)) {
        report_file_failure("File not found", name);
        return false;
    }
    join(path, size, folder, name);
    return true;
}

const char *member_folder(int i)
{
    return kMembers[i].kind == OWN ? SaveGamePath : ScenarioPath;
}

// Every member an index names is a plain name of its folder; the state,
// map and table members are there, and the state file reads. False after
// the report: nothing has changed.
bool check_set(const IndexLines &lines)
{
    char path[PATH_TEXT_SIZE];
    for (int i = 0; i < NUM_MEMBERS; i++)
        if (lines.has[i] && !member_path(member_folder(i), lines.value[i], path, sizeof path))
            return false;
    static const int required[] = {0, 1, 2, 3, 4};
    for (int i : required) {
        const char *v = lines.value[i];
        if (lines.has[i])
            join(path, sizeof path, SaveGamePath, v);
        if (!lines.has[i] || !file_exists(path)) {
            fatal_error(0, "File not found", lines.has[i] ? v : kMembers[i].key, 0);
            return false;
        }
    }
    SavedState probe;
    return parse_game_state(lines.value[0], &probe, &gBattleInfo) == 0;
}

void read_index_member(int i, const char *value)
{
    char path[PATH_TEXT_SIZE];
    if (!member_path(member_folder(i), value, path, sizeof path))
        return;
    switch (i) {
    case 0: read_game_state(&gBattleInfo, value); break;
    case 1: read_map_hexes(value); break;
    case 2: load_leader_file(value); break;
    case 3: load_unit_file(value); break;
    case 4: load_org_file(value); break;
    case 5: {
        int count = count_records_in_file(path);
        gNumLabels = count < 0 ? 0 : (count < MAX_MAP_LABELS ? count : MAX_MAP_LABELS);
        read_map_labels(gMapLabels, value);
        break;
    }
    case 6: read_terrain_mods(gTerrMods, value); break;
    case 7: read_map_description(path); break;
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
    finish_recent_game_save();
    char index_path[PATH_TEXT_SIZE];
    clean_name(name, index_path, sizeof index_path);
    char stem[PATH_TEXT_SIZE];
    save_set_stem(index_path, stem, sizeof stem);
    if (!stem[0]) {
        fatal_error(0, kIndexFailure, index_path, 0);
        return -1;
    }
    SetPaths names;
    own_names(stem, &names);
    SetFiles files = {};
    int batch = begin_write_batch();
    int written = write_set_temps(index_path, names, &files);
    if (written == 0)
        link_set_backups(&files);
    if (end_write_batch(batch) < 0 || written < 0) {
        drop_set_backups(files);
        drop_set_temps(files);
        return -1;
    }
    if (place_set_files(files) < 0)
        return -1;
    remove_former_members(stem);
    return 0;
}

int load_game_set(const char *name)
{
    finish_recent_game_save();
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

    // The pictures of the time of day; where the end of phase below turns
    // between day and night, it loads those of the new time instead.
    if (gLoadEndPhaseHook || !load_end_phase_loads_pictures()) {
        load_overview_tiles();
        load_terrain_portraits();
        load_hex_sprite_pages(1);
        load_terrain_mod_pictures();
    }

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
    // Save now writes to the loaded set; the automatic saves are not the
    // player's to write over.
    char stem[PATH_TEXT_SIZE];
    save_set_stem(index_path, stem, sizeof stem);
    bool automatic = _stricmp(stem, "recent") == 0 || _stricmp(stem, "old") == 0;
    copy_text(gSaveGameName, sizeof gSaveGameName, automatic ? "" : index_path);
    return 0;
}

int gAutosaveOnItsOwnThread;

namespace {

// One autosave: the members of the new recent set, formatted when it was
// asked for, and what writing them reported.
struct Autosave {
    char recent[PATH_TEXT_SIZE], old[PATH_TEXT_SIZE];
    SetPaths fresh_names, old_names;
    SetFiles fresh;        // the new recent set's files, under temporary names
    HeldFiles members;     // their contents
    SetFiles files;        // the old set's, then the new recent set's
    FileReports reports;   // kept when written on its own thread
    int result;
    volatile LONG done;
};

// Writes an autosave's members, makes the recent set the old one and puts
// both in place; 0, or -1 after the reports. Touches the disk only: the
// game's tables may change meanwhile.
int write_autosave(Autosave &a)
{
    SetFiles &fresh = a.fresh, &files = a.files;
    int batch = begin_write_batch();
    for (const HeldFile &m : a.members)
        if (write_held_file(m) < 0) {
            end_write_batch(batch);
            drop_set_temps(fresh);
            return -1;
        }
    // Where the member of the new set replaces the very file that the old
    // set takes as that member, the file is moved to its old name when the
    // files are put in place.
    auto replaced = [&fresh](const char *fresh_name, const char *from) {
        char path[PATH_TEXT_SIZE];
        join(path, sizeof path, SaveGamePath, fresh_name);
        if (_stricmp(path, from) != 0)
            return false;
        for (int k = 0; k < fresh.count; k++)
            if (fresh.written[k] && _stricmp(fresh.path[k], path) == 0)
                return true;
        return false;
    };
    IndexLines lines;
    bool rotated = read_index(a.recent, &lines);
    bool ok = true;
    if (rotated) {
        // The recent set goes whole under the names of the old set, which
        // is replaced only when every file of both sets is on the disk.
        SetPaths &names = a.old_names;
        char path[PATH_TEXT_SIZE], temp[PATH_TEXT_SIZE + 8], from[PATH_TEXT_SIZE];
        char overview_from[PATH_TEXT_SIZE] = "";
        for (int i = 0; ok && i < NUM_MEMBERS; i++) {
            if (!lines.has[i] || !member_path(member_folder(i), lines.value[i], from, sizeof from)) {
                names.member[i][0] = 0;
                continue;
            }
            if (kMembers[i].kind != OWN) {
                copy_text(names.member[i], PATH_TEXT_SIZE, lines.value[i]);
                continue;
            }
            join(path, sizeof path, SaveGamePath, names.member[i]);
            if (i != 0 && replaced(a.fresh_names.member[i], from)) {
                if (file_exists(from))
                    add_set_move(&files, path, from);
                continue;
            }
            int k = add_set_file(&files, path, temp, sizeof temp);
            int r;
            if (i == 0) {
                overview_name_for(from, overview_from, sizeof overview_from);
                r = copy_member(from, temp, names.overview);
            } else {
                r = copy_member(from, temp, nullptr);
            }
            ok = r >= 0;
            files.written[k] = r == 0;
        }
        if (ok && overview_from[0]) {
            join(from, sizeof from, SaveGamePath, overview_from);
            join(path, sizeof path, SaveGamePath, names.overview);
            if (replaced(a.fresh_names.overview, from)) {
                if (file_exists(from))
                    add_set_move(&files, path, from);
            } else {
                int k = add_set_file(&files, path, temp, sizeof temp);
                int r = copy_member(from, temp, nullptr);
                ok = r >= 0;
                files.written[k] = r == 0;
            }
        }
        if (ok) {
            int k = add_set_file(&files, a.old, temp, sizeof temp);
            files.index[k] = true;
            ok = write_index_file(temp, names, a.old) == 0;
            files.written[k] = ok;
        }
    }
    // The old set first, then the new recent set.
    append_set_files(&files, fresh);
    if (ok)
        link_set_backups(&files);
    if (end_write_batch(batch) < 0 || !ok) {
        drop_set_backups(files);
        drop_set_temps(files);
        return -1;
    }
    if (place_set_files(files) < 0)
        return -1;
    if (rotated)
        remove_former_members("old");
    remove_former_members("recent");
    return 0;
}

DWORD WINAPI autosave_thread(void *arg)
{
    Autosave *a = static_cast<Autosave *>(arg);
    keep_file_reports(&a->reports);
    a->result = write_autosave(*a);
    keep_file_reports(nullptr);
    InterlockedExchange(&a->done, 1);
    return 0;
}

// The autosave being written on its own thread, if any.
HANDLE s_autosave_thread;
Autosave *s_autosave;

// A folder named from its drive or share: the same wherever the game's
// current folder is.
bool rooted_folder(const char *folder)
{
    return (isalpha((unsigned char)folder[0]) && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/')) ||
           (folder[0] == '\\' && folder[1] == '\\');
}

// Formats the autosave's members; null after the reports.
Autosave *prepare_autosave()
{
    Autosave *a = new Autosave();
    join(a->recent, sizeof a->recent, SaveGamePath, "recent.sav");
    join(a->old, sizeof a->old, SaveGamePath, "old.sav");
    own_names("recent", &a->fresh_names);
    own_names("old", &a->old_names);
    // The new recent set under its temporary names, held in memory.
    hold_written_files(&a->members);
    int r = write_set_temps(a->recent, a->fresh_names, &a->fresh);
    hold_written_files(nullptr);
    if (r < 0) {
        delete a;
        return nullptr;
    }
    return a;
}

}  // namespace

int save_recent_game()
{
    finish_recent_game_save();
    Autosave *a = prepare_autosave();
    if (!a)
        return -1;
    int r = write_autosave(*a);
    delete a;
    return r;
}

void start_recent_game_save()
{
    // A test watching the writes, or a save folder named from the current
    // folder (which the game changes while it reads data), keeps the writes
    // on the game's thread.
    if (!gAutosaveOnItsOwnThread || gFileWriteSeam || !rooted_folder(SaveGamePath)) {
        save_recent_game();
        return;
    }
    finish_recent_game_save();
    Autosave *a = prepare_autosave();
    if (!a)
        return;
    HANDLE t = CreateThread(nullptr, 0, autosave_thread, a, 0, nullptr);
    if (!t) {
        write_autosave(*a);
        delete a;
        return;
    }
    s_autosave = a;
    s_autosave_thread = t;
}

int finish_recent_game_save()
{
    if (!s_autosave_thread)
        return 0;
    WaitForSingleObject(s_autosave_thread, INFINITE);
    CloseHandle(s_autosave_thread);
    Autosave *a = s_autosave;
    s_autosave_thread = nullptr;
    s_autosave = nullptr;
    // Gone from here before the reports, which may save a game.
    FileReports reports = std::move(a->reports);
    int r = a->result;
    delete a;
    show_file_reports(reports);
    return r;
}

void report_finished_recent_game_save()
{
    if (s_autosave && s_autosave->done)
        finish_recent_game_save();
}

void delete_game_set(const char *name)
{
    finish_recent_game_save();
    char index_path[PATH_TEXT_SIZE], stem[PATH_TEXT_SIZE], path[PATH_TEXT_SIZE];
    clean_name(name, index_path, sizeof index_path);
    save_set_stem(index_path, stem, sizeof stem);
    if (!stem[0])
        return;
    // Its own members by their names, and what an earlier scheme or an
    // interrupted save left beside them.
    SetPaths names;
    own_names(stem, &names);
    for (int i = 0; i <= NUM_MEMBERS; i++) {
        if (i < NUM_MEMBERS && kMembers[i].kind != OWN)
            continue;
        join(path, sizeof path, SaveGamePath, i < NUM_MEMBERS ? names.member[i] : names.overview);
        for (const char *tail : {"", ".new", ".old"}) {
            char file[PATH_TEXT_SIZE + 8];
            snprintf(file, sizeof file, "%s%s", path, tail);
            DeleteFileA(file);
        }
    }
    remove_former_members(stem);
    DeleteFileA(index_path);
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
