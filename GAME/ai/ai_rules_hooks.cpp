// What the computer opponent offers the rules while it plans and plays.
#include "ai/ai_rules_hooks.h"

#include "data/unit_tables.h"
#include "ai/ai_units.h"
#include "rules/hex_occupancy.h"
#include "screens/map_hex_services.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"

// Tells the rules whether the computer is playing, puts its status texts on the message bar, and
// tests whether a unit may enter a hex. The entry test checks the indexes before it reads any
// table, then the move cost, and last the stacking.
int is_ai_turn()
{
    return AutoPlay >= 1 ? 1 : 0;
}

void show_opponent_status_text(const char *text)
{
    if (hwndMessage && text)
        draw_message_bar_text(hwndMessage, text);
}

void show_opponent_status_text(int number)
{
    show_opponent_status_text(message_text(number));
}

int can_ai_unit_enter_hex(int unit, int hex)
{
    KAZ_ASSERT(unit >= 0 && "unit_num >= 0");
    KAZ_ASSERT(unit < gNumUnits && "unit_num < gNumUnits");
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits || hex < 0 || hex > 9999)
        return 0;
    const int32_t *w = ai_effect_words(unit, hex);
    if (!w || w[4] < 1)
        return 0;
    // A hex number is column * 100 + row, so 1207 is column 12, row 7.
    return CanStackUnitHere(hex / 100, hex % 100, &gUnitDataTable[unit], 0) ? 1 : 0;
}
