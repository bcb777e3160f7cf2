/*
 * Brings the hex-world model to its starting state in one fixed run: the folder paths before any
 * loader, then clock and counters, the order bus, the window timer, the world grid and text
 * tables, and last the pictures and sprites.
 */
#include "data/kaz_init.h"

#include <windows.h>

#include "data/battle_info.h"
#include "data/data_paths.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "screens/screen_services.h"
#include "rules/rules_services.h"
#include "editor/editor_services.h"
#include "data/world_cells.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/unit_sprites.h"

int EditorTurn;
int TimeOfDaySlot;

void kaz_init()
{
    read_data_paths();

    EditorTurn = 0;
    gNumLabels = 0;
    gNumUnits = 0;
    gBattleInfo.first_date.time_slot = 6;
    TimeOfDaySlot = 6;
    CurrentPart = 0;
    CurrentTurn = 1;
    gBattleInfo.last_date.time_slot = 12;

    init_order_bus();
    order_target_count = 1;

    // Without a window no timer is set. With one, timer 1 restarts at 100 ms and, having no
    // callback, reports through WM_TIMER messages.
    if (TopLevelWindow) {
        KillTimer(TopLevelWindow, 1);
        SetTimer(TopLevelWindow, 1, 100, nullptr);
    }

    reset_world();
    load_text_tables();

    load_overview_tiles();
    load_terrain_portraits();
    load_leader_portraits();
    load_weapon_portraits();
    load_bogus_hex_sprites();
    load_map_overlay_sprites();
    load_terrain_mod_pictures();
    read_vp_settings();
    load_unit_sprites();
    assign_hex_variant_numbers();
}
