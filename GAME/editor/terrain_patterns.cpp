/*
 * Compares terrain patterns, numbers packed from seven decimal digits: digit 0 stands apart,
 * digits 1 to 6 belong to the sides. Patterns are unpacked into arrays and compared digit by
 * digit, with 9 usually fitting anything. The last part finds which corner of a hex touches a
 * vertex shared by three hexes.
 */
#include "editor/terrain_patterns.h"

#include "rules/hex_geometry.h"
#include "shell/errors.h"

// After the leading 1, each entry is the one before with its six digits turned one place to the
// right: 001110, 000111, 100011.
const int kKnollRim[6] = {1001110, 1000111, 1100011, 1110001, 1111000, 1011100};

int pack7(const int *digits)
{
    int v;
    pack_pattern_digits(digits, 7, &v);
    return v;
}

int pattern_digit_at(int pattern, int i)
{
    int d[7];
    unpack_pattern_digits(d, 7, pattern);
    return d[i];
}

int with_digit(int pattern, int i, int value)
{
    int d[7];
    unpack_pattern_digits(d, 7, pattern);
    d[i] = value;
    return pack7(d);
}

// Side 1 gives 4 and side 5 gives 2; the shift by one is needed because sides count from 1.
int opposite_side_digit(int side_digit)
{
    return ((side_digit - 1 + 3) % 6) + 1;
}

static int digits_fit(const int *a, const int *b)
{
    for (int i = 0; i < 7; i++)
        if (a[i] != b[i] && a[i] != 9 && b[i] != 9)
            return 0;
    return 1;
}

int pattern_matches(int a, int b)
{
    int da[7], db[7];
    unpack_pattern_digits(da, 7, a);
    unpack_pattern_digits(db, 7, b);
    return digits_fit(da, db);
}

// Fits when each tile digit is one below the hex digit, so tile 1 fits hex 2. Only a 9 in the tile
// is a wildcard here, so the arguments cannot be swapped.
int pattern_matches_lowered(int tile_pattern, int hex_pattern)
{
    int dt[7], dh[7];
    unpack_pattern_digits(dt, 7, tile_pattern);
    unpack_pattern_digits(dh, 7, hex_pattern);
    for (int i = 0; i < 7; i++)
        if (dt[i] != 9 && dt[i] != dh[i] - 1)
            return 0;
    return 1;
}

int digits_match_pattern(const int *digits, int value)
{
    int d[7];
    unpack_pattern_digits(d, 7, value);
    return digits_fit(digits, d);
}

// Reads exactly four entries, so the array has to hold that many.
int any_pattern_matches(const int32_t *patterns, int value)
{
    for (int k = 0; k < 4; k++)
        if (pattern_matches(patterns[k], value))
            return 1;
    return 0;
}

int any_pattern_matches_digits(const int32_t *patterns, const int *digits)
{
    for (int k = 0; k < 4; k++)
        if (digits_match_pattern(digits, patterns[k]))
            return 1;
    return 0;
}

static int any_sides_match(const int32_t *patterns, const int *v)
{
    for (int k = 0; k < 4; k++) {
        int d[7];
        unpack_pattern_digits(d, 7, patterns[k]);
        int ok = 1;
        for (int i = 1; i < 7 && ok; i++)
            if (d[i] != v[i] && d[i] != 9 && v[i] != 9)
                ok = 0;
        if (ok)
            return 1;
    }
    return 0;
}

// Tries values for digit 0 in turn, depending on the flags: 1, 3, 4 for a stream, 2, 3 for a
// river, 1 to 4 for both, and 4, 0 for neither.
int stream_patterns_fit(const int32_t *patterns, int hex_pattern, int flags)
{
    int v[7];
    unpack_pattern_digits(v, 7, hex_pattern);
    // If the sides fit no pattern, no value of digit 0 can help.
    if (!any_sides_match(patterns, v))
        return 0;
    bool stream = (flags & TF_STREAM) != 0, river = (flags & TF_RIVER) != 0;
    if (stream) {
        v[0] = 1;
        if (any_pattern_matches_digits(patterns, v))
            return 1;
    }
    if (river) {
        v[0] = 2;
        if (any_pattern_matches_digits(patterns, v))
            return 1;
    }
    if (stream || river) {
        v[0] = 3;
        if (any_pattern_matches_digits(patterns, v))
            return 1;
    }
    if (stream || !river) {
        v[0] = 4;
        if (any_pattern_matches_digits(patterns, v))
            return 1;
    }
    if (stream || river)
        return 0;
    v[0] = 0;
    return any_pattern_matches_digits(patterns, v);
}

// A wildcard 9 does not count as set.
int all_sides_set(int value)
{
    int d[7];
    unpack_pattern_digits(d, 7, value);
    for (int i = 1; i < 7; i++)
        if (d[i] != 1)
            return 0;
    return 1;
}

int no_side_set(const int *digits)
{
    for (int i = 1; i < 7; i++)
        if (digits[i] != 0)
            return 0;
    return 1;
}

// Direction in which hex b lies from hex a, or -1.
static int direction_to(int a, int b)
{
    int x, y, nx, ny;
    hexnum_to_arr(a, &x, &y);
    for (int d = 0; d < 6; d++)
        if (neighbour_xy_unchecked(x, y, &nx, &ny, d) == b)
            return d;
    return -1;
}

// Takes the directions from the two other hexes to this one, which must be neighbours on the ring
// of six. With d = 0, e = 5 gives corner 3 and e = 1 gives 4. Swapping the two hexes gives the
// same corner: d = 1, e = 0 is also 4. Returns -1 if the three do not meet.
int vertex_corner_digit(const int *hexes, int x, int y)
{
    static const int kBefore[6] = {3, 4, 5, 6, 1, 2};
    static const int kAfter[6] = {4, 5, 6, 1, 2, 3};
    int h = arr_to_hexnum(x, y);
    int first = -1;
    for (int i = 0; i < 3; i++)
        if (hexes[i] != h) {
            first = i;
            break;
        }
    if (first < 0) {
        KAZ_ASSERT(0);
        return -1;
    }
    int d = direction_to(hexes[first], h);
    if (d < 0) {
        int i = 6, j = 2;
        KAZ_ASSERT(i<6&&j<2);
        return -1;
    }
    for (int i = first + 1; i < 3; i++) {
        if (hexes[i] == h)
            continue;
        int e = direction_to(hexes[i], h);
        if (e == (d + 5) % 6)
            return kBefore[d];
        if (e == (d + 1) % 6)
            return kAfter[d];
    }
    KAZ_ASSERT(0);
    return -1;
}
