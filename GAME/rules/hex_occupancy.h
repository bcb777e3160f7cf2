// Who holds a hex, the units in it, the stacking test and a unit's
// effective strength.
#pragma once
#include "rules/rules_services.h"

struct UnitDataRecord;

// 0 no unit, 1 the first unit is of side, 2 of the other side. Give a hex
// number (x = y = -1) or a column and row (hex = -1).
int hex_occupant(int side, int hex, int x, int y);
int side_has_units(int side);
// 1 when the unit may stand in (x, y); flag selects the alternative cost.
int CanStackUnitHere(int x, int y, const UnitDataRecord *unit, int flag);
