// The globals of the combat in progress, shared by both battle models'
// combat, with their accessors; and the entry points of the board combat.
#pragma once

extern int g_attacking_unit_num;
extern int g_hex_coming_from;
extern int g_target_hex;
extern int g_total_men_being_attacked;
extern int g_unit_charging;
extern int g_rear_attack;
extern int g_morale_check_unit;
extern int g_fixed_random;
extern int combat_in_progress;

int get_hex_coming_from();
int a_rear_attack();
int is_attacking_unit_charging();
int get_num_of_men_being_attacked();
int get_morale_check_unit();
int is_combat_in_progress();

// 0 when the attack may be made, else a refusal code 1-9.
int can_we_attack_this_hex(int unit, int hex_attacked, int num_steps, const int *steps);
void show_combat_error_message(int code);
int do_the_combat_board(int attacker, int attacker_hex, int hex_attacked);
