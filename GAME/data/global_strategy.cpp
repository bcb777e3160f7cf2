// The computer opponent's global strategy per side.
#include "data/global_strategy.h"

int gGlobalStrategy[2] = {NAI_GLOBAL_NONE, NAI_GLOBAL_NONE};
int gGlobalStrategyDefault[2] = {NAI_GLOBAL_NONE, NAI_GLOBAL_NONE};
