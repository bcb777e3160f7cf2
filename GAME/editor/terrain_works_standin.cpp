// Stand-in until the editor's terrain operations are built: each work only
// sets or clears its feature bit, without re-patterning the neighbours, and
// the wrecking of fortifications changes nothing.
#include "editor/terrain_works.h"

#include "data/world_grid.h"

static WorldHexCell *cell(int x, int y)
{
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return nullptr;
    return &gWorld[x][y];
}

static int set_bit(int x, int y, int need, int bit, bool on)
{
    WorldHexCell *c = cell(x, y);
    if (!c || (need && !(c->features & need)))
        return 0;
    if (on)
        c->features |= bit;
    else
        c->features &= ~bit;
    return 1;
}

int add_pontoon_bridge(int x, int y, int) { return set_bit(x, y, FEATURE_STREAM, FEATURE_PONTOON_BRIDGE, true); }
int remove_pontoon_bridge(int x, int y, int) { return set_bit(x, y, FEATURE_PONTOON_BRIDGE, FEATURE_PONTOON_BRIDGE, false); }
int add_abatis(int x, int y, int) { return set_bit(x, y, 0, FEATURE_ABATIS, true); }
int remove_abatis(int x, int y, int) { return set_bit(x, y, FEATURE_ABATIS, FEATURE_ABATIS, false); }
int remove_fort(int x, int y, int) { return set_bit(x, y, FEATURE_FORT_16, FEATURE_FORT_16, false); }
int add_ruins(int x, int y, int) { return cell(x, y) ? 1 : 0; }
void wreck_fortifications_in_hex(int) {}
