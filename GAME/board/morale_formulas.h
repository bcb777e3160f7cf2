// Board morale formulas and checks: the can-attack value and the checks
// built on it, the unit's morale, the morale-history events, surrender and
// the global morale effect of a combat.
#pragma once
#include "board/board_services.h"

constexpr int HM_NIGHT_MOVE = 1;
constexpr int HM_WIN_SKIRMISH = 2;
constexpr int HM_LOST_SKIRMISH = 3;
constexpr int HM_LEADER_DEATH_ENEMY = 4;
constexpr int HM_KILLED_LEADER = 5;
constexpr int HM_ENEMY_SURRENDER = 6;
constexpr int HM_ENEMY_FLEE = 7;
constexpr int HM_I_SURRENDER = 8;
constexpr int HM_I_FLEE = 9;
constexpr int HM_I_RETREAT = 10;
constexpr int HM_ENEMY_RETREAT = 11;
constexpr int HM_EVENING_DAWN_REST = 12;
constexpr int HM_TEMP_MORALE_BOOST_PLUS = 13;
constexpr int HM_TEMP_MORALE_BOOST_MINUS = 14;

double can_attack_calc_board(int unit, int hex_from, int hex_to);
int f_ok_to_attack_morale(int unit, int hex_attacked, int hex_from);
int f_ok_to_charge_morale(int unit, int hex_to, int hex_from);
int f_morale_needed_for_charge(int unit, int hex_attacked, int hex_from);
int f_morale_needed_for_rally(int unit, int hexnum);
int get_rally_pts(int unit);
// 0 holds, 1 retreats, 2 flees.
int f_attacker_normal_morale_check(int attacker, int defender, int charging);
int f_defender_stand_fast_check(int attacker, int defender);
int f_morale_level_defend_board(int attacker, int defender);
int f_ok_to_move_morale(int unit, int hex_from, int hex_to);
int f_calculate_morale_board(int unit);
int f_history_modifier(int unit, int event, int unused1, int unused2, int unused3);
int f_surrender_check(int unit, int attacker);
int f_global_morale_effect(int attacker, int defender_men_now, int defender_men_before, int role,
                           int casualties_us, int casualties_them);
