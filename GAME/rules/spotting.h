// Which enemy units each side sees under limited visibility.
#pragma once
#include "rules/rules_services.h"

void update_all_spotting();
// 1 when the unit newly spots an enemy from its hex.
int spot_from_unit(int unit);
// Whether the other side sees the unit.
void update_unit_spotted(int unit);
// The unit's spotting range, halved while it is routed.
int unit_spot_range(int unit);
