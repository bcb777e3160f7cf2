// The hex terrain pictures: tile pages, border hexes and map overlays.
#pragma once

void load_bogus_hex_sprites();
void load_map_overlay_sprites();
void load_hex_sprite_pages(int free_after);
