// Who holds a hex, the units in it, the stacking test and a unit's
// effective strength.
#pragma once

struct UnitDataRecord;

constexpr int MAX_STACKED = 2;

// 0 no unit, 1 the first unit is of side, 2 of the other side. Give a hex
// number (x = y = -1) or a column and row (hex = -1).
int hex_occupant(int side, int hex, int x, int y);
int side_has_units(int side);
int unit_effective_strength(int unit);
// Copy the units into out (room for MAX_STACKED records); return the count.
int get_units_in_hex(int x, int y, UnitDataRecord *out);
int get_units_in_hex_arriving_on_turn(int x, int y, UnitDataRecord *out, int turn);
// 1 when the unit may stand in (x, y); flag selects the alternative cost.
int CanStackUnitHere(int x, int y, const UnitDataRecord *unit, int flag);
