// The fire drivers of the hex-world model: adjacent fire (the defenders do
// not answer) and ranged fire with the artillery duel.
#include <cstdint>

#include "board/combat_log.h"
#include "board/combat_state.h"
#include "shell/combat_clip_queue.h"
#include "editor/editor_services.h"
#include "rules/attack_record.h"
#include "rules/casualties.h"
#include "rules/combat_drivers.h"
#include "rules/combat_report.h"
#include "rules/combat_rules.h"
#include "rules/debug_log.h"
#include "rules/fire_power.h"
#include "rules/formula_lookups.h"
#include "rules/health_org_effects.h"
#include "rules/hex_geometry.h"
#include "rules/line_of_sight.h"
#include "rules/morale_checks.h"
#include "rules/morale_history.h"
#include "rules/rear_attack.h"
#include "rules/retreat_rout.h"
#include "rules/rules_assert.h"
#include "rules/unit_removal.h"
#include "screens/screen_services.h"
#include "shell/game_state.h"
#include "shell/unit_sounds.h"

namespace {

bool valid(int unit) { return gUnitDataTable && unit >= 0 && unit < gNumUnits; }
int n_def() { return gAttack.num_defenders > 2 ? 2 : (gAttack.num_defenders < 0 ? 0 : gAttack.num_defenders); }
int n_att() { return gAttack.num_attackers > 2 ? 2 : gAttack.num_attackers; }
// def and att read gAttack afresh on each call, so a slot changed by a helper during the fight is
// seen at the next use.
int def(int i) { return gAttack.defender_num[i]; }
int att(int j = 0) { return gAttack.attacker_num[j]; }

// A missing opponent is passed on as 99999 and a missing unit records nothing, so callers need not
// test either index.
void event(int unit, int other, int e, int leader = 0)
{
    if (valid(unit))
        apply_morale_history_event(unit, valid(other) ? other : 99999, leader, e);
}

void spend_supply(int unit)
{
    if (valid(unit) && gUnitDataTable[unit].supply > 0)
        gUnitDataTable[unit].supply--;
}

// State 1 or 2 counts as broken and empty slots are skipped, so the answer is also true when no
// valid defender is left.
bool every_defender_broken()
{
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)) && gAttack.defender_state[i] == 0)
            return false;
    return true;
}

// Of 40 fire points, 16 remain against a target neither spotted nor in line of sight; spotting
// alone gives 28, sight alone 22.
double sighting_factor(bool spotted, bool los)
{
    if (spotted)
        return los ? 1.0 : 0.7;
    return los ? 0.55 : 0.4;
}

// The shared opening of both drivers. The globals for the hexes and the attacker are set before
// CR_SETUP_VARAIBLES runs, and the defender slots are read only after it. The attacker must be a
// valid index, as its record is written here.
void fire_opening(int attacker, int attacker_hex, int attacked_hex, bool ranged)
{
    g_hex_coming_from = attacker_hex;
    g_e_hexnum = attacked_hex;
    g_attacking_unit_num = attacker;
    g_attack_is_charge = charge_flag = 0;
    if (ranged)
        g_friendly_fire = 0;
    if (!ranged) {
        const WorldHexCell *cell = cell_of_hex(attacked_hex);
        EnemyUnit = cell && cell->num_units > 0 ? cell->units[0] : -1;
    }
    int cls = unit_class_of(attacker);
    // Firing costs the attacker its dug-in state, except for these five classes.
    if (cls != 3 && cls != 7 && cls != 8 && cls != 9 && cls != 10)
        gUnitDataTable[attacker].dug_in = 0;
    do_combat_rule(CR_SETUP_VARAIBLES, 1, -1, -1, -1.0);
    // The flag was cleared before the setup rule; a first defender of the attacker's own side now
    // turns it on.
    if (ranged && valid(def(0)) && gUnitDataTable[attacker].side == gUnitDataTable[def(0)].side)
        g_friendly_fire = 1;
    show_defender_panel(gAttack.defender_num[0]);
    if (!ranged)
        play_unit_sound(attacker, 3, 1);
    do_combat_rule(CR_MOVE_UNIT_UP_TO_BATTLE_HEX, -1, -1, -1, -1.0);
    KAZ_ASSERT_TEXT(!g_short_circuit, "!g_short_circuit");
    write_combat_log(LOG_COMBAT_INFO, "Attacking Unit Num = %d", attacker);
}

// Runs after the removals, so the slots may be empty by now and the selection then falls back to
// -1. With keep_enemy set, as after friendly fire, EnemyUnit stays as it was.
void final_selection(bool keep_enemy)
{
    int a = att();
    if (valid(a)) {
        CurrentUnit = a;
        CurrentUnitHex = gUnitDataTable[a].hexnum;
    } else {
        CurrentUnit = -1;
        CurrentUnitHex = -1;
    }
    if (!keep_enemy) {
        int d = def(0);
        EnemyUnit = valid(d) ? d : -1;
        EnemyUnitHex = valid(d) ? gUnitDataTable[d].hexnum : -1;
    }
    select_and_show_unit(-1, CurrentUnit);
}

void remove_if_eliminated(int u)
{
    if (valid(u) && gUnitDataTable[u].state == 5)
        delete_unit_record(u);
}

}  // namespace

// The order is morale tests, one volley per defender, broken-unit tests, retreats and routs,
// report, and removals last. Defender states are 0 for steady, 1 for retreating and 2 for routed,
// and each step builds on the state left by the one before. Returns 0 in all cases, also for an
// invalid attacker.
int do_the_combat_adjacent_fire(int attacker, int attacker_hex, int attacked_hex)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "do_the_combat (1)");
    KAZ_ASSERT_TEXT(attacker >= 0, "attacking_unit_num_l >= 0");
    KAZ_ASSERT_TEXT(attacker < gNumUnits, "attacking_unit_num_l < gNumUnits");
    if (!valid(attacker))
        return 0;
    fire_opening(attacker, attacker_hex, attacked_hex, false);

    KAZ_loop_through_defenders_with_rule(CR_DEFENDER_UPDATE_UNIT_MORALE, -1, -1.0);
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i))) {
            // The morale test must come before the volley, because a defender that already wavers
            // takes only half the fire.
            gAttack.defender_state[i] = NormalDefendMC(def(i), att(), 1);
            KAZ_f_unit_health_form_def_att(def(i), 3);
            KAZ_f_unit_org_form_def_att(def(i), 3);
        }
    gAttack.attacker_fp[0] = scale_by_state(unit_fire_power(att(), def(0), 0, 0, 1, 1), gAttack.attacker_state[0]);
    queue_combat_video(att(), gAttack.attacker_hexnum, 0);
    bool hit = false;
    for (int i = 0; i < n_def(); i++) {
        int d = def(i);
        if (!valid(d))
            continue;
        // Each defender faces the attacker's full fire; it is not split between two. From 40
        // points a wavering defender takes 20, or 30 if the shot also comes from the rear.
        double f = gAttack.attacker_fp[0];
        if (gAttack.defender_state[i] != 0)
            f *= 0.5;
        if (check_rear_attack(d, gAttack.attacker_hexnum, gAttack.defender_hexnum, 1))
            f *= 1.5;
        if (combat_volley(att(), d, round_nearest(f), gAttack.defender_state[i], 0, 99999, 1,
                          &gAttack.defender_losses[i], gAttack.defender_hexnum, 1) != 99999)
            hit = true;
    }
    if (hit)
        queue_combat_video(def(0), gAttack.defender_hexnum, 6);
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)))
            do_combat_rule(CR_ATTACKER_UPDATE_UNIT_MORALE, def(i), -1, -1, -1.0);
    KAZ_f_unit_health_form_def_att(att(), 4);
    KAZ_f_unit_org_form_def_att(att(), 4);
    spend_supply(att());
    // Only an attacker that is still steady can break a defender outright. A broken defender gets
    // state 2 here and so skips the stand-fast test below.
    if (gAttack.attacker_state[0] == 0)
        for (int i = 0; i < n_def(); i++) {
            int d = def(i);
            if (valid(d) && broken_unit_check(d, att())) {
                gAttack.defender_state[i] = 2;
                gUnitDataTable[d].organization = 1;
                mark_casualty_hex(d, gAttack.defender_hexnum, 0);
                KAZ_f_health_retreat_rout(d, 0, 6);
                event(att(), d, MH_ENEMY_UNIT_DESTROYED);
                event(d, att(), MH_MY_UNIT_DESTROYED);
            }
        }
    CurrentUnit = -1;
    // The attacker is lifted off before the defenders retreat or rout and is placed again after
    // their loop, so the steps between must not rely on its position.
    lift_unit_off_map(att());
    for (int i = 0; i < n_def(); i++) {
        int d = def(i);
        if (!valid(d))
            continue;
        // Defenders already retreating or broken keep their state; only steady ones are tested.
        if (gAttack.defender_state[i] == 0)
            gAttack.defender_state[i] = DefenderStandFastMC(d, att());
        int st = gAttack.defender_state[i];
        if (st == 2) {
            gUnitDataTable[d].formation = 0;
            event(att(), d, MH_ENEMY_UNIT_ROUTED);
            event(d, att(), MH_MY_UNIT_ROUTED);
            gUnitDataTable[d].state = 2;
        } else if (st == 1) {
            event(att(), d, MH_ENEMY_UNIT_RETREATED);
            event(d, att(), MH_MY_UNIT_RETREATED);
        }
        if (st == 1 || st == 2) {
            // Slot and state are read again after this check, so rout_move runs only if the unit
            // is still there and still routed. st keeps the state from before the check.
            check_morale_for_retreat_flee(d, 0, 1);
            if (st == 2 && valid(def(i)) && gAttack.defender_state[i] == 2)
                rout_move(def(i), 0);
        }
    }
    place_attacker_after_combat(0);
    play_video_queue();
    settle_combat_account(0);
    show_combat_report_if_wanted();
    KAZ_loop_through_defenders_with_rule(CR_DEFENDER_UPDATE_UNIT_MORALE, 1, -1.0);
    if (valid(att()))
        do_combat_rule(CR_ATTACKER_UPDATE_UNIT_MORALE, att(), 0, -1, -1.0);
    // Taken before the removals, because a slot that stops being valid is skipped and could turn
    // the answer.
    bool all_broken = every_defender_broken();
    for (int i = 0; i < 2; i++) {
        int d = def(i);
        if (!valid(d))
            continue;
        if (is_defence_counted(d, att()))
            gUnitDataTable[d].defences_this_turn++;
        add_offences(d, 1);
        remove_if_eliminated(d);
    }
    add_offences(att(), 2);
    remove_if_eliminated(att());
    if (all_broken)
        wreck_fortifications_in_hex(gAttack.defender_hexnum);
    final_selection(false);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_the_combat (1)");
    return 0;
}

// The order is a volley on each defender, the answer of the defending batteries, broken-unit and
// stand-fast tests for the defenders, the same for the attackers if a battery held, then outcomes,
// report and removals. Unlike adjacent fire it can hurt the attackers, and they are not lifted off
// the map first. Returns 0 in all cases.
int do_the_combat_ranged_fire(int attacker, int attacker_hex, int attacked_hex)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "do_the_combat (1)");
    KAZ_ASSERT_TEXT(attacker >= 0, "attacking_unit_num_l >= 0");
    KAZ_ASSERT_TEXT(attacker < gNumUnits, "attacking_unit_num_l < gNumUnits");
    if (!valid(attacker))
        return 0;
    fire_opening(attacker, attacker_hex, attacked_hex, true);
    // Kept from the opening. With friendly fire the attacker gets no events for beaten enemies and
    // no offence, and the target also receives MH_FRIENDLY_FIRE.
    bool ff = g_friendly_fire != 0;

    // The duel works these values out again, with the formation penalty, for the batteries that
    // answer. Each call here also draws a random number, so dropping the loop would shift the
    // later rolls.
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)))
            gAttack.defender_fp[i] = unit_fire_power(def(i), att(), g_artillery_duel, 0, 1, 0);
    KAZ_loop_through_defenders_with_rule(CR_DEFENDER_UPDATE_UNIT_MORALE, -1, -1.0);
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)))
            gAttack.defender_state[i] = NormalDefendMC(def(i), att(), 1);
    gAttack.attacker_fp[0] = unit_fire_power(att(), def(0), g_artillery_duel, 0, 1, 1);
    queue_combat_video(att(), gAttack.attacker_hexnum, 0);
    int los_to_target = has_los(att(), gAttack.defender_hexnum);
    bool hit = false;
    for (int i = 0; i < n_def(); i++) {
        int d = def(i);
        if (!valid(d))
            continue;
        double f = gAttack.attacker_fp[0];
        if (check_rear_attack(d, gAttack.attacker_hexnum, gAttack.defender_hexnum, 1))
            f *= 1.5;
        bool long_range = weapon_range_of(d) > 1;
        // A battery that pulls back takes a quarter: 40 points at a lone one become 10, then 15
        // with the factor for a single target below.
        if (long_range && g_withdraw_artillery)
            f *= 0.25;
        if (gAttack.defender_state[i] != 0)
            f *= 0.5;
        // With two defenders and g_fire_at_both at 0, 40 points become 50 on a battery and 10 on a
        // short-range unit; firing at both gives each 30. A lone battery takes 60, a lone
        // short-range unit the plain 40.
        if (n_def() == 2) {
            if (g_fire_at_both == 0)
                f *= long_range ? 1.25 : 0.25;
            else
                f *= 0.75;
        } else if (long_range) {
            f *= 1.5;
        }
        // A sighted weapon that is off target keeps 0.3 of its fire, less than the 0.4 left by the
        // poorest sighting when on target.
        if (g_sighted_weapon) {
            if (!g_shot_on_target)
                f *= 0.3;
            else
                f *= sighting_factor(gUnitDataTable[d].spotted != 0, los_to_target != 0);
        }
        int fp = round_nearest(f);
        debug_trace_int("fp after duel modifications is", fp);
        int l = combat_volley(att(), d, fp, gAttack.defender_state[i], 0, 99999, 0, &gAttack.defender_losses[i],
                              gAttack.defender_hexnum, !ff);
        KAZ_f_unit_health_form_def_att(d, 3);
        KAZ_f_unit_org_form_def_att(d, 3);
        if (l != 99999)
            hit = true;
        queue_combat_video(d, gAttack.defender_hexnum, 4);
    }
    if (hit)
        queue_combat_video(def(0), gAttack.defender_hexnum, 6);
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)))
            do_combat_rule(CR_ATTACKER_UPDATE_UNIT_MORALE, def(i), -1, -1, -1.0);
    KAZ_f_unit_health_form_def_att(att(), 4);
    KAZ_f_unit_org_form_def_att(att(), 4);
    spend_supply(att());

    // The artillery duel.
    if (g_artillery_duel && !g_withdraw_artillery)
        for (int i = 0; i < n_def(); i++) {
            int d = def(i);
            // Defenders with a reach of 1 or less do not answer. A battery fires at each valid
            // attacker slot but pays one supply for the whole answer.
            if (!valid(d) || weapon_range_of(d) <= 1)
                continue;
            queue_combat_video(d, gAttack.defender_hexnum, 0);
            // The fourth argument turns the formation penalty on: a battery in formation 0 answers
            // with a tenth of its fire, and its morale state is then applied on top.
            gAttack.defender_fp[i] =
                scale_by_state(unit_fire_power(d, att(), g_artillery_duel, 1, 1, 0), gAttack.defender_state[i]);
            int los_back = has_los(d, gAttack.attacker_hexnum);
            bool att_hit = false;
            for (int j = 0; j < n_att(); j++) {
                int a = att(j);
                if (!valid(a))
                    continue;
                double f = gAttack.defender_fp[i];
                if (gAttack.attacker_state[j] != 0)
                    f *= 0.5;
                // Of 40 points a lone battery takes 60, a battery that is one of two attackers 50,
                // and a short-range unit in such a pair 10. A lone short-range attacker takes the
                // plain 40.
                if (weapon_range_of(a) > 1)
                    f *= n_att() == 1 ? 1.5 : 1.25;
                else if (n_att() == 2)
                    f *= 0.25;
                // The return fire has no on-target test as the first volley does; spotting and
                // line of sight alone decide.
                if (weapon_of(d)->sighted)
                    f *= sighting_factor(gUnitDataTable[a].spotted != 0, los_back != 0);
                int fp = round_nearest(f);
                debug_trace_int("fp after duel modifications is", fp);
                if (combat_volley(d, a, fp, gAttack.attacker_state[j], 0, 99999, 0, &gAttack.attacker_losses[j],
                                  gAttack.attacker_hexnum, 1) != 99999)
                    att_hit = true;
                queue_combat_video(a, gAttack.attacker_hexnum, 4);
            }
            if (att_hit)
                queue_combat_video(att(0), gAttack.attacker_hexnum, 6);
            for (int j = 0; j < n_att(); j++)
                if (valid(att(j)))
                    do_combat_rule(CR_ATTACKER_UPDATE_UNIT_MORALE, att(j), -1, -1, -1.0);
            spend_supply(d);
        }

    // Broken-unit tests and stand-fast of the defenders.
    for (int i = 0; i < n_def(); i++) {
        int d = def(i);
        if (!valid(d))
            continue;
        do_combat_rule(CR_ATTACKER_UPDATE_UNIT_MORALE, d, -1, -1, -1.0);
        if (broken_unit_check(d, att())) {
            gAttack.defender_state[i] = 2;
            gUnitDataTable[d].organization = 1;
            mark_casualty_hex(d, gAttack.defender_hexnum, 0);
            KAZ_f_health_retreat_rout(d, 0, 6);
            if (!ff)
                event(att(), d, MH_ENEMY_UNIT_DESTROYED);
            event(d, att(), MH_MY_UNIT_DESTROYED);
        }
        // A defender at state 1 is tested again, not just a steady one as in adjacent fire, and
        // the result replaces that state.
        if (gAttack.defender_state[i] != 2)
            gAttack.defender_state[i] = DefenderStandFastMC(d, att());
    }
    // The duel unit: the last steady battery in slot order, else slot 1
    // (which may hold no unit at all).
    int duel_slot = 1;
    bool steady_battery = false;
    // Must follow the stand-fast tests, so that only batteries that held count. With steady
    // batteries in both slots, slot 1 is taken.
    for (int i = 0; i < n_def(); i++)
        if (valid(def(i)) && weapon_range_of(def(i)) > 1 && gAttack.defender_state[i] == 0) {
            duel_slot = i;
            steady_battery = true;
        }
    int duel = def(duel_slot);
    // Without a battery that held, the attackers take no broken-unit or stand-fast test and keep
    // the states they had.
    if (steady_battery)
        for (int j = 0; j < n_att(); j++) {
            int a = att(j);
            if (!valid(a))
                continue;
            do_combat_rule(CR_ATTACKER_UPDATE_UNIT_MORALE, a, -1, -1, -1.0);
            if (broken_unit_check(a, duel)) {
                gAttack.attacker_state[j] = 2;
                gUnitDataTable[a].organization = 1;
                mark_casualty_hex(a, gAttack.attacker_hexnum, 0);
                KAZ_f_health_retreat_rout(a, 0, 6);
                event(a, duel, MH_MY_UNIT_DESTROYED);
                event(duel, a, MH_ENEMY_UNIT_DESTROYED);
            }
            if (gAttack.attacker_state[j] != 2)
                gAttack.attacker_state[j] = DefenderStandFastMC(a, duel);
        }

    // Defender outcomes.
    for (int i = 0; i < n_def(); i++) {
        int d = def(i);
        if (!valid(d))
            continue;
        int st = gAttack.defender_state[i];
        if (st == 2) {
            gUnitDataTable[d].formation = 0;
            gUnitDataTable[d].state = 2;
            if (!ff)
                event(att(), d, MH_ENEMY_UNIT_ROUTED);
            event(d, att(), MH_MY_UNIT_ROUTED);
            check_morale_for_retreat_flee(d, 0, 1);
        } else if (st == 1) {
            if (!ff)
                event(att(), d, MH_ENEMY_UNIT_RETREATED);
            event(d, att(), MH_MY_UNIT_RETREATED);
            check_morale_for_retreat_flee(d, 0, 1);
        } else if (i == duel_slot && g_withdraw_artillery) {
            // A defender in the duel slot that held still goes through the retreat check when the
            // artillery withdraws.
            check_morale_for_retreat_flee(d, 0, 1);
        }
        if (st == 2 && valid(def(i)) && gAttack.defender_state[i] == 2)
            rout_move(def(i), 0);
    }
    // Attacker outcomes.
    duel = def(duel_slot);
    for (int j = 0; j < n_att(); j++) {
        int a = att(j);
        // A steady attacker stays where it is; only retreating or routed ones are placed anew.
        if (!valid(a) || gAttack.attacker_state[j] == 0)
            continue;
        if (gAttack.attacker_state[j] == 2) {
            gUnitDataTable[a].formation = 0;
            gUnitDataTable[a].state = 2;
            // duel may be no valid unit here; event then records 99999 as the opponent and drops
            // the call in which duel is the subject.
            event(a, duel, MH_MY_UNIT_ROUTED);
            event(duel, a, MH_ENEMY_UNIT_ROUTED);
        } else {
            event(a, duel, MH_MY_UNIT_RETREATED);
            event(duel, a, MH_ENEMY_UNIT_RETREATED);
        }
        place_attacker_after_combat(j);
    }
    if (every_defender_broken())
        wreck_fortifications_in_hex(gAttack.defender_hexnum);
    bool all_att_broken = true;
    for (int j = 0; j < n_att(); j++)
        if (valid(att(j)) && gAttack.attacker_state[j] == 0)
            all_att_broken = false;
    // One steady attacker is enough to spare the fortifications in the attackers' own hex.
    if (all_att_broken)
        wreck_fortifications_in_hex(gAttack.attacker_hexnum);
    play_video_queue();
    settle_combat_account(g_friendly_fire);
    if (n_def() > 0)
        show_combat_report_if_wanted();

    // Bookkeeping and removals; the duel unit exists only when its slot holds one.
    for (int i = 0; i < 2; i++) {
        int d = def(i);
        if (!valid(d))
            continue;
        if (is_defence_counted(d, att()))
            gUnitDataTable[d].defences_this_turn++;
        // Only the unit in the duel slot gains an offence here, while adjacent fire gives one to
        // each valid defender.
        if (i == duel_slot)
            add_offences(d, 1);
        if (ff)
            event(d, att(), MH_FRIENDLY_FIRE);
        remove_if_eliminated(def(i));
    }
    for (int j = 0; j < 2; j++) {
        int a = att(j);
        if (!valid(a))
            continue;
        // The first attacker gains one offence, against two in adjacent fire, and none for
        // friendly fire.
        if (j == 0 && !ff)
            add_offences(a, 1);
        remove_if_eliminated(att(j));
    }
    final_selection(ff);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_the_combat (1)");
    return 0;
}
