// Board health and organisation formulas. The event formulas return the
// amount as a loss (a negative result is a gain); f_my_random is the
// percentage factor that both battle models' fire-power formulas use.
#pragma once

extern const int kBoardHealthTable[12];
extern const int kBoardOrgTable[12];
extern const int kBoardMoveRollA[12];
extern const int kBoardMoveRollB[12];

int health_formula_board(int unit, const int *table, int n);
int organization_formula_board(int unit, const int *table, int n);
int f_unit_flee_rally_health(int unit);
int f_unit_flee_rally_org(int unit);
int f_unit_retreat_health(int unit);
int f_unit_retreat_org_board(int unit);
int f_unit_rested_this_turn_health(int unit);
int f_unit_rested_this_turn_org(int unit);
int f_move_affect_on_health(int unit);
int f_move_affect_on_org(int unit);
int f_update_health_for_firing(int unit, int is_defender);
int f_update_org_for_firing(int unit, int is_defender);
int f_update_health_from_hot_lead(int unit, int unused, double pct_casualties);
int f_update_org_from_hot_lead(int unit, int unused, double pct_casualties);
int f_unit_health_changed_formation(int unit);
int f_unit_org_changed_formation(int unit);
int f_my_random();
