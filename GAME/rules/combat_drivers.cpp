// The assault drivers of the hex-world model (assault, charge and the rear
// attack) and what every driver shares: the volley, the opening, the move-up
// of the attacker and the defender panel.
#include "rules/combat_drivers.h"

#include <cstdint>

#include "board/combat_log.h"
#include "board/combat_state.h"
#include "shell/combat_clip_queue.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "rules/attack_record.h"
#include "rules/casualties.h"
#include "rules/combat_report.h"
#include "rules/combat_rules.h"
#include "rules/fire_power.h"
#include "rules/formula_lookups.h"
#include "rules/health_org_effects.h"
#include "rules/hex_geometry.h"
#include "rules/morale_checks.h"
#include "rules/morale_history.h"
#include "rules/rear_attack.h"
#include "rules/retreat_rout.h"
#include "rules/rules_assert.h"
#include "rules/unit_removal.h"
#include "rules/unit_selection.h"
#include "rules/victory_settings.h"
#include "screens/screen_services.h"
#include "editor/editor_services.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"
#include "shell/unit_animation.h"
#include "shell/unit_sounds.h"

// False for the empty slot -1, for a number past the last unit and while there is no unit table.
static bool valid(int unit) { return gUnitDataTable && unit >= 0 && unit < gNumUnits; }

// A unit in state 1 fires at a quarter and one in state 2 at a sixth, so 1200 becomes 300 or 200.
// Other states leave the figure alone.
int scale_by_state(int fp, int state)
{
    if (state == 1)
        return round_nearest(fp * 0.25);
    if (state == 2)
        return round_nearest(fp / 6.0);
    return fp;
}

// Does nothing for an invalid unit, and an invalid opponent is passed on as 99999, meaning none.
static void event(int unit, int other, int e, int leader = 0)
{
    if (valid(unit))
        apply_morale_history_event(unit, valid(other) ? other : 99999, leader, e);
}

// The count stops at 40, so 39 plus 2 is stored as 40.
void add_offences(int unit, int n)
{
    if (!valid(unit))
        return;
    UnitDataRecord &u = gUnitDataTable[unit];
    u.unit_times_fired += n;
    if (u.unit_times_fired > 40)
        u.unit_times_fired = 40;
}

// One shooter's fire at one target: reckons the fraction, takes the men off, then applies the
// health and organization effects and the leader events. Returns the leader hit or 99999, which
// callers use to guard later volleys and to queue the leader clip. The losses pointer is a running
// total that the volley adds to; null drops the figure.
int combat_volley(int shooter, int target, int fp, int target_state, int no_cover, int leader_guard, int bonus,
                  int32_t *losses, int marker_hex, int event_to_shooter)
{
    if (!valid(shooter) || !valid(target))
        return 99999;
    // no_cover denies the target its prepared cover; natural cover still counts.
    double fraction = casualty_fraction(target, shooter, fp, target_state, no_cover, 0);
    if (fraction > 0.1)
        mark_casualty_hex(target, marker_hex, 0);
    int total = losses ? *losses : 0;
    // The target's side is found by looking for it in the attacker slots of gAttack, so the record
    // must be filled before the first volley.
    int leader = apply_casualties(target, fraction, gAttack.attacker_num[0] == target || gAttack.attacker_num[1] == target,
                                  leader_guard, bonus, &total);
    if (losses)
        *losses = total;
    KAZ_f_health_hot_lead(target, fraction);
    KAZ_f_org_hot_lead(target, fraction);
    if (leader != 99999) {
        event(target, 99999, MH_MY_LEADER_HIT, leader);
        if (event_to_shooter)
            event(shooter, target, MH_ENEMY_LEADER_HIT, leader);
    }
    return leader;
}

// Charges the attacker the terrain cost of the attacked hex and plays the move. Only points and
// animation are handled here; the unit enters the hex later, in advance_or_fail, if the attack
// succeeds.
void move_unit_up_into_battle_hex(int attacker, int from_hex, int attacked_hex)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "move_unit_up_into_battle_hex  (1)");
    KAZ_ASSERT_TEXT(attacker >= 0, "attacking_unit_num >= 0");
    KAZ_ASSERT_TEXT(attacker < gNumUnits, "attacking_unit_num < gNumUnits");
    WorldHexCell *to = cell_of_hex(attacked_hex), *from = cell_of_hex(from_hex);
    if (valid(attacker) && to && from) {
        UnitDataRecord &u = gUnitDataTable[attacker];
        u.move_points -= terrain_effect_any_formation(&u, to, from)->move_cost;
        // A single point left over is dropped: 5 points at cost 4 end as 0, not 1.
        if (u.move_points == 1)
            u.move_points = 0;
        // A cost above the points left is reported and then zeroed, so that no negative balance
        // stays in the unit record.
        if (u.move_points < 0) {
            system_message_box("User should have been not been able to get to this point 1");
            u.move_points = 0;
        }
        animate_unit_move(from_hex, attacked_hex, attacker);
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "move_unit_up_into_battle_hex  (1)");
}

// Slot -1 means there is no defender to show. Side 0 is refreshed on panel 1 and the other side on
// panel 0.
void show_defender_panel(int unit)
{
    if (unit == -1)
        return;
    select_current_unit(-1, unit, 0);
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    if (!valid(unit))
        return;
    if (gUnitDataTable[unit].side == 0) {
        update_unit2_toggles();
        refresh_unit_panel(1);
    } else {
        update_unit1_toggles();
        refresh_unit_panel(0);
    }
}

// ---- the assault drivers ----------------------------------------------

namespace {

// The record has two slots a side, so the count is held to 2 to keep the loops inside the arrays.
int n_def() { return gAttack.num_defenders > 2 ? 2 : gAttack.num_defenders; }
// Read from the record at each call, since a unit removed during the combat changes its slot to
// -1. Don't keep the number across steps that can remove units.
int def(int i) { return gAttack.defender_num[i]; }
int att() { return gAttack.attacker_num[0]; }

// State 0 means the unit holds. With skip_out, defenders put out in an earlier stage are not
// asked.
bool any_defender_holds(bool skip_out)
{
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)) && !(skip_out && gAttack.defender_out[i]) && gAttack.defender_state[i] == 0)
            return true;
    return false;
}

// Also true when no valid defender is left, so the attacker's halved fire applies then too.
bool every_defender_broken(bool skip_out)
{
    return !any_defender_holds(skip_out);
}

void rule_on_attacker(int rule) { do_combat_rule(rule, att(), -1, -1, -1.0); }

void rule_on_defenders(int rule)
{
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)))
            do_combat_rule(rule, def(i), -1, -1, -1.0);
}

// Supply stops at 0, and a unit with none left goes through the same steps.
void spend_supply(int unit)
{
    if (valid(unit) && gUnitDataTable[unit].supply > 0)
        gUnitDataTable[unit].supply--;
}

// The defenders (those not out when skip_out) fire at the attacker.
void defenders_fire(bool skip_out, int action, int video_hex)
{
    // After the first leader hit this becomes the guard of the later volleys, so a second defender
    // cannot hit the attacker's leader in the same round.
    bool hit = false;
    for (int i = 0; i < n_def(); i++) {
        if (!valid(def(i)) || (skip_out && gAttack.defender_out[i]))
            continue;
        // The state is applied here, so defender_fp must hold the unscaled figure. The attacker's
        // fire power, by contrast, is scaled before it reaches attacker_fires.
        int fp = scale_by_state(gAttack.defender_fp[i], gAttack.defender_state[i]);
        queue_combat_video(def(i), gAttack.defender_hexnum, action);
        int l = combat_volley(def(i), att(), fp, gAttack.attacker_state[0], 1, hit ? 1 : 0, 0,
                              &gAttack.attacker_losses[0], gAttack.defender_hexnum, 1);
        if (l != 99999)
            hit = true;
    }
    if (hit)
        queue_combat_video(att(), video_hex, 6);
    rule_on_attacker(CR_ATTACKER_UPDATE_UNIT_MORALE);
}

// The attacker fires its fp at the defenders: 1.5 and 0.5 for two.
void attacker_fires(int fp, bool skip_out)
{
    // Targets are counted before the first shot because the split depends on their number.
    int targets = 0;
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)) && !(skip_out && gAttack.defender_out[i]))
            targets++;
    bool hit = false;
    for (int i = 0; i < n_def(); i++) {
        if (!valid(def(i)) || (skip_out && gAttack.defender_out[i]))
            continue;
        // With two targets, 1000 becomes 1500 on the first and 500 on the second. A single
        // remaining target takes the plain 1000, whichever slot it is in.
        int f = targets == 2 ? round_nearest(fp * (i == 0 ? 1.5 : 0.5)) : fp;
        // Guard 99999 leaves the leader check on for each defender, as a hit on one says nothing
        // about the leader of the other.
        int l = combat_volley(att(), def(i), f, gAttack.defender_state[i], 0, 99999, 0, &gAttack.defender_losses[i],
                              gAttack.defender_hexnum, 1);
        if (l != 99999)
            hit = true;
    }
    if (hit)
        queue_combat_video(def(0), gAttack.defender_hexnum, 6);
    rule_on_defenders(CR_ATTACKER_UPDATE_UNIT_MORALE);
}

// A defender that fails here is set to state 2, so stand_fast_step gives it no further test and
// routs it. An attacker that has broken itself cannot cause this.
void broken_unit_tests(bool skip_out)
{
    if (gAttack.attacker_state[0] != 0)
        return;
    for (int i = 0; i < n_def(); i++) {
        int d = def(i);
        if (!valid(d) || (skip_out && gAttack.defender_out[i]))
            continue;
        if (broken_unit_check(d, att())) {
            gAttack.defender_state[i] = 2;
            gUnitDataTable[d].organization = 1;
            mark_casualty_hex(d, gAttack.defender_hexnum, 0);
            KAZ_f_health_retreat_rout(d, 0, 6);
            event(att(), d, MH_ENEMY_UNIT_DESTROYED);
            event(d, att(), MH_MY_UNIT_DESTROYED);
        }
    }
}

// Result 2 when the attacker breaks, with its events.
int attacker_outcome(int result, bool skip_out, bool flee_stat)
{
    // Results run 0 for undecided, 1 for hex taken and 2 for attack failed. A broken attacker
    // turns any result into 2; state 2 is a rout and other nonzero states count as a retreat.
    // Defenders already out get no event from it.
    int st = gAttack.attacker_state[0];
    if (st == 0)
        return result;
    result = 2;
    if (st == 2) {
        gUnitDataTable[att()].formation = 0;
        gUnitDataTable[att()].state = 2;
        if (flee_stat)
            do_combat_rule(CR_ATTACKER_UPDATE_HISTORY_STAT, att(), HM_I_FLEE, -1, -1.0);
        event(att(), 99999, MH_MY_UNIT_ROUTED);
        for (int i = 0; i < n_def(); i++)
            if (valid(def(i)) && !gAttack.defender_out[i] && !(skip_out && gAttack.defender_out[i]))
                event(def(i), att(), MH_ENEMY_UNIT_ROUTED);
    } else {
        event(att(), 99999, MH_MY_UNIT_RETREATED);
        for (int i = 0; i < n_def(); i++)
            if (valid(def(i)) && !gAttack.defender_out[i])
                event(def(i), att(), MH_ENEMY_UNIT_RETREATED);
    }
    return result;
}

// The attacker is lifted; each defender stands fast or falls back.
void stand_fast_step(bool skip_out, bool event_on_hold)
{
    for (int i = 0; i < n_def(); i++) {
        int d = def(i);
        if (!valid(d) || (skip_out && gAttack.defender_out[i]))
            continue;
        // Only defenders that still hold are tested; those broken by the fire go straight on to
        // retreat or rout.
        if (gAttack.defender_state[i] == 0)
            gAttack.defender_state[i] = DefenderStandFastMC(d, att());
        int st = gAttack.defender_state[i];
        if (st == 2) {
            gUnitDataTable[d].formation = 0;
            event(d, att(), MH_MY_UNIT_ROUTED);
            event(att(), d, MH_ENEMY_UNIT_ROUTED);
            gUnitDataTable[d].state = 2;
        } else if (st == 1) {
            event(d, att(), MH_MY_UNIT_RETREATED);
            event(att(), d, MH_ENEMY_UNIT_RETREATED);
        }
        if (st == 1 || st == 2) {
            // This can change the unit's slot or state, which is why the rout test below reads the
            // record again and does not rely on st alone.
            check_morale_for_retreat_flee(d, 0, 1);
            // A defender that surrendered (state 5) makes no rout move.
            if (st == 2 && valid(def(i)) && gAttack.defender_state[i] == 2)
                rout_move(def(i), 0);
        } else if (event_on_hold) {
            event(d, att(), MH_ENEMY_UNIT_LOST);
        }
    }
}

bool attacked_hex_empty()
{
    const WorldHexCell *c = cell_of_hex(gAttack.defender_hexnum);
    return !c || c->num_units == 0;
}

// Advance into an emptied hex, or fail; returns the combat result. In the
// charge stage a result still undecided is a failure too.
int advance_or_fail(int result, int kind, bool charge_stage)
{
    const WorldHexCell *c = cell_of_hex(gAttack.defender_hexnum);
    // The advance needs an attacker that holds and a hex left without units. Digging in is given
    // up on leaving the old position.
    if (gAttack.attacker_state[0] == 0 && attacked_hex_empty() && valid(att())) {
        gUnitDataTable[att()].dug_in = 0;
        put_unit_in_hex(att(), gAttack.defender_hexnum);
        result = 1;
        event(att(), 99999, MH_MY_UNIT_WON);
        if (c && c->vp_value[0] + c->vp_value[1] != 0)
            event(att(), 99999, MH_MY_UNIT_WON_VP);
    }
    // In the first stage of a charge an undecided result stays 0, and that 0 is what lets the
    // charge stage start. For other kinds of attack, and at the end of the charge stage, undecided
    // becomes 2.
    if (gAttack.attacker_state[0] != 0 || (result == 0 && (kind != ATTACK_CHARGE || charge_stage))) {
        result = 2;
        event(att(), 99999, MH_MY_UNIT_LOST);
    }
    return result;
}

// Charges each defender for having fired: health, organization and one supply.
void defenders_health_after_firing(bool skip_out, bool mark_out)
{
    for (int i = 0; i < n_def(); i++) {
        int d = def(i);
        if (!valid(d) || (skip_out && gAttack.defender_out[i]))
            continue;
        KAZ_f_unit_health_form_def_att(d, 3);
        KAZ_f_unit_org_form_def_att(d, 3);
        spend_supply(d);
        // Defenders broken in the first stage are barred from the charge stage. First-stage steps
        // pass skip_out as false, so such a unit can still be fired on until that stage ends.
        if (mark_out && gAttack.defender_state[i] != 0)
            gAttack.defender_out[i] = 1;
    }
}

void attacker_health_after_firing()
{
    KAZ_f_unit_health_form_def_att(att(), 4);
    KAZ_f_unit_org_form_def_att(att(), 4);
    spend_supply(att());
}

// Keeps the worse of the old and new states: an attacker already at 1 stays there when the new
// test gives 0. No test is made once no defender holds.
void attack_morale_max(bool skip_out)
{
    if (any_defender_holds(skip_out) && valid(def(0))) {
        int m = NormalAttackMC(att(), def(0));
        if (m > gAttack.attacker_state[0])
            gAttack.attacker_state[0] = m;
    }
}

// Sets each state afresh, unlike the attacker's test, and must run before defenders_fire, which
// scales by it. Defenders that are out keep the state that put them out.
void defend_morale(bool skip_out)
{
    KAZ_loop_through_defenders_with_rule(CR_DEFENDER_UPDATE_UNIT_MORALE, -1, -1.0);
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)) && !(skip_out && gAttack.defender_out[i]))
            gAttack.defender_state[i] = NormalDefendMC(def(i), att(), 1);
}

// The factors are applied in turn: 1000 for class 5 in formation 0 becomes 1250, then 625 if no
// defender holds, then 156 for an attacker in state 1.
int charge_fp_of_attacker(bool skip_out, int penalty)
{
    int fp = unit_charge_fire_power(att(), def(0), penalty, 1);
    if (unit_class_of(att()) == 5 && gUnitDataTable[att()].formation == 0)
        fp = round_nearest(fp * 1.25);
    if (every_defender_broken(skip_out))
        fp = round_nearest(fp * 0.5);
    return scale_by_state(fp, gAttack.attacker_state[0]);
}

// The combat statics every driver sets first.
void opening_common(int attacker, int attacker_hex, int attacked_hex)
{
    g_hex_coming_from = attacker_hex;
    g_e_hexnum = attacked_hex;
    g_attacking_unit_num = attacker;
}

// Takes the number from the slot at the moment of removal, because deleting one unit can renumber
// others.
void remove_if_eliminated(int slot_is_attacker, int i)
{
    int u = slot_is_attacker ? gAttack.attacker_num[i] : gAttack.defender_num[i];
    if (valid(u) && gUnitDataTable[u].state == 5)
        delete_unit_record(u);
}

// Runs after the removals, so the globals get the units' present numbers and hexes, or -1 for a
// unit that is gone.
void final_selection()
{
    int a = att();
    CurrentUnit = valid(a) ? a : -1;
    CurrentUnitHex = valid(a) ? gUnitDataTable[a].hexnum : -1;
    int d = def(0);
    EnemyUnit = valid(d) ? d : -1;
    EnemyUnitHex = valid(d) ? gUnitDataTable[d].hexnum : -1;
    select_and_show_unit(-1, CurrentUnit);
}

// Ends the combat in a fixed order: the queued clips play, victory points and books are settled,
// the report is shown, and only then are eliminated units deleted. Settling later would leave a
// removed unit's slot with nothing but the last-removed copy to read.
void closing_assault(int result, bool skip_out_in_books)
{
    play_video_queue();
    if (result == 1)
        wreck_fortifications_in_hex(gAttack.defender_hexnum);
    add_vp_for_attack_on_hex(gAttack.defender_hexnum);
    // Passing 0 withholds nothing, so the attacker's gain is booked as well as a loss.
    settle_combat_account(0);
    show_combat_report_if_wanted();
    KAZ_loop_through_defenders_with_rule(CR_DEFENDER_UPDATE_UNIT_MORALE, 1, -1.0);
    if (valid(att()))
        do_combat_rule(CR_ATTACKER_UPDATE_UNIT_MORALE, att(), 0, -1, -1.0);
    // Both slots are visited whatever the defender count; an empty one fails the valid test.
    for (int i = 0; i < 2; i++) {
        int d = def(i);
        if (!valid(d) || (skip_out_in_books && gAttack.defender_out[i]))
            continue;
        if (is_defence_counted(d, att()))
            gUnitDataTable[d].defences_this_turn++;
        // Defenders are charged 2 as the attacker is below, since both sides fire in an assault.
        add_offences(d, 2);
        remove_if_eliminated(0, i);
    }
    add_offences(att(), 2);
    remove_if_eliminated(1, 0);
    final_selection();
}

}  // namespace

// Shared opening of the assault drivers (steps 4 to 8); rear sets its flag.
static void assault_opening(int attacker, int kind, bool rear)
{
    g_attack_is_charge = charge_flag = kind == ATTACK_CHARGE ? 1 : 0;
    // Classes 3, 7, 8, 9 and 10 stay dug in when they attack; the others lose it even if the
    // attack then fails.
    int cls = unit_class_of(attacker);
    if (cls != 3 && cls != 7 && cls != 8 && cls != 9 && cls != 10)
        gUnitDataTable[attacker].dug_in = 0;
    // The setup rule must come before the defender panel and the move-up, as what follows works
    // from the attack record.
    do_combat_rule(CR_SETUP_VARAIBLES, 1, -1, -1, -1.0);
    if (rear)
        g_rear_attack = 1;
    show_defender_panel(gAttack.defender_num[0]);
    play_unit_sound(attacker, 3, 1);
    do_combat_rule(CR_MOVE_UNIT_UP_TO_BATTLE_HEX, -1, -1, -1, -1.0);
    KAZ_ASSERT_TEXT(!g_short_circuit, "!g_short_circuit");
    if (rear)
        do_combat_rule(CR_ANSWER_REAR_ATTACK_QUESTION, -1, -1, -1, -1.0);
    write_combat_log(LOG_COMBAT_INFO, "Attacking Unit Num = %d", attacker);
}

// Lift the attacker and run the stand-fast step, keeping the current unit;
// skip_out marks the charge stage.
static int lift_and_stand_fast(bool skip_out, int result, int kind)
{
    // CurrentUnit is cleared while the attacker is off the map. On return, result 1 has put the
    // attacker in the attacked hex and result 2 has had it placed by place_attacker_after_combat.
    // Result 0 leaves it lifted, so the caller must put it back before the charge stage.
    int saved = CurrentUnit;
    CurrentUnit = -1;
    lift_unit_off_map(att());
    stand_fast_step(skip_out, true);
    result = advance_or_fail(result, kind, skip_out);
    if (result == 2)
        place_attacker_after_combat(0);
    // A unit removed meanwhile renumbered the saved unit.
    CurrentUnit = saved < gNumUnits ? saved : -1;
    return result;
}

// Runs an assault or charge from opening to removal of the dead; an attack into the defender's
// rear is handed to the other driver. The return value is 0 in every case, so the outcome has to
// be read from gAttack and the unit records.
int do_the_combat(int attacker, int attacker_hex, int attacked_hex, int kind)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "do_the_combat (1)");
    KAZ_ASSERT_TEXT(attacker >= 0, "attacking_unit_num_l >= 0");
    KAZ_ASSERT_TEXT(attacker < gNumUnits, "attacking_unit_num_l < gNumUnits");
    if (!valid(attacker))
        return 0;
    opening_common(attacker, attacker_hex, attacked_hex);
    g_attack_is_charge = charge_flag = kind == ATTACK_CHARGE ? 1 : 0;
    const WorldHexCell *cell = cell_of_hex(attacked_hex);
    // The first unit in the hex stands for the defence in the rear test; an empty hex gives -1 and
    // skips it.
    EnemyUnit = cell && cell->num_units > 0 ? cell->units[0] : -1;
    // Only a defender that exists can be caught in its rear.
    if (valid(EnemyUnit) && check_rear_attack(EnemyUnit, g_hex_coming_from, g_e_hexnum, 1))
        return do_the_combat_rear_attack(attacker, attacker_hex, attacked_hex, kind);
    assault_opening(attacker, kind, false);

    // First stage: the defenders fire, then the attacker.
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)))
            gAttack.defender_fp[i] = unit_fire_power(def(i), att(), 0, 1, 1, 0);
    // Morale is settled between reckoning the fire power and firing, because defenders_fire
    // reduces the stored figures by these states.
    defend_morale(false);
    defenders_fire(false, 1, gAttack.defender_hexnum);
    defenders_health_after_firing(false, true);
    // The attacker is tested after taking the defenders' fire, so a failure weakens its own volley
    // below.
    attack_morale_max(false);
    int fp = unit_fire_power(att(), def(0), 0, 0, 1, 1);
    // Fire at defenders that have all broken is halved before the attacker's own state is applied.
    if (every_defender_broken(false))
        fp = round_nearest(fp * 0.5);
    gAttack.attacker_fp[0] = scale_by_state(fp, gAttack.attacker_state[0]);
    queue_combat_video(att(), gAttack.defender_hexnum, 0);
    attacker_fires(gAttack.attacker_fp[0], false);
    attacker_health_after_firing();
    broken_unit_tests(false);
    int result = attacker_outcome(0, false, false);
    result = lift_and_stand_fast(false, result, kind);

    // Reached only in a charge where the attacker holds and the attacked hex is still occupied.
    if (result == 0 && valid(att())) {
        // Charge stage: defenders that are out take no part.
        put_unit_in_hex(att(), gAttack.attacker_hexnum);
        // Charge figures replace those of the first stage. A defender that is out keeps its old
        // figure, which is not used again.
        for (int i = 0; i < n_def(); i++)
            if (valid(def(i)) && !gAttack.defender_out[i])
                gAttack.defender_fp[i] = unit_charge_fire_power(def(i), att(), 1, 1);
        defend_morale(true);
        defenders_fire(true, 9, gAttack.defender_hexnum);
        defenders_health_after_firing(true, false);
        attack_morale_max(true);
        gAttack.attacker_fp[0] = charge_fp_of_attacker(true, 0);
        queue_combat_video(att(), gAttack.defender_hexnum, 5);
        attacker_fires(gAttack.attacker_fp[0], true);
        attacker_health_after_firing();
        broken_unit_tests(true);
        // The first true leaves out defenders put out earlier; the second adds the flee entry to
        // the attacker's history if it routs.
        result = attacker_outcome(result, true, true);
        result = lift_and_stand_fast(true, result, kind);
    }
    // False keeps defenders put out in the first stage in the defence and offence counts.
    closing_assault(result, false);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_the_combat (1)");
    return 0;
}

// The same two stages with the order of fire reversed: the attacker shoots first in both, and the
// defenders answer with what is left. It sets up the record itself, so it does not depend on how
// far do_the_combat had got.
int do_the_combat_rear_attack(int attacker, int attacker_hex, int attacked_hex, int kind)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "do_the_combat (1)");
    KAZ_ASSERT_TEXT(attacker >= 0, "attacking_unit_num_l >= 0");
    KAZ_ASSERT_TEXT(attacker < gNumUnits, "attacking_unit_num_l < gNumUnits");
    if (!valid(attacker))
        return 0;
    opening_common(attacker, attacker_hex, attacked_hex);
    const WorldHexCell *cell = cell_of_hex(attacked_hex);
    EnemyUnit = cell && cell->num_units > 0 ? cell->units[0] : -1;
    assault_opening(attacker, kind, true);

    // The attacker fires first.
    defend_morale(false);
    // Defenders that break before the first shot are marked out at once. They still answer in this
    // stage, at a quarter or a sixth, because that volley does not skip them.
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)) && gAttack.defender_state[i] != 0)
            gAttack.defender_out[i] = 1;
    // Tested before any shot here, so this state reflects no losses from the present combat.
    attack_morale_max(false);
    int fp = unit_fire_power(att(), def(0), 0, 1, 1, 1);
    if (every_defender_broken(false))
        fp = round_nearest(fp * 0.5);
    gAttack.attacker_fp[0] = scale_by_state(fp, gAttack.attacker_state[0]);
    queue_combat_video(att(), gAttack.attacker_hexnum, 0);
    attacker_fires(gAttack.attacker_fp[0], false);
    attacker_health_after_firing();
    // Reckoned only now, after the attacker's volley has taken its men and changed health and
    // organization.
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)))
            gAttack.defender_fp[i] = unit_fire_power(def(i), att(), 0, 1, 1, 0);
    defenders_fire(false, 1, gAttack.attacker_hexnum);
    // Marks again, to catch defenders whose state has changed since the first marking.
    defenders_health_after_firing(false, true);
    broken_unit_tests(false);
    int result = attacker_outcome(0, false, false);
    result = lift_and_stand_fast(false, result, kind);

    // Remembers whether the second stage was fought, for the closing counts.
    bool charge_stage = false;
    if (result == 0 && valid(att())) {
        charge_stage = true;
        put_unit_in_hex(att(), gAttack.attacker_hexnum);
        // Both morale tests come before the attacker's charge volley, so its fire is scaled by the
        // new state.
        defend_morale(true);
        attack_morale_max(true);
        gAttack.attacker_fp[0] = charge_fp_of_attacker(false, 1);
        queue_combat_video(att(), gAttack.defender_hexnum, 5);
        attacker_fires(gAttack.attacker_fp[0], true);
        attacker_health_after_firing();
        // As in the first stage, the defenders' charge fire is reckoned after the attacker's
        // volley, and only for those still in the fight.
        for (int i = 0; i < n_def(); i++)
            if (valid(def(i)) && !gAttack.defender_out[i])
                gAttack.defender_fp[i] = unit_charge_fire_power(def(i), att(), 1, 1);
        defenders_fire(true, 9, gAttack.defender_hexnum);
        defenders_health_after_firing(true, false);
        broken_unit_tests(true);
        result = attacker_outcome(result, true, false);
        result = lift_and_stand_fast(true, result, kind);
    }
    // After a charge stage, defence and offence counts go only to defenders that were not put out.
    closing_assault(result, charge_stage);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_the_combat (1)");
    return 0;
}
