#include "data/battle_info.h"

BattleInfo gBattleInfo;
