// Retreat and rout movement, the placement of broken units after a combat
// and the low-level taking off and putting on of a unit.
#pragma once

// Set while a retreat or flight is being resolved.
extern int gRetreatFleeResult;

struct RetreatMove {
    int unit;
    int hex;
};

void lift_unit_off_map(int unit);
void put_unit_in_hex(int unit, int hex);
void offer_fall_back_move(int unit);
// 1 moved (or stayed during an attack), 0 lost on the way (state 5),
// -1 left the battle at its goal (record removed).
int rout_move(int unit, int attacker);
void rout_moves_of_side(int side);
int check_morale_for_retreat_flee(int unit, int attacker, int result);
int place_attacker_after_combat(int slot);
void retreat_move_unit(RetreatMove move);
int near_retreat_goal(int column, int row, int unit);
int hq_reachable(int hq_unit);
int goal_next_to_hq(int hq_unit, int unit);
int nearest_supply_source(int side, int unit);
int farthest_path_hex_in_reach(int unit, const int *path, int count, int alternative);
int farthest_path_hex_with_reserve(int unit, const int *path, int count);
int farthest_path_hex_clear_of_enemy(int unit, const int *path, int count, int radius);
// Enemy-held hexes (first unit not of side) within radius of the hex.
int count_enemy_hexes_near(int side, int hex, int radius);
