// The computer opponent's global strategy per side; the loaders clear it.
#pragma once

constexpr int NAI_GLOBAL_NONE = 99999;

extern int gGlobalStrategy[2];          // 0 attack, 1 defend, NAI_GLOBAL_NONE unset
extern int gGlobalStrategyDefault[2];   // the scenario default, same values
