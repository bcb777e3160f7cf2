// Stand-in declarations of the rest, dig-in and resupply rules until their
// own header lands: the button bars ask them.
#pragma once

// The supply pools of the two sides.
extern int gSupplyPoints[2];

// 1 when the unit may dig in, rest or fortify; the check forms show their
// own refusal, the plain forms only answer.
int check_can_dig_in(int unit);
int check_can_rest(int unit);
int check_engineers_can_fortify(int unit);
int can_dig_in(int unit);
int can_rest(int unit);
int engineers_can_fortify(int unit);
// Supply points that the code (1040 to 1044) costs the unit, or all
// eligible units of the side to move for unit -1.
int resupply_cost(int unit, int code);
