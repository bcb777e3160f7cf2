// Board leader wounds and their replacement from the board leader database.
#pragma once
#include "board/board_services.h"

// Rules 22 (attacker) and 23 (defender).
int combat_rule_leader_death_check_board(int unit, int is_defender, double pct_casualties);
// 1 when a wounded leader stayed with the unit at his side's wish.
int check_for_and_replace_leader(int unit, int leader, int side);
int replace_leader(int unit, int side);
// The new leader's index, or negative when none is found.
int select_a_replacement_leader(int old_leader, int side);
int check_leader_levels_board(int unit, int side);
// The index of the leader with this id, or -1.
int board_leader_index(int leader_id);
// The combat report of a board combat (phase 991 while it is shown).
int show_board_combat_report();
