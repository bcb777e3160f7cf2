#include "data/battle_info.h"

#include "shell/game_state.h"

BattleInfo gBattleInfo;

// The pools the rules spend and award are the battle information's own pairs,
// so that loading and saving a battle carries them.
int (&gArmyMoralePoints)[2] = gBattleInfo.morale;
int (&gVictoryPoints)[2] = gBattleInfo.VP;
