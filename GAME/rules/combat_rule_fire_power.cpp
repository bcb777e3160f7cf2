/*
 * Turns a unit's state into a fire power number for attack or defence. The two entry points pick a
 * formula by class, formation and charge, and that formula multiplies strength, weapon and
 * leadership factors as doubles and truncates once at the end. The entry points then raise
 * negative results to 0, and the defence also shrinks with repeated defences in a turn. The
 * formulas take part of their input from shared combat state, such as EnemyUnit, CurrentUnit and
 * the charge and rear attack flags, so that state must be set before a call.
 */
#include "rules/combat_rule_fire_power.h"

#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/fire_power_formulas.h"
#include "board/formula_check.h"
#include "board/health_formulas.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "shell/game_state.h"

// The artillery power table (by the weapon's fire value and distance) is the
// one both battle models share: kArtilleryPowerTable.

namespace {

// The checks report a bad number, but the returned index test is what makes the callers give up
// with 0.
bool unit_ok(int unit)
{
    FORMULA_CHECK_TEXT(unit >= 0, "unit_num >= 0");
    FORMULA_CHECK_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    return is_unit_index(unit);
}

// A hex number packs x * 100 + y, which is why 9999 is the upper limit.
void check_hex_to(int hex)
{
    FORMULA_CHECK_TEXT(hex >= 0, "hex_to >= 0");
    FORMULA_CHECK_TEXT(hex <= 9999, "hex_to <= 9999");
}

void check_hex_from(int hex)
{
    FORMULA_CHECK_TEXT(hex >= 0, "hex_from >= 0");
    FORMULA_CHECK_TEXT(hex <= 9999, "hex_from <= 9999");
}

// Four ratings are added and taken as hundredths, so the factor can pass 1: influence 20, quality
// 60, experience 50 and morale 70 give 2.0.
double stat_of(int unit)
{
    const UnitDataRecord *u = unit_rec(unit);
    return (own_leader_influence(unit) + u->quality + u->experience + u->morale) * 0.01;
}

void log_unit_values(int unit)
{
    const UnitDataRecord *u = unit_rec(unit);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Num Of Men = %d", u->men);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Hlth  = %d", u->health);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Orgz  = %d", u->organization);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Morale     = %d", u->morale);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "experience = %d", u->experience);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "quality    = %d", u->quality);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Ldr Infl.  = %d", own_leader_influence(unit));
}

// The cast drops the fraction, so 149.9 becomes 149. A negative value passes through here and is
// raised to 0 only by the two entry points.
int end_formula(const char *name, double value)
{
    int fp = (int)value;
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "fp = %d", fp);
    write_combat_log(LOG_COMBAT_FORMULA_END, "%s  (1) rv=%d", name, fp);
    return fp;
}

}  // namespace

int fire_power_attack_calc(int unit, int fixed_random, int hex_from, int hex_to)
{
    // Stays set after the call. The defence entry point takes no such value and leaves the global
    // as it finds it.
    g_fixed_random = fixed_random;
    write_combat_log(LOG_COMBAT_FORMULA_START, "fire_power_attack_calc");
    int fp = 0;
    if (unit_ok(unit)) {
        const UnitDataRecord *u = unit_rec(unit);
        int cls = unit_class_of(unit);
        // Lack of supply overrides class, formation and charge: no formula runs and fp stays 0.
        if (u->supply == 0) {
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Out of supply FirePower is now 0");
        } else if (cls >= 1 && cls <= 3) {
            // A charge is tested before formation, so charging units of classes 1 to 3 use the
            // charge formula in any formation. Without a charge, classes 1 and 2 need formation 1,
            // while class 3 does not.
            if (is_attacking_unit_charging())
                fp = KAZ_f_fire_power_inf_charge(unit);
            else if (u->formation == 1 || cls == 3)
                fp = f_fire_power_inf_attack_and_cavalry_mounted(unit, hex_from, hex_to);
        } else if (cls == 5) {
            fp = u->formation == 0 ? f_fire_power_inf_attack_and_cavalry_mounted(unit, hex_from, hex_to)
                                   : KAZ_f_fire_power_cav_dismounted_attack(unit);
        } else if (cls >= 7 && cls <= 12) {
            // Guns outside formation 1 bring 0. The height is measured from the unit's own hex, so
            // hex_from plays no part for these classes.
            if (u->formation == 1)
                fp = KAZ_f_fire_power_art_unlimbered(unit, u->hexnum, hex_to);
        }
        // Classes 4, 0, 6 and above 12 bring no fire.
    }
    // The height factor of the mounted and infantry attack goes negative when the target hex is 4
    // or more higher (10 - 16 = -6), and this turns such an attack into 0.
    if (fp < 0)
        fp = 0;
    write_combat_log(LOG_COMBAT_FORMULA_END, "fire_power_attack_calc  (1) fp = %d", fp);
    return fp;
}

// Works like the attack choice, but needs no formation for classes 1 to 3, has no charge formula,
// and lets only ARTILLERY_CLASS in formation 1 use the gun formula.
int fire_power_defend_calc(int unit)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "fire_power_defend_calc");
    int fp = 0;
    if (unit_ok(unit)) {
        const UnitDataRecord *u = unit_rec(unit);
        int cls = unit_class_of(unit);
        if (u->supply == 0) {
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Out of supply FirePower is now 0");
        } else {
            if (cls >= 1 && cls <= 3)
                fp = f_fire_power_inf_defend_and_cavalry_mounted(unit);
            else if (cls == 5)
                fp = u->formation == 0 ? f_fire_power_inf_defend_and_cavalry_mounted(unit)
                                       : KAZ_f_fire_power_cav_dismounted_attack(unit);
            else if (cls == ARTILLERY_CLASS && u->formation == 1)
                fp = KAZ_f_fire_power_art_unlimbered(unit, get_hex_coming_from(), u->hexnum);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "FirePower Before Modifying For Multi Attacks = %d", fp);
            // Each earlier defence this turn weakens the next one, and a charge is met one stage
            // stronger. With fp 200, counts of 1, 2 and 3 give 150, 100 and 0 against an ordinary
            // attack, but 200, 150 and 100 against a charge.
            int n = u->defences_this_turn;
            if (n >= 1) {
                bool charge = is_attacking_unit_charging() != 0;
                if (n == 1)
                    fp = charge ? fp : (int)(fp * 0.75);
                else if (n == 2)
                    fp = charge ? (int)(fp * 0.75) : (int)(fp * 0.5);
                else
                    fp = charge ? (int)(fp * 0.5) : 0;
            }
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "FirePower After Modifying For Multi Attacks = %d", fp);
        }
    }
    if (fp < 0)
        fp = 0;
    write_combat_log(LOG_COMBAT_FORMULA_END, "fire_power_defend_calc  (1) fp = %d", fp);
    return fp;
}

int f_fire_power_inf_defend_and_cavalry_mounted(int unit)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_fire_power_inf_defend_and_cavalry_mounted");
    if (!unit_ok(unit))
        return end_formula("f_fire_power_inf_defend_and_cavalry_mounted", 0);
    UnitDataRecord *u = unit_rec(unit);
    int natural = 0, prepared = 0;
    // A unit whose hex has no cell keeps cover 0, which makes the cover factor exactly 1.
    if (WorldHexCell *cell = cell_of_hex(u->hexnum)) {
        const TerrainEffect *e = terrain_effect(u, cell);
        natural = e->natural_cover;
        prepared = e->prepared_cover;
    }
    int cover;
    // A rear attack is tested before dug_in, so entrenched units lose their prepared cover and
    // fall back on the natural one.
    if (a_rear_attack()) {
        cover = natural;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Getting Natural Cover of (%d)", cover);
    } else if (u->dug_in) {
        cover = prepared;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Getting Prepared Cover of (%d)", cover);
    } else {
        cover = natural;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Getting Natural Cover of (%d)", cover);
    }
    // Health and organization are percentages that scale the men: 500 men at health 80 and
    // organization 50 give 500 * 0.8 * 1.2 * 0.5 = 240.
    double a = u->health * 0.01 * u->men * 1.2 * u->organization * 0.01;
    double b = weapon_of(unit)->fire_value * 0.01;
    // Each point of cover adds two percent, so cover 10 multiplies the fire by 1.2.
    double c = 1 + 0.02 * cover;
    double d = stat_of(unit);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "tempa = %f, tempb = %f, tempc = %f, tempd = %f", a, b, c, d);
    return end_formula("f_fire_power_inf_defend_and_cavalry_mounted", a * b * c * d);
}

int f_fire_power_inf_attack_and_cavalry_mounted(int unit, int hex_from, int hex_to)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_fire_power_inf_attack_and_cavalry_mounted");
    if (!unit_ok(unit))
        return end_formula("f_fire_power_inf_attack_and_cavalry_mounted", 0);
    check_hex_to(hex_to);
    if (hex_from > -1)
        check_hex_from(hex_from);
    const UnitDataRecord *u = unit_rec(unit);
    // A hex_from of -1 or less means no origin hex. The difference is then 0 and hex_height is not
    // asked about an invalid hex.
    int dh = hex_from <= -1 ? 0 : hex_height(hex_to) - hex_height(hex_from);
    double a = u->organization * 0.01 * 1.1 * u->health * 0.01 * u->men;
    double b = weapon_of(unit)->fire_value * 0.01;
    // The difference is squared but keeps its sign, so slopes count more the steeper they are. Two
    // up gives (10 - 4) / 10 = 0.6, two down gives 1.4, and level ground gives 1.0.
    double c = (10 - (dh < 0 ? -dh : dh) * dh) * 10 * 0.01;
    double d = stat_of(unit);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "tempa = %f, tempb = %f, tempc = %f, tempd = %f", a, b, c, d);
    return end_formula("f_fire_power_inf_attack_and_cavalry_mounted", a * b * c * d);
}

int KAZ_f_fire_power_cav_dismounted_attack(int unit)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_fire_power_cav_dismounted_attack");
    if (!unit_ok(unit))
        return end_formula("KAZ_f_fire_power_cav_dismounted_attack", 0);
    const UnitDataRecord *u = unit_rec(unit);
    log_unit_values(unit);
    int fv = weapon_of(unit)->fire_value;
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Weapon Pwr = %d", fv);
    // The draw acts as a percentage of the full power, so a draw of 50 halves it. Two calls for an
    // unchanged unit can therefore differ.
    int p = f_my_random();
    double v = p * 0.01 * stat_of(unit) * (u->organization * 0.01 * 1.1 * u->men * 0.8 * u->health * 0.01) * fv * 0.01;
    return end_formula("KAZ_f_fire_power_cav_dismounted_attack", v);
}

int KAZ_f_fire_power_inf_charge(int unit)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_fire_power_inf_charge");
    if (!unit_ok(unit))
        return end_formula("KAZ_f_fire_power_inf_charge", 0);
    const UnitDataRecord *u = unit_rec(unit);
    log_unit_values(unit);
    int t = get_num_of_men_being_attacked();
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Men to att = %d", t);
    // With no men counted on the other side the ratio is 1, which also avoids a division by zero.
    int ratio = t != 0 ? u->men / t : 1;
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Num Men Ratio = %f", (double)ratio);
    int p = f_my_random() / 100;
    double v = stat_of(unit) * (u->organization * 0.01 * 1.1 * u->men * 0.8 * u->health * 0.01) * p * ratio;
    return end_formula("KAZ_f_fire_power_inf_charge", v);
}

int KAZ_f_fire_power_art_unlimbered(int unit, int hex_from, int hex_to)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_fire_power_art_unlimbered");
    if (!unit_ok(unit))
        return end_formula("KAZ_f_fire_power_art_unlimbered", 0);
    const UnitDataRecord *u = unit_rec(unit);
    check_hex_to(hex_to);
    // Only -1 stands for no origin here, and it makes the height change 0.
    if (hex_from != -1)
        check_hex_from(hex_from);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Num Of Men Now  = %d", u->men);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Hlth  = %d", u->health);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Orgz  = %d", u->organization);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Morale     = %d", u->morale);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "experience = %d", u->experience);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "quality    = %d", u->quality);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Ldr Infl.  = %d", own_leader_influence(unit));
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "hex_from   = %d", hex_from);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "hex_to     = %d", hex_to);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "EnemyUnit  = %d", EnemyUnit);
    int hc = hex_from == -1 ? 0 : hex_height(hex_to) - hex_height(hex_from);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "height_chg = %d", hc);
    // The range is measured to the hex of EnemyUnit, not to hex_to, which serves only the height
    // change. Without a valid enemy dest stays -1 and the distance stays 0.
    int dest = -1;
    if (EnemyUnit >= 0 && is_unit_index(EnemyUnit))
        dest = unit_rec(EnemyUnit)->hexnum;
    // When the firing gun is itself EnemyUnit and CurrentUnit is artillery too, the range is taken
    // to CurrentUnit. Otherwise the gun would measure the distance to its own hex.
    if (EnemyUnit == unit && is_unit_index(CurrentUnit) && unit_class_of(EnemyUnit) == ARTILLERY_CLASS &&
        unit_class_of(CurrentUnit) == ARTILLERY_CLASS)
        dest = unit_rec(CurrentUnit)->hexnum;
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "dest_hex   = %d", dest);
    double dist = 0;
    if (dest >= 0) {
        // Hex 1234 splits into x 12 and y 34, the same form as arrx and arry.
        int fx = dest / 100, fy = dest % 100;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "farrx=%d, farry=%d, uarrx=%d, uarry=%d", fx, fy, u->arrx, u->arry);
        dist = hex_distance_xy(fx, fy, u->arrx, u->arry);
    }
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "dist       = %f", dist);
    int art_dist = (int)dist;
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "art dist   = %d", art_dist);
    // Distances above 12 share the last column, so 20 reads the same entry as 13.
    if (art_dist > 12) {
        art_dist = 13;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "modifying art dist   = %d", art_dist);
    }
    // For guns the weapon's fire value is a row of the power table, not a percentage as in the
    // other formulas, and must lie in 0 to 8.
    int row = weapon_of(unit)->fire_value;
    FORMULA_CHECK_TEXT(row >= 0, "row_ptr >= 0");
    FORMULA_CHECK_TEXT(row < 9, "row_ptr < 9");
    FORMULA_CHECK_TEXT(art_dist >= 0, "art_dist >= 0");
    FORMULA_CHECK_TEXT(art_dist < 14, "art_dist < 14");
    // The range is tested again here so that a bad row or distance gives power 0, and with it fire
    // 0, rather than a read outside the table.
    int power = (row >= 0 && row < 9 && art_dist >= 0 && art_dist < 14) ? kArtilleryPowerTable[row][art_dist] : 0;
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "Art. Pwr   = %d", power);
    // Dividing by 9.0 keeps the fraction of the men: 90 men at organization 100 and health 50 give
    // 10 * 0.5 = 5.
    double a = u->organization * 0.01 * (u->men / 9.0) * u->health * 0.01;
    double b = (u->quality + u->experience + u->morale + own_leader_influence(unit)) * 0.01;
    double c = (hc + 100) * 0.01;
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "tempa = %f, tempb = %f, tempc = %f", a, b, c);
    return end_formula("KAZ_f_fire_power_art_unlimbered", power * c * b * a);
}
