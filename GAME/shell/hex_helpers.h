// Hex-number and neighbour helpers shared by both battle models.
#pragma once

// The units one hex holds, in both battle models.
constexpr int MAX_STACKED = 2;

// column := hexnum / 100, row := hexnum % 100; returns -1.
int split_hexnum(int hexnum, int *column, int *row);
// 0 when (x2, y2) is one of the six neighbours of (x1, y1) (odd columns
// stand half a hex higher); else minus the column (axis 0) or row (axis 1)
// difference, and -1 when that difference is 0.
int check_hexes_adjacent(int x1, int y1, int x2, int y2, int axis);
