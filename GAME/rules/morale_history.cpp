/*
 * Turns battle events into changes of the units' morale_history and reads that history back, at a
 * fifth of its value, when a morale value is worked out. An event enters through
 * apply_morale_history_event, which picks a formation level and looks up four amounts, then passes
 * them to spread_morale_history, which adds them to the units of the side and limits the sums to
 * -100..100. The decay pulls the stored value back toward zero. The morale formula and the two
 * KAZ_ functions only compute, log and return a number; they leave the unit records as they were.
 */
#include "rules/morale_history.h"

#include "board/combat_log.h"
#include "board/combat_state.h"
#include "data/battle_info.h"
#include "data/kaz_init.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/turn_time.h"
#include "rules/commanders.h"
#include "rules/debug_log.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "shell/game_state.h"

namespace {

// Points of one event. lower and upper are two neighbouring formation levels whose meaning depends
// on the battle level. The fields are added on top of each other when spread, not chosen between.
struct Amounts {
    int own, upper, lower, side;
};

// A slot outside the table reads as class 0, so digging in then gives 1, resting 4 and a night
// move nothing.
int slot_time_class()
{
    if (TimeOfDaySlot < 0 || TimeOfDaySlot >= MAX_TURN_SLOTS)
        return 0;
    return gTurnTimeTable[TimeOfDaySlot].time_class;
}

bool valid_org(int org) { return gOrgTable && org >= 0 && org < gNumOrgs; }
bool valid_leader(int l) { return gLeaderTable && l >= 0 && l < gNumLeaders; }

// t picks the row. The leader events know 0, 1 and 2 and give nothing for other values, while the
// destroyed-unit events only tell 0 from the rest. An event without a case, such as MH_NOTHING,
// leaves all four amounts at zero.
Amounts event_amounts(int event, int t, int loyalty, int destroyed_side)
{
    Amounts a = {0, 0, 0, 0};
    bool top = t == 0;
    switch (event) {
    case MH_MY_LEADER_DEAD: {
        // Grows with the leader's loyalty: 50 gives 50 * 4 * 0.1 = 20, so own is -20. A wound
        // costs half as much.
        int own = -round_nearest(loyalty * 4 * 0.1);
        if (t == 0) a = {own, -16, 0, -8};
        if (t == 1) a = {own, -6, -6, -6};
        if (t == 2) a = {own, -4, -4, 0};
        break;
    }
    case MH_ENEMY_LEADER_DEAD:
        if (t == 0) a = {8, 6, 8, 6};
        if (t == 1) a = {7, 5, 7, 5};
        if (t == 2) a = {6, 8, 6, 0};
        break;
    case MH_MY_LEADER_WOUNDED: {
        int own = -round_nearest(loyalty * 2 * 0.1);
        if (t == 0) a = {own, -12, 0, -6};
        if (t == 1) a = {own, -4, -4, 0};
        if (t == 2) a = {own, 0, -6, 0};
        break;
    }
    case MH_ENEMY_LEADER_WOUNDED:
        if (t == 0) a = {4, 3, 4, 3};
        if (t == 1) a = {4, 5, 3, 0};
        if (t == 2) a = {3, 0, 7, 0};
        break;
    case MH_MY_UNIT_DESTROYED:
        a = top ? Amounts{0, -10, 0, -8} : Amounts{0, -3, -4, -3};
        break;
    case MH_ENEMY_UNIT_DESTROYED: {
        // The side amount is one point smaller when the destroyed unit belonged to the player
        // whose turn it is: 4 instead of 5 at t 0, 3 instead of 4 otherwise.
        bool mover = destroyed_side == CurrentPlayer;
        a = top ? Amounts{5, 3, 3, mover ? 4 : 5} : Amounts{3, 2, 2, mover ? 3 : 4};
        break;
    }
    case MH_MY_UNIT_RETREATED: a = {-2, -2, -2, 0}; break;
    case MH_ENEMY_UNIT_RETREATED: a = {2, 1, 1, 0}; break;
    case MH_MY_UNIT_ROUTED: a = {-4, -4, -4, 0}; break;
    case MH_ENEMY_UNIT_ROUTED: a = {4, 2, 2, 0}; break;
    case MH_MY_UNIT_LOST: a = {-2, 0, 0, 0}; break;
    case MH_ENEMY_UNIT_LOST: a = {1, 0, 1, 0}; break;
    case MH_MY_UNIT_WON: a = {2, 2, 2, 1}; break;
    case MH_DUG_IN: a = {slot_time_class() == 0 ? 1 : 2, 0, 0, 0}; break;
    case MH_RESTED: a = {slot_time_class() == 1 ? 8 : 4, 0, 0, 0}; break;
    case MH_NIGHT_MOVE: a = {slot_time_class() == 1 ? -16 : 0, 0, 0, 0}; break;
    case MH_FRIENDLY_FIRE: a = {-20, -10, -10, 0}; break;
    case MH_OVER_SUPPLY: a = {8, 0, 0, 0}; break;
    case MH_MY_UNIT_WON_VP: a = {2, 1, 1, 1}; break;
    default: break;
    }
    return a;
}

// The numbers are the MH_ event values. 13 and unknown events return null, and the caller then
// writes no trace line.
const char *event_text(int event)
{
    switch (event) {
    case 0: return "Morale History: my leader dead";
    case 1: return "Morale History: enemy leader dead";
    case 2: return "Morale History: my leader wounded";
    case 3: return "Morale History: enemy leader wounded";
    case 4: return "Morale History: my unit destroyed";
    case 5: return "Morale History: enemy unit destroyed";
    case 6: return "Morale History: my unit retreated";
    case 7: return "Morale History: enemy unit retreated";
    case 8: return "Morale History: my unit routed";
    case 9: return "Morale History: enemy unit routed";
    case 10: return "Morale History: my unit lost a combat";
    case 11: return "Morale History: enemy unit lost a combat";
    case 12: return "Morale History: my unit won a combat";
    case 14: return "Morale History: my unit dug in";
    case 15: return "Morale History: my unit rested";
    case 16: return "Morale History: my unit moved at night ";
    case 17: return "Morale History: my unit received friendly fire ";
    case 18: return "Morale History:my unit received over supply ";
    case 19: return "Morale History: my unit won a combat vp";
    default: return nullptr;
    }
}

}  // namespace

// Weighted ratings plus bonuses minus losses. With all five ratings at 60, a history of 50, no
// terrain or weapon effect and 60 of 100 men left, base is 60, plus is 10 and minus is 25 * 0.4 =
// 10, so morale is 60. The index is not checked here; the caller must pass a valid unit.
int f_calculate_morale(int unit)
{
    if (gNumUnits == 0)
        return 0;
    const UnitDataRecord *u = unit_rec(unit);
    debug_trace_int("start of f_calculate_morale for unit#", unit);
    debug_trace_int("experience is", u->experience);
    debug_trace_int("quality is", u->quality);
    debug_trace_int("health is", u->health);
    debug_trace_int("organization is", u->organization);
    debug_trace_int("effective morale history is", u->morale_history);
    debug_trace_int("men now is", u->men);
    debug_trace_int("original men is", u->orig_men);
    int influence = get_effective_leader_ratings(unit)->influence;
    debug_trace_int("leader influence is", influence);
    int weapon = weapon_of(unit)->morale_effect;
    debug_trace_int("weapon effect is", weapon);
    WorldHexCell *cell = cell_of_hex(u->hexnum);
    int terrain = cell ? terrain_effect(u, cell)->morale_boost : 0;
    debug_trace_int("terrain effect is", terrain);
    // The weights add up to 10 and the factor 0.1 brings them back to 1, so base stays on the
    // scale of the ratings.
    int base = round_nearest(0.1 * (2.5 * u->organization + 2.5 * u->health + 1.5 * influence + 1.5 * u->quality +
                                    2 * u->experience));
    debug_trace_int("base is", base);
    // Within its limits of -100..100 the history shifts morale by at most 20 either way.
    int plus = round_nearest(u->morale_history * 0.2) + terrain + weapon;
    debug_trace_int("plus is", plus);
    // A unit that started with no men has no losses to count.
    int minus = u->orig_men > 0 ? round_nearest(25 * (1 - (double)u->men / u->orig_men)) : 0;
    debug_trace_int("minus is", minus);
    int morale = base + plus - minus;
    debug_trace_int("morale value is", morale);
    if (morale < 1)
        morale = 1;
    if (morale > 99)
        morale = 99;
    debug_trace_int("final morale value is", morale);
    return morale;
}

void apply_morale_history_event(int unit, int other_unit, int leader, int event)
{
    if (!is_unit_index(unit))
        return;
    bool other = other_unit != NO_NOTHING && other_unit != -1 && is_unit_index(other_unit);
    // The formation level comes from the other unit when there is one, though the points still
    // spread around unit.
    int org = other ? unit_rec(other_unit)->org_addr : unit_rec(unit)->org_addr;
    int t = valid_org(org) ? gOrgTable[org].org_level : 0;
    // Outside battle level 2 the rows shift by one, so org_level 1 uses row 0.
    if (gBattleInfo.level != 2)
        t -= 1;
    int loyalty = valid_leader(leader) ? gLeaderTable[leader].loyalty : NO_LEADER_RATING;
    // The two HIT events must be settled before the text and the amounts are looked up, since
    // neither lookup has an entry for them.
    if (event == MH_MY_LEADER_HIT || event == MH_ENEMY_LEADER_HIT) {
        // A leader the table does not hold counts as wounded.
        bool dead = valid_leader(leader) && gLeaderTable[leader].curr_health <= 0;
        event = event == MH_MY_LEADER_HIT ? (dead ? 0 : 2) : (dead ? 1 : 3);
    }
    if (const char *text = event_text(event))
        debug_trace_int(text, unit);
    int destroyed_side = other ? unit_rec(other_unit)->side : -1;
    Amounts a = event_amounts(event, t, loyalty, destroyed_side);
    // At battle level 2 lower and upper mean division and corps; otherwise they mean brigade and
    // division. The level left over gets 0.
    if (gBattleInfo.level == 2)
        spread_morale_history(unit, a.own, 0, a.lower, a.upper, a.side);
    else
        spread_morale_history(unit, a.own, a.lower, a.upper, 0, a.side);
}

// The amounts pile up. For a dead enemy leader at t 0 and battle level 2, the unit gets 6 + 6 + 8
// + 8 = 28, another unit of its division 20, one that shares only the corps 12 and the rest of the
// side 6, before the limit.
void spread_morale_history(int unit, int own, int brigade, int division, int corps, int side)
{
    if (!is_unit_index(unit))
        return;
    int o = unit_rec(unit)->org_addr;
    if (!valid_org(o)) {
        // No organisation to spread over: the unit alone.
        unit_rec(unit)->morale_history += own + side;
        limit_morale_history(unit);
        return;
    }
    const OrgRecord &org = gOrgTable[o];
    for (int i = 0; i < gNumUnits; i++) {
        UnitDataRecord *u = unit_rec(i);
        // A unit whose arrival_turn is not 0 gets nothing, even when it is the one the event
        // happened to.
        if (u->side != org.side || u->arrival_turn != 0)
            continue;
        u->morale_history += side;
        if (valid_org(u->org_addr)) {
            const OrgRecord &uo = gOrgTable[u->org_addr];
            if (uo.corps_id == org.corps_id)
                u->morale_history += corps;
            if (uo.division_id == org.division_id)
                u->morale_history += division;
            if (uo.brigade_id == org.brigade_id)
                u->morale_history += brigade;
        }
        if (i == unit)
            u->morale_history += own;
        limit_morale_history(i);
    }
}

void limit_morale_history(int unit)
{
    UnitDataRecord *u = unit_rec(unit);
    if (u->morale_history > 100)
        u->morale_history = 100;
    if (u->morale_history < -100)
        u->morale_history = -100;
}

void decay_morale_history(int unit)
{
    UnitDataRecord *u = unit_rec(unit);
    int h = u->morale_history;
    int d = 4 * round_up(h * 4 * 0.01);
    int ad = d < 0 ? -d : d;
    int ah = h < 0 ? -h : h;
    // The step is never longer than the way to zero, so the history cannot change sign: 3 gets a d
    // of 4 but a step of 3, and ends at 0.
    int step = ad < ah ? ad : ah;
    u->morale_history = h > 0 ? h - step : h + step;
}

int KAZ_f_history_modifier(int unit, int type, int, int, int, int)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_history_modifier");
    static const char *const names[16] = {
        nullptr,
        " HM_NIGHT_MOVE",
        " HM_WIN_SKIRMISH",
        " HM_LOST_SKIRMISH",
        " HM_LEADER_DEATH_ENEMY",
        "  HM_KILLED_LEADER",
        "  HM_ENEMY_SURRENDER",
        "  HM_ENEMY_FLEE",
        "  HM_I_SURRENDER",
        "  HM_I_FLEE",
        "  HM_I_RETREAT",
        "  HM_ENEMY_RETREAT",
        "  HM_EVENING_DAWN_REST",
        " HM_TEMP_MORALE_BOOST_PLUS",
        " HM_TEMP_MORALE_BOOST_MINUS",
        " HM_I_STAND_FAST",
    };
    // Indexed by type. The zeros at 2, 3 and 4 only hold the place, as those values are worked out
    // below.
    static const int fixed[16] = {0, -5, 0, 0, 0, 5, 8, 3, -8, -3, -1, 1, 2, 2, -1, 5};
    int rv = 0;
    bool logged = true;
    // An invalid unit counts as not on the side to move, so type 2 gives it 0 and type 3 gives it
    // -2.
    bool own_side = is_unit_index(unit) && unit_rec(unit)->side == CurrentPlayer;
    if (type >= 1 && type <= 15) {
        rv = fixed[type];
        if (type == 2) {
            rv = own_side ? 1 : 0;
            logged = own_side;
        } else if (type == 3) {
            rv = own_side ? 0 : -2;
            logged = !own_side;
        } else if (type == 4) {
            // Integer division drops the fraction: a loyalty of 57 gives -5.
            rv = (is_unit_index(unit) ? own_leader_loyalty(unit) : NO_LEADER_RATING) / -10;
        }
        if (logged) {
            if (type == 3)
                write_combat_log(LOG_COMBAT_INFO, "Applying History Modifier  (unitnum=%d) HM_LOST_SKIRMISH", unit);
            else
                write_combat_log(LOG_COMBAT_INFO, "Applying History Modifier (unitnum=%d)%s", unit, names[type]);
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "KAZ_f_history_modifier  (1) rv=%d", rv);
    return rv;
}

int KAZ_f_global_morale_effect(int attacker, int def_men_now, int def_orig_men, int view, int us, int them)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "KAZ_f_global_morale_effect");
    double fa = 0;
    // With no original men the loss share stays 0, which avoids dividing by zero; the defender's
    // share is guarded the same way.
    if (is_unit_index(attacker) && unit_rec(attacker)->orig_men != 0) {
        const UnitDataRecord *a = unit_rec(attacker);
        fa = (double)(a->orig_men - a->men) / a->orig_men;
    }
    double fd = def_orig_men != 0 ? (double)(def_orig_men - def_men_now) / def_orig_men : 0;
    int them2, us2;
    // View 0 takes the attacker as us, any other view the defender. Each side's casualties are
    // raised by the share of men that side has lost: 100 at a share of 0.25 become 125.
    if (view == 0) {
        them2 = def_orig_men != 0 ? (int)(them + them * fd) : them;
        us2 = (int)(us + us * fa);
    } else {
        them2 = (int)(them + them * fa);
        us2 = def_orig_men != 0 ? (int)(us + us * fd) : us;
    }
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "casualties_them    = %d", them);
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "casualties_us *.75 = %d", (int)(us * 0.75));
    int bonus = 0;
    int m = get_morale_check_unit();
    if (m >= 0 && is_unit_index(m)) {
        const UnitDataRecord *mu = unit_rec(m);
        bool mover = mu->side == CurrentPlayer;
        // For a checked unit of 500 men the bonus is -100 or +50, depending on the view and on
        // whether its side is to move.
        int big = (int)(0.2 * mu->men), small = (int)(0.1 * mu->men);
        if (view == 0)
            bonus = mover ? -big : small;
        else
            bonus = mover ? small : -big;
    }
    // Own casualties weigh three quarters: them2 125 and us2 120 give 125 - 90 = 35 before the
    // bonus, so a positive result favours us.
    int rv = (int)(them2 - 0.75 * us2) + bonus;
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_global_morale_effect  (1) rv=%d", rv);
    return rv;
}
