#include "data/world_grid.h"

#include <cstring>

#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "shell/view_state.h"
#include "data/world_cells.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/sound.h"
#include "shell/tile_geometry.h"

WorldHexCell gWorld[WORLD_COLS][WORLD_ROWS];
WorldHexCell gWorldBorder[NUM_BORDER_CELLS];
MapDesc gMapDesc;
MapLabel gMapLabels[MAX_MAP_LABELS];
int gNumLabels;
TerrainMod gTerrMods[NUM_TERR_MODS];

WorldHexCell *world_screen_cell(int column, int row)
{
    if (column >= 0 && column < WORLD_COLS && row >= 0 && row < WORLD_ROWS)
        return &gWorld[column][row];
    if (column == -1 && row >= 0 && row < WORLD_ROWS)
        return &gWorldBorder[row];
    if (row == -1 && column >= 0 && column < WORLD_COLS)
        return &gWorldBorder[100 + column];
    return nullptr;
}

int reset_world()
{
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++)
            gWorld[c][r].num_units = 0;
    init_world_cells();
    compute_hex_screen_positions();
    return 1;
}

void compute_hex_screen_positions()
{
    for (int c = -1; c < WORLD_COLS; c++)
        for (int r = -1; r < WORLD_ROWS; r++) {
            WorldHexCell *cell = world_screen_cell(c, r);
            if (!cell)
                continue;
            bool even = (c % 2) == 0;
            cell->screen_x = c * tile_info.x_stagger - tile_info.x_margin + 5;
            cell->screen_y = r * tile_info.tile_height + (even ? tile_info.y_stagger : 0) - tile_info.y_margin + 5;
            cell->half_screen_x = 27 * c - 6;
            cell->half_screen_y = even ? 30 * r + 2 : 30 * r - 13;
        }
    half_tile_info = {35, 30, 24, 12, 27, 15, 8, 15};
}

int rebuild_world_hex(int column, int row, UnitDataRecord *units, MapLabel *labels, TileDesc *tiles)
{
    if (column < 0 || column >= WORLD_COLS || row < 0 || row >= WORLD_ROWS)
        return 0;
    music_refill();
    WorldHexCell &cell = gWorld[column][row];

    bool base_found = false;
    for (int t = 0; tiles && t < gNumTiles; t++) {
        const TileDesc &tile = tiles[t];
        if (tile.id == cell.tile_id) {
            cell.tile_index = t;
            if (tile.features == FEATURE_KEEP)
                cell.features |= FEATURE_KEEP;
            else
                cell.features = tile.features;
            base_found = true;
        }
        if (tile.overlay) {
            for (int k = 0; k < 4; k++)
                if (cell.overlay_id[k] == tile.id) {
                    cell.overlay_index[k] = t;
                    cell.features |= tile.features;
                    break;
                }
        }
        if (base_found && cell.overlay_id[0] == NO_NOTHING)
            break;
    }

    cell.num_units = 0;
    // Free slots hold -1, as after a unit leaves the hex.
    for (int k = 0; k < MAX_UNITS_PER_HEX; k++) {
        cell.units[k] = -1;
        cell.unit_ids[k] = -1;
    }
    int x = column, y = row;
    for (int u = 0; units && u < gNumUnits; u++) {
        const UnitDataRecord &unit = units[u];
        if (unit.hexnum != cell.hexnum || unit.arrival_turn != 0)
            continue;
        KAZ_ASSERT(gWorld[x][y].num_units<MAX_UNITS_PER_HEX);
        if (cell.num_units >= MAX_UNITS_PER_HEX)
            break;
        cell.units[cell.num_units] = u;
        cell.unit_ids[cell.num_units] = unit.unit_id;
        cell.num_units++;
        cell.owner_side = unit.side;
    }

    for (int i = 0; labels && i < gNumLabels; i++)
        if (labels[i].id == cell.label_id) {
            cell.label_index = i;
            break;
        }
    return 0;
}

int rebuild_world(UnitDataRecord *units, MapLabel *labels, TileDesc *tiles)
{
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++)
            rebuild_world_hex(c, r, units, labels, tiles);
    return 0;
}

void mark_tiles_in_use()
{
    for (int t = 0; t < gNumTiles; t++)
        gTileDesc[t].in_use = 0;
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++) {
            const WorldHexCell &cell = gWorld[c][r];
            if (cell.tile_index >= 0 && cell.tile_index < gNumTiles)
                gTileDesc[cell.tile_index].in_use = 1;
            for (int k = 0; k < 4; k++)
                if (cell.overlay_id[k] != NO_NOTHING && cell.overlay_index[k] >= 0 &&
                    cell.overlay_index[k] < gNumTiles)
                    gTileDesc[cell.overlay_index[k]].in_use = 1;
        }
}
