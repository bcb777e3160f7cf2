/*
 * Turns a unit's men, ratings, weapon, terrain and recent defences into fire points by multiplying
 * the number of men who fire with a chain of factors. The combat functions take a target and can
 * add a random roll; the basic and rating functions use no chance, so they repeat for an unchanged
 * situation. Apart from the head count, rounding and capping wait until the end. The two ratings
 * also read the selection in EnemyUnit or CurrentUnit, so their result changes with it.
 */
#include "rules/fire_power.h"

#include "rules/unit_control.h"
#include "board/combat_state.h"
#include "data/battle_info.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "rules/commanders.h"
#include "rules/debug_log.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/rules_assert.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

// For a unit off the map a zeroed effect stands in, so cover counts as 0 and the cover modifier
// becomes 1.
const TerrainEffect &own_hex_effect(int unit)
{
    UnitDataRecord *u = unit_rec(unit);
    static TerrainEffect none = {};
    WorldHexCell *cell = cell_of_hex(u->hexnum);
    if (!cell)
        return none;
    return *terrain_effect(u, cell);
}

// Men who fire: a ninth for long-range weapons, 80% for dismounted cavalry.
int fighting_men(int unit, bool ninth)
{
    int m = unit_effective_strength(unit);
    // Thus 900 men with long-range weapons count as 100. A charge passes ninth as false and counts
    // them in full.
    if (ninth && weapon_range_of(unit) > 1)
        m = round_nearest(m / 9.0);
    if (unit_class_of(unit) == 5 && unit_rec(unit)->formation == 1)
        m = round_nearest(m * 0.8);
    return m;
}

// Both cuts apply to formation 0 and multiply if both fit: 900 points fall to 90 for a long-range
// unit and to 300 for class 1 or 2.
double formation_penalty(int unit, double total)
{
    const UnitDataRecord *u = unit_rec(unit);
    int cls = unit_class_of(unit);
    if (weapon_range_of(unit) > 1 && u->formation == 0)
        total *= 0.1;
    if ((cls == 1 || cls == 2) && u->formation == 0)
        total *= 1.0 / 3.0;
    return total;
}

int capped(double total, int cap)
{
    int v = round_nearest(total);
    return v > cap ? cap : v;
}

int rating_of(double total)
{
    // At level 3 a total of 456 rates as 4560 does at other levels, namely 46. The result is held
    // between 0 and 99.
    if (gBattleInfo.level == 3)
        total *= 10.0;
    int v = round_nearest(total * 0.01);
    if (v < 0)
        v = 0;
    if (v > 99)
        v = 99;
    return v;
}

int leader_influence(int unit)
{
    const LeaderRecord *l = get_effective_leader_ratings(unit);
    return l ? l->influence : NO_LEADER_RATING;
}

}  // namespace

// At level 0 a flat 210 replaces leader, quality and experience, so morale 60 gives 2.7. At other
// levels influence 50, quality 60, experience 40 and morale 60 give 2.1.
double GetFPStatMod(int unit)
{
    const UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("GetFPStatMod for unit#", unit);
    double v;
    if (GameOptions.play_level == 0) {
        debug_trace_int("beginner level", 0);
        v = (u->morale + 210) * 0.01;
    } else {
        debug_trace_int("int or adv level", GameOptions.play_level);
        v = (leader_influence(unit) + u->quality + u->experience + u->morale) * 0.01;
    }
    debug_trace_double("stat modifier is", v);
    return v;
}

// Each point of cover adds 2 percent, so cover 5 gives 1.1. Prepared cover counts only for a
// dug-in defender not hit from the rear. Attackers with a reach of 1 or more, and class 3, get no
// cover bonus.
double GetFPCoverMod(int unit, int, int attacking)
{
    const UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("GetFPCoverMod for unit#", unit);
    const TerrainEffect &e = own_hex_effect(unit);
    double v;
    if (attacking) {
        if (weapon_range_of(unit) >= 1 || unit_class_of(unit) == 3) {
            debug_trace_int("ranged attack", unit);
            v = 1.0;
        } else {
            debug_trace_int("regular attack", unit);
            v = 1 + 0.02 * e.natural_cover;
        }
    } else {
        debug_trace_int("rear or non-dugin defense", unit);
        int cover = e.natural_cover;
        if (!a_rear_attack() && u->dug_in)
            cover = e.prepared_cover;
        v = 1 + 0.02 * cover;
    }
    debug_trace_double("cover modifier is", v);
    return v;
}

double GetFPWeaponMod(int unit, int target, int hand_to_hand, int range, int value)
{
    debug_trace_int("GetFPWeaponMod for unit#", unit);
    const WeaponRecord *w = weapon_of(unit);
    double v;
    if (hand_to_hand) {
        debug_trace_int("hand-to-hand attack", unit);
        v = w->hand_to_hand_value * 0.01;
    } else if (w->range > 1) {
        debug_trace_int("artillery attack", unit);
        // For long-range weapons a value passed in wins over the distance table. A caller without
        // a target must pass one, since there is no distance to look up.
        int fv = value;
        if (value == NO_NOTHING && target != NO_NOTHING) {
            int r = range;
            if (range == NO_NOTHING)
                r = hex_distance(unit_rec(unit)->hexnum, unit_rec(target)->hexnum);
            debug_trace_int("true range is", r);
            // The distance table holds 16 entries: a longer reach fires
            // with the weapon's plain fire value.
            if (r >= 0 && r <= w->range && r < 16)
                fv = w->fire_by_distance[r];
            else
                fv = w->fire_value;
        }
        v = fv;
    } else {
        debug_trace_int("normal attack", unit);
        v = w->fire_value * 0.01;
    }
    debug_trace_double("weapon modifier is", v);
    return v;
}

// Gives 0.80 to 1.19 in steps of 0.01 and advances the random sequence by one draw.
double random_fire_modifier()
{
    return (1 + rt_rand() % 40 + 79) * 0.01;
}

double height_fire_modifier(int unit, int from_hex, int target_hex)
{
    int d = hex_height(from_hex) - hex_height(target_hex);
    // Long-range fire changes by a tenth per unit of height, so 2 up gives 1.2. Otherwise the
    // difference is squared with its sign kept: 2 up gives 1.4 and 2 down 0.6.
    if (weapon_range_of(unit) > 1)
        return 1 + 0.1 * d;
    return 1 + 0.1 * (d < 0 ? -d : d) * d;
}

double times_defended_modifier(int unit, int)
{
    // The firer's own defences this turn count, up to 3. The factor falls from 1 to 0.25, or only
    // to 0.625 for a computer-controlled unit at play levels 1 and 2.
    int n = unit_rec(unit)->defences_this_turn;
    if (n > 3)
        n = 3;
    if ((GameOptions.play_level == 1 || GameOptions.play_level == 2) && is_unit_computer_controlled(unit))
        return 1 - 0.125 * n;
    return 1 - 0.25 * n;
}

int unit_fire_power(int firer, int target, int, int penalty, int random, int attacking)
{
    // Without a valid target the result is 1, not 0, and no random number is drawn.
    if (target < 0 || target >= gNumUnits)
        return 1;
    const UnitDataRecord *f = unit_rec(firer);
    debug_trace_int("Calculating FP for unit#", firer);
    double s = GetFPStatMod(firer);
    double c = GetFPCoverMod(firer, target, attacking);
    double w = GetFPWeaponMod(firer, target, 0, NO_NOTHING, NO_NOTHING);
    double h = height_fire_modifier(firer, f->hexnum, unit_rec(target)->hexnum);
    double t = times_defended_modifier(firer, target);
    double r = random ? random_fire_modifier() : 1.0;
    debug_trace_double("stat mod is", s);
    debug_trace_double("cover mod is", c);
    debug_trace_double("weapon mod is", w);
    debug_trace_double("height mod is", h);
    debug_trace_double("times mod is", t);
    debug_trace_double("random mod is", r);
    int m = fighting_men(firer, true);
    debug_trace_int("num fighting men is", m);
    // For example, 500 men with stat 2.1, weapon 0.1 and the other factors at 1 make 105 points.
    double total = m * c * s * t * r * h * w;
    if (penalty)
        total = formation_penalty(firer, total);
    if (unit_class_of(firer) == 5 && f->formation == 0 && attacking) {
        const TerrainEffect &e = own_hex_effect(firer);
        int cover = e.natural_cover;
        if (!a_rear_attack() && unit_rec(target)->dug_in)
            cover = e.prepared_cover;
        // The limits below do much of the work: cover 0 gives 6.2, cut to 1.3, cover 1 gives 1.2,
        // and from cover 2 on the result is 0.7.
        double factor = 1.2 - (50.0 * cover - 50) * 0.1;
        if (factor < 0.7)
            factor = 0.7;
        if (factor > 1.3)
            factor = 1.3;
        total *= factor;
    }
    // Applied after the random roll, so a unit without supply still uses up its draw.
    if (f->supply == 0)
        total = 0;
    int fp = capped(total, 9900);
    debug_trace_int("total FP is", fp);
    return fp;
}

int hex_fire_power(int target, int hexnum, int unused, int penalty, int random)
{
    const WorldHexCell *cell = cell_of_hex(hexnum);
    if (!cell)
        return 0;
    int sum = 0;
    // Each unit rolls its own random factor and is capped at 9900 on its own; the sum has no cap.
    for (int i = 0; i < cell->num_units && i < MAX_UNITS_PER_HEX; i++)
        if (is_unit_index(cell->units[i]))
            sum += unit_fire_power(cell->units[i], target, unused, penalty, random, 0);
    return sum;
}

int unit_charge_fire_power(int firer, int target, int penalty, int random)
{
    const UnitDataRecord *f = unit_rec(firer);
    debug_trace_int("Calculating charge FP for unit#", firer);
    double s = GetFPStatMod(firer);
    double c = GetFPCoverMod(firer, target, 1);
    double w = GetFPWeaponMod(firer, target, 1, NO_NOTHING, NO_NOTHING);
    // Without a valid target the firer's own hex is used, so the height difference is 0 and its
    // factor 1.
    int target_hex = is_unit_index(target) ? unit_rec(target)->hexnum : f->hexnum;
    double h = height_fire_modifier(firer, f->hexnum, target_hex);
    double t = times_defended_modifier(firer, target);
    double r = random ? random_fire_modifier() : 1.0;
    debug_trace_double("stat mod is", s);
    debug_trace_double("cover mod is", c);
    debug_trace_double("weapon mod is", w);
    debug_trace_double("height mod is", h);
    debug_trace_double("times mod is", t);
    debug_trace_double("random mod is", r);
    int m = fighting_men(firer, false);
    debug_trace_int("num fighting men is", m);
    double total = m * t * r * h * w * c * s;
    if (penalty)
        total = formation_penalty(firer, total);
    // Lack of supply cuts a charge to a sixth, 600 to 100, where ordinary fire drops to 0.
    if (f->supply == 0)
        total *= 1.0 / 6.0;
    int fp = capped(total, 9900);
    debug_trace_int("total FP is", fp);
    return fp;
}

int basic_fire_power(int unit)
{
    const UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("Calculating basic FP for unit#", unit);
    if (u->supply == 0)
        return 0;
    double s = GetFPStatMod(unit);
    const WeaponRecord *wr = weapon_of(unit);
    // There is no target to measure a distance to, so a long-range weapon must pass its plain fire
    // value; for a short-range one the argument has no effect.
    int v = wr->range > 1 ? wr->fire_value : NO_NOTHING;
    double w = GetFPWeaponMod(unit, NO_NOTHING, 0, NO_NOTHING, v);
    debug_trace_double("stat mod is", s);
    debug_trace_double("cover mod is", 1.0);
    debug_trace_double("weapon mod is", w);
    debug_trace_double("height mod is", 1.0);
    int m = fighting_men(unit, true);
    debug_trace_int("num fighting men is", m);
    double total = m * w * s;
    debug_trace_double("total FP is", total);
    int fp = capped(total, 9999);
    debug_trace_int("returned FP is", fp);
    return fp;
}

int hex_basic_fire_power(int unit)
{
    const WorldHexCell *cell = cell_of_hex(unit_rec(unit)->hexnum);
    if (!cell)
        return 0;
    int sum = 0;
    for (int i = 0; i < cell->num_units && i < MAX_UNITS_PER_HEX; i++)
        if (is_unit_index(cell->units[i]))
            sum += basic_fire_power(cell->units[i]);
    return sum;
}

int attack_fire_power_rating(int unit)
{
    const UnitDataRecord *u = unit_rec(unit);
    if (u->supply == 0)
        return 0;
    double s = GetFPStatMod(unit);
    double h = 1.0;
    double w;
    bool enemy = is_unit_index(EnemyUnit);
    bool adjacent = enemy && hexes_adjacent(u->hexnum, unit_rec(EnemyUnit)->hexnum);
    const WeaponRecord *wr = weapon_of(unit);
    // Long-range weapons use the distance and height to the selected enemy however far it is;
    // short-range ones count height only when it is adjacent.
    if (wr->range > 1) {
        if (!enemy) {
            w = GetFPWeaponMod(unit, NO_NOTHING, 0, NO_NOTHING, wr->fire_value);
        } else {
            w = GetFPWeaponMod(unit, EnemyUnit, 0, NO_NOTHING, NO_NOTHING);
            h = height_fire_modifier(unit, u->hexnum, unit_rec(EnemyUnit)->hexnum);
        }
    } else {
        w = GetFPWeaponMod(unit, NO_NOTHING, 0, NO_NOTHING, NO_NOTHING);
        if (adjacent)
            h = height_fire_modifier(unit, u->hexnum, unit_rec(EnemyUnit)->hexnum);
    }
    int m = fighting_men(unit, true);
    int fp = rating_of(m * h * w * s);
    debug_trace_int("returned FP is", fp);
    return fp;
}

// CurrentUnit is the opponent here, and with none selected the rating is 0. Unlike the attack
// rating, earlier defences this turn lower the result.
int defense_fire_power_rating(int unit)
{
    const UnitDataRecord *u = unit_rec(unit);
    if (CurrentUnit == -1 || u->supply == 0)
        return 0;
    KAZ_ASSERT_TEXT(CurrentUnit >= 0 && CurrentUnit < gNumUnits, "CurrentUnit>=0&&CurrentUnit<gNumUnits");
    if (!is_unit_index(CurrentUnit))
        return 0;
    double s = GetFPStatMod(unit);
    const UnitDataRecord *cu = unit_rec(CurrentUnit);
    bool adjacent = hexes_adjacent(u->hexnum, cu->hexnum);
    int R = weapon_range_of(unit);
    int d = hex_distance(u->hexnum, cu->hexnum);
    double h = 1.0;
    double w;
    if (R > 1 && d <= R) {
        // In reach: the fire value for the true distance, whatever the
        // opponent's own reach.
        w = GetFPWeaponMod(unit, CurrentUnit, 0, NO_NOTHING, NO_NOTHING);
        h = height_fire_modifier(unit, u->hexnum, cu->hexnum);
    } else if (R > 1) {
        // Out of reach the plain fire value counts and height is left out.
        w = GetFPWeaponMod(unit, CurrentUnit, 0, NO_NOTHING, weapon_of(unit)->fire_value);
    } else {
        w = weapon_of(unit)->fire_value * 0.01;
        if (adjacent)
            h = height_fire_modifier(unit, u->hexnum, cu->hexnum);
    }
    int m = fighting_men(unit, true);
    double t = times_defended_modifier(unit, CurrentUnit);
    debug_trace_double("times defending is", t);
    int fp = rating_of(m * w * s * t * h);
    debug_trace_int("returned FP is", fp);
    return fp;
}
