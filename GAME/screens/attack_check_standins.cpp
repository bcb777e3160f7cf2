// Stand-in: the attack checks until the rules build them. A ranged attack
// on a hex in range and a melee attack on a neighbour go ahead; anything
// else is refused with reason 1.
#include "screens/attack_checks.h"

#include "data/unit_tables.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "shell/sound.h"

int g_withdraw_artillery;
int g_artillery_duel;
int g_fire_at_both;
int g_sighted_weapon;
int g_shot_on_target;

int check_ranged_attack(int unit, int *hex)
{
    if (!is_unit_index(unit))
        return 1;
    int d = hex_distance(gUnitDataTable[unit].hexnum, *hex);
    return d <= weapon_range_of(unit) ? 0 : 11;
}

int check_melee_attack(int unit, int hex, int *steps, int *path, int *charge_cost)
{
    *steps = 0;
    *charge_cost = 0;
    if (!is_unit_index(unit))
        return 1;
    if (hex_distance(gUnitDataTable[unit].hexnum, hex) != 1)
        return 1;
    path[0] = gUnitDataTable[unit].hexnum;
    path[1] = hex;
    *steps = 2;
    return 0;
}

void show_attack_refusal(int reason)
{
    if (reason)
        play_sound(4, 1);
}
