// What the layers below the rules ask of them.
#pragma once

// Who may be seen under the fog of war (the shell's map drawing and mouse).
int unit_is_visible(int unit);

// The cycle list of the side to move, rebuilt when a saved game is loaded.
void build_unit_cycle_list(int side);
