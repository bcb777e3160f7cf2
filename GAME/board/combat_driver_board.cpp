// The board combat: the attack test, the driver with its fixed rule
// sequences by combat case, the rule switch and the defender loop.
#include <cstring>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_rule_names.h"
#include "board/combat_rule_bodies.h"
#include "board/combat_state.h"
#include "board/combat_video.h"
#include "board/health_formulas.h"
#include "board/leader_wounds.h"
#include "board/morale_formulas.h"
#include "board/moveable_units.h"
#include "board/retreat_hexes.h"
#include "board/unit_placement.h"
#include "screens/screen_services.h"
#include "shell/board_sounds.h"
#include "shell/combat_clip_queue.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"

// Resolves one attack on a hex, from the test whether it may start to the losses, moves and report
// at its end. do_the_combat_board stores the attack in shared globals, set_case_num turns them
// into a case number, and the case picks one of three fixed sequences of numbered rules. Each rule
// goes through do_combat_rule_board, either once for the attacker or once per targeted defender
// through loop_through_defenders_with_rule. Fire powers, the defender count and g_short_circuit
// carry results from step to step, so the order of the rules matters. aftermath then settles who
// holds the hex and updates morale.
static bool valid_unit(int unit) { return unit >= 0 && unit < NumOfUnitsOnBoard; }

int recalculate_unit_values(int, int)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "recalculate_unit_values  (1)");
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "recalculate_unit_values  (1)");
    return 0;
}

// The old flag is part of the test, so once set it stays set through later checks;
// do_the_combat_board clears it when a new attack starts.
int short_circuit_check() { return (g_num_defenders == 0 || g_short_circuit) ? 1 : 0; }

void select_defender_board(int unit)
{
    // A bad number leaves the earlier EnemyUnit and EnemyUnitHex in place.
    if (unit == -1 || !valid_unit(unit))
        return;
    board_select_enemy_unit(unit);
    EnemyUnit = unit;
    EnemyUnitHex = s_unit_data[unit].hexnum;
}

// Needs g_attacker_type, g_unit_charging, g_rear_attack and the target flags to be set already.
// Artillery is decided first, then any charge, then the specialist, then infantry and cavalry on
// foot or not charging. A cavalry charge from the front is case 5; the same charge from the rear
// is 7 against the whole hex and 6 otherwise. Artillery firing from the front at the whole hex
// gives 9, or 14 when it fires at the battery only.
int set_case_num()
{
    g_case_num = CASE_UNKNOWN;
    int t = g_attacker_type;
    bool charging = g_unit_charging != 0;
    bool rear = g_rear_attack != 0;
    if (t == UNIT_TYPE_ARTILLERY) {
        if (charging)
            assert_failed(0, "g_unit_charging == no", __FILE_NAME__, __LINE__);
        if (!rear) {
            if (!g_target_whole_hex)
                g_case_num = g_target_artillery ? 13 : 8;
            else
                g_case_num = g_fire_at_battery_only ? 14 : 9;
        } else {
            g_case_num = g_target_whole_hex ? 10 : 12;
        }
    } else if (charging) {
        if (!rear)
            g_case_num = 5;
        else
            g_case_num = g_target_whole_hex ? 7 : 6;
    } else if (t == UNIT_TYPE_SPECIALIST) {
        g_case_num = rear ? 11 : 4;
    } else if (t == UNIT_TYPE_INFANTRY || t == UNIT_TYPE_CAVALRY) {
        if (rear)
            g_case_num = 3;
        else
            g_case_num = g_target_whole_hex ? 2 : 1;
    }
    // An attacker type with no branch above ends here. The driver then runs no rule sequence but
    // still goes through the aftermath.
    if (g_case_num == CASE_UNKNOWN)
        formula_error(0, "\"Error in attempting to assign a case for the combat\" == NULL", __FILE_NAME__, __LINE__);
    write_combat_log(LOG_COMBAT_INFO, "g_case_num = %d", g_case_num);
    return 0;
}

static bool is_artillery(int unit) { return valid_unit(unit) && s_unit_data[unit].unit_type == UNIT_TYPE_ARTILLERY; }

// Men times health / 100.
static int effective_men(int unit)
{
    // Multiplying before dividing keeps the precision of whole numbers: 450 men at health 75 give
    // 33750 / 100 = 337, with the fraction dropped.
    return valid_unit(unit) ? s_unit_data[unit].men * s_unit_data[unit].health / 100 : 0;
}

static void global_morale(int rule, int unit)
{
    if (!valid_unit(unit) || !valid_unit(g_attacking_unit_num))
        return;
    // Role 0 is the attacker (rule 26) and role 1 the defender (rule 27); it also picks entry 9 or
    // 10 of the combat report.
    int role = rule == 26 ? 0 : 1;
    int change;
    // With the flag up, the defender's loss depends on its size alone: 850 men cost 85 points. The
    // front sequence raises the flag for a single loop and lowers it again.
    if (rule == 27 && g_defender_loss_by_men)
        change = -(s_unit_data[unit].men / 10);
    else
        change = f_global_morale_effect(g_attacking_unit_num, g_defender_men_now, g_defender_men_before, role,
                                        g_casualties_attacker, g_casualties_defender);
    combat_report[9 + role] += change;
    // The side to move is taken as the attacker's side, so rule 27 charges the other one.
    int side = rule == 26 ? CurrentPlayer : 1 - CurrentPlayer;
    if (side < 0 || side > 1)
        return;
    gArmyMoralePoints[side] += change;
    int weight = side == 0 ? VictoryWeightP1 : VictoryWeightP2;
    // The weight is a percentage: a change of -12 at weight 150 moves the victory points by -18.
    // The army morale points take the change unweighted.
    gVictoryPoints[side] += change * weight / 100;
    update_turn_display();
}

// The single switch behind every rule number. The meaning of arg1 and arg2 depends on the rule,
// and many rules ignore them. Rules that work on the unit's record do nothing when the unit is not
// valid, and the return value is always 0, so callers read the outcome from the globals.
int do_combat_rule_board(int rule, int unit, int arg1, int arg2, double fraction)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "do_combat_rule  (1)");
    if (rule < 1 || rule > 35 || rule == 5) {
        system_message_box("Unknow combat rule #%d", rule);
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_combat_rule  (1)");
        return 0;
    }
    write_combat_log(LOG_COMBAT_STEP_START, "%s", combat_rule_step_name(rule, 1));
    bool ok = valid_unit(unit);
    BoardUnitRecord *u = ok ? &s_unit_data[unit] : nullptr;
    switch (rule) {
    case 1: combat_rule_setup_board(arg1); break;
    case 2: combat_rule_move_up_board(); break;
    case 3:
        g_rear_attack = are_we_attacking_from_the_rear(EnemyUnit, g_attacker_start_hex, g_e_hexnum, &g_attack_direction);
        break;
    case 4: combat_rule_select_targets_board(); break;
    case 6: combat_rule_defense_fire_power_board(); break;
    case 7: combat_rule_attacker_shot_board(); break;
    case 8: combat_rule_retreat_flee_board(unit, 1, 0); break;
    case 9: combat_rule_retreat_flee_board(unit, 0, 0); break;
    case 10: combat_rule_surrender_board(unit); break;
    case 11: combat_rule_attack_fire_power_board(); break;
    case 12: combat_rule_defender_shot_board(unit); break;
    case 13:
        if (u)
            u->supply--;
        break;
    case 14:
        // The defence goes uncounted only when the computer is not moving and the defender has
        // more effective men than the attacker. With 400 against 300 the counter stays; at 300
        // against 300, or on a computer move, it rises.
        if (u && !(!board_computer_moves() && effective_men(unit) > effective_men(g_attacking_unit_num)))
            u->defences_this_turn++;
        break;
    case 15:
        if (u) {
            // The attacker's calls pass 0 and so mark the unit as having attacked; a call through
            // the defender loop passes 1 and would only raise the count.
            u->offence_count++;
            if (arg1 == 0)
                u->status |= US_ATTACKED;
        }
        break;
    case 16:
    case 17: recalculate_unit_values(unit, 0); break;
    case 18:
    case 19:
        // Both formulas are worked out before either value is stored, so the health result does
        // not see the new organisation. Rule 18 passes true to them and rule 19 false.
        if (u)
            set_new_org_and_health(unit, f_update_org_for_firing(unit, rule == 18), f_update_health_for_firing(unit, rule == 18), 0, 1);
        break;
    case 20:
    case 21:
        if (u) {
            int o = f_update_org_from_hot_lead(unit, 0, fraction), h = f_update_health_from_hot_lead(unit, 0, fraction);
            // Rear attacks on the whole hex (7 and 10) scale both values by 1.3 under rule 21, cut
            // to whole numbers: 15 becomes 19.
            if (rule == 21 && (g_case_num == 7 || g_case_num == 10)) {
                o = (int)(o * 1.3);
                h = (int)(h * 1.3);
            }
            set_new_org_and_health(unit, o, h, 0, 1);
        }
        break;
    case 22: combat_rule_leader_death_check_board(unit, 0, fraction); break;
    case 23: combat_rule_leader_death_check_board(unit, 1, fraction); break;
    case 24:
        if (u) {
            u->morale_history += f_history_modifier(unit, arg1, arg2, 0, 0);
            clamp_morale_history(unit);
        }
        break;
    case 25:
        if (u) {
            // The arguments are swapped against rule 24 because the defender loop passes its own
            // number as arg2 and a fixed 1 as arg1. each(25, 3) therefore reaches the formula as
            // (3, 1), with the caller's number first as in rule 24.
            u->morale_history += f_history_modifier(unit, arg2, arg1, 0, 0);
            clamp_morale_history(unit);
        }
        break;
    case 26:
    case 27: global_morale(rule, unit); break;
    case 28:
    case 29:
        if (u)
            u->morale = (int8_t)f_calculate_morale_board(unit);
        break;
    case 30: combat_rule_retreat_flee_board(unit, 1, 1); break;
    case 31: combat_rule_defender_hthcf_board(); break;
    case 32: combat_rule_attacker_hthcf_board(); break;
    case 33: combat_rule_artillery_withdraw_question_board(); break;
    case 34: combat_rule_artillery_duel_question_board(); break;
    case 35: combat_rule_desertion_board(unit); break;
    default: break;
    }
    write_combat_log(LOG_COMBAT_STEP_END, "%s", combat_rule_step_name(rule, 1));
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_combat_rule  (1)");
    return 0;
}

int loop_through_defenders_with_rule(int rule, int arg, double fraction)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "loop_through_defenders_with_rule  (1)");
    write_combat_log(LOG_COMBAT_INFO, "rule=%d, var_a=%d, f_var_b=%f", rule, arg, fraction);
    // The cell is read live through this pointer, so units that leave during the loop change what
    // later visits see.
    const BoardHexCell *cell = board_cell_of_hex(g_e_hexnum);
    // The number of visits is fixed before the first rule runs, so each unit stacked at the start
    // can get its turn even though the stack may shrink.
    int visits = cell ? cell->num_units_stacked : 0;
    if (visits > MAX_STACKED)
        visits = MAX_STACKED;
    int slot = 0;
    for (int v = 0; v < visits && cell && slot < MAX_STACKED; v++) {
        write_combat_log(LOG_COMBAT_INFO, "Ctr = %d, temp=%d, g_e_arrx=%d, g_e_arry=%d", v, visits, g_e_arrx, g_e_arry);
        int u = cell->unit_num[slot];
        if (!valid_unit(u))
            break;
        // EnemyUnit is set even for a unit the target filter below passes over, and it keeps the
        // last unit visited after the loop.
        EnemyUnit = u;
        write_combat_log(LOG_COMBAT_INFO, "EnemyUnit Unit Num = %d", EnemyUnit);
        gVideoStrengthClass[1] = get_strength_class_board(u);
        gVideoTerrainKind[1] = clip_terrain_kind(g_e_hexnum);
        int before = g_num_defenders;
        bool art = is_artillery(u);
        // Without a whole-hex target, batteries and other units are let through by separate flags,
        // so one rule can hit only part of the stack.
        if (g_target_whole_hex || (art && g_target_artillery) || (!art && g_target_other_units))
            do_combat_rule_board(rule, u, 1, arg, fraction);
        // A unit that left the attack gives its slot to the next unit.
        if (g_num_defenders == before)
            slot++;
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "loop_through_defenders_with_rule  (1)");
    return 0;
}

// Returns 0 when the attack may go ahead, otherwise the code of the first test that failed. It
// also stores g_hex_coming_from, which the morale and retreat tests below use.
int can_we_attack_this_hex(int unit, int hex_attacked, int num_steps, const int *steps)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "can_we_attack_this_hex (1)");
    KAZ_ASSERT(valid_unit(unit));
    if (!valid_unit(unit))
        return 1;
    BoardUnitRecord &u = s_unit_data[unit];
    bool artillery = u.unit_type == UNIT_TYPE_ARTILLERY;
    int rv = 0;
    if (artillery) {
        // Artillery fires from where it stands, so it needs no path.
        g_hex_coming_from = u.hexnum;
    } else {
        // The path has to end on the attacked hex. With steps 1203, 1204 and a target of 1204 the
        // attack comes from 1203; with a single step it comes from the unit's own hex.
        if (num_steps < 1 || !steps || steps[num_steps - 1] != hex_attacked) {
            formula_error(0, "move_steps[num_steps - 1] == hex_being_attacked", __FILE_NAME__, __LINE__);
            write_combat_log(LOG_COMBAT_FUNC_LEAVE, "can_we_attack_this_hex (1)  rv=%d", 1);
            return 1;
        }
        g_hex_coming_from = num_steps >= 2 ? steps[num_steps - 2] : u.hexnum;
    }
    bool charging = (u.status & US_CHARGING) != 0;
    const BoardHexCell *target = board_cell_of_hex(hex_attacked);
    // The order decides which code is reported when several tests fail.
    // have_enough_movement_points blocks with a nonzero result, unlike the morale tests, which
    // block with 0. A charge that fails its morale test still goes on if check_for_morale_boost
    // returns 0. Supply of 0 or less gives 3, and a charge with supply 1 gives 6, since it needs
    // 2.
    if (artillery && target && terrain_class_value(target->terrain, TERR_EXTRA_COST, get_unit_class_board(unit)) <= 0)
        rv = 9;
    else if (have_enough_movement_points(unit, hex_attacked, num_steps, steps))
        rv = 1;
    else if (!f_ok_to_attack_morale(unit, hex_attacked, g_hex_coming_from))
        rv = 2;
    else if (charging && !f_ok_to_charge_morale(unit, hex_attacked, g_hex_coming_from) &&
             check_for_morale_boost(unit, hex_attacked, g_hex_coming_from) != 0)
        rv = 5;
    else if (u.supply <= 0)
        rv = 3;
    else if (charging && u.supply < 2)
        rv = 6;
    else if (!artillery && !(u.unit_type == UNIT_TYPE_SPECIALIST && !charging)) {
        // Only units that close with the enemy get here; artillery and a specialist that is not
        // charging skip the retreat test. Result 4 alone blocks the attack.
        int r = hex_available_to_retreat_to_board(unit, g_hex_coming_from, hex_attacked, 0);
        if (r == 4)
            rv = 4;
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "can_we_attack_this_hex (1)  rv=%d", rv);
    return rv;
}

// Runs a defender loop and stores the short circuit.
static void each(int rule, int arg = -1)
{
    // This leaves g_short_circuit alone. A sequence has to call check() after a loop that may
    // remove defenders, or stopped() will not notice that none are left.
    loop_through_defenders_with_rule(rule, arg, -1.0);
}
static void check() { g_short_circuit = short_circuit_check(); }
static bool stopped() { return g_short_circuit != 0; }
// The argument goes in as arg1 here, while each() hands its argument over as arg2.
static void attacker_rule(int rule, int arg = -1) { do_combat_rule_board(rule, g_attacking_unit_num, arg, -1, -1.0); }
static void step_f()
{
    if (!stopped())
        each(8, EnemyUnit);
}

// The defenders first get the chance to give up or fall back, then fire before the attacker does.
// Cases 1 and 2 end after that exchange; only case 5, the frontal charge, goes on to a second one
// at close quarters.
static void sequence_front_1_2_5()
{
    each(10);
    check();
    if (!stopped()) {
        // The flag covers this one loop, so defenders lost here are charged by their men. It has
        // to be down again before later rules use the normal formula.
        g_defender_loss_by_men = 1;
        each(8, 1);
        g_defender_loss_by_men = 0;
        check();
    }
    if (stopped())
        return;
    attacker_rule(6);
    attacker_rule(7);
    attacker_rule(15, 0);
    attacker_rule(9);
    // No check() comes between, so this stops only if the flag was set by the attacker's own
    // rules.
    if (!stopped()) {
        attacker_rule(11);
        if (!stopped()) {
            each(12);
            check();
        }
    }
    if (g_case_num != 5) {
        step_f();
        return;
    }
    if (stopped())
        return;
    each(10);
    check();
    if (stopped()) {
        step_f();
        return;
    }
    each(30, EnemyUnit);
    check();
    if (stopped())
        return;
    // Both close-quarters rules run before the shots, so the second exchange uses what they leave
    // in the shared combat values.
    attacker_rule(31);
    attacker_rule(32);
    attacker_rule(7);
    each(12);
    attacker_rule(16);
    each(17);
    step_f();
}

static void sequence_artillery_9_13_14()
{
    attacker_rule(11);
    if (g_case_num == 9 || g_case_num == 14)
        g_attacker_fire_power = (int)(g_attacker_fire_power * 1.2);
    attacker_rule(33);
    each(35);
    check();
    const int rules[4] = {14, 12, 18, 35};
    for (int r : rules)
        if (!stopped()) {
            // The check after each rule ends the series as soon as the last defender is gone, so a
            // later rule never runs on an empty target.
            each(r);
            check();
        }
    if (!stopped()) {
        attacker_rule(34);
        // In case 9 a duel narrows the fight: at most one non-artillery unit is taken out of the
        // attack here.
        if (g_artillery_duel && g_case_num == 9) {
            int other = first_non_artillery_unit_in_hex(g_e_hexnum);
            if (other >= 0)
                remove_defender_from_attack(other);
        }
    }
    attacker_rule(15, 0);
    if (!stopped()) {
        each(8, EnemyUnit);
        check();
        // In a duel the defender fires back at nine tenths of its power, so 205 becomes 184. The
        // attacker's offence count then rises a second time for the same combat.
        if (!stopped() && g_artillery_duel) {
            attacker_rule(6);
            g_defender_fire_power = (int)(g_defender_fire_power * 0.9);
            attacker_rule(7);
            attacker_rule(15, 0);
        }
    }
    attacker_rule(16);
    each(17);
    step_f();
}

static void tail_step_7()
{
    // Counted before any check, so a unit that fired is marked as having attacked even if no
    // defender is left.
    attacker_rule(15, 0);
    each(35);
    check();
    if (!stopped()) {
        each(8, EnemyUnit);
        check();
    }
    step_f();
}

static void sequence_other()
{
    int c = g_case_num;
    attacker_rule(11);
    if (c == 3 || c == 6 || c == 7)
        g_attacker_fire_power = (int)(g_attacker_fire_power * 1.2);
    // The value is cut to a whole number after each factor: 103 becomes 133 and then 159, where a
    // single factor of 1.56 would give 160.
    if (c == 10)
        g_attacker_fire_power = (int)((int)(g_attacker_fire_power * 1.3) * 1.2);
    bool charge_rear = c == 3 || c == 6 || c == 7;
    if (stopped()) {
        // When the combat stops early, the firing cases still run the tail, which counts the
        // attack; cases 3, 6 and 7 leave at once without it.
        if (!charge_rear)
            tail_step_7();
        return;
    }
    // Cases 3, 6 and 7 test the defenders for surrender at this point, the firing cases for
    // desertion.
    each(charge_rear ? 10 : 35);
    check();
    if (stopped()) {
        if (!charge_rear)
            tail_step_7();
        return;
    }
    each(12);
    check();
    // These cases also charge the defenders for firing (rule 18); case 11 goes to the same tail
    // without that. Past this block only 3, 6 and 7 remain.
    if (c == 4 || c == 8 || c == 10 || c == 12) {
        each(18);
        check();
        tail_step_7();
        return;
    }
    if (c == 11) {
        tail_step_7();
        return;
    }
    if (!stopped()) {
        each(10);
        check();
        if (stopped()) {
            step_f();
            return;
        }
    }
    each(8, EnemyUnit);
    check();
    if (stopped())
        return;
    attacker_rule(6);
    // A defender hit from the rear answers with four fifths of the power rule 6 just worked out:
    // 203 becomes 162.
    g_defender_fire_power = (int)(g_defender_fire_power * 0.8);
    attacker_rule(7);
    attacker_rule(15, 0);
    // Case 3 did not charge, so it ends after the return fire; 6 and 7 go on to close quarters.
    if (c == 3) {
        step_f();
        return;
    }
    attacker_rule(9);
    if (!stopped()) {
        each(10);
        check();
        if (stopped()) {
            step_f();
            return;
        }
    }
    each(30, EnemyUnit);
    check();
    if (stopped())
        return;
    attacker_rule(31);
    attacker_rule(32);
    // Scaled after rules 31 and 32 have run and before the shots that use the values, so the rear
    // attack favours the attacker in this exchange too.
    g_defender_fire_power = (int)(g_defender_fire_power * 0.8);
    g_attacker_fire_power = (int)(g_attacker_fire_power * 1.2);
    attacker_rule(7);
    each(12);
    attacker_rule(16);
    each(17);
    step_f();
}

static void recompute_icons()
{
    for (int i = 0; i < NumOfUnitsOnBoard; i++)
        s_unit_data[i].icon = get_unit_icon_board(i);
}

static void aftermath(int attacker, int start_hex, int hex_attacked)
{
    // Counted before the attacker moves or is lost, so the figure reflects what the rule sequence
    // left in the hex.
    int remaining = valid_unit(attacker) ? num_of_defenders_remaining_in_hex(hex_attacked, s_unit_data[attacker].player) : 0;
    play_video_queue();
    clear_board_clip_queue();
    int c = g_case_num;
    // Only these cases let the attacker take the hex or be thrown back. Artillery fire and a
    // specialist's shots leave the attacker where it is.
    bool infantry_case = c == 1 || c == 2 || c == 3 || c == 5 || c == 6 || c == 7;
    if (infantry_case && valid_unit(attacker) && !g_attacker_lost) {
        if (remaining == 0) {
            if (s_unit_data[attacker].hexnum != hex_attacked)
                move_unit_to_hex(0, attacker, s_unit_data[attacker].hexnum, hex_attacked);
            recompute_icons();
            attacker_rule(24, 2);
            each(25, 3);
        } else {
            // The numbers 2 and 3 trade places against the branch above: the side that gets 2 when
            // the hex is taken gets 3 when it holds.
            attacker_rule(24, 3);
            each(25, 2);
            int h = get_retreat_hex_board(attacker, start_hex, hex_attacked, 0);
            BoardUnitRecord &u = s_unit_data[attacker];
            // With no hex to fall back to, the whole unit is lost and its men go to the captured
            // tally. Spoils and the morale loss are taken before kill_unit, while the unit's
            // record still holds its supply and men.
            if (h == -1) {
                board_game_message(102, "NOTICE",
                                   "Sergeant, the brigade was pinned down and is lost.\nCarry the colors back to "
                                   "the lines and inform the general.");
                if (u.player == 0 || u.player == 1)
                    BoardBattleTallies[u.player][2] += u.men;
                combat_report[7] += u.men + 1;
                take_spoils(attacker, u.supply, 1, 1, 1);
                attacker_rule(26);
                kill_unit(attacker, 0);
                g_attacker_lost = 1;
            } else if (h >= 0 && h != u.hexnum && !(u.status & US_FLEEING)) {
                set_new_org_and_health(attacker, f_unit_retreat_org_board(attacker), f_unit_retreat_health(attacker), 0, 1);
                move_unit_to_hex(0, attacker, u.hexnum, h);
            }
        }
    }
    if (g_morale_boost_used) {
        // Lowered at once so that the boost enters the history for this combat alone.
        g_morale_boost_used = 0;
        attacker_rule(24, 14);
    }
    attacker_rule(26, 0);
    each(27, 1);
    // The units' morale is recalculated after the history changes of rules 24 and 25 have been
    // made.
    attacker_rule(28, 0);
    each(29, 1);
    if (valid_unit(attacker))
        clear_unit_record_status_bits(attacker, US_CHARGING);
    board_wait_ms(750);
    recompute_icons();
    do_combat_rule_board(1, attacker, 0, -1, -1.0);
    show_board_combat_report();
}

// Expects an attack that has already been allowed, since it does not repeat the tests of
// can_we_attack_this_hex. It returns 0 in every case, so the outcome has to be read from the units
// and the combat report.
int do_the_combat_board(int attacker, int attacker_hex, int hex_attacked)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "do_the_combat (1)");
    KAZ_ASSERT(valid_unit(attacker));
    if (!valid_unit(attacker)) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_the_combat (1)");
        return 0;
    }
    // These globals must be in place before rule 1 runs, because the rules take the attacker and
    // the target hex from them and not from arguments.
    g_attacking_unit_num = attacker;
    g_attacker_start_hex = attacker_hex;
    g_e_hexnum = g_target_hex = hex_attacked;
    g_e_arrx = hex_attacked / 100;
    g_e_arry = hex_attacked % 100;
    combat_in_progress = 1;
    g_attacker_lost = 0;
    g_short_circuit = 0;
    BoardUnitRecord &u = s_unit_data[attacker];
    // Copied first, since status bits are cleared two lines on and the case selection needs to
    // know about the charge.
    g_unit_charging = (u.status & US_CHARGING) ? 1 : 0;
    bool sharpshooter_firing = u.unit_type == UNIT_TYPE_SPECIALIST && !g_unit_charging;
    // 192 is 128 + 64, so a unit that closes with the enemy loses one status bit more than one
    // that fires from its place.
    clear_unit_status_bits(u.unit_type == UNIT_TYPE_ARTILLERY || sharpshooter_firing ? 128 : 192, attacker);
    do_combat_rule_board(1, attacker, 1, -1, -1.0);
    select_defender_board(EnemyUnit);
    // Kept aside because each defender loop overwrites EnemyUnit; the selection is restored from
    // it at the end.
    int first_defender = EnemyUnit;
    do_combat_rule_board(2, attacker, -1, -1, -1.0);
    // The attack can end in the move-up step. No case is chosen then and no aftermath runs, so the
    // combat flags are reset here.
    if (g_short_circuit) {
        g_attacking_unit_num = -1;
        combat_in_progress = 0;
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_the_combat (1)");
        return 0;
    }
    // Rules 3 and 4 settle the rear attack and the targets, which set_case_num reads, so they
    // cannot come after it.
    do_combat_rule_board(3, attacker, -1, -1, -1.0);
    do_combat_rule_board(4, attacker, -1, -1, -1.0);
    set_case_num();
    write_combat_log(LOG_COMBAT_INFO, "Attacking Unit Num = %d", attacker);
    play_attack_sound(attacker, 1);
    switch (g_case_num) {
    case 1:
    case 2:
    case 5: sequence_front_1_2_5(); break;
    case 9:
    case 13:
    case 14: sequence_artillery_9_13_14(); break;
    case CASE_UNKNOWN: break;
    default: sequence_other(); break;
    }
    aftermath(attacker, attacker_hex, hex_attacked);
    // The first defender is selected again only if its record is still in use, with its hex read
    // anew because it may have retreated.
    if (valid_unit(first_defender) && s_unit_data[first_defender].move_allowance != -1) {
        EnemyUnit = first_defender;
        EnemyUnitHex = s_unit_data[first_defender].hexnum;
    } else {
        EnemyUnit = EnemyUnitHex = -1;
    }
    // Cleared before the selection and panels are updated, so those calls no longer see a combat
    // under way.
    combat_in_progress = 0;
    g_attacker_start_hex = -1;
    g_e_hexnum = -1;
    g_attacking_unit_num = -1;
    if (CurrentUnit == -1)
        board_select_first_moveable_unit();
    else if (u.unit_type == UNIT_TYPE_ARTILLERY)
        board_redraw_map(1);
    board_refresh_unit_panels();
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_the_combat (1)");
    board_sync_after_combat();
    return 0;
}
