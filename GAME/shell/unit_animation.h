// The animation of a unit's step from one hex to the next, on either
// battle model.
#pragma once

constexpr int MAX_MOVING_POINTS = 150;

// Appends the points of the line from (x0, y0) toward (x1, y1), 4 pixels
// apart along the major axis; the count is checked against the table.
void build_move_points(int x0, int y0, int x1, int y1, int *xs, int *ys, int *num_of);
// Returns 0.
int animate_unit_move(int from_hex, int to_hex, int unit);
int animate_unit_move_half(int from_hex, int to_hex, int unit);

// Board model: redraws the block of hexes around hex without the moving
// unit and widens the bounds to what was drawn.
void board_redraw_around_hex(int hex, int moving_unit, int *left, int *top, int *right,
                             int *bottom);
void draw_board_unit_at(int unit, int x, int y);

// Test seam: called with the position of every frame drawn.
typedef void (*MoveFrameHook)(int x, int y);
extern MoveFrameHook gMoveFrameHook;
