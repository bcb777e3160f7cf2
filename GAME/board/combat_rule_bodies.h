// The bodies of the board combat rules that the rule switch dispatches to,
// the fire exchange and morale results they share, the removal of a
// destroyed unit and the two attack tests of the attack check.
#pragma once

int combat_rule_setup_board(int at_start);
int combat_rule_move_up_board();
// Infantry not in line changes formation first; 0 when it could not.
int take_attack_formation(int attacker);
int move_unit_up_into_battle_hex_board(int attacker, int hex_from, int hex_attacked);
int combat_rule_select_targets_board();
int combat_rule_defense_fire_power_board();
int combat_rule_attacker_shot_board();
int combat_rule_retreat_flee_board(int unit, int as_defender, int stand_fast);
// 0 holds, 1 retreats, 2 flees; unit is the attacker (or the unit alone),
// other the defender or -1.
int morale_check_with_possible_retreat_or_flee(int other, int unit, int stand_fast, int defending);
int combat_rule_surrender_board(int unit);
int combat_rule_attack_fire_power_board();
int combat_rule_defender_shot_board(int unit);
// Rules 7 and 12: the unit takes the fire power.
int combat_rule_take_effect_of_being_shot(int fire_power, int unit, int is_defender);
int combat_rule_defender_hthcf_board();
int combat_rule_attacker_hthcf_board();
int combat_rule_artillery_withdraw_question_board();
int combat_rule_artillery_duel_question_board();
int combat_rule_desertion_board(int unit);
// 0 when the unit's points cover the attack along its path, 1 when not.
int have_enough_movement_points(int unit, int hex_attacked, int num_steps, const int *steps);
// 0 when the player bought the morale boost (or none is needed), else 5.
int check_for_morale_boost(int unit, int hex_attacked, int hex_from);
// Destroys the unit; is_defender says whose loss it counts as.
int kill_unit(int unit, int is_defender);

// Helpers of the rule bodies: a clip of the current combat by event (role
// 0 attacker, 1 defender), a clip by number for the unit's side, and a
// defender lost whole (its men to the casualties, the report and rule 27).
void board_combat_clip(int event, int a, int b, int side_unit, int role);
void combat_clip_direct(int clip, int side_unit);
void defender_lost_whole(int unit);
