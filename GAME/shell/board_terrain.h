// The board model's five terrain pages and their sprite tables.
#pragma once

int load_hex_pages_for_time(int force);
void load_board_terrain_graphics();
int LoadTerrainGraphics(int pages);

// The board overview's hex size in pixels.
extern int mini_hex_size_w;
extern int mini_hex_size_h;
