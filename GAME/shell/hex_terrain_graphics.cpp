#include "shell/hex_terrain_graphics.h"

// Stand-ins until the terrain graphics are built: no tile sprites are made.
void load_bogus_hex_sprites() {}
void load_map_overlay_sprites() {}
void load_hex_sprite_pages(int) {}
