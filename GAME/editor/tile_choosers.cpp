/*
 * Finds the tile that shows a hex's features, for each kind of terrain, and puts it on the hex as
 * its base tile or as an overlay. The choosers walk the tile table from the start and take the
 * first tile whose keys match the hex's patterns, so table order decides between equals. They read
 * the feature flags and patterns in gWorld, which the caller must have brought up to date, and
 * several store the new pattern once a tile is found. repattern_hex runs them again for the
 * overlays already on a hex. A chooser that fails may leave the hex partly changed, so callers
 * keep a copy.
 */
#include "editor/tile_choosers.h"

#include "data/terrain_tables.h"
#include "data/world_grid.h"
#include "editor/connection_tools.h"
#include "editor/hex_overlays.h"
#include "editor/terrain_patterns.h"
#include "editor/terrain_tools.h"
#include "rules/hex_geometry.h"
#include "shell/game_state.h"

namespace {

constexpr int ROAD_BITS = TF_ROAD | TF_MAJOR_ROAD | TF_SUNKEN_ROAD;

int height_plain(const TileDesc &t, const WorldHexCell &c) { return pattern_matches(t.elevation_key, c.elevation_pattern); }
// Accepts a match by either of the two height comparisons; works and water use this wider test.
int height_either(const TileDesc &t, const WorldHexCell &c)
{
    return height_plain(t, c) || pattern_matches_lowered(t.elevation_key, c.elevation_pattern);
}
int road_any(const TileDesc &t, const WorldHexCell &c) { return any_pattern_matches(t.road_keys, c.road_pattern); }
int water_plain(const TileDesc &t, const WorldHexCell &c) { return pattern_matches(t.water_key, c.water_pattern); }
int stream_fit(const TileDesc &t, const WorldHexCell &c) { return stream_patterns_fit(t.stream_keys, c.stream_pattern, c.features); }
int rail_any(const TileDesc &t, const WorldHexCell &c) { return any_pattern_matches(t.rail_keys, c.rail_pattern); }
int wall_plain(const TileDesc &t, const WorldHexCell &c) { return pattern_matches(t.wall_key, c.wall_pattern); }
int fort_plain(const TileDesc &t, const WorldHexCell &c)
{
    // The side digits also record works on the neighbours. A plain hex beside a fort may hold
    // 0000100, which must not rule out tiles without works.
    if (!(c.features & (TF_FORT | TF_RUINS)))
        return 1;
    return pattern_matches(t.fort_key, c.fort_pattern);
}

int effect_with(const WorldHexCell &c, int bit) { return has_terrain_effect(set_flag_bit(c.features, bit)); }

// Base mode keeps the ground: a base tile of the present base tile's class.
int base_class_of(const WorldHexCell &c)
{
    const TileDesc *b = base_tile_of(&c);
    // 0 means that there is no base tile; the road and line choosers then accept a base tile of
    // any class.
    return b ? b->features : 0;
}

// had_woods: the hex held woods when the chooser began (its woods overlay
// may have been taken off by the caller to be chosen again here).
int woods_on_top(int x, int y, int result, int max_overlays, bool had_woods)
{
    WorldHexCell &c = gWorld[x][y];
    if (!result || !had_woods)
        return result;
    // At the limit the woods are not put back and the chooser still succeeds. A limit of 0 means
    // none.
    if (max_overlays && count_overlays(&c) >= max_overlays)
        return result;
    // remove_woods does nothing without the flag, so it is set first. Taking off any woods still
    // there lets add_woods choose afresh for the changed hex.
    c.features |= TF_WOODS;
    remove_woods(x, y, 0);
    return add_woods(x, y, 0);
}

// The linear choosers' common walk. Returns the tile index or -1.
template <typename Fit>
int first_tile(const WorldHexCell &c, Fit fit)
{
    // Without a tile table the loop does not start and the answer is -1, which place() turns into
    // a failure.
    for (int t = 0; gTileDesc && t < gNumTiles; t++)
        if (tile_fits_variant(&gTileDesc[t], &c) && fit(gTileDesc[t]))
            return t;
    return -1;
}

int place(WorldHexCell &c, int t, bool overlay)
{
    if (t < 0)
        return 0;
    if (overlay)
        return insert_overlay(&c, 0, t);
    set_base_tile(&c, t);
    return 1;
}

}  // namespace

// Common to forts and ruins. A target with centre digit 0 means no works: the overlay goes and
// that counts as success. The target is not stored here; add_works writes it to the hex
// beforehand.
static int choose_works_tile(int x, int y, int target, int cls)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    WorldHexCell &c = *cp;
    if (pattern_digit_at(target, 0) == 0) {
        remove_overlay_class(&c, cls);
        return 1;
    }
    if (!effect_with(c, cls))
        return 0;
    int t = first_tile(c, [&](const TileDesc &tile) {
        return tile.features == cls && tile.overlay && height_either(tile, c) && road_any(tile, c) &&
               pattern_matches(tile.fort_key, target);
    });
    return place(c, t, true);
}

int choose_fort_tile(int x, int y, int target) { return choose_works_tile(x, y, target, TF_FORT); }
int choose_ruins_tile(int x, int y, int target) { return choose_works_tile(x, y, target, TF_RUINS); }

// Chooses by the whole pattern: 1111111 is a water base tile, 0000000 dry ground, and anything
// between, such as 0110000, a coast overlay. With as_overlay set, 1111111 is coast as well.
int choose_water_tile(int x, int y, const int *digits, int as_overlay)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    WorldHexCell &c = *cp;
    int target = pack7(digits);
    bool all_one = target == 1111111 && !as_overlay;
    bool all_zero = target == 0;
    int cls = all_one ? TF_WATER : all_zero ? TF_CLEAR : TF_COAST;
    if (!all_zero && !effect_with(c, cls))
        return 0;
    if (all_zero) {
        remove_overlay_class(&c, TF_COAST);
        c.water_pattern = 0;
        // Only a water hex needs new ground; any other keeps its base tile.
        if (base_class_of(c) != TF_WATER && base_tile_of(&c)) {
            derive_features(&c);
            return 1;
        }
    }
    int t = first_tile(c, [&](const TileDesc &tile) {
        // Dry ground needs a clear base tile; otherwise the class must be the chosen one, as an
        // overlay for coast and as a base tile for water.
        if (all_zero ? (tile.overlay || tile.features != TF_CLEAR) : tile.features != cls)
            return false;
        if (!all_zero && (tile.overlay != 0) != (cls == TF_COAST))
            return false;
        // The new tile has to suit the roads, streams, rails and walls already on the hex. The
        // water key is compared with the target, because the hex still holds its old water
        // pattern.
        return height_either(tile, c) && road_any(tile, c) && stream_fit(tile, c) && rail_any(tile, c) &&
               wall_plain(tile, c) && (all_zero || pattern_matches(tile.water_key, target));
    });
    if (t < 0)
        return 0;
    if (cls == TF_COAST) {
        if (!insert_overlay(&c, 0, t))
            return 0;
    } else {
        // Full water and dry ground have no shoreline, so a coast overlay left from before goes.
        remove_overlay_class(&c, TF_COAST);
        set_base_tile(&c, t);
    }
    c.water_pattern = target;
    return 1;
}

int choose_city_tile(int x, int y, const int *digits)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    WorldHexCell &c = *cp;
    // The flag decides the search: town tiles with it, clear ground without it. The caller
    // therefore sets or clears TF_CITY first.
    bool city = (c.features & TF_CITY) != 0;
    int t = first_tile(c, [&](const TileDesc &tile) {
        if (tile.overlay || (city ? tile.features != TF_CITY : tile.features == TF_CITY))
            return false;
        if (!city && tile.features != TF_CLEAR)
            return false;
        // Roads are compared with the new digits, since the hex's own road pattern is replaced
        // only after a tile is found.
        return any_pattern_matches_digits(tile.road_keys, digits) && height_plain(tile, c) && water_plain(tile, c);
    });
    if (t < 0)
        return 0;
    set_base_tile(&c, t);
    c.road_pattern = pack7(digits);
    return 1;
}

int choose_knoll_tile(int x, int y, int pattern)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    WorldHexCell &c = *cp;
    int t = first_tile(c, [&](const TileDesc &tile) {
        // For knoll tiles the table's reserved field holds the pattern. The hex has no knoll
        // pattern of its own to update.
        return tile.features == TF_ROCKY_KNOLL && tile.overlay && pattern_matches(tile.reserved, pattern);
    });
    return place(c, t, true);
}

int choose_abatis_tile(int x, int y)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    int t = first_tile(*cp, [&](const TileDesc &tile) { return tile.features == TF_ABATIS && tile.overlay; });
    return place(*cp, t, true);
}

int choose_pontoon_tile(int x, int y)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    WorldHexCell &c = *cp;
    int t = first_tile(c, [&](const TileDesc &tile) {
        // The bridge tile must follow the course of the hex's stream.
        return tile.features == TF_PONTOON && tile.overlay && stream_fit(tile, c);
    });
    return place(c, t, true);
}

int choose_road_tile(int x, int y, const int *digits_in)
{
    WorldHexCell *cp = map_cell(x, y);
    // Off the map there is nothing to change, so this counts as success, unlike in the choosers
    // above.
    if (!cp)
        return 1;
    WorldHexCell &c = *cp;
    if (!has_terrain_effect(c.features))
        return 0;
    // Noted before the flags and tiles change, since the woods have to be put back at the end.
    bool had_woods = (c.features & TF_WOODS) != 0;
    int digits[7];
    for (int i = 0; i < 7; i++)
        digits[i] = digits_in[i];
    // Without a side the road is gone: centre digit and road bits are cleared and a base tile of
    // the same class is chosen. With a side left, a road overlay is chosen instead.
    bool base_mode = no_side_set(digits);
    if (base_mode) {
        digits[0] = 0;
        c.features = clear_road_bits(c.features);
    }
    int base_cls = base_class_of(c);
    bool has_road = hex_has_road(-1, x, y) != 0;
    int t = first_tile(c, [&](const TileDesc &tile) {
        if (base_mode) {
            // Keeps the kind of ground, so that a hex losing its road does not change class as
            // well.
            if (tile.overlay || (base_cls && tile.features != base_cls))
                return false;
        } else if (!tile.overlay || !(tile.features & ROAD_BITS) || !has_road) {
            return false;
        }
        return height_plain(tile, c) && water_plain(tile, c) && wall_plain(tile, c) && fort_plain(tile, c) &&
               stream_fit(tile, c) && any_pattern_matches_digits(tile.road_keys, digits);
    });
    if (t < 0)
        return 0;
    if (base_mode) {
        // The road overlays go only after a base tile has been found.
        remove_road_overlays(&c);
        set_base_tile(&c, t);
    } else if (!insert_overlay(&c, 0, t)) {
        return 0;
    }
    c.road_pattern = pack7(digits);
    return woods_on_top(x, y, 1, 0, had_woods);
}

int choose_city_road_tile(int x, int y, const int *digits_in)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 1;
    WorldHexCell &c = *cp;
    int digits[7];
    for (int i = 0; i < 7; i++)
        digits[i] = digits_in[i];
    // Roads in towns use their own digits: 5 at the centre and 3 on a side that leads to another
    // town. With a town in direction 0, 1100100 is looked up as 5300100. The hex keeps its plain
    // pattern, as the result is not stored.
    if (digits[0] != 0)
        digits[0] = 5;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        if (digits[d + 1] == 1 && neighbour_xy(x, y, &nx, &ny, d) >= 0 && (gWorld[nx][ny].features & TF_CITY))
            digits[d + 1] = 3;
    }
    int t = first_tile(c, [&](const TileDesc &tile) {
        return tile.features == TF_ROAD && tile.overlay && water_plain(tile, c) && fort_plain(tile, c) &&
               stream_fit(tile, c) && any_pattern_matches_digits(tile.road_keys, digits);
    });
    return place(c, t, true);
}

// Walls, rivers and unfinished rails: overlay, or base mode with no side.
static int choose_linear(int x, int y, const int *digits_in, int cls, int32_t WorldHexCell::*field,
                         bool (*fit)(const TileDesc &, const WorldHexCell &, const int *), int woods_limit,
                         bool has_base_mode)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 1;
    WorldHexCell &c = *cp;
    bool had_woods = (c.features & TF_WOODS) != 0;
    int digits[7];
    for (int i = 0; i < 7; i++)
        digits[i] = digits_in[i];
    if (no_side_set(digits)) {
        // No side left: the family's bit and overlays go. Walls, rivers and
        // unfinished rails then take the first base tile of the hex's
        // ground that fits what the hex keeps; streams and rails keep it.
        digits[0] = 0;
        // Flag, overlay and pattern are cleared before the search, so the base tile is judged
        // against what remains on the hex.
        c.features &= ~cls;
        remove_overlay_class(&c, cls);
        c.*field = pack7(digits);
        if (has_base_mode) {
            int base_cls = base_class_of(c);
            int t = first_tile(c, [&](const TileDesc &tile) {
                return !tile.overlay && (!base_cls || tile.features == base_cls) && fit(tile, c, digits);
            });
            if (t < 0)
                return 0;
            set_base_tile(&c, t);
        }
        return woods_on_top(x, y, 1, woods_limit, had_woods);
    }
    if (!effect_with(c, cls))
        return 0;
    // The fit gets the new digits separately, because the hex's field still holds the old ones
    // until the overlay is in place.
    int t = first_tile(c, [&](const TileDesc &tile) {
        return tile.features == cls && tile.overlay && fit(tile, c, digits);
    });
    if (t < 0 || !insert_overlay(&c, 0, t))
        return 0;
    c.*field = pack7(digits);
    return woods_on_top(x, y, 1, woods_limit, had_woods);
}

static bool wall_fit(const TileDesc &t, const WorldHexCell &c, const int *d)
{
    // The wall key is tested against the new digits; the other keys are tested against the
    // patterns stored in the hex.
    return digits_match_pattern(d, t.wall_key) && height_plain(t, c) && road_any(t, c) && stream_fit(t, c) &&
           rail_any(t, c) && water_plain(t, c);
}
static bool stream_fit_tile(const TileDesc &t, const WorldHexCell &c, const int *d)
{
    return any_pattern_matches_digits(t.stream_keys, d) && height_plain(t, c) && water_plain(t, c);
}
static bool river_fit(const TileDesc &t, const WorldHexCell &c, const int *d)
{
    // The river flag is added for the test because a hex that is just getting its river may not
    // carry it yet.
    return stream_patterns_fit(t.stream_keys, pack7(d), c.features | TF_RIVER) &&
           any_pattern_matches_digits(t.stream_keys, d) && height_plain(t, c);
}
static bool rail_fit(const TileDesc &t, const WorldHexCell &c, const int *d)
{
    return any_pattern_matches_digits(t.rail_keys, d) && height_plain(t, c) && water_plain(t, c) &&
           road_any(t, c) && stream_fit(t, c);
}
static bool unrail_fit(const TileDesc &t, const WorldHexCell &c, const int *d)
{
    return any_pattern_matches_digits(t.rail_keys, d) && height_plain(t, c) && stream_fit(t, c) && road_any(t, c);
}

int choose_wall_tile(int x, int y, const int *d)
{
    return choose_linear(x, y, d, TF_WALL, &WorldHexCell::wall_pattern, wall_fit, 2, true);
}
int choose_stream_tile(int x, int y, const int *d)
{
    return choose_linear(x, y, d, TF_STREAM, &WorldHexCell::stream_pattern, stream_fit_tile, 2, false);
}
int choose_river_tile(int x, int y, const int *d)
{
    // Rivers and streams share stream_pattern, just as both kinds of rail share rail_pattern, so
    // choosing one overwrites the digits of the other.
    return choose_linear(x, y, d, TF_RIVER, &WorldHexCell::stream_pattern, river_fit, 2, true);
}
int choose_rail_tile(int x, int y, const int *d)
{
    return choose_linear(x, y, d, TF_RAIL, &WorldHexCell::rail_pattern, rail_fit, 2, false);
}
int choose_unfinished_rail_tile(int x, int y, const int *d)
{
    return choose_linear(x, y, d, TF_UNFINISHED_RAIL, &WorldHexCell::rail_pattern, unrail_fit, 2, true);
}

int choose_swamp_tile(int x, int y)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    WorldHexCell &c = *cp;
    bool swamp = (c.features & TF_SWAMP) != 0;
    int t = first_tile(c, [&](const TileDesc &tile) {
        if (tile.overlay)
            return false;
        // The caller sets or clears TF_SWAMP first; it decides between swamp and clear ground.
        if (swamp ? tile.features != TF_SWAMP : tile.features != TF_CLEAR)
            return false;
        return height_plain(tile, c) && water_plain(tile, c);
    });
    if (t < 0)
        return 0;
    set_base_tile(&c, t);
    if (swamp)
        c.features |= TF_SWAMP;
    // Woods are chosen again for the new ground, where add_woods plants swampy woods if it is now
    // swamp. With two or more overlays they are left alone.
    if ((c.features & TF_WOODS) && count_overlays(&c) < 2) {
        remove_woods(x, y, 0);
        c.features &= ~TF_WOODS;
        return add_woods(x, y, 0);
    }
    return 1;
}

int repattern_hex(int x, int y)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    WorldHexCell &c = *cp;
    if (count_overlays(&c) == 0)
        return 1;
    // The loop works from this copy, because the overlays are cleared from the cell and then added
    // back one by one. On failure the cell is not restored from it; that is left to the caller's
    // undo.
    WorldHexCell old = c;
    clear_overlays(&c);
    derive_features(&c);
    // The old classes stay in the flags while each family is chosen again.
    c.features = old.features;
    for (int k = 0; k < 4; k++) {
        const TileDesc *t = overlay_tile_of(&old, k);
        if (!t)
            continue;
        int d[7];
        int ok = 1;
        // A chooser may clear flags, for example when a road has no side left, so the old classes
        // are put back before the next one runs.
        c.features |= old.features;
        switch (t->features) {
        case TF_ROAD:
        case TF_MAJOR_ROAD:
        case TF_SUNKEN_ROAD:
            unpack_pattern_digits(d, 7, c.road_pattern);
            // Centre digit 5 marks a road tile made for towns, and such a tile is replaced by
            // another of that kind.
            if (t->features == TF_ROAD && pattern_digit_at(t->road_keys[0], 0) == 5)
                ok = choose_city_road_tile(x, y, d);
            else
                ok = choose_road_tile(x, y, d);
            break;
        case TF_COAST:
            unpack_pattern_digits(d, 7, c.water_pattern);
            // as_overlay is 1 because this tile was an overlay: even 1111111 must come back as
            // coast and not as a water base tile.
            ok = choose_water_tile(x, y, d, 1);
            break;
        case TF_RIVER:
            unpack_pattern_digits(d, 7, c.stream_pattern);
            ok = choose_river_tile(x, y, d);
            break;
        case TF_STREAM:
            unpack_pattern_digits(d, 7, c.stream_pattern);
            // In a town the stream's centre digit is 5, so 1100100 is looked up as 5100100.
            // choose_stream_tile also stores it, and remove_city turns it back. Rails do the same
            // with 3.
            if (c.features & TF_CITY)
                d[0] = 5;
            ok = choose_stream_tile(x, y, d);
            break;
        case TF_UNFINISHED_RAIL:
            unpack_pattern_digits(d, 7, c.rail_pattern);
            ok = choose_unfinished_rail_tile(x, y, d);
            break;
        case TF_RAIL:
            unpack_pattern_digits(d, 7, c.rail_pattern);
            if (c.features & TF_CITY)
                d[0] = 3;
            ok = choose_rail_tile(x, y, d);
            break;
        case TF_WALL:
            unpack_pattern_digits(d, 7, c.wall_pattern);
            ok = choose_wall_tile(x, y, d);
            break;
        case TF_PONTOON: ok = choose_pontoon_tile(x, y); break;
        case TF_WOODS: ok = add_woods(x, y, 0); break;
        case TF_RUINS: ok = choose_ruins_tile(x, y, c.fort_pattern); break;
        case TF_FORT: ok = choose_fort_tile(x, y, c.fort_pattern); break;
        case TF_ABATIS: ok = choose_abatis_tile(x, y); break;
        default:
            // Classes without a chooser (knolls, swampy woods) keep their tile.
            ok = insert_overlay(&c, 0, find_tile_index(t->id));
            break;
        }
        if (!ok)
            return 0;
    }
    // The loop held the old classes in the flags, so they are worked out again now that the tiles
    // are in place.
    derive_features(&c);
    return 1;
}
