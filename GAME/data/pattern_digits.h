// The digits of a connection pattern: seven decimal digits, the hex's own
// first, then the six directions (or corners) 0 to 5.
#pragma once

// The last count (at most 7) digits of pattern, the leftmost first.
void unpack_pattern_digits(int *out, int count, int pattern);
void pack_pattern_digits(const int *digits, int count, int *out);
