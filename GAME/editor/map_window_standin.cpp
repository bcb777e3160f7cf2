// Stand-in until the map window's hex lookup, unit tool and overlay flags
// land: plain storage and a unit tool that changes nothing.
#include "editor/map_window_services.h"

int gQualHexes[3];
int gNumQual;

static int gOverlayFlags[2];

int editor_select_or_move_unit(int, int, int) { return 0; }

int get_overlay_flag(int command)
{
    return command == 40165 ? gOverlayFlags[0] : command == 40166 ? gOverlayFlags[1] : 0;
}

void set_overlay_flag(int command, int value)
{
    if (command == 40165)
        gOverlayFlags[0] = value;
    else if (command == 40166)
        gOverlayFlags[1] = value;
}
