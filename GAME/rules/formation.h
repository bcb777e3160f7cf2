// Changing a unit's formation (march and line, mounted and dismounted,
// limbered and unlimbered).
#pragma once

int change_formation(int unit, int redraw);
int can_change_formation(int unit, int unused);
int can_change_formation_quiet(int unit, int unused);
