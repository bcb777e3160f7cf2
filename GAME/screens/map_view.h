// The map view: its origin, zoom and scroll offsets, the conversions between
// hexes and pixels, scrolling and centring.
#pragma once
#include "rules/unit_selection.h"     // gForceCentre
#include "screens/screen_services.h"
#include "shell/tile_geometry.h"
#include "shell/view_state.h"

// Map size of the model in play.
int map_width();
int map_height();

void clamp_centred_origin(int *column, int *row);
int view_center_hex();
void set_view_center(int hex);
// Flips the zoom keeping the centre hex (menu 40132 and the zoom button).
void toggle_zoom();

// The hexes (column * 100 + row) whose pick rectangles held the last point
// looked up, and their number (1 to 3; 0 when none). A candidate of the
// border ring does not count, so a corner at the map's edge gives 2.
extern int gQualHexes[3];
extern int gNumQual;

// Hex under a top-level client point: -1 and the column and row when one
// was found, 0 (outputs untouched) when not.
int point_to_world_hex(int px, int py, int *column, int *row);
// Up to three candidate hexes (column, row pairs) for the point.
int pixel_to_world_hex(int px, int py, int *candidates);

// Scroll directions: 1 up, 2 down, 3 right, 4 left, 5 up-right,
// 6 down-right, 7 up-left, 8 down-left. 0 when the view moved, else -1.
int scroll_map(void *window, int direction);
void scroll_map_by_key(int code);
void scroll_map_view_step(int direction);
void scroll_map_view_step_half(int direction);
