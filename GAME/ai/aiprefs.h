// The computer opponent's preferences, read from "aiprefs.txt".
#pragma once
#include "ai/ai_services.h"   // read_aiprefs

extern float gGlobalAttackThreshold;
extern int gGlobalChangeChance;             // percent
extern int gHqOrderFromGlobalChangeChance;  // percent
extern int gGroupOrderFromHqChangeChance;   // percent
extern int gDefensiveVpWeight;
extern int gDefensiveMoraleWeight;
