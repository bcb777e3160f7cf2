// Enemy units that block a step and the zones they exert.
#pragma once
#include "rules/rules_services.h"

// 1 when a visible enemy there exerts a zone: a unit of the hex has a zone
// type and stands in line (or has only one formation).
int hex_exerts_zone(int side, int x, int y);
// Between these (nested as they like) the map's units stand still, so the
// answers of the zone tests are kept per hex; a flood opens one.
void begin_zone_memo();
void end_zone_memo();
