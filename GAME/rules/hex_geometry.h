// Hex numbers, the six directions, the playable area, distances and the
// small number helpers of the hex-world rules.
#pragma once
#include "shell/rounding.h"

// Directions: 0 N, 1 NE, 2 SE, 3 S, 4 SW, 5 NW. Odd columns sit half a hex
// higher than even ones.
constexpr int DIR_N = 0;
constexpr int DIR_NE = 1;
constexpr int DIR_SE = 2;
constexpr int DIR_S = 3;
constexpr int DIR_SW = 4;
constexpr int DIR_NW = 5;

int arr_to_hexnum(int x, int y);
void hexnum_to_arr(int hex, int *x, int *y);
// Playable: columns 0..xsize-2, rows 0..ysize-2, row 0 not in odd columns.
int is_valid_hex(int x, int y);
// The neighbour's hex number, or -1 outside the grid (nx, ny always written).
int neighbour_xy(int x, int y, int *nx, int *ny, int d);
int neighbour_xy_unchecked(int x, int y, int *nx, int *ny, int d);
// The neighbour's hex number, or -1 when it is not playable.
int neighbour_hexnum(int hex, int d);
int hexes_adjacent(int a, int b);
// The axial row used by distances and lines of sight, and its inverse.
int axial_row(int x, int y);
int row_from_axial(int x, int r);
int hex_distance_xy(int x1, int y1, int x2, int y2);
int hex_distance(int a, int b);
// Recomputes the unit's arrx and arry from its hexnum.
void set_unit_xy_from_hex(int unit);

int sign_of(int n);
int test_flag_bit(int flags, int bit);
int set_flag_bit(int flags, int bit);
int clear_flag_bit(int flags, int bit);
void free_ptr(void **p);
