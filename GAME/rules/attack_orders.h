// Attack initiation on the hex-world model: the tests and questions before
// an attack order is posted, the approach-hex search, and the attack-order
// executor that hands the attack to its combat driver.
#pragma once

// Refusal reasons of the attack checks.
constexpr int ATTACK_OK = 0;
constexpr int ATTACK_NO_FALL_BACK = -1;

int check_ranged_attack(int attacker, int *hex);
// path: room for MOVE_PATH_ROOM hex numbers.
int check_melee_attack(int attacker, int hex, int *steps, int *path, int *cost);
void show_attack_refusal(int reason);
int find_approach_hex(int unit, int hex, int from, int mode);
int hex_has_long_range_unit(int column, int row);
int enough_points_to_attack(int unit, int hex, int steps, const int *path);
// 1 during the current turn-time slot's night class.
int is_night_turn();
