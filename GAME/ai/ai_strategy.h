// The hex-world computer opponent's planning: the global strategy per side,
// the groups of units under one commander, their orders and targets, and
// the unit orders made from them.
#pragma once
#include "ai/ai_orders.h"   // reset_ai_groups, called by the loaders
#include "data/global_strategy.h"   // gGlobalStrategy, gGlobalStrategyDefault

void CalculateGlobalStrategy(int side);
// New groups of the listed units that are in no group.
void form_ai_groups(int count, const int *units);
// The first sort after grouping (1) or the second at the end (2).
void sort_ai_groups(int pass);
void AssignGroupOrders(int group);
void set_defensive_variants(int group);
void set_attack_target(int group);
void units_to_ai_orders();

// The battle's length in turns from the scenario's dates (at least 1).
int ai_battle_length();
// A number 0 to 99 from the runtime generator.
int ai_percent_roll();
