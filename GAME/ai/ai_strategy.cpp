// Least form until the hex-world opponent plans: the values the loaders reset.
#include "ai/ai_strategy.h"

int gGlobalStrategy[2] = {NAI_GLOBAL_NONE, NAI_GLOBAL_NONE};
int gGlobalStrategyDefault[2] = {NAI_GLOBAL_NONE, NAI_GLOBAL_NONE};

void reset_ai_groups() {}
