#include "editor/placing_state.h"

int gPlacingActive;
