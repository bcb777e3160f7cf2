// Stand-in: the board sounds of the sound module that the board's actions
// play, declared as the sound module declares them; silent bodies in
// board_sounds_standin.cpp until the sound module gives them their ids.
#pragma once
#include "shell/board_sounds.h"

void play_time_of_day_sound(int time_class, int on);
void play_formation_sound(int unit, int on);
void play_rest_sound(int unit, int on);
void play_dig_in_sound(int unit, int on);
