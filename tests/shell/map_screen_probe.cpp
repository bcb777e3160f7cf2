// Draws the small sample battle into a window with the map routines: the
// terrain of every visible hex, the border hexes and the units, at the zoom
// and time of day given, then keeps the window up until it is closed or
// 60 seconds have passed. Prints "drawn" (and any box text) when done.
//
// Usage: map_screen_probe <zoom 0|1> <night 0|1> <game path>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "TOLV/main_window.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/terrain_tables.h"
#include "data/world_grid.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/view_origin.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/pictures.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "shell/unit_sprites.h"
#include "probe_window.h"

static void no_end_phase(int) {}

// A time slot of the class wanted (1 night), or -1.
static int slot_of_class(bool night)
{
    for (int i = 0; i < gNumTurnSlots; i++)
        if (gTurnTimeTable[i].time_class == (night ? 1 : 0))
            return i;
    return -1;
}

static void draw_map()
{
    std::memset(gScreenBuffer, 0, SCREEN_BYTES);
    int cols = gHalfZoom ? half_tile_info.view_cols : gViewCols;
    int rows = gHalfZoom ? half_tile_info.view_rows : gViewRows;
    int c0 = gViewLeftCol - 1, r0 = gViewTopRow - 1;
    int c1 = gViewLeftCol + cols + 1, r1 = gViewTopRow + rows + 1;
    for (int c = c0 < 0 ? 0 : c0; c <= c1 && c < gMapDesc.xsize; c++)
        for (int r = r0 < 0 ? 0 : r0; r <= r1 && r < gMapDesc.ysize; r++) {
            int x, y;
            draw_world_hex(c, r, &x, &y, gScreenBuffer);
        }
    draw_map_border_hexes(c0, r0, c1, r1, gScreenBuffer);
    for (int c = c0 < 0 ? 0 : c0; c <= c1 && c < gMapDesc.xsize; c++)
        for (int r = r0 < 0 ? 0 : r0; r <= r1 && r < gMapDesc.ysize; r++) {
            const WorldHexCell &cell = gWorld[c][r];
            for (int k = 0; k < cell.num_units && k < MAX_UNITS_PER_HEX; k++) {
                int x, y;
                draw_unit(cell.units[k], gScreenBuffer, &x, &y, c, r, 1);
            }
        }
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: map_screen_probe zoom night gamepath\n");
        return 2;
    }
    int zoom = std::atoi(argv[1]), night = std::atoi(argv[2]);
    gMessageBoxHook = probe_box_answer;
    if (!open_probe_window("MapScreenProbe", "map screen probe"))
        return 3;

    std::snprintf(GamePath, sizeof GamePath, "%s", argv[3]);
    char pal_path[300];
    make_picture_path(pal_path, sizeof pal_path, "hex1.lbm");
    read_lbm_palette(pal_path, gPaletteRgb6);
    set_game_palette(gPaletteRgb6);
    set_palette_range(gPaletteRgb6, FIRST_PICTURE_COLOUR, NUM_PICTURE_COLOURS);

    init_view_defaults();
    set_default_tile_geometry(1);
    MenuBarShown = 1;
    kaz_init();
    gLoadEndPhaseHook = no_end_phase;
    gEditMode = 0;
    GameType = 6;
    HumanSide = 0;
    load_scenario("ashford.nsc");
    GameOptions.FOW = 0;
    CurrentUnit = -1;
    TimeOfDaySlot = slot_of_class(night != 0);
    std::printf("slot %d night %d\n", TimeOfDaySlot, is_night_time());
    load_hex_sprite_pages(1);
    load_map_overlay_sprites();

    gMapViewX = 3;
    gMapViewY = 3;
    gMapClipRect = {3, 3, 636, 364};
    clamp_map_scroll();
    gHalfZoom = zoom;
    // Full size: the view starts a little above and left of the first unit
    // on the map, so that units are in it.
    int first_col = 0, first_row = 0;
    for (int u = 0; u < gNumUnits; u++)
        if (gUnitDataTable[u].arrival_turn == 0 && gUnitDataTable[u].hexnum < 10000) {
            first_col = gUnitDataTable[u].hexnum / 100 - 3;
            first_row = gUnitDataTable[u].hexnum % 100 - 2;
            break;
        }
    if (zoom) {
        set_zoomed_scroll_origin(0, 0);
    } else {
        first_col = first_col < 0 ? 0 : (first_col > gViewMaxLeftCol ? gViewMaxLeftCol : first_col);
        first_row = first_row < 0 ? 0 : (first_row > gViewMaxTopRow ? gViewMaxTopRow : first_row);
        first_col &= ~1;   // keep the column parity of the origin
        gViewLeftCol = first_col;
        gViewTopRow = first_row;
        gScrollPixelX = first_col * tile_info.x_stagger - gMapViewX;
        gScrollPixelY = first_row * 2 * tile_info.y_stagger - gMapViewY;
    }
    draw_map();
    blit_screen();
    // Hexes that show their base tile alone (no overlay, modifier, mark or
    // unit), wholly in the view: the check compares them with the tile
    // sheets' cells.
    const int hw = zoom ? HALF_HEX_W : HEX_W, hh = zoom ? HALF_HEX_H : HEX_H;
    for (int c = 0; c < gMapDesc.xsize && c < WORLD_COLS; c++)
        for (int r = 0; r < gMapDesc.ysize && r < WORLD_ROWS; r++) {
            const WorldHexCell &cell = gWorld[c][r];
            bool plain = cell.num_units == 0 && !cell.supply_source[0] && !cell.supply_source[1] && !cell.vp_value[0] &&
                         !cell.vp_value[1] && !cell.casualty_mark && !(cell.terrain_mod >= 0 && cell.terrain_mod < 72);
            for (int k = 0; k < 4; k++)
                plain = plain && cell.overlay_id[k] == 99999;
            if (!plain || cell.tile_index < 0 || cell.tile_index >= gNumTiles)
                continue;
            int x, y;
            if (zoom) {
                set_zoomed_scroll_origin(gViewLeftCol, gViewTopRow);
                hex_to_screen_zoomed(c, r, &x, &y);
            } else {
                hex_to_screen_pos(c, r, &x, &y);
            }
            if (x < gMapClipRect.left || y < gMapClipRect.top || x + hw > gMapClipRect.right + 1 ||
                y + hh > gMapClipRect.bottom + 1)
                continue;
            const TileDesc &t = gTileDesc[cell.tile_index];
            std::printf("tilehex %d %d %d %d %d %d\n", c, r, x, y, t.id, t.graphic_page);
        }
    std::printf("map %d by %d\n", gMapDesc.xsize, gMapDesc.ysize);
    std::printf("drawn\n");
    std::fflush(stdout);

    pump(60000);
    return 0;
}
