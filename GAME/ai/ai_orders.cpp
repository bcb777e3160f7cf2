// The AI order list and the group tables, and their upkeep when a unit
// record is removed.
#include "ai/ai_orders.h"

#include <cstdio>
#include <cstring>

#include "ai/ai_hexes.h"
#include "ai/ai_log.h"
#include "ai/ai_units.h"
#include "rules/hex_geometry.h"
#include "rules/order_bus.h"
#include "shell/errors.h"

// Keeps a flat order list that grows at its end and two group tables, one for each side, with
// ai_groups pointing at the table in use. Orders and group lists refer to units by their index in
// the unit table, so the removal of a unit record must be followed by
// renumber_ai_units_after_delete, or the stored numbers would denote other units. Group number 0
// means no group, which is why the search for a unit's group starts at 1. After a reset ai_groups
// is null, and the functions that work through it skip their group work until a table is chosen.
AiOrderRecord ai_orders[MAX_AI_ORDERS];
int num_of_ai_orders;
int current_ai_order_num;
int ai_phase_count_a;
int ai_phase_count_b;

AiGroupRecord ai_groups_side0[MAX_AI_GROUPS];
AiGroupRecord ai_groups_side1[MAX_AI_GROUPS];
AiGroupRecord *ai_groups;

AiGroupRecord *ai_group_table(int side)
{
    return side == 0 ? ai_groups_side0 : ai_groups_side1;
}

int queue_ai_order(int unit, int of, int f, int sh, int code, int ah, int group)
{
    KAZ_ASSERT(unit >= 0 && "unit_num >= 0");
    if (unit < 0 || unit >= gNumUnits)
        return 0;
    // The count is also the index of the next slot, so a negative count is taken as an empty list
    // before it is used.
    if (num_of_ai_orders < 0)
        num_of_ai_orders = 0;
    if (num_of_ai_orders >= MAX_AI_ORDERS) {
        write_ai_log(LOG_AI_TRACE, "AI order list full, order %d of unit %d dropped", code, unit);
        return 0;
    }
    AiOrderRecord &o = ai_orders[num_of_ai_orders++];
    o.unit_num = unit;
    o.order = code;
    o.of = of;
    o.f = f;
    o.sh = sh;
    o.ah = ah;
    o.done = 0;
    o.ptr_to_group = group;
    return 1;
}

int append_ai_end_marker(int unit, int sh, int group)
{
    if (num_of_ai_orders < 0)
        num_of_ai_orders = 0;
    if (num_of_ai_orders >= MAX_AI_ORDERS)
        return 0;
    AiOrderRecord &o = ai_orders[num_of_ai_orders++];
    // The slot can still hold an older order, so it is cleared first; of, f, ah and done all
    // become 0.
    memset(&o, 0, sizeof o);
    o.unit_num = unit;
    o.order = AI_ORD_END_TURN;
    o.sh = sh;
    o.ptr_to_group = group;
    return 1;
}

static void clear_group(AiGroupRecord &g)
{
    // This word is carried across the memset and so survives a reset. Everything else becomes 0,
    // which empties the three lists, before go and target_unit get their starting values.
    int32_t reserved = g.reserved;
    memset(&g, 0, sizeof g);
    g.reserved = reserved;
    g.go = 1;
    g.target_unit = -1;
}

void reset_ai_groups()
{
    ai_groups = nullptr;
    for (int s = 0; s < 2; s++) {
        AiGroupRecord *t = ai_group_table(s);
        for (int g = 0; g < MAX_AI_GROUPS; g++)
            clear_group(t[g]);
        // Group 0 is marked active after the clearing, so the renumbering and the group log, which
        // start at 0, include it.
        t[0].active = 1;
        t[0].oatt = 1;
    }
}

void free_ai_group(int group)
{
    if (!ai_groups || group < 0 || group >= MAX_AI_GROUPS)
        return;
    AiGroupRecord &g = ai_groups[group];
    // Zero counts are enough to empty the lists. The old unit numbers and the other fields stay in
    // the record, so readers must go by the counts and by active.
    g.nouig = g.nouno = g.noucg = 0;
    g.active = 0;
}

// Looks through the three lists of each active group and returns at the first match, so a unit
// listed in two groups is reported for the lower-numbered one.
int find_group_of_unit(int unit, int)
{
    if (!ai_groups)
        return 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        const AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        for (int i = 0; i < r.nouig; i++)
            if (r.luig[i] == unit)
                return g;
        for (int i = 0; i < r.nouno; i++)
            if (r.lung[i] == unit)
                return g;
        for (int i = 0; i < r.noucg; i++)
            if (r.lucg[i] == unit)
                return g;
    }
    return 0;
}

// Removes the first occurrence and closes the gap, keeping the order of the rest. The caller must
// store the returned count: taking 7 out of {4, 7, 9} leaves {4, 9} and returns 2. An absent unit
// leaves both list and count as they were.
int remove_unit_from_list(int unit, int count, int32_t *list)
{
    for (int i = 0; i < count; i++)
        if (list[i] == unit) {
            for (int j = i; j + 1 < count; j++)
                list[j] = list[j + 1];
            return count - 1;
        }
    return count;
}

// Units exactly radius hexes away are counted. last receives the highest-numbered match and is
// left untouched when there is none, so callers must look at the count first.
int count_side_units_near(int side, int hex, int radius, int *last)
{
    int n = 0;
    for (int u = 0; u < gNumUnits; u++)
        if (ai_on_map(u) && ai_side(u) == side && hex_distance(hex, ai_hex(u)) <= radius) {
            n++;
            if (last)
                *last = u;
        }
    return n;
}

int enemy_near_unit(int unit)
{
    return count_enemy_hexes_in_radius(unit, ai_hex(unit), 2) > 0;
}

// Removal has to come before the shift. For unit 5, {3, 5, 6, 8} becomes {3, 6, 8} and then {3, 5,
// 7}; shifting first would turn a 6 into 5 and remove it from a list that did not hold 5.
static void renumber_list(int unit, int32_t *list, int32_t *count)
{
    *count = remove_unit_from_list(unit, *count, list);
    for (int i = 0; i < *count; i++)
        if (list[i] > unit)
            list[i]--;
}

// Must run once for each removed record, since a second run would shift the later numbers again.
// Orders of the removed unit stay in the list with done set, so the positions of the other orders
// do not change.
void renumber_ai_units_after_delete(int unit)
{
    // The attack record is brought up to date by the removal itself.
    for (int i = 0; i < num_of_ai_orders && i < MAX_AI_ORDERS; i++) {
        if (ai_orders[i].unit_num == unit)
            ai_orders[i].done = 1;
        else if (ai_orders[i].unit_num > unit)
            ai_orders[i].unit_num--;
    }
    if (!ai_groups)
        return;
    for (int g = 0; g < MAX_AI_GROUPS; g++) {
        AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        renumber_list(unit, r.luig, &r.nouig);
        renumber_list(unit, r.lung, &r.nouno);
        renumber_list(unit, r.lucg, &r.noucg);
        if (r.target_unit == unit)
            r.target_unit = -1;
        else if (r.target_unit > unit)
            r.target_unit--;
    }
}

const char *ai_order_name(int code)
{
    switch (code) {
    case AI_ORD_DO_NOTHING: return "AI_ORD_DO_NOTHING      ";
    case AI_ORD_GET_IN_LINE: return "AI_ORD_GET_IN_LINE     ";
    case AI_ORD_MOVE_UNIT: return "AI_ORD_MOVE_UNIT       ";
    case AI_ORD_DIG_IN: return "AI_ORD_DIG_IN          ";
    case AI_ORD_REST_UNIT: return "AI_ORD_REST_UNIT       ";
    case AI_ORD_FIGHT: return "AI_ORD_FIGHT           ";
    case AI_ORD_FORCED_FIGHT: return "AI_ORD_FORCED_FIGHT    ";
    case AI_ORD_AFTER_COMBAT_MOVE: return "AI_ORD_AFTER_COMBAT_MOVE ";
    case AI_ORD_DEFEND: return "AI_ORD_DEFEND          ";
    case AI_ORD_DEFEND_IN_PLACE: return "AI_ORD_DEFEND_IN_PLACE ";
    case AI_ORD_CHARGE: return "AI_ORD_CHARGE          ";
    case AI_ORD_RALLY: return "AI_ORD_RALLY           ";
    case AI_ORD_CHANGE_FORMATION: return "AI_ORD_CHANGE_FORMATION";
    case AI_ORD_END_TURN: return "AI_ORD_END_TURN        ";
    case AI_ORD_SELECT_UNIT: return "AI_ORD_SELECT_UNIT     ";
    case AI_ORD_GOTO_HIGH_POINT: return "AI_ORD_GOTO_HIGH_POINT ";
    case AI_ORD_GET_IN_GROUP: return "AI_ORD_GET_IN_GROUP    ";
    default: {
        // Unknown codes share this static buffer, so the returned text must be used before the
        // next call with an unknown code.
        static char name[32];
        snprintf(name, sizeof name, "AI_UNKNOWN_ORD #%d", code);
        return name;
    }
    }
}

// Accepts the same codes that ai_order_name has names for; a new order code has to be added in
// both places.
static bool known_order(int code)
{
    return (code >= 1 && code <= 10) || (code >= 70 && code <= 76);
}

int log_ai_order(int kind, const AiOrderRecord *o)
{
    if (!o)
        return 0;
    int side = ai_unit_index(o->unit_num) ? gUnitDataTable[o->unit_num].side : -1;
    if (known_order(o->order))
        return write_ai_log(kind, "%s, pg=%d, un=%d, of=%x, f=%x, sh=%d, cu=%d, eu=%d, pl=%d, up=%d, ah=%d",
                            ai_order_name(o->order), o->ptr_to_group, o->unit_num, (unsigned)o->of, (unsigned)o->f,
                            o->sh, CurrentUnit, EnemyUnit, CurrentPlayer, side, o->ah);
    // A debugging notice in the original flow; logged so that play goes on.
    write_ai_log(LOG_AI_TRACE, "Unknown ai order of (%d) in log_ai_order", o->order);
    return write_ai_log(kind, "%s, pg=%d, un=%d, of=%x, f=%x, sh=%d, cu=%d, eu=%d, pl=%d, up=%d",
                        ai_order_name(o->order), o->ptr_to_group, o->unit_num, (unsigned)o->of, (unsigned)o->f,
                        o->sh, CurrentUnit, EnemyUnit, CurrentPlayer, side);
}

// line must already hold a terminated text shorter than room. snprintf keeps it that way, so room
// - len stays above 0 and a list too long for the line is cut off instead of running past its end.
static void append_list(char *line, size_t room, const char *name, const int32_t *list, int n)
{
    size_t len = strlen(line);
    snprintf(line + len, room - len, "%s", name);
    for (int i = 0; i < n; i++) {
        len = strlen(line);
        int side = ai_unit_index(list[i]) ? gUnitDataTable[list[i]].side : -1;
        snprintf(line + len, room - len, "%d (p=%d), ", list[i], side);
    }
}

void log_ai_groups()
{
    if (!ai_groups)
        return;
    for (int g = 0; g < MAX_AI_GROUPS; g++) {
        const AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        char line[1900];
        snprintf(line, sizeof line, "gn=%d, go=%d, ngo=%d, th=%d, sh=%d, eh=%d, nouig=%d, nouno=%d, noucg=%d, oatt=%d",
                 g, r.go, r.ngo, r.th, r.sh, r.eh, r.nouig, r.nouno, r.noucg, r.oatt);
        append_list(line, sizeof line, " luig=", r.luig, r.nouig);
        append_list(line, sizeof line, " lung=", r.lung, r.nouno);
        append_list(line, sizeof line, " lucg=", r.lucg, r.noucg);
        write_ai_log(LOG_AI_GROUP_ORDER, "%s", line);
    }
}
