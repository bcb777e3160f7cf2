// Rounding of the game's formulas: half away from zero, and away from zero.
#pragma once

int round_nearest(double v);
int round_up(double v);
