// Hex scores, candidate hex lists, centres and the small searches of the
// hex-world computer opponent.
#pragma once

constexpr int MAX_AI_HEXES = 2000;
constexpr int MAX_AI_UNIT_CANDIDATES = 20;

int count_enemy_hexes_in_radius(int unit, int hex, int radius);

// Centres: hex numbers, 99999 for an empty set.
int group_centre(int group);
int hq_centre(int unit, int group);
int enemy_centre(int group);
int own_centre(int group);
int enemy_hex_centre(int group, int hex, int radius);
int own_hex_centre(int group, int hex, int radius);

int walk_from_hex(int hex, int direction, int steps);
int retreat_point(int group, int steps);
int command_position(int unit, int group);

// Lists fill out (room MAX_AI_HEXES hexes or MAX_AI_UNIT_CANDIDATES units)
// and return the count.
int ai_hex_list(int *out);
int hexes_within(int unit, int hex, int radius, int *out);
int free_hexes_within(int unit, int hex, int radius, int *out);
int enemy_units_near(int unit, int hex, int radius, int *out);
int engageable_enemies(int unit, int *out);
int adjacent_other_units(int unit, int *out);
int adjacent_own_units(int unit, int *out);

int enemies_in_fire_range(int unit, int hex);
int ranged_unit_sees_enemies(int unit);
int capturable_vp_hex(int unit, int radius);
int nearest_enemy_unit(int unit);
int best_enemy_target(int unit, const int *candidates, int count);
int weakest_enemy_target(const int *candidates, int count);
int subordinates_near(int unit, int hex, int radius);
int best_firing_hex(int unit);
int side_supply_hex(int unit);
int sidestep_hex(int unit, int from_hex, int to_hex);
int average_morale(int group);

int defensive_score(int unit, int hex);
// Kept hex scores are stale: a new plan, or something changed on the map.
void ai_scores_changed();
int target_hex_score(int unit, int hex);
int raid_score(int unit, int hex);
int engineering_score(int unit, int hex);
// Whether the unit's engineering works succeed in the hex, tried on the live
// grid with the editor's terrain operation (no redraw) and undone.
int engineer_works_possible(int unit, int hex);
// The editor's terrain works (column, row, rebuild flag) -> 1 on success,
// by works kind; a null entry makes that kind impossible.
typedef int (*EngineerWorkOp)(int column, int row, int rebuild);
constexpr int ENGINEER_WORK_PONTOON = 0;
constexpr int ENGINEER_WORK_REMOVE_ABATIS = 1;
constexpr int ENGINEER_WORK_ABATIS = 2;
extern EngineerWorkOp gEngineerWorkOps[3];

int group_defensive_average(const int *list, int count);
int area_defensive_average(int unit, int hex, int radius);
double average_fire_power(const int *list, int count);
double adjacent_enemy_fire_power(const int *list, int count);
double engagement_ratio(const int *list, int count);

int attack_target(int group);
int defence_target(int group);
int defend_in_place_hex(int unit);
int best_hex_within(int unit, int radius);
int engineer_target(int group);

// 1 when a neighbour of the hex is a playable hex with bit 32 or 64 and one
// of the bits 256, 512, 1024, 2048, 8192 (a crossing next to it).
int ai_crossing_next_to(int hex);
