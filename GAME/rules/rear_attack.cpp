/*
 * Judges an attack by the side it comes from. A melee against a short-range defender marks its
 * direction on the whole stack in the hex, and a later attack from the opposite side then counts
 * as from behind.
 */
#include "rules/rear_attack.h"

#include "rules/formula_lookups.h"
#include "rules/line_of_sight.h"

int check_rear_attack(int defender, int from_hex, int to_hex, int melee)
{
    UnitDataRecord *d = unit_rec(defender);
    int dir = direction_toward_hex(to_hex, from_hex);
    if (dir < 0 || dir > 5)
        return 0;
    // An attack from direction 1 looks for a mark at (1 + 3) % 6 = 4.
    int opposite = (dir + 3) % 6;
    bool behind = d->attacked_from[opposite] != 0;
    if (melee && weapon_range_of(defender) < 2) {
        if (const WorldHexCell *cell = cell_of_hex(to_hex))
            for (int i = 0; i < cell->num_units && i < MAX_UNITS_PER_HEX; i++)
                if (is_unit_index(cell->units[i]))
                    unit_rec(cell->units[i])->attacked_from[dir] = 1;
    }
    if (behind)
        return 1;
    int cls = unit_class_of(defender);
    bool exposed = cls == 1 || cls == 2 || (cls >= 7 && cls <= 10);
    if (d->formation == 0 && d->state == 0 && exposed)
        return 2;
    return 0;
}
