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
extern int g_e_hexnum;
extern int g_e_arrx;
extern int g_e_arry;
extern int g_short_circuit;
extern int g_artillery_duel;

// The board combat's own state.
constexpr int CASE_UNKNOWN = 0;
extern int g_attacker_type;
extern int g_attacker_start_hex;
extern int g_num_defenders;
extern int g_target_whole_hex;
extern int g_target_artillery;
extern int g_target_other_units;
extern int g_case_num;
extern int g_attack_direction;
extern int g_attacker_fire_power;
extern int g_defender_fire_power;
extern int g_casualties_attacker;
extern int g_casualties_defender;
extern double g_pct_casualties_attacker;
extern double g_pct_casualties_defender;
extern int g_defender_men_now;
extern int g_defender_men_before;
extern int g_morale_result;
extern int g_quit_result;
extern int g_artillery_withdrawn;
extern int g_duel_battery;
extern int g_fire_at_battery_only;
extern int g_attacker_lost;
extern int g_morale_boost_used;
extern int g_defender_loss_by_men;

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
int do_combat_rule_board(int rule, int unit, int arg1, int arg2, double fraction);
int loop_through_defenders_with_rule(int rule, int arg, double fraction);
int short_circuit_check();
int set_case_num();
void select_defender_board(int unit);
int recalculate_unit_values(int unit, int flag);
// The unit takes no further part in the attack (its slot goes to the next).
void remove_defender_from_attack(int unit);
