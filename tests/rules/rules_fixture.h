// A small hand-made battle for the rules tests: terrain tables, unit types,
// weapons, organisations, leaders and a map of clear hexes, built in code.
#pragma once
#include <cstring>
#include <vector>

#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "shell/box_script.h"
#include "shell/game_state.h"

// Feature bits of the fixture and the effect ids they translate to.
constexpr int F_CLEAR = 1;      // effect 1: move 2
constexpr int F_RIVER = 32;     // effect 5: move +3
constexpr int F_ROAD = 256;     // effect 8: crossing along a road costs 1
constexpr int F_WOODS = 32768;  // effect 2: move 3, blocks sight

// Unit types: 0 infantry (class 1, stacking 1, zone, spots 5), 1 cavalry
// (class 3, stacking 2), 2 supply wagon (class 5, stacking 0), 3 artillery
// (class 7, stacking 3, no zone), 4 gunboat (class 11, one formation).
constexpr int T_INFANTRY = 0, T_CAVALRY = 1, T_WAGON = 2, T_ARTILLERY = 3, T_BOAT = 4;

inline TransFxRecord gFixtureTransFx[4] = {
    {F_CLEAR, 1, 1, 0}, {F_RIVER, 5, 5, 0}, {F_ROAD, 8, 8, 0}, {F_WOODS, 2, 2, 1}};
inline UnitTypeRecord gFixtureTypes[5];
inline WeaponRecord gFixtureWeapons[2];

inline void set_effect(int id, int move, int crossing = 0, int org_loss = 0, int health_loss = 0)
{
    for (int c = 0; c < NUM_TERRAIN_UNIT_CLASSES; c++)
        for (int f = 0; f < NUM_FORMATIONS; f++) {
            TerrainEffect &e = gTerrFX[id][c][f];
            memset(&e, 0, sizeof e);
            e.ID = id;
            e.unit_class = c;
            e.formation = f;
            e.move_cost = move;
            e.alt_move_cost = move;
            e.crossing_cost = crossing;
            e.formation_cost = 1;
            e.attack_cost = 1;
            e.crossing_mod_a = org_loss;
            e.crossing_mod_b = health_loss;
            e.dig_in_allowed = e.rest_allowed = 1;
        }
}

inline void set_unit_type(int i, int cls, int allowance, int stacking, int formations, int zone, int spot)
{
    UnitTypeRecord &t = gFixtureTypes[i];
    memset(&t, 0, sizeof t);
    t.id = i + 1;
    t.unit_class = cls;
    t.move_allowance = allowance;
    t.stacking_class = stacking;
    t.has_formations = formations;
    t.zone_of_control = zone;
    t.spot_range = spot;
}

inline std::vector<UnitDataRecord> gFixtureUnits;

// Empty map of clear hexes; no units.
inline void make_fixture_world(int columns, int rows)
{
    install_box_script();
    memset(&GameOptions, 0, sizeof GameOptions);
    CurrentPlayer = 0;
    HumanSide = 0;
    AutoPlay = 0;
    gEditMode = 0;
    gMapDesc.xsize = columns;
    gMapDesc.ysize = rows;
    for (int x = 0; x < WORLD_COLS; x++)
        for (int y = 0; y < WORLD_ROWS; y++) {
            WorldHexCell &c = gWorld[x][y];
            memset(&c, 0, sizeof c);
            c.hexnum = x * 100 + y;
            c.features = F_CLEAR;
            c.terrain_mod = NO_NOTHING;
            c.owner_side = 2;
            c.units[0] = c.units[1] = -1;
        }
    gTransFX = gFixtureTransFx;
    gNumTransFX = 4;
    for (int id = 0; id < NUM_TERRAIN_EFFECT_IDS; id++)
        for (int c = 0; c < NUM_TERRAIN_UNIT_CLASSES; c++)
            for (int f = 0; f < NUM_FORMATIONS; f++)
                gTerrFX[id][c][f].ID = NO_NOTHING;
    set_effect(1, 2);
    set_effect(5, 3);
    set_effect(8, 0, 1);
    set_effect(2, 3);
    set_unit_type(T_INFANTRY, 1, 6, 1, 1, 1, 5);
    set_unit_type(T_CAVALRY, 3, 12, 2, 1, 1, 6);
    set_unit_type(T_WAGON, 5, 6, 0, 0, 0, 2);
    set_unit_type(T_ARTILLERY, 7, 6, 3, 1, 0, 6);
    set_unit_type(T_BOAT, 11, 8, 4, 0, 0, 4);
    gUnitTypeTable = gFixtureTypes;
    gNumUnitTypes = 5;
    memset(gFixtureWeapons, 0, sizeof gFixtureWeapons);
    gFixtureWeapons[0].id = 1;
    gFixtureWeapons[0].range = 1;
    gFixtureWeapons[1].id = 2;
    gFixtureWeapons[1].range = 8;
    gWeaponTable = gFixtureWeapons;
    gNumWeapons = 2;
    gFixtureUnits.clear();
    gFixtureUnits.reserve(KAZ_MAX_UNITS);
    gUnitDataTable = gFixtureUnits.data();
    gNumUnits = 0;
    gOrgTable = nullptr;
    gNumOrgs = 0;
    gLeaderTable = nullptr;
    gNumLeaders = 0;
}

// Adds a unit on the map at (x, y) and into the hex; returns its number.
inline int add_fixture_unit(int side, int type, int x, int y, int move_points = 6)
{
    UnitDataRecord u;
    memset(&u, 0, sizeof u);
    u.unit_id = (int)gFixtureUnits.size() + 1;
    snprintf(u.name, sizeof u.name, "Unit %d", u.unit_id);
    u.unittype_id = type + 1;
    u.unittype_addr = type;
    u.weapon_addr = type == T_ARTILLERY ? 1 : 0;
    u.weapon_id = u.weapon_addr + 1;
    u.leader_addr = -1;
    u.org_addr = -1;
    u.organization = u.health = u.morale = 80;
    u.quality = u.experience = 50;
    u.hexnum = x * 100 + y;
    u.arrx = x;
    u.arry = y;
    u.side = side;
    u.men = u.orig_men = 500;
    u.move_points = move_points;
    u.attached_id = u.attached_addr = NO_NOTHING;
    gFixtureUnits.push_back(u);
    gUnitDataTable = gFixtureUnits.data();
    gNumUnits = (int)gFixtureUnits.size();
    int n = gNumUnits - 1;
    if (x >= 0 && y >= 0) {
        WorldHexCell &c = gWorld[x][y];
        c.units[c.num_units] = n;
        c.unit_ids[c.num_units] = u.unit_id;
        c.num_units++;
    }
    return n;
}
