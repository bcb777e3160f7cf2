// Hex-side patterns: seven decimal digits, the hex's own first.
#pragma once

// The last count (at most 7) digits of pattern, the leftmost first.
void unpack_pattern_digits(int *out, int count, int pattern);
