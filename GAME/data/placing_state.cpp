// Whether a unit waits for the map click that puts it down.
#include "data/placing_state.h"

int gPlacingActive;
