// Game state of the board model that its saved games carry.
#include "data/save_state_block.h"

int BufferMode = 901;
int ChargeUnit = -1;
char BattleDateText[36] = "July 4, 1863";
int CampaignNum;
int SelectedBattle;
int CurrentBattleOfCampaign;
int32_t gStateCarried[7];
