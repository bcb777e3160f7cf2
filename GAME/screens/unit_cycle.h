// The cycle list of the side to move and the selection of the next or
// previous unit.
#pragma once
#include <cstdint>

struct UnitCycleEntry {
    int32_t unit;
    int32_t org_id;
    int32_t done;
};

extern UnitCycleEntry gUnitCycleList[];
extern int gUnitCycleCount;

void build_unit_cycle_list(int side);
int next_unit_in_cycle();
int previous_unit_in_cycle();
void mark_unit_done(int unit);
void skip_current_unit();
int unit_can_still_move(int unit);
int select_next_unit(int side, int old_unit, int centre, int end_turn);
int select_previous_unit(int side, int old_unit, int centre, int end_turn);
void cmd_select_next_unit();
void cmd_select_prev_unit();
