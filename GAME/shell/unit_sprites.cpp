#include "shell/unit_sprites.h"

// Stand-ins until the unit pictures are built.
void load_unit_sprites() {}
void compute_unit_size_references() {}
