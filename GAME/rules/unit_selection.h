// The selection of the current unit and its map overlays.
#pragma once

void select_current_unit(int old_unit, int new_unit, int centre);
