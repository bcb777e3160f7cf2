/*
 * Prices a rally by looking for the smallest morale addition that lifts the unit's CanAttackNum
 * result above a constant set by its class. AutoRallyUnit does not change the unit itself: it
 * posts an order on the bus, either at once with an addition of 0 or after the player has agreed
 * to the price left in gPendingMoraleCost.
 */
#include "rules/rally.h"

#include <cstdio>

#include "rules/debug_log.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/morale_checks.h"
#include "rules/order_bus.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"

double rally_constant(int unit)
{
    int cls = unit_class_of(unit);
    if (cls >= 4 && cls <= 6)
        return 0.9;
    if (cls >= 7 && cls <= 12)
        return 1.05;
    return 1.0;
}

int rally_level(int unit)
{
    double c = rally_constant(unit);
    int hex = unit_rec(unit)->hexnum;
    for (int k = 1; k <= 5; k++)
        if (CanAttackNum(unit, hex, -1, MC_KIND_RALLY, k) > c)
            return k;
    return 0;
}

int GetRallyCost(int unit)
{
    debug_trace_int("GetRallyCost for unit#", unit);
    debug_trace_double("rally constant is", rally_constant(unit));
    int k = rally_level(unit);
    if (k == 0)
        k = 5;
    // Whole-number division drops the fraction: 455 men at level 3 give 1365 / 10 = 136.
    return unit_rec(unit)->men * k / 10;
}

int AutoRallyUnit(int unit, int automatic)
{
    debug_trace_int("AutoRallyUnit for unit#", unit);
    double c = rally_constant(unit);
    debug_trace_double("rally constant is", c);
    const UnitDataRecord *u = unit_rec(unit);
    if (automatic) {
        if (CanAttackNum(unit, u->hexnum, -1, MC_KIND_RALLY, 0) > c) {
            post_order(build_rally_order(unit, 0, 1));
            return 1;
        }
        return 0;
    }
    int k = rally_level(unit);
    // 6 stands for no level being enough: level 5 is then priced, and an auto rally order is
    // posted in place of a rally order.
    if (k == 0)
        k = 6;
    // The unit's name comes from the scenario files: it fills the text as
    // data and the filled text is shown as data, never used as a format.
    char text[MESSAGE_TEXT_BUFFER];
    int cost;
    if (k == 6) {
        cost = round_nearest(u->men * 5 * 0.1);
        snprintf(text, sizeof text, message_text(204), u->name, cost);
    } else {
        cost = round_nearest(u->men * k * 0.1);
        snprintf(text, sizeof text, message_text(202), cost);
    }
    gPendingMoraleCost = cost;
    if (game_message(112, 3, 4, message_text(387), "%s", text) != 6)
        return 0;
    if (k == 6)
        post_order(build_auto_rally_order(unit, 5, 1));
    else
        post_order(build_rally_order(unit, k, 1));
    return 1;
}
