// The board model's sound wrappers: a board unit (or a time class) and an
// on/off flag choose the effect. On plays it; off ends nothing except the
// looping move sound.
#pragma once

void play_time_of_day_sound(int time_class, int on);
void play_formation_sound(int unit, int on);
void play_rest_sound(int unit, int on);
void play_unit_order_sound_a(int unit, int on);
void play_unit_order_sound_b(int unit, int on);
void play_attack_sound(int unit, int on);
void play_dig_in_sound(int unit, int on);
// The endless move sound of a board unit: on starts it, off ends it.
void play_unit_move_sound(int unit, int on);
// The sound id the move sound of the unit uses now, or -1.
int unit_move_sound_id(int unit);
