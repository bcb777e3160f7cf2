// Least form of the board sound wrappers: silent until the sound module
// gives them their effects.
#include "shell/board_sounds.h"

void play_unit_move_sound(int, int) {}
