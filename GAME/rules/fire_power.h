// Fire power of the hex-world model: one unit against another, a hex, a
// charge, the target-free basic fire power and the two panel ratings, with
// the stat, cover, weapon, height, times-defended and random modifiers.
#pragma once

double GetFPStatMod(int unit);
double GetFPCoverMod(int unit, int target, int attacking);
// target, range and value may each be NO_NOTHING (99999).
double GetFPWeaponMod(int unit, int target, int hand_to_hand, int range, int value);
double random_fire_modifier();
double height_fire_modifier(int unit, int from_hex, int target_hex);
double times_defended_modifier(int unit, int unused);

int unit_fire_power(int firer, int target, int unused, int penalty, int random, int attacking);
int hex_fire_power(int target, int hexnum, int unused, int penalty, int random);
int unit_charge_fire_power(int firer, int target, int penalty, int random);
int basic_fire_power(int unit);
int hex_basic_fire_power(int unit);
int attack_fire_power_rating(int unit);
int defense_fire_power_rating(int unit);
