/*
 * Works out how much health and organization a unit loses by retreating, firing or taking
 * casualties, and whether it surrenders. Each loss starts as a step number, which play level 0
 * looks up in a table and the other levels divide by the unit's ratings, so better units lose
 * less. Health losses from casualties leave this path above level 0 and follow the casualty
 * fraction directly. Firing and casualty losses grow by half at dawn and dusk. The functions only
 * return values; the caller has to apply them to the unit.
 */
#include "rules/combat_rule_formulas.h"

#include "board/combat_log.h"
#include "board/formula_check.h"
#include "data/kaz_init.h"
#include "rules/formula_lookups.h"
#include "rules/morale_checks.h"
#include "shell/game_reset.h"
#include "shell/game_state.h"

// Both step tables are indexed by step minus 1, so step 12 reads the last entry, 5. They serve
// play level 0 only.
const int HEALTH_STEP_TABLE[12] = {0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 5};
const int ORG_STEP_TABLE[12] = {1, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5};
// The row is chosen by the flag and the column by unit class 0 to 6. The entries are steps for the
// formulas, not losses, and must stay within 1 to 12.
const int FIRING_STEP_TABLE[2][7] = {
    {2, 8, 2, 2, 9, 9, 1},
    {12, 6, 12, 5, 4, 4, 1},
};

namespace {

bool unit_ok(int unit)
{
    FORMULA_CHECK_TEXT(unit >= 0, "unit_num >= 0");
    FORMULA_CHECK_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    return is_unit_index(unit);
}

void check_value(int v)
{
    FORMULA_CHECK_TEXT(v >= 0, "value >= 0");
    FORMULA_CHECK_TEXT(v < 100, "value < 100");
}

// Turns a casualty fraction into a table step: 0.025 gives 7.5, cut to 7. Even no casualties count
// as step 1, and fractions above 0.04 stay at 12.
int step_of(double fraction)
{
    int n = (int)(fraction * 300);
    if (n < 1)
        n = 1;
    if (n > 12)
        n = 12;
    return n;
}

// The Beginner table entry, or the step scaled by the quality of command.
int step_formula(int unit, const int *table, int n, double scale, bool with_org, const char *name,
                 const char *val_text, const char *end_text)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "%s", name);
    int rv = 0;
    if (unit_ok(unit)) {
        if (GameOptions.play_level == 0) {
            int offset = n - 1;
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "table_offset   = %d", offset);
            FORMULA_CHECK_TEXT(offset >= 0, "table_offset >= 0");
            FORMULA_CHECK_TEXT(offset < 12, "table_offset < 12");
            rv = (offset >= 0 && offset < 12) ? table[offset] : 0;
        } else {
            const UnitDataRecord *u = unit_rec(unit);
            // Experience counts three times and the leader's rating twice. With experience 50,
            // leader 40, quality 60, morale 70 and organization 80 the sum is 440, so a health
            // step of 15 costs 308 / 440 * 15 = 10.5, cut to 10.
            int sum = 3 * u->experience + 2 * own_leader_org_rating(unit) + u->quality + u->morale;
            if (with_org)
                sum += u->organization;
            // Ratings of 0 everywhere cannot happen in play; keep the quotient finite.
            if (sum < 1)
                sum = 1;
            rv = (int)(scale / sum * n);
        }
    }
    // Both texts are used as formats, so each must hold exactly one %d.
    write_combat_log(LOG_COMBAT_FORMULA_VAR, val_text, rv);
    write_combat_log(LOG_COMBAT_FORMULA_END, end_text, rv);
    return rv;
}

int firing_step(int unit, int flag, const char *ge, const char *le)
{
    int c = unit_class_of(unit);
    FORMULA_CHECK_TEXT(c >= 0, "UnitClass >= 0");
    FORMULA_CHECK_TEXT(c < 7, "UnitClass < 7");
    // Step 0 tells the callers that this class has no firing cost; they then leave the loss at 0.
    if (c < 0 || c >= 7)
        return 0;
    int n = FIRING_STEP_TABLE[flag ? 1 : 0][c];
    FORMULA_CHECK_TEXT(n >= 1, ge);
    FORMULA_CHECK_TEXT(n <= 12, le);
    return n;
}

}  // namespace

int is_dawn_or_dusk()
{
    // A slot outside the table counts as neither dawn nor dusk.
    if (TimeOfDaySlot < 0 || TimeOfDaySlot >= NUM_TIME_OF_DAY_SLOTS)
        return 0;
    int kind = gTimeOfDayTable[TimeOfDaySlot].kind;
    return (kind == TIME_KIND_DAWN || kind == TIME_KIND_DUSK) ? 1 : 0;
}

// The scale of 308 allows for organization in the divisor, where organization_formula uses 270
// without it. With all ratings at 50 the two stay close: 308 / 400 against 270 / 350 per step.
int health_formula(int unit, const int *table, int n)
{
    return step_formula(unit, table, n, 308.0, true, "health_formula", "health val = %d",
                        "health_formula  (1)  rv=%d");
}

int organization_formula(int unit, const int *table, int n)
{
    return step_formula(unit, table, n, 270.0, false, "organization_formula", "Organz val = %d",
                        "organization_formula  (1)  rv=%d");
}

int KAZ_f_unit_retreat_health(int unit)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_unit_retreat_health");
    int v = 0;
    if (unit_ok(unit)) {
        // Step 12 is the last one the table has. The other levels use the step as a plain
        // multiplier and can go to 15.
        v = health_formula(unit, HEALTH_STEP_TABLE, GameOptions.play_level == 0 ? 12 : 15);
        check_value(v);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "KAZ_f_unit_retreat_health  (1) rv=%d", v);
    return v;
}

int f_unit_retreat_org(int unit)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_unit_retreat_org");
    int v = 0;
    if (unit_ok(unit)) {
        v = organization_formula(unit, ORG_STEP_TABLE, GameOptions.play_level == 0 ? 12 : 15);
        check_value(v);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_unit_retreat_org (1) rv=%d", v);
    return v;
}

int KAZ_f_update_org_for_firing(int unit, int flag)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_update_org_for_firing");
    int v = 0;
    if (unit_ok(unit)) {
        int n = firing_step(unit, flag, "org_num >= 1", "org_num <= 12");
        if (n >= 1 && n <= 12) {
            v = organization_formula(unit, ORG_STEP_TABLE, n);
            check_value(v);
            if (is_dawn_or_dusk()) {
                // The cast drops the half, so a loss of 5 becomes 7 but a loss of 1 stays 1. The
                // range check before it covers only the value without this increase.
                v = (int)(v * 1.5);
                write_combat_log(LOG_COMBAT_FORMULA_VAR, "altering org by 1.5 for eve/morn firing  = %d", v);
            }
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_update_org_for_firing  (1) rv=%d", v);
    return v;
}

int KAZ_f_update_health_for_firing(int unit, int flag)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_update_health_for_firing");
    int v = 0;
    if (unit_ok(unit)) {
        int n = firing_step(unit, flag, "health_num >= 1", "health_num <= 12");
        if (n >= 1 && n <= 12) {
            v = health_formula(unit, HEALTH_STEP_TABLE, n);
            check_value(v);
            if (is_dawn_or_dusk()) {
                v = (int)(v * 1.5);
                write_combat_log(LOG_COMBAT_FORMULA_VAR, "altering health by 1.5 for eve/morn firing  = %d", v);
            }
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_update_health_for_firing  (1) rv=%d", v);
    return v;
}

// The second parameter is ignored; p is the fraction of casualties.
int KAZ_f_update_health_from_hot_lead(int unit, int, double p)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_update_health_from_hot_lead");
    int v = 0;
    if (unit_ok(unit)) {
        if (GameOptions.play_level == 0) {
            v = health_formula(unit, HEALTH_STEP_TABLE, step_of(p));
        } else {
            // Three times the casualty fraction of current health is lost: health 80 with p 0.125
            // gives 30.
            v = (int)(unit_rec(unit)->health * (p * 3));
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Health Update Int and Adv pct_casualties=%f, *3=%f, health_num=%d",
                             p, p * 3, v);
        }
        if (is_dawn_or_dusk()) {
            v = (int)(v * 1.5);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "altering health by 1.5 for eve/morn hot lead = %d", v);
        }
        // The cap comes after the dawn and dusk increase, so it holds for the final value: health
        // 80 with p 0.5 gives 120, returned as 99.
        if (v >= 100)
            v = 99;
        FORMULA_CHECK_TEXT(v >= 0, "value >= 0");
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_update_health_from_hot_lead  (1) rv=%d", v);
    return v;
}

int KAZ_f_update_org_from_hot_lead(int unit, int, double p)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_update_org_from_hot_lead");
    int v = 0;
    if (unit_ok(unit)) {
        // Organization goes through the step formula at every play level, with no proportional
        // branch as for health.
        v = organization_formula(unit, ORG_STEP_TABLE, step_of(p));
        check_value(v);
        if (is_dawn_or_dusk()) {
            v = (int)(v * 1.5);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "altering org by 1.5 for eve/morn hot lead = %d", v);
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "KAZ_f_update_org_from_hot_lead  (1) rv=%d", v);
    return v;
}

int KAZ_f_surrender_check(int unit, int opponent)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_surrender_check");
    int rv = 0;
    if (unit_ok(unit) && unit_ok(opponent)) {
        const UnitDataRecord *u = unit_rec(unit);
        int us = num_of_troops_in_hex(u->hexnum);
        int them = num_of_troops_in_hex(unit_rec(opponent)->hexnum);
        // Each point below 17 in organization or health raises the surrender limit by one:
        // organization 10 and health 12 lift it from 110 to 122.
        int org_off = u->organization < 17 ? 17 - u->organization : 0;
        int hlt_off = u->health < 17 ? 17 - u->health : 0;
        int loyalty = own_leader_loyalty(unit);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "num_us     = %d", us);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "num_them   = %d", them);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Ldr Loyalt = %d", loyalty);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Morale     = %d", u->morale);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "org_offset = %d", org_off);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "hlt_offset = %d", hlt_off);
        // The division is whole, so the opponent's hex needs at least three times the troops: 899
        // against 300 gives 2 and fails, 900 gives 3 and passes. Testing us first prevents a
        // division by zero.
        if (loyalty + u->morale <= 110 + org_off + hlt_off && us >= 1 && them / us > 2)
            rv = 1;
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "KAZ_f_surrender_check  (1) rv=%d", rv);
    return rv;
}
