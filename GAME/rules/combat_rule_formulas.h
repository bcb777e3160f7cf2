// The table-based organisation, health and surrender formulas of the
// combat rules. Every amount is a number of points to take away.
#pragma once

extern const int HEALTH_STEP_TABLE[12];
extern const int ORG_STEP_TABLE[12];
// Step used after firing, by the firing flag (0 / not 0) and unit class 0..6.
extern const int FIRING_STEP_TABLE[2][7];

// 1 at dawn or dusk in the time-of-day table.
int is_dawn_or_dusk();
int health_formula(int unit, const int *table, int n);
int organization_formula(int unit, const int *table, int n);
int KAZ_f_unit_retreat_health(int unit);
int f_unit_retreat_org(int unit);
int KAZ_f_update_org_for_firing(int unit, int flag);
int KAZ_f_update_health_for_firing(int unit, int flag);
int KAZ_f_update_health_from_hot_lead(int unit, int unused, double fraction);
int KAZ_f_update_org_from_hot_lead(int unit, int unused, double fraction);
int KAZ_f_surrender_check(int unit, int opponent);
