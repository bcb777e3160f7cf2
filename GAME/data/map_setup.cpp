// Starting an empty map of a chosen size.
#include <windows.h>

#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/map_description.h"
#include "screens/map_view.h"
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

void new_map_dialog(HWND parent)
{
    // Cancel keeps the map that is there.
    if (DialogBoxParamA(hInstance, MAKEINTRESOURCEA(MAP_SIZE_DIALOG), parent, map_size_dlg_proc, 0) == 1)
        create_new_map(gMapDesc.xsize, gMapDesc.ysize);
}
