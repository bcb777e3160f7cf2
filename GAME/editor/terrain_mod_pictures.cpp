#include "editor/terrain_mod_pictures.h"

// Stand-in until the terrain-modifier pictures are cut: nothing draws them yet.
void load_terrain_mod_pictures() {}
