// Small unit and hex queries the computer opponent shares.
#pragma once
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/formula_lookups.h"
#include "rules/hex_occupancy.h"
#include "shell/game_state.h"

inline bool ai_unit_index(int u) { return gUnitDataTable && u >= 0 && u < gNumUnits; }

// On the map: arrived, placed on a hex, neither destroyed nor taken off.
inline bool ai_on_map(int u)
{
    if (!ai_unit_index(u))
        return false;
    const UnitDataRecord &r = gUnitDataTable[u];
    return r.arrival_turn == 0 && r.hexnum >= 0 && r.hexnum <= 9999 && r.state != 3 && r.state != 5;
}

inline int ai_side(int u) { return gUnitDataTable[u].side; }
inline int ai_hex(int u) { return gUnitDataTable[u].hexnum; }
inline int ai_range(int u) { return weapon_range_of(u); }
inline int ai_class(int u) { return unit_class_of(u); }

inline int ai_type_has_formations(int u)
{
    int t = gUnitDataTable[u].unittype_addr;
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return 0;
    return gUnitTypeTable[t].has_formations != 0;
}

// Inside the map given by gMapDesc (columns 0..xsize-1, rows 0..ysize-1).
inline bool ai_in_map(int x, int y)
{
    return x >= 0 && y >= 0 && x < gMapDesc.xsize && y < gMapDesc.ysize && x < WORLD_COLS && y < WORLD_ROWS;
}

inline WorldHexCell *ai_cell(int hex)
{
    if (hex < 0 || hex > 9999)
        return nullptr;
    return &gWorld[hex / 100][hex % 100];
}

// The first unit of a hex, -1 when none.
inline int ai_first_unit(int hex)
{
    const WorldHexCell *c = ai_cell(hex);
    if (!c || c->num_units <= 0)
        return -1;
    int u = c->units[0];
    return ai_unit_index(u) ? u : -1;
}

// 1 when the hex's first unit is of another side than side.
inline int ai_hex_enemy_of(int side, int hex)
{
    int u = ai_first_unit(hex);
    return u >= 0 && gUnitDataTable[u].side != side;
}

// The combined terrain effect of the unit in the hex, as 25 words.
inline const int32_t *ai_effect_words(int u, int hex)
{
    const WorldHexCell *c = ai_cell(hex);
    if (!c)
        return nullptr;
    return reinterpret_cast<const int32_t *>(terrain_effect(&gUnitDataTable[u], c));
}

// The unit may stand in the hex (the stacking test with flag 0).
inline int ai_can_stand(int unit, int hex)
{
    if (!ai_unit_index(unit) || hex < 0 || hex > 9999)
        return 0;
    return CanStackUnitHere(hex / 100, hex % 100, &gUnitDataTable[unit], 0) ? 1 : 0;
}
