// The terrain-modifier pictures at both zoom levels, by day or by night.
#pragma once
#include <cstdint>

#include "editor/editor_services.h"   // load_terrain_mod_pictures

// Modifier k: column k div 8, row k mod 8 (70 by 60, half 35 by 30).
void cut_terrain_mod_pictures(const uint8_t *full, const uint8_t *half);
