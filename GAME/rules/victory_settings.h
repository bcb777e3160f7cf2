// Victory points: the rule settings of tarnwick.ini, the points an attack
// adds to a hex, the accrual of held hexes at the end of a phase and the
// growth of threatened ones.
#pragma once
#include "rules/rules_services.h"

extern int VP_attacks_to_create;
extern int VP_attack_regiment;
extern int VP_attack_brigade;
extern int VP_creation_regiment;
extern int VP_creation_brigade;
extern double VP_hold;

int add_vp_for_attack_on_hex(int hexnum);
void accrue_vp(int side);
void vp_hold_growth(int column, int row, int side);
int enemy_unit_near(int side, int column, int row, int radius);
