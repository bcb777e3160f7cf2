// The unit pictures, the choice of a unit's picture, its size class, the
// reference strength of each unit class and the drawing of one unit.
#pragma once
#include <cstdint>

#include "shell/hex_terrain_graphics.h"

constexpr int NUM_UNIT_PICTURES = 16;
constexpr int NUM_UNIT_SPRITES = NUM_UNIT_PICTURES * 2 * 2 * 2 * 4 * 3;   // 1536
constexpr int NUM_UNIT_CLASSES = 20;

// Record of picture, side, zoom, stacked, formation class, size class.
inline int unit_sprite_index(int picture, int side, int zoom, int stacked, int formation,
                             int size)
{
    return ((((picture * 2 + side) * 2 + zoom) * 2 + stacked) * 4 + formation) * 3 + size;
}

extern BufferedSprite gUnitSprites[NUM_UNIT_SPRITES];
extern int gSizeReference[NUM_UNIT_CLASSES];
extern int gMaxOrgId[2];
extern int gMaxLeaderId[2];
// The times-defended marks are drawn on the map (menu item 40151).
extern int TimesDefendedMarkers;

void load_unit_sprites();
void free_unit_sprites();
// The cells of one unit picture file (file 1-4 of a side and zoom), cut
// from its 640-wide picture.
void cut_unit_picture_file(const uint8_t *picture, int file, int side, int zoom);
void get_unit_display_attributes(int unit, int column, int row, int *picture, int *side,
                                 int *zoom, int *stacked, int *formation, int *size);
int get_unit_size_class(int unit);
void compute_unit_size_references();
// The sprite of the attributes, or the not-stacked size-0 cell of the same
// picture, side, zoom and formation; null when neither was cut.
const BufferedSprite *unit_sprite_for(int picture, int side, int zoom, int stacked,
                                      int formation, int size);
void draw_unit(int unit, uint8_t *dest, int *out_x, int *out_y, int column, int row,
               int no_movement_marker);
