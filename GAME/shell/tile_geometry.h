// The map view's hex-tile geometry and the scroll limits.
#pragma once
#include <cstdint>

struct TileInfo {
    int16_t tile_width;
    int16_t tile_height;
    int16_t view_cols;   // visible hex columns (gViewCols)
    int16_t view_rows;   // visible hex rows (gViewRows)
    int32_t x_stagger;   // distance between hex columns
    int32_t y_stagger;   // half the distance between hex rows
    int32_t x_margin;    // how far a tile reaches left of its column line
    int32_t y_margin;    // how far a tile reaches above its row line
};
extern TileInfo tile_info;
extern int16_t &gViewCols;
extern int16_t &gViewRows;

extern int gViewMaxLeftCol;
extern int gViewMaxTopRow;

// Mode 1 only: default tiles and a 50 by 50 board scenario. Returns 0.
int set_default_tile_geometry(int mode);
void clamp_map_scroll();
void load_clip_areas();
