// Record lookups shared by the combat formulas: a unit's type, weapon, own
// leader and hex cell, each checked so that a unit with a missing link reads
// a neutral record instead of memory outside the tables.
#pragma once
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"

inline bool is_unit_index(int unit) { return unit >= 0 && unit < gNumUnits; }

inline UnitDataRecord *unit_rec(int unit) { return &gUnitDataTable[unit]; }

// Unit class of the unit's type; 0 when the type link is broken.
inline int unit_class_of(int unit)
{
    int t = gUnitDataTable[unit].unittype_addr;
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return 0;
    return gUnitTypeTable[t].unit_class;
}

// The unit's weapon; an all-zero record when the link is broken.
inline const WeaponRecord *weapon_of(int unit)
{
    static const WeaponRecord none = {};
    int w = gUnitDataTable[unit].weapon_addr;
    if (!gWeaponTable || w < 0 || w >= gNumWeapons)
        return &none;
    return &gWeaponTable[w];
}

inline int weapon_range_of(int unit) { return weapon_of(unit)->range; }

// The unit's own leader record, or null for a unit without a leader.
inline LeaderRecord *own_leader_of(int unit)
{
    int l = gUnitDataTable[unit].leader_addr;
    if (!gLeaderTable || l < 0 || l >= gNumLeaders)
        return nullptr;
    return &gLeaderTable[l];
}

// Ratings of a missing leader: the middle of the 1..99 scale.
constexpr int NO_LEADER_RATING = 50;

inline int own_leader_loyalty(int unit)
{
    const LeaderRecord *l = own_leader_of(unit);
    return l ? l->loyalty : NO_LEADER_RATING;
}
inline int own_leader_influence(int unit)
{
    const LeaderRecord *l = own_leader_of(unit);
    return l ? l->influence : NO_LEADER_RATING;
}
inline int own_leader_org_rating(int unit)
{
    const LeaderRecord *l = own_leader_of(unit);
    return l ? l->leader_org_rating : NO_LEADER_RATING;
}

// The grid cell of a hex number; null outside the grid.
inline WorldHexCell *cell_of_hex(int hexnum)
{
    if (hexnum < 0)
        return nullptr;
    int x = hexnum / 100, y = hexnum % 100;
    if (x >= WORLD_COLS || y >= WORLD_ROWS)
        return nullptr;
    return &gWorld[x][y];
}

inline int hex_height(int hexnum)
{
    const WorldHexCell *c = cell_of_hex(hexnum);
    return c ? c->height : 0;
}
