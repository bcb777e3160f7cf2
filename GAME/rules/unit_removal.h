// Removing a unit record; later records move down by one.
#pragma once

void delete_unit_record(int unit);
// A held unit number after the removal of unit: the removed one becomes -1,
// those above it fall by one; 99999 ("none") stays.
void renumber_unit_after_delete(int *holder, int unit);
