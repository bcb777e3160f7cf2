// Stand-in: the rest and dig-in checks until the rules build them. A unit
// that is not routed may rest or dig in; resupply costs nothing, so the
// rest choice closes at once with "No Supply".
#include "screens/rest_checks.h"

#include "data/unit_tables.h"
#include "rules/formula_lookups.h"

int gSupplyPoints[2];

static int unit_ready(int unit)
{
    return is_unit_index(unit) && gUnitDataTable[unit].state != 2;
}

int check_can_dig_in(int unit) { return unit_ready(unit); }
int check_can_rest(int unit) { return unit_ready(unit); }
int check_engineers_can_fortify(int unit) { return unit_ready(unit); }
int can_dig_in(int unit) { return unit_ready(unit); }
int can_rest(int unit) { return unit_ready(unit); }
int engineers_can_fortify(int unit) { return unit_ready(unit); }
int resupply_cost(int, int) { return 0; }
