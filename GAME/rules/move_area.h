// The move area: the cheapest cost in movement points from a unit's hex to
// every hex it can reach this phase, the paths read back out of it, and the
// check of a clicked move.
#pragma once

struct HexMoveCost {
    int cost;          // 99999: the flood did not get here
    int predecessor;   // hex number, 99999 likewise
};

struct MoveNode {
    int hex;           // 99999 on a free node and on the sentinel
    int cost;          // 88888 on the sentinel
    int from_hex;
    int prev;
    int next;
};

constexpr int MOVE_NODE_POOL = 10000;
constexpr int MOVE_NODE_SENTINEL_COST = 88888;
// A path visits a hex at most once (a settled hex is never opened again),
// so no path on a 100 by 100 map is longer than this.
constexpr int MOVE_PATH_ROOM = 100 * 100;

extern HexMoveCost gHexMoveCost[100][100];
extern MoveNode gMoveNodes[MOVE_NODE_POOL];
extern int gMoveNodeHead;
extern int gMoveNodeCount;
extern int gNoPassThroughFriends;
// Movement points saved for a trial plan of the computer opponent: the unit
// and its points, or -1; restore_ai_move_points writes them back.
extern int gAiTrialUnit;
extern int gAiTrialMovePoints;

// Points of one step into the neighbour, or 99999 when it cannot be made.
int move_step_cost(int x1, int y1, int x2, int y2, int unit, int mode, int retreat);
void update_move_area(int unit, int redraw, int max_points, int mode, int retreat);
void flood_move_costs(int unit, int max_points, int mode, int retreat);
// A flood that runs only as far as its caller's questions need. It starts
// like flood_move_costs but reaches no hex beyond the unit's own; the next
// flood of any kind drops it.
void begin_flood_on_demand(int unit, int max_points, int mode, int retreat);
// Runs it on until one of the hexes is reached and through every hex as
// cheap as that one: each of them not reached then costs more or cannot be
// reached at all, and every reached hex has its cost and path as a whole
// flood gives them.
void flood_to_nearest_of(const int *hexes, int count);
// Runs it to its end, as flood_move_costs would have (nothing when none is
// under way).
void finish_flood_on_demand();
// Set, a flood begun on demand runs whole at once (to compare the two).
extern int gFloodWhole;
// hexes holds MOVE_PATH_ROOM entries.
int get_move_path(int unit, int from_hex, int to_hex, int *count, int *hexes);
int plan_move_path(int unit, int from_hex, int to_hex, int *count, int *hexes, int mode, int retreat);
int check_move_to_hex(int unit, int target, int approach, int alternative, int computer, int *moved, int messages);
int unit_can_enter_hex(int unit, int hex);
void restore_ai_move_points(int unit);
void mark_map_edge_hexes();
