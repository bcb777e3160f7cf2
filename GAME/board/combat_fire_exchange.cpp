// The fire exchange of a board combat and the morale results it leads to:
// casualties, retreat, flight, and the removal of a destroyed unit.
#include <cstring>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_rule_bodies.h"
#include "board/combat_state.h"
#include "board/combat_video.h"
#include "board/flight_rally.h"
#include "board/formula_check.h"
#include "board/health_formulas.h"
#include "board/leader_wounds.h"
#include "board/morale_formulas.h"
#include "board/moveable_units.h"
#include "board/reinforcements.h"
#include "board/retreat_hexes.h"
#include "board/unit_placement.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/system_message_box.h"

// Turns fire power into casualties for one unit, and a failed morale check into a retreat, a
// flight or the unit's destruction. combat_rule_take_effect_of_being_shot works out the losses and
// combat_rule_retreat_flee_board acts on the morale result; both call kill_unit when the unit
// cannot survive. They pass their results on through globals such as g_short_circuit,
// g_attacker_lost, g_morale_result and the count of men being attacked. Order matters: spoils and
// whole-unit losses are worked out from the unit's men, so they come before kill_unit, which sets
// the men to 0.
static bool valid_unit(int unit) { return unit >= 0 && unit < NumOfUnitsOnBoard; }
static bool is_artillery(int unit) { return valid_unit(unit) && s_unit_data[unit].unit_type == UNIT_TYPE_ARTILLERY; }

// Lets callers leave out trailing arguments; an omitted one is passed on as -1.
static void rule(int id, int unit, int arg1 = -1, int arg2 = -1, double fraction = -1.0)
{
    do_combat_rule_board(id, unit, arg1, arg2, fraction);
}

void combat_clip_direct(int clip, int side_unit)
{
    // The index is tested before the table is read for the side, so an empty unit such as -1 adds
    // no clip.
    if (combat_in_progress && valid_unit(side_unit))
        add_combat_video_clip(clip, s_unit_data[side_unit].player);
}

// Assigns the casualties instead of adding to them, from the men the unit has at this moment.
// Callers therefore run it before kill_unit.
void defender_lost_whole(int unit)
{
    if (!valid_unit(unit))
        return;
    g_casualties_defender = s_unit_data[unit].men;
    combat_report[8] += s_unit_data[unit].men + 1;
    rule(27, unit);
}

// Takes one kind of unit, artillery or other, out of the attack. The target flag of that kind
// doubles as a guard: once it is 0, a further call returns early and cannot lower the counts
// twice.
void remove_defender_from_attack(int unit)
{
    if (!valid_unit(unit))
        return;
    bool art = is_artillery(unit);
    if (art && !g_target_artillery) {
        write_combat_log(LOG_COMBAT_INFO, "remove_defender_from_attack  SS (1)");
        return;
    }
    if (!art && !g_target_other_units) {
        write_combat_log(LOG_COMBAT_INFO, "remove_defender_from_attack  SS (2)");
        return;
    }
    // With one kind gone the attack no longer aims at the whole hex, even if the other kind is
    // still a target.
    g_target_whole_hex = 0;
    g_num_defenders--;
    if (art)
        g_target_artillery = 0;
    else
        g_target_other_units = 0;
    g_total_men_being_attacked -= get_effective_men_board(unit);
    // The floor of 1 keeps the total usable as a divisor in the casualty formula.
    if (g_total_men_being_attacked < 1)
        g_total_men_being_attacked = 1;
}

// One step to a retreat hex; a unit without a moveable-list entry (the
// other side's, or one already done) steps as a fleeing unit does.
static void step_to(int unit, int to_hex)
{
    BoardUnitRecord &u = s_unit_data[unit];
    int no_entry = find_moveable_list_entry(unit, 0) == -1;
    int current_hex = CurrentUnitHex;
    move_unit_to_hex(no_entry, unit, u.hexnum, to_hex);
    // When some other unit moved, the saved value is put back, so CurrentUnitHex keeps belonging
    // to CurrentUnit.
    if (unit != CurrentUnit)
        CurrentUnitHex = current_hex;
    if (unit == EnemyUnit)
        EnemyUnitHex = to_hex;
    update_unit_icons_board();
}

// Both losses come from the retreat formulas and are applied with clamp on, so organisation and
// health stay within 0 to 99; morale and icon are then worked out afresh.
static void retreat_losses(int unit)
{
    set_new_org_and_health(unit, f_unit_retreat_org_board(unit), f_unit_retreat_health(unit), 0, 1);
}

// Marks the record as destroyed, takes the unit off the map and clears the globals that pointed to
// it; the record itself stays in the table. Every path returns 0, and each writes its own leave
// entry to balance the log's nesting depth.
int kill_unit(int unit, int is_defender)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "kill_unit  (1)");
    KAZ_ASSERT(valid_unit(unit));
    if (!valid_unit(unit)) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "kill_unit  (1)");
        return 0;
    }
    BoardUnitRecord &u = s_unit_data[unit];
    if (g_morale_check_unit == unit)
        g_morale_check_unit = -1;
    if (u.move_allowance == -1) {
        // Destroyed already: its losses and its leader were counted then.
        system_message_box("Guy is already dead");
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "kill_unit  (2)");
        return 0;
    }
    // The figure lies far above every casualty threshold, so a hex without a mark gets one however
    // few men were left.
    mark_hex_casualties(unit, 999999);
    if (is_defender)
        g_casualties_defender += u.men;
    else
        g_casualties_attacker = u.men;
    // A move_allowance of -1 is the mark of a destroyed unit that the test above looks for. The
    // men had to be read for the casualties before this point.
    u.move_allowance = u.move_left = -1;
    u.icon = -999999;
    u.men = 0;
    u.status &= ~(US_DUG_IN | US_RESTED | US_FLEEING | US_CHARGING | US_RALLYING);
    // A unit without a leader, or with an index outside the leader table, skips this step.
    if (u.leader >= 0 && u.leader < num_of_leaders_in_db) {
        select_a_corp_commander_in_waiting(u.leader);
        leader_db_info[u.leader].dead = 1;
    }
    // A result of -1 means the unit is not in that hex's stack, so there is nothing to take out.
    int slot = find_unit_in_hex_board(unit, u.arrx, u.arry);
    if (slot != -1)
        remove_unit_from_hex_board(unit, slot, u.arrx, u.arry, 0);
    if (!is_defender) {
        // The driver's aftermath must not move a destroyed attacker.
        if (combat_in_progress && unit == g_attacking_unit_num)
            g_attacker_lost = 1;
        CurrentUnitHex = -1;
        remove_from_moveable_list(unit, gFleeMovesRunning ? 0 : 1);
        CurrentUnit = -1;
    } else {
        // Unit and hex are emptied together so later steps cannot act on the destroyed unit
        // through them. A caller that still needs EnemyUnit, or CurrentUnit in the branch above,
        // must have read it before the call.
        EnemyUnitHex = EnemyUnit = -1;
    }
    board_redraw_map(1);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "kill_unit  (1)");
    return 0;
}

// Works out losses in stages: cover, adjusted fire power, casualty fraction, men lost. Example for
// an attacker of 1000 effective men, fire power 4100 and cover 5: cover stops 40 per cent, 2460
// remain, divided by 400 and by 100 this is 0.0615, and 1000 * 0.0615 * 2.5 gives 153 men lost.
int combat_rule_take_effect_of_being_shot(int fire_power, int unit, int is_defender)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "combat_rule_take_effect_of_being_shot  (1)");
    if (!valid_unit(unit)) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "combat_rule_take_effect_of_being_shot  (2)");
        return 0;
    }
    BoardUnitRecord &u = s_unit_data[unit];
    // Losses are worked out from the effective men but taken off the full strength, so both
    // figures are kept.
    int men0 = u.men;
    int eff = get_effective_men_board(unit);
    int cls = get_unit_class_board(unit);
    write_combat_log(LOG_COMBAT_INFO, "orig_men.  = %d", men0);
    write_combat_log(LOG_COMBAT_INFO, "my_unit_type.  = %d", u.unit_type);
    const BoardHexCell *cell = board_cell_of_hex(u.hexnum);
    int cover = 0;
    if (cell) {
        // Prepared cover needs a defender that is dug in, and case 10 denies it; everyone else
        // gets natural cover.
        bool prepared = is_defender && g_case_num != 10 && (u.status & US_DUG_IN);
        cover = terrain_class_value(cell->terrain, prepared ? TERR_PREPARED_COVER : TERR_NATURAL_COVER, cls);
        // terrain_mod counts from 1 and 0 means none, hence the index minus 1. It is held against
        // both the loaded count and the array size.
        if (cell->terrain_mod > 0 && cell->terrain_mod <= NumOfTerrainMods && cell->terrain_mod <= MAX_TERRAIN_MODS)
            cover += terrain_mods[cell->terrain_mod - 1].cover_change;
    }
    // The fraction is made for cover up to 12 (4 per cent of the fire gets
    // through); more cover counts as 12 instead of a negative fraction.
    if (cover > 12)
        cover = 12;
    write_combat_log(LOG_COMBAT_INFO, "cover.  = %d", cover);
    if (!is_defender)
        u.status |= US_ATTACKED;
    int f = fire_power;
    write_combat_log(LOG_COMBAT_INFO, "fire_power. b4 alt = %d", f);
    // Case 14 is tested first and wins over a withdrawal: fire of 100 becomes 150 against
    // artillery and 50 against others. Outside case 14, withdrawn artillery takes half.
    if (is_defender && (g_case_num == 14 || (g_artillery_withdrawn && u.unit_type == UNIT_TYPE_ARTILLERY))) {
        FORMULA_CHECK_TEXT(u.player != CurrentPlayer, "s_unit_data[unit_num_in_question].player != CurrentPlayer");
        if (g_case_num == 14)
            f = u.unit_type == UNIT_TYPE_ARTILLERY ? (int)(f * 1.5) : (int)(f * 0.5);
        else
            f = (int)(f * 0.5);
    }
    write_combat_log(LOG_COMBAT_INFO, "fire_power. after #1  = %d", f);
    if (is_defender) {
        FORMULA_CHECK_TEXT(g_total_men_being_attacked > 0, "g_total_men_being_attacked > 0");
        // The defender's share of the fire: its part of the men attacked.
        if (g_total_men_being_attacked > 0)
            f = (int)((double)eff / (double)g_total_men_being_attacked * f);
    }
    write_combat_log(LOG_COMBAT_INFO, "fire_power. after #2  = %d", f);
    // A defender is measured against all men being attacked, an attacker against its own effective
    // men. The floor of 1 below prevents a division by zero.
    int them = is_defender ? g_total_men_being_attacked
                           : (valid_unit(g_attacking_unit_num) ? get_effective_men_board(g_attacking_unit_num) : eff);
    if (them < 1)
        them = 1;
    write_combat_log(LOG_COMBAT_INFO, "num_them.   = %d", them);
    // Each point of cover takes away 8 per cent of the fire; the rest is set against 40 per cent
    // of the men.
    double pct = (f - 8 * cover * f * 0.01) / (them * 0.4) * 0.01;
    write_combat_log(LOG_COMBAT_INFO, "b4 pct_casualties.   = %f", pct);
    if (pct > 1.0)
        pct = 1.0;
    write_combat_log(LOG_COMBAT_INFO, "af pct_casualties.   = %f", pct);
    if (pct < 0.0) {
        // A negative fire power: no casualties rather than men given back.
        FORMULA_CHECK_TEXT(pct >= 0.0, "pct_casualties >= 0.0");
        pct = 0.0;
    }
    int lost = (int)(eff * pct * 2.5);
    write_combat_log(LOG_COMBAT_INFO, "b4 men_killed.   = %d", lost);
    // The fraction is capped at 1 but then multiplied by 2.5, so from 0.4 upwards the result would
    // reach or pass the effective men; this holds it to them.
    if (lost > eff)
        lost = eff;
    write_combat_log(LOG_COMBAT_INFO, "af men_killed.   = %d", lost);
    // For a random number from 0 to 32767 the roll is 0 to 5, so 28 to 33 per cent of the lost men
    // are killed and the remaining 67 to 72 per cent wounded. With 153 lost and a roll of 3 that
    // is 47 killed and 105 wounded; the fractions are cut off, so the two can add up to less than
    // the loss.
    int roll = get_random() * 6 / 32768;
    int killed = (int)((roll + 28) * 0.01 * lost);
    int wounded = (int)((72 - roll) * 0.01 * lost);
    int side = u.player ? 1 : 0;
    BoardBattleTallies[side][0] += killed;
    BoardBattleTallies[side][1] += wounded;
    combat_report[is_defender ? 8 : 7] += killed + wounded + 1;
    mark_hex_casualties(unit, lost);
    u.men = (int16_t)(men0 - lost);
    if (is_defender)
        g_defender_men_now = u.men;
    write_combat_log(LOG_COMBAT_INFO, "men_now.   = %d", u.men);
    bool destroyed = false;
    if (!is_defender) {
        // The rules receive the fraction before the factor 2.5, not the share of men really lost.
        rule(20, unit, -1, -1, pct);
        rule(22, unit, -1, -1, pct);
        g_pct_casualties_attacker = pct;
        g_casualties_attacker = lost;
        write_combat_log(LOG_COMBAT_INFO, "g_casualties_attacker = %d, g_pct_casualties_attacker=%f", lost, pct);
    } else {
        // The defenders' rules run over the defenders in a loop, while an attacker's run for its
        // own unit alone.
        loop_through_defenders_with_rule(21, -1, pct);
        loop_through_defenders_with_rule(23, -1, pct);
        g_pct_casualties_defender = pct;
        g_casualties_defender = lost;
        write_combat_log(LOG_COMBAT_INFO, "g_casualties_defender = %d, g_pct_casualties_defender=%f", lost, pct);
        // Withdrawn artillery that is still alive gives way at once, without a morale check: it
        // leaves the attack, then steps back or is destroyed if no hex lies in the retreat
        // direction.
        if (g_artillery_withdrawn && u.unit_type == UNIT_TYPE_ARTILLERY && is_board_unit_alive(unit)) {
            u.formation = 0;
            u.icon = get_unit_icon_board(unit);
            rule(25, unit, -1, HM_LOST_SKIRMISH);
            rule(29, unit);
            remove_defender_from_attack(unit);
            int h = get_retreat_hex_board(unit, g_attacker_start_hex, g_e_hexnum, 1);
            if (h == NO_HEX_IN_RETREAT_DIRECTION) {
                defender_lost_whole(unit);
                g_total_men_being_attacked -= get_effective_men_board(unit);
                if (g_total_men_being_attacked < 1)
                    g_total_men_being_attacked = 1;
                remove_defender_from_attack(unit);
                kill_unit(unit, 1);
                // Keeps the block below from announcing and killing the same unit a second time.
                destroyed = true;
            } else if (h >= 0 && h != u.hexnum) {
                // Retreat losses apply only when the unit really changes hex; any other result
                // leaves it where it is.
                retreat_losses(unit);
                step_to(unit, h);
            }
            g_case_num = 8;
        }
    }
    // Artillery that has just stepped back with no men left is still caught here.
    if (!destroyed && u.men <= 0 && is_board_unit_alive(unit)) {
        if (!is_defender) {
            board_ask(102, 3, 0, "NOTICE", "The attackers fell for a trap,\nand were annihilated.");
        } else {
            rule(25, unit, -1, HM_LOST_SKIRMISH);
            defender_lost_whole(unit);
            remove_defender_from_attack(unit);
            board_ask(102, 3, 0, "NOTICE", "The defending unit was slaughtered.\nThere were no survivors.");
        }
        kill_unit(unit, is_defender);
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "combat_rule_take_effect_of_being_shot  (1)");
    return 0;
}

// Picks the morale formula. stand_fast counts only for a defender, and the charge flag only for an
// attacker.
int morale_check_with_possible_retreat_or_flee(int other, int unit, int stand_fast, int defending)
{
    if (defending)
        return stand_fast ? f_defender_stand_fast_check(unit, other) : f_morale_level_defend_board(unit, other);
    return f_attacker_normal_morale_check(unit, other, g_unit_charging);
}

// Acts on the morale result: 0 holds, 1 retreats, 2 flees. The return value is 0 in every case, so
// the outcome has to be read from g_morale_result and the other globals. With an invalid unit or
// attacker those globals keep their old values.
int combat_rule_retreat_flee_board(int unit, int as_defender, int stand_fast)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "combat_rule_check_morale_for_retreat_flee  (1)");
    int att = g_attacking_unit_num;
    if (!valid_unit(unit) || !valid_unit(att)) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "combat_rule_check_morale_for_retreat_flee  (2)");
        return 0;
    }
    BoardUnitRecord &u = s_unit_data[unit];
    int d = as_defender ? 1 : 0;
    // The attacker and EnemyUnit are passed in the same places for both sides; d and stand_fast
    // alone choose the formula.
    g_morale_result = morale_check_with_possible_retreat_or_flee(EnemyUnit, att, stand_fast, d);
    if (g_morale_result == 0) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "combat_rule_check_morale_for_retreat_flee  (1)");
        return 0;
    }
    g_short_circuit = 1;
    // kill_unit resets this to -1 if the unit does not survive.
    g_morale_check_unit = unit;
    int h = get_retreat_hex_board(unit, g_attacker_start_hex, g_e_hexnum, d);
    // A retreat with nowhere to go is raised to a flight here, before the result is acted on.
    if (h == NO_HEX_IN_RETREAT_DIRECTION) {
        g_morale_result = 2;
        board_ask(102, 3, 0, "",
                  "Sir, the unit tried to retreat,\nbut had no place to go, and panicked.\n Now they are fleeing for "
                  "their lives.");
    }
    if (g_morale_result == 1) {
        if (!d) {
            board_combat_clip(8, EnemyUnit, att, att, 0);
            board_combat_clip(1, att, -1, att, 0);
            board_ask(102, 3, 0, "",
                      "The defensive volley was too much,\nThe attackers withdrew, and the defenders\nwere barely "
                      "bloodied at all.");
            rule(24, att, HM_I_RETREAT);
            rule(25, EnemyUnit, -1, HM_ENEMY_RETREAT);
        } else {
            reset_attacked_from_direction(unit);
            // A retreating defender gives up at most 2 supply: 5 leaves 3, while 1 leaves 0. The
            // amount is fixed before the subtraction because take_spoils needs it too.
            int amount = u.supply < 3 ? u.supply : 2;
            u.supply -= amount;
            take_spoils(unit, amount, 1, 0, 0);
            board_update_turn_display();
            board_ask(102, 3, 0, "", "Sir, the defender's men have given up their ground.");
            board_combat_clip(8, att, unit, unit, 1);
            board_combat_clip(1, unit, -1, unit, 1);
            rule(24, att, HM_ENEMY_RETREAT);
            rule(25, unit, -1, HM_I_RETREAT);
        }
        // The hex is looked up again after the clips and rules have run, and this second result
        // decides where the unit goes.
        h = get_retreat_hex_board(unit, g_attacker_start_hex, g_e_hexnum, d);
        if (h == NO_RETREAT_HEX || h == UNIT_DOES_NOT_RETREAT) {
            FORMULA_CHECK_TEXT(!d, "defender == no");
            // An attacker already counted as lost is not plundered and killed again.
            if (!g_attacker_lost) {
                take_spoils(unit, u.supply, 1, 1, 0);
                board_ask(102, 3, 0, "",
                          "Your gambit failed, General.\nThe brigade's attack was cut off and the unit destroyed.");
                kill_unit(unit, d);
                g_attacker_lost = 1;
            }
        } else if (h == NO_HEX_IN_RETREAT_DIRECTION) {
            if (d)
                defender_lost_whole(unit);
            // Supply and guns are both taken, and before kill_unit, since take_spoils multiplies
            // by the unit's men.
            take_spoils(unit, u.supply, 1, 1, 0);
            if (d)
                remove_defender_from_attack(unit);
            board_ask(102, 1, 0, "", "The brigade was enveloped and forced to surrender.");
            kill_unit(unit, d);
        } else if (h >= 0) {
            if (d) {
                rule(27, unit);
                remove_defender_from_attack(unit);
            }
            // The unit's own hex as the answer means it stays, without losses or a step.
            if (h != u.hexnum) {
                retreat_losses(unit);
                step_to(unit, h);
            }
        } else {
            // The condition is constantly false, so this check fails whenever a code arrives that
            // no branch handles.
            FORMULA_CHECK_TEXT(1 > 9998, "1 > 9998");
        }
    } else if (g_morale_result == 2) {
        g_short_circuit = 1;
        if (d) {
            rule(27, unit);
            remove_defender_from_attack(unit);
            reset_attacked_from_direction(unit);
        }
        // Must precede the zeroing of the supply, which is the amount captured. A fleeing defender
        // is reported in slot 0, an attacker in slot 1.
        take_spoils(unit, u.supply, 1, 0, d ? 0 : 1);
        u.supply = 0;
        board_update_turn_display();
        u.status |= US_FLEEING;
        u.icon = get_unit_icon_board(unit);
        // An area chosen earlier is kept; -1 means none has been set.
        if (u.flee_area == -1)
            u.flee_area = find_nearest_reinf_area(unit);
        board_combat_clip(2, unit, -1, unit, d);
        // A unit of a small allowance still starts its flight from 0.
        u.move_left = u.move_allowance - 4 > 0 ? u.move_allowance - 4 : 0;
        // Remembered because flee_unit can change hexnum; comparing the two later shows whether
        // the unit got away.
        int from = u.hexnum;
        int r = flee_unit(unit);
        if (d) {
            rule(24, att, HM_ENEMY_FLEE);
            rule(25, unit, -1, HM_I_FLEE);
        } else {
            rule(24, unit, HM_I_FLEE);
            // EnemyUnit can be -1, as after a defender's destruction, and then has no rule to
            // apply.
            if (valid_unit(EnemyUnit))
                rule(25, EnemyUnit, -1, HM_ENEMY_FLEE);
        }
        if (u.hexnum != from || r == FLEE_LEFT_BATTLE) {
            // The flight itself may have ended the unit, and a destroyed one takes no retreat
            // losses.
            if (is_board_unit_alive(unit))
                retreat_losses(unit);
        } else {
            board_ask(102, 3, 0, "", "Sir, the routing unit could not escape,\nand was destroyed.");
            // Only guns are taken here, as the supply went earlier. An attacking artillery unit
            // captures none.
            if (!is_artillery(att))
                take_spoils(unit, 0, 0, 1, d ? 0 : 1);
            if (!d)
                g_short_circuit = 1;
            else {
                defender_lost_whole(unit);
                // The unit was taken out of the attack before the flight; while its target flag is
                // still 0 this call returns early.
                remove_defender_from_attack(unit);
            }
            kill_unit(unit, d);
        }
    } else {
        FORMULA_CHECK_TEXT(1 > 9997, "1 > 9997");
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "combat_rule_check_morale_for_retreat_flee  (1)");
    return 0;
}
