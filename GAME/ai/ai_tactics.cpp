// The tactics of each unit class on the hex-world model. Each looks at the
// enemy around the unit, its supply, formation and terrain, then processes
// the order with a changed code and target.
#include "ai/ai_tactics.h"

#include "ai/ai_execute.h"
#include "ai/ai_flood.h"
#include "ai/ai_hexes.h"
#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_calls.h"
#include "ai/ai_strategy.h"
#include "ai/ai_turn.h"
#include "ai/ai_units.h"
#include "rules/fire_power.h"
#include "rules/formation.h"
#include "rules/hex_geometry.h"
#include "rules/line_of_sight.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/rear_attack.h"

// Turns one computer order into concrete steps for its unit. class_tactics settles rallying and
// forced retreat first, then looks up the tactics for the unit's class and order code and runs
// each on its own copy of the record. A tactic weighs supply, formation and nearby enemies, then
// issues an order at once through process_to or leaves one for later through queue_for. Path
// helpers need a flood of the move area before ai_path is asked for a route. An issued order can
// take the unit off the map, so later steps check for it again.
static void process_to(const AiOrderRecord *copy, int code, int hex)
{
    process_modified_order(copy, code, hex);
}

static void queue_for(const AiOrderRecord *copy, int code, int hex)
{
    // Callers queue right after carrying out another order, which may have cost the unit its place
    // on the map; nothing is queued then. The start hex is read here, after that order, so it is
    // the current one.
    int u = copy->unit_num;
    if (ai_on_map(u))
        queue_ai_order(u, 0, 0, ai_hex(u), code, hex, copy->ptr_to_group);
}

// Supply 0 to 3 counts as short, 4 is enough; must_fall_back draws its supply line at the same
// place.
static bool low_supply(int u) { return gUnitDataTable[u].supply < 4; }
static int formation_of(int u) { return gUnitDataTable[u].formation; }

static void full_move_area(int u) { ai_flood(u, -1); }

static int hex_fire_power_sum(int hex)
{
    // Adds up the whole stack, since an attack has to beat the hex and not just the chosen unit. A
    // missing cell gives 0, which odds_value takes as no resistance.
    const WorldHexCell *c = ai_cell(hex);
    if (!c)
        return 0;
    int sum = 0;
    // Bounded by the array size as well as the stored count, so a count above MAX_UNITS_PER_HEX
    // cannot read past the cell's unit list.
    for (int k = 0; k < c->num_units && k < MAX_UNITS_PER_HEX; k++)
        if (ai_unit_index(c->units[k]))
            sum += basic_fire_power(c->units[k]);
    return sum;
}

int must_fall_back(int unit)
{
    // Three grounds for retreat, tested in turn: short supply with at least three enemy hexes
    // adjacent, morale under 50 with at least one, or adjacent enemy fire power more than 3.5
    // times the unit's own.
    if (!ai_on_map(unit))
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    int e = count_enemy_hexes_in_radius(unit, u.hexnum, 1);
    if (u.supply <= 3 && e >= 3)
        return 1;
    if (u.morale < 50 && e >= 1)
        return 1;
    // The fire power function takes a list of units, so the single unit is passed as a list of
    // one.
    int32_t self[1] = {unit};
    int enemy = round_nearest(adjacent_enemy_fire_power(reinterpret_cast<const int *>(self), 1));
    int own = basic_fire_power(unit);
    // A unit without fire power falls back from any armed neighbour.
    if (own <= 0)
        return enemy > 0;
    // The cast keeps the fraction: enemy 36 against own 10 is 3.6 and falls back, where integer
    // division would give 3 and stay. Exactly 3.5 stays.
    return (double)enemy / own > 3.5;
}

// a's power against t's hex with the support of the units around t.
static double odds_value(int a, int t, double k, double m, bool own_support)
{
    int d = hex_fire_power_sum(ai_hex(t));
    // A hex without fire power gets a ratio so large that it exceeds the limit in each odds rule,
    // and the division by zero is avoided.
    double ratio = d > 0 ? (double)basic_fire_power(a) / d : 1e9;
    // One slot per direction is enough, because only the first unit of each neighbouring hex is
    // considered, and a itself is left out.
    int helpers[6];
    int n = 0;
    for (int dir = 0; dir < 6; dir++) {
        int f = ai_first_unit(neighbour_hexnum(ai_hex(t), dir));
        if (f >= 0 && f != a && ai_side(f) != ai_side(t))
            helpers[n++] = f;
    }
    double support = 0;
    for (int i = 0; i < n; i++) {
        // The more helpers there are, the less each must bring and the more each adds. With k 1.6,
        // m 0.2 and two helpers the bar is 0.8 and each adds 0.4. Against a hex of 10, an attacker
        // of 5 with two helpers of 9 gets 0.5 + 0.8 = 1.3.
        double fp = basic_fire_power(helpers[i]);
        double share = d > 0 ? fp / d : fp;
        if (share >= k / n)
            support += m * n;
    }
    if (own_support) {
        // These are friends next to the attacker, not the target. Each adds a flat 0.1, whatever
        // its strength.
        int own[6];
        support += 0.1 * adjacent_own_units(a, own);
    }
    return ratio + support;
}

static bool rear_open(int a, int t) { return check_rear_attack(t, ai_hex(a), ai_hex(t), 1) != 0; }
static bool open_cavalry(int t) { return ai_class(t) == 5 && formation_of(t) == 0; }

// An odds test: a rear attack always passes, open cavalry where the test
// says so; then the distance (within > 0) or a's odds against the hex.
struct OddsRule {
    bool open_cavalry_passes;
    // Above 0, the distance alone decides and k, m, own_support and above are not read.
    int within;
    double k, m;
    bool own_support;
    // The sum of ratio and support must exceed this; equality fails.
    double above;
};

static int odds_test(int a, int t, const OddsRule &r)
{
    if (!ai_on_map(a) || !ai_on_map(t))
        return 0;
    // Tested before the distance and the odds, so a rear attack passes even for a weak or distant
    // attacker.
    if (rear_open(a, t) || (r.open_cavalry_passes && open_cavalry(t)))
        return 1;
    if (r.within > 0)
        return hex_distance(ai_hex(a), ai_hex(t)) <= r.within;
    return odds_value(a, t, r.k, r.m, r.own_support) > r.above;
}

// Without helpers, 31 against a hex of 10 gives 3.1 and passes, while 30 gives exactly 3.0 and
// fails.
static const OddsRule kOddsStrong = {false, 0, 1.6, 0.1, false, 3.0};
static const OddsRule kOddsFair = {true, 0, 1.6, 0.2, true, 1.0};
// The k of 3.2 asks twice as much of a helper as the other odds rows: two helpers must each bring
// 1.6 times the hex's power to count.
static const OddsRule kOddsEven = {true, 0, 3.2, 0.1, false, 2.0};
// Strength plays no part here: a target within two hexes is attacked whatever the odds.
static const OddsRule kOddsClose = {false, 2, 0, 0, false, 0};

int odds_strong(int a, int t) { return odds_test(a, t, kOddsStrong); }
int odds_fair(int a, int t) { return odds_test(a, t, kOddsFair); }
int odds_even(int a, int t) { return odds_test(a, t, kOddsEven); }
int odds_close(int a, int t) { return odds_test(a, t, kOddsClose); }

int flank_hex(int unit, int from, int to)
{
    // Looks for the hexes that touch both from and to. Hexes more than two apart share no
    // neighbour, so the result is then NO_NOTHING. Of two candidates, the first in direction order
    // where the unit can stand wins.
    int found[2], n = 0;
    for (int d = 0; d < 6 && n < 2; d++) {
        int h = neighbour_hexnum(from, d);
        if (h >= 0 && hexes_adjacent(h, to) && (n == 0 || found[0] != h))
            found[n++] = h;
    }
    for (int i = 0; i < n; i++)
        if (ai_can_stand(unit, found[i]))
            return found[i];
    return NO_NOTHING;
}

static int reach_with_area(int u, int target, int points)
{
    // The flood has to come first, since ai_path reads its result. The route goes all the way to
    // the target and is then cut back to the farthest hex the unit can reach.
    ai_flood_to(u, points, target);
    // Static keeps the large buffer off the stack. Its contents last only until the next call, so
    // just the resulting hex is handed out.
    static int path[MOVE_PATH_ROOM];
    int count = 0;
    if (!ai_path(u, target, &count, path) || count == 0)
        return NO_NOTHING;
    return farthest_path_hex_in_reach(u, path, count, 0);
}

int next_hex_toward_target(const AiOrderRecord *copy, int retry)
{
    // Picks this step's hex by planning twice, with and without passing through friends, and
    // keeping the result that ends nearer the target. A nonzero retry marks a call made for a
    // substitute target and stops further substitution, so the recursion is one level deep.
    int u = copy->unit_num;
    if (!ai_on_map(u))
        return NO_NOTHING;
    int here = ai_hex(u);
    // A victory hex that can be taken goes before the order's target, and is returned even when
    // that target is invalid.
    int v = capturable_vp_hex(u, 3);
    if (v != NO_NOTHING)
        return v;
    int target = copy->ah;
    if (target < 0 || target > 9999)
        return NO_NOTHING;
    int d = hex_distance(here, target);
    // The flood gets 10 points per hex of distance, with a minimum of 10: a target 7 hexes away
    // gets 70.
    int p = reach_with_area(u, target, 10 * (d < 1 ? 1 : d));
    // Starting at the current hex means "no move" to the choice at the end, so beyond 8 hexes,
    // where the second plan is skipped, p wins if it moves. If p found no path there, the unit
    // stays.
    int q = here;
    if (d < 9) {
        // The flag is global and steers other floods too, so its old value is put back right after
        // this one.
        int saved = gNoPassThroughFriends;
        gNoPassThroughFriends = 1;
        q = reach_with_area(u, target, 10 * (d < 1 ? 1 : d));
        gNoPassThroughFriends = saved;
    }
    bool fight = copy->order == AI_ORD_FIGHT || copy->order == AI_ORD_FORCED_FIGHT;
    // Both plans leave the unit standing. A fighting unit then tries the nearest enemy's hex as
    // its target, and if that does not move it either, a point six hexes off in the direction of
    // the original target. Other orders stay put.
    if (p == here && q == here && !retry) {
        if (fight) {
            int e = nearest_enemy_unit(u);
            if (e != NO_NOTHING) {
                AiOrderRecord again = *copy;
                again.ah = ai_hex(e);
                int r = next_hex_toward_target(&again, 1);
                if (r != p)
                    return r;
            }
        }
        if (here != target && fight) {
            AiOrderRecord again = *copy;
            again.ah = walk_from_hex(here, direction_toward_hex(here, target), 6);
            return next_hex_toward_target(&again, 1);
        }
        return here;
    }
    // Missing results are sorted out before distances are compared, and a plan that moves beats
    // one that stays. A tie goes to p, the plan that may pass through friends.
    if (p == NO_NOTHING)
        return q;
    if (q == NO_NOTHING)
        return p;
    if (p == here)
        return q;
    if (q == here)
        return p;
    return hex_distance(p, target) <= hex_distance(q, target) ? p : q;
}

static void advance_carefully(const AiOrderRecord *copy, int h)
{
    int u = copy->unit_num;
    full_move_area(u);
    static int path[MOVE_PATH_ROOM];
    int count = 0;
    if (!ai_path(u, h, &count, path) || count == 0)
        return;
    // Stops short of the full reach to keep a reserve; without a path or a suitable hex, no order
    // is given and the unit stays.
    int to = farthest_path_hex_with_reserve(u, path, count);
    if (to != NO_NOTHING)
        process_to(copy, AI_ORD_MOVE_UNIT, to);
}

// Carefully toward the hex, then the formation change where the unit stops.
static void advance_and_form(const AiOrderRecord *c, int h)
{
    advance_carefully(c, h);
    // The formation changes at the hex where the unit really stands, which need not be h if the
    // move stopped early.
    if (ai_on_map(c->unit_num))
        process_to(c, AI_ORD_CHANGE_FORMATION, ai_hex(c->unit_num));
}

// The formation change where the unit stands, with the order queued behind.
static void form_then(const AiOrderRecord *c, int code, int hex)
{
    // The change is carried out now and the second order waits in the queue, to be judged afresh
    // when its turn comes.
    process_to(c, AI_ORD_CHANGE_FORMATION, ai_hex(c->unit_num));
    queue_for(c, code, hex);
}

// Along the path to the hex as far as stays two hexes clear of the enemy.
static void skirt_enemy(const AiOrderRecord *c, int h)
{
    int u = c->unit_num;
    full_move_area(u);
    static int path[MOVE_PATH_ROOM];
    int count = 0;
    if (ai_path(u, h, &count, path) && count > 0) {
        int to = farthest_path_hex_clear_of_enemy(u, path, count, 2);
        if (to != NO_NOTHING)
            process_to(c, AI_ORD_MOVE_UNIT, to);
    }
}

static int enemy_hexes_near(int u, int hex, int r)
{
    return hex == NO_NOTHING ? 0 : count_enemy_hexes_in_radius(u, hex, r);
}

// A unit short of supply digs in at its safe hex instead; true when ordered.
static bool dig_in_when_short(AiOrderRecord *c)
{
    if (!low_supply(c->unit_num))
        return false;
    process_to(c, AI_ORD_DIG_IN, c->sh);
    return true;
}

// Orders the attack on the weakest engageable enemy when the odds test
// passes; true when ordered. *count is the number of engageable enemies,
// *target the weakest of them (NO_NOTHING without one).
static bool strike_weakest(AiOrderRecord *c, int (*odds)(int, int), int *count, int *target)
{
    int u = c->unit_num;
    int e[MAX_AI_UNIT_CANDIDATES];
    *target = NO_NOTHING;
    *count = engageable_enemies(u, e);
    if (*count <= 0)
        return false;
    *target = weakest_enemy_target(e, *count);
    // On failed odds *target stays set, which lets the caller flank that same enemy.
    if (*target == NO_NOTHING || !odds(u, *target))
        return false;
    // The order's own code is kept and only the hex changes, so under a defend order the strike is
    // a DEFEND aimed at the enemy's hex.
    process_to(c, c->order, ai_hex(*target));
    return true;
}

// Guns in formation 1 fire at the best of the engageable enemies; others
// change formation first.
static void fire_or_form(AiOrderRecord *c, const int *e, int n)
{
    int u = c->unit_num;
    if (formation_of(u) == 1) {
        int t = best_enemy_target(u, e, n);
        if (t != NO_NOTHING)
            process_to(c, c->order, ai_hex(t));
    } else {
        // No shot is queued behind the change, unlike in form_then.
        process_to(c, AI_ORD_CHANGE_FORMATION, ai_hex(u));
    }
}

static void dig_rest_or_nothing(const AiOrderRecord *c)
{
    // Digging in is preferred to resting; if neither is possible, no order is given.
    int u = c->unit_num;
    if (check_can_dig_in(u))
        process_to(c, AI_ORD_DIG_IN, c->sh);
    else if (check_can_rest(u))
        process_to(c, AI_ORD_REST_UNIT, c->sh);
}

// ---- Attack and approach: one routine, a row per class and order

// What a unit with enemies in reach does when the odds test fails.
enum OddsFailed {
    ODDS_FAILED_GO_ON,      // on toward its target
    ODDS_FAILED_FALL_BACK,  // to its group's retreat point
    ODDS_FAILED_FLANK,      // formation 0 changes, then to a flank, or digs in or rests
};

// How it closes on the next hex with the enemy within two of it.
enum Approach {
    APPROACH_STRAIGHT,  // a plain move
    APPROACH_CAREFUL,   // in formation 0: with a reserve, changing formation at the end
    APPROACH_SKIRT,     // in formation 0: as far as stays clear of the enemy
};

struct AttackTactic {
    int (*odds)(int, int);  // null: the class never attacks here
    OddsFailed failed;
    Approach approach;
    // In formation 1 with no enemy near: change formation, the fight queued.
    bool form_when_clear;
};

// Infantry accepts modest odds, above 1.0 with support counted, and with enemies to engage but
// failed odds it flanks or digs in rather than marching on.
static const AttackTactic kInfantryFight = {odds_fair, ODDS_FAILED_FLANK, APPROACH_CAREFUL, true};
static const AttackTactic kClass3 = {odds_close, ODDS_FAILED_GO_ON, APPROACH_STRAIGHT, false};
// Needs odds above 3.0 or an open rear; otherwise it rides on toward its target but keeps clear of
// enemies near the next hex.
static const AttackTactic kCavalryFight = {odds_strong, ODDS_FAILED_GO_ON, APPROACH_SKIRT, true};
static const AttackTactic kCavalryDefend = {odds_strong, ODDS_FAILED_FALL_BACK, APPROACH_CAREFUL, false};
// With no odds test the enemy count stays 0, so the failed setting is never consulted and the unit
// just moves.
static const AttackTactic kClass6 = {nullptr, ODDS_FAILED_GO_ON, APPROACH_STRAIGHT, false};

static void flank_or_dig_in(AiOrderRecord *c, int t)
{
    int u = c->unit_num;
    if (formation_of(u) == 0)
        process_to(c, AI_ORD_CHANGE_FORMATION, ai_hex(u));
    // The formation change may have altered the map, so both units are checked again before their
    // hexes are used.
    if (!ai_on_map(u) || !ai_on_map(t))
        return;
    // An adjacent unit holds its place and digs in or rests. Otherwise flank_hex finds a hex only
    // when the enemy is exactly two hexes away; farther off, the unit also digs in or rests.
    int f = hexes_adjacent(ai_hex(u), ai_hex(t)) ? NO_NOTHING : flank_hex(u, ai_hex(u), ai_hex(t));
    if (f != NO_NOTHING)
        process_to(c, AI_ORD_MOVE_UNIT, f);
    else
        dig_rest_or_nothing(c);
}

static void attack_or_approach(AiOrderRecord *c, const AttackTactic &k)
{
    // Runs in a fixed order: supply first, then a strike, then the row's answer to failed odds,
    // and last the choice of how to move. The first step that settles the matter ends the routine.
    int u = c->unit_num;
    if (dig_in_when_short(c))
        return;
    full_move_area(u);
    int n = 0, t = NO_NOTHING;
    if (k.odds && strike_weakest(c, k.odds, &n, &t))
        return;
    int h;
    // With enemies to engage, this row never goes on to the approach below, even when no weakest
    // target was found.
    if (n > 0 && k.failed == ODDS_FAILED_FLANK) {
        if (t != NO_NOTHING)
            flank_or_dig_in(c, t);
        return;
    }
    if (n > 0 && k.failed == ODDS_FAILED_FALL_BACK)
        h = retreat_point(c->ptr_to_group, 3);
    else
        h = next_hex_toward_target(c, 0);
    if (h == NO_NOTHING || h < 0)
        return;
    if (k.approach == APPROACH_STRAIGHT) {
        process_to(c, AI_ORD_MOVE_UNIT, h);
        return;
    }
    // Enemies are counted around the destination, not around the unit, because the formation must
    // suit the place it is heading for.
    int eh = enemy_hexes_near(u, h, 2);
    if (formation_of(u) == 0 && eh > 0) {
        if (k.approach == APPROACH_SKIRT)
            skirt_enemy(c, h);
        else
            advance_and_form(c, h);
    } else if (k.form_when_clear && formation_of(u) == 1 && eh == 0 && can_change_formation_quiet(u, 0)) {
        // The final target is queued, not h, so the next step works out its hex anew. The queued
        // code is FIGHT even when cavalry_fight runs for a move or defend order.
        form_then(c, AI_ORD_FIGHT, c->ah);
    } else {
        process_to(c, AI_ORD_MOVE_UNIT, h);
    }
}

void infantry_fight(AiOrderRecord *c) { attack_or_approach(c, kInfantryFight); }
void class3_action(AiOrderRecord *c) { attack_or_approach(c, kClass3); }
void cavalry_fight(AiOrderRecord *c) { attack_or_approach(c, kCavalryFight); }
void cavalry_defend(AiOrderRecord *c) { attack_or_approach(c, kCavalryDefend); }
void class6_action(AiOrderRecord *c) { attack_or_approach(c, kClass6); }

// ---- The tactics of their own

void supply_move(AiOrderRecord *c)
{
    int u = c->unit_num;
    if (low_supply(u)) {
        process_to(c, AI_ORD_REST_UNIT, -1);
        return;
    }
    int e[MAX_AI_UNIT_CANDIDATES];
    int n = engageable_enemies(u, e);
    if (n > 0) {
        int t = best_enemy_target(u, e, n);
        if (t != NO_NOTHING)
            process_to(c, AI_ORD_MOVE_UNIT, ai_hex(t));
        return;
    }
    // A good firing hex replaces the order's target. The record is a copy made by class_tactics,
    // so the change ends with this tactic.
    int f = best_firing_hex(u);
    if (f != NO_NOTHING)
        c->ah = f;
    int h = next_hex_toward_target(c, 0);
    if (h == NO_NOTHING)
        return;
    int r = ai_reachable_toward(u, h, -1);
    if (r != NO_NOTHING)
        process_to(c, AI_ORD_MOVE_UNIT, r);
}

void artillery_fight(AiOrderRecord *c)
{
    int u = c->unit_num;
    if (dig_in_when_short(c))
        return;
    int e[MAX_AI_UNIT_CANDIDATES];
    int n = engageable_enemies(u, e);
    if (n > 0) {
        // Guns in formation 0 with the nearest enemy at least four hexes off have time to shift to
        // a better hex within three before changing formation. With an enemy closer, they change
        // formation where they stand.
        int nearby = nearest_enemy_unit(u);
        if (nearby != NO_NOTHING && hex_distance(ai_hex(u), ai_hex(nearby)) >= 4 && formation_of(u) == 0) {
            int h = best_hex_within(u, 3);
            if (h != NO_NOTHING && h != ai_hex(u)) {
                process_to(c, AI_ORD_MOVE_UNIT, h);
                // The move must be carried out before the position is tested; the formation
                // changes only if the guns actually arrived at h.
                flush_orders();
                if (ai_on_map(u) && ai_hex(u) == h && can_change_formation_quiet(u, 0))
                    process_to(c, AI_ORD_CHANGE_FORMATION, h);
                return;
            }
        }
        fire_or_form(c, e, n);
        return;
    }
    int h = next_hex_toward_target(c, 0);
    if (h == NO_NOTHING)
        return;
    int eh = enemy_hexes_near(u, h, 2);
    // Guns in formation 1 dig in when enemies are near the next hex and change formation to travel
    // when none are. In formation 0 they advance with care near enemies and move plainly
    // otherwise.
    if (formation_of(u) == 1 && eh > 0)
        process_to(c, AI_ORD_DIG_IN, c->sh);
    else if (formation_of(u) == 0 && eh >= 1)
        advance_and_form(c, h);
    else if (formation_of(u) == 1)
        form_then(c, AI_ORD_FIGHT, h);
    else
        process_to(c, AI_ORD_MOVE_UNIT, h);
}

void artillery_defend(AiOrderRecord *c)
{
    int u = c->unit_num;
    // Unlike in artillery_fight, short supply alone is not enough: guns in formation 0 carry on to
    // the checks below.
    if (low_supply(u) && formation_of(u) == 1) {
        process_to(c, AI_ORD_DIG_IN, c->sh);
        return;
    }
    int e[MAX_AI_UNIT_CANDIDATES];
    int n = engageable_enemies(u, e);
    if (n > 0) {
        fire_or_form(c, e, n);
        return;
    }
    int g = c->ptr_to_group;
    // Group 0 and numbers outside the table are ruled out before the lookup. A group whose go is 9
    // does not march: its guns dig in when in formation 1 and otherwise change formation.
    if (ai_groups && g > 0 && g < MAX_AI_GROUPS && ai_groups[g].go == 9) {
        process_to(c, formation_of(u) == 1 ? AI_ORD_DIG_IN : AI_ORD_CHANGE_FORMATION, c->sh);
        return;
    }
    if (formation_of(u) == 1) {
        form_then(c, AI_ORD_DEFEND, c->ah);
        return;
    }
    int h = next_hex_toward_target(c, 0);
    if (h == NO_NOTHING)
        return;
    if (enemy_hexes_near(u, h, 2) > 0) {
        advance_and_form(c, h);
    } else {
        process_to(c, AI_ORD_MOVE_UNIT, h);
        // If the move ended short of h, the rest of the way is queued as a defend order.
        if (ai_on_map(u) && ai_hex(u) != h)
            queue_for(c, AI_ORD_DEFEND, h);
    }
}

void infantry_defend(AiOrderRecord *c)
{
    int u = c->unit_num;
    if (dig_in_when_short(c))
        return;
    // A unit already at its post attacks only with an open rear, open cavalry or odds above 2.0.
    // Failed odds fall through to the movement part below.
    if (ai_hex(u) == c->ah) {
        full_move_area(u);
        int e[MAX_AI_UNIT_CANDIDATES];
        int n = engageable_enemies(u, e);
        if (n == 0) {
            if (formation_of(u) == 0)
                process_to(c, AI_ORD_CHANGE_FORMATION, ai_hex(u));
            // The formation change comes first and the unit is checked again, since digging in or
            // resting needs it still on the map.
            if (ai_on_map(u))
                dig_rest_or_nothing(c);
            return;
        }
        int t = weakest_enemy_target(e, n);
        if (t != NO_NOTHING && odds_even(u, t)) {
            process_to(c, c->order, ai_hex(t));
            return;
        }
    }
    // Two or more enemy hexes within five replace the ordered target with a hex to defend nearby.
    // This also applies to a unit at its post whose odds test failed.
    if (count_enemy_hexes_in_radius(u, ai_hex(u), 5) >= 2)
        c->ah = defend_in_place_hex(u);
    int h = next_hex_toward_target(c, 0);
    if (h == NO_NOTHING || h < 0)
        return;
    int eh = enemy_hexes_near(u, h, 2);
    if (formation_of(u) == 1 && eh < 1) {
        // If the formation cannot change, no order is given, because the unit is not sent marching
        // in formation 1.
        if (can_change_formation(u, 0))
            form_then(c, AI_ORD_DEFEND, c->ah);
    } else if (formation_of(u) == 0 && eh > 0) {
        advance_and_form(c, h);
    } else {
        process_to(c, AI_ORD_MOVE_UNIT, h);
        if (c->order == AI_ORD_DEFEND_IN_PLACE && ai_on_map(u) && formation_of(u) == 0)
            process_to(c, AI_ORD_CHANGE_FORMATION, ai_hex(u));
    }
}

void engineer_action(AiOrderRecord *c)
{
    int u = c->unit_num;
    int target = engineer_target(c->ptr_to_group);
    if (target == NO_NOTHING)
        return;
    c->ah = target;
    int side = ai_side(u);
    bool defending = gGlobalStrategy[side] == 1;
    const WorldHexCell *here = ai_cell(ai_hex(u));
    bool abatis = here && (here->features & FEATURE_ABATIS);
    // Work is done in formation 1, so an engineer in another formation spends this order on
    // changing.
    int work = formation_of(u) == 1 ? AI_ORD_DIG_IN : AI_ORD_CHANGE_FORMATION;
    // A defending engineer works where it stands if that hex allows it, before heading for its
    // target.
    if (defending && !abatis && engineer_works_possible(u, ai_hex(u))) {
        process_to(c, work, ai_hex(u));
        return;
    }
    if (ai_hex(u) == target) {
        bool stream = here && (here->features & 64);
        // At the target, a defender works while there is no abatis, whereas an attacker works only
        // where an abatis or the feature bit 64 is present.
        if ((defending && !abatis) || (!defending && (abatis || stream))) {
            process_to(c, work, ai_hex(u));
            return;
        }
    }
    if (formation_of(u) != 1) {
        int h = next_hex_toward_target(c, 0);
        if (h != NO_NOTHING)
            process_to(c, AI_ORD_MOVE_UNIT, h);
    } else {
        // Formation 1 is left before travelling, and the trip to the target is queued as a defend
        // order.
        form_then(c, AI_ORD_DEFEND, target);
    }
}

static void go_to(AiOrderRecord *c, int h)
{
    if (formation_of(c->unit_num) == 1)
        form_then(c, AI_ORD_MOVE_UNIT, h);
    else
        process_to(c, AI_ORD_MOVE_UNIT, h);
}

void command_move(AiOrderRecord *c)
{
    int u = c->unit_num;
    int here = ai_hex(u);
    // Enemies within two hexes override the wish for a good command position; without a retreat
    // point, the current hex serves as the destination.
    if (count_enemy_hexes_in_radius(u, here, 2) > 0) {
        int h = retreat_point(c->ptr_to_group, 3);
        if (h == NO_NOTHING || h < 0)
            h = here;
        go_to(c, h);
        return;
    }
    int h = command_position(u, c->ptr_to_group);
    if (h == NO_NOTHING || h < 0)
        h = here;
    // With enemies within three hexes of the new position, the commander goes only as far along
    // the path as stays two hexes clear of them.
    if (count_enemy_hexes_in_radius(u, h, 3) > 0) {
        ai_flood_to(u, 250, h);
        static int path[MOVE_PATH_ROOM];
        int count = 0;
        if (ai_path(u, h, &count, path) && count > 0)
            h = farthest_path_hex_clear_of_enemy(u, path, count, 2);
        if (h == NO_NOTHING)
            return;
    }
    int at_here = subordinates_near(u, here, 5);
    // The move must bring clearly more subordinates into reach: 3 here against 4 there is 0.75 and
    // goes, 4 against 5 is 0.8 and stays.
    int at_there = subordinates_near(u, h, 5);
    // Nobody to command there: the ratio counts as high, the unit stays.
    bool go = at_there > 0 && (double)at_here / at_there <= 0.75;
    if (go) {
        go_to(c, h);
    } else {
        process_to(c, formation_of(u) == 0 ? AI_ORD_CHANGE_FORMATION : AI_ORD_DIG_IN, here);
    }
}

// ---- The tactics by class and order

typedef void (*AiTactic)(AiOrderRecord *);

// A class's tactic for a fight, a defence and a move (null: none); a
// defence runs its tactic, then again_on_defend when set.
struct ClassTactics {
    int cls;
    AiTactic fight, defend, move, again_on_defend;
};

// A class without a row, or with a null entry for the order's kind, gets no tactic: infantry, for
// instance, does nothing on a plain move order.
static const ClassTactics kClassTactics[] = {
    {1, infantry_fight, infantry_defend, nullptr, nullptr},
    {2, engineer_action, engineer_action, engineer_action, engineer_action},
    {3, class3_action, class3_action, class3_action, class3_action},
    {4, nullptr, command_move, command_move, nullptr},
    {5, cavalry_fight, cavalry_defend, cavalry_fight, cavalry_fight},
    {6, class6_action, class6_action, class6_action, class6_action},
    {7, artillery_fight, artillery_defend, nullptr, nullptr},
    {8, artillery_fight, artillery_defend, nullptr, nullptr},
    {11, nullptr, supply_move, supply_move, nullptr},
    {12, nullptr, supply_move, supply_move, nullptr},
};

// The tactics for a code and class: up to two, run in turn.
static int tactics_for(int code, int cls, AiTactic out[2])
{
    bool fight = code == AI_ORD_FIGHT || code == AI_ORD_FORCED_FIGHT;
    bool defend = code == AI_ORD_DEFEND || code == AI_ORD_DEFEND_IN_PLACE;
    bool move = code == AI_ORD_MOVE_UNIT;
    for (const ClassTactics &r : kClassTactics) {
        if (r.cls != cls)
            continue;
        int n = 0;
        // again_on_defend is added only behind a first tactic. Class 5 on a defend order thus
        // yields cavalry_defend, then cavalry_fight; on a move order it yields cavalry_fight
        // alone. The out array needs room for two.
        AiTactic first = fight ? r.fight : defend ? r.defend : move ? r.move : nullptr;
        if (first)
            out[n++] = first;
        if (first && defend && r.again_on_defend)
            out[n++] = r.again_on_defend;
        return n;
    }
    return 0;
}

void class_tactics(AiOrderRecord *o)
{
    // Clears the refusal left by an earlier order, so that a code found there afterwards belongs
    // to this one.
    ai_last_refusal_code = -1;
    int u = o->unit_num;
    if (!ai_unit_index(u)) {
        o->order = AI_ORD_DO_NOTHING;
        return;
    }
    // Units in state 2 run no tactic; the rally is left in the record instead of being issued
    // here.
    if (gUnitDataTable[u].state == 2) {
        o->order = AI_ORD_RALLY;
        return;
    }
    if (unit_can_act(CurrentPlayer, u)) {
        // Retreat comes before the class's tactics and replaces them. Without a retreat point, the
        // move is aimed at the unit's own hex.
        if (must_fall_back(u)) {
            int h = retreat_point(o->ptr_to_group, 3);
            if (h == NO_NOTHING || h == -1)
                h = ai_hex(u);
            process_modified_order(o, AI_ORD_MOVE_UNIT, h);
            o->order = AI_ORD_DO_NOTHING;
            return;
        }
        AiTactic t[2];
        int n = tactics_for(o->order, ai_class(u), t);
        for (int i = 0; i < n; i++) {
            // A fight may have removed the unit and renumbered the table.
            if (o->done || !unit_can_act(CurrentPlayer, o->unit_num))
                break;
            // Copied afresh on each pass, so the second tactic sees the original target and code,
            // not the first one's changes, but does pick up a renumbered unit.
            AiOrderRecord copy = *o;
            t[i](&copy);
            // Pending orders are carried out before the next pass, whose check on the unit depends
            // on their result.
            flush_orders();
        }
    }
    // The tactics have already issued their orders, so the record itself has nothing left to carry
    // out.
    o->order = AI_ORD_DO_NOTHING;
}
