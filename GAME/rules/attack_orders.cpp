// Attack initiation and the attack-order executor.
#include "rules/attack_orders.h"

#include <cstring>

#include "ai/ai_services.h"
#include "board/combat_state.h"
#include "data/kaz_init.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/turn_time.h"
#include "data/world_grid.h"
#include "rules/attack_record.h"
#include "rules/combat_drivers.h"
#include "rules/combat_rules.h"
#include "rules/debug_log.h"
#include "rules/end_of_phase.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/line_of_sight.h"
#include "rules/morale_checks.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/order_executors.h"
#include "rules/rear_attack.h"
#include "rules/casualties.h"
#include "rules/rules_assert.h"
#include "rules/unit_selection.h"
#include "screens/screen_services.h"
#include "rules/rules_services.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "shell/unit_sounds.h"
#include "shell/wait_message.h"
#include "shell/waits.h"

namespace {

// Answers of the two-unit questions (box types 10090 and 10091).
constexpr int ANSWER_JUST_ARTILLERY = 2345;
// The two questions treat an unexpected answer differently: check_ranged_attack sets
// g_fire_at_both only for this value, while check_melee_attack clears it only for
// ANSWER_JUST_ARTILLERY.
constexpr int ANSWER_BOTH_UNITS = 2347;

// False for every unit while the table is not loaded, and for -1, so a slot of a hex can be tested
// here and then used as an index at once.
bool valid(int unit) { return gUnitDataTable && unit >= 0 && unit < gNumUnits; }

// unittype_addr is used as an index into the type table. The unit itself is not checked, so
// callers test valid() first; null means no table or a type out of range.
const UnitTypeRecord *type_of_unit(int unit)
{
    int t = gUnitDataTable[unit].unittype_addr;
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return nullptr;
    return &gUnitTypeTable[t];
}

bool has_formations(int unit)
{
    const UnitTypeRecord *t = type_of_unit(unit);
    return t && t->has_formations;
}

// The price depends on the terrain of the attacked hex, not of the hex the unit stands on. A hex
// without a cell costs 0.
int attack_cost_of(int unit, int hex)
{
    const WorldHexCell *c = cell_of_hex(hex);
    return c ? terrain_effect(unit_rec(unit), c)->attack_cost : 0;
}

// A hex number packs column * 100 + row, so 1207 is column 12, row 7. This is why rows must stay
// below 100, and why the bounds are checked on both parts before the stacking test.
int may_stand_hex(int hex, int unit)
{
    if (hex < 0 || hex / 100 >= WORLD_COLS || hex % 100 >= WORLD_ROWS)
        return 0;
    return CanStackUnitHere(hex / 100, hex % 100, unit_rec(unit), 1);
}

// Stays silent in the computer's turn, when no player made the mistake.
void error_sound()
{
    if (!is_ai_turn())
        play_sound(4, 1);
}

// Centres the map on a hex whatever the automatic-centring option says.
void centre_view_forced(int hex)
{
    gForceCentre = 1;
    center_view_on_hex(hex);
    gForceCentre = 0;
}

// The rear-attack notice of a defender in the hex; 1 when one was shown.
int rear_attack_notice(int hex, int approach)
{
    const WorldHexCell *c = cell_of_hex(hex);
    if (!c)
        return 0;
    // The first defender whose check gives 1 or 2 ends the loop, so a hex with two such units
    // still brings up a single notice.
    for (int i = 0; i < c->num_units && i < MAX_UNITS_PER_HEX; i++) {
        if (!valid(c->units[i]))
            continue;
        int r = check_rear_attack(c->units[i], approach, hex, 0);
        if (r == 1) {
            game_message(102, 3, 0, "NOTICE", "%s",
                         "The attack is coming from behind.\nDefender: brace yourself for heavy casualties.");
            return 1;
        }
        if (r == 2) {
            game_message(102, 3, 0, "SURPRISE ATTACK !!!", "%s",
                         "We have caught 'em with their britches down boys, have at 'em!");
            return 1;
        }
    }
    return 0;
}

}  // namespace

// A time slot outside the table counts as day, so the night refusals in the attack checks do not
// apply to it.
int is_night_turn()
{
    if (TimeOfDaySlot < 0 || TimeOfDaySlot >= gNumTurnSlots)
        return 0;
    return gTurnTimeTable[TimeOfDaySlot].time_class == 1;
}

// Long range means more than 1; a unit with range 1 fights as infantry does in check_melee_attack
// and does not count here.
int hex_has_long_range_unit(int column, int row)
{
    if (column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS)
        return 0;
    const WorldHexCell &c = gWorld[column][row];
    for (int i = 0; i < c.num_units && i < MAX_UNITS_PER_HEX; i++)
        if (valid(c.units[i]) && weapon_range_of(c.units[i]) > 1)
            return 1;
    return 0;
}

// Mind the sense of the result: 0 means the points suffice and 1 means they do not, which lets
// check_melee_attack use it directly as refusal reason 1. The path runs from the unit's hex to the
// attacked hex.
int enough_points_to_attack(int unit, int hex, int steps, const int *path)
{
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    if (!valid(unit))
        return 1;
    UnitDataRecord &u = *unit_rec(unit);
    int p = u.move_points;
    // Only a unit with range 0 pays for the march. The loop stops before the last step, because
    // entering the target is priced as the attack: with 6 points, two moves at 2 each and an
    // attack cost of 2, 6 - 4 - 2 = 0 is still enough. Other units pay the attack cost alone.
    if (weapon_range_of(unit) == 0) {
        int saved_formation = u.formation;
        for (int i = 0; i + 2 < steps; i++) {
            const WorldHexCell *to = cell_of_hex(path[i + 1]), *from = cell_of_hex(path[i]);
            if (to && from)
                p -= hex_move_effect(&u, to, from, 0)->move_cost;
        }
        // A unit still in formation 0 must form up on the last hex before the target, or on its
        // own hex when the path has no hex between. A formation cost below 1 there means it
        // cannot, and p = -1 forces the refusal.
        if (unit_class_of(unit) != 5 && u.formation == 0 && has_formations(unit)) {
            int approach = steps >= 3 ? path[steps - 2] : u.hexnum;
            const WorldHexCell *c = cell_of_hex(approach);
            int fc = c ? terrain_effect(&u, c)->formation_cost : 0;
            if (fc < 1)
                p = -1;
            else
                p -= fc;
            // The live record is changed so that the attack cost is looked up for the unit as
            // formed. This function only estimates, so the old formation must be put back before
            // the return.
            u.formation = 1;
        }
        if (p >= 0)
            p -= attack_cost_of(unit, hex);
        u.formation = saved_formation;
        return p >= 0 ? 0 : 1;
    }
    return p - attack_cost_of(unit, hex) < 0 ? 1 : 0;
}

// Finds a hex where the unit can stand when friends block the way to the target. Modes 1 and 2
// back away from the target along the line through from; any other mode searches outward,
// beginning with the far side. The result, -1 if none, need not touch the original hex, so
// check_melee_attack tests adjacency itself.
int find_approach_hex(int unit, int hex, int from, int mode)
{
    if (!valid(unit) || hex < 0 || from < 0)
        return -1;
    const UnitDataRecord *u = unit_rec(unit);
    // The outward search keeps to a bounded number of hexes so that a ring
    // of friendly hexes cannot make it run forever.
    int visited[64];
    int nvisited = 0;
    struct Frame {
        int hex, from;
    };
    Frame queue[64];
    int head = 0, tail = 0;
    if (mode == 1 || mode == 2) {
        for (int guard = 0; guard < 100; guard++) {
            int d = direction_toward_hex(hex, from);
            if (may_stand_hex(from, unit))
                return from;
            int nx, ny;
            // Tries the neighbours of hex on either side of from: with d = 2 these are directions
            // 3 and 1. Adding 6 before the last remainder keeps the index in 0 to 5 even for a
            // negative d.
            int h = neighbour_xy(hex / 100, hex % 100, &nx, &ny, ((d + 1) % 6 + 6) % 6);
            if (h >= 0 && may_stand_hex(h, unit))
                return h;
            h = neighbour_xy(hex / 100, hex % 100, &nx, &ny, ((d + 5) % 6 + 6) % 6);
            if (h >= 0 && may_stand_hex(h, unit))
                return h;
            // Backing up goes on only through a hex held by exactly one unit of the same side; an
            // empty hex that cannot be stood on, an enemy or a full stack ends the search.
            const WorldHexCell *fc = cell_of_hex(from);
            if (!fc || fc->num_units != 1 || !valid(fc->units[0]) || unit_rec(fc->units[0])->side != u->side)
                return -1;
            int back = neighbour_xy(from / 100, from % 100, &nx, &ny, ((d % 6) + 6) % 6);
            if (back < 0)
                return -1;
            hex = from;
            from = back;
        }
        return -1;
    }
    // A breadth-first search, so hexes fewer steps away are tried first. Each frame keeps the hex
    // it was reached from, which gives the direction to look away from.
    queue[tail++] = {hex, from};
    visited[nvisited++] = hex;
    while (head < tail) {
        Frame f = queue[head++];
        int d = direction_toward_hex(f.hex, f.from);
        // Offsets from the direction back to f.from: straight ahead first, then fanning out to
        // both sides. With d = 1 the directions are 4, 3, 5, 2, 0; offset 0 is left out because it
        // leads back.
        static const int order[5] = {3, 2, 4, 1, 5};
        int noted[5];
        int nnoted = 0;
        for (int k = 0; k < 5; k++) {
            int nx, ny;
            int h = neighbour_xy(f.hex / 100, f.hex % 100, &nx, &ny, ((d + order[k]) % 6 + 6) % 6);
            // The scenario's map can be smaller than the world array, so its own size is tested as
            // well.
            if (h < 0 || nx >= gMapDesc.xsize || ny >= gMapDesc.ysize)
                continue;
            if (may_stand_hex(h, unit))
                return h;
            const WorldHexCell *c = cell_of_hex(h);
            if (c && c->num_units == 1 && valid(c->units[0]) && unit_rec(c->units[0])->side == u->side)
                noted[nnoted++] = h;
        }
        for (int k = 0; k < nnoted; k++) {
            bool seen = false;
            for (int v = 0; v < nvisited; v++)
                seen = seen || visited[v] == noted[k];
            if (seen || tail >= 64 || nvisited >= 64)
                continue;
            // Marked when queued, not when taken out, so a hex reached from two neighbours enters
            // the queue once. When the 64 places are full, further hexes are dropped.
            visited[nvisited++] = noted[k];
            queue[tail++] = {noted[k], f.hex};
        }
    }
    return -1;
}

// Returns 0 when the shot may go ahead, otherwise a reason for show_attack_refusal. The hex is
// both input and output: a miss by a sighted weapon moves it to where the shell lands. The answers
// and the roll are left in globals, the same ones execute_attack_order later fills from its
// payload.
int check_ranged_attack(int attacker, int *hex)
{
    KAZ_ASSERT_TEXT(attacker >= 0, "attacking_unit >= 0");
    KAZ_ASSERT_TEXT(attacker < gNumUnits, "attacking_unit < gNumUnits");
    if (!valid(attacker) || !hex)
        return 2;
    const WeaponRecord *w = weapon_of(attacker);
    KAZ_ASSERT_TEXT(w->range >= 2, "range>=2");
    UnitDataRecord &u = *unit_rec(attacker);
    g_sighted_weapon = w->sighted;
    int approach = u.hexnum;
    int distance = hex_distance(approach, *hex);
    int reason = 0;
    // The first matching reason wins, so an attack at night with no supply is reported as night.
    // The morale check and the line of sight follow only if none of these applies.
    if (is_night_turn())
        reason = 13;
    else if (u.formation == 0 && has_formations(attacker))
        reason = 10;
    else if (u.move_points - attack_cost_of(attacker, *hex) < 0)
        reason = 1;
    else if (distance > w->range)
        reason = 11;
    else if (u.supply <= 0)
        reason = 3;
    if (reason == 0 && !CanAttackMC(attacker, *hex, approach))
        reason = 2;
    if (reason == 0 && GameOptions.LOS && !has_los(attacker, *hex))
        reason = 12;
    // A sighted weapon can overcome a missing line of sight (12), but no other refusal. A spotted
    // enemy clears it without a question; declining the question gives 10, which
    // show_attack_refusal passes over silently because the player has just decided.
    if ((reason == 0 || reason == 12) && g_sighted_weapon) {
        int occ = hex_occupant(CurrentPlayer, *hex, -1, -1);
        const WorldHexCell *c = cell_of_hex(*hex);
        if (occ == 2 && c && valid(c->units[0]) && unit_rec(c->units[0])->spotted) {
            reason = 0;
        } else if (occ != 1) {
            int answer = game_message(119, 3, 4, "", "%s",
                                      "Our fusilade might kill a few rabbits,\nSir, but we might better save our "
                                      "shells\nfor an enemy as can shoot back!\n Are you sure you want to attack "
                                      "there?");
            reason = answer == 6 ? 0 : 10;
        }
        int acc = has_los(attacker, *hex) ? w->accuracy_los : w->accuracy_no_los;
        // The roll is 0 to 99, so an accuracy of 70 hits on 0 to 69, and 0 never hits.
        g_shot_on_target = rt_rand() % 100 < acc ? 1 : 0;
        if (!g_shot_on_target)
            *hex = random_scatter_hex(attacker, *hex);
    }
    if (reason != 0)
        return reason;
    // Looked up only now because scatter may have changed the hex; everything below concerns the
    // hex really struck.
    const WorldHexCell *c = cell_of_hex(*hex);
    if (!c)
        return 0;
    if (c->owner_side != u.side && c->num_units > 0)
        rear_attack_notice(*hex, approach);
    // The firing picture: the battery's hex with its muzzle smoke, then the
    // attacked hex with the target mark, each shown for 300 ms.
    centre_view_forced(approach);
    // In a stack of two, the second unit is shown firing if the first has no long range.
    const WorldHexCell *own = cell_of_hex(approach);
    int firer = attacker;
    if (own && own->num_units == 2 && valid(own->units[0]) && weapon_range_of(own->units[0]) <= 1)
        firer = own->units[1];
    else if (own && own->num_units > 0)
        firer = own->units[0];
    if (valid(firer) && unit_rec(firer)->side != CurrentPlayer && c->num_units > 0)
        select_current_unit(EnemyUnit, firer, 0);
    play_unit_sound(CurrentUnit, 3, 1);
    show_muzzle_smoke(approach, CurrentPlayer);
    sleep_ms(300);
    centre_view_forced(*hex);
    if (c->num_units > 0 && valid(c->units[0]) && unit_rec(c->units[0])->side != CurrentPlayer)
        select_current_unit(EnemyUnit, c->units[0], 0);
    show_ranged_target(*hex);
    play_unit_sound(CurrentUnit, 7, 1);
    sleep_ms(300);
    // A shell that strikes a hex of the attacker's own side raises no defender questions.
    if (c->owner_side == u.side)
        return 0;
    if (c->num_units == 2) {
        int answer = game_message(105, 3, 10091, "Multi unit attack Question", "%s",
                                  "General, should we target the enemy battery?\nOr blast 'em all, like fish in a "
                                  "barrel?");
        g_fire_at_both = answer == ANSWER_BOTH_UNITS ? 1 : 0;
    }
    if (!hex_has_long_range_unit(*hex / 100, *hex % 100))
        return 0;
    // One unit of class 9 or 10 in the hex is enough to suppress the withdrawal question, which
    // leaves the guns in place.
    bool gunners = false;
    for (int i = 0; i < c->num_units && i < MAX_UNITS_PER_HEX; i++)
        if (valid(c->units[i])) {
            int cls = unit_class_of(c->units[i]);
            gunners = gunners || cls == 9 || cls == 10;
        }
    g_withdraw_artillery = 0;
    if (!gunners) {
        int answer = game_message(106, 2, 9999, "Artillery Retreat Question", "%s",
                                  "Defender: Will you withdraw your artillery,\nwhile the bombardment is just "
                                  "startin'?");
        g_withdraw_artillery = answer == 6 ? 1 : 0;
    }
    if (g_withdraw_artillery)
        return 0;
    g_artillery_duel = 0;
    // The second unit of a pair stands for the stack in formation and supply, but the longer range
    // of the two sets the reach: ranges 5 and 3 allow a reply at distance 5.
    int cand = c->num_units == 1 ? c->units[0] : c->units[1];
    if (!valid(cand))
        return 0;
    int bound = weapon_range_of(cand);
    if (c->num_units == 2 && valid(c->units[0]) && weapon_range_of(c->units[0]) > bound)
        bound = weapon_range_of(c->units[0]);
    // Counterfire is offered only if the defender is in formation 1, within reach and supplied,
    // and the attacker has been spotted.
    if (unit_rec(cand)->formation == 1 && distance <= bound && u.spotted && unit_rec(cand)->supply > 0) {
        int answer = game_message(107, 2, 4, "Artillery Duel Question", "%s",
                                  "Defender: Should we counterfire the enemy's battery?");
        if (answer == 6)
            g_artillery_duel = 1;
    }
    return 0;
}

// Returns 0 to go ahead, a positive reason for a refusal, or -1 when friends block the approach.
// It plans the path, then checks points, morale, charge and supply in that order, each only if the
// earlier ones passed. At night it returns before writing any of the outputs.
int check_melee_attack(int attacker, int hex, int *steps, int *path, int *cost)
{
    KAZ_ASSERT_TEXT(attacker >= 0, "attacking_unit >= 0");
    KAZ_ASSERT_TEXT(attacker < gNumUnits, "attacking_unit < gNumUnits");
    if (!valid(attacker))
        return 2;
    if (is_night_turn()) {
        charge_flag = 0;
        return 13;
    }
    *cost = 0;
    UnitDataRecord &u = *unit_rec(attacker);
    // The planner reads this global, so it is forced on for the first try and restored straight
    // after. If no path avoids friends, the second try runs under the caller's setting, and a path
    // found then is marked as passing through friends.
    int saved = gNoPassThroughFriends;
    gNoPassThroughFriends = 1;
    *steps = 0;
    plan_move_path(attacker, u.hexnum, hex, steps, path, 0, 0);
    gNoPassThroughFriends = saved;
    bool through_friends = false;
    if (*steps < 1) {
        plan_move_path(attacker, u.hexnum, hex, steps, path, 0, 0);
        if (*steps < 1)
            return 1;
        through_friends = true;
    }
    KAZ_ASSERT_TEXT(weapon_range_of(attacker) <= 1, "range<=1");
    KAZ_ASSERT_TEXT(path[*steps - 1] == hex, "move_list[*num_steps - 1] == hex_being_attacked");
    // A path needs at least the hex attacked from and the target, otherwise path[*steps - 2] would
    // lie before the array.
    if (*steps < 2)
        return 1;
    int approach = path[*steps - 2];
    int reason = enough_points_to_attack(attacker, hex, *steps, path);
    if (reason == 0) {
        if (!CanMoveMC(attacker)) {
            charge_flag = 0;
            reason = 2;
        } else if (!CanAttackMC(attacker, hex, approach)) {
            charge_flag = 0;
            reason = 2;
        }
    }
    if (reason == 0 && charge_flag) {
        reason = CanChargeMC(attacker, hex, approach, 1, cost);
        if (reason)
            charge_flag = 0;
    }
    if (reason == 0) {
        // An assault needs 1 supply and a charge 2: with supply 1 and charge_flag 1, 1 < 1 + 1
        // gives reason 6, while supply 0 gives 3 either way.
        if (u.supply < 1)
            reason = 3;
        else if (u.supply < 1 + charge_flag)
            reason = 6;
    }
    // The planned approach hex may be occupied by friends, so a free one next to the target must
    // exist.
    if (reason == 0 && through_friends) {
        int h = find_approach_hex(attacker, hex, approach, 1);
        if (h == -1 || !hexes_adjacent(h, hex))
            reason = -1;
    }
    const WorldHexCell *c = cell_of_hex(hex);
    if (unit_class_of(attacker) == 3 && c && c->num_units == 2) {
        int answer = game_message(104, 3, 10090, "Multi unit attack Question", "%s",
                                  "Which unit shall our sharpshooters harass, Sir?");
        g_fire_at_both = answer == ANSWER_JUST_ARTILLERY ? 0 : 1;
    }
    // A refusal clears the charge toggle; -1 still lets the player go on.
    if (reason > 0)
        charge_flag = 0;
    if (reason != 0)
        return reason;
    rear_attack_notice(hex, approach);
    return 0;
}

// Reasons 0 and 10 pass silently. Those without a text, such as 11, 12 and -1, give only the error
// sound, which the computer's turn suppresses.
void show_attack_refusal(int reason)
{
    int entry = -1;
    switch (reason) {
    case 0:
    case 10: return;
    case 1: entry = 39; break;
    case 2: entry = 40; break;
    case 3: entry = 41; break;
    case 6: entry = 43; break;
    case 7: entry = 38; break;
    case 13: entry = 187; break;
    default: break;
    }
    if (entry >= 0)
        wait_message(1, message_text(entry));
    else
        error_sound();
}

// Carries out an order whose questions and rolls are already settled, so nothing is asked again.
// Payload: 0 attacker, 1 target, 2 kind, 3 duel, 4 fire at both, 5 withdraw, 6 sighted weapon, 7
// shot on target, 8 charge level. The kind decides which of the later entries are read.
void execute_attack_order(const int *payload)
{
    int attacker = payload[0], target = payload[1], kind = payload[2];
    if (!valid(attacker))
        return;
    // Set only after the unit has been found valid, so the early return cannot leave the flags on.
    order_executing = 1;
    attack_executing = 1;
    debug_trace_int("99999", 99999);
    CurrentUnit = attacker;
    UnitDataRecord &u = *unit_rec(attacker);
    if (unit_is_visible(attacker))
        center_view_on_hex_or_unit(u.hexnum, -1);
    int from = u.hexnum;
    bool adjacent = hexes_adjacent(from, target) != 0;
    // An assault, charge or adjacent fire on a hex that is not a neighbour causes no combat, yet
    // the order is still finished below; ranged fire has no such condition.
    if ((kind == ATTACK_ASSAULT || kind == ATTACK_CHARGE) && adjacent) {
        if (kind == ATTACK_CHARGE) {
            int level = payload[8];
            // The price the charge question named and the pool was checked
            // against: the men as the morale checks count them.
            if (CurrentPlayer == 0 || CurrentPlayer == 1)
                gArmyMoralePoints[CurrentPlayer] -= unit_effective_strength(attacker) * level / 5;
            // The price is strength * level / 5 in whole numbers, multiplied first: 500 men at
            // level 2 cost the army 500 * 2 / 5 = 200 points. The unit's own history grows by the
            // level alone.
            u.morale_history += level;
            charge_flag = 1;
        }
        do_the_combat(attacker, from, target, kind);
    } else if (kind == ATTACK_RANGED) {
        g_withdraw_artillery = payload[5];
        g_artillery_duel = payload[3];
        g_fire_at_both = payload[4];
        g_sighted_weapon = payload[6];
        g_shot_on_target = payload[7];
        do_the_combat_ranged_fire(attacker, from, target);
    } else if (kind == ATTACK_ADJACENT_FIRE && adjacent) {
        g_fire_at_both = payload[4];
        do_the_combat_adjacent_fire(attacker, from, target);
    }
    // The flags fall in two steps: finish_unit_order still runs inside the order but outside the
    // attack, and finish_side_elimination runs after both are cleared.
    attack_executing = 0;
    update_turn_display();
    // The attacker may have been removed; the combat left CurrentUnit on it.
    finish_unit_order(CurrentUnit);
    order_executing = 0;
    finish_side_elimination();
}
