// Phase changes: the phase number says which screen or mode is live.
#pragma once

// Leaves the current phase and enters the given one.
void change_phase(int phase);
// Tears the old phase down; returns the old number of hint areas.
int leave_phase(int old_phase, int new_phase);
int setup_phase_windows(int phase);
// The battle phases' set-up: also starts timer 17 under a turn time limit.
int setup_battle_phase_windows(int phase);
// The cursor areas of a phase (900: start-up, none); returns their count.
int load_mouse_cursor_areas(int phase);
// The map view geometry, once per run.
void init_view_defaults();

extern int gMapViewX, gMapViewY, gMapViewW, gMapViewH;
extern int gScrollPixelX, gScrollPixelY;
