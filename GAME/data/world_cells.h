// Fresh values of the world grid's cells and the seven-way tile pattern.
#pragma once

// Every cell of the 100 by 100 grid gets its fresh values; all terrain
// modifiers become 0.
void init_world_cells();
// Every cell's variant from the seven-way pattern (no two neighbours share one).
void assign_hex_variant_numbers();
// Entry of the seven-way pattern for (column, row): one of 1, 5, 3, 4, 7, 6, 2.
int seven_way_tile(int column, int row);
