// What the computer opponent calls of the rules and of the screens' own
// attack and charge operations (the same ones a player's clicks use).
#pragma once
#include <windows.h>

#include "rules/combat_rules.h"
#include "rules/rest_dig_in.h"
#include "rules/retreat_rout.h"
#include "screens/map_clicks.h"
#include "screens/unit_panels.h"
