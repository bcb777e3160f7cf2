// Dice-based changes of a unit's organisation and health: formation changes,
// defending and attacking, rest and dig-in, flight, retreat and rout, and
// losses under fire. Losses stop at 1; gains are capped by SetHealthOrgMaxs.
#pragma once

// 0 by day, 4 at night, 2 at any other time; added to every positive roll count.
int night_number();
int GetRandomHealthOrgEffect(int unit, int rolls, int corps_bonus);
int GetRandomHealthOrgEffectRout(int unit, int rolls, int corps_bonus);
void SetHealthOrgMaxs(int unit);

// kind: 2 formation change, 3 defending, 4 attacking.
void KAZ_f_unit_health_form_def_att(int unit, int kind);
void KAZ_f_unit_org_form_def_att(int unit, int kind);
// dig_in: 0 rest, 1 dig in.
void KAZ_f_unit_org_rest_digin(int unit, int dig_in);
void KAZ_f_unit_health_rest_digin(int unit, int dig_in);
void KAZ_f_org_flee(int unit);
void KAZ_f_health_flee(int unit);
// mode 5 retreat, any other rout.
void KAZ_f_org_retreat_rout(int unit, int attacker, int mode);
void KAZ_f_health_retreat_rout(int unit, int attacker, int mode);
void KAZ_f_org_hot_lead(int unit, double fraction);
void KAZ_f_health_hot_lead(int unit, double fraction);
