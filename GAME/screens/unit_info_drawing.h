// The contents of the unit panels: background, name lines and the four boxes
// of each panel, with the rating rules they show.
#pragma once
#include <cstdint>

// Class 0 to 3 of a morale, health or organisation value (0-100), -1 outside.
int morale_class(int value);
int health_class(int value);
int organisation_class(int value);
// Leader stars of a rating value 0-1000.
void leader_stars(int value, int *full, int *half);
// Engagement marks of a unit's engagement counter.
void engagement_marks(int counter, int *full, int *small);
// The screen part of the charge button: state 1 rally, 2 charge possible
// (down while a charge is ordered), else the disabled picture.
int charge_picture(int state, int side, int charge_down);
// Both leader-capped maxima of the alternate unit data view (1-99).
int leader_capped_maximum(int unit);
// Heights of the two strength bars in slices (84 each at most).
void strength_bars(int unit, int *men_bar, int *effective_bar);

// Draws the panel background and the group(s) at panel origin (x, y).
// The terrain portrait of a hex's features in the transition-effect table;
// 0 when they are not listed.
int terrain_portrait_of(int features);
void draw_panel_background(int side, int x, int y);
void draw_panel_group(int group, int side, int x, int y);
