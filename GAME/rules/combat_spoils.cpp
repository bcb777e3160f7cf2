// Spoils of war: what the enemy of a unit takes from it in supply and arms.
#include "rules/combat_spoils.h"

#include "board/combat_helpers.h"
#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "rules/formula_lookups.h"

// combat_report fields of the supply captured.
constexpr int CR_SUPPLY_FROM_DEFENDERS = 11;
constexpr int CR_SUPPLY_FROM_ATTACKERS = 12;

int credit_enemy_spoils(int unit, int amount, int supply_flag, int kind, int attacker)
{
    if (!gUnitDataTable || !is_unit_index(unit))
        return 0;
    const UnitDataRecord *u = unit_rec(unit);
    if (u->side != 0 && u->side != 1)
        return 0;
    int other = 1 - u->side;
    const WeaponRecord *w = weapon_of(unit);
    if (supply_flag) {
        // A weapon without a full-supply figure yields no captured supply.
        int s = 0;
        if (w->full_supply > 0)
            s = (int)((long long)w->supply_cost * u->men * amount / w->full_supply);
        gBattleStats.supply_captured[other] += s;
        gBattleInfo.supply[other] += s;
        combat_report[attacker ? CR_SUPPLY_FROM_ATTACKERS : CR_SUPPLY_FROM_DEFENDERS] += s;
    }
    int captured = 0;
    switch (kind) {
    case 2: captured = w->value_10 * (u->men / 2); break;
    case 3: captured = w->value_10 * (u->men / 8); break;
    case 4: captured = w->value_10 * amount; break;
    default: break;
    }
    gBattleStats.weapons_captured[other] += captured;
    return 0;
}
