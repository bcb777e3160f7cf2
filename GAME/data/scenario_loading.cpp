// The index file: "key=value" lines, the key compared with the start of
// the line; each key's first line is acted on as it is read.
#include "data/scenario_loading.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "ai/ai_services.h"
#include "data/global_strategy.h"
#include "data/battle_stats.h"
#include "data/calendar.h"
#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/scenario_info.h"
#include "data/table_lines.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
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
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/unit_sprites.h"
#include "shell/program_state.h"

LoadEndPhaseHook gLoadEndPhaseHook;
int32_t OrigVictoryPoints[2];

namespace {

constexpr int INDEX_LINE_SIZE = 499;   // lines of up to 498 characters
constexpr int SPARE_LEADERS = 50;      // room for generic replacement leaders

// The value of an index line as a path; 0 (after the not-found report)
// for a name that would leave the game's folders.
int index_value_path(char *out, const char *value, const char *index_path, bool beside_index)
{
    char name[PATH_TEXT_SIZE];
    copy_text(name, sizeof name, value);
    remove_chars(name, '\n');
    remove_chars(name, '\r');
    if (!name_stays_inside(name)) {
        fatal_error(0, "File not found", name, 0);
        return 0;
    }
    if (beside_index) {
        char drive[DRIVE_TEXT_SIZE] = "", folder[PATH_TEXT_SIZE], file[PATH_TEXT_SIZE];
        split_path(index_path, drive, folder, file);
        make_file_path(out, drive, folder, name);
    } else {
        make_data_file_path(out, name, 0);
    }
    return 1;
}

int table_size(int count, int edit_room)
{
    if (count < 0)
        count = 0;
    if (gEditMode)
        return count > edit_room ? count : edit_room;
    return count;
}

// Records the reader stored: the leading run of records with an id.
template <typename T>
int stored_records(const T *table, int room, int32_t T::*id)
{
    int n = 0;
    while (n < room && table[n].*id != 0)
        n++;
    return n;
}

}  // namespace

void load_org_file(const char *path)
{
    // The file is read once for its count and its records.
    HeldTableFile held(SaveGamePath, path, open_data_file_quietly(SaveGamePath, path));
    int count = count_unit_file_records(path);
    int size = table_size(count, KAZ_MAX_ORGS);
    if (alloc_org_table(size) < 0)
        return;
    gNumOrgs = 0;
    if (count <= 0)
        return;
    read_org_table(gOrgTable, path);
    gNumOrgs = stored_records(gOrgTable, gOrgTableRoom, &OrgRecord::org_id);
}

void load_leader_file(const char *path)
{
    // The file is read once for its count and its records.
    HeldTableFile held(SaveGamePath, path, open_data_file_quietly(SaveGamePath, path));
    int count = count_unit_file_records(path);
    if (count >= KAZ_MAX_LEADERS)
        assert_failed(0, "size<KAZ_MAX_LEADERS", __FILE_NAME__, __LINE__);
    int size = gEditMode ? table_size(count, KAZ_MAX_LEADERS) : table_size(count, 0) + SPARE_LEADERS;
    if (alloc_leader_table(size) < 0)
        return;
    gNumLeaders = 0;
    if (count <= 0)
        return;
    read_leader_table(gLeaderTable, path);
    gNumLeaders = stored_records(gLeaderTable, gLeaderTableRoom, &LeaderRecord::leader_id);
}

void load_unit_file(const char *path)
{
    // The file is read once for its count and its records.
    HeldTableFile held(SaveGamePath, path, open_data_file_quietly(SaveGamePath, path));
    int count = count_unit_file_records(path);
    if (count >= KAZ_MAX_UNITS)
        assert_failed(0, "size<KAZ_MAX_UNITS", __FILE_NAME__, __LINE__);
    if (alloc_unit_table(table_size(count, KAZ_MAX_UNITS)) < 0)
        return;
    gNumUnits = 0;
    if (count <= 0)
        return;
    read_unit_data(gUnitDataTable, path);
    gNumUnits = stored_records(gUnitDataTable, gUnitTableRoom, &UnitDataRecord::unit_id);
}

namespace {

constexpr int NUM_INDEX_KEYS = 8;

// Each key is acted on once, at its first line: an index that repeats a
// key thousands of times would read its file again for every line.
void read_index_line(const char *line, const char *index_path, bool campaign, bool *done)
{
    static const char *const keys[NUM_INDEX_KEYS] = {"scenario=", "mapdesc=", "maphex=", "maplabel=",
                                                     "terrmod=", "org=", "leader=", "unitdata="};
    for (int k = 0; k < NUM_INDEX_KEYS; k++) {
        size_t n = strlen(keys[k]);
        bool match = strncmp(line, keys[k], n) == 0;
        music_refill();
        if (!match)
            continue;
        if (campaign && k >= 5)
            continue;   // the campaign database holds these tables
        if (done[k])
            continue;
        done[k] = true;
        char path[PATH_TEXT_SIZE];
        if (!index_value_path(path, line + n, index_path, k == 0))
            continue;
        switch (k) {
        case 0: read_battle_info(&gBattleInfo, path); break;
        case 1: read_map_description(path); break;
        case 2: read_map_hexes(path); break;
        case 3: {
            int count = count_records_in_file(path);
            gNumLabels = count < 0 ? 0 : (count < MAX_MAP_LABELS ? count : MAX_MAP_LABELS);
            read_map_labels(gMapLabels, path);
            break;
        }
        case 4: read_terrain_mods(gTerrMods, path); break;
        case 5: load_org_file(path); break;
        case 6: load_leader_file(path); break;
        case 7: load_unit_file(path); break;
        default: break;
        }
    }
}

int load_index(const char *name, bool campaign)
{
    bool wait = !campaign;
    if (wait)
        nowait_message(0, 2, message_text(258), message_text(259));
    char file[PATH_TEXT_SIZE];
    copy_text(file, sizeof file, name);
    remove_chars(file, '\n');
    char index_path[PATH_TEXT_SIZE];
    snprintf(index_path, sizeof index_path, "%s%s", ScenarioPath, file);
    FILE *f = name_stays_inside(file) ? fopen(index_path, "rt") : nullptr;
    if (!f) {
        if (wait)
            close_nowait_message();
        game_message(102, 0, 0, "", "File Not Found");
        return 0;
    }
    // Only an index that opens changes anything.
    if (!campaign)
        gPlacingActive = 0;
    EditorTurn = 0;
    reset_world();
    load_tile_info(1);
    char line[INDEX_LINE_SIZE];
    bool done[NUM_INDEX_KEYS] = {};
    while (fgets(line, sizeof line, f))
        read_index_line(line, index_path, campaign, done);
    fclose(f);

    memset(&gBattleStats, 0, sizeof gBattleStats);
    gBattleStats.victory_pts[0] = gBattleInfo.VP[0];
    gBattleStats.victory_pts[1] = gBattleInfo.VP[1];
    for (int s = 0; s < 2; s++) {
        gGlobalStrategy[s] = NAI_GLOBAL_NONE;
        gGlobalStrategyDefault[s] = NAI_GLOBAL_NONE;
    }
    if (!campaign)
        gBattleEnded = 0;
    CurrentPlayer = gBattleInfo.first_player;

    read_aiprefs();

    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
    reset_ai_groups();
    compute_unit_size_references();
    update_command_radius();
    reset_overview_window_positions();

    if (GameType == 6)
        GameType = gBattleInfo.first_player == HumanSide ? 0 : 1;

    if (!gEditMode) {
        // One phase before the first: ending it turns the clock to turn 1.
        CurrentPhase = PHASE_BATTLE_SECOND_HALF;
        CurrentTurn = 0;
        TimeOfDaySlot = gBattleInfo.first_date.time_slot - 1;
        CurrentPart = 1;
        CurrentPlayer = gBattleInfo.first_player == 0 ? 1 : 0;
        LoadingGame = 1;
        // Where the end of phase below turns between day and night, it loads
        // the pictures of the new time itself.
        if (gLoadEndPhaseHook || !load_end_phase_loads_pictures()) {
            load_overview_tiles();
            load_terrain_portraits();
            load_hex_sprite_pages(1);
            load_terrain_mod_pictures();
        }
        if (wait)
            close_nowait_message();
        if (check_turn_slots()) {
            if (gLoadEndPhaseHook)
                gLoadEndPhaseHook(0);
            else
                end_phase(0);
        }
    } else {
        int phase = CurrentPlayer == 0 ? PHASE_BATTLE_FIRST_HALF : PHASE_BATTLE_SECOND_HALF;
        leave_phase(CurrentPhase, phase);
        setup_battle_phase_windows(phase);
        if (wait)
            close_nowait_message();
        if (gNumUnits > 0 && CurrentUnit >= 0 && CurrentUnit < gNumUnits &&
            gUnitDataTable[CurrentUnit].side == CurrentPlayer) {
            CurrentUnitHex = gUnitDataTable[CurrentUnit].hexnum;
            center_view_on_hex_or_unit(-1, CurrentUnit);
        } else {
            set_view_origin(0, 0);
        }
    }

    OrigVictoryPoints[0] = gBattleInfo.VP[0];
    OrigVictoryPoints[1] = gBattleInfo.VP[1];
    LoadingGame = 0;
    select_and_show_unit(-1, CurrentUnit);
    update_turn_display();
    if (!campaign)
        gSaveGameName[0] = 0;
    return 0;
}

}  // namespace

int load_scenario(const char *name)
{
    return load_index(name, false);
}

int load_campaign_battle_scenario(const char *name)
{
    return load_index(name, true);
}
