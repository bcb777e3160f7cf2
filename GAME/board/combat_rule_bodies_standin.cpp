// Stand-in until the board combat rule bodies are built: the set-up takes
// the units of the attacked hex as the targets, the move-up and the tests
// allow the attack, and every other body only writes its trace line; no
// fire is exchanged.
#include "board/combat_rule_bodies.h"

#include "board/board_tables.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "shell/game_state.h"

// Gives the combat sequence just enough state to run while the rule bodies only log their names
// and return 0. Since target selection is one of those, the set-up itself fills in the opponent
// and the target flags. It defines the same set-up and rule functions as combat_rule_bodies.cpp,
// so only one of the two can be linked into a program.
int combat_rule_setup_board(int at_start)
{
    // The closing call resets only the count and the case; the opponent and the target flags keep
    // their values.
    if (!at_start) {
        g_num_defenders = 0;
        g_case_num = CASE_UNKNOWN;
        return 0;
    }
    const BoardHexCell *c = board_cell_of_hex(g_e_hexnum);
    g_num_defenders = c ? c->num_units_stacked : 0;
    // A null cell has already made the count 0, so the pointer is not followed here.
    EnemyUnit = g_num_defenders > 0 ? c->unit_num[0] : -1;
    g_target_whole_hex = g_num_defenders == 2;
    // Both kinds are marked without looking at the units' types.
    g_target_artillery = g_target_other_units = 1;
    if (g_attacking_unit_num >= 0 && g_attacking_unit_num < NumOfUnitsOnBoard)
        g_attacker_type = s_unit_data[g_attacking_unit_num].unit_type;
    return 0;
}

// Returns 0 so that a rule body fits on one line. This log kind does not change the depth, so no
// closing line is needed.
static int trace(const char *name)
{
    write_combat_log(LOG_COMBAT_NOT_IMPLEMENTED, "%s", name);
    return 0;
}

int combat_rule_move_up_board() { return trace("combat_rule_move_up_board"); }
int combat_rule_select_targets_board() { return trace("combat_rule_select_targets_board"); }
int combat_rule_defense_fire_power_board() { return trace("combat_rule_defense_fire_power_board"); }
int combat_rule_attacker_shot_board() { return trace("combat_rule_attacker_shot_board"); }
int combat_rule_retreat_flee_board(int, int, int) { return trace("combat_rule_retreat_flee_board"); }
int combat_rule_surrender_board(int) { return trace("combat_rule_surrender_board"); }
int combat_rule_attack_fire_power_board() { return trace("combat_rule_attack_fire_power_board"); }
int combat_rule_defender_shot_board(int) { return trace("combat_rule_defender_shot_board"); }
int combat_rule_defender_hthcf_board() { return trace("combat_rule_defender_hthcf_board"); }
int combat_rule_attacker_hthcf_board() { return trace("combat_rule_attacker_hthcf_board"); }
int combat_rule_artillery_withdraw_question_board() { return trace("combat_rule_artillery_withdraw_question_board"); }
int combat_rule_artillery_duel_question_board() { return trace("combat_rule_artillery_duel_question_board"); }
int combat_rule_desertion_board(int) { return trace("combat_rule_desertion_board"); }
int have_enough_movement_points(int, int, int, const int *) { return 1; }
int check_for_morale_boost(int) { return 5; }
void kill_unit(int) { trace("kill_unit"); }
