// The tile choosers: each walks the tile table and gives the hex the first
// tile that fits its patterns, as base tile or overlay. All take the hex's
// column and row and answer 1 on success, 0 when no tile or slot fits.
#pragma once

int choose_fort_tile(int x, int y, int target);
int choose_ruins_tile(int x, int y, int target);
// as_overlay: a full set of corners still gives a coast overlay.
int choose_water_tile(int x, int y, const int *digits, int as_overlay);
int choose_city_tile(int x, int y, const int *digits);
int choose_knoll_tile(int x, int y, int pattern);
int choose_abatis_tile(int x, int y);
int choose_pontoon_tile(int x, int y);
int choose_road_tile(int x, int y, const int *digits);
int choose_city_road_tile(int x, int y, const int *digits);
int choose_wall_tile(int x, int y, const int *digits);
int choose_stream_tile(int x, int y, const int *digits);
int choose_river_tile(int x, int y, const int *digits);
int choose_rail_tile(int x, int y, const int *digits);
int choose_unfinished_rail_tile(int x, int y, const int *digits);
int choose_swamp_tile(int x, int y);

// Chooses every overlay of the hex again from its stored patterns.
int repattern_hex(int x, int y);
