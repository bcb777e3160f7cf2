/*
 * Defines the single shared set of battle tallies, zero at start.
 */
#include "data/battle_stats.h"

BattleStats gBattleStats;
