// The computer opponent's preferences, read from "aiprefs.txt".
#pragma once

extern float gGlobalAttackThreshold;
extern int gGlobalChangeChance;             // percent
extern int gHqOrderFromGlobalChangeChance;  // percent
extern int gGroupOrderFromHqChangeChance;   // percent
extern int gDefensiveVpWeight;
extern int gDefensiveMoraleWeight;

// Reads "aiprefs.txt" from the working folder; a value the file does not
// set keeps what it held.
void read_aiprefs();
