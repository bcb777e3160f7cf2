// Board retreat hexes and the direction of one hex seen from another, with
// the rear-attack test of the board combat.
#pragma once

// Results of the retreat search besides a hex number.
constexpr int NO_RETREAT_HEX = -1;
constexpr int UNIT_DOES_NOT_RETREAT = -2;
constexpr int NO_HEX_IN_RETREAT_DIRECTION = -3;
constexpr int NO_RESERVED_RETREAT_HEX = -900;

extern int g_retreat_hex;
extern int g_reserved_retreat_hex;

// 1-6: the direction in which a lies seen from b (1 north, then clockwise);
// 0 when they are not neighbours after the approach-hex adjustment.
int get_hex_direction(int a, int b);
int are_we_attacking_from_the_rear(int unit, int attacker_hex, int attacked_hex, int *direction);
// list: room for 6 hex numbers.
int find_retreat_hexes_board(int hex_coming_from, int hex_attacked, int *list, int mode);
int get_retreat_hex_board(int unit, int hex_coming_from, int hex_attacked, int mode);
int hex_available_to_retreat_to_board(int unit, int hex_coming_from, int hex_attacked, int mode);
int reset_attacked_from_direction(int unit);
// The neighbour of (x, y) in compass direction 1-6; -1 outside the 100 by 100 numbering.
int compass_neighbour(int x, int y, int direction);
