// The four overlay slots of a hex, tile lookups, the derived class bits, and
// the copy of a hex and its six neighbours that every terrain tool keeps for
// undoing a failed step.
#pragma once

struct WorldHexCell;
struct TileDesc;

// The cell of an on-map hex (inside gMapDesc's size), else null.
WorldHexCell *map_cell(int x, int y);
int on_map(int x, int y);
// Tile table position of a tile id, or -1.
int find_tile_index(int tile_id);
const TileDesc *base_tile_of(const WorldHexCell *cell);
const TileDesc *overlay_tile_of(const WorldHexCell *cell, int slot);
// 1 when the hex's variant is among the tile's (first byte 0: any).
int tile_fits_variant(const TileDesc *tile, const WorldHexCell *cell);
// 1 when a terrain effect exists for the flag word.
int has_terrain_effect(int flags);

int count_overlays(const WorldHexCell *cell);
void clear_overlays(WorldHexCell *cell);
int insert_overlay(WorldHexCell *cell, int unused, int tile_index);
void remove_overlay_class(WorldHexCell *cell, int cls);
void remove_road_overlays(WorldHexCell *cell);
int clear_road_bits(int flags);
void sort_overlays(WorldHexCell *cell);
// The base tile becomes the tile at that table position.
void set_base_tile(WorldHexCell *cell, int tile_index);
// terrain_flags from the base tile's class and the overlays' classes.
void derive_features(WorldHexCell *cell);

// saved[0] the hex, saved[1 + d] its neighbour in direction d.
void save_hex_and_neighbours(int x, int y, WorldHexCell *saved);
void put_hex_and_neighbours(int x, int y, const WorldHexCell *saved);
// rebuild_world_hex for the hex and its on-map neighbours.
void rebuild_hex_and_neighbours(int x, int y);
void rebuild_one_hex(int x, int y);

// The saved hex and neighbours of one operation.
struct HexUndo {
    int x, y;
    WorldHexCell *saved;
    HexUndo(int column, int row);
    ~HexUndo();
    int fail();   // writes them back; 0
    HexUndo(const HexUndo &) = delete;
    HexUndo &operator=(const HexUndo &) = delete;
};
