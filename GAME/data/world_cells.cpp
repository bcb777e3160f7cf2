/*
 * Gives the grid's cells their starting values and computes the repeating pattern that supplies
 * tile ids and variants. The pattern depends on column and row alone, so variants can be assigned
 * again at any time with the same result. Unit slots, features and table positions are left to
 * other code.
 */
#include "data/world_cells.h"

#include <cstring>

#include "data/world_grid.h"
#include "shell/game_state.h"

int seven_way_tile(int column, int row)
{
    // Column 3, row 2: the three columns before add 2 + 3 + 2 = 7, so p is 0 and entry 2 gives
    // tile 3. The row must not be negative, or the index could be too.
    static const int kTiles[7] = {1, 5, 3, 4, 7, 6, 2};
    // Each column before this one moves the pattern on by 2 (an even
    // column) or 3 (an odd one).
    int p = column <= 0 ? 0 : (2 * (((column + 1) / 2) % 7) + 3 * ((column / 2) % 7)) % 7;
    return kTiles[(p + row) % 7];
}

void init_world_cells()
{
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++) {
            WorldHexCell &cell = gWorld[c][r];
            int tile = seven_way_tile(c, r);
            cell.hexnum = c * 100 + r;
            cell.tile_id = tile;
            cell.variant = (int8_t)tile;
            for (int k = 0; k < 4; k++)
                cell.overlay_id[k] = NO_NOTHING;
            cell.elevation_pattern = 0;
            cell.height = 5;
            cell.owner_side = 2;
            cell.vp_value[0] = cell.vp_value[1] = 0;
            cell.label_id = NO_NOTHING;
            cell.road_pattern = cell.water_pattern = cell.stream_pattern = 0;
            cell.rail_pattern = cell.wall_pattern = cell.fort_pattern = 0;
            cell.map_edge = 0;
            cell.terrain_mod = NO_NOTHING;
            cell.supply_source[0] = cell.supply_source[1] = 0;
            cell.casualty_mark = 0;
        }
    memset(gTerrMods, 0, sizeof gTerrMods);
}

// Leaves tile_id alone, so the variant may differ from it afterwards.
void assign_hex_variant_numbers()
{
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++)
            gWorld[c][r].variant = (int8_t)seven_way_tile(c, r);
}
