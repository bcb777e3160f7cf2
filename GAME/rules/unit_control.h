// Whether the computer opponent plays a unit.
#pragma once

// 1 when the computer plays the unit's side, else 0.
int is_unit_computer_controlled(int unit);
