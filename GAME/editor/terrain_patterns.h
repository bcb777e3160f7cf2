// Connection patterns: seven decimal digits, the hex's own first, then the
// six directions (or corners) 0 to 5. A 9 matches anything.
#pragma once
#include <cstdint>

#include "data/pattern_digits.h"   // unpack_pattern_digits, pack_pattern_digits

struct WorldHexCell;

// Tile classes of the terrain flags (one per tile).
constexpr int TF_CLEAR = 1;
constexpr int TF_CITY = 2;
constexpr int TF_WATER = 4;
constexpr int TF_SWAMP = 8;
constexpr int TF_FORT = 16;
constexpr int TF_RIVER = 32;
constexpr int TF_STREAM = 64;
constexpr int TF_COAST = 128;
constexpr int TF_ROAD = 256;
constexpr int TF_MAJOR_ROAD = 512;
constexpr int TF_UNFINISHED_RAIL = 1024;
constexpr int TF_RAIL = 2048;
constexpr int TF_WALL = 4096;
constexpr int TF_PONTOON = 8192;
constexpr int TF_SUNKEN_ROAD = 16384;
constexpr int TF_WOODS = 32768;
constexpr int TF_ROCKY_KNOLL = 65536;
constexpr int TF_RUINS = 131072;
constexpr int TF_SWAMPY_WOODS = 262144;
constexpr int TF_ABATIS = 524288;

// Knoll patterns: alone, a top, and the rim by direction from the top.
constexpr int KNOLL_SINGLE = 1000000;
constexpr int KNOLL_TOP = 1111111;
extern const int kKnollRim[6];

int pack7(const int *digits);
int pattern_digit_at(int pattern, int i);
int with_digit(int pattern, int i, int value);
// The digit of the neighbour's side that faces back (1-6 to 4,5,6,1,2,3).
int opposite_side_digit(int side_digit);

int pattern_matches(int a, int b);
int pattern_matches_lowered(int tile_pattern, int hex_pattern);
int any_pattern_matches(const int32_t *patterns, int value);
int any_pattern_matches_digits(const int32_t *patterns, const int *digits);
int digits_match_pattern(const int *digits, int value);
int stream_patterns_fit(const int32_t *patterns, int hex_pattern, int flags);
int all_sides_set(int value);
int no_side_set(const int *digits);

// Corner digit (1-6) of hex h at the vertex that the three hexes share; -1
// when they share none (after the assertion).
int vertex_corner_digit(const int *hexes, int x, int y);
