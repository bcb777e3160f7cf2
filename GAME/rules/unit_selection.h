// The selection of the current unit and its map overlays.
#pragma once

void select_current_unit(int old_unit, int new_unit, int centre);

// Set around a centring that must happen whatever the auto-centre option.
extern int gForceCentre;
// Flipped by a click on the selected unit alone in its hex: it swaps the
// fire range and the move area that the selection shows.
extern int gShowFireRange;
