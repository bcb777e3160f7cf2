// Victory points, supply sources and map labels of single hexes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/terrain_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_forms.h"
#include "editor/order_of_battle.h"
#include "shell/errors.h"
#include "shell/game_state.h"

static int number_or_zero(const char *text)
{
    int v;
    return read_number_field(text, &v) ? v : 0;
}

// Both source flags are cleared before one is set, so changing the owner moves the source to the
// new side instead of leaving two. Storing with supply_tool 0 removes a source the hex had. The
// cell must not be null.
void store_vp_form(WorldHexCell *cell, const char *vp0, const char *vp1, int owner, int supply_tool)
{
    cell->vp_value[0] = number_or_zero(vp0);
    cell->vp_value[1] = number_or_zero(vp1);
    cell->owner_side = owner;
    cell->supply_source[0] = cell->supply_source[1] = 0;
    if (supply_tool && (owner == 0 || owner == 1))
        cell->supply_source[owner] = 1;
}

// The owner of the hex is left as it is; only the values and the source flags go.
int clear_vp_hex(int x, int y)
{
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return 0;
    WorldHexCell &c = gWorld[x][y];
    c.vp_value[0] = c.vp_value[1] = 0;
    c.supply_source[0] = c.supply_source[1] = 0;
    return 1;
}

// Takes the lowest gap: with 1000, 1001 and 1003 in use it gives 1002, so ids of deleted labels
// come into use again. On failure *id is not written.
int new_label_id(int *id)
{
    for (int v = 1000; v <= 1999; v++) {
        bool used = false;
        for (int i = 0; i < gNumLabels && !used; i++)
            used = gMapLabels[i].id == v;
        if (!used) {
            *id = v;
            return v;
        }
    }
    editor_error_box("All 1000 label ids are in use.");
    return -1;
}

int store_map_label_text(int x, int y, const char *text)
{
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return 0;
    WorldHexCell &c = gWorld[x][y];
    // A hex that already has a label keeps its id and record, and only the text is replaced.
    // Clearing the field and copying one byte less than its size keeps the text terminated,
    // however long the input.
    for (int i = 0; i < gNumLabels; i++)
        if (gMapLabels[i].id == c.label_id && c.label_id != NO_NOTHING) {
            memset(gMapLabels[i].text, 0, sizeof gMapLabels[i].text);
            strncpy(gMapLabels[i].text, text, sizeof gMapLabels[i].text - 1);
            return 1;
        }
    // Reached also when the hex bears an id without a record; it then gets a new one. Both
    // refusals come before anything is changed, so a failure leaves table and hex alone.
    if (gNumLabels >= MAX_MAP_LABELS) {
        editor_error_box("The map holds 1000 labels already.");
        return 0;
    }
    int id;
    if (new_label_id(&id) < 0)
        return 0;
    MapLabel &l = gMapLabels[gNumLabels++];
    l.id = id;
    memset(l.text, 0, sizeof l.text);
    strncpy(l.text, text, sizeof l.text - 1);
    c.label_id = id;
    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    return 1;
}

void remove_label_record(int index)
{
    KAZ_ASSERT(index<gNumLabels);
    if (index < 0 || index >= gNumLabels)
        return;
    // Closes the gap and keeps the order: removing index 2 of 5 moves two records down. Indexes
    // above the removed one are no longer valid, while the ids held by the cells still are.
    memmove(&gMapLabels[index], &gMapLabels[index + 1], sizeof(MapLabel) * (gNumLabels - index - 1));
    gNumLabels--;
}

int delete_map_label(int x, int y)
{
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return 0;
    WorldHexCell &c = gWorld[x][y];
    if (c.label_id == NO_NOTHING)
        return 0;
    int index = -1;
    for (int i = 0; i < gNumLabels && index < 0; i++)
        if (gMapLabels[i].id == c.label_id)
            index = i;
    if (index >= 0)
        remove_label_record(index);
    // Done even when no record was found, so a hex with a dangling id is cleaned up too.
    c.label_id = NO_NOTHING;
    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    return 1;
}

// Overshoot is not carried over: with 72 modifiers, 70 + 5 gives 0 and not 3, and 2 - 5 gives 71.
int step_terrain_mod(int mod, int step)
{
    int m = mod + step;
    if (m >= NUM_TERR_MODS)
        return 0;
    if (m < 0)
        return NUM_TERR_MODS - 1;
    return m;
}

int store_terrain_mod_values(const char *const *texts, int hexnum)
{
    extern int gCurTerrMod;
    if (gCurTerrMod < 0 || gCurTerrMod >= NUM_TERR_MODS)
        return 0;
    // The values belong to the modifier, not to the hex, so storing them affects every hex that
    // bears this number. texts must hold five strings in the order of the array below.
    TerrainMod &m = gTerrMods[gCurTerrMod];
    int32_t *v[5] = {&m.morale, &m.movement, &m.attack_cost, &m.natural_cover, &m.prepared_cover};
    for (int i = 0; i < 5; i++) {
        const char *t = texts[i];
        // Signed decimal; anything else counts as 0.
        char *end = nullptr;
        // Accepted are whole numbers from -999 to 999: "-12" is stored as -12, while "", "12a" and
        // "1000" become 0, the last not being clamped.
        long n = strtol(t, &end, 10);
        *v[i] = (end && end != t && *end == 0 && n > -1000 && n < 1000) ? (int32_t)n : 0;
    }
    int x = hexnum / 100, y = hexnum % 100;
    // A hex number off the grid is no failure: the values are stored, no hex is marked and the
    // result is still 1.
    if (hexnum >= 0 && x < WORLD_COLS && y < WORLD_ROWS)
        gWorld[x][y].terrain_mod = gCurTerrMod;
    return 1;
}

// Only the hex loses its modifier; the values in gTerrMods stay for other hexes.
int clear_terrain_mod(int x, int y)
{
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return 0;
    gWorld[x][y].terrain_mod = NO_NOTHING;
    return 1;
}

void clear_all_terrain_mods()
{
    for (int x = 0; x < WORLD_COLS; x++)
        for (int y = 0; y < WORLD_ROWS; y++)
            gWorld[x][y].terrain_mod = NO_NOTHING;
}
