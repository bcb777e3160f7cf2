// Stand-ins until the computer opponent is built.
#include "ai/ai_rules_hooks.h"

#include "data/unit_tables.h"
#include "rules/hex_occupancy.h"
#include "shell/game_state.h"

int gAiTrialUnit = -1;
int gAiTrialMovePoints = -1;

int is_ai_turn()
{
    return AutoPlay ? 1 : 0;
}

void show_opponent_status_text(const char *) {}

int can_ai_unit_enter_hex(int unit, int hex)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits || hex < 0)
        return 0;
    return CanStackUnitHere(hex / 100, hex % 100, &gUnitDataTable[unit], 0);
}
