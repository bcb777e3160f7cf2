// Board movement area and unit move: terrain move costs, the six neighbours
// of a board hex, the stacking test, the cost-ordered move area, the path
// along it and the move itself.
#pragma once
#include <cstdint>

#include "board/board_services.h"

constexpr int MAXMOVESTEPS = 300;
constexpr int MAX_MOVE_AREA = 2500;

struct MoveAreaEntry {
    int cost;
    int hexnum;
    int seq;        // order of insertion
    int pred_seq;   // predecessor's sequence number, -1 for the start
};

constexpr uint8_t PASS_OPEN = 0;
constexpr uint8_t PASS_QUEUED = 1;
constexpr uint8_t PASS_ENEMY = 254;
constexpr uint8_t PASS_CLOSED = 255;

extern MoveAreaEntry MoveArea[MAX_MOVE_AREA];
extern int num_used_in_move_area;
extern uint8_t gPassGrid[50][50];
extern int gPathTargetHex;
extern int gPathTargetMode;
extern int gMoveAreaSuspended;
extern int gAutoSelectAfterMove;

void set_move_cost_unit_class(int unit_class);
int get_move_cost_unit_class();
// The move cost of a hex for a class (terrain plus modifier, never below 0).
int hex_move_cost_for_class(int column, int row, int unit_class);
// The neighbour's hex number (directions 1-6) with its cost for the cost
// class; -1 with column and row -1 outside the scenario's map.
int hex_neighbour(int column, int row, int direction, int *cost, int *ncol, int *nrow);
// The neighbour in the shared order 0-5 (north, north-east, south-east,
// south, south-west, north-west); -1 outside the scenario's map.
int board_neighbour_xy(int column, int row, int direction, int *ncol, int *nrow);
void clamp_hex_rect(int *x1, int *y1, int *x2, int *y2);
int hex_move_cost_for_unit(int column, int row, int unit, int extra);
int can_unit_step_into_hex(int unit, int hexnum);
void compute_move_area(int unit, int redraw);
void compute_fire_range_area(int unit);
void build_passability_grid(int unit, int x1, int y1, int x2, int y2);
// 1 with the path (the unit's hex first, the target last) in list.
int find_move_path(int unit, int from_hex, int to_hex, int *count, int *list, int unit_type);
// 1 when the unit may go on acting after the move.
int move_unit_on_world_map(int unit, int target_hex, int attack, int fleeing,
                           int ignore_spotting, int *moved);
