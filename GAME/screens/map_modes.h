// The map's display and tool modes, each named by its menu id.
#pragma once
#include "screens/screen_services.h"   // clear_map_mode, map_display_is_on

// The id of the first mode that is on, or -1.
int get_map_mode();
// Every mode off, then the one of that id on (-1 only clears).
void set_map_mode(int menu_id);
