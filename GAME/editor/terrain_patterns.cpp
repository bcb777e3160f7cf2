#include "editor/terrain_patterns.h"

#include "shell/errors.h"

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
