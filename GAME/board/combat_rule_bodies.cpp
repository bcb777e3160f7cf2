// The board combat rule bodies: set-up, closing in, the choice of targets,
// the fire powers, the artillery questions, surrender and desertion, and the
// two attack tests of the attack check.
#include "board/combat_rule_bodies.h"

#include <cstdio>
#include <cstring>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/combat_video.h"
#include "board/fire_power_formulas.h"
#include "board/formation_rest.h"
#include "board/formula_check.h"
#include "board/morale_formulas.h"
#include "board/move_area.h"
#include "board/retreat_hexes.h"
#include "board/unit_placement.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"

// Carries out the single steps of a board combat, which pass their state to each other through
// shared globals rather than arguments. The set-up clears that state for the hex in g_e_hexnum,
// target selection then sets the target flags, and the fire steps read those flags and leave their
// sums in g_attacker_fire_power and g_defender_fire_power. The shot steps apply these sums to the
// other side, so they must run after the fire steps. The two tests at the end take the unit and
// hexes as arguments and report a refusal by a nonzero result.
static bool valid_unit(int unit) { return unit >= 0 && unit < NumOfUnitsOnBoard; }
static bool is_artillery(int unit) { return valid_unit(unit) && s_unit_data[unit].unit_type == UNIT_TYPE_ARTILLERY; }

static void enter(const char *name) { write_combat_log(LOG_COMBAT_FUNC_ENTER, "%s  (1)", name); }
// Returns 0 so that a rule can trace its exit and return in one statement; a caller with another
// result adds it after a comma, as in "leave(...), 5". exit_num goes only to the log and tells
// which exit was taken. An exit that skipped this call would leave the log two levels too deep,
// since the enter line raised the depth twice.
static int leave(const char *name, int exit_num = 1)
{
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "%s  (%d)", name, exit_num);
    return 0;
}

// The units of the attacked hex, in slot order.
static int hex_units(int *units)
{
    const BoardHexCell *c = board_cell_of_hex(g_e_hexnum);
    int n = 0;
    // A null cell ends the loop at once and gives 0. The MAX_STACKED bound protects the caller's
    // array, and slots without a valid unit are passed over, so the result can be smaller than
    // num_units_stacked.
    for (int i = 0; c && i < c->num_units_stacked && i < MAX_STACKED; i++)
        if (valid_unit(c->unit_num[i]))
            units[n++] = c->unit_num[i];
    return n;
}

// The whole-hex flag takes in both kinds of unit; otherwise each kind needs its own flag. When
// sharpshooters pick the battery, only g_target_artillery is set, so infantry stacked beside it is
// not a target.
static bool targeted(int unit)
{
    bool art = is_artillery(unit);
    return g_target_whole_hex || (art && g_target_artillery) || (!art && g_target_other_units);
}

// A clip of the current combat for the unit (role 0 attacker, 1 defender).
void board_combat_clip(int event, int a, int b, int side_unit, int role)
{
    if (!combat_in_progress || !valid_unit(side_unit))
        return;
    // The role picks whose terrain the clip is chosen for, while the unit's own player decides the
    // side it is queued under.
    add_combat_video_clip(choose_combat_video_clip(event, a, b, gVideoTerrainKind[role ? 1 : 0]),
                          s_unit_data[side_unit].player);
}

static void rule(int id, int unit, int arg1 = -1, int arg2 = -1, double fraction = -1.0)
{
    do_combat_rule_board(id, unit, arg1, arg2, fraction);
}

// Rates the attacker with no opponent and no hexes, for the report. The formula also reads
// EnemyUnit, so that is set to -1 for the call and put back for the later steps. The integer
// division drops the remainder: 1250 gives 12.
static int attacker_fire_at_start()
{
    int saved = EnemyUnit;
    EnemyUnit = -1;
    int fp = fire_power_attack_calc_board(g_attacking_unit_num, 1, -1, -1) / 100;
    EnemyUnit = saved;
    return fp;
}

// Runs before the combat with at_start nonzero and again with 0 to close it. The closing call
// clears the working state but leaves combat_report and the casualty totals, so the results can
// still be read.
int combat_rule_setup_board(int at_start)
{
    enter("combat_rule_setup_combat_variables");
    write_combat_log(LOG_COMBAT_INFO, "at_start = %d", at_start);
    // A hex number packs both coordinates as x * 100 + y, so 1207 is x 12, y 7.
    g_e_arrx = g_e_hexnum / 100;
    g_e_arry = g_e_hexnum % 100;
    int att = g_attacking_unit_num;
    if (at_start) {
        g_morale_check_unit = -1;
        g_casualties_attacker = g_casualties_defender = 0;
        memset(combat_report, 0, sizeof combat_report);
        // These slots hold unit numbers, and 0 is a valid unit, so empty has to be -1; target
        // selection relies on this to find the first free slot.
        combat_report[0] = combat_report[1] = combat_report[2] = -1;
        int units[MAX_STACKED];
        int n = hex_units(units);
        // Each unit's fire is divided before it is added, so remainders are lost per unit: 250 and
        // 270 give 2 + 2 = 4, not 5.
        for (int i = 0; i < n; i++)
            combat_report[4] += fire_power_defend_calc_board(units[i]) / 100;
        if (valid_unit(att)) {
            combat_report[3] = attacker_fire_at_start();
            FORMULA_CHECK_TEXT(s_unit_data[att].hexnum == g_hex_coming_from,
                               "s_unit_data[g_attacking_unit_num].hexnum == g_hex_coming_from");
            // The unit's own record decides the hex it comes from, replacing what the caller left
            // there.
            g_hex_coming_from = s_unit_data[att].hexnum;
        }
    } else {
        // Only the closing call drops the starting hex and the reserved retreat hex; a start
        // leaves a reservation in place.
        g_hex_coming_from = -1;
        g_reserved_retreat_hex = NO_RESERVED_RETREAT_HEX;
    }
    g_defender_loss_by_men = g_morale_boost_used = g_attacker_lost = 0;
    g_case_num = CASE_UNKNOWN;
    g_defender_men_now = g_defender_men_before = 0;
    g_fire_at_battery_only = g_artillery_withdrawn = g_artillery_duel = gArtilleryDuelClip = 0;
    g_rear_attack = g_attack_direction = 0;
    g_total_men_being_attacked = g_num_defenders = 0;
    g_target_whole_hex = g_target_artillery = g_target_other_units = 0;
    g_morale_result = 0;
    // The defence steps add to g_defender_fire_power unit by unit, so it must start at 0 or fire
    // from an earlier combat would count again. The same holds for g_total_men_being_attacked
    // above.
    g_attacker_fire_power = g_defender_fire_power = 0;
    g_quit_result = g_short_circuit = 0;
    g_duel_battery = g_retreat_hex = -1;
    g_target_hex = g_e_hexnum;
    if (at_start && valid_unit(att)) {
        // The charge state is copied from the unit once; later steps read this global, and the
        // fire steps override it for the length of one formula.
        g_unit_charging = (s_unit_data[att].status & US_CHARGING) ? 1 : 0;
        g_attacker_type = s_unit_data[att].unit_type;
        combat_report[0] = att;
    } else if (!at_start) {
        g_unit_charging = 0;
    }
    const BoardHexCell *c = board_cell_of_hex(g_e_hexnum);
    // The first slot is only the provisional opponent. Target selection may replace it, and the
    // defence steps point EnemyUnit at each unit they handle.
    EnemyUnit = c && c->num_units_stacked > 0 ? c->unit_num[0] : -1;
    g_num_defenders = c ? c->num_units_stacked : 0;
    if (at_start && valid_unit(att)) {
        gVideoStrengthClass[0] = s_unit_data[att].strength_class;
        // Against an empty hex or a battery in the first slot the attacker is shown on its own
        // ground; otherwise the clip uses the defender's ground.
        int kind_hex = (EnemyUnit == -1 || is_artillery(EnemyUnit)) ? s_unit_data[att].hexnum
                                                                     : s_unit_data[EnemyUnit].hexnum;
        gVideoTerrainKind[0] = clip_terrain_kind(kind_hex);
        gVideoSide[0] = s_unit_data[att].player;
    }
    if (valid_unit(EnemyUnit)) {
        gVideoStrengthClass[1] = s_unit_data[EnemyUnit].strength_class;
        gVideoTerrainKind[1] = clip_terrain_kind(s_unit_data[EnemyUnit].hexnum);
        gVideoSide[1] = s_unit_data[EnemyUnit].player;
    } else {
        gVideoTerrainKind[1] = -1;
    }
    clear_board_clip_queue();
    return leave("combat_rule_setup_combat_variables");
}

// A single leftover point is dropped: 5 - 4 leaves 1, which becomes 0. The result may be negative,
// as with 3 - 5 = -2, so both callers raise it to 0 afterwards.
static void spend_points(BoardUnitRecord &u, int cost)
{
    u.move_left -= cost;
    if (u.move_left == 1)
        u.move_left = 0;
}

int take_attack_formation(int attacker)
{
    enter("take_attack_formation");
    BoardUnitRecord &u = s_unit_data[attacker];
    if (u.unit_type == UNIT_TYPE_INFANTRY && u.formation != 1) {
        // A failed change sets g_short_circuit and returns 0, and the caller must then leave the
        // unit where it is. Other unit types, and infantry already in formation 1, pass straight
        // through.
        if (!change_formation_board(attacker, 0, 1)) {
            g_short_circuit = 1;
            leave("take_attack_formation", 2);
            return 0;
        }
        // The report figure was worked out in the old formation during the set-up, so it is taken
        // again now that the formation has changed.
        combat_report[3] = attacker_fire_at_start();
        board_redraw_hex(u.hexnum);
    }
    leave("take_attack_formation");
    return 1;
}

int move_unit_up_into_battle_hex_board(int attacker, int hex_from, int hex_attacked)
{
    enter("move_unit_up_into_battle_hex");
    BoardUnitRecord &u = s_unit_data[attacker];
    // The cost is asked with the same last argument, 1, as the final step in
    // have_enough_movement_points, so the test and the actual charge price this hex alike.
    int cost = hex_move_cost_for_unit(hex_attacked / 100, hex_attacked % 100, attacker, 1);
    spend_points(u, cost);
    if (u.move_left < 0) {
        system_message_box("User should have been not been able to get to this point 1");
        u.move_left = 0;
    }
    board_animate_unit_move(attacker, hex_from, hex_attacked);
    return leave("move_unit_up_into_battle_hex");
}

int combat_rule_move_up_board()
{
    enter("combat_rule_move_unit_up_to_battle_hex");
    int att = g_attacking_unit_num;
    if (!valid_unit(att))
        return leave("combat_rule_move_unit_up_to_battle_hex");
    BoardUnitRecord &u = s_unit_data[att];
    // Batteries, and specialists that are not charging, attack from where they stand. They pay
    // only the extra terrain cost of the attacked hex, while the rest form up and move into it.
    bool stays = u.unit_type == UNIT_TYPE_ARTILLERY || (u.unit_type == UNIT_TYPE_SPECIALIST && !g_unit_charging);
    if (stays) {
        const BoardHexCell *c = board_cell_of_hex(g_e_hexnum);
        int extra = c ? terrain_class_value(c->terrain, TERR_EXTRA_COST, get_unit_class_board(att)) : 0;
        spend_points(u, extra);
        if (u.move_left < 0)
            u.move_left = 0;
        // Specialists end here without smoke or the wait; a battery goes on to both.
        if (u.unit_type != UNIT_TYPE_ARTILLERY)
            return leave("combat_rule_move_unit_up_to_battle_hex", 2);
        board_draw_smoke(g_e_hexnum, 1, 15, 5);
    } else {
        // Exit 3 leaves the unit in its hex with its points unspent by this step.
        if (!take_attack_formation(att))
            return leave("combat_rule_move_unit_up_to_battle_hex", 3);
        move_unit_up_into_battle_hex_board(att, u.hexnum, g_e_hexnum);
        board_draw_smoke(g_e_hexnum, 0, 0, -5);
    }
    board_show_smoke_and_wait(300);
    return leave("combat_rule_move_unit_up_to_battle_hex");
}

int combat_rule_select_targets_board()
{
    enter("combat_rule_select_units_for_combat");
    int att = g_attacking_unit_num;
    if (g_rear_attack)
        board_ask(102, 3, 0, "NOTICE", "The attack is coming from behind.\nDefender: brace yourself for heavy casualties.");
    int units[MAX_STACKED];
    int n = hex_units(units);
    bool sharpshooter = valid_unit(att) && s_unit_data[att].unit_type == UNIT_TYPE_SPECIALIST && !g_unit_charging;
    // Both counts must be two, because hex_units skips invalid slots. In other cases the opponent
    // from the set-up is used and a single flag is set by its type.
    if (g_num_defenders == 2 && n == 2) {
        if (is_artillery(att)) {
            g_target_whole_hex = g_target_artillery = g_target_other_units = 1;
            if (!g_rear_attack) {
                int answer = board_ask(105, 3, 10091, "Multi unit attack Question",
                                       "General, should we target the enemy battery?\nOr blast 'em all, like fish in a barrel?");
                // All three target flags stay set whichever answer is given, so the choice lives
                // only in this global. Answer 2347 or No means the whole hex; another answer means
                // the battery.
                g_fire_at_battery_only = (answer == 2347 || answer == IDNO) ? 0 : 1;
            } else {
                board_ask(102, 0, 0, "SURPRISE ATTACK !!!", "We have caught 'em with their britches down boys, have at 'em!");
            }
        } else if (sharpshooter) {
            int answer = board_ask(104, 3, 10090, "Multi unit attack Question",
                                   g_rear_attack ? "Which unit do you wish to concentrate your attack on?"
                                                 : "Which unit shall our sharpshooters harass, Sir?");
            if (answer == 2345 || answer == IDYES) {
                // With units 7 and 12, where 12 is the battery, this picks 12, and the other
                // branch picks 7. Only one target flag is set, so targeted() then leaves the
                // second unit out.
                EnemyUnit = is_artillery(units[0]) ? units[0] : units[1];
                FORMULA_CHECK_TEXT(is_artillery(EnemyUnit), "s_unit_data[EnemyUnit].unit_type == UNIT_TYPE_ARTILLERY");
                g_target_artillery = 1;
            } else {
                EnemyUnit = is_artillery(units[0]) ? units[1] : units[0];
                g_target_other_units = 1;
            }
            // The hex still holds two units, but only one is fought, so the count is lowered to
            // match.
            g_num_defenders = 1;
        } else {
            g_target_whole_hex = g_target_artillery = g_target_other_units = 1;
            EnemyUnit = units[0];
        }
    } else if (valid_unit(EnemyUnit)) {
        if (is_artillery(EnemyUnit))
            g_target_artillery = 1;
        else
            g_target_other_units = 1;
    }
    for (int i = 0; i < n; i++) {
        if (!targeted(units[i]))
            continue;
        g_defender_men_before = s_unit_data[units[i]].start_men;
        // Men are summed over the targeted units only, so this loop must follow the choice above.
        // The first target goes to report slot 1 and a second to slot 2.
        g_total_men_being_attacked += get_effective_men_board(units[i]);
        if (combat_report[1] == -1)
            combat_report[1] = units[i];
        else
            combat_report[2] = units[i];
    }
    // Keeps the total at 1 or more, even when no unit was targeted or the targets have no
    // effective men.
    if (g_total_men_being_attacked < 1)
        g_total_men_being_attacked = 1;
    return leave("combat_rule_select_units_for_combat");
}

// In these cases an attacker that is not charging gets no leader combat flag. Case 11 is not among
// them, though the defence step treats it specially.
static bool artillery_case()
{
    int c = g_case_num;
    return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 14;
}

// Shared body of the two attacker fire steps. The result is assigned, not added, so a second call
// replaces the first one's fire power.
static int attacker_fire(int charging, int event, const char *name)
{
    enter(name);
    int att = g_attacking_unit_num;
    if (!valid_unit(att))
        return leave(name);
    // The formula reads the charge state from the global, so it is forced to the wanted form and
    // then restored. A charging unit can thus still be rated for plain fire without losing its
    // charge.
    int saved = g_unit_charging;
    g_unit_charging = charging;
    g_attacker_fire_power = fire_power_attack_calc_board(att, 0, g_hex_coming_from, g_target_hex);
    g_unit_charging = saved;
    combat_report[0] = att;
    board_combat_clip(event, att, -1, att, 0);
    rule(13, att);
    if (!charging)
        rule(19, att);
    if (charging || !artillery_case())
        set_leader_combat_flag(att, 1);
    return leave(name);
}

int combat_rule_attack_fire_power_board() { return attacker_fire(0, 5, "combat_rule_attack_fire_power_calc"); }
int combat_rule_attacker_hthcf_board() { return attacker_fire(1, 6, "combat_rule_attack_hthcf_calc"); }

int combat_rule_defense_fire_power_board()
{
    enter("combat_rule_calculate_defense_firepower");
    int units[MAX_STACKED];
    int n = hex_units(units);
    int c = g_case_num;
    for (int i = 0; i < n; i++) {
        int u = units[i];
        // In a duel only batteries answer, whatever the target flags say; otherwise the units
        // under attack return fire.
        bool chosen = g_artillery_duel ? is_artillery(u) : targeted(u);
        if (!chosen)
            continue;
        EnemyUnit = u;
        // A unit without supply adds no fire and skips rule 13, but its clip and the rules below
        // still run.
        if (s_unit_data[u].supply < 1) {
            board_ask(102, 2, 0, "", "The defenders have no ammunition,\nand are looking for a hole to hide in.");
        } else {
            int saved = g_unit_charging;
            g_unit_charging = 0;
            g_defender_fire_power += fire_power_defend_calc_board(u);
            g_unit_charging = saved;
            rule(13, u);
        }
        board_combat_clip(3, u, -1, u, 1);
        rule(18, u);
        // The two case lists differ: case 9 skips both rule 14 and the leader flag, while cases 4
        // and 11 skip only rule 14.
        if (c != 4 && c != 9 && c != 11 && c != 13 && c != 14)
            rule(14, u);
        rule(15, u, 1);
        if (c != 9 && c != 13 && c != 14)
            set_leader_combat_flag(u, 1);
    }
    return leave("combat_rule_calculate_defense_firepower");
}

// Unlike the plain defence fire, this takes the valid units of the hex without asking targeted(),
// and rates them with the charge flag set to 1. Rules 14 and 18 are not run here.
int combat_rule_defender_hthcf_board()
{
    enter("combat_rule_calculate_defense_hthcf");
    int units[MAX_STACKED];
    int n = hex_units(units);
    for (int i = 0; i < n; i++) {
        int u = units[i];
        EnemyUnit = u;
        if (s_unit_data[u].supply < 1) {
            board_ask(102, 2, 0, "", "We are too low on cartridges to resist their attack.\nTake cover, boys!");
        } else {
            int saved = g_unit_charging;
            g_unit_charging = 1;
            g_defender_fire_power += fire_power_defend_calc_board(u);
            g_unit_charging = saved;
            rule(13, u);
        }
        board_combat_clip(7, u, -1, u, 1);
        board_combat_clip(4, u, -1, u, 1);
        rule(15, u, 1);
        set_leader_combat_flag(u, 1);
    }
    return leave("combat_rule_calculate_defense_hthcf");
}

int combat_rule_attacker_shot_board()
{
    // The sides cross over: the attacker suffers the defenders' summed fire, so the defence step
    // must have run first.
    return combat_rule_take_effect_of_being_shot(g_defender_fire_power, g_attacking_unit_num, 0);
}

int combat_rule_defender_shot_board(int unit)
{
    // The unit gets the full attacker figure; nothing is divided here between stacked defenders.
    return combat_rule_take_effect_of_being_shot(g_attacker_fire_power, unit, 1);
}

// Surrender (rule 10) and desertion (rule 35).
static int quit_check(int unit, bool surrender, const char *name)
{
    enter(name);
    int att = g_attacking_unit_num;
    if (!valid_unit(unit) || !valid_unit(att))
        return leave(name);
    // The outcome stays in g_quit_result, since this function returns 0 either way.
    g_quit_result = f_surrender_check(unit, att);
    if (g_quit_result) {
        BoardUnitRecord &u = s_unit_data[unit];
        int side = u.player ? 1 : 0;
        // Surrendered men count in column 2 and deserters in column 3 of the unit's own side: 400
        // men of player 1 surrendering adds 400 to [1][2].
        BoardBattleTallies[side][surrender ? 2 : 3] += u.men;
        combat_clip_direct(41, unit);
        combat_clip_direct(75, att);
        if (surrender) {
            // Only a surrender hands over the unit's supply; deserters leave no spoils.
            take_spoils(unit, u.supply, 1, 1, 0);
            board_update_turn_display();
        }
        rule(24, att, HM_ENEMY_SURRENDER);
        rule(25, unit, -1, HM_I_SURRENDER);
        defender_lost_whole(unit);
        remove_defender_from_attack(unit);
        if (surrender)
            board_ask(102, 1, 0, "",
                      "The men in this unit could not stomach another death.\nThey have surrendered the colors, "
                      "Sir.\nThat brigade is lost.");
        else
            board_ask(102, 3, 0, "", "That unit's men could not take any more.\nThey have all deserted.");
        // Comes last because the tallies, spoils and clips above still read the unit's men, supply
        // and player.
        kill_unit(unit, 1);
    }
    return leave(name);
}

int combat_rule_surrender_board(int unit) { return quit_check(unit, true, "combat_rule_defender_surrender_check"); }
int combat_rule_desertion_board(int unit) { return quit_check(unit, false, "combat_rule_defender_desertion_check"); }

static int artillery_of_attacked_hex()
{
    int units[MAX_STACKED];
    int n = hex_units(units);
    for (int i = 0; i < n; i++)
        if (is_artillery(units[i]))
            return units[i];
    return -1;
}

int combat_rule_artillery_withdraw_question_board()
{
    enter("combat_rule_defender_retreat_artillery_question");
    int art = artillery_of_attacked_hex();
    KAZ_ASSERT(art != -1);
    if (art == -1)
        return leave("combat_rule_defender_retreat_artillery_question", 2);
    BoardUnitRecord &u = s_unit_data[art];
    int8_t formation = u.formation;
    // The retreat search is run as if the battery were in formation 0, the limbered one, and the
    // real formation is put back before the question is asked.
    u.formation = 0;
    int r = hex_available_to_retreat_to_board(art, g_attacker_start_hex, g_e_hexnum, 1);
    u.formation = formation;
    // The player is asked only when the search returned 0. A yes merely sets the flag; the battery
    // is not moved here.
    if (r == 0 && board_ask(106, 2, 9999, "Artillery Retreat Question",
                            "Defender: Will you withdraw your artillery,\nwhile the bombardment is just startin'?") == IDYES)
        g_artillery_withdrawn = 1;
    return leave("combat_rule_defender_retreat_artillery_question");
}

int combat_rule_artillery_duel_question_board()
{
    enter("combat_rule_defender_artillery_duel_question");
    // A withdrawn battery cannot duel, so the withdrawal question has to be settled before this
    // one.
    if (g_artillery_withdrawn || !g_target_artillery)
        return leave("combat_rule_defender_artillery_duel_question", 2);
    int art = artillery_of_attacked_hex();
    if (art == -1)
        return leave("combat_rule_defender_artillery_duel_question", 3);
    const BoardUnitRecord &u = s_unit_data[art];
    // A limbered battery or one without shells cannot answer, so the players get a notice instead
    // of a question.
    if (u.formation == 0) {
        board_ask(102, 2, 0, "", "We have caught them limbered up!\nButcher them, men!");
    } else if (u.supply < 1) {
        board_ask(102, 2, 0, "", "The cannons being attacked cannot return fire.\nThe unit has no shells.");
    } else if (board_ask(107, 2, 4, "Artillery Duel Question", "Defender: Should we counterfire the enemy's battery?") ==
               IDYES) {
        // From here the defence fire step picks batteries only.
        g_artillery_duel = 1;
        g_duel_battery = art;
        gArtilleryDuelClip = 1;
    }
    return leave("combat_rule_defender_artillery_duel_question");
}

int have_enough_movement_points(int unit, int hex_attacked, int num_steps, const int *steps)
{
    enter("have_enough_movement_points");
    if (!valid_unit(unit) || !is_board_hexnum(hex_attacked))
        return leave("have_enough_movement_points", 3), 1;
    BoardUnitRecord &u = s_unit_data[unit];
    const BoardHexCell &target = world_map[hex_attacked / 100][hex_attacked % 100];
    int points = u.move_left;
    int cls = get_unit_class_board(unit);
    if (cls == 6) {
        // Class 6 pays just the extra cost of the target hex and ignores the path: 3 points
        // against a cost of 4 gives -1, so the result is 1.
        int short_of = points - terrain_class_value(target.terrain, TERR_EXTRA_COST, cls) < 0;
        leave("have_enough_movement_points");
        return short_of;
    }
    // Reads the unit's own status rather than g_unit_charging, so the answer does not depend on a
    // combat set-up.
    bool sharpshooter = u.unit_type == UNIT_TYPE_SPECIALIST && !(u.status & US_CHARGING);
    if (sharpshooter) {
        points -= terrain_class_value(target.terrain, TERR_EXTRA_COST, cls);
        if (points < 0)
            return leave("have_enough_movement_points", 2), 1;
    }
    // The first step is the starting hex and the last is the attacked hex, priced separately
    // below. With four steps, only 1 and 2 are paid here.
    for (int i = 1; steps && i < num_steps - 1; i++)
        if (is_board_hexnum(steps[i]))
            points -= hex_move_cost_for_unit(steps[i] / 100, steps[i] % 100, unit, 0);
    int8_t formation = u.formation;
    if (u.unit_type == UNIT_TYPE_INFANTRY && u.formation == 0) {
        // Infantry in formation 0 must form up in the last hex before the target. With fewer than
        // three steps, or no path, that is the hex it stands in.
        int from = (num_steps < 3 || !steps) ? u.hexnum : steps[num_steps - 2];
        const BoardHexCell *fc = board_cell_of_hex(from);
        int change = fc ? terrain_class_value(fc->terrain, TERR_FORMATION_COST, cls) : 0;
        // A formation cost below 1 means the change cannot be made on that ground, so the attack
        // is refused however many points are left.
        if (change < 1)
            points = -1;
        else
            points -= change;
        // Set for a moment so that the last hex is priced in the attack formation; the real one is
        // restored below. With 8 points, 2 for the path, 1 for forming up and 4 for the last hex,
        // 1 is left and the result is 0; with 6 points it is -1 and the result is 1.
        u.formation = 1;
    }
    // Sharpshooters have already paid for the target's terrain and do not enter it.
    if (points >= 0 && !sharpshooter)
        points -= hex_move_cost_for_unit(hex_attacked / 100, hex_attacked % 100, unit, 1);
    u.formation = formation;
    get_unit_class_board(unit);
    leave("have_enough_movement_points");
    return points < 0 ? 1 : 0;
}

int check_for_morale_boost(int unit, int hex_attacked, int hex_from)
{
    enter("check_for_morale_boost");
    if (!valid_unit(unit))
        return leave("check_for_morale_boost"), 5;
    BoardUnitRecord &u = s_unit_data[unit];
    int needed = f_morale_needed_for_charge(unit, hex_attacked, hex_from);
    // A need of 0 is a refusal, not a free charge: no amount of army morale helps this unit.
    if (needed == 0) {
        board_ask(102, 3, 0, "NOTICE", "Give these boys time to rest and regroup.\nThey would not charge for their own mothers!");
        return leave("check_for_morale_boost", 2), 5;
    }
    int deficit = needed - u.morale;
    // The price is per man: 300 men with morale 3 who need 5 cost 300 * 2 = 600 points.
    int cost = u.men * deficit;
    write_combat_log(LOG_COMBAT_INFO, "my_morale=%d, morale_needed=%d, morale_deficit=%d, global_cost=%d", u.morale,
                     needed, deficit, cost);
    int side = u.player ? 1 : 0;
    if (gArmyMoralePoints[side] < cost) {
        board_ask(102, 3, 0, "NOTICE",
                  "You can not talk those boys into chargin' now.\nGive 'em some time to recover,\nor win some real "
                  "victories and raise the Army's morale.");
        return leave("check_for_morale_boost", 3), 5;
    }
    // The unit's morale already suffices, so it may charge without a question or a payment.
    if (cost < 1) {
        FORMULA_CHECK_TEXT(cost > 0, "global_cost > 0");
        return leave("check_for_morale_boost", 4), 0;
    }
    char text[200];
    snprintf(text, sizeof text,
             "They will do it for you, Sir,\nbut you need to put your silver tongue to work.\n(%d Army morale points "
             "needed to charge).",
             cost);
    // The computer weighs the cost stored here against its pool.
    gPendingMoraleCost = cost;
    if (board_ask(112, 3, 4, "Morale Boost Question", text) != IDYES)
        return leave("check_for_morale_boost", 5), 5;
    g_morale_boost_used = 1;
    rule(24, unit, HM_TEMP_MORALE_BOOST_PLUS);
    gArmyMoralePoints[side] -= cost;
    // Stores the boost per man, 2 in the example above, not the 600 points paid by the army.
    u.morale_boost_deficit = deficit;
    return leave("check_for_morale_boost"), 0;
}
