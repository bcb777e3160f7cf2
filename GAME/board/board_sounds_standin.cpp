// Stand-in until the sound module plays the board's action sounds: silent.
#include "board/board_sounds_standin.h"

void play_time_of_day_sound(int, int) {}
void play_formation_sound(int, int) {}
void play_rest_sound(int, int) {}
void play_dig_in_sound(int, int) {}
