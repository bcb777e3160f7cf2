// Pictures of the battle screens: overview tiles, terrain and weapon portraits.
#pragma once

void load_overview_tiles();
void load_terrain_portraits();
void load_weapon_portraits();
