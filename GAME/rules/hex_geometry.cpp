/*
 * Converts between hex numbers and grid positions, finds neighbours and measures distances on a
 * grid of staggered columns. Neighbour steps depend on whether the column is odd, while distances
 * first convert to axial rows, where each direction is the same step everywhere. Small helpers for
 * flags and pointers follow.
 */
#include "rules/hex_geometry.h"

#include <cstdlib>

#include "data/unit_tables.h"
#include "data/world_grid.h"

// Indexed by direction 0..5. The row step depends on the parity of the starting column: going NE
// keeps the row from an even column but lowers it by 1 from an odd one.
static const int kDx[6] = {0, 1, 1, 0, -1, -1};
static const int kDyEven[6] = {-1, 0, 1, 1, 1, 0};
static const int kDyOdd[6] = {-1, -1, 0, 1, 0, -1};

int arr_to_hexnum(int x, int y)
{
    return x * 100 + y;
}

void hexnum_to_arr(int hex, int *x, int *y)
{
    *x = hex / 100;
    *y = hex % 100;
}

// The map's size, never beyond the grid.
static int map_columns() { return gMapDesc.xsize < WORLD_COLS ? gMapDesc.xsize : WORLD_COLS; }
static int map_rows() { return gMapDesc.ysize < WORLD_ROWS ? gMapDesc.ysize : WORLD_ROWS; }

int is_valid_hex(int x, int y)
{
    if (x < 0 || y < 0 || x > map_columns() - 2 || y > map_rows() - 2)
        return 0;
    if ((x % 2) != 0 && y < 1)
        return 0;
    return 1;
}

int neighbour_xy_unchecked(int x, int y, int *nx, int *ny, int d)
{
    // The abs matters for negative columns, where x % 2 is -1.
    bool odd = std::abs(x % 2) == 1;
    *nx = x + kDx[d];
    *ny = y + (odd ? kDyOdd[d] : kDyEven[d]);
    return arr_to_hexnum(*nx, *ny);
}

int neighbour_xy(int x, int y, int *nx, int *ny, int d)
{
    int hex = neighbour_xy_unchecked(x, y, nx, ny, d);
    // This tests the whole grid, so it accepts the last column and row that is_valid_hex rejects.
    if (*nx < 0 || *ny < 0 || *nx >= map_columns() || *ny >= map_rows())
        return -1;
    return hex;
}

int neighbour_hexnum(int hex, int d)
{
    int x, y, nx, ny;
    hexnum_to_arr(hex, &x, &y);
    int n = neighbour_xy_unchecked(x, y, &nx, &ny, d);
    return is_valid_hex(nx, ny) ? n : -1;
}

int hexes_adjacent(int a, int b)
{
    for (int d = 0; d < 6; d++)
        if (neighbour_hexnum(a, d) == b)
            return 1;
    return 0;
}

// Removes the stagger: with xsize 10, column 4 row 3 and column 5 row 4 both get axial row 6, so a
// SE step leaves it unchanged.
int axial_row(int x, int y)
{
    if (gMapDesc.xsize % 2 == 0)
        return y + (gMapDesc.xsize - x) / 2;
    return y + (gMapDesc.xsize - x - 1) / 2;
}

int row_from_axial(int x, int r)
{
    if (gMapDesc.xsize % 2 == 0)
        return r + (x - gMapDesc.xsize) / 2;
    return r + (x - gMapDesc.xsize + 1) / 2;
}

int hex_distance_xy(int x1, int y1, int x2, int y2)
{
    int dx = x2 - x1;
    int dr = axial_row(x2, y2) - axial_row(x1, y1);
    // Steps of the same sign cannot be combined and add up: dx 2 and dr 1 make 3. With opposite
    // signs one diagonal move covers both, so dx 2 and dr -2 make 2.
    if ((dx < 0 && dr < 0) || (dx >= 1 && dr >= 1))
        return std::abs(dx + dr);
    return std::abs(dx) > std::abs(dr) ? std::abs(dx) : std::abs(dr);
}

int hex_distance(int a, int b)
{
    int x1, y1, x2, y2;
    hexnum_to_arr(a, &x1, &y1);
    hexnum_to_arr(b, &x2, &y2);
    return hex_distance_xy(x1, y1, x2, y2);
}

void set_unit_xy_from_hex(int unit)
{
    UnitDataRecord &u = gUnitDataTable[unit];
    hexnum_to_arr(u.hexnum, &u.arrx, &u.arry);
}

int sign_of(int n)
{
    return n >= 0 ? 1 : -1;
}

int test_flag_bit(int flags, int bit)
{
    if (bit == 0)
        return 0;
    // Expects bit to be a single power of two: 13 / 4 is 3, which is odd, so bit 4 is set.
    return (flags / bit) % 2;
}

int set_flag_bit(int flags, int bit)
{
    // Bit 128 is not added while bit 4 is set.
    if (bit == 128 && test_flag_bit(flags, 4))
        return flags;
    if (test_flag_bit(flags, bit))
        return flags;
    return flags + bit;
}

int clear_flag_bit(int flags, int bit)
{
    return test_flag_bit(flags, bit) ? flags - bit : flags;
}

void free_ptr(void **p)
{
    // Clearing the caller's pointer makes a second call do nothing.
    if (*p) {
        free(*p);
        *p = nullptr;
    }
}
