// The bodies of the board combat rules that the rule switch dispatches to,
// and the two attack tests they share with the attack check.
#pragma once

int combat_rule_setup_board(int at_start);
int combat_rule_move_up_board();
int combat_rule_select_targets_board();
int combat_rule_defense_fire_power_board();
int combat_rule_attacker_shot_board();
int combat_rule_retreat_flee_board(int unit, int as_defender, int stand_fast);
int combat_rule_surrender_board(int unit);
int combat_rule_attack_fire_power_board();
int combat_rule_defender_shot_board(int unit);
int combat_rule_defender_hthcf_board();
int combat_rule_attacker_hthcf_board();
int combat_rule_artillery_withdraw_question_board();
int combat_rule_artillery_duel_question_board();
int combat_rule_desertion_board(int unit);
// 1 when the unit's points cover the attack along its path.
int have_enough_movement_points(int unit, int hex_attacked, int num_steps, const int *steps);
// 0 when the player bought the morale boost, else 5.
int check_for_morale_boost(int unit);
void kill_unit(int unit);
