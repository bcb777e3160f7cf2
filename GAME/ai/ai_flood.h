// The computer opponent's own reach search: the cheapest cost in movement
// points from a unit's hex to every hex, with the step costs of the move
// rules, kept apart from the player's move area (no redraw, no marks).
#pragma once

struct AiReachCell {
    int cost;   // 99999 not reached
    int pred;   // hex number it was reached from, 99999 none
};

extern AiReachCell gAiReach[100][100];

// max_points -1: the unit's own movement points.
void ai_flood(int unit, int max_points);
// The same, stopped once the goal hex is settled: enough for its path.
void ai_flood_to(int unit, int max_points, int goal);
// The same for the planner's search unit (first type and weapon, formation
// 0), with step costs kept per side until the next planning.
void ai_flood_search(int unit, int max_points);
void ai_flood_new_plan();
// Units moved, fought or changed: the acting unit's kept costs are dropped.
void ai_flood_map_changed();
int ai_reached(int hex);
// The terrain of some hex may have changed: the kept terrain parts of the
// acting unit's steps are checked before their next use.
void ai_terrain_may_have_changed();
// The step cost that the acting unit's search uses (move_step_cost with the
// unit's points, mode 0); for tests.
int ai_acting_step_cost(int unit, int x, int y, int nx, int ny, int d);
// The path from the unit's hex to the hex (start first) into hexes (room
// 100 * 100); 0 when the hex was not reached.
int ai_path(int unit, int to_hex, int *count, int *hexes);
