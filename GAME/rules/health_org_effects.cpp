/*
 * Turns terrain, darkness and casualties into random gains and losses of health and organisation.
 * Most entry points take a value from the terrain effect of the unit's hex, drop its sign, add the
 * night number and use the result as a count of percentile rolls; the hot lead pair starts from a
 * casualty fraction instead. The successes are then subtracted through lower, or added and
 * followed by SetHealthOrgMaxs. Because every amount is rolled separately, the health and
 * organisation versions of one event can differ even at equal terrain values.
 */
#include "rules/health_org_effects.h"

#include "data/kaz_init.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/turn_time.h"
#include "rules/commanders.h"
#include "rules/debug_log.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

// Returns a copy of the effect, so callers cannot alter the shared table through it. A unit off
// the grid gets all zeros, which leads to no rolls and so to no change from terrain.
TerrainEffect own_effect(int unit)
{
    UnitDataRecord *u = unit_rec(unit);
    WorldHexCell *cell = cell_of_hex(u->hexnum);
    TerrainEffect none = {};
    return cell ? *terrain_effect(u, cell) : none;
}

int iabs(int v) { return v < 0 ? -v : v; }

// Darkness only strengthens an effect that already exists: 3 becomes 7 with a night number of 4,
// but 0 stays 0.
int with_night(int v) { return v > 0 ? v + night_number() : v; }

// The senior commander's HQ unit stands within 3 hexes, deployed.
bool corps_unit_in_range(int unit)
{
    // The index is checked before use because the lookup may give no valid unit, in which case
    // there is no bonus.
    int s = get_senior_commander_unit(unit);
    if (!is_unit_index(s))
        return false;
    const UnitDataRecord *c = unit_rec(s);
    if (hex_distance(unit_rec(unit)->hexnum, c->hexnum) > 3 || c->formation != 1)
        return false;
    debug_trace_int("Corps unit in range", s);
    return true;
}

// With a draw of 0..99, p is the percentage of draws that succeed: 30 accepts 0..29. A p of 0 or
// less gives no successes and 100 or more makes every roll succeed, so effect_chance need not
// clamp its result.
int roll_successes(int rolls, int p)
{
    int n = 0;
    for (int i = 0; i < rolls; i++)
        if (rt_rand() % 100 < p)
            n++;
    return n;
}

// Play levels 0 and 1 use flat chances and ignore the unit, its leader and the corps bonus. Above
// them, quality 60, experience 40 and a leader organisation rating of 50 give (100 + 60 + 40) *
// 0.25 - 20 = 30, or 45 with the corps unit in range. A rout leaves the leader out and averages
// quality and experience alone.
int effect_chance(int unit, int corps_bonus, bool rout)
{
    if (GameOptions.play_level == 0)
        return 65;
    if (GameOptions.play_level == 1)
        return 50;
    const UnitDataRecord *u = unit_rec(unit);
    int bonus = corps_bonus && corps_unit_in_range(unit) ? 15 : 0;
    if (rout)
        return round_nearest((u->quality + u->experience) * 0.5) + bonus - 20;
    int org = get_effective_leader_ratings(unit)->leader_org_rating;
    return round_nearest((2 * org + u->quality + u->experience) * 0.25) + bonus - 20;
}

// The floor applies even when the loss is 0, so a value that was already below 1 comes out as 1.
void lower(int32_t *value, int loss, const char *label)
{
    *value -= loss;
    if (*value < 1)
        *value = 1;
    debug_trace_int(label, *value);
}

void trace_start(const char *name, int unit, const char *old_label, int old_value, int terrain)
{
    debug_trace_int(name, unit);
    debug_trace_int(old_label, old_value);
    debug_trace_int("terrain value is", terrain);
    debug_trace_int("night num is", night_number());
}

// Scales a terrain value, with night already added, by leader loyalty. A value of 4 with factor
// 2.0 and loyalty 70 gives 4 * 2 * 40 * 0.025 = 8 rolls. Loyalty of 30 or less gives zero or a
// negative count, which the roll function turns into no gain.
int flee_rolls(int unit, int v)
{
    double factor = 2.5;
    if (GameOptions.play_level != 0)
        factor = corps_unit_in_range(unit) ? 3.0 : 2.0;
    int loyalty = get_effective_leader_ratings(unit)->loyalty;
    debug_trace_int("leader loyalty is", loyalty);
    int rolls = round_nearest(v * factor * (loyalty - 30) * 0.025);
    debug_trace_int("modified terrain value is", rolls);
    return rolls;
}

// The divisor works out as 1 + 0.06 * x, so rolls rise ever more slowly with casualties. For q =
// 1.5, a fraction of 0.1 gives 15 / 1.6, or 9 rolls, while 0.5 gives 75 / 4, or 19. Night is added
// after this curve, so it is not scaled by it.
int hot_lead_rolls(double fraction, double q)
{
    double x = fraction * 100;
    debug_trace_double("casualty perc is", x);
    return with_night(round_nearest(q * x / (4 - (50 - x) * 0.02 * 3)));
}

}  // namespace

int night_number()
{
    // A time slot outside the table counts as day and adds no rolls.
    int cls = (TimeOfDaySlot >= 0 && TimeOfDaySlot < MAX_TURN_SLOTS) ? gTurnTimeTable[TimeOfDaySlot].time_class : 0;
    if (cls == 0)
        return 0;
    return cls == 1 ? 4 : 2;
}

// The result lies between 0 and rolls. Callers rely on the early return for zero and negative
// counts, which flee_rolls can produce.
int GetRandomHealthOrgEffect(int unit, int rolls, int corps_bonus)
{
    debug_trace_int("GetRandomHealthOrgEffect for unit#", unit);
    debug_trace_int("number of rolls is", rolls);
    if (rolls <= 0)
        return 0;
    int p = effect_chance(unit, corps_bonus, false);
    debug_trace_int("percent chance is", p);
    int v = roll_successes(rolls, p);
    debug_trace_int("value is", v);
    return v;
}

int GetRandomHealthOrgEffectRout(int unit, int rolls, int corps_bonus)
{
    debug_trace_int("GetRandomHealthOrgEffectRout for unit#", unit);
    debug_trace_int("number of rolls is", rolls);
    if (rolls <= 0)
        return 0;
    int p = effect_chance(unit, corps_bonus, true);
    debug_trace_int("percent chance is", p);
    int v = roll_successes(rolls, p);
    debug_trace_int("value is", v);
    return v;
}

// One cap serves both values, so a call made after raising one can also pull the other down. With
// a leader rating of 50, a full-strength unit is capped at 70; with 800 of 1000 men the factor is
// 900 / 800 = 1.125 and the cap 79.
void SetHealthOrgMaxs(int unit)
{
    UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("SetHealthOrgMaxs entered for unit#", unit);
    debug_trace_int("men now is", u->men);
    debug_trace_int("orig men is", u->orig_men);
    int org = get_effective_leader_ratings(unit)->leader_org_rating;
    debug_trace_int("modified leader org is", org);
    // With no men left the factor has no bound: the cap of 99 holds.
    int max = 99;
    if (u->men > 0) {
        double f = (u->men + (u->orig_men - u->men) * 0.5) / u->men;
        max = round_nearest(org * f * 1.4);
    }
    if (max < 1)
        max = 1;
    if (max > 99)
        max = 99;
    debug_trace_int("max org is", max);
    debug_trace_int("max health is", max);
    if (u->organization > max)
        u->organization = max;
    if (u->health > max)
        u->health = max;
}

// Defending and attacking count half the table value, so -6 becomes 3, while a formation change
// counts it whole. Any other kind gives 0 and therefore no rolls.
static int form_def_att_value(const TerrainEffect &e, int kind, bool org)
{
    int v = 0;
    if (kind == 2)
        v = org ? e.form_org : e.form_health;
    else if (kind == 3)
        v = round_nearest((org ? e.defend_org : e.defend_health) * 0.5);
    else if (kind == 4)
        v = round_nearest((org ? e.attack_org : e.attack_health) * 0.5);
    return iabs(v);
}

void KAZ_f_unit_org_form_def_att(int unit, int kind)
{
    UnitDataRecord *u = unit_rec(unit);
    int v = form_def_att_value(own_effect(unit), kind, true);
    trace_start("KAZ_f_unit_org_form_def_att for unit#", unit, "unit organization is", u->organization, v);
    // The corps bonus is off for these losses, so a nearby HQ does not alter the chance.
    int loss = GetRandomHealthOrgEffect(unit, with_night(v), 0);
    debug_trace_int("org value is", loss);
    lower(&u->organization, loss, "new unit organization is");
}

void KAZ_f_unit_health_form_def_att(int unit, int kind)
{
    UnitDataRecord *u = unit_rec(unit);
    int v = form_def_att_value(own_effect(unit), kind, false);
    trace_start("KAZ_f_unit_health_form_def_att for unit#", unit, "unit health is", u->health, v);
    int loss = GetRandomHealthOrgEffect(unit, with_night(v), 0);
    debug_trace_int("health value is", loss);
    lower(&u->health, loss, "new unit health is");
}

// Only a dig_in of exactly 1 selects the dig-in value; anything else counts as rest. The corps
// bonus applies here.
void KAZ_f_unit_org_rest_digin(int unit, int dig_in)
{
    UnitDataRecord *u = unit_rec(unit);
    TerrainEffect e = own_effect(unit);
    int v = iabs(dig_in == 1 ? e.dig_in_org : e.rest_org);
    trace_start("KAZ_f_unit_org_rest_digin for unit#", unit, "unit org is", u->organization, v);
    int gain = GetRandomHealthOrgEffect(unit, with_night(v), 1);
    debug_trace_int("org value is", gain);
    u->organization += gain;
    debug_trace_int("new unit org is", u->organization);
    // The cap must follow the gain, since nothing above limits the sum.
    SetHealthOrgMaxs(unit);
}

void KAZ_f_unit_health_rest_digin(int unit, int dig_in)
{
    UnitDataRecord *u = unit_rec(unit);
    TerrainEffect e = own_effect(unit);
    int v = iabs(dig_in == 1 ? e.dig_in_health : e.rest_health);
    trace_start("KAZ_f_unit_health_rest_digin for unit#", unit, "unit health is", u->health, v);
    int gain = GetRandomHealthOrgEffect(unit, with_night(v), 1);
    debug_trace_int("health value is", gain);
    u->health += gain;
    debug_trace_int("new unit health is", u->health);
    SetHealthOrgMaxs(unit);
}

// Fleeing raises organisation, starting from the rest value of the hex. Night is added before
// flee_rolls multiplies, so the extra rolls are scaled by loyalty too.
void KAZ_f_org_flee(int unit)
{
    UnitDataRecord *u = unit_rec(unit);
    int v = iabs(own_effect(unit).rest_org);
    trace_start("KAZ_f_org_flee for unit#", unit, "unit org is", u->organization, v);
    int gain = GetRandomHealthOrgEffect(unit, flee_rolls(unit, with_night(v)), 1);
    debug_trace_int("org value is", gain);
    u->organization += gain;
    debug_trace_int("new unit org is", u->organization);
    SetHealthOrgMaxs(unit);
}

void KAZ_f_health_flee(int unit)
{
    UnitDataRecord *u = unit_rec(unit);
    int v = iabs(own_effect(unit).rest_health);
    trace_start("KAZ_f_health_flee for unit#", unit, "unit health is", u->health, v);
    int gain = GetRandomHealthOrgEffect(unit, flee_rolls(unit, with_night(v)), 1);
    debug_trace_int("health value is", gain);
    u->health += gain;
    debug_trace_int("new unit health is", u->health);
    SetHealthOrgMaxs(unit);
}

// A retreat makes half the rolls at the ordinary chance with the corps bonus: a value of 4 with a
// night number of 2 gives 3 rolls. Other modes make all 6, at the rout chance and without the
// bonus.
static int retreat_rout_loss(int unit, int v, int mode)
{
    v = with_night(v);
    if (mode == 5)
        return GetRandomHealthOrgEffect(unit, round_nearest(v * 0.5), 1);
    return GetRandomHealthOrgEffectRout(unit, v, 0);
}

void KAZ_f_org_retreat_rout(int unit, int attacker, int mode)
{
    UnitDataRecord *u = unit_rec(unit);
    TerrainEffect e = own_effect(unit);
    // The attack or defend value is used whole here, unlike in form_def_att_value; only retreat
    // halves it later.
    int v = iabs(attacker ? e.attack_org : e.defend_org);
    debug_trace_int("KAZ_f_org_retreat_rout unit#", unit);
    debug_trace_int("unit org is", u->organization);
    debug_trace_int("org number is", v);
    debug_trace_int("night num is", night_number());
    int loss = retreat_rout_loss(unit, v, mode);
    debug_trace_int("org value is", loss);
    lower(&u->organization, loss, "new unit org is");
}

void KAZ_f_health_retreat_rout(int unit, int attacker, int mode)
{
    UnitDataRecord *u = unit_rec(unit);
    TerrainEffect e = own_effect(unit);
    int v = iabs(attacker ? e.attack_health : e.defend_health);
    debug_trace_int("KAZ_f_health_retreat_rout unit#", unit);
    debug_trace_int("unit health is", u->health);
    debug_trace_int("health number is", v);
    debug_trace_int("night num is", night_number());
    int loss = retreat_rout_loss(unit, v, mode);
    debug_trace_int("health value is", loss);
    lower(&u->health, loss, "new unit health is");
}

void KAZ_f_org_hot_lead(int unit, double fraction)
{
    UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("KAZ_f_org_hot_lead for unit#", unit);
    debug_trace_int("unit org is", u->organization);
    int loss = GetRandomHealthOrgEffect(unit, hot_lead_rolls(fraction, 1.5), 0);
    debug_trace_int("org value is", loss);
    lower(&u->organization, loss, "new unit org is");
}

// The weight of 3.0 is twice that used for organisation, so a casualty fraction of 0.1 by day
// means 19 rolls here against 9 there.
void KAZ_f_health_hot_lead(int unit, double fraction)
{
    UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("KAZ_f_health_hot_lead for unit#", unit);
    debug_trace_int("unit health is", u->health);
    int loss = GetRandomHealthOrgEffect(unit, hot_lead_rolls(fraction, 3.0), 0);
    debug_trace_int("health value is", loss);
    lower(&u->health, loss, "new unit health is");
}
