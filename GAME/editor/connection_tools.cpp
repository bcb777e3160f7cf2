/*
 * Draws and erases roads, walls, streams, rivers and rails as links between two neighbouring
 * hexes. The editor's add and remove tools go through connect_pair, which finds the link between
 * the clicked hex and gConnectAnchor, changes the facing side in both hexes and then moves the
 * anchor on, so that the next click continues the chain. Each change unpacks a pattern into seven
 * digits, alters the digit of one side and hands the result to a tile chooser. A chooser or
 * pattern step that returns 0 ends the link through HexUndo.
 */
#include "editor/connection_tools.h"

#include "data/world_grid.h"
#include "editor/hex_overlays.h"
#include "editor/terrain_patterns.h"
#include "editor/terrain_tools.h"
#include "editor/tile_choosers.h"
#include "rules/hex_geometry.h"
#include "shell/errors.h"
#include "shell/game_state.h"

int gConnectAnchor = NO_NOTHING;

// Has a side effect: a hex that doesn't touch the anchor becomes the new anchor, and the result 0
// then means that a chain starts here. An unset anchor never matches, whatever number a neighbour
// has.
int is_next_to_anchor(int x, int y)
{
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        if (neighbour_xy_unchecked(x, y, &nx, &ny, d) == gConnectAnchor && gConnectAnchor != NO_NOTHING)
            return 1;
    }
    gConnectAnchor = arr_to_hexnum(x, y);
    return 0;
}

// Takes a single class bit or a whole features word; one of the three road bits is enough.
int is_road_class(int cls)
{
    return (cls & (TF_ROAD | TF_MAJOR_ROAD | TF_SUNKEN_ROAD)) != 0;
}

// A hexnum of 0 or more replaces x and y; pass a negative one to use the coordinates. A position
// outside the grid has no road.
int hex_has_road(int hexnum, int x, int y)
{
    if (hexnum >= 0)
        hexnum_to_arr(hexnum, &x, &y);
    KAZ_ASSERT(x>=0&&y>=0);
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return 0;
    return is_road_class(gWorld[x][y].features);
}

// A side that leads off the map counts like one that leads into a city.
int is_city_or_edge_side(int x, int y, int direction)
{
    int nx, ny;
    neighbour_xy_unchecked(x, y, &nx, &ny, direction);
    return !on_map(nx, ny) || (gWorld[nx][ny].features & TF_CITY) != 0;
}

// The pair of a connection: the clicked hex, the anchor and the sides.
struct Link {
    int hx, hy, ax, ay;
    // Digits 1 to 6, which are directions 0 to 5 plus one, because digit 0 of a pattern belongs to
    // the hex itself. They index the unpacked array directly.
    int h_side, a_side;
};

// The clicked hex must be on the map, but the anchor may lie just outside it. Returns 0 and leaves
// link unset if there is no anchor or it isn't a neighbour.
static int find_link(int x, int y, Link *link)
{
    if (!on_map(x, y) || gConnectAnchor == NO_NOTHING)
        return 0;
    int cols = gMapDesc.xsize, rows = gMapDesc.ysize;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        int n = neighbour_xy_unchecked(x, y, &nx, &ny, d);
        // Allows one ring of cells around the map: with an xsize of 50, nx may run from -1 to 50.
        if (nx < -1 || ny < -1 || nx > cols || ny > rows)
            continue;
        if (n == gConnectAnchor) {
            *link = {x, y, nx, ny, d + 1, opposite_side_digit(d + 1)};
            return 1;
        }
    }
    int dir = NO_NOTHING;
    // dir still holds NO_NOTHING here, so this check fails whenever the anchor is not among the
    // six neighbours.
    KAZ_ASSERT(dir!=NO_NOTHING);
    return 0;
}

static int finish_link(const Link &l, int rebuild)
{
    // A rebuild of 0 skips only this refresh; the anchor moves either way.
    if (rebuild)
        rebuild_hex_and_neighbours(l.hx, l.hy);
    gConnectAnchor = arr_to_hexnum(l.hx, l.hy);
    return 1;
}

// Runs op on the clicked hex and then the anchor; writes back on failure.
template <typename Op>
static int connect_pair(int x, int y, int rebuild, Op op)
{
    Link l;
    if (!find_link(x, y, &l))
        return 0;
    // Must be made before op touches a cell, since it has to hold the former state.
    HexUndo undo(x, y);
    if (!op(l.hx, l.hy, l.h_side) || !repattern_hex(l.hx, l.hy))
        return undo.fail();
    // An anchor outside the map has no cell to change, so the link then consists of the clicked
    // hex's side alone. This is how a road or river runs off the edge.
    if (on_map(l.ax, l.ay) && (!op(l.ax, l.ay, l.a_side) || !repattern_hex(l.ax, l.ay)))
        return undo.fail();
    return finish_link(l, rebuild);
}

// Kind 2 is a major road and 4 a sunken one; all other values give a plain road.
static int road_kind_bit(int kind)
{
    return kind == 2 ? TF_MAJOR_ROAD : kind == 4 ? TF_SUNKEN_ROAD : TF_ROAD;
}

// Sets the facing side digit in both hexes: the pattern 1000001 with side 3 becomes 1001001. The
// link is looked up here too, because city_edge, true when exactly one of the two hexes is a city,
// must be known before either is changed.
int add_road(int x, int y, int kind, int rebuild)
{
    Link l;
    if (!find_link(x, y, &l))
        return 0;
    bool city_edge = on_map(l.ax, l.ay) &&
                     ((gWorld[l.hx][l.hy].features & TF_CITY) != 0) != ((gWorld[l.ax][l.ay].features & TF_CITY) != 0);
    return connect_pair(x, y, rebuild, [&](int hx, int hy, int side) {
        WorldHexCell &c = gWorld[hx][hy];
        int d[7];
        unpack_pattern_digits(d, 7, c.road_pattern);
        d[side] = 1;
        if (c.features & TF_CITY)
            return choose_city_tile(hx, hy, d);
        // Only a hex without a road takes the new kind. One whose own digit is already 1 keeps it
        // when a major road joins, and gets no second road bit.
        if (d[0] == 0) {
            d[0] = kind;
            c.features |= road_kind_bit(kind);
        }
        if (!choose_road_tile(hx, hy, d))
            return 0;
        // A plain road at a city border also asks for a city road tile; the result is ignored, so
        // a failure there doesn't undo the link.
        if (city_edge && kind == 1)
            choose_city_road_tile(hx, hy, d);
        return 1;
    });
}

// Clears the facing side digit in both hexes. A city hex gets a new tile only where the link
// crosses the city border; between two city hexes nothing is changed and the removal still
// succeeds.
int remove_road(int x, int y, int rebuild)
{
    Link l;
    if (!find_link(x, y, &l))
        return 0;
    bool city_edge = on_map(l.ax, l.ay) &&
                     ((gWorld[l.hx][l.hy].features & TF_CITY) != 0) != ((gWorld[l.ax][l.ay].features & TF_CITY) != 0);
    return connect_pair(x, y, rebuild, [&](int hx, int hy, int side) {
        WorldHexCell &c = gWorld[hx][hy];
        int d[7];
        unpack_pattern_digits(d, 7, c.road_pattern);
        d[side] = 0;
        if (c.features & TF_WOODS) {
            // The chooser puts the woods back over what is left.
            remove_overlay_class(&c, TF_WOODS);
            c.features |= TF_WOODS;
        }
        if (!(c.features & TF_CITY))
            return choose_road_tile(hx, hy, d);
        if (city_edge)
            return choose_city_tile(hx, hy, d);
        return 1;
    });
}

// Adding a side also sets the wall bit and the hex's own digit. Clearing one touches neither and
// leaves the rest to the chooser. The woods overlay is lifted only while the hex has fewer than
// three overlays: with two it is, with three it stays.
static int wall_side(int x, int y, int side, int value)
{
    WorldHexCell &c = gWorld[x][y];
    int d[7];
    unpack_pattern_digits(d, 7, c.wall_pattern);
    d[side] = value;
    if (value) {
        c.features |= TF_WALL;
        d[0] = 1;
    } else if ((c.features & TF_WOODS) && count_overlays(&c) < 3) {
        remove_overlay_class(&c, TF_WOODS);
        c.features |= TF_WOODS;
    }
    return choose_wall_tile(x, y, d);
}

int add_wall(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild, [](int hx, int hy, int side) { return wall_side(hx, hy, side, 1); });
}

int remove_wall(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild, [](int hx, int hy, int side) { return wall_side(hx, hy, side, 0); });
}

// Sets a side of the stream or rail family; d0 from the hex's kind.
static int set_side(int x, int y, int side, int bit, int d0, int32_t WorldHexCell::*field,
                    int (*choose)(int, int, const int *))
{
    WorldHexCell &c = gWorld[x][y];
    c.features |= bit;
    // The bit is already set at this point; the 0 makes connect_pair undo it.
    if (!has_terrain_effect(c.features))
        return 0;
    int d[7];
    unpack_pattern_digits(d, 7, c.*field);
    d[0] = d0;
    d[side] = 1;
    return choose(x, y, d);
}

// Clears one side but leaves the hex's own digit and the family's feature bit alone. choose must
// belong to the family that the hex holds, because two families share each of these pattern
// fields. Woods are handled as in wall_side.
static int clear_side(int x, int y, int side, int32_t WorldHexCell::*field, int (*choose)(int, int, const int *))
{
    WorldHexCell &c = gWorld[x][y];
    int d[7];
    unpack_pattern_digits(d, 7, c.*field);
    d[side] = 0;
    if ((c.features & TF_WOODS) && count_overlays(&c) < 3) {
        remove_overlay_class(&c, TF_WOODS);
        c.features |= TF_WOODS;
    }
    return choose(x, y, d);
}

// The hex's own digit tells the kinds apart within stream_pattern: 5 for a stream in a city, 1 for
// one elsewhere and 2 for a river.
int set_stream_side(int x, int y, int side)
{
    int d0 = (gWorld[x][y].features & TF_CITY) ? 5 : 1;
    return set_side(x, y, side, TF_STREAM, d0, &WorldHexCell::stream_pattern, choose_stream_tile);
}
int set_river_side(int x, int y, int side)
{
    return set_side(x, y, side, TF_RIVER, 2, &WorldHexCell::stream_pattern, choose_river_tile);
}
// rail_pattern works the same way: 3 for a rail in a city, 1 for one elsewhere and 2 for an
// unfinished rail.
int set_rail_side(int x, int y, int side)
{
    int d0 = (gWorld[x][y].features & TF_CITY) ? 3 : 1;
    return set_side(x, y, side, TF_RAIL, d0, &WorldHexCell::rail_pattern, choose_rail_tile);
}
int set_unfinished_rail_side(int x, int y, int side)
{
    return set_side(x, y, side, TF_UNFINISHED_RAIL, 2, &WorldHexCell::rail_pattern, choose_unfinished_rail_tile);
}
int clear_stream_side(int x, int y, int side)
{
    return clear_side(x, y, side, &WorldHexCell::stream_pattern, choose_stream_tile);
}
int clear_river_side(int x, int y, int side)
{
    return clear_side(x, y, side, &WorldHexCell::stream_pattern, choose_river_tile);
}
int clear_rail_side(int x, int y, int side)
{
    return clear_side(x, y, side, &WorldHexCell::rail_pattern, choose_rail_tile);
}
int clear_unfinished_rail_side(int x, int y, int side)
{
    return clear_side(x, y, side, &WorldHexCell::rail_pattern, choose_unfinished_rail_tile);
}

// The family already in the hex decides which one a new side extends.
static int pick(int x, int y, int other_bit, int (*mine)(int, int, int), int (*other)(int, int, int), int side)
{
    // Decided for each hex of a link by itself. A stream drawn from open ground into a river hex
    // thus sets a stream side in the first and a river side in the second, and the shared pattern
    // never mixes two families.
    return (gWorld[x][y].features & other_bit) ? other(x, y, side) : mine(x, y, side);
}

int add_stream(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild,
                        [](int hx, int hy, int s) { return pick(hx, hy, TF_RIVER, set_stream_side, set_river_side, s); });
}
int add_river(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild,
                        [](int hx, int hy, int s) { return pick(hx, hy, TF_STREAM, set_river_side, set_stream_side, s); });
}
// Removal follows the same choice, so this tool also clears a side of a river hex.
int remove_stream(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild, [](int hx, int hy, int s) {
        return pick(hx, hy, TF_RIVER, clear_stream_side, clear_river_side, s);
    });
}
int remove_river(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild, [](int hx, int hy, int s) {
        return pick(hx, hy, TF_STREAM, clear_river_side, clear_stream_side, s);
    });
}
int add_rail(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild, [](int hx, int hy, int s) {
        return pick(hx, hy, TF_UNFINISHED_RAIL, set_rail_side, set_unfinished_rail_side, s);
    });
}
// The mirror of add_rail: a hex that already has a finished rail gets another finished side.
int add_unfinished_rail(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild, [](int hx, int hy, int s) {
        return pick(hx, hy, TF_RAIL, set_unfinished_rail_side, set_rail_side, s);
    });
}
int remove_rail(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild, [](int hx, int hy, int s) {
        return pick(hx, hy, TF_UNFINISHED_RAIL, clear_rail_side, clear_unfinished_rail_side, s);
    });
}
int remove_unfinished_rail(int x, int y, int rebuild)
{
    return connect_pair(x, y, rebuild, [](int hx, int hy, int s) {
        return pick(hx, hy, TF_RAIL, clear_unfinished_rail_side, clear_rail_side, s);
    });
}
