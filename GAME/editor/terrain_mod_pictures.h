// The terrain-modifier pictures at both zoom levels.
#pragma once

void load_terrain_mod_pictures();
