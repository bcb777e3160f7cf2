// Starting an empty map of a chosen size.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "data/battle_info.h"
#include "data/data_paths.h"

#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "editor/editor_services.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/phases.h"

void create_new_map(int columns, int rows)
{
    gMapDesc.xsize = columns;
    gMapDesc.ysize = rows;
    reset_world();
    load_tile_info(1);
    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    load_hex_sprite_pages(1);
    int phase = CurrentPlayer ? PHASE_BATTLE_SECOND_HALF : PHASE_BATTLE_FIRST_HALF;
    leave_phase(CurrentPhase, phase);
    CurrentPhase = phase;
    setup_battle_phase_windows(phase);
    set_view_origin(0, 0);
    request_map_redraw(1);
}

static int s_new_map_count;

static bool scenario_name_taken(const char *name)
{
    static const char *const kExt[] = {".nsc", ".scf", ".mhx", ".mpf"};
    for (const char *ext : kExt) {
        char path[DATA_PATH_SIZE + 32];
        snprintf(path, sizeof path, "%s%s%s", ScenarioPath, name, ext);
        if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
            return true;
    }
    return false;
}

// "new1", "new2" and so on: each new map of the run gets a name of its own
// that no scenario in the scenario folder has.
void name_new_scenario(char *out, int size)
{
    for (int tries = 0; tries < 10000; tries++) {
        snprintf(out, size, "new%d", ++s_new_map_count);
        if (!scenario_name_taken(out))
            return;
    }
}

int new_map_dialog(HWND parent)
{
    // Cancel keeps the map, the tables and the scenario's names.
    if (DialogBoxParamA(hInstance, MAKEINTRESOURCEA(MAP_SIZE_DIALOG), parent, map_size_dlg_proc, 0) != 1)
        return 0;
    name_new_scenario(gBattleInfo.filename, sizeof gBattleInfo.filename);
    snprintf(gBattleInfo.full_filename, sizeof gBattleInfo.full_filename, "New Scenario");
    // The texts and commanders of the scenario before are not the new one's.
    gBattleInfo.description[0] = 0;
    gBattleInfo.text[0] = 0;
    free(gBattleInfo.text_buffer);
    gBattleInfo.text_buffer = nullptr;
    gBattleInfo.r_leader_name[0] = gBattleInfo.u_leader_name[0] = 0;
    gBattleInfo.r_leader_gfx_id = gBattleInfo.u_leader_gfx_id = 0;
    HexWorldMode = 1;
    create_empty_tables();
    create_new_map(gMapDesc.xsize, gMapDesc.ysize);
    return 1;
}
