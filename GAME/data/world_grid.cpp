/*
 * Keeps the hex grid and derives from ids what its cells need: screen positions, tile and overlay
 * positions with their features, the units standing there and the label. A reset gives cells fresh
 * values; a rebuild then resolves their ids against the tables passed in, for one hex by scanning
 * or for the whole grid through id lookups. Both ways share the same tile and unit steps so that
 * they give equal results. Marking tiles in use relies on the positions a rebuild stored.
 */
#include "data/world_grid.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "data/id_positions.h"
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

// Adds a border one hex wide at column -1 and row -1 to the grid. Column -1 takes border entries
// from 0 and row -1 those from 100, so (-1, 7) is entry 7 and (7, -1) is entry 107. The corner
// (-1, -1) and all else outside give null.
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
    // init_world_cells does not touch the unit count, so it is emptied here.
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++)
            gWorld[c][r].num_units = 0;
    init_world_cells();
    compute_hex_screen_positions();
    return 1;
}

// Results are stored in the cells, so this must run again whenever tile_info changes.
void compute_hex_screen_positions()
{
    for (int c = -1; c < WORLD_COLS; c++)
        for (int r = -1; r < WORLD_ROWS; r++) {
            WorldHexCell *cell = world_screen_cell(c, r);
            if (!cell)
                continue;
            // For column -1 the remainder is -1, not 0, so the border column counts as odd like
            // its pattern requires.
            bool even = (c % 2) == 0;
            cell->screen_x = c * tile_info.x_stagger - tile_info.x_margin + 5;
            cell->screen_y = r * tile_info.tile_height + (even ? tile_info.y_stagger : 0) - tile_info.y_margin + 5;
            // At half scale, column 3, row 2 lies at 27 * 3 - 6 = 75 and 30 * 2 - 13 = 47; an even
            // column sits 15 lower.
            cell->half_screen_x = 27 * c - 6;
            cell->half_screen_y = even ? 30 * r + 2 : 30 * r - 13;
        }
    half_tile_info = {35, 30, 24, 12, 27, 15, 8, 15};
}

namespace {

// What rebuild_world_hex finds by scanning the tile, unit and label tables,
// looked up by id instead; the same records in the same order.
struct WorldIndex {
    IdPositions tiles, units, labels;
    std::vector<int> candidates;
};

// The tile steps of one tile: its base tile and its overlays.
// Returns true when the scan stops after it.
bool apply_tile(WorldHexCell &cell, const TileDesc *tiles, int t, bool *base_found)
{
    const TileDesc &tile = tiles[t];
    if (tile.id == cell.tile_id) {
        cell.tile_index = t;
        // Such a tile leaves the features already in the cell and only adds its own flag.
        if (tile.features == FEATURE_KEEP)
            cell.features |= FEATURE_KEEP;
        else
            cell.features = tile.features;
        *base_found = true;
    }
    if (tile.overlay) {
        // Only the first slot holding the id gets the position.
        for (int k = 0; k < 4; k++)
            if (cell.overlay_id[k] == tile.id) {
                cell.overlay_index[k] = t;
                cell.features |= tile.features;
                break;
            }
    }
    // An empty slot 0 is taken to mean no overlays at all, so overlays must be filled from slot 0
    // upward.
    return *base_found && cell.overlay_id[0] == NO_NOTHING;
}

// Returns whether the caller should go on to further units. The side of the last unit placed
// becomes the owner.
bool place_unit(WorldHexCell &cell, const UnitDataRecord &unit, int u)
{
    if (cell.num_units >= MAX_UNITS_PER_HEX)
        assert_failed(0, "gWorld[x][y].num_units<MAX_UNITS_PER_HEX", __FILE_NAME__, __LINE__);
    // Tested again so that nothing is written past the slots if assert_failed returns.
    if (cell.num_units >= MAX_UNITS_PER_HEX)
        return false;
    cell.units[cell.num_units] = u;
    cell.unit_ids[cell.num_units] = unit.unit_id;
    cell.num_units++;
    cell.owner_side = unit.side;
    return true;
}

// owner_side is not reset, so a hex that loses its units keeps its owner.
void clear_unit_slots(WorldHexCell &cell)
{
    cell.num_units = 0;
    // Free slots hold -1, as after a unit leaves the hex.
    for (int k = 0; k < MAX_UNITS_PER_HEX; k++) {
        cell.units[k] = -1;
        cell.unit_ids[k] = -1;
    }
}

void rebuild_indexed_hex(WorldHexCell &cell, UnitDataRecord *units, MapLabel *labels, TileDesc *tiles,
                         WorldIndex &index)
{
    music_refill();
    if (tiles) {
        // Only the tiles of the cell's ids do anything in the scan.
        std::vector<int> &c = index.candidates;
        // The list is shared by all cells, so it must be emptied for each one; its memory is
        // reused.
        c.clear();
        auto add = [&](int t) {
            c.push_back(t);
            return true;
        };
        index.tiles.each(cell.tile_id, add);
        // Each distinct id is looked up once, so no tile is applied twice. An overlay id equal to
        // the base id is already covered, since apply_tile tests both roles.
        for (int k = 0; k < 4; k++) {
            bool again = false;
            for (int j = 0; j < k; j++)
                again = again || cell.overlay_id[j] == cell.overlay_id[k];
            if (!again && cell.overlay_id[k] != cell.tile_id)
                index.tiles.each(cell.overlay_id[k], add);
        }
        // Candidates were gathered by id; sorting restores table order, which the features and the
        // early stop depend on.
        std::sort(c.begin(), c.end());
        bool base_found = false;
        for (int t : c)
            if (apply_tile(cell, tiles, t, &base_found))
                break;
    }
    clear_unit_slots(cell);
    if (units)
        index.units.each(cell.hexnum, [&](int u) { return place_unit(cell, units[u], u); });
    // Returning false ends the lookup at the first match. Without a match label_index keeps its
    // former value.
    if (labels)
        index.labels.each(cell.label_id, [&](int i) {
            cell.label_index = i;
            return false;
        });
}

}  // namespace

// A null table skips its step, though the unit slots are emptied in any case. Ids that match
// nothing leave the old positions in place. The result is 0 even for a hex outside the grid.
int rebuild_world_hex(int column, int row, UnitDataRecord *units, MapLabel *labels, TileDesc *tiles)
{
    if (column < 0 || column >= WORLD_COLS || row < 0 || row >= WORLD_ROWS)
        return 0;
    music_refill();
    WorldHexCell &cell = gWorld[column][row];

    bool base_found = false;
    for (int t = 0; tiles && t < gNumTiles; t++)
        if (apply_tile(cell, tiles, t, &base_found))
            break;

    clear_unit_slots(cell);
    for (int u = 0; units && u < gNumUnits; u++) {
        const UnitDataRecord &unit = units[u];
        // Hex numbers are column * 100 + row, so column 12, row 7 matches units at 1207. Units
        // still to arrive may hold an entry hex there, hence the test of arrival_turn.
        if (unit.hexnum != cell.hexnum || unit.arrival_turn != 0)
            continue;
        if (!place_unit(cell, unit, u))
            break;
    }

    for (int i = 0; labels && i < gNumLabels; i++)
        if (labels[i].id == cell.label_id) {
            cell.label_index = i;
            break;
        }
    return 0;
}

// Scanning 3000 units for each of 10000 cells would take 30 million comparisons; filling the
// lookups once avoids that.
int rebuild_world(UnitDataRecord *units, MapLabel *labels, TileDesc *tiles)
{
    // Each hex as rebuild_world_hex rebuilds it, the tables looked up by id.
    WorldIndex index;
    if (tiles)
        index.tiles.fill(gNumTiles, [&](int t) { return (int)tiles[t].id; });
    // The arrival test is applied while filling, so rebuild_indexed_hex need not repeat it.
    if (units)
        index.units.fill_if(
            gNumUnits, [&](int u) { return (int)units[u].hexnum; },
            [&](int u) { return units[u].arrival_turn == 0; });
    if (labels)
        index.labels.fill(gNumLabels, [&](int i) { return (int)labels[i].id; });
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++)
            rebuild_indexed_hex(gWorld[c][r], units, labels, tiles, index);
    return 0;
}

// Works on gTileDesc, so the cells' positions must come from a rebuild with that same table.
void mark_tiles_in_use()
{
    for (int t = 0; t < gNumTiles; t++)
        gTileDesc[t].in_use = 0;
    for (int c = 0; c < WORLD_COLS; c++)
        for (int r = 0; r < WORLD_ROWS; r++) {
            const WorldHexCell &cell = gWorld[c][r];
            if (cell.tile_index >= 0 && cell.tile_index < gNumTiles)
                gTileDesc[cell.tile_index].in_use = 1;
            // A rebuild does not clear overlay_index, so a slot emptied since may hold an old
            // position; the id decides whether it counts.
            for (int k = 0; k < 4; k++)
                if (cell.overlay_id[k] != NO_NOTHING && cell.overlay_index[k] >= 0 &&
                    cell.overlay_index[k] < gNumTiles)
                    gTileDesc[cell.overlay_index[k]].in_use = 1;
        }
}
