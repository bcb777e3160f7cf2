// Fire powers of the combat rules, one formula per arm, with the two entry
// points that choose by unit class and formation. Every result is truncated.
#pragma once

int fire_power_attack_calc(int unit, int fixed_random, int hex_from, int hex_to);
int fire_power_defend_calc(int unit);
int f_fire_power_inf_defend_and_cavalry_mounted(int unit);
int f_fire_power_inf_attack_and_cavalry_mounted(int unit, int hex_from, int hex_to);
int KAZ_f_fire_power_cav_dismounted_attack(int unit);
int KAZ_f_fire_power_inf_charge(int unit);
int KAZ_f_fire_power_art_unlimbered(int unit, int hex_from, int hex_to);
