// A unit waiting for the map click that puts it down.
#pragma once
#include "data/placing_state.h"   // gPlacingActive
#include "data/unit_tables.h"

extern UnitDataRecord gPlacingUnit;   // the unit to place

// 1 when the record is a commander to attach rather than a unit to place:
// a division at brigade scale, a brigade at regiment scale.
int AttachingLeader(const UnitDataRecord *unit);
