// The turn display of the battle screen and the game's status caption.
#pragma once
#include "screens/screen_services.h"

// Builds the caption of the top-level window for the phase of the moment
// into out (size bytes).
void build_turn_caption(char *out, int size);
// Index of the time-of-day picture of side for the current slot, -1 when
// the slot's class is unknown.
int time_of_day_picture(int side);
