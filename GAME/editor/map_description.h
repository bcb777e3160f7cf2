// The map description file and the map-size dialog.
#pragma once
#include <windows.h>

#include "data/world_grid.h"
#include "editor/editor_services.h"   // read_map_description, the map-size dialog

// The three lines of a map description file; 0, or -1 after the report.
int write_map_description(const MapDesc *desc, const char *path);
