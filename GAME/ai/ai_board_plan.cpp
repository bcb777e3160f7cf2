// The board-model computer opponent's groups and planning: combat groups of
// up to seven units that close on the nearest enemy, artillery support
// groups behind them, and the unit orders made from both.
#include <cmath>
#include <cstring>

#include "ai/ai_board.h"
#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "board/board_tables.h"
#include "board/fire_power_formulas.h"
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"

// Plans a half-turn by refreshing the side's old groups, forming new ones from ungrouped units,
// sorting their lists and queuing unit orders with an end marker behind them. Each group keeps
// units in luig, lung and lucg, and units move along these lists as the executor marks them
// arrived or stuck. When the executor reaches the marker, plan_next_board_pass updates the groups
// and may queue forced fights for units that can still act. The functions work on ai_groups, which
// setup_ai_turn_board points to the table of the side to move, so it has to run first.
constexpr int BOARD_GROUP_SIZE = 7;

static bool board_unit_index(int u) { return u >= 0 && u < NumOfUnitsOnBoard && u < MAX_UNITS_ON_BOARD; }
static BoardUnitRecord &bu(int u) { return s_unit_data[u]; }
// Present: not destroyed (the allowance word is -1 once a unit is gone).
int board_unit_present(int u) { return board_unit_index(u) && bu(u).move_allowance >= 0; }
// The AI mark word is the spotted word (bit 1 spotted, 2 arrived, 4 no target, 8 fell back).
static int ai_marks(int u) { return bu(u).spotted < 0 ? 0 : bu(u).spotted; }
// Weak: the third rating (health) below 40 or the first (organisation) below 30.
int board_unit_weak(int u) { return bu(u).health < 40 || bu(u).organization < 30; }
static int ratings_sum(int u) { return bu(u).organization + bu(u).morale + bu(u).health; }

// Counts the units of one side within the radius, including any in the hex itself. The unit put in
// last is the one with the highest index, not the nearest, and last is left alone when none is
// found.
int count_board_units_near(int side, int hex, int radius, int *last)
{
    int n = 0;
    for (int u = 0; u < NumOfUnitsOnBoard; u++) {
        if (!board_unit_present(u) || bu(u).player != side || !is_board_hexnum(bu(u).hexnum))
            continue;
        if (board_hex_distance(hex, bu(u).hexnum) <= radius) {
            n++;
            if (last)
                *last = u;
        }
    }
    return n;
}

int queue_ai_order_board(int unit, int of, int f, int sh, int code, int ah, int group)
{
    // A unit that fell back digs in, whatever was ordered, until its three ratings add up to 166.
    // With 50, 50 and 60 it digs in; with 55, 55 and 56 the mark is cleared and the order stands.
    if (board_unit_index(unit) && (ai_marks(unit) & 8)) {
        if (ratings_sum(unit) >= 166)
            clear_unit_spotted_bits(8, unit);
        else
            code = AI_ORD_DIG_IN;
    }
    if (num_of_ai_orders < 0)
        num_of_ai_orders = 0;
    // A full list drops the order and returns 0, and plan_next_board_pass relies on this result to
    // count what was really queued.
    if (num_of_ai_orders >= MAX_AI_ORDERS)
        return 0;
    AiOrderRecord &o = ai_orders[num_of_ai_orders++];
    o.unit_num = unit;
    o.order = code;
    o.of = of;
    o.f = f;
    o.sh = sh;
    o.ah = ah;
    o.ptr_to_group = group;
    return 1;
}

// Returns 0 for a unit without a group, which is unambiguous because the search starts at group 1.
// Inactive groups are skipped, so units of a dissolved group count as free.
int find_board_group_of_unit(int unit, int except)
{
    if (!ai_groups)
        return 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        const AiGroupRecord &r = ai_groups[g];
        if (!r.active || g == except)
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

int allocate_board_group()
{
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        AiGroupRecord &r = ai_groups[g];
        if (r.active)
            continue;
        // The memset clears the whole record, so this one field is carried across it.
        int32_t reserved = r.reserved;
        memset(&r, 0, sizeof r);
        r.reserved = reserved;
        r.target_unit = -1;
        r.kind = -1;
        r.go = 1;
        r.ngo = 1;
        // The record is still inactive here. The caller has to set active before allocating again,
        // or it gets the same slot a second time.
        return g;
    }
    // Logged, not shown: a box would stop the computer's turn.
    write_ai_log(LOG_AI_TRACE, "Ran out of groups for AI");
    return -1;
}

// A unit already in the list is not added twice, and a full list takes no more.
static void append_unit(int unit, int32_t *count, int32_t *list)
{
    for (int i = 0; i < *count; i++)
        if (list[i] == unit)
            return;
    if (*count < AI_GROUP_LIST_ROOM)
        list[(*count)++] = unit;
}

// Counts are passed by address because both lists change. The unit must belong to the side to
// move.
void move_unit_between_groups(int unit, int32_t *to_count, int32_t *to_list, int32_t *from_count, int32_t *from_list)
{
    write_ai_log(LOG_AI_TRACE, "move_unit_between_groups CurrentPlayer=(%d), unit_num=(%d)", CurrentPlayer, unit);
    KAZ_ASSERT(board_unit_index(unit) && bu(unit).player == CurrentPlayer);
    append_unit(unit, to_count, to_list);
    *from_count = remove_unit_from_list(unit, *from_count, from_list);
}

static int group_unit_count(const AiGroupRecord &g) { return g.nouig + g.nouno + g.noucg; }

// Mean column and row of the three lists; the board's middle without units.
static void board_group_centre(const AiGroupRecord &g, int *col, int *row)
{
    long sx = 0, sy = 0, n = 0;
    const int32_t *lists[3] = {g.luig, g.lung, g.lucg};
    const int counts[3] = {g.nouig, g.nouno, g.noucg};
    for (int l = 0; l < 3; l++)
        for (int i = 0; i < counts[l]; i++)
            if (board_unit_index(lists[l][i]) && is_board_hexnum(bu(lists[l][i]).hexnum)) {
                // A hex number is column times 100 plus row. Units in 1204 and 1407 give columns
                // 12 and 14 and rows 4 and 7, so the centre is column 13, row 5, with the fraction
                // cut off.
                sx += bu(lists[l][i]).hexnum / 100;
                sy += bu(lists[l][i]).hexnum % 100;
                n++;
            }
    if (n == 0) {
        *col = ScenarioData.x_hex / 2;
        *row = ScenarioData.y_hex / 2;
        return;
    }
    *col = (int)(sx / n);
    *row = (int)(sy / n);
}

static int first_unit_in_hex(int hex)
{
    BoardHexCell *c = board_cell_of_hex(hex);
    if (!c || c->num_units_stacked <= 0)
        return -1;
    return board_unit_index(c->unit_num[0]) ? c->unit_num[0] : -1;
}

// Takes the spotted enemy with the lowest index, not the nearest one.
static int first_spotted_enemy(int side)
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (board_unit_present(u) && bu(u).player != side && (bu(u).spotted & SPOTTED_BIT) &&
            is_board_hexnum(bu(u).hexnum))
            return u;
    return -1;
}

// The unit standing in the hex comes first; an empty hex falls back to a spotted enemy, and to -1
// when there is none.
static int target_unit_for(int hex, int side)
{
    int f = first_unit_in_hex(hex);
    return f >= 0 ? f : first_spotted_enemy(side);
}

// Also stores the group's centre, which group_end_hex reads afterwards, so this has to be called
// first for a new group. Without an enemy on the board the centre itself is returned as the
// target.
int combat_target_board(int group, int side)
{
    AiGroupRecord &g = ai_groups[group];
    board_group_centre(g, &g.centre_col, &g.centre_row);
    int centre = g.centre_col * 100 + g.centre_row;
    int best = -1;
    double best_d = 0;
    // The nearest enemy whose area of radius 8 holds a unit of its side.
    for (int u = 0; u < NumOfUnitsOnBoard; u++) {
        if (!board_unit_present(u) || bu(u).player == side || !is_board_hexnum(bu(u).hexnum))
            continue;
        double d = hex_straight_distance_board(centre, bu(u).hexnum);
        // An enemy at the same distance does not replace the one found earlier, so ties go to the
        // lower index.
        if (best >= 0 && d >= best_d)
            continue;
        if (count_board_units_near(bu(u).player, bu(u).hexnum, 8, nullptr) >= 1) {
            best = u;
            best_d = d;
        }
    }
    return best >= 0 ? bu(best).hexnum : centre;
}

// Picks where a combat group gathers before it attacks. It walks the line between centre and
// target from the target's end and takes the first hex with fewer than four enemies within two
// hexes.
int group_end_hex(int group, int side)
{
    AiGroupRecord &g = ai_groups[group];
    int line[MAX_HEX_STEPPS];
    int n = 0;
    if (is_board_hexnum(g.th))
        hex_line(line, &n, g.centre_col, g.centre_row, g.th / 100, g.th % 100, 10, 10);
    // No line exists when the target is off the board, and th is then handed back as it is.
    if (n <= 0)
        return g.th;
    for (int i = n - 2; i >= 0; i--) {
        int enemies = 0;
        for (int u = 0; u < NumOfUnitsOnBoard; u++)
            if (board_unit_present(u) && bu(u).player != side && is_board_hexnum(bu(u).hexnum) &&
                board_hex_distance(line[i], bu(u).hexnum) <= 2)
                enemies++;
        if (enemies < 4)
            return line[i];
    }
    // Used when each hex tried was too crowded. A line of 8 hexes gives index 5, and one of 2
    // hexes gives index 1.
    int k = n >= 3 ? n - 3 : n - 1;
    return line[k < 0 ? 0 : k];
}

// Finds the highest hex within three columns and rows of a, cut off at the board's edges. For a =
// 1204 that is columns 9 to 15 and rows 1 to 7 on a large enough board.
int high_hex_board(int a, int b, int side)
{
    int ax = a / 100, ay = a % 100;
    int x0 = ax - 3 < 0 ? 0 : ax - 3, y0 = ay - 3 < 0 ? 0 : ay - 3;
    int x1 = ax + 3 >= ScenarioData.x_hex ? ScenarioData.x_hex - 1 : ax + 3;
    int y1 = ay + 3 >= ScenarioData.y_hex ? ScenarioData.y_hex - 1 : ay + 3;
    // The first sweep wants a distance from b of at least 3 and below 6, with no more than two
    // enemies within 4 hexes. The second drops both conditions and only keeps out hexes held by
    // the enemy.
    for (int sweep = 0; sweep < 2; sweep++) {
        int best = -1, best_h = -1000;
        for (int x = x1; x >= x0; x--)
            for (int y = y1; y >= y0; y--) {
                int h = x * 100 + y;
                int f = first_unit_in_hex(h);
                if (f >= 0 && bu(f).player != side)
                    continue;
                if (sweep == 0) {
                    double d = hex_straight_distance_board(h, b);
                    int enemies = count_board_units_near(1 - side, h, 4, nullptr);
                    if (d < 3.0 || d >= 6.0 || enemies > 2)
                        continue;
                }
                // Both loops run downwards and only a higher elevation replaces the best, so among
                // equal hexes the one with the largest column, then the largest row, wins.
                if (world_map[x][y].elevation > best_h) {
                    best_h = world_map[x][y].elevation;
                    best = h;
                }
            }
        if (best >= 0)
            return best;
    }
    KAZ_ASSERT(!"high_hex != -1");
    return a;
}

// The support group aims for high ground near the combat group's gathering hex, at a suitable
// distance from its target. The combat group's eh and th must therefore be set before this call.
static void attach_support(int support, int combat)
{
    AiGroupRecord &s = ai_groups[support];
    const AiGroupRecord &c = ai_groups[combat];
    s.th = high_hex_board(c.eh, c.th, CurrentPlayer);
    s.target_unit = c.target_unit;
}

// Groups without units are passed over, since their centre would be the middle of the board. The
// result 0 means there is no combat group.
static int nearest_combat_group(int support)
{
    int sc, sr;
    board_group_centre(ai_groups[support], &sc, &sr);
    int best = 0;
    double best_d = 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        const AiGroupRecord &r = ai_groups[g];
        if (!r.active || r.kind != AI_KIND_COMBAT || group_unit_count(r) == 0)
            continue;
        int cc, cr;
        board_group_centre(r, &cc, &cr);
        double d = std::sqrt((double)(cc - sc) * (cc - sc) + (double)(cr - sr) * (cr - sr));
        if (best == 0 || d < best_d) {
            best = g;
            best_d = d;
        }
    }
    return best;
}

// Frees the units as well as the slot: form_board_groups can take them again the next time it
// runs.
static void dissolve(int g)
{
    ai_groups[g].nouig = ai_groups[g].nouno = ai_groups[g].noucg = 0;
    ai_groups[g].active = 0;
}

static void drop_gone_units(AiGroupRecord &g)
{
    int32_t *lists[3] = {g.luig, g.lung, g.lucg};
    int32_t *counts[3] = {&g.nouig, &g.nouno, &g.noucg};
    // Runs from the end, so that removing an entry does not disturb those still to be looked at.
    for (int l = 0; l < 3; l++)
        for (int i = *counts[l] - 1; i >= 0; i--)
            if (!board_unit_present(lists[l][i]))
                *counts[l] = remove_unit_from_list(lists[l][i], *counts[l], lists[l]);
}

// Turns a combat group that fights now or next towards enemies close by when its old target is far
// off.
static void reevaluate_combat_group(int g, int side)
{
    AiGroupRecord &r = ai_groups[g];
    if ((r.go != 6 && r.ngo != 6) || r.kind != AI_KIND_COMBAT)
        return;
    int cc, cr;
    board_group_centre(r, &cc, &cr);
    int centre = cc * 100 + cr;
    int last = -1;
    int near_enemies = 0;
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (board_unit_present(u) && bu(u).player != side && is_board_hexnum(bu(u).hexnum) &&
            board_hex_distance(centre, bu(u).hexnum) <= 6) {
            near_enemies++;
            // Ends up as the nearby enemy with the highest index, and that unit's hex becomes the
            // new target.
            last = u;
        }
    // A target 9 hexes away with three enemies within 6 hexes of the centre is given up. A target
    // 5 hexes away is kept, however many enemies are near.
    if (!is_board_hexnum(r.th) || hex_straight_distance_board(r.th, centre) <= 5.0 || near_enemies < 2)
        return;
    int old = r.th;
    // The group starts over: it gathers at its end hex first and fights afterwards.
    r.go = 7;
    r.ngo = 6;
    r.active = r.oatt = 1;
    r.th = bu(last).hexnum;
    write_ai_log(LOG_AI_TRACE, "reevaluate_combat_groups for group_num=%d, old_target_hex=%d, new_target_hex=%d", g,
                 old, r.th);
    r.target_unit = target_unit_for(r.th, side);
    // The fresh centre has to be stored before group_end_hex, which draws its line from it.
    r.centre_col = cc;
    r.centre_row = cr;
    r.eh = group_end_hex(g, side);
}

void update_board_groups(int side)
{
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        if (!ai_groups[g].active)
            continue;
        drop_gone_units(ai_groups[g]);
        reevaluate_combat_group(g, side);
    }
    // Support groups are attached anew only in turns divisible by three, such as 3, 6 and 9. This
    // comes after the loop above so that they follow the combat groups' updated targets.
    if (CurrentTurn % 3 != 0)
        return;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        if (!ai_groups[g].active || ai_groups[g].kind != AI_KIND_SUPPORT)
            continue;
        int c = nearest_combat_group(g);
        if (c)
            attach_support(g, c);
        else
            dissolve(g);
    }
}

static bool fit_for_combat_group(int u) { return bu(u).unit_type == 3 || bu(u).unit_type == 0 || bu(u).unit_type == 1; }

// Shares out the side's selectable units that have no group: first into existing combat groups,
// then into new support and combat groups. Each unit taken leaves the list at once, so it cannot
// be given to two groups.
void form_board_groups(int side)
{
    static int list[MAX_UNITS_ON_BOARD];   // room for every unit of the board
    int n = 0;
    for (int u = 0; u < NumOfUnitsOnBoard && n < MAX_UNITS_ON_BOARD; u++)
        if (is_this_unit_selectable(side, u) && find_board_group_of_unit(u, 0) == 0)
            list[n++] = u;
    // Closes the gap by shifting the rest down, so index i holds the next unit afterwards and a
    // loop must not advance after a take.
    auto take = [&](int i) {
        int u = list[i];
        for (int k = i; k + 1 < n; k++)
            list[k] = list[k + 1];
        n--;
        return u;
    };
    // Top up groups short of seven.
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        AiGroupRecord &r = ai_groups[g];
        if (!r.active || (r.kind != AI_KIND_BOARD_OLD && r.kind != AI_KIND_COMBAT))
            continue;
        // The size before topping up is the limit for each list in turn. A group of 4 split 2, 1
        // and 1 gets two units into luig, which then holds 4, and the third into lung, which makes
        // seven in all.
        int had = group_unit_count(r);
        for (int i = 0; i < n && group_unit_count(r) < BOARD_GROUP_SIZE;) {
            if (!fit_for_combat_group(list[i])) {
                i++;
                continue;
            }
            int u = take(i);
            if (r.nouig < had)
                append_unit(u, &r.nouig, r.luig);
            else if (r.nouno < had)
                append_unit(u, &r.nouno, r.lung);
            else if (r.noucg < had)
                append_unit(u, &r.noucg, r.lucg);
        }
    }
    // A pass makes at most one support and one combat group, and the loop ends early when a pass
    // makes neither.
    for (int pass = 0; pass < 20 && n > 0; pass++) {
        int support = -1, combat = -1;
        for (int i = 0; i < n; i++) {
            if (bu(list[i]).unit_type != 2)
                continue;
            int g = allocate_board_group();
            if (g < 0)
                return;
            AiGroupRecord &r = ai_groups[g];
            append_unit(take(i), &r.nouig, r.luig);
            // The type 2 unit gets at most one companion, the first fit unit whose attack power
            // divided by 100 is no more than 18. Stronger units stay free for the combat groups.
            for (int k = 0; k < n; k++)
                if (fit_for_combat_group(list[k]) &&
                    fire_power_attack_calc_board(list[k], 1, bu(list[k]).hexnum, bu(list[k]).hexnum) / 100 <= 18) {
                    append_unit(take(k), &r.nouig, r.luig);
                    break;
                }
            r.kind = AI_KIND_SUPPORT;
            // The group goes to its high point first and digs in there next. Its target hex stays
            // -1 until attach_support fills it in.
            r.go = 3;
            r.ngo = 4;
            r.active = r.oatt = 1;
            r.th = -1;
            support = g;
            break;
        }
        int members = 0;
        for (int i = 0; i < n;) {
            if (!fit_for_combat_group(list[i])) {
                i++;
                continue;
            }
            // The slot is taken only once a fit unit is at hand, so no empty combat group comes
            // about.
            if (combat < 0) {
                combat = allocate_board_group();
                if (combat < 0)
                    return;
            }
            append_unit(take(i), &ai_groups[combat].nouig, ai_groups[combat].luig);
            if (++members >= BOARD_GROUP_SIZE)
                break;
        }
        if (combat > 0) {
            AiGroupRecord &r = ai_groups[combat];
            r.kind = AI_KIND_COMBAT;
            r.go = 7;
            r.ngo = 6;
            r.active = r.oatt = 1;
            // These three lines depend on their order: the target search stores the centre, and
            // the end hex needs both centre and target.
            r.th = combat_target_board(combat, side);
            r.target_unit = target_unit_for(r.th, side);
            r.eh = group_end_hex(combat, side);
        }
        if (support > 0) {
            // Support is attached last because it copies from a finished combat group. If there is
            // none at all, the group is dissolved and its units stay without one for this
            // half-turn, as they have already left the list.
            int c = combat > 0 ? combat : nearest_combat_group(support);
            if (c)
                attach_support(support, c);
            else
                dissolve(support);
        }
        if (support < 0 && combat < 0)
            break;
    }
}

// Insertion sort with the nearest unit first; units at equal distance keep their order. A target
// outside 0 to 5049 leaves the list as it is.
static void sort_by_target_distance(int32_t *list, int count, int target)
{
    if (target < 0 || target > 5049)
        return;
    for (int i = 1; i < count; i++)
        for (int j = i; j > 0; j--) {
            double a = hex_straight_distance_board(bu(list[j - 1]).hexnum, target);
            double b = hex_straight_distance_board(bu(list[j]).hexnum, target);
            if (b >= a)
                break;
            int32_t t = list[j];
            list[j] = list[j - 1];
            list[j - 1] = t;
        }
}

void sort_board_group_lists()
{
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        // Only the orders that send units somewhere are sorted, so that units nearest the target
        // are queued, and so act, first. The lucg list is left unsorted.
        auto moving = [](int o) { return o == 2 || o == 3 || o == 6 || o == 7; };
        if (moving(r.go))
            sort_by_target_distance(r.luig, r.nouig, r.th);
        if (moving(r.ngo))
            sort_by_target_distance(r.lung, r.nouno, r.th);
    }
}

// Turns a group order from 1 to 7 into one queued order per present unit. Weak units dig in under
// orders 2, 3, 5 and 7, but order 6 sends them to fight all the same.
static void board_list_orders(int g, const int32_t *list, int count, int order)
{
    const AiGroupRecord &r = ai_groups[g];
    int tc = board_time_class();
    // In these time classes the group's own order is set aside: fit units rest and weak ones dig
    // in.
    if (tc == 0 || tc == 2 || tc == 3)
        order = 5;
    if (order < 1 || order > 7) {
        write_ai_log(LOG_AI_TRACE, "Unknown AI group order of (%d)", order);
        return;
    }
    for (int i = 0; i < count; i++) {
        int u = list[i];
        if (!board_unit_present(u))
            continue;
        int sh = bu(u).hexnum;
        bool weak = board_unit_weak(u);
        switch (order) {
        case 1: queue_ai_order_board(u, 0, 0, sh, AI_ORD_DO_NOTHING, 505, g); break;
        case 2: queue_ai_order_board(u, 0, 0, sh, weak ? AI_ORD_DIG_IN : AI_ORD_GET_IN_LINE, weak ? -1 : 505, g); break;
        case 3: queue_ai_order_board(u, 0, 0, sh, weak ? AI_ORD_DIG_IN : AI_ORD_GOTO_HIGH_POINT, weak ? -1 : r.th, g); break;
        case 4: queue_ai_order_board(u, 0, 0, sh, AI_ORD_DIG_IN, -1, g); break;
        case 5: queue_ai_order_board(u, 0, 0, sh, weak ? AI_ORD_DIG_IN : AI_ORD_REST_UNIT, -1, g); break;
        case 6:
            // In a support group only the type 2 unit is told to fight; its companion gets no
            // order here.
            if (r.kind != AI_KIND_SUPPORT || bu(u).unit_type == 2)
                queue_ai_order_board(u, 0, 0, sh, AI_ORD_FIGHT, r.th, g);
            break;
        case 7: queue_ai_order_board(u, 0, 0, sh, weak ? AI_ORD_DIG_IN : AI_ORD_GET_IN_GROUP, weak ? -1 : r.eh, g); break;
        }
    }
}

static void board_group_orders(int g)
{
    const AiGroupRecord &r = ai_groups[g];
    board_list_orders(g, r.luig, r.nouig, r.go);
    // Units in lung of a support group have reached their place and fight at once, while those of
    // other groups take the group's next order. Units in lucg fight in either kind of group.
    board_list_orders(g, r.lung, r.nouno, r.kind == AI_KIND_SUPPORT && r.nouno > 0 ? 6 : r.ngo);
    board_list_orders(g, r.lucg, r.noucg, 6);
}

void board_unit_orders()
{
    // Support groups are queued first, so their guns act before the combat groups advance.
    for (int g = 1; g < MAX_AI_GROUPS; g++)
        if (ai_groups[g].active && ai_groups[g].kind == AI_KIND_SUPPORT)
            board_group_orders(g);
    for (int g = 1; g < MAX_AI_GROUPS; g++)
        if (ai_groups[g].active && ai_groups[g].kind != AI_KIND_SUPPORT)
            board_group_orders(g);
}

int ai_board_planned_turn = -1;

// Turn 5 gives 10 for side 0 and 11 for side 1, so no two half-turns share a key.
int ai_board_turn_key() { return CurrentTurn * 2 + (CurrentPlayer == 1 ? 1 : 0); }

// Starts a half-turn with an empty order list and fresh pass counters. The groups themselves last
// from turn to turn in the side's table.
void setup_ai_turn_board()
{
    ai_board_planned_turn = ai_board_turn_key();
    write_ai_log(LOG_AI_TRACE, "Setting up AI for player=(%d), turn=(%d)", CurrentPlayer, CurrentTurn);
    ai_setup_count++;
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    ai_phase_count_a = 0;
    ai_phase_count_b = 0;
    int side = CurrentPlayer == 1 ? 1 : 0;
    ai_groups = ai_group_table(side);
    // Slot 0 is kept active but left out of the group loops, which start at 1. That lets 0 stand
    // for no group elsewhere.
    ai_groups[0].go = 1;
    ai_groups[0].active = 1;
    for (int g = 1; g < MAX_AI_GROUPS; g++)
        ai_groups[g].oatt = 0;
    // Old groups are updated before new ones are formed, so units freed by a dissolved group can
    // be used again in the same half-turn.
    update_board_groups(side);
    form_board_groups(side);
    sort_board_group_lists();
    log_ai_groups();
    board_unit_orders();
    append_ai_end_marker(0, 0, 0);
    for (int i = 0; i < num_of_ai_orders; i++)
        log_ai_order(LOG_AI_FUTURE_ORDER, &ai_orders[i]);
}

// Group states after a pass: arrived or stuck units move on to the next
// lists; a group whose first list is done takes its next order.
void update_board_group_states()
{
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        // Runs backwards because units leave the list during the loop.
        for (int i = r.nouig - 1; i >= 0; i--) {
            int u = r.luig[i];
            if (!board_unit_index(u) || !(ai_marks(u) & (2 | 4)))
                continue;
            // Read before the marks are cleared. A stuck unit goes straight to lucg, while one
            // that arrived goes to lung, unless no order follows for the group.
            bool stuck = ai_marks(u) & 4;
            clear_unit_spotted_bits(2, u);
            if (!stuck && r.ngo != 1)
                move_unit_between_groups(u, &r.nouno, r.lung, &r.nouig, r.luig);
            else
                move_unit_between_groups(u, &r.noucg, r.lucg, &r.nouig, r.luig);
            // With both marks gone, the loop over lung below does not push the same unit on a
            // second time.
            clear_unit_spotted_bits(4, u);
        }
        for (int i = r.nouno - 1; i >= 0; i--) {
            int u = r.lung[i];
            if (!board_unit_index(u) || !(ai_marks(u) & (2 | 4)))
                continue;
            clear_unit_spotted_bits(2, u);
            move_unit_between_groups(u, &r.noucg, r.lucg, &r.nouno, r.lung);
            clear_unit_spotted_bits(4, u);
        }
        // The group keeps its order until the last unit has left luig.
        if (r.nouig > 0) {
            r.waiting++;
            continue;
        }
        // Either no order follows or nobody is in lung to carry it out, so the group is dissolved
        // and its units become free for new groups.
        if (r.ngo == 1 || r.nouno == 0) {
            for (int i = 0; i < r.nouno; i++)
                append_unit(r.lung[i], &r.nouig, r.luig);
            for (int i = 0; i < r.noucg; i++)
                append_unit(r.lucg[i], &r.nouig, r.luig);
            r.nouno = r.noucg = 0;
            r.go = r.ngo;
            dissolve(g);
            continue;
        }
        // The units that arrived become the first list again and the group's next order becomes
        // its current one. Those in lucg stay there.
        for (int i = 0; i < r.nouno; i++)
            append_unit(r.lung[i], &r.nouig, r.luig);
        r.nouno = 0;
        r.go = r.ngo;
        if (r.kind == AI_KIND_BOARD_OLD || r.kind == AI_KIND_COMBAT)
            r.ngo = 6;
        else if (r.kind == AI_KIND_SUPPORT)
            r.ngo = r.go == 4 ? 6 : 4;
        else
            r.ngo = 1;
    }
}

// Only a type 2 unit in formation 1 counts. A support group whose gun is in another formation
// gives -1, and the caller then leaves the group alone.
static int first_gun_of(const AiGroupRecord &r)
{
    const int32_t *lists[3] = {r.luig, r.lung, r.lucg};
    const int counts[3] = {r.nouig, r.nouno, r.noucg};
    for (int l = 0; l < 3; l++)
        for (int i = 0; i < counts[l]; i++)
            if (board_unit_index(lists[l][i]) && bu(lists[l][i]).unit_type == 2 && bu(lists[l][i]).formation == 1)
                return lists[l][i];
    return -1;
}

// Called for each end marker that is prepared. The first three calls of a half-turn may queue
// forced fights, while later ones only tidy up the groups.
int plan_next_board_pass()
{
    int side = CurrentPlayer == 1 ? 1 : 0;
    if (!ai_groups)
        return 0;
    update_board_group_states();
    int queued = 0;
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        AiGroupRecord &r = ai_groups[g];
        if (!r.active)
            continue;
        drop_gone_units(r);
        if (ai_phase_count_a >= 3)
            continue;
        const int32_t *lists[3] = {r.luig, r.lung, r.lucg};
        const int counts[3] = {r.nouig, r.nouno, r.noucg};
        for (int l = 0; l < 3; l++)
            for (int i = 0; i < counts[l]; i++) {
                int u = lists[l][i];
                if (!board_unit_present(u) || (bu(u).status & US_ATTACKED))
                    continue;
                // A type 2 unit needs 12 movement points left to be sent into a forced fight,
                // other units 5. Those that have already fought are left out above.
                int need = bu(u).unit_type == 2 ? 12 : 5;
                if (bu(u).move_left >= need)
                    queued += queue_ai_order_board(u, 0, 0, bu(u).hexnum, AI_ORD_FORCED_FIGHT, -1, g);
            }
    }
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        AiGroupRecord &r = ai_groups[g];
        if (!r.active || r.kind != AI_KIND_SUPPORT)
            continue;
        int gun = first_gun_of(r);
        // A support group is given up when fewer than two enemies are within 6 hexes of its gun.
        if (gun >= 0 && count_board_units_near(1 - side, bu(gun).hexnum, 6, nullptr) < 2) {
            write_ai_log(LOG_AI_TRACE, "artillery support group dissolved because no enemies near  group_num=%d", g);
            dissolve(g);
        }
    }
    update_board_group_states();
    // The marker being prepared is used up, so the new orders need one of their own behind them.
    if (queued)
        append_ai_end_marker(0, 0, 0);
    ai_phase_count_a++;
    // With orders queued, the first and second calls return 1. The third does so only if
    // ai_phase_count_b shows a move made after a forced fight, and a fourth returns 0.
    int pass_over = queued && !(ai_phase_count_a > 3 || (ai_phase_count_a >= 3 && ai_phase_count_b < 1));
    // Cleared on each call, so the count covers only the orders run since the last marker.
    ai_phase_count_b = 0;
    return pass_over ? 1 : 0;
}
