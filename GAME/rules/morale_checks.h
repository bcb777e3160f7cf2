// Morale checks of the hex-world model: may a unit move, attack or charge,
// and does it hold (0), retreat (1) or rout (2) after an exchange of fire.
#pragma once

// Kinds of CanAttackNum: 3 defending, 4 attacking, 7 rallying (own hex not read).
constexpr int MC_KIND_DEFEND = 3;
constexpr int MC_KIND_ATTACK = 4;
constexpr int MC_KIND_RALLY = 7;

double CanAttackNum(int unit, int enemy_hex, int own_hex, int kind, int morale_add);
double CanAttackOrgNum(int unit, int enemy_hex, int own_hex);
int OrgHealthBreakPoint(int unit, int stat);
int num_of_troops_in_hex(int hexnum);

int NormalDefendMC(int defender, int attacker, int charge_sensitive);
int DefenderStandFastMC(int defender, int attacker);
int NormalAttackMC(int attacker, int defender);
int broken_unit_check(int defender, int attacker);

// 1 may attack, 0 refuses.
int CanAttackMC(int unit, int target_hex, int from_hex);
// 0 may charge (out_boost gets the bought morale boost), 5 refused for
// points or by the answer, 7 may not charge.
int CanChargeMC(int unit, int target_hex, int from_hex, int may_ask, int *out_boost);
// 1 when the unit is steady enough to move as ordered.
int CanMoveMC(int unit);

double can_attack_calc(int unit, int hex_from, int hex_to);
int KAZ_f_attacker_normal_morale_check(int attacker, int defender, int unused);
int KAZ_f_defender_stand_fast_check(int unit, int other);
int f_morale_level_defend(int attacker, int defender);

// a / b for the morale ratios: equal forces (0 against 0) count as 1, any
// force against none as overwhelming.
double morale_ratio(double a, double b);
