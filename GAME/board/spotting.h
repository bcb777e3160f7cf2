// Board spotting and hex line: spotting ranges, the hex-disc range test,
// line of sight, the hex line between two hexes, the spotting passes and
// the artillery fire test.
#pragma once

constexpr int MAX_HEX_STEPPS = 200;

int spotting_range_board(int unit_type);
// Mode 1: the artillery weapon's range; mode 2: the spotting range.
int hex_in_unit_range(int unit, int hexnum, int mode);
// Steps between two hexes of the board (the hex disc's radius).
int board_hex_distance(int hex1, int hex2);
double hex_straight_distance_board(int hex1, int hex2);
int board_los_clear(int unit, int hexnum);
int board_los_between_hexes(int hex1, int hex2);
// Fills list (MAX_HEX_STEPPS entries) with the hexes of the pixel line
// from the centre of (x1, y1) to the centre of (x2, y2).
void hex_line(int *list, int *count, int x1, int y1, int x2, int y2, int step_a, int step_b);
int pixel_to_board_hex(int px, int py, int hex1, int hex2);
void spot_units_for_side(int side, int redraw_now, int redraw_later);
int respot_after_unit_move(int unit, int from_hex, int to_hex);
int is_unit_seen_by_enemy(int unit);
void clear_spotted_for_side(int side);
void set_unit_spotted_bits(int bits, int unit);
void clear_unit_spotted_bits(int bits, int unit);
int artillery_can_fire_at_hex(int unit, int hexnum);
int approach_hex_on_line(int x1, int y1, int x2, int y2);
// Marks the hex disc of radius r around (column, row) with value and the
// corners of its square (clamped to the map) outside the disc with outside.
void mark_radius_board(int column, int row, int radius, int value, int outside);
