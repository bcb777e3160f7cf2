// The combat rule switch of the hex-world model, the combat statics that the
// drivers, the formulas and the retreat rules share, and the rules the
// drivers use: set-up, move-up, morale and the history stat.
#pragma once

// Rule ids the drivers use.
constexpr int CR_SETUP_VARAIBLES = 1;
constexpr int CR_MOVE_UNIT_UP_TO_BATTLE_HEX = 2;
constexpr int CR_ANSWER_REAR_ATTACK_QUESTION = 3;
constexpr int CR_ATTACKER_UPDATE_HISTORY_STAT = 24;
constexpr int CR_ATTACKER_UPDATE_UNIT_MORALE = 28;
constexpr int CR_DEFENDER_UPDATE_UNIT_MORALE = 29;
constexpr int HM_I_FLEE = 9;

#include "board/combat_state.h"

// Combat statics of the hex-world model (the attacked hex, the attacking
// unit, the hex coming from, the short circuit, the rear flag and the duel
// answer are the globals both models share, board/combat_state.h).
extern int g_friendly_fire;
extern int charge_flag;
// The five ranged-order values.
extern int g_withdraw_artillery;
extern int g_fire_at_both;
extern int g_sighted_weapon;
extern int g_shot_on_target;

int do_combat_rule(int rule, int var_a, int var_b, int var_c, double f_var_b);
int KAZ_loop_through_defenders_with_rule(int rule, int var_a, double f_var_b);
int combat_rule_setup_combat_variables(int at_start);
int combat_rule_move_unit_up_to_battle_hex();
void clamp_morale_history_combat(int unit);
void KAZ_reset_attacked_from_direction(int unit);
// The name the switch logs for a rule id; "" for an id without a body.
const char *combat_rule_name(int rule);
// A combat "strength": the units' basic fire power, scaled by the battle level.
int combat_strength_of(int unit);
