// Stand-in until the computer opponent's phase start is built: nothing is
// prepared; its steps run from the idle loop as before.
#include "ai/ai_turn_start.h"

void start_ai_turn() {}
