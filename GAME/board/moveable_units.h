// The units of the side to move that may still act, their status bits and
// one step of a move.
#pragma once
#include <cstdint>

void set_unit_status_bits(uint32_t bits, int unit);
void clear_unit_status_bits(uint32_t bits, int unit);
void clear_unit_record_status_bits(int unit, uint32_t bits);
void build_moveable_unit_list(int side);
// Index of the unit's entry, -1 when none (asserted when must_exist is set).
int find_moveable_list_entry(int unit, int must_exist);
void remove_from_moveable_list(int unit, int must_exist);
int is_this_unit_selectable(int player, int unit);
int is_unit_movable_now(int side, int unit);
int first_moveable_unit(int side);
int next_moveable_unit(int side, int mode);
int previous_moveable_unit(int side);
// One step of a move from one hex to the next.
void move_unit_to_hex(int fleeing, int unit, int from_hex, int to_hex);
void clamp_morale_history(int unit);
