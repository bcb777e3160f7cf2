// What the editor asks of the map window: the hexes under the clicked point,
// the unit tool's select-or-move, and the report overlays' flags.
#pragma once

extern int gQualHexes[3];   // hex numbers whose pick rectangles hold the point
extern int gNumQual;        // 1 to 3

// mode 0 moves CurrentUnit to the hex, 1 selects the unit there.
int editor_select_or_move_unit(int x, int y, int mode);
// The report overlays' flags are the map drawing's (get_overlay_flag).
#include "screens/map_drawing.h"
