// Packing and unpacking the digits of a connection pattern.
#include "data/pattern_digits.h"

#include "shell/errors.h"

// Converts a pattern number to decimal digits, peeling them off from the lowest, and back,
// building the number from the first digit.
void unpack_pattern_digits(int *out, int count, int pattern)
{
    int size = count;
    KAZ_ASSERT(size<=7);
    if (count > 7)
        count = 7;
    unsigned v = pattern < 0 ? 0u - (unsigned)pattern : (unsigned)pattern;
    for (int i = count - 1; i >= 0; i--) {
        out[i] = (int)(v % 10);
        v /= 10;
    }
}

void pack_pattern_digits(const int *digits, int count, int *out)
{
    int v = 0;
    for (int i = 0; i < count && i < 7; i++)
        v = v * 10 + digits[i];
    // Missing digits count as zeros on the right: 1, 2, 3 become 1230000.
    for (int i = count; i < 7; i++)
        v *= 10;
    *out = v;
}
