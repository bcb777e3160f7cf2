// Stand-in: rules and panel operations that the computer opponent calls and
// that are not built yet, under the rules' own names; ai_rules_standins.cpp
// holds their least forms until the rules define them.
#pragma once
#include <windows.h>


int farthest_path_hex_in_reach(int unit, const int *path, int count, int alternative);
int farthest_path_hex_with_reserve(int unit, const int *path, int count);
int farthest_path_hex_clear_of_enemy(int unit, const int *path, int count, int radius);

int check_can_dig_in(int unit);
int check_engineers_can_fortify(int unit);
int check_can_rest(int unit);
// Attacks the hex with CurrentUnit (posts the orders).
void post_attack_order(int target_hex);
extern int charge_flag;
void press_charge_button(HWND panel, int entry, int click_id, int check);
