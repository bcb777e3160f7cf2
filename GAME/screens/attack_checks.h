// Stand-in declarations of the attack checks of the rules until their own
// header lands: the map clicks and the computer opponent ask them before an
// attack order is posted.
#pragma once

// Refusal reason, 0 to go. May move *hex (a scattered shot) and sets the
// ranged-order values below.
int check_ranged_attack(int unit, int *hex);
// Refusal reason, 0 to go, -1 when the attacker would have no hex to fall
// back to; the path to the hex (path_room entries) and the charge cost.
int check_melee_attack(int unit, int hex, int *steps, int *path, int *charge_cost);
void show_attack_refusal(int reason);

extern int g_withdraw_artillery;
extern int g_artillery_duel;
extern int g_fire_at_both;
extern int g_sighted_weapon;
extern int g_shot_on_target;
