// The sounds of one unit (marching, firing, resting), by unit class.
#pragma once

void play_unit_sound(int unit, int kind, int loops);
void stop_unit_sound(int unit, int kind);
