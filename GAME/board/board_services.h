// What the layers below the board model ask of it.
#pragma once

// Who may be seen on the board under the fog of war (the shell's map
// drawing, move animation and mouse).
int unit_is_visible_board(int unit);
