/*
 * Decides what becomes of a unit's leader once his health has dropped. The death check rolls for a
 * wound, lowers his current health and passes him to the replacement check, which by health bands
 * leaves him, asks the player or replaces him at once. A replacement is searched for in
 * leader_db_info, and then the unit record and both leader records are changed together. Units
 * refer to leaders by index as well as by id, and the flags for assigned, dead, waiting and
 * successor decide who may be picked. The combat report at the end stands apart and puts back the
 * global hexes and enemy unit it disturbs.
 */
#include "board/leader_wounds.h"

#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/combat_video.h"
#include "board/fire_power_formulas.h"
#include "screens/screen_services.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/random.h"
#include "shell/system_message_box.h"

// Second index into BoardBattleTallies, raised for a leader at health 40 or below whether or not a
// replacement is then found.
constexpr int TALLY_LEADERS_LOST = 4;

static bool valid_unit(int unit) { return unit >= 0 && unit < NumOfUnitsOnBoard; }
static bool valid_leader(int l) { return l >= 0 && l < num_of_leaders_in_db; }

// Successor and replaced links hold ids, while the rest of the code works with indexes, so a link
// must pass through here before it is used. With duplicate ids the first record wins.
int board_leader_index(int id)
{
    for (int i = 0; i < num_of_leaders_in_db; i++)
        if (leader_db_info[i].leader_id == id)
            return i;
    return -1;
}

// Health must be above 60 because check_for_and_replace_leader already questions a leader at 60 or
// below. The successor field must be exactly 0, so a leader marked -1 is passed over here.
static bool is_free(const BoardLeaderRecord &l, int side)
{
    return !l.in_waiting && !l.corps_commander && !l.dead && !l.assigned && l.side == side && l.current_health > 60 &&
           l.successor_id == 0;
}

// Tries four sources in order: the successor named by a corps commander, a free leader whose corps
// and division fit, any free leader of the side, and last a dead one brought back. It changes
// records on the way, so a call is not a mere query.
int select_a_replacement_leader(int old, int side)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "select_a_replacement_leader  (1)");
    int rv = -1;
    if (valid_leader(old)) {
        BoardLeaderRecord &o = leader_db_info[old];
        // A positive successor field is a leader id. The named man is taken if he is alive,
        // unassigned, above 60 health and marked -1, the mark that kept him out of the free
        // searches.
        if (o.corps_commander && o.successor_id > 0) {
            int s = board_leader_index(o.successor_id);
            if (s >= 0 && !leader_db_info[s].dead && !leader_db_info[s].assigned &&
                leader_db_info[s].current_health > 60 && leader_db_info[s].successor_id == -1) {
                o.assigned = 0;
                write_combat_log(LOG_COMBAT_FUNC_LEAVE, "select_a_replacement_leader  (2)  rv=%d", s);
                return s;
            }
            // The named successor cannot serve, so the link is dropped and the search goes on. The
            // -2 comes back only if the later searches fail as well.
            rv = -2;
            o.successor_id = -1;
        }
        for (int i = 0; i < num_of_leaders_in_db; i++) {
            const BoardLeaderRecord &l = leader_db_info[i];
            if (!is_free(l, side))
                continue;
            // '*' stands for any corps or division. The same corps with the same or an open
            // division fits, and so does a leader open in both. The first fit in database order
            // wins; an exact division is not preferred to an open one.
            bool fits = (l.corps_code == o.corps_code && (l.division_code == o.division_code || l.division_code == '*')) ||
                        (l.corps_code == '*' && l.division_code == '*');
            if (fits) {
                write_combat_log(LOG_COMBAT_FUNC_LEAVE, "select_a_replacement_leader  (3)  rv=%d", i);
                return i;
            }
        }
    }
    // Also the starting point when the old leader's index is invalid, since there are then no
    // codes to compare.
    for (int i = 0; i < num_of_leaders_in_db; i++)
        if (is_free(leader_db_info[i], side)) {
            write_combat_log(LOG_COMBAT_FUNC_LEAVE, "select_a_replacement_leader  (4)  rv=%d", i);
            return i;
        }
    for (int i = 0; i < num_of_leaders_in_db; i++) {
        BoardLeaderRecord &l = leader_db_info[i];
        // Last resort: a dead leader returns with health 99 and his links cleared. Corps
        // commanders and leaders in waiting are not brought back.
        if (l.side == side && l.dead && !l.in_waiting && !l.corps_commander) {
            l.successor_id = 0;
            l.current_health = 99;
            l.assigned = 0;
            l.dead = 0;
            write_combat_log(LOG_COMBAT_FUNC_LEAVE, "select_a_replacement_leader  (5)  rv=%d", i);
            return i;
        }
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "select_a_replacement_leader  (6)  rv=%d", rv);
    return rv;
}

int select_a_corp_commander_in_waiting(int leader)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "select_a_corp_commander_in_waiting  (1)");
    if (!valid_leader(leader) || !leader_db_info[leader].corps_commander || !is_campaign_game()) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "select_a_corp_commander_in_waiting  (0)");
        return 0;
    }
    BoardLeaderRecord &old = leader_db_info[leader];
    int side = old.side;
    // 5 goes to the log when all four passes come up empty.
    int found = -1, pass_found = 5;
    // Each pass runs through the whole database before the next, looser one starts: an open
    // division in the same corps or open in both, then an open division in a named corps, then any
    // free leader, then a dead one.
    for (int pass = 1; pass <= 4 && found < 0; pass++)
        for (int i = 0; i < num_of_leaders_in_db && found < 0; i++) {
            BoardLeaderRecord &l = leader_db_info[i];
            if (i == leader)
                continue;
            bool ok = false;
            if (pass == 1)
                ok = is_free(l, side) && ((l.corps_code == old.corps_code && l.division_code == '*') ||
                                          (l.corps_code == '*' && l.division_code == '*'));
            else if (pass == 2)
                ok = is_free(l, side) && l.division_code == '*' && l.corps_code != '*';
            else if (pass == 3)
                ok = is_free(l, side);
            else if (l.side == side && l.dead && !l.in_waiting && !l.corps_commander) {
                // Reviving changes the record at once; that is sound here because a match ends
                // both loops.
                ok = true;
                l.successor_id = 0;
                l.current_health = 99;
                l.dead = 0;
            }
            if (ok) {
                found = i;
                pass_found = pass;
            }
        }
    if (found >= 0) {
        BoardLeaderRecord &n = leader_db_info[found];
        // Either of the first two flags makes is_free reject him from now on. The id, not the
        // index, of the commander he stands in for is kept.
        n.in_waiting = 1;
        n.assigned = 1;
        n.replaced_id = old.leader_id;
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "select_a_corp_commander_in_waiting  (%d)  rv=%d", pass_found, found);
    return 0;
}

// Carries out the exchange. Nothing in the unit record changes until a valid replacement index is
// in hand.
static void replace(int unit, int old, int side, bool killed)
{
    int n = select_a_replacement_leader(old, side);
    // A side with no leader left to send keeps the one it has; this happens
    // in play, so it is logged rather than asserted.
    if (n < 0) {
        write_combat_log(LOG_COMBAT_INFO, "no replacement leader for side %d, leader %d stays", side, old);
        return;
    }
    if (n >= num_of_leaders_in_db) {
        assert_failed(0, "new_ldr_ptr < num_of_leaders_in_db", __FILE_NAME__, __LINE__);
        return;
    }
    // Has no effect unless the old leader is a corps commander and a campaign is being played.
    select_a_corp_commander_in_waiting(old);
    // Marked after the search, since the last resort of select_a_replacement_leader could
    // otherwise bring back the very man who has just fallen.
    if (killed && valid_leader(old))
        leader_db_info[old].dead = 1;
    BoardUnitRecord &u = s_unit_data[unit];
    // Id and index must change together: other functions here reach the leader through the index
    // alone.
    u.leader_id = leader_db_info[n].leader_id;
    u.leader = (int16_t)n;
    leader_db_info[n].assigned = 1;
    // Lifts the -1 mark now that the successor has taken his post.
    if (leader_db_info[n].successor_id == -1)
        leader_db_info[n].successor_id = 0;
    // Without the second test, a search that returned the same leader would clear the assigned
    // flag set just above.
    if (valid_leader(old) && old != n)
        leader_db_info[old].assigned = 0;
}

// Health bands: 0 or less is dead, 1 to 40 is replaced without asking, 41 to 60 is put to the
// player, 61 and above is left alone. The result is 1 only when the player keeps a wounded leader.
int check_for_and_replace_leader(int unit, int leader, int side)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "check_for_and_replace_leader  (1)");
    if (!valid_unit(unit) || !valid_leader(leader)) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "check_for_and_replace_leader  (1)  rv=%d", 0);
        return 0;
    }
    BoardLeaderRecord &l = leader_db_info[leader];
    BoardUnitRecord &u = s_unit_data[unit];
    write_combat_log(LOG_COMBAT_INFO, "current ldr health = %d", l.current_health);
    // Chooses between the attacker's and the defender's wording by whose turn it is.
    bool own = u.player == CurrentPlayer;
    int h = l.current_health;
    int rv = 0;
    if (h >= 1 && h <= 40) {
        if (u.player == 0 || u.player == 1)
            BoardBattleTallies[u.player][TALLY_LEADERS_LOST]++;
        game_message(102, 1, 0, "NOTICE", "%s",
                     own ? "The attacking general was carried back to the field hospital.\nHis replacement was sent "
                           "up, double quick."
                         : "The defending general was gravely wounded.\nHis second-in-command has taken over.");
        replace(unit, leader, side, false);
    } else if (h <= 0) {
        if (u.player == 0 || u.player == 1)
            BoardBattleTallies[u.player][TALLY_LEADERS_LOST]++;
        game_message(102, 1, 0, "NOTICE", "%s",
                     own ? "The attacking general fell to a lucky shot,\nand was replaced by his aide."
                         : "The defending general received mortal wound,\nand has been replaced by his "
                           "second-in-command.");
        replace(unit, leader, side, true);
    } else if (h <= 60) {
        int answer = game_message(103, own ? 3 : 2, 4, "Leader Replacement Question", "%s",
                                  own ? "Sir, your wounds are too severe to move you or the unit.\nShould I send for "
                                        "your replacement?"
                                      : "Sir, our leader is badly wounded,\nand is unfit to command his men.\nShould "
                                        "we send him to the hospital and replace him?");
        // Answer 6 sends for the replacement; any other answer keeps the wounded man and applies
        // combat rules instead.
        if (answer == 6) {
            replace(unit, leader, side, false);
        } else {
            rv = 1;
            bool attack = g_attacking_unit_num != -1;
            // Rule 24 goes to the unit of the side whose turn it is and rule 25 to its opponent.
            // The wounded leader's unit gets the value 4, the opposing one 5, and the opposing
            // rule is skipped when no attack is under way.
            if (side != CurrentPlayer) {
                do_combat_rule_board(25, unit, -1, 4, -1.0);
                if (attack)
                    do_combat_rule_board(24, g_attacking_unit_num, 5, -1, -1.0);
            } else {
                do_combat_rule_board(24, unit, 4, -1, -1.0);
                if (attack && valid_unit(EnemyUnit))
                    do_combat_rule_board(25, EnemyUnit, -1, 5, -1.0);
            }
        }
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "check_for_and_replace_leader  (1)  rv=%d", rv);
    return rv;
}

int replace_leader(int unit, int side)
{
    if (!valid_unit(unit))
        return 0;
    return check_for_and_replace_leader(unit, s_unit_data[unit].leader, side);
}

int combat_rule_leader_death_check_board(int unit, int is_defender, double pct)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "combat_rule_leader_death_check  (1)");
    double factor = GameOptions.play_level == 0 ? 0.5 : GameOptions.play_level == 1 ? 0.75 : 1.0;
    // Casualties of 0.12 give 12 percent on the highest setting, 9 on level 1 and 6 on level 0. A
    // value outside 0 to 100 is reported, and the check then goes on with it.
    double chance = factor * pct * 100.0;
    if (chance < 0.0 || chance > 100.0) {
        system_message_box("ERROR:   chance_wounded=%f, modifer=%f, pct_casualties=%f", chance, factor, pct);
        if (chance < 0.0)
            formula_error(0, "chance_wounded >= 0.0", __FILE_NAME__, __LINE__);
        else
            formula_error(0, "chance_wounded <= 100.0", __FILE_NAME__, __LINE__);
    }
    // Rolls 0 to 99, so a chance of 6 wounds on 0 to 5. A specialist rolling 95 or more gets -1,
    // which wounds even at a chance of 0.
    int roll = get_random() * 100 / 32768;
    int at_risk = is_defender ? EnemyUnit : g_attacking_unit_num;
    if (valid_unit(at_risk) && s_unit_data[at_risk].unit_type == UNIT_TYPE_SPECIALIST && roll >= 95)
        roll = -1;
    if (valid_unit(unit) && valid_leader(s_unit_data[unit].leader)) {
        BoardLeaderRecord &l = leader_db_info[s_unit_data[unit].leader];
        if ((int)chance > roll) {
            int shooter = is_defender ? g_attacking_unit_num : EnemyUnit;
            add_combat_video_clip(17, valid_unit(shooter) ? s_unit_data[shooter].player : 1 - s_unit_data[unit].player);
            add_combat_video_clip(42, s_unit_data[unit].player);
            int before = l.current_health;
            // The wound is 0 to 129 points. From health 99, up to 38 leaves him fit, 39 to 58
            // leads to the question, 59 to 98 to a forced replacement, and 99 or more kills.
            int wound = get_random() * 130 / 32768;
            int h = before - wound;
            if (h < 0)
                h = 0;
            l.current_health = (int8_t)h;
            write_combat_log(LOG_COMBAT_INFO,
                             "%s leader was wounded    new_ldr_health = %d, current_health=%d, chance_wounded=%f, "
                             "rand_num=%d",
                             is_defender ? "defenders" : "attackers", h, before, chance, roll);
            if (h < 0 || h > 100)
                formula_error(0, "current_health <= 100", __FILE_NAME__, __LINE__);
        }
        // Runs even when this roll did not wound him, so a leader hurt earlier comes up for
        // replacement again.
        check_for_and_replace_leader(unit, s_unit_data[unit].leader, s_unit_data[unit].player);
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "combat_rule_leader_death_check  (1)");
    return 0;
}

// Returns 1 when the leader is fit, or when unit or leader is invalid. Otherwise a refusal gives 0
// and answer 6 gives the result of replace_leader.
int check_leader_levels_board(int unit, int side)
{
    if (!valid_unit(unit) || !valid_leader(s_unit_data[unit].leader))
        return 1;
    if (leader_db_info[s_unit_data[unit].leader].current_health >= 61)
        return 1;
    int answer = game_message(103, 3, 4, "NOTICE", "%s",
                              "Sir, you are too wounded to move anywhere\nbut the hospital. Can I call up your "
                              "replacement,\n to git the boys movin' again?");
    if (answer == 6)
        return replace_leader(unit, side);
    return 0;
}

int show_board_combat_report()
{
    if (GameOptions.after_combat_report == 0)
        return 0;
    // The attack figure is worked out with no enemy unit selected. The real one must be back
    // before the defence figures below are calculated.
    int saved_enemy = EnemyUnit;
    EnemyUnit = -1;
    if (valid_unit(combat_report[0]))
        combat_report[5] = fire_power_attack_calc_board(combat_report[0], 1, -1, -1) / 100;
    EnemyUnit = saved_enemy;
    combat_report[6] = 0;
    // Slots 1 and 2 hold up to two defenders, whose fire power is added up; an invalid slot adds
    // nothing.
    for (int i = 1; i <= 2; i++)
        if (valid_unit(combat_report[i]))
            combat_report[6] += fire_power_defend_calc_board(combat_report[i]) / 100;
    // The hexes are saved because the report window may change them while it is open.
    int phase = CurrentPhase, unit_hex = CurrentUnitHex, enemy_hex = EnemyUnitHex;
    bool enabled_here = false;
    // A disabled main window is enabled for the report and disabled again afterwards, but one that
    // was already enabled is left as it was.
    if (TopLevelWindow && !IsWindowEnabled(TopLevelWindow)) {
        EnableWindow(TopLevelWindow, TRUE);
        SetActiveWindow(TopLevelWindow);
        enabled_here = true;
    }
    run_combat_report_window(phase);
    if (enabled_here)
        EnableWindow(TopLevelWindow, FALSE);
    CurrentUnitHex = unit_hex;
    EnemyUnitHex = enemy_hex;
    request_map_redraw(1);
    return 0;
}
