#include "screens/map_view.h"

// Stand-ins until the map window draws the hex-world map.
void set_view_origin(int, int) {}
void request_map_redraw(int) {}

int gHalfZoom;

void clamp_view_origin() {}

TileInfo half_tile_info = {35, 30, 24, 12, 27, 15, 8, 15};
