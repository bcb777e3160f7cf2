// The editor's area tools: heights, woods, towns, water and coast, swamps,
// and (terrain_works.h) forts, ruins, abatis, pontoon bridges and knolls.
// Each takes the hex's column and row (or the hexes round a corner), saves
// the hex and its six neighbours, and on a failing step writes them back.
#pragma once
#include "editor/terrain_works.h"

int raise_lower_centre(const int *hexes, int num_qual, int lower);
int raise_lower_vertex(const int *hexes, int num_qual, int lower);
int apply_height_pattern(int *digits, int hexnum, int lower, int centre);
void normalise_height_digits(int *digits);
int make_plateau(int x, int y);

int add_woods(int x, int y, int rebuild);
int remove_woods(int x, int y, int rebuild);
int add_swampy_woods(int x, int y, int rebuild);
int remove_swampy_woods(int x, int y, int rebuild);
int repaint_woods_hex(int x, int y, int rebuild);
void repaint_random_hexes();

int add_city(int x, int y, int rebuild);
int remove_city(int x, int y, int rebuild);

constexpr int TOOL_WATER = 5;
constexpr int TOOL_COAST = 6;
int add_water(int x, int y, int tool, int rebuild);
int remove_water(int x, int y, int tool, int rebuild);
int add_coast_vertex(const int *hexes, int num_qual, int rebuild);
int remove_coast_vertex(const int *hexes, int num_qual, int rebuild);

int add_swamp(int x, int y, int rebuild);
int remove_swamp(int x, int y, int rebuild);

int add_fort(int x, int y, int rebuild);
int remove_ruins(int x, int y, int rebuild);
int add_rocky_knoll(int x, int y, int rebuild);
int remove_rocky_knoll(int x, int y, int rebuild);
