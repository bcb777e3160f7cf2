#include "shell/unit_animation.h"

// Stand-in until the move animation is built: the step is not drawn.
void animate_unit_move(int, int, int) {}
