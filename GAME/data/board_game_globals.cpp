// Game state that board saved games carry and that no other module holds yet.
#include "data/save_state_block.h"

int BufferMode = 901;
int ChargeUnit = -1;
char BattleDateText[36] = "July 4, 1863";
int CampaignNum;
int SelectedBattle;
int CurrentBattleOfCampaign;
int32_t gStateCarried[7];
