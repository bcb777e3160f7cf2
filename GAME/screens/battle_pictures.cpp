#include "screens/battle_pictures.h"

// Stand-ins until the battle screens cut their pictures.
void load_overview_tiles() {}
void load_terrain_portraits() {}
void load_weapon_portraits() {}
