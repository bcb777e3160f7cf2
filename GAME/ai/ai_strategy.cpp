// Global strategy, group forming, group orders and targets of the hex-world
// computer opponent.
#include "ai/ai_strategy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/ai_hexes.h"
#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_units.h"
#include "ai/aiprefs.h"
#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/scenario_loading.h"
#include "rules/commanders.h"
#include "rules/hex_geometry.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/random.h"

// The planner's own copy of the strategy: the loaders clear the shared
// values, but a game loaded after turn 1 goes on with the strategy last
// chosen (attack when none was chosen since the program started).
static int s_kept_strategy[2] = {0, 0};

// Callers test roll < chance, so a chance of 25 stands for about one case in four and a chance of
// 100 or more always succeeds.
int ai_percent_roll()
{
    return rt_rand() % 100;
}

// The result is at least 1, so AssignGroupOrders can divide by it even when both dates fall on the
// same turn.
int ai_battle_length()
{
    int n = date_to_turn(gBattleInfo.first_date, gBattleInfo.last_date);
    return n < 1 ? 1 : n;
}

static void show_trace_line(const char *text)
{
    write_ai_log(LOG_AI_TRACE, "%s", text);
    if (command_line_no_wibra_log)
        game_message(102, 2, 0, "", "%s", text);
}

// Chooses attack (0) or defence (1) for one side. It sets a default from the original victory
// points, works out three ratios of own to other strength, and then settles the strategy: before
// turn 2 the default is taken over, later the standing strategy is kept unless the ratios and a
// roll change it. AssignGroupOrders passes the result down to the groups.
void CalculateGlobalStrategy(int side)
{
    if (side < 0 || side > 1)
        return;
    int other = 1 - side;
    int def = NAI_GLOBAL_NONE;
    // A side that started with victory points defends by default. A side that started with none
    // attacks if the other had some. If neither had any there is no default and the ratios decide.
    if (OrigVictoryPoints[side] >= 1)
        def = 1;
    else if (OrigVictoryPoints[other] > 0)
        def = 0;
    gGlobalStrategyDefault[side] = def;
    write_ai_log(LOG_AI_TRACE, "Start of Calculate Global Strategy");

    // A zero divisor gives 1000.0, which reads as a large lead in the tests below, even when both
    // sides have 0. The other two ratios do the same.
    double vp_ratio = gVictoryPoints[other] != 0 ? (double)gVictoryPoints[side] / gVictoryPoints[other] : 1000.0;
    write_ai_log(LOG_AI_TRACE, "vp_ratio=%g", vp_ratio);
    long own_vp = 0, other_vp = 0;
    for (int x = 0; x < gMapDesc.xsize && x < WORLD_COLS; x++)
        for (int y = 0; y < gMapDesc.ysize && y < WORLD_ROWS; y++) {
            // A hex counts for the side that owns it, at the value it has for that side.
            const WorldHexCell &c = gWorld[x][y];
            if (c.owner_side == side)
                own_vp += c.vp_value[side];
            else if (c.owner_side == other)
                other_vp += c.vp_value[other];
        }
    double vp_hex_ratio = other_vp != 0 ? (double)own_vp / other_vp : 1000.0;
    write_ai_log(LOG_AI_TRACE, "vp_hex_ratio=%g", vp_hex_ratio);
    long own_men = 0, other_men = 0;
    // Men are summed over the whole unit table, whether or not a unit is on the map.
    for (int u = 0; u < gNumUnits; u++) {
        if (gUnitDataTable[u].side == side)
            own_men += gUnitDataTable[u].men;
        else if (gUnitDataTable[u].side == other)
            other_men += gUnitDataTable[u].men;
    }
    double men_ratio = other_men != 0 ? (double)own_men / other_men : 1000.0;
    write_ai_log(LOG_AI_TRACE, "men_ratio=%g", men_ratio);

    double threshold = gGlobalAttackThreshold;
    // s is a reference, so each assignment below changes gGlobalStrategy directly.
    int &s = gGlobalStrategy[side];
    if (CurrentTurn < 2)
        s = def;
    else if (s == NAI_GLOBAL_NONE)
        s = s_kept_strategy[side];
    if (s == NAI_GLOBAL_NONE) {
        if (def == 1 && (men_ratio > 1.2 * threshold || vp_ratio < 1.0))
            s = 0;
        else if (def == 0 && men_ratio < threshold && vp_ratio > 1.0)
            s = 1;
        if (s == NAI_GLOBAL_NONE)
            s = (men_ratio >= threshold || vp_hex_ratio <= 1.0) ? 0 : 1;
    } else if (CurrentTurn >= 2) {
        // With a threshold of 1.5, a side that defends by default becomes a candidate for attack
        // above 1.8 men to one, or when it is behind on victory points. A side that attacks by
        // default turns to defence only if it is both below 1.5 and ahead on points.
        int candidate;
        if (def == 1)
            candidate = (men_ratio > 1.2 * threshold || vp_ratio < 1.0) ? 0 : s;
        else if (def == 0)
            candidate = (men_ratio < threshold && vp_ratio > 1.0) ? 1 : s;
        else
            candidate = (men_ratio >= threshold || vp_hex_ratio <= 1.0) ? 0 : 1;
        // The roll is made only when the candidate differs from the standing strategy, so an
        // unchanged plan uses up no random number.
        if (candidate != s && ai_percent_roll() < gGlobalChangeChance)
            s = candidate;
    }
    if (command_line_no_wibra_log)
        game_message(102, 2, 0, "", "%s", s == 0 ? "AI Strategy will be Attack" : "AI Strategy will be Defend");
    write_ai_log(LOG_AI_TRACE, "strategy chosen=%d", s);
    KAZ_ASSERT(s != NAI_GLOBAL_NONE && "gGlobalStrategy[side]!=NAI_GLOBAL_NONE");
    if (s != NAI_GLOBAL_NONE)
        s_kept_strategy[side] = s;
}

// Units with equal keys are gathered into one group by form_ai_groups. The senior commander's
// organisation is used when there is no immediate commander.
static int commander_key(int unit)
{
    int k = get_immediate_commander_org_id(unit);
    if (k == NO_NOTHING)
        k = get_senior_commander_org_id(unit);
    return k;
}

// The organisation-level test of the command kind.
static bool command_composition(int unit)
{
    if (!ai_unit_index(unit) || !gOrgTable)
        return false;
    int o = gUnitDataTable[unit].org_addr;
    if (o < 0 || o >= gNumOrgs)
        return false;
    int level = gOrgTable[o].org_level;
    return (gBattleInfo.level == 3 && level == 1) || (gBattleInfo.level == 2 && level == 0);
}

static int hex_world_group_kind(const AiGroupRecord &g)
{
    int kind = AI_KIND_COMBAT;
    int n = g.nouig;
    if (n <= 0)
        return kind;
    int ranged = 0, raid = 0, supply = 0, engineers = 0;
    for (int i = 0; i < n; i++) {
        int u = g.luig[i];
        if (!ai_unit_index(u))
            continue;
        int c = ai_class(u);
        ranged += ai_range(u) >= 2;
        raid += c == 3 || c == 5 || c == 6;
        supply += c == 11 || c == 12;
        engineers += c == 2;
    }
    // Later tests overrule earlier ones, so their order is the ranking, with engineers highest.
    // For the command kind only the first unit is looked at, and one ranged or supply unit is
    // enough for its kind, but raid and engineer classes need more than half of the list: 3 of 5
    // qualify (6 > 5), 2 of 4 do not (4 > 4 fails).
    if (command_composition(g.luig[0]))
        kind = AI_KIND_COMMAND;
    if (ranged > 0)
        kind = AI_KIND_RANGED;
    if (raid * 2 > n)
        kind = AI_KIND_RAID;
    if (supply > 0)
        kind = AI_KIND_SUPPLY;
    if (engineers * 2 > n)
        kind = AI_KIND_ENGINEER;
    return kind;
}

// The first unit not yet taken opens a group in the next inactive slot and draws in the later
// units with the same commander key. Active groups are left as they are, and when the slots run
// out the remaining units stay ungrouped.
void form_ai_groups(int count, const int *units)
{
    if (!ai_groups || count <= 0)
        return;
    static uint8_t taken[AI_UNGROUPED_ROOM];
    // taken has one entry for each of at most AI_UNGROUPED_ROOM units, so a longer list is cut
    // here.
    if (count > AI_UNGROUPED_ROOM)
        count = AI_UNGROUPED_ROOM;
    memset(taken, 0, sizeof taken);
    int next = 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        while (next < count && taken[next])
            next++;
        if (next >= count)
            break;
        AiGroupRecord &r = ai_groups[g];
        if (r.active)
            continue;
        int32_t reserved = r.reserved;
        memset(&r, 0, sizeof r);
        r.reserved = reserved;
        int key = commander_key(units[next]);
        for (int i = next; i < count; i++) {
            if (taken[i] || commander_key(units[i]) != key)
                continue;
            // A full list leaves the rest of the command ungrouped this phase.
            if (r.nouig < AI_GROUP_LIST_ROOM)
                r.luig[r.nouig++] = units[i];
            // Set even when the list was full; otherwise the leftover units would open a second
            // group under the same commander. Of 40 units with one key, 35 are listed and 5 are
            // passed over.
            taken[i] = 1;
        }
        r.go = NO_NOTHING;
        r.ngo = NO_NOTHING;
        r.active = 1;
        r.oatt = 1;
        r.th = -1;
        r.target_unit = -1;
        // Reads luig and nouig, so it has to follow the filling of the list.
        r.kind = hex_world_group_kind(r);
    }
}

static bool has_ranged_unit(const AiGroupRecord &g)
{
    for (int i = 0; i < g.nouig; i++)
        if (ai_unit_index(g.luig[i]) && ai_range(g.luig[i]) >= 2)
            return true;
    return false;
}

// Negative when a goes before b.
static int compare_groups(const AiGroupRecord &a, const AiGroupRecord &b, int pass)
{
    // Slots as the reset leaves them have go 1, so group 0 and unused slots come ahead of newly
    // formed groups, whose go starts at NO_NOTHING.
    bool a1 = a.go == 1, b1 = b.go == 1;
    if (a1 != b1)
        return a1 ? -1 : 1;
    bool au = a.nouig > 0, bu = b.nouig > 0;
    if (au != bu)
        return au ? -1 : 1;
    bool ac = a.nouig > 0 && command_composition(a.luig[0]);
    bool bc = b.nouig > 0 && command_composition(b.luig[0]);
    // Pass 1 puts command groups ahead of the others, any other pass puts them behind: with ac
    // true and pass 1 the comparison holds and a goes first.
    if (ac != bc)
        return (ac == (pass == 1)) ? -1 : 1;
    bool ar = has_ranged_unit(a), br = has_ranged_unit(b);
    if (ar != br)
        return ar ? -1 : 1;
    return 0;
}

static void sort_unit_list(AiGroupRecord &g)
{
    // Without a target hex there is no distance to sort by, so the list keeps its order.
    if (g.nouig <= 1 || g.th < 0 || g.th == NO_NOTHING)
        return;
    int keys[AI_GROUP_LIST_ROOM];
    int order[AI_GROUP_LIST_ROOM];
    for (int i = 0; i < g.nouig; i++) {
        int u = g.luig[i];
        order[i] = i;
        // The large key sends invalid unit numbers to the end. A ranged unit that already sees
        // enemies gets key 0, ahead of units still some hexes from the target.
        if (!ai_unit_index(u))
            keys[i] = 1 << 30;
        else if (ai_range(u) >= 2 && ranged_unit_sees_enemies(u) > 0)
            keys[i] = 0;
        else
            keys[i] = hex_distance(ai_hex(u), g.th);
    }
    std::stable_sort(order, order + g.nouig, [&](int a, int b) { return keys[a] < keys[b]; });
    int32_t sorted[AI_GROUP_LIST_ROOM];
    for (int i = 0; i < g.nouig; i++)
        sorted[i] = g.luig[order[i]];
    memcpy(g.luig, sorted, sizeof(int32_t) * g.nouig);
}

// Moves whole records, so a group number taken before the call, such as ptr_to_group in a queued
// order, may denote another group afterwards. Equal groups keep their relative order because the
// sort is stable.
void sort_ai_groups(int pass)
{
    if (!ai_groups)
        return;
    // The comparison reads this copy, and ai_groups is overwritten from it once the order is
    // settled.
    static AiGroupRecord copy[MAX_AI_GROUPS];
    int order[MAX_AI_GROUPS];
    for (int i = 0; i < MAX_AI_GROUPS; i++) {
        order[i] = i;
        copy[i] = ai_groups[i];
    }
    std::stable_sort(order, order + MAX_AI_GROUPS,
                     [&](int a, int b) { return compare_groups(copy[a], copy[b], pass) < 0; });
    for (int i = 0; i < MAX_AI_GROUPS; i++)
        ai_groups[i] = copy[order[i]];
    for (int g = 1; g < MAX_AI_GROUPS; g++)
        if (ai_groups[g].active)
            sort_unit_list(ai_groups[g]);
}

static const char *first_unit_name(const AiGroupRecord &g)
{
    return g.nouig > 0 && ai_unit_index(g.luig[0]) ? gUnitDataTable[g.luig[0]].name : "";
}

static void group_line(int group, const char *what)
{
    char text[200];
    snprintf(text, sizeof text, "AI group %d (%s) %s", group, first_unit_name(ai_groups[group]), what);
    show_trace_line(text);
}

static bool enemy_on_map(int side)
{
    for (int u = 0; u < gNumUnits; u++)
        if (ai_on_map(u) && ai_side(u) != side)
            return true;
    return false;
}

// Finds the active group whose first list holds the senior commander of this group's first unit. 0
// means there is no such commander or he is in no group; the result can also be the group itself.
static int hq_group(int group)
{
    const AiGroupRecord &g = ai_groups[group];
    if (g.nouig <= 0)
        return 0;
    int s = get_senior_commander_unit(g.luig[0]);
    if (!ai_unit_index(s))
        return 0;
    for (int k = 1; k < MAX_AI_GROUPS; k++) {
        const AiGroupRecord &r = ai_groups[k];
        if (!r.active)
            continue;
        for (int i = 0; i < r.nouig; i++)
            if (r.luig[i] == s)
                return k;
    }
    return 0;
}

// Settles the order of one group in stages, later ones overruling earlier ones: no enemy on the
// map gives 5, a long wait may turn 8 into 14, then the HQ group or the global strategy has its
// say, and low morale forces 8. The HQ group's order is read as it stands, so that group should be
// handled before those under it.
void AssignGroupOrders(int group)
{
    if (!ai_groups || group < 1 || group >= MAX_AI_GROUPS)
        return;
    AiGroupRecord &g = ai_groups[group];
    if (g.nouig <= 0 || !ai_unit_index(g.luig[0]))
        return;
    write_ai_log(LOG_AI_TRACE, "AssignGroupOrders for group %d", group);
    int first = g.luig[0];
    int side = ai_side(first);
    // 9 and 10 are the variants set_defensive_variants makes out of 8. Going back to 8 lets them
    // be judged afresh each time.
    if (g.go == 9 || g.go == 10)
        g.go = 8;
    if (!enemy_on_map(side)) {
        g.go = 5;
        return;
    }
    int centre = group_centre(group);
    // An empty centre is no hex to measure from, so it counts as having no enemies nearby.
    int nearby = centre == NO_NOTHING ? 0 : count_enemy_hexes_in_radius(first, centre, 8);
    if (g.go == 14) {
        if (engagement_ratio(g.luig, g.nouig) > 0.3 && nearby >= 5) {
            // Clearing the order makes the HQ or strategy stage below assign a new one in this
            // same call, without a roll.
            g.go = NO_NOTHING;
            group_line(group, "is no longer attacking because it engaged");
        }
    } else if (g.go == 8) {
        // The chance grows with the share of the battle that has passed: turn 10 of 40 gives 25.
        // On success the return keeps the later stages, the morale test included, from replacing
        // 14 in this call.
        int p = round_nearest((double)CurrentTurn / ai_battle_length() * 100.0);
        if (ai_percent_roll() < p && nearby <= 5) {
            g.go = 14;
            group_line(group, "is attacking because it's been sitting around too long");
            return;
        }
    }
    int hq = hq_group(group);
    // A group that holds its own senior commander has no HQ group above it.
    if (hq == group)
        hq = 0;
    int strategy = side >= 0 && side < 2 ? gGlobalStrategy[side] : 0;
    if (hq == 0) {
        int wanted = strategy == 1 ? 8 : 6;
        // A group without an order takes the wanted one at once. A differing order gives way only
        // on a roll, so groups do not all turn around in the turn the strategy changes.
        if (g.go == NO_NOTHING) {
            g.go = wanted;
        } else if (g.go != wanted && ai_percent_roll() < gHqOrderFromGlobalChangeChance) {
            g.go = wanted;
            write_ai_log(LOG_AI_TRACE, "Group order changed because of global to %d", g.go);
        }
    } else if (ai_groups[hq].go != g.go) {
        if (g.go == NO_NOTHING || ai_percent_roll() < gGroupOrderFromHqChangeChance) {
            g.go = ai_groups[hq].go;
            write_ai_log(LOG_AI_TRACE, "Group order changed because of HQ to %d", g.go);
        }
    }
    // Tested last so that average morale below 50 overrules what the HQ or the strategy ordered;
    // command groups are exempt.
    if (g.kind != AI_KIND_COMMAND && average_morale(group) < 50)
        g.go = 8;
    if (g.go == 8)
        group_line(group, "is defending");
    else if (g.go == 6)
        group_line(group, "is attacking");
    write_ai_log(LOG_AI_TRACE, "Group order is now %d", g.go);
}

// Runs after AssignGroupOrders. It refines order 8 into 9 or 10 and then gives supply and engineer
// groups targets of their own, whatever their order, except that order 5 is left alone.
void set_defensive_variants(int group)
{
    if (!ai_groups || group < 1 || group >= MAX_AI_GROUPS)
        return;
    AiGroupRecord &g = ai_groups[group];
    if (g.nouig <= 0 || g.go == 5 || !ai_unit_index(g.luig[0]))
        return;
    int first = g.luig[0];
    if (g.go == 8) {
        g.th = defence_target(group);
        // The group stays put when the ground around the target scores lower than its present
        // positions: an average of 40 there against 55 here gives order 9.
        if (area_defensive_average(first, g.th, 3) < group_defensive_average(g.luig, g.nouig)) {
            g.go = 9;
            group_line(group, "is now defending in place");
        }
        double engaged = engagement_ratio(g.luig, g.nouig);
        // Tested after the stay-in-place case, so a group that meets both ends with 10 and the
        // retreat point as its target. Being engaged is not enough by itself; the adjacent enemies
        // must also have more fire power on average, unless morale is already below 50.
        if ((engaged > 1.0 && average_fire_power(g.luig, g.nouig) < adjacent_enemy_fire_power(g.luig, g.nouig)) ||
            average_morale(group) < 50) {
            g.th = retreat_point(group, 3);
            g.eh = g.th;
            g.go = 10;
            group_line(group, "is now defending and falling back");
        }
    }
    if (g.kind == AI_KIND_SUPPLY) {
        g.go = 13;
        // The side's supply hex is preferred and the best firing hex is the second choice. If
        // neither exists, th and eh keep their values.
        int h = side_supply_hex(first);
        if (h == NO_NOTHING)
            h = best_firing_hex(first);
        if (h != NO_NOTHING)
            g.th = g.eh = h;
    }
    if (g.kind == AI_KIND_ENGINEER) {
        // Only the target hexes change here; the group keeps its order.
        int h = engineer_target(group);
        if (h != NO_NOTHING)
            g.th = g.eh = h;
    }
}

// Orders 6 and 14 get a fresh attack target. Order 8 copies the th that set_defensive_variants
// found into eh, so that function has to run first. With any other order both hexes stay as they
// are.
void set_attack_target(int group)
{
    if (!ai_groups || group < 1 || group >= MAX_AI_GROUPS)
        return;
    AiGroupRecord &g = ai_groups[group];
    if (g.nouig <= 0)
        return;
    if (g.go == 6 || g.go == 14) {
        g.th = attack_target(group);
        g.eh = g.th;
    } else if (g.go == 8) {
        g.eh = g.th;
    }
}
