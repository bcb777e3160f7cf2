// Rallying a unit that has retreated or routed, for army morale points.
#pragma once

double rally_constant(int unit);
// The smallest morale addition 1..5 that lifts the unit above its rally
// constant, or 0 when none does.
int rally_level(int unit);
int GetRallyCost(int unit);
// automatic: no question; else the player is asked. 1 when an order was posted.
int AutoRallyUnit(int unit, int automatic);
