// Least form of the computer opponent: it makes no move yet.
#include "ai/ai_turn.h"

int do_ai_turn()
{
    return 0;
}

void free_ai_groups() {}
