// Stand-in: least forms of rules operations that are not built yet (the
// attack orders, the rest and dig-in tests, the path reach helpers, the
// charge button). The file goes when the rules define them.
#include "ai/ai_rules_standins.h"

#include "ai/ai_hexes.h"
#include "ai/ai_units.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/order_bus.h"


static int step_cost(int unit, int from, int to, int alternative)
{
    const TerrainEffect *e = hex_move_effect(&gUnitDataTable[unit], &gWorld[to / 100][to % 100],
                                             &gWorld[from / 100][from % 100], 0);
    int c = alternative ? e->alt_move_cost : e->move_cost;
    return c == 0 ? e->attack_cost : c;
}

int farthest_path_hex_in_reach(int unit, const int *path, int count, int alternative)
{
    if (!ai_unit_index(unit))
        return NO_NOTHING;
    if (count <= 0)
        return ai_hex(unit);
    if (count == 1)
        return path[0];
    int points = gUnitDataTable[unit].move_points, last = -1;
    for (int i = 0; i + 1 < count; i++) {
        int c = step_cost(unit, path[i], path[i + 1], alternative);
        points -= c;
        if (points < 0 || c < 1)
            break;
        last = i + 1;
    }
    if (last < 0)
        return ai_hex(unit);
    while (last > 0 && path[last] != ai_hex(unit) &&
           !CanStackUnitHere(path[last] / 100, path[last] % 100, &gUnitDataTable[unit], alternative))
        last--;
    return path[last];
}

int farthest_path_hex_with_reserve(int unit, const int *path, int count)
{
    if (!ai_unit_index(unit) || count <= 0)
        return count > 0 ? path[0] : NO_NOTHING;
    int points = gUnitDataTable[unit].move_points, last = 0;
    for (int i = 0; i + 1 < count; i++) {
        const TerrainEffect *e = hex_move_effect(&gUnitDataTable[unit], &gWorld[path[i + 1] / 100][path[i + 1] % 100],
                                                 &gWorld[path[i] / 100][path[i] % 100], 0);
        int c = e->move_cost == 0 ? e->attack_cost : e->move_cost;
        if (c < 1 || points - c < 0)
            break;
        if (e->formation_cost > 0 && points - c < e->formation_cost)
            break;
        points -= c;
        last = i + 1;
    }
    while (last > 0 && !ai_can_stand(unit, path[last]))
        last--;
    return path[last];
}

int farthest_path_hex_clear_of_enemy(int unit, const int *path, int count, int radius)
{
    if (!ai_unit_index(unit) || count <= 0)
        return count > 0 ? path[0] : NO_NOTHING;
    int points = gUnitDataTable[unit].move_points, last = 0;
    for (int i = 0; i + 1 < count; i++) {
        int c = step_cost(unit, path[i], path[i + 1], 0);
        points -= c;
        if (points < 0 || c < 1 || count_enemy_hexes_in_radius(unit, path[i + 1], radius) > 0)
            break;
        last = i + 1;
    }
    while (last > 0 && !ai_can_stand(unit, path[last]))
        last--;
    return path[last];
}

int check_can_dig_in(int unit)
{
    if (!ai_on_map(unit) || ai_class(unit) == 2)
        return ai_on_map(unit) ? check_engineers_can_fortify(unit) : 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    return u.dug_in == 0 && u.move_points > 0 && ai_effect_words(unit, u.hexnum)[8] != 0;
}

int check_engineers_can_fortify(int) { return 0; }

int check_can_rest(int unit)
{
    if (!ai_on_map(unit))
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    return u.move_points > 0 && ai_effect_words(unit, u.hexnum)[9] != 0;
}

void post_attack_order(int target_hex)
{
    int u = CurrentUnit;
    if (!ai_on_map(u))
        return;
    int kind = ai_range(u) >= 2 ? 0 : 2;
    if (kind == 2 && !hexes_adjacent(ai_hex(u), target_hex))
        return;
    post_order(build_attack_order(u, target_hex, kind, 0, 0, 0, 0, 0, 0));
}

int charge_flag = 0;

void press_charge_button(HWND, int, int, int)
{
    int u = CurrentUnit;
    if (ai_on_map(u) && gUnitDataTable[u].state != 2)
        charge_flag = !charge_flag;
}
