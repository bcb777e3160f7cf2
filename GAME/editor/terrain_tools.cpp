/*
 * Changes the ground of map hexes for the editor: heights, woods, towns, water and coast, and
 * swamps. A tool usually unpacks one of the hex's seven-digit patterns from gWorld, changes some
 * digits, and has a tile search find a tile that still fits the hex's other patterns; towns and
 * water then carry the change into the neighbours' facing sides or corners. The searches read the
 * feature flags, so a flag is set or cleared before the search that depends on it. A step can fail
 * after cells have been written, so tools with several steps keep copies and leave through fail().
 * Redrawing comes last.
 */
#include "editor/terrain_tools.h"

#include "data/terrain_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/connection_tools.h"
#include "editor/hex_overlays.h"
#include "editor/terrain_patterns.h"
#include "editor/tile_choosers.h"
#include "rules/hex_geometry.h"
#include "screens/map_view.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/random.h"

#include <initializer_list>

// Line features that decide where woods go: add_woods lays an overlay on a hex with one of these
// and uses a base tile on any other.
static const int kLinear = TF_ROAD | TF_MAJOR_ROAD | TF_SUNKEN_ROAD | TF_STREAM | TF_RIVER | TF_RAIL |
                           TF_UNFINISHED_RAIL | TF_WALL;
// The neighbour's two corners that touch the centre, by direction.
static const int kSharedCorners[6][2] = {{3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 2}, {2, 3}};

// Last step of a tool. With rebuild 0 nothing is redrawn, so a caller that changes many hexes can
// redraw once at the end.
static void finish(int x, int y, int rebuild)
{
    if (rebuild)
        rebuild_hex_and_neighbours(x, y);
}

// ---- Heights

void normalise_height_digits(int *d)
{
    // Level ground has a single spelling, 0000000, so seven equal digits of 1 or 2 are written
    // that way. Without it the same flat hex could fail to match the flat tiles.
    bool ones = true, twos = true;
    for (int i = 0; i < 7; i++) {
        ones = ones && d[i] == 1;
        twos = twos && d[i] == 2;
    }
    if (ones || twos) {
        for (int i = 0; i < 7; i++)
            d[i] = 0;
        return;
    }
    // Digits are heights relative to the lowest point of the hex. Lowering the centre of flat
    // ground gives -1,0,0,0,0,0,0, and adding one throughout makes 0111111. One step is enough
    // because the callers change a single digit by one.
    bool minus = false;
    for (int i = 0; i < 7; i++)
        minus = minus || d[i] < 0;
    if (minus)
        for (int i = 0; i < 7; i++)
            d[i]++;
    // When no digit is 0 the pattern no longer starts from its lowest point, so it drops by one:
    // 1211111 becomes 0100000.
    bool all_up = true;
    for (int i = 0; i < 7; i++)
        all_up = all_up && d[i] >= 1;
    if (all_up)
        for (int i = 0; i < 7; i++)
            d[i]--;
}

// Finds a base tile for the new height digits and stores both in the hex. Pass centre as 1 when
// digit 0 was moved, so that the hex's absolute height moves with it; corner changes pass 0. A
// result of 0 can come after the woods were taken off, so the caller must hold a copy of the hex.
int apply_height_pattern(int *digits, int hexnum, int lower, int centre)
{
    int x, y;
    hexnum_to_arr(hexnum, &x, &y);
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !gTileDesc)
        return 0;
    WorldHexCell &c = *cp;
    // 9 is the wildcard of the patterns, so a real height must stay within 0 to 8.
    for (int i = 0; i < 7; i++)
        if (digits[i] < 0 || digits[i] > 8)
            return 0;
    // Woods that share the hex with other features come off before the search and go back at the
    // end, where add_woods picks a tile for the new slope.
    bool woods_removed = false;
    if ((c.features & TF_WOODS) && (c.features & ~(TF_CLEAR | TF_WOODS))) {
        if (!remove_woods(x, y, 1))
            return 0;
        woods_removed = true;
    }
    int p = pack7(digits);
    int found = -1;
    for (int t = 0; t < gNumTiles && found < 0; t++) {
        const TileDesc &tile = gTileDesc[t];
        // One class in common with the hex is enough here; overlays are passed over because the
        // slope belongs to the base tile.
        if (!(tile.features & c.features) || tile.overlay)
            continue;
        // A hex that still has its woods at this point holds nothing else but clear ground, so its
        // base tile must be a woods tile.
        if ((c.features & TF_WOODS) && tile.features != TF_WOODS)
            continue;
        if (!pattern_matches(tile.elevation_key, p))
            continue;
        // On level ground the tile must also list the hex's variant among its four; sloping tiles
        // are taken whatever the variant.
        if (p == 0) {
            bool v = false;
            for (int k = 0; k < 4; k++)
                v = v || tile.variants[k] == (uint8_t)c.variant;
            if (!v)
                continue;
        }
        if (!pattern_matches(tile.water_key, c.water_pattern) || !pattern_matches(tile.fort_key, c.fort_pattern))
            continue;
        // Swamp tiles serve level ground only.
        if (p != 0 && tile.features == TF_SWAMP)
            continue;
        found = t;
    }
    if (found < 0)
        return 0;
    // The height is checked before anything of the new tile is written, and the centre cannot go
    // below 0.
    if (centre) {
        int h = c.height + (lower ? -1 : 1);
        if (h < 0)
            return 0;
        c.height = h;
    }
    set_base_tile(&c, found);
    c.elevation_pattern = p;
    if (woods_removed)
        return add_woods(x, y, 1);
    return 1;
}

// Moves the centre of one hex by a step. Raising flat ground gives 1000000 and height + 1;
// lowering it again gives 0000000 and the old height.
int raise_lower_centre(const int *hexes, int num_qual, int lower)
{
    KAZ_ASSERT(num_qual==1);
    // The test repeats the assertion so that a wrong count is also refused where the assertion
    // lets the program go on.
    if (num_qual != 1)
        return 0;
    int x, y;
    hexnum_to_arr(hexes[0], &x, &y);
    if (!on_map(x, y))
        return 0;
    HexUndo undo(x, y);
    int d[7];
    unpack_pattern_digits(d, 7, gWorld[x][y].elevation_pattern);
    d[0] += lower ? -1 : 1;
    normalise_height_digits(d);
    if (!apply_height_pattern(d, hexes[0], lower, 1))
        return undo.fail();
    rebuild_hex_and_neighbours(x, y);
    return 1;
}

// The three hexes of a vertex as they were, for a tool that fails half way.
struct VertexUndo {
    // Kept as a pointer, not copied, so the caller's array must outlive this object and stay
    // unchanged until fail() has run.
    const int *hexes;
    bool used[3];
    WorldHexCell saved[3];
    explicit VertexUndo(const int *h) : hexes(h)
    {
        for (int i = 0; i < 3; i++) {
            // A hex number is column * 100 + row, so 1207 is column 12, row 7. A negative number
            // or a hex off the map is left unused, which lets a vertex on the map's edge work with
            // fewer hexes.
            used[i] = h[i] >= 0 && on_map(h[i] / 100, h[i] % 100);
            if (used[i])
                saved[i] = gWorld[h[i] / 100][h[i] % 100];
        }
    }
    // Returns 0 so that a tool can write "return undo.fail();". Only the cells are written back;
    // nothing is redrawn here.
    int fail()
    {
        for (int i = 0; i < 3; i++)
            if (used[i])
                gWorld[hexes[i] / 100][hexes[i] % 100] = saved[i];
        return 0;
    }
};

// Moves one map vertex by a step. The vertex is a different corner digit in each of its hexes, and
// the hexes must agree on its height, so either all those on the map change or none does.
int raise_lower_vertex(const int *hexes, int num_qual, int lower)
{
    KAZ_ASSERT(num_qual==3);
    if (num_qual != 3)
        return 0;
    VertexUndo undo(hexes);
    for (int i = 0; i < 3; i++) {
        if (!undo.used[i])
            continue;
        int x = hexes[i] / 100, y = hexes[i] % 100;
        int corner = vertex_corner_digit(hexes, x, y);
        if (corner < 1)
            return undo.fail();
        int d[7];
        unpack_pattern_digits(d, 7, gWorld[x][y].elevation_pattern);
        d[corner] += lower ? -1 : 1;
        normalise_height_digits(d);
        if (apply_height_pattern(d, hexes[i], lower, 0) <= 0)
            return undo.fail();
    }
    // The redraw waits until the last hex has succeeded, since a later failure would still put the
    // earlier ones back.
    for (int i = 0; i < 3; i++)
        if (undo.used[i])
            rebuild_hex_and_neighbours(hexes[i] / 100, hexes[i] % 100);
    return 1;
}

// Raises the vertex of (x, y) between its neighbours in directions a and
// a+1: corner a+1 of the hex, a+3 of the first neighbour, a+5 of the second.
// Hexes off the map are skipped; a failing hex puts the others back.
static int raise_plateau_corner(int x, int y, int a)
{
    int xs[3] = {x, 0, 0}, ys[3] = {y, 0, 0};
    // The unchecked lookup gives coordinates beyond the edge too; on_map below sorts those out.
    for (int k = 0; k < 2; k++)
        neighbour_xy_unchecked(x, y, &xs[1 + k], &ys[1 + k], (a + k) % 6);
    bool used[3];
    WorldHexCell saved[3];
    for (int i = 0; i < 3; i++) {
        used[i] = on_map(xs[i], ys[i]) != 0;
        if (used[i])
            saved[i] = gWorld[xs[i]][ys[i]];
    }
    for (int i = 0; i < 3; i++) {
        if (!used[i])
            continue;
        int d[7];
        unpack_pattern_digits(d, 7, gWorld[xs[i]][ys[i]].elevation_pattern);
        // With a = 5 the three digits are 6, 2 and 4: (5 + 0) % 6 + 1, (5 + 2) % 6 + 1 and (5 + 4)
        // % 6 + 1. The modulo is taken before the 1 is added, so the centre digit 0 is never
        // touched.
        d[(a + 2 * i) % 6 + 1]++;
        normalise_height_digits(d);
        if (apply_height_pattern(d, arr_to_hexnum(xs[i], ys[i]), 0, 0) <= 0) {
            for (int j = 0; j < 3; j++)
                if (used[j])
                    gWorld[xs[j]][ys[j]] = saved[j];
            return 0;
        }
    }
    return 1;
}

// Raises the centre and then three of the hex's corners. The steps are independent: a corner whose
// tiles do not fit is put back by raise_plateau_corner and the others still go ahead, so 1 means
// that the hex is on the map, not that each step took effect.
int make_plateau(int x, int y)
{
    if (!on_map(x, y))
        return 0;
    int h = arr_to_hexnum(x, y);
    raise_lower_centre(&h, 1, 0);
    // The corners N/NE, SW/NW and NW/N.
    for (int a : {DIR_N, DIR_SW, DIR_NW})
        raise_plateau_corner(x, y, a);
    rebuild_hex_and_neighbours(x, y);
    return 1;
}

// ---- Woods

static int woods_variant_fits(const TileDesc &t, const WorldHexCell &c)
{
    // The variant counts on level ground alone; on a slope any tile whose pattern matches will do.
    if (c.elevation_pattern != 0)
        return 1;
    for (int k = 0; k < 4; k++)
        if (t.variants[k] == (uint8_t)c.variant)
            return 1;
    return 0;
}

// Picks the first woods tile that fits the hex's height and water, as an overlay over line
// features or as the base tile otherwise. Swampy ground gets swampy woods instead.
int add_woods(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !gTileDesc)
        return 0;
    WorldHexCell &c = *cp;
    if (c.features & TF_SWAMP)
        return add_swampy_woods(x, y, rebuild);
    if (!has_terrain_effect(set_flag_bit(c.features, TF_WOODS)))
        return 0;
    bool lin = (c.features & kLinear) != 0;
    for (int t = 0; t < gNumTiles; t++) {
        const TileDesc &tile = gTileDesc[t];
        // The tile's kind must agree with lin: overlays for hexes with a line feature, base tiles
        // for the rest.
        if ((tile.overlay != 0) != lin || tile.features != TF_WOODS)
            continue;
        if (!has_terrain_effect(set_flag_bit(c.features, tile.features)) || !woods_variant_fits(tile, c))
            continue;
        if (!pattern_matches(tile.elevation_key, c.elevation_pattern) || !pattern_matches(tile.water_key, c.water_pattern))
            continue;
        if (lin) {
            if (!insert_overlay(&c, 0, t))
                return 0;
        } else {
            set_base_tile(&c, t);
        }
        if (rebuild)
            rebuild_one_hex(x, y);
        return 1;
    }
    return 0;
}

// Index of the first clear base tile that fits the hex's height, water and variant, or -1. It
// replaces a wooded base tile when the trees go.
static int clear_ground_tile(WorldHexCell &c)
{
    for (int t = 0; t < gNumTiles; t++) {
        const TileDesc &tile = gTileDesc[t];
        if (tile.overlay || tile.features != TF_CLEAR || !woods_variant_fits(tile, c))
            continue;
        if (!pattern_matches(tile.elevation_key, c.elevation_pattern) || !pattern_matches(tile.water_key, c.water_pattern))
            continue;
        return t;
    }
    return -1;
}

// Woods may lie in an overlay or be the base tile, and the cases are tried in that order. Removing
// a base tile needs a clear one to take its place, so this fails when none fits.
int remove_woods(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !gTileDesc)
        return 0;
    WorldHexCell &c = *cp;
    if (c.features & TF_SWAMPY_WOODS)
        return remove_swampy_woods(x, y, rebuild);
    if (!(c.features & TF_WOODS))
        return 0;
    // Two overlays can be the line feature and the woods. If one is woods, it goes and the base
    // tile is left alone, even a wooded one.
    if ((c.features & kLinear) && count_overlays(&c) >= 2) {
        for (int k = 0; k < 4; k++) {
            const TileDesc *t = overlay_tile_of(&c, k);
            if (t && t->features == TF_WOODS) {
                remove_overlay_class(&c, TF_WOODS);
                if (rebuild)
                    rebuild_one_hex(x, y);
                return 1;
            }
        }
    }
    const TileDesc *base = base_tile_of(&c);
    // The base tile is not woods, so the flag must come from an overlay.
    if (!base || base->features != TF_WOODS) {
        remove_overlay_class(&c, TF_WOODS);
        if (rebuild)
            rebuild_one_hex(x, y);
        return 1;
    }
    int t = clear_ground_tile(c);
    if (t < 0)
        return 0;
    set_base_tile(&c, t);
    if (rebuild)
        rebuild_one_hex(x, y);
    return 1;
}

int add_swampy_woods(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !gTileDesc)
        return 0;
    WorldHexCell &c = *cp;
    // Swampy woods stand in for the swamp flag, so the combination is tested without TF_SWAMP.
    int flags = c.features & ~TF_SWAMP;
    if (!has_terrain_effect(flags | TF_SWAMPY_WOODS))
        return 0;
    for (int t = 0; t < gNumTiles; t++) {
        const TileDesc &tile = gTileDesc[t];
        if (!tile.overlay || tile.features != TF_SWAMPY_WOODS || !has_terrain_effect(flags | tile.features))
            continue;
        if (!woods_variant_fits(tile, c) || !pattern_matches(tile.elevation_key, c.elevation_pattern))
            continue;
        if (!insert_overlay(&c, 0, t))
            return 0;
        if (rebuild)
            rebuild_one_hex(x, y);
        return 1;
    }
    return 0;
}

int remove_swampy_woods(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !gTileDesc || !(cp->features & TF_SWAMPY_WOODS))
        return 0;
    WorldHexCell &c = *cp;
    // With no overlay on the hex the swampy woods can only be the base tile, which needs clear
    // ground in its place.
    if (count_overlays(&c) == 0) {
        int t = clear_ground_tile(c);
        if (t < 0)
            return 0;
        set_base_tile(&c, t);
    } else {
        remove_overlay_class(&c, TF_SWAMPY_WOODS);
    }
    if (rebuild)
        rebuild_one_hex(x, y);
    return 1;
}

// Switches woods on or off. TF_CLEAR is tested first, so a hex with both flags is planted rather
// than cleared.
int repaint_woods_hex(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    if (cp->features & TF_CLEAR)
        return add_woods(x, y, rebuild);
    if (cp->features & TF_WOODS)
        return remove_woods(x, y, rebuild);
    return 0;
}

void repaint_random_hexes()
{
    for (int x = 0; x < WORLD_COLS; x++)
        for (int y = 0; y < WORLD_ROWS; y++)
            if (rt_rand() & 1)
                repaint_woods_hex(x, y, 0);
    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    request_map_redraw(1);
}

// ---- Towns

// Sets (1) or clears (0) each neighbour's road side toward the town and
// retiles the neighbour towns; a cleared side also retiles neighbour roads.
// 0 when a tile cannot follow.
static int streets_to_neighbours(int x, int y, int digit)
{
    for (int k = 0; k < 6; k++) {
        int nx, ny;
        if (neighbour_xy(x, y, &nx, &ny, k) < 0)
            continue;
        WorldHexCell &n = gWorld[nx][ny];
        int nd[7];
        unpack_pattern_digits(nd, 7, n.road_pattern);
        // The side that faces back: for the neighbour in direction 0, side 1 of the town meets the
        // neighbour's side 4.
        nd[opposite_side_digit(k + 1)] = digit;
        n.road_pattern = pack7(nd);
        // With digit 1 a neighbour without a town just records the side in its road pattern. With
        // digit 0 a road there may have lost its last link, so its tile is chosen again.
        int ok = 1;
        if (n.features & TF_CITY)
            ok = choose_city_tile(nx, ny, nd);
        else if (digit == 0 && (n.features & (TF_ROAD | TF_MAJOR_ROAD | TF_SUNKEN_ROAD)))
            ok = choose_road_tile(nx, ny, nd);
        if (!ok)
            return 0;
    }
    return 1;
}

// Founds a town on level ground. The other flags are replaced by TF_CITY, which choose_city_tile
// reads to look among town tiles; repattern_hex then fits the remaining overlays to the town.
int add_city(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || cp->elevation_pattern != 0 || !has_terrain_effect(set_flag_bit(cp->features, TF_CITY)))
        return 0;
    HexUndo undo(x, y);
    WorldHexCell &c = *cp;
    c.features = TF_CITY;
    int d[7];
    unpack_pattern_digits(d, 7, c.road_pattern);
    // A town's road pattern has 3 at the centre. Sides already set are kept and those toward
    // another town or the map edge are added: with one town in direction 0, 0000000 becomes
    // 3100000.
    d[0] = 3;
    for (int k = 0; k < 6; k++)
        if (is_city_or_edge_side(x, y, k))
            d[k + 1] = 1;
    if (!choose_city_tile(x, y, d) || !repattern_hex(x, y))
        return undo.fail();
    if (!streets_to_neighbours(x, y, 1))
        return undo.fail();
    finish(x, y, rebuild);
    return 1;
}

int remove_city(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !(cp->features & TF_CITY) || cp->elevation_pattern != 0)
        return 0;
    HexUndo undo(x, y);
    WorldHexCell &c = *cp;
    // The flag goes before the search, because choose_city_tile looks for clear ground once it is
    // missing.
    c.features &= ~TF_CITY;
    // Inside a town repattern_hex stores rails with centre digit 3 and streams with 5. Without the
    // town the centre is plain again: a stream 5100100 becomes 1100100, or digit 0 turns to 0
    // where no line is left.
    c.rail_pattern = with_digit(c.rail_pattern, 0, (c.features & TF_RAIL) ? 1 : 0);
    c.stream_pattern = with_digit(c.stream_pattern, 0, (c.features & TF_STREAM) ? 1 : 0);
    int zero[7] = {0, 0, 0, 0, 0, 0, 0};
    if (!choose_city_tile(x, y, zero) || !repattern_hex(x, y))
        return undo.fail();
    if (!streets_to_neighbours(x, y, 0))
        return undo.fail();
    finish(x, y, rebuild);
    return 1;
}

// ---- Water and coast

// A coast hex whose six corners all hold water becomes a water hex.
static void water_if_full(WorldHexCell &c, int *d)
{
    bool all = true;
    // The centre digit is not tested but set: 0111111 becomes 1111111, the pattern that
    // choose_water_tile takes for open water.
    for (int i = 1; i < 7; i++)
        all = all && d[i] == 1;
    if (all) {
        c.features = (c.features & ~TF_COAST) | TF_WATER;
        d[0] = 1;
    }
}

// A water hex turned into a coast hex with water at all six corners (the
// hex itself no longer holds water).
static const int kAllCornersCoast = 111111;

static int water_to_coast(int x, int y)
{
    WorldHexCell &c = gWorld[x][y];
    // The zero pattern makes choose_water_tile replace the water base tile with clear ground. The
    // corner pattern is written afterwards, as that call leaves it at 0; the caller then clears
    // its own corners and has the coast overlay chosen.
    c.features &= ~TF_WATER;
    int zero[7] = {0, 0, 0, 0, 0, 0, 0};
    if (!choose_water_tile(x, y, zero, 0))
        return 0;
    c.water_pattern = kAllCornersCoast;
    return 1;
}

// Water on (or off) the two corners each neighbour shares with the hex; 0
// when a neighbour's tile cannot follow.
static int water_at_neighbour_corners(int x, int y, bool remove)
{
    for (int k = 0; k < 6; k++) {
        int nx, ny;
        if (neighbour_xy(x, y, &nx, &ny, k) < 0)
            continue;
        WorldHexCell &n = gWorld[nx][ny];
        // A full water neighbour must first become coast, since it will lose two corners. In
        // direction 0 these are 3 and 4, so 0111111 ends as 0110011.
        if (remove && (n.features & TF_WATER) && !water_to_coast(nx, ny))
            return 0;
        int nd[7];
        unpack_pattern_digits(nd, 7, n.water_pattern);
        if (remove)
            nd[0] = 0;
        nd[kSharedCorners[k][0]] = nd[kSharedCorners[k][1]] = remove ? 0 : 1;
        // When removing, the old coast overlay goes before a new one is chosen; when adding, the
        // two new corners may complete the neighbour's six.
        if (remove)
            remove_overlay_class(&n, TF_COAST);
        else
            water_if_full(n, nd);
        if (!choose_water_tile(nx, ny, nd, remove ? 1 : 0))
            return 0;
    }
    return 1;
}

// The water tool on (or off) the whole hex and its neighbours' shared
// corners; the coast tool on (or off) the hex's centre.
static int water_tool(int x, int y, int tool, int rebuild, bool remove)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    HexUndo undo(x, y);
    WorldHexCell &c = *cp;
    int d[7];
    if (tool == TOOL_WATER) {
        // The water tool writes the whole pattern, 1111111 or 0000000; the coast tool below
        // changes digit 0 and keeps the corners.
        for (int i = 0; i < 7; i++)
            d[i] = remove ? 0 : 1;
    } else {
        // Taking the centre from open water leaves water at the six corners, so the hex is turned
        // into coast before its pattern is read.
        if (remove && (c.features & TF_WATER) && !water_to_coast(x, y))
            return undo.fail();
        unpack_pattern_digits(d, 7, c.water_pattern);
        d[0] = remove ? 0 : 1;
    }
    if (!remove)
        water_if_full(c, d);
    // Removal passes as_overlay 1, which keeps what is left a coast overlay and never a water
    // tile.
    if (!choose_water_tile(x, y, d, remove ? 1 : 0))
        return undo.fail();
    if (tool == TOOL_WATER && !water_at_neighbour_corners(x, y, remove))
        return undo.fail();
    finish(x, y, rebuild);
    return 1;
}

int add_water(int x, int y, int tool, int rebuild) { return water_tool(x, y, tool, rebuild, false); }
int remove_water(int x, int y, int tool, int rebuild) { return water_tool(x, y, tool, rebuild, true); }

// Water on (or off) the vertex's corner of each of its three hexes.
static int coast_vertex(const int *hexes, int num_qual, int rebuild, bool remove)
{
    KAZ_ASSERT(num_qual==3);
    if (num_qual != 3)
        return 0;
    VertexUndo undo(hexes);
    for (int i = 0; i < 3; i++) {
        if (!undo.used[i])
            continue;
        int x = hexes[i] / 100, y = hexes[i] % 100;
        WorldHexCell &c = gWorld[x][y];
        // Open water has no single corner to take away, so it becomes coast first and its other
        // overlays are fitted to the new ground.
        if (remove && (c.features & TF_WATER)) {
            if (!water_to_coast(x, y) || !repattern_hex(x, y))
                return undo.fail();
        }
        int corner = vertex_corner_digit(hexes, x, y);
        if (corner < 1)
            return undo.fail();
        int d[7];
        unpack_pattern_digits(d, 7, c.water_pattern);
        d[corner] = remove ? 0 : 1;
        if (remove)
            d[0] = 0;
        else
            water_if_full(c, d);
        if (!choose_water_tile(x, y, d, remove ? 1 : 0) || (remove && !repattern_hex(x, y)))
            return undo.fail();
    }
    for (int i = 0; i < 3; i++)
        if (undo.used[i])
            finish(hexes[i] / 100, hexes[i] % 100, rebuild);
    return 1;
}

int add_coast_vertex(const int *hexes, int num_qual, int rebuild) { return coast_vertex(hexes, num_qual, rebuild, false); }
int remove_coast_vertex(const int *hexes, int num_qual, int rebuild) { return coast_vertex(hexes, num_qual, rebuild, true); }

// ---- Swamps

int add_swamp(int x, int y, int rebuild)
{
    // Swamps need level ground and a hex that is not open water.
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || cp->elevation_pattern != 0 || cp->water_pattern == 1111111)
        return 0;
    HexUndo undo(x, y);
    WorldHexCell &c = *cp;
    // Here overlays lie on the wooded hex. The woods flag is cleared by hand so that
    // add_swampy_woods tests the combination without it, and the base tile stays as it is.
    if ((c.features & TF_WOODS) && count_overlays(&c) >= 1) {
        remove_overlay_class(&c, TF_WOODS);
        c.features &= ~TF_WOODS;
        if (!add_swampy_woods(x, y, 0))
            return undo.fail();
        finish(x, y, rebuild);
        return 1;
    }
    // Woods without overlays are the base tile, which the swamp tile needs. They come back as a
    // swampy woods overlay.
    if (c.features & TF_WOODS) {
        if (!remove_woods(x, y, 1) || !add_swampy_woods(x, y, 0))
            return undo.fail();
    }
    // choose_swamp_tile picks swamp or clear ground by this flag, so it is set first.
    c.features |= TF_SWAMP;
    if (!has_terrain_effect(c.features) || !choose_swamp_tile(x, y))
        return undo.fail();
    finish(x, y, rebuild);
    return 1;
}

int remove_swamp(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !(cp->features & (TF_SWAMP | TF_SWAMPY_WOODS)))
        return 0;
    HexUndo undo(x, y);
    WorldHexCell &c = *cp;
    // Trees come off, then the swamp, then plain woods return. The order matters: while TF_SWAMP
    // is set, add_woods would plant swampy woods again.
    if (c.features & (TF_WOODS | TF_SWAMPY_WOODS)) {
        if (!remove_woods(x, y, 1))
            return undo.fail();
        // Swampy woods over open ground leave no swamp to remove.
        if ((c.features & TF_SWAMP) && !remove_swamp(x, y, 1))
            return undo.fail();
        if (!add_woods(x, y, 1))
            return undo.fail();
        finish(x, y, rebuild);
        return 1;
    }
    c.features &= ~TF_SWAMP;
    if (!choose_swamp_tile(x, y))
        return undo.fail();
    finish(x, y, rebuild);
    return 1;
}
