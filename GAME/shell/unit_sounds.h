// The sounds of one unit of the hex-world model, by unit type, formation
// and event: the first matching row of the sound table.
#pragma once

// Events: 0 move, 1 formation change, 3 fire, 4 charge, 5 digging in,
// 6 resting, 7 the second sound of a ranged attack.
void play_unit_sound(int unit, int event, int loops);
void stop_unit_sound(int unit, int event);
// The row play_unit_sound would play, or -1.
int find_unit_sound(int unit, int event);
