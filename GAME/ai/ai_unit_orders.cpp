// Turning the group orders of the hex-world computer opponent into one
// queued order per unit.
#include <cstring>

#include "ai/ai_hexes.h"
#include "ai/ai_orders.h"
#include "ai/ai_strategy.h"
#include "ai/ai_units.h"
#include "data/kaz_init.h"
#include "data/turn_time.h"
#include "rules/hex_geometry.h"

// Adds one order for one unit, with the hex it stands in now beside the target. Orders that name
// no place, such as digging in or resting, pass -1 as target.
static void queue_for(int unit, int code, int target, int group)
{
    queue_ai_order(unit, 0, 0, ai_hex(unit), code, target, group);
}

// Sends each unit, in list order, at the nearest candidate enemy that has fewer than two attackers
// from this list. The candidates are looked up once, for the first unit, so the list has to hold
// units of one side. Example: of five units against two enemies, four fill both enemies and the
// fifth goes to the first candidate.
static void attack_assignment(const int32_t *list, int n, int group, int radius)
{
    const AiGroupRecord &g = ai_groups[group];
    int cands[MAX_AI_UNIT_CANDIDATES], taken[MAX_AI_UNIT_CANDIDATES] = {};
    int c = 0;
    // A group target outside 0 to 9999 is no hex number; the search is skipped, c stays 0 and the
    // units get g.th as it stands.
    if (n > 0 && g.th >= 0 && g.th <= 9999)
        c = enemy_units_near(list[0], g.th, radius, cands);
    for (int i = 0; i < n; i++) {
        int u = list[i];
        if (c == 0) {
            queue_for(u, AI_ORD_FIGHT, g.th, group);
            continue;
        }
        int best = -1, best_d = 0;
        for (int k = 0; k < c; k++) {
            if (taken[k] >= 2)
                continue;
            int d = hex_distance(ai_hex(u), ai_hex(cands[k]));
            // The strict comparison keeps the earlier candidate when two are equally far.
            if (best < 0 || d < best_d) {
                best = k;
                best_d = d;
            }
        }
        // All candidates have their two attackers, so the surplus joins the first one instead of
        // going without an order.
        if (best < 0)
            best = 0;
        taken[best]++;
        queue_for(u, AI_ORD_FIGHT, ai_hex(cands[best]), group);
    }
}

// Spreads the units over free hexes around g.th, one to a hex. Earlier units in the list choose
// first and later ones score only what is left, so the list order matters. With fall_back set, a
// unit's own hex is passed over in the scoring.
static void defence_assignment(const int32_t *list, int n, int group, bool fall_back)
{
    const AiGroupRecord &g = ai_groups[group];
    static int cands[MAX_AI_HEXES];
    static uint8_t taken[MAX_AI_HEXES];
    int c = 0;
    if (n > 0 && g.th >= 0 && g.th <= 9999)
        c = free_hexes_within(list[0], g.th, 3, cands);
    // The static buffer still holds the marks of the previous call, which would block hexes for
    // this group.
    memset(taken, 0, sizeof taken);
    for (int i = 0; i < n; i++) {
        int u = list[i];
        if (c == 0) {
            queue_for(u, AI_ORD_DEFEND, g.th, group);
            continue;
        }
        bool engineer = ai_class(u) == 2;
        int best = -1, best_v = 0;
        for (int k = 0; k < c; k++) {
            if (taken[k] || (fall_back && cands[k] == ai_hex(u)))
                continue;
            int v = engineer ? engineering_score(u, cands[k]) : defensive_score(u, cands[k]);
            // best < 0 marks that nothing is chosen yet, so even a negative score can win.
            if (best < 0 || v > best_v) {
                best = k;
                best_v = v;
            }
        }
        // More units than hexes: the surplus units all get the first candidate, which is not
        // marked again.
        if (best < 0) {
            queue_for(u, AI_ORD_DEFEND, cands[0], group);
            continue;
        }
        taken[best] = 1;
        queue_for(u, AI_ORD_DEFEND, cands[best], group);
    }
}

// Sends raiders to victory hexes the side does not own, at most two to a hex, by highest
// raid_score. Without such a hex they attack enemies around the group target, and failing that
// head for the middle of the enemy's units.
static void raid_assignment(const int32_t *list, int n, int group)
{
    if (n <= 0)
        return;
    const AiGroupRecord &g = ai_groups[group];
    int side = ai_side(list[0]);
    static int cands[MAX_AI_HEXES];
    static uint8_t taken[MAX_AI_HEXES];
    int c = 0;
    for (int x = 0; x < gMapDesc.xsize && x < WORLD_COLS; x++)
        for (int y = 0; y < gMapDesc.ysize && y < WORLD_ROWS && c < MAX_AI_HEXES; y++) {
            const WorldHexCell &cell = gWorld[x][y];
            // Points for either side make a hex a goal, but a supply source of either side rules
            // it out.
            if (is_valid_hex(x, y) && (cell.vp_value[0] > 0 || cell.vp_value[1] > 0) && !cell.supply_source[0] &&
                !cell.supply_source[1] && cell.owner_side != side)
                cands[c++] = x * 100 + y;
        }
    if (c == 0) {
        int enemies[MAX_AI_UNIT_CANDIDATES];
        int e = g.th >= 0 && g.th <= 9999 ? enemy_units_near(list[0], g.th, 10, enemies) : 0;
        if (e > 0) {
            attack_assignment(list, n, group, 10);
            return;
        }
        // The centre of every enemy unit on the map.
        long sx = 0, sy = 0, m = 0;
        for (int u = 0; u < gNumUnits; u++)
            if (ai_on_map(u) && ai_side(u) != side) {
                sx += ai_hex(u) / 100;
                sy += ai_hex(u) % 100;
                m++;
            }
        // Columns and rows are averaged apart: enemies in hexes 1010 and 1420 give column 12, row
        // 15. With no enemy on the map m is 0, and g.th is used without dividing.
        int centre = m ? arr_to_hexnum(round_nearest((double)sx / m), round_nearest((double)sy / m)) : g.th;
        for (int i = 0; i < n; i++)
            queue_for(list[i], AI_ORD_FIGHT, centre, group);
        return;
    }
    memset(taken, 0, sizeof taken);
    for (int i = 0; i < n; i++) {
        int u = list[i];
        int best = -1, best_v = 0;
        for (int k = 0; k < c; k++) {
            if (taken[k] >= 2)
                continue;
            int v = raid_score(u, cands[k]);
            if (best < 0 || v > best_v) {
                best = k;
                best_v = v;
            }
        }
        if (best < 0)
            best = 0;
        taken[best]++;
        queue_for(u, AI_ORD_MOVE_UNIT, cands[best], group);
    }
}

// A slot outside the table gives 0, which triggers none of the time overrides in list_orders.
static int time_of_day_kind()
{
    if (TimeOfDaySlot < 0 || TimeOfDaySlot >= gNumTurnSlots || TimeOfDaySlot >= MAX_TURN_SLOTS)
        return 0;
    return gTurnTimeTable[TimeOfDaySlot].time_class;
}

// Turns one list of a group into unit orders. Units off the map are dropped first, then the order
// number is settled in two steps, by group kind and then by time of day, before the switch queues
// it. An order number without a case queues nothing.
static void list_orders(int group, const int32_t *in, int count, int order)
{
    AiGroupRecord &g = ai_groups[group];
    int32_t list[AI_GROUP_LIST_ROOM];
    int n = 0;
    for (int i = 0; i < count && i < AI_GROUP_LIST_ROOM; i++)
        if (ai_on_map(in[i]))
            list[n++] = in[i];
    if (n == 0)
        return;
    int side = ai_side(list[0]);
    // The group's kind replaces the order it was given, except for order 5. A support group told 8
    // thus attacks with 6, but told 5 it still rests or digs in.
    if (order != 5) {
        switch (g.kind) {
        case AI_KIND_SUPPORT: order = 6; break;
        case AI_KIND_RAID: order = 12; break;
        case AI_KIND_COMMAND:
        case AI_KIND_ENGINEER: order = 11; break;
        case AI_KIND_SUPPLY: order = 13; break;
        default: break;
        }
    }
    int tod = time_of_day_kind();
    // Tested after the kind so that it wins over it: time class 1 turns any order into 5, classes
    // 2 and 3 do so only under global strategy 1. The side check guards the two-sided strategy
    // table.
    if (tod == 1 || ((tod == 2 || tod == 3) && side >= 0 && side < 2 && gGlobalStrategy[side] == 1))
        order = 5;
    switch (order) {
    case 1:
        for (int i = 0; i < n; i++)
            queue_for(list[i], AI_ORD_DO_NOTHING, 505, group);
        break;
    case 2:
        for (int i = 0; i < n; i++)
            if (enemy_near_unit(list[i]))
                queue_for(list[i], AI_ORD_DIG_IN, -1, group);
            else
                queue_for(list[i], AI_ORD_GET_IN_LINE, 505, group);
        break;
    case 3:
        for (int i = 0; i < n; i++)
            if (enemy_near_unit(list[i]))
                queue_for(list[i], AI_ORD_DIG_IN, -1, group);
            else
                queue_for(list[i], AI_ORD_GOTO_HIGH_POINT, g.th, group);
        break;
    case 4:
        for (int i = 0; i < n; i++)
            queue_for(list[i], AI_ORD_DIG_IN, -1, group);
        break;
    case 5:
        for (int i = 0; i < n; i++)
            queue_for(list[i], enemy_near_unit(list[i]) ? AI_ORD_DIG_IN : AI_ORD_REST_UNIT, -1, group);
        break;
    case 6:
    case 14:
        attack_assignment(list, n, group, 3);
        break;
    case 7:
        for (int i = 0; i < n; i++)
            if (enemy_near_unit(list[i]))
                queue_for(list[i], AI_ORD_DIG_IN, -1, group);
            else
                queue_for(list[i], AI_ORD_GET_IN_GROUP, g.eh, group);
        break;
    case 8:
        defence_assignment(list, n, group, false);
        break;
    case 9:
        for (int i = 0; i < n; i++)
            queue_for(list[i], AI_ORD_DEFEND_IN_PLACE, defend_in_place_hex(list[i]), group);
        break;
    case 10:
        defence_assignment(list, n, group, true);
        break;
    case 11:
        // Command groups get a position worked out per unit; other groups with order 11, engineers
        // among them, share out hexes as in order 8.
        if (g.kind == AI_KIND_COMMAND) {
            for (int i = 0; i < n; i++)
                queue_for(list[i], AI_ORD_MOVE_UNIT, command_position(list[i], group), group);
        } else {
            defence_assignment(list, n, group, false);
        }
        break;
    case 12:
        raid_assignment(list, n, group);
        break;
    case 13:
        for (int i = 0; i < n; i++)
            queue_for(list[i], AI_ORD_MOVE_UNIT, g.th, group);
        break;
    default:
        break;
    }
}

// The third list has no order of its own and enters as an attack, 6, which list_orders may still
// replace by kind or time of day.
static void group_unit_orders(int group)
{
    AiGroupRecord &g = ai_groups[group];
    list_orders(group, g.luig, g.nouig, g.go);
    list_orders(group, g.lung, g.nouno, g.ngo);
    list_orders(group, g.lucg, g.noucg, 6);
}

void units_to_ai_orders()
{
    if (!ai_groups)
        return;
    // Two passes put the orders of support groups into the queue ahead of the others. Both start
    // at 1, so group 0 gets no orders.
    for (int g = 1; g < MAX_AI_GROUPS; g++)
        if (ai_groups[g].active && ai_groups[g].kind == AI_KIND_SUPPORT)
            group_unit_orders(g);
    for (int g = 1; g < MAX_AI_GROUPS; g++)
        if (ai_groups[g].active && ai_groups[g].kind != AI_KIND_SUPPORT)
            group_unit_orders(g);
}
