// A saved game's or battle's overview picture in a 150 by 150 box of the
// screen surface, and the eight-piece frame drawn round such a box.
#pragma once
#include <cstdint>

#include <windows.h>

struct SpriteDesc;

constexpr int SAVED_OVERVIEW_BOX = 150;

// A frame of the eight 32-pixel pieces of table (top-left, top, top-right,
// left, right, bottom-left, bottom, bottom-right) round the rectangle grown
// by 3 pixels, into gScreenBuffer.
void draw_sprite_frame(const RECT *rect, const SpriteDesc *table);
// Reads the PCX into the overview surface and copies the part that fits the
// box at (x, y) to the screen surface, centred or cropped to its middle;
// frames it when frame is given; remap (or null) recolours it. Returns 0,
// or 1 when the picture cannot be read.
int show_saved_overview(const char *path, int x, int y, SpriteDesc *frame, const uint8_t *remap);
