#include "shell/unit_sounds.h"

// Stand-ins until the unit sounds are built: silent.
void play_unit_sound(int, int, int) {}
void stop_unit_sound(int, int) {}
