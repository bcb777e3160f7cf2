// Hex-number split and the neighbour test.
#include "shell/hex_helpers.h"

int split_hexnum(int hexnum, int *column, int *row)
{
    *column = hexnum / 100;
    *row = hexnum % 100;
    return -1;
}

int check_hexes_adjacent(int x1, int y1, int x2, int y2, int axis)
{
    int dx = x2 - x1;
    int dy = y2 - y1;
    // Odd columns stand half a hex higher: their diagonal neighbours lie a
    // row lower than those of an even column.
    int diagonal = (x2 % 2 == 0) ? -1 : 1;
    bool neighbour = (dx == 0 && (dy == 1 || dy == -1)) ||
                     ((dx == 1 || dx == -1) && (dy == 0 || dy == diagonal));
    if (neighbour)
        return 0;
    int diff = axis == 0 ? dx : dy;
    return diff == 0 ? -1 : -diff;
}
