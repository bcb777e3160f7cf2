// The board model's sound wrappers: a board unit (or a time class) and an
// on/off flag choose the effect.
#pragma once

// The move sound of a board unit: on starts it, off is meant to end it.
void play_unit_move_sound(int unit, int on);
