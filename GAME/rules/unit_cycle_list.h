// The unit cycle list: the side to move's units on the map grouped by corps
// or division and ordered by class, each with a done mark.
#pragma once
#include <cstdint>

#include "rules/rules_services.h"   // build_unit_cycle_list

struct UnitCycleEntry {
    int32_t unit;
    int32_t org_id;
    int32_t done;
};

extern UnitCycleEntry gUnitCycleList[];
extern int gUnitCycleCount;

// The unit's index in the list, -1 when it is not in it.
int cycle_index_of(int unit);
void mark_unit_done(int unit);
void clear_unit_done_mark(int unit);
// 1 when the unit has the points to change formation or to enter a
// neighbouring hex.
int unit_can_still_move(int unit);
