// Board formation change, dig in and rest: the three actions besides a move
// that spend a unit's movement points.
#pragma once

// 1 when the formation changed (or the unit is a specialist), 0 refused.
// The quiet flag (inside a combat) sends no packet and does not synchronise.
int change_formation_board(int unit, int redraw, int quiet);
// kind 64 digs in, 128 rests; choice -1 asks, else the given resupply code.
int dig_in_or_rest_board(int unit, int kind, int rest_choice);
// Index of the leader record with that id, -1 when none.
int find_leader_in_db(int leader_id);

// Modem packets of these actions.
constexpr int BOARD_DIG_IN_PACKET = 27;
constexpr int BOARD_REST_PACKET = 28;
constexpr int BOARD_CHANGE_FORMATION_PACKET = 29;
