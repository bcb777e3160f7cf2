// Moving a unit along its path hex by hex, and the units of a hex.
#pragma once

// Set by a step that spotted new enemies under limited visibility.
extern int gMoveStopped;

int move_unit(int unit, int destination, int attacking, int fleeing, int computer, int *moved);
int move_unit_one_step(int fleeing, int unit, int from_hex, int to_hex);
void add_unit_to_hex(int unit, int x, int y);
int unit_slot_in_hex(int unit, int x, int y);
void remove_unit_from_hex(int unit, int slot, int x, int y, int renumber);
void update_org_moving(int unit, int n);
void update_health_moving(int unit, int n);
// Time of day of the current turn slot: 0 day, 1 dawn or dusk, 2 night.
int time_of_day_index();
