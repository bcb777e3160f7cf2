// Board flight and rally: a routed unit runs for the nearest edge area of
// its side at the end of each of its side's half-turns, then may rally.
#pragma once

extern int gFleeMovesRunning;

// Results of one flight move.
constexpr int FLEE_MOVED = 0;
constexpr int FLEE_REACHED_AREA = 1;
constexpr int FLEE_LEFT_BATTLE = 2;
constexpr int FLEE_NO_GOAL = 3;

void move_fleeing_units(int side);
int flee_unit(int unit);
int is_unit_in_area(int unit, int area_index);
int find_enterable_hex_near(int unit, int from_hex, int to_hex);
