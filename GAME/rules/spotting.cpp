/*
 * Keeps the spotted flag of the units, which tells whether the other side sees them, and answers
 * from it which units may be shown. A full pass for a side clears the flags of its enemies, then
 * marks those in range of its units and, with the LOS option on, in their line of sight. Two
 * narrower updates serve a single unit: one marks the enemies it newly sees, the other settles
 * whether it is seen itself. Enemies with a positive arrival_turn are passed over in these
 * searches.
 */
#include "rules/spotting.h"

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "rules/hex_geometry.h"
#include "rules/line_of_sight.h"
#include "rules/retreat_rout.h"
#include "rules/rules_services.h"
#include "shell/game_state.h"
#include "shell/sound.h"

static bool on_map(const UnitDataRecord &u)
{
    return u.arrival_turn <= 0;
}

// The halving rounds down: a range of 5 becomes 2 in state 2, and 1 becomes 0. A unit without a
// valid type gets range 0.
int unit_spot_range(int unit)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    int range = gUnitTypeTable && u.unittype_addr >= 0 && u.unittype_addr < gNumUnitTypes
                    ? gUnitTypeTable[u.unittype_addr].spot_range
                    : 0;
    return u.state == 2 ? range / 2 : range;
}

void update_spotting(int side)
{
    if (GameOptions.FOW == 0) {
        for (int i = 0; i < gNumUnits; i++)
            gUnitDataTable[i].spotted = 1;
        return;
    }
    // Returns before any flag is cleared, so neither range nor line of sight limits what this side
    // sees.
    if (AutoPlay && side != HumanSide) {
        for (int i = 0; i < gNumUnits; i++)
            if (gUnitDataTable[i].side == HumanSide)
                gUnitDataTable[i].spotted = 1;
        return;
    }
    // Only the enemy's flags are reset; those of side's own units belong to the other side's view.
    // This is why update_all_spotting can run both passes in turn without the second undoing the
    // first.
    for (int i = 0; i < gNumUnits; i++)
        if (gUnitDataTable[i].side != side)
            gUnitDataTable[i].spotted = 0;
    for (int u = 0; u < gNumUnits; u++) {
        const UnitDataRecord &spotter = gUnitDataTable[u];
        if (spotter.side != side || !on_map(spotter))
            continue;
        music_refill();
        int range = unit_spot_range(u);
        for (int e = 0; e < gNumUnits; e++) {
            UnitDataRecord &enemy = gUnitDataTable[e];
            if (enemy.side == side || !on_map(enemy) || enemy.spotted)
                continue;
            if (hex_distance(spotter.hexnum, enemy.hexnum) > range)
                continue;
            if (GameOptions.LOS && !has_los(u, enemy.hexnum))
                continue;
            enemy.spotted = 1;
        }
    }
}

void update_all_spotting()
{
    update_spotting(0);
    update_spotting(1);
}

// Only adds marks, so 1 means that an enemy unseen before this call is now seen.
int spot_from_unit(int unit)
{
    const UnitDataRecord &spotter = gUnitDataTable[unit];
    int range = unit_spot_range(unit);
    int found = 0;
    for (int e = 0; e < gNumUnits; e++) {
        UnitDataRecord &enemy = gUnitDataTable[e];
        if (enemy.side == spotter.side || !on_map(enemy) || enemy.spotted)
            continue;
        if (hex_distance(spotter.hexnum, enemy.hexnum) > range)
            continue;
        if (GameOptions.LOS && !has_los(e, spotter.hexnum))
            continue;
        enemy.spotted = 1;
        found = 1;
    }
    return found;
}

void update_unit_spotted(int unit)
{
    // During a retreat or flight the flag keeps the value it had.
    if (gRetreatFleeResult)
        return;
    UnitDataRecord &u = gUnitDataTable[unit];
    u.spotted = 0;
    if (GameOptions.FOW == 0) {
        u.spotted = 1;
        return;
    }
    for (int e = 0; e < gNumUnits; e++) {
        const UnitDataRecord &enemy = gUnitDataTable[e];
        if (enemy.side == u.side || !on_map(enemy))
            continue;
        if (hex_distance(enemy.hexnum, u.hexnum) > unit_spot_range(e))
            continue;
        if (!GameOptions.LOS || has_los(e, u.hexnum)) {
            u.spotted = 1;
            return;
        }
    }
}

int unit_is_visible(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (GameOptions.FOW == 0 || u.spotted)
        return 1;
    // While the computer (or the peer) plays, the human side's view counts.
    if (AutoPlay >= 1)
        return u.side == HumanSide ? 1 : 0;
    return u.side == CurrentPlayer ? 1 : 0;
}
