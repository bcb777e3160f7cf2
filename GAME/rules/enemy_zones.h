// Enemy units that block a step and the zones they exert.
#pragma once
#include "rules/rules_services.h"

// 1 when a visible enemy there exerts a zone: a unit of the hex has a zone
// type and stands in line (or has only one formation).
int hex_exerts_zone(int side, int x, int y);
