// Board fire-power formulas: a unit's fire as attacker and as defender by
// its arm and state, and the artillery distance table.
#pragma once

extern const int kArtilleryPowerTable[9][14];

int fire_power_attack_calc_board(int unit, int fixed_random, int hex_from, int hex_to);
int fire_power_defend_calc_board(int unit);
int f_fire_power_inf_attack_and_cavalry_mounted_board(int unit, int hex_from, int hex_to);
int f_fire_power_inf_defend_and_cavalry_mounted_board(int unit);
int f_fire_power_cav_dismounted_attack(int unit);
int f_fire_power_inf_charge(int unit);
int f_fire_power_art_unlimbered(int unit, int hex_from, int hex_to);
int artillery_power_for_unit(int unit, int distance);
int artillery_power_for_weapon(int weapon, int distance);
int num_of_troops_in_hex_board(int hexnum);
