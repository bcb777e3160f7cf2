// What the move animation asks of the movement rules on the hex-world
// model: the moving unit's picture at a pixel position, and the redraw of
// the hexes around the start of a step without it (listed with the rules'
// services, since the shell calls them).
#pragma once
#include "rules/rules_services.h"
