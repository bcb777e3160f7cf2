// Stand-in: the two panel-level operations that the computer opponent calls
// and that are not built yet, under their own names; ai_rules_standins.cpp
// holds them until the unit panels and the map click define them.
#pragma once
#include <windows.h>

#include "rules/combat_rules.h"
#include "rules/rest_dig_in.h"
#include "rules/retreat_rout.h"

// Attacks the hex with CurrentUnit: the attack checks, then the orders.
void post_attack_order(int target_hex);
void press_charge_button(HWND panel, int entry, int click_id, int check);
