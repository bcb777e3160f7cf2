// Casualties of a volley, leader hits and the books of a combat: army
// morale and victory points; the scatter of a missed ranged shot and the
// test whether a combat counts as a defence.
#pragma once
#include "rules/leader_replacement.h"

// A hex next to the target within the firer's range; the target hex itself
// when no neighbour qualifies.
int random_scatter_hex(int unit, int target_hex);
int is_defence_counted(int defender, int attacker);
void settle_combat_account(int withhold);
double casualty_fraction(int target, int firer, int fire_power, int result, int no_prepared_1, int no_prepared_2);
// Returns the index of the leader hit, or 99999.
int apply_casualties(int unit, double fraction, int attacker, int leader_guard, int bonus, int *total);
int leader_hit_check(int unit, double fraction, int bonus);
// 1 when the leader is to be replaced.
int leader_hit_message(int unit, int leader);
