// The animation of a unit's step from one hex to the next.
#pragma once

void animate_unit_move(int from_hex, int to_hex, int unit);
