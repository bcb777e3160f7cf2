/*
 * Turns a unit's morale, its leader's ratings, the terrain and the height difference into a number
 * near 1 and compares that with thresholds. The three combat checks share combat_morale_check and
 * answer 0 for holding, 1 for retreat and 2 for rout. CanAttackMC, CanChargeMC and CanMoveMC
 * decide whether a unit may act at all, with result codes of their own. The checks at the end use
 * a separate formula, can_attack_calc, and grade it through rule_check_result. A charge may also
 * put a question to the player and leaves its price in gPendingMoraleCost.
 */
#include "rules/morale_checks.h"

#include <cmath>
#include <cstdio>

#include "board/combat_log.h"
#include "board/formula_check.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "rules/attack_record.h"
#include "rules/commanders.h"
#include "rules/debug_log.h"
#include "rules/fire_power.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/rules_assert.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"

namespace {

int morale_boost_in(int unit, int hexnum)
{
    WorldHexCell *cell = cell_of_hex(hexnum);
    if (!cell)
        return 0;
    return terrain_effect(unit_rec(unit), cell)->morale_boost;
}

const LeaderRecord *ratings_of(int unit) { return get_effective_leader_ratings(unit); }

int cell_unit_count(int hexnum)
{
    const WorldHexCell *cell = cell_of_hex(hexnum);
    return cell ? cell->num_units : 0;
}

enum CheckKind { CHECK_DEFEND, CHECK_STAND_FAST, CHECK_ATTACK };

// The shared body of the three combat checks.
int combat_morale_check(int u, int o, CheckKind kind, int charge_sensitive)
{
    const UnitDataRecord *U = unit_rec(u);
    const UnitDataRecord *O = unit_rec(o);
    // A unit that is all but spent in any of the three stats routs without further calculation.
    if (U->health <= 1 || U->organization <= 1 || U->morale <= 1)
        return 2;
    int ucls = unit_class_of(u);
    int ocls = unit_class_of(o);
    bool u_infantry_like = ucls == 2 || ucls == 3 || ucls == 4 || ucls == 6;
    double rout_c, retreat_c;
    if (kind == CHECK_ATTACK) {
        // Against a lone class 3 unit the constants drop so far that the attack fails only with a
        // number below 0.2.
        if (ocls == 3 && cell_unit_count(O->hexnum) == 1 && !u_infantry_like) {
            rout_c = 0.1;
            retreat_c = 0.2;
        } else {
            rout_c = 0.9;
            retreat_c = 1.2;
        }
    } else {
        // The lines below replace each other rather than add up, so their order matters. A class 5
        // unit facing class 3 ends with -1.0 and -0.9, which makes its defence constants -0.1 and
        // 0.3.
        double rout_mod = 0, retreat_mod = 0;
        if (ucls == 5) { rout_mod = 0.1; retreat_mod = 0.1; }
        if (ucls == 3 || ucls == 6) { rout_mod = 0.2; retreat_mod = 0.2; }
        if (ucls == 7) { rout_mod = 0.0; retreat_mod = -0.1; }
        if (ucls == 9 || ucls == 10) { rout_mod = -0.1; retreat_mod = -0.2; }
        if (ocls == 3 && !u_infantry_like) { rout_mod = -1.0; retreat_mod = -0.9; }
        if (weapon_range_of(o) <= 1 && ucls == 4) { rout_mod = 0.0; retreat_mod = 1.0; }
        debug_trace_double("rout mod is", rout_mod);
        debug_trace_double("retreat mod is", retreat_mod);
        double base_rout = kind == CHECK_DEFEND ? 0.9 : 0.85;
        double base_retreat = kind == CHECK_DEFEND ? 1.2 : 1.15;
        rout_c = base_rout + rout_mod;
        retreat_c = base_retreat + retreat_mod;
        // A charge makes only the normal defence harder, and only when the caller asks for it;
        // standing fast and attacking ignore it.
        if (kind == CHECK_DEFEND && charge_sensitive && g_attack_is_charge) {
            rout_c += 0.05;
            retreat_c += 0.05;
        }
        // Lack of supply raises both constants by 0.05. Together with a charge, a plain defender
        // goes from 0.9 and 1.2 to 1.0 and 1.3.
        if (U->state != 2 && U->supply <= 0) {
            rout_c += 0.05;
            retreat_c += 0.05;
        }
    }
    debug_trace_double("rout constant is", rout_c);
    debug_trace_double("retreat constant is", retreat_c);

    // CanAttackNum treats only the rally kind differently, so attack and defend give the same
    // number for the same hexes.
    double n = kind == CHECK_ATTACK ? CanAttackNum(u, O->hexnum, U->hexnum, MC_KIND_ATTACK, 0)
                                    : CanAttackNum(u, O->hexnum, U->hexnum, MC_KIND_DEFEND, 0);
    debug_trace_double("attack number is", n);
    // With morale high enough the balance of force no longer matters, and the fire power is not
    // worked out.
    if (!(n < retreat_c))
        return 0;

    double r1, r2;
    // Both branches build the ratios as enemy over own. The attacker weighs himself alone against
    // the whole enemy hex; the defender weighs his whole hex against the one attacker.
    if (kind == CHECK_ATTACK) {
        int fA = unit_fire_power(u, o, 0, 0, 0, 1);
        int fH = hex_fire_power(u, O->hexnum, 0, 0, 0);
        r1 = morale_ratio(fH, fA);
        r2 = morale_ratio(num_of_troops_in_hex(O->hexnum), unit_effective_strength(u));
    } else {
        int fA = unit_fire_power(o, u, 0, 0, 0, 1);
        int fH = hex_fire_power(u, U->hexnum, 0, 0, 0);
        r1 = morale_ratio(fA, fH);
        r2 = morale_ratio(unit_effective_strength(o), num_of_troops_in_hex(U->hexnum));
    }
    // Either ratio is enough: 800 enemy troops against 1000 give 0.8 and count as outgunned even
    // when their fire is weak.
    bool outgunned = r1 > 0.5 || r2 > 0.75;
    // The rout constant is the lower one, so it is tested first. With 0.9 and 1.2, a number of 0.8
    // routs and 1.0 retreats, but a unit that is not outgunned holds in both cases.
    if (n < rout_c && outgunned)
        return 2;
    if (n < retreat_c && outgunned)
        return 1;
    return 0;
}

// Reports a bad number with the caller's own texts and returns whether the unit may be used, so
// that the caller can go on with its default result.
int check_unit_arg(int unit, const char *ge, const char *lt)
{
    FORMULA_CHECK_TEXT(unit >= 0, ge);
    FORMULA_CHECK_TEXT(unit < gNumUnits, lt);
    return is_unit_index(unit);
}

// With a threshold of 1.2, a value of 1.25 gives 0, 1.1 gives 1 and 0.95 gives 2.
int rule_check_result(double f, double threshold)
{
    if (f > threshold)
        return 0;
    if (f > 1.0 && f < threshold)
        return 1;
    return 2;
}

}  // namespace

double morale_ratio(double a, double b)
{
    // Nothing against nothing is even, and something against nothing is infinite, so it passes
    // every greater-than test that follows.
    if (b == 0)
        return a == 0 ? 1.0 : HUGE_VAL;
    return a / b;
}

double CanAttackNum(int unit, int enemy_hex, int own_hex, int kind, int morale_add)
{
    const UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("CanAttackNum for unit#", unit);
    debug_trace_int("unit morale", u->morale);
    // Positive when the enemy stands higher. A rally leaves height out.
    int d = kind == MC_KIND_RALLY ? 0 : hex_height(enemy_hex) - hex_height(own_hex);
    debug_trace_int("height difference is", d);
    // Weapons with range above 1 feel the height difference as it is, the others feel its square
    // with the sign kept: 2 levels up cost 4, and 3 levels down bring 9.
    int change = weapon_range_of(unit) > 1 ? d : (d < 0 ? -d : d) * d;
    debug_trace_int("height change is", change);
    // The boost belongs to the terrain of the enemy hex and is therefore subtracted below.
    int boost = morale_boost_in(unit, enemy_hex);
    debug_trace_int("morale boost is", boost);
    int loyalty = ratings_of(unit)->loyalty;
    debug_trace_int("leader loyalty is", loyalty);
    double value = (((u->morale + morale_add) * 4 + loyalty) * 0.2 - boost - change) * 0.02;
    debug_trace_double("value is", value);
    return value;
}

// The counterpart of CanAttackNum for organization. It squares the height difference for all
// weapons and leaves the terrain boost out.
double CanAttackOrgNum(int unit, int enemy_hex, int own_hex)
{
    const UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("CanAttackOrgNum for unit#", unit);
    debug_trace_int("unit org", u->organization);
    int d = hex_height(enemy_hex) - hex_height(own_hex);
    debug_trace_int("height difference is", d);
    int change = (d < 0 ? -d : d) * d;
    debug_trace_int("height change is", change);
    int org = ratings_of(unit)->leader_org_rating;
    debug_trace_int("leader org is", org);
    double value = ((u->organization * 4 + org) * 0.2 - change) * 0.02;
    debug_trace_double("value is", value);
    return value;
}

// The level of organization and health below which broken_unit_check starts to doubt the unit.
// Loyalty lowers it: 50 gives 20 and 100 gives 10. The stat argument is only traced and does not
// affect the value.
int OrgHealthBreakPoint(int unit, int stat)
{
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    debug_trace_int("OrgHealthBreakPoint unit#", unit);
    debug_trace_int("unit stat is", stat);
    int loyalty = is_unit_index(unit) ? ratings_of(unit)->loyalty : NO_LEADER_RATING;
    int value = round_nearest((200 - loyalty) * 0.2 - 10);
    debug_trace_int("value is", value);
    return value;
}

// Adds up effective strengths, not men, so worn units count for less. A hex without a cell gives
// 0, which callers must allow for before they divide.
int num_of_troops_in_hex(int hexnum)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "num_of_troops_in_hex");
    FORMULA_CHECK_TEXT(hexnum >= 0, "hexnum >= 0");
    FORMULA_CHECK_TEXT(hexnum <= 9999, "hexnum <= 9999");
    int sum = 0;
    const WorldHexCell *cell = cell_of_hex(hexnum);
    if (cell)
        for (int i = 0; i < cell->num_units && i < MAX_UNITS_PER_HEX; i++)
            sum += unit_effective_strength(cell->units[i]);
    write_combat_log(LOG_COMBAT_FORMULA_END, "num_of_troops_in_hex  (1) rv=%d", sum);
    return sum;
}

int NormalDefendMC(int defender, int attacker, int charge_sensitive)
{
    return combat_morale_check(defender, attacker, CHECK_DEFEND, charge_sensitive);
}

int DefenderStandFastMC(int defender, int attacker)
{
    // Standing fast uses base constants 0.05 below those of the normal defence and takes no charge
    // penalty.
    return combat_morale_check(defender, attacker, CHECK_STAND_FAST, 0);
}

int NormalAttackMC(int attacker, int defender)
{
    return combat_morale_check(attacker, defender, CHECK_ATTACK, 0);
}

int broken_unit_check(int defender, int attacker)
{
    const UnitDataRecord *d = unit_rec(defender);
    int b = OrgHealthBreakPoint(defender, d->organization);
    // Both stats must be below the break point before the unit can break.
    if (d->organization >= b || d->health >= b)
        return 0;
    int loyalty = ratings_of(defender)->loyalty;
    // The last two terms are negative here and eat into loyalty and morale. With loyalty 50,
    // morale 45, break point 20, health 15 and organization 10 the sum is 80, so the unit stays in
    // danger.
    if (loyalty + d->morale + (d->health - b) + (d->organization - b) >= 90)
        return 0;
    int cls = unit_class_of(defender);
    // Units of classes 11 and 12 break at once; the others only when the attacker is more than
    // four times as strong as the whole hex.
    if (cls == 11 || cls == 12)
        return 2;
    if (morale_ratio(unit_effective_strength(attacker), num_of_troops_in_hex(d->hexnum)) > 4.0)
        return 2;
    return 0;
}

int CanAttackMC(int unit, int target_hex, int from_hex)
{
    debug_trace_int("CanAttackMC for unit#", unit);
    double c = 1.2;
    // Longer range, or class 5 with formation 0, lowers the demand from 1.2 to 1.1; the two do not
    // add up.
    if (weapon_range_of(unit) > 1)
        c = 1.1;
    if (unit_class_of(unit) == 5 && unit_rec(unit)->formation == 0)
        c = 1.1;
    debug_trace_double("attack constant is", c);
    double n = CanAttackNum(unit, target_hex, from_hex, MC_KIND_ATTACK, 0);
    if (n > c)
        return 1;
    int troops = num_of_troops_in_hex(target_hex);
    // An empty hex can always be attacked, and the test also keeps the division below from having
    // a zero divisor.
    if (troops == 0)
        return 1;
    if ((double)unit_effective_strength(unit) / troops > 4.0)
        return 1;
    return 0;
}

// Returns 0 when the charge may go ahead, 7 when it is refused outright and 5 when the points do
// not suffice or the player declines. On success out_boost holds the morale points to be added, or
// 0 when none were needed.
int CanChargeMC(int unit, int target_hex, int from_hex, int may_ask, int *out_boost)
{
    if (out_boost)
        *out_boost = 0;
    debug_trace_int("CanChargeMC for unit#", unit);
    const UnitDataRecord *u = unit_rec(unit);
    double c = (unit_class_of(unit) == 5 && u->formation == 0) ? 1.2 : 1.4;
    debug_trace_double("charge constant is", c);
    double n = CanAttackNum(unit, target_hex, from_hex, MC_KIND_ATTACK, 0);
    debug_trace_double("attack number is", n);
    double o = CanAttackOrgNum(unit, target_hex, from_hex);
    debug_trace_double("org number is", o);
    // Organization is tested first and cannot be bought or outweighed by numbers: the number must
    // reach 0.9 for class 5 with formation 0, and 1.1 for the others.
    if (c - 0.3 > o)
        return 7;
    if (n > c)
        return 0;
    int troops = num_of_troops_in_hex(target_hex);
    int men = unit_effective_strength(unit);
    if (troops == 0)
        return 0;
    // Superior numbers replace morale only above six to one, against four to one for a plain
    // attack.
    if ((double)men / troops > 6.0)
        return 0;
    // A caller that may not ask gets the refusal here, before any message appears.
    if (!may_ask)
        return 7;
    int k = 0;
    // Looks for the smallest addition that lifts the number over the constant. Each point is worth
    // 4 * 0.2 * 0.02 = 0.016, so the full 5 close a gap of less than 0.08.
    for (int add = 1; add <= 5; add++)
        if (CanAttackNum(unit, target_hex, from_hex, MC_KIND_ATTACK, add) > c) {
            k = add;
            break;
        }
    if (k == 0)
        return 7;
    // The price grows with strength and with the points needed: 800 men and 3 points cost 480. The
    // division drops the fraction.
    int cost = men * k / 5;
    int side = u->side == 1 ? 1 : 0;
    if (gArmyMoralePoints[side] < cost) {
        game_message(102, 3, 0, message_text(382), "%s", message_text(35));
        return 5;
    }
    if (cost <= 0)
        return 7;
    char text[MESSAGE_TEXT_BUFFER];
    // The message text serves as the format, so it must have a place for one int.
    snprintf(text, sizeof text, message_text(36), cost);
    // The price is only noted here, before the question and whatever the answer; gArmyMoralePoints
    // is not reduced in this method.
    gPendingMoraleCost = cost;
    // Only an answer of 6 accepts the price and hands the boost to the caller.
    if (game_message(112, 3, 4, message_text(387), "%s", text) == 6) {
        if (out_boost)
            *out_boost = k;
        return 0;
    }
    return 5;
}

int CanMoveMC(int unit)
{
    const UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("CanMoveMC for unit#", unit);
    debug_trace_int("unit org", u->organization);
    debug_trace_int("unit health", u->health);
    debug_trace_int("unit morale", u->morale);
    int level = GameOptions.play_level;
    if (level < 0 || level > 2)
        return 0;
    const LeaderRecord *l = ratings_of(unit);
    // The lowest level each stat has to exceed; the first two play levels keep it at 24.
    double floor = 24;
    if (level == 0) {
        debug_trace_int("Beginner level", 0);
    } else if (level == 1) {
        debug_trace_int("intermediate level", 1);
    } else {
        debug_trace_int("advanced level", 2);
        debug_trace_int("leader org is", l->leader_org_rating);
        // Good units with good leaders may sink lower before they refuse. A weighted average of 70
        // keeps 24, 100 lowers it to 14 and 40 raises it to 34.
        floor = ((u->quality + u->experience + 4 * l->leader_org_rating) / 6.0 - 70) * (-1.0 / 3.0) + 24;
        debug_trace_double("compare value is", floor);
    }
    if (!(u->organization > floor))
        return 0;
    debug_trace_int("passed org check", u->organization);
    if (!(u->health > floor))
        return 0;
    debug_trace_int("passed health check", u->health);
    if (!(u->morale > floor))
        return 0;
    debug_trace_int("passed morale check", u->morale);
    if (level == 0)
        return 1;
    int top = level == 1 ? 160 : 170;
    debug_trace_int("leader loyalty is", l->loyalty);
    // The three stats together must also come close enough to the total for loyalty to make up the
    // rest. At level 1, stats adding up to 105 leave 55, which a loyalty of 50 does not cover.
    if (!(top - u->health - u->morale - u->organization < l->loyalty))
        return 0;
    debug_trace_int("passed loyalty check", l->loyalty);
    return 1;
}

// A second morale number, with morale weighed three to one against the leader. It differs from
// CanAttackNum in the weights and in reading the ratings of the unit's own leader.
double can_attack_calc(int unit, int hex_from, int hex_to)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "can_attack_calc");
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    if (!is_unit_index(unit)) {
        write_combat_log(LOG_COMBAT_FORMULA_END, "KAZ_can_attack_calc  (1) rv=%f", 0.0);
        return 0;
    }
    const UnitDataRecord *u = unit_rec(unit);
    double value;
    // At range 2 or more only influence and morale count, and height and terrain are ignored:
    // influence 50 and morale 60 give 230 * 0.25 * 0.02 = 1.15.
    if (weapon_range_of(unit) >= 2) {
        int infl = own_leader_influence(unit);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "ARTILLERY CAN_ATTACK_CALC");
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Ldr Infl.  = %d", infl);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Morale * 3 = %d", u->morale * 3);
        value = (infl + 3 * u->morale) * 0.25 * 0.02;
    } else {
        int boost = morale_boost_in(unit, hex_to);
        // Without a starting hex the height difference counts as zero.
        int c = hex_from == -1 ? 0 : hex_height(hex_to) - hex_height(hex_from);
        int loyalty = own_leader_loyalty(unit);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "height_chg = %d", c);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "hex_from   = %d", hex_from);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "hex_to     = %d", hex_to);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "termod_mor_bst = %d", boost);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Ldr Loyl.  = %d", loyalty);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Morale * 3 = %d", u->morale * 3);
        // The square keeps its sign, so going down helps as much as going up hurts. Loyalty 50,
        // morale 60 and 2 levels up give (57.5 - 4) * 0.02 = 1.07 when the boost is 0.
        value = ((loyalty + 3 * u->morale) * 0.25 - c * (c < 0 ? -c : c) - boost) * 0.02;
    }
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "f_val      = %f", value);
    write_combat_log(LOG_COMBAT_FORMULA_END, "KAZ_can_attack_calc  (1) rv=%f", value);
    return value;
}

// can_attack_calc of a unit toward another (-1: none, from no hex); the other
// unit's number is checked with the caller's assertion texts.
static double can_attack_other(int unit, int other, const char *low_text, const char *high_text)
{
    int hex = unit_rec(unit)->hexnum;
    if (other == -1)
        return can_attack_calc(unit, -1, hex);
    check_unit_arg(other, low_text, high_text);
    // A bad number for the other unit is reported, and the unit's own hex then stands in, which
    // gives no height difference.
    return can_attack_calc(unit, hex, is_unit_index(other) ? unit_rec(other)->hexnum : hex);
}

int KAZ_f_attacker_normal_morale_check(int attacker, int defender, int)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_attacker_normal_morale_check");
    // A bad unit number keeps the worst result. The single way out also closes the log entry
    // opened above.
    int rv = 2;
    if (check_unit_arg(attacker, "unit_num_attacking >= 0", "unit_num_attacking < gNumUnits")) {
        const UnitDataRecord *a = unit_rec(attacker);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "morale     = %d", a->morale);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "unit org   = %d", a->organization);
        double f = can_attack_other(attacker, defender, "unit_num_being_attacked >= 0",
                                    "unit_num_being_attacked < gNumUnits");
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "f_val      = %f", f);
        rv = rule_check_result(f, 1.2);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "KAZ_f_attacker_normal_morale_check  (1) rv=%d", rv);
    return rv;
}

int KAZ_f_defender_stand_fast_check(int unit, int other)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_defender_stand_fast_check");
    int rv = 2;
    if (check_unit_arg(unit, "unit_num >= 0", "unit_num < gNumUnits")) {
        double f = can_attack_other(unit, other, "unit_num >= 0", "unit_num < gNumUnits");
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "f_val      = %f", f);
        // Standing fast asks for less than the attack check: a value of 1.17 passes here but gives
        // 1 there.
        rv = rule_check_result(f, 1.15);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "KAZ_f_defender_stand_fast_check  (1) rv=%d", rv);
    return rv;
}

int f_morale_level_defend(int attacker, int defender)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_morale_level_defend");
    int rv = 2;
    // Both units are needed for their hexes, so a bad number for either one leaves the result at
    // 2.
    if (check_unit_arg(attacker, "unit_num_attacking >= 0", "unit_num_attacking < gNumUnits") &&
        check_unit_arg(defender, "unit_num_being_attacked >= 0", "unit_num_being_attacked < gNumUnits")) {
        double f = can_attack_calc(defender, unit_rec(attacker)->hexnum, unit_rec(defender)->hexnum);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "f_val      = %f", f);
        // The lowest threshold of the three rule checks, which leaves only values between 1.0 and
        // 1.1 for the middle result.
        rv = rule_check_result(f, 1.1);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_morale_level_defend  (1) rv=%d", rv);
    return rv;
}
