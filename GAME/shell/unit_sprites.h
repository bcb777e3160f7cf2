// The unit pictures and the reference strength of each unit class.
#pragma once

void load_unit_sprites();
void compute_unit_size_references();
