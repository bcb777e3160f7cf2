// The computer opponent's global strategy per side and its companion pair.
#pragma once

constexpr int NAI_GLOBAL_NONE = 99999;

extern int gGlobalStrategy[2];          // 0 attack, 1 defend, NAI_GLOBAL_NONE unset
extern int gGlobalStrategyDefault[2];   // the scenario default, same values

// Clears both sides' group tables (none are kept yet).
void reset_ai_groups();
