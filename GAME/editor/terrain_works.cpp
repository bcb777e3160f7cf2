// Forts, ruins, abatis, pontoon bridges and rocky knolls: the editor's tools
// for them and the works that the rules and the computer opponent call.
#include "editor/terrain_works.h"

#include "data/world_grid.h"
#include "editor/hex_overlays.h"
#include "editor/terrain_patterns.h"
#include "editor/terrain_tools.h"
#include "editor/tile_choosers.h"
#include "rules/hex_geometry.h"
#include "shell/game_state.h"
#include "shell/trace_log.h"

static void finish(int x, int y, int rebuild)
{
    if (rebuild)
        rebuild_hex_and_neighbours(x, y);
}

// Fits a neighbour's fort or ruins to its changed side digits. A hex without works has nothing to
// fit and counts as success.
static int rechoose_works(int x, int y)
{
    WorldHexCell &c = gWorld[x][y];
    if (c.features & TF_FORT)
        return choose_fort_tile(x, y, c.fort_pattern);
    if (c.features & TF_RUINS)
        return choose_ruins_tile(x, y, c.fort_pattern);
    return 1;
}

// Builds a fort (kind 1) or ruins (kind 2); kind is also the centre digit of the pattern. Forts
// and ruins join up with each other, so both count as neighbours.
static int add_works(int x, int y, int kind, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return 0;
    HexUndo undo(x, y);
    WorldHexCell &c = *cp;
    int d[7];
    unpack_pattern_digits(d, 7, c.fort_pattern);
    d[0] = kind;
    for (int k = 0; k < 6; k++) {
        int nx, ny;
        // A fort with works in directions 0 and 3 gets 1100100.
        if (neighbour_xy(x, y, &nx, &ny, k) >= 0 && (gWorld[nx][ny].features & (TF_FORT | TF_RUINS)))
            d[k + 1] = 1;
    }
    c.fort_pattern = pack7(d);
    int ok = kind == 1 ? choose_fort_tile(x, y, c.fort_pattern) : choose_ruins_tile(x, y, c.fort_pattern);
    if (!ok)
        return undo.fail();
    for (int k = 0; k < 6; k++) {
        int nx, ny;
        if (neighbour_xy(x, y, &nx, &ny, k) < 0)
            continue;
        WorldHexCell &n = gWorld[nx][ny];
        // The side is recorded even where the neighbour has no works, so the digit is there if
        // some are built later. A neighbour whose centre digit is 0 needs no new tile. For
        // direction 0 a lone fort's 1000000 becomes 1000100.
        n.fort_pattern = with_digit(n.fort_pattern, opposite_side_digit(k + 1), 1);
        if (pattern_digit_at(n.fort_pattern, 0) != 0 && !rechoose_works(nx, ny))
            return undo.fail();
    }
    finish(x, y, rebuild);
    return 1;
}

int add_fort(int x, int y, int rebuild) { return add_works(x, y, 1, rebuild); }
int add_ruins(int x, int y, int rebuild) { return add_works(x, y, 2, rebuild); }

// Takes away a fort or ruins alike, which is why remove_ruins calls it too.
int remove_fort(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !(cp->features & (TF_FORT | TF_RUINS)))
        return 0;
    HexUndo undo(x, y);
    WorldHexCell &c = *cp;
    // The centre digit alone is cleared. The side digits still tell which neighbours have works.
    c.fort_pattern = with_digit(c.fort_pattern, 0, 0);
    remove_overlay_class(&c, TF_FORT);
    remove_overlay_class(&c, TF_RUINS);
    c.features &= ~(TF_FORT | TF_RUINS);
    for (int k = 0; k < 6; k++) {
        int nx, ny;
        if (neighbour_xy(x, y, &nx, &ny, k) < 0)
            continue;
        WorldHexCell &n = gWorld[nx][ny];
        n.fort_pattern = with_digit(n.fort_pattern, opposite_side_digit(k + 1), 0);
        if (!rechoose_works(nx, ny))
            return undo.fail();
    }
    finish(x, y, rebuild);
    return 1;
}

int remove_ruins(int x, int y, int rebuild) { return remove_fort(x, y, rebuild); }

// Turns a fort into ruins and clears abatis. Ruins already there stay as they are.
void wreck_fortifications_in_hex(int hexnum)
{
    int x, y;
    hexnum_to_arr(hexnum, &x, &y);
    WorldHexCell *cp = map_cell(x, y);
    if (!cp)
        return;
    if (cp->features & TF_FORT) {
        // remove_fort has finished by the time add_ruins can fail, so its own undo no longer
        // helps; this copy covers both steps.
        HexUndo undo(x, y);
        if (!remove_fort(x, y, 1) || !add_ruins(x, y, 1)) {
            // No ruins tile fits: the fort stands rather than end the battle.
            undo.fail();
            // remove_fort has already redrawn the hexes without the fort, so the restored cells
            // need drawing again.
            rebuild_hex_and_neighbours(x, y);
            trace_log(LOG_TRACE, "Fort in hex %d kept: no ruins tile fits", hexnum);
        }
    }
    // The flags are read afresh from the map cell, and abatis go whether or not the fort was kept.
    if (cp->features & TF_ABATIS) {
        if (!remove_abatis(x, y, 1))
            trace_log(LOG_TRACE, "Abatis in hex %d could not be removed", hexnum);
    }
}

int add_abatis(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !has_terrain_effect(set_flag_bit(cp->features, TF_ABATIS)))
        return 0;
    HexUndo undo(x, y);
    cp->features |= TF_ABATIS;
    if (!choose_abatis_tile(x, y))
        return undo.fail();
    finish(x, y, rebuild);
    return 1;
}

// Needs no undo: nothing after the first test can make it fail, and neighbours are not touched.
int remove_abatis(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !(cp->features & TF_ABATIS))
        return 0;
    cp->features &= ~TF_ABATIS;
    remove_overlay_class(cp, TF_ABATIS);
    finish(x, y, rebuild);
    return 1;
}

int add_pontoon_bridge(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !has_terrain_effect(set_flag_bit(cp->features, TF_PONTOON)))
        return 0;
    HexUndo undo(x, y);
    cp->features |= TF_PONTOON;
    // The bridge is fitted to the stream first; then the hex's overlays are chosen again with the
    // bridge among them.
    if (!choose_pontoon_tile(x, y) || !repattern_hex(x, y))
        return undo.fail();
    finish(x, y, rebuild);
    return 1;
}

int remove_pontoon_bridge(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !(cp->features & TF_PONTOON))
        return 0;
    HexUndo undo(x, y);
    // Flag and overlay must go before repattern_hex, which carries over the flags and overlays it
    // finds.
    cp->features &= ~TF_PONTOON;
    remove_overlay_class(cp, TF_PONTOON);
    if (!repattern_hex(x, y))
        return undo.fail();
    finish(x, y, rebuild);
    return 1;
}

int add_rocky_knoll(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !has_terrain_effect(set_flag_bit(cp->features, TF_ROCKY_KNOLL)))
        return 0;
    HexUndo undo(x, y);
    // The first use on a hex makes a single knoll. A second use turns it into a top and lays a rim
    // on the neighbours.
    bool had = (cp->features & TF_ROCKY_KNOLL) != 0;
    cp->features |= TF_ROCKY_KNOLL;
    if (!had) {
        if (!choose_knoll_tile(x, y, KNOLL_SINGLE))
            return undo.fail();
    } else {
        if (!choose_knoll_tile(x, y, KNOLL_TOP))
            return undo.fail();
        for (int k = 0; k < 6; k++) {
            int nx, ny;
            if (neighbour_xy(x, y, &nx, &ny, k) < 0)
                continue;
            WorldHexCell &n = gWorld[nx][ny];
            // Neighbours that already have a knoll keep it, and those whose terrain cannot take
            // one are left out without failing the tool.
            if ((n.features & TF_ROCKY_KNOLL) || !has_terrain_effect(set_flag_bit(n.features, TF_ROCKY_KNOLL)))
                continue;
            if (!choose_knoll_tile(nx, ny, kKnollRim[k]))
                return undo.fail();
        }
    }
    finish(x, y, rebuild);
    return 1;
}

// Clears this hex alone; rim tiles on the neighbours stay.
int remove_rocky_knoll(int x, int y, int rebuild)
{
    WorldHexCell *cp = map_cell(x, y);
    if (!cp || !(cp->features & TF_ROCKY_KNOLL))
        return 0;
    cp->features &= ~TF_ROCKY_KNOLL;
    remove_overlay_class(cp, TF_ROCKY_KNOLL);
    finish(x, y, rebuild);
    return 1;
}
