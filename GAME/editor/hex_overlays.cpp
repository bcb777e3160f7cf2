/*
 * Edits the tile layers of single hexes: a base tile and up to four overlays, each held as a tile
 * id with its index in gTileDesc. The cell's features are a union derived from these layers, so
 * the functions that insert, remove or set a tile end by deriving them again. HexUndo copies a hex
 * and its neighbours before a change and puts them back if the change fails. The rebuild functions
 * pass on only hexes that lie on the map.
 */
#include "editor/hex_overlays.h"

#include "data/terrain_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/terrain_patterns.h"
#include "rules/hex_geometry.h"
#include "shell/game_state.h"

// The bound is the smaller of the declared map size and the grid, so a hex that passes can index
// gWorld even if the declared size is too large.
int on_map(int x, int y)
{
    int cols = gMapDesc.xsize < WORLD_COLS ? gMapDesc.xsize : WORLD_COLS;
    int rows = gMapDesc.ysize < WORLD_ROWS ? gMapDesc.ysize : WORLD_ROWS;
    return x >= 0 && y >= 0 && x < cols && y < rows;
}

WorldHexCell *map_cell(int x, int y)
{
    return on_map(x, y) ? &gWorld[x][y] : nullptr;
}

int find_tile_index(int tile_id)
{
    for (int t = 0; gTileDesc && t < gNumTiles; t++)
        if (gTileDesc[t].id == tile_id)
            return t;
    return -1;
}

// The stored index is only a shortcut, used if the tile there still bears the id. Otherwise the id
// decides through a full search, so a changed tile table does not yield the wrong tile. Null means
// the id is unknown.
static const TileDesc *tile_by(int index, int id)
{
    if (!gTileDesc)
        return nullptr;
    if (index >= 0 && index < gNumTiles && gTileDesc[index].id == id)
        return &gTileDesc[index];
    int t = find_tile_index(id);
    return t >= 0 ? &gTileDesc[t] : nullptr;
}

const TileDesc *base_tile_of(const WorldHexCell *cell)
{
    return tile_by(cell->tile_index, cell->tile_id);
}

const TileDesc *overlay_tile_of(const WorldHexCell *cell, int slot)
{
    if (cell->overlay_id[slot] == NO_NOTHING)
        return nullptr;
    return tile_by(cell->overlay_index[slot], cell->overlay_id[slot]);
}

// A first entry of 0 means the tile suits every variant; otherwise one of the four entries must
// equal the cell's.
int tile_fits_variant(const TileDesc *tile, const WorldHexCell *cell)
{
    if (tile->variants[0] == 0)
        return 1;
    for (int k = 0; k < 4; k++)
        if (tile->variants[k] == (uint8_t)cell->variant)
            return 1;
    return 0;
}

int has_terrain_effect(int flags)
{
    return transfx_effect_id(flags) != NO_NOTHING;
}

int count_overlays(const WorldHexCell *cell)
{
    int n = 0;
    for (int k = 0; k < 4; k++)
        if (cell->overlay_id[k] != NO_NOTHING)
            n++;
    return n;
}

// The features are not derived again here, so they still include the old overlays until
// derive_features runs.
void clear_overlays(WorldHexCell *cell)
{
    for (int k = 0; k < 4; k++) {
        cell->overlay_id[k] = NO_NOTHING;
        cell->overlay_index[k] = NO_NOTHING;
    }
}

// An empty slot or an unknown tile counts as class 0, which adds nothing when derive_features
// combines the classes.
static int slot_class(const WorldHexCell *cell, int k)
{
    const TileDesc *t = overlay_tile_of(cell, k);
    return t ? t->features : 0;
}

void sort_overlays(WorldHexCell *cell)
{
    // Used slots by class, lowest first; empty ones last.
    for (int i = 1; i < 4; i++)
        for (int j = i; j > 0; j--) {
            // Insertion sort that moves id and index as a pair. Classes 8, empty, 2, empty become
            // 8, 2, empty, empty and then 2, 8, empty, empty. Equal classes are not swapped and
            // keep their order.
            bool a_empty = cell->overlay_id[j - 1] == NO_NOTHING;
            bool b_empty = cell->overlay_id[j] == NO_NOTHING;
            bool swap = (a_empty && !b_empty) ||
                        (!a_empty && !b_empty && slot_class(cell, j - 1) > slot_class(cell, j));
            if (!swap)
                break;
            int id = cell->overlay_id[j], ix = cell->overlay_index[j];
            cell->overlay_id[j] = cell->overlay_id[j - 1];
            cell->overlay_index[j] = cell->overlay_index[j - 1];
            cell->overlay_id[j - 1] = id;
            cell->overlay_index[j - 1] = ix;
        }
}

int insert_overlay(WorldHexCell *cell, int, int tile_index)
{
    if (!gTileDesc || tile_index < 0 || tile_index >= gNumTiles)
        return 0;
    const TileDesc &tile = gTileDesc[tile_index];
    int slot = -1;
    // A slot of the same class is looked for first, so a new tile replaces its like instead of
    // taking a second slot. Only then is the first empty slot used; with four other classes
    // present the result is 0 and the cell is unchanged.
    for (int k = 0; k < 4 && slot < 0; k++)
        if (cell->overlay_id[k] != NO_NOTHING && slot_class(cell, k) == tile.features)
            slot = k;
    for (int k = 0; k < 4 && slot < 0; k++)
        if (cell->overlay_id[k] == NO_NOTHING)
            slot = k;
    if (slot < 0)
        return 0;
    cell->overlay_id[slot] = tile.id;
    cell->overlay_index[slot] = tile_index;
    sort_overlays(cell);
    derive_features(cell);
    return 1;
}

void remove_overlay_class(WorldHexCell *cell, int cls)
{
    bool freed = false;
    for (int k = 0; k < 4; k++)
        if (cell->overlay_id[k] != NO_NOTHING && slot_class(cell, k) == cls) {
            cell->overlay_id[k] = NO_NOTHING;
            cell->overlay_index[k] = NO_NOTHING;
            freed = true;
        }
    if (freed) {
        sort_overlays(cell);
        derive_features(cell);
    }
}

// Classes are compared for equality and not by bits, so each kind of road needs its own pass.
void remove_road_overlays(WorldHexCell *cell)
{
    remove_overlay_class(cell, TF_ROAD);
    remove_overlay_class(cell, TF_SUNKEN_ROAD);
    remove_overlay_class(cell, TF_MAJOR_ROAD);
}

int clear_road_bits(int flags)
{
    return flags & ~(TF_ROAD | TF_MAJOR_ROAD | TF_SUNKEN_ROAD);
}

// The index is not checked: the tile table must be loaded and tile_index must lie within it.
void set_base_tile(WorldHexCell *cell, int tile_index)
{
    cell->tile_id = gTileDesc[tile_index].id;
    cell->tile_index = tile_index;
    derive_features(cell);
}

void derive_features(WorldHexCell *cell)
{
    const TileDesc *base = base_tile_of(cell);
    // With an unknown base tile the old features stay as they are.
    if (!base)
        return;
    int f = base->features;
    // Applies only when woods is the base tile's sole feature; a base with further bits does not
    // gain the clear bit.
    if (f == TF_WOODS)
        f |= TF_CLEAR;
    for (int k = 0; k < 4; k++)
        f |= slot_class(cell, k);
    cell->features = f;
}

// saved needs room for seven cells: the hex at 0 and the neighbour in direction d at 1 + d.
// Entries for neighbours off the map are not written. The hex itself must lie on the grid, as it
// is not checked.
void save_hex_and_neighbours(int x, int y, WorldHexCell *saved)
{
    saved[0] = gWorld[x][y];
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        neighbour_xy_unchecked(x, y, &nx, &ny, d);
        if (on_map(nx, ny))
            saved[1 + d] = gWorld[nx][ny];
    }
}

// The same on_map test picks the neighbours here as when saving, so the map size must not change
// in between, or an entry that was never filled could be copied back.
void put_hex_and_neighbours(int x, int y, const WorldHexCell *saved)
{
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return;
    gWorld[x][y] = saved[0];
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        neighbour_xy_unchecked(x, y, &nx, &ny, d);
        if (on_map(nx, ny))
            gWorld[nx][ny] = saved[1 + d];
    }
}

void rebuild_one_hex(int x, int y)
{
    if (on_map(x, y))
        rebuild_world_hex(x, y, gUnitDataTable, gMapLabels, gTileDesc);
}

void rebuild_hex_and_neighbours(int x, int y)
{
    rebuild_one_hex(x, y);
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        neighbour_xy_unchecked(x, y, &nx, &ny, d);
        rebuild_one_hex(nx, ny);
    }
}

// The copy is taken at construction, so the object must be created before the first change to the
// hex or its neighbours.
HexUndo::HexUndo(int column, int row) : x(column), y(row), saved(new WorldHexCell[7])
{
    if (on_map(x, y))
        save_hex_and_neighbours(x, y, saved);
}

// Only frees the copy; changes stay in place unless fail was called.
HexUndo::~HexUndo() { delete[] saved; }

// Puts the cells back and returns 0, so a caller can undo and report failure in one return
// statement. For a hex off the map nothing was saved, so nothing is put back.
int HexUndo::fail()
{
    if (on_map(x, y))
        put_hex_and_neighbours(x, y, saved);
    return 0;
}
