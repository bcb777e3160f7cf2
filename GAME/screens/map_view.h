// The map view's origin and redraw requests.
#pragma once
#include "shell/tile_geometry.h"

void set_view_origin(int column, int row);
void request_map_redraw(int whole);

// 1 while the map is shown at half size.
extern int gHalfZoom;
// Keeps the view origin on the hex-world map at the current zoom.
void clamp_view_origin();

// The hex-tile geometry of the half-size view.
extern TileInfo half_tile_info;
