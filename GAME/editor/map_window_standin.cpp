// Stand-in until the map window's hex lookup, unit tool and overlay flags
// land: plain storage and a unit tool that changes nothing.
#include "editor/map_window_services.h"

int gQualHexes[3];
int gNumQual;

int editor_select_or_move_unit(int, int, int) { return 0; }
