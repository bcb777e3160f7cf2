// Where the board computer opponent sends a unit: the enemy to fight, the
// hex in a combat line or behind it, the fall-back of a unit too weak to
// attack, a target for a gun, and the retreat hexes around a blocked target.
#include <cmath>

#include "ai/ai_board.h"
#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "board/board_tables.h"
#include "board/move_area.h"
#include "board/retreat_hexes.h"
#include "board/spotting.h"
#include "shell/errors.h"
#include "shell/game_state.h"

// Chooses hexes for the board-side computer opponent but issues no orders: the callers get a hex
// number, column times 100 plus row, or -1 when nothing suits. The choices are read from the unit
// table, the board cells and the order's group record. A combat-line order tries the line itself,
// then a spot behind it, then a retreat hex towards its middle. A fight order stores its choice in
// the group, so the next member's search starts from it. Working lists are static, and one gun
// test changes a unit's position for a moment, so nothing here may run concurrently.
static bool unit_ok(int u) { return u >= 0 && u < NumOfUnitsOnBoard; }
static bool present(int u) { return unit_ok(u) && s_unit_data[u].move_allowance >= 0 && is_board_hexnum(s_unit_data[u].hexnum); }

// A stack is represented by the unit in its first slot alone, and callers take that unit's side
// for the whole hex. No cell, an empty hex or a bad unit number gives -1.
static int first_in_hex(int hex)
{
    const BoardHexCell *c = board_cell_of_hex(hex);
    if (!c || c->num_units_stacked <= 0 || !unit_ok(c->unit_num[0]))
        return -1;
    return c->unit_num[0];
}

int board_hex_held_by_enemy(int side, int hex)
{
    int f = first_in_hex(hex);
    return f >= 0 && s_unit_data[f].player != side;
}

// Group numbers run from 1 to MAX_AI_GROUPS - 1 here; 0 means the order has no group, and callers
// must handle the null result.
static AiGroupRecord *group_of(const AiOrderRecord *o)
{
    if (!ai_groups || o->ptr_to_group < 1 || o->ptr_to_group >= MAX_AI_GROUPS)
        return nullptr;
    return &ai_groups[o->ptr_to_group];
}

// Takes the first hex, in the order find_retreat_hexes_board lists them, that the unit may enter.
// A nonzero want_valid also demands is_valid_board_hex. Standing on the target already counts as
// no result.
int board_retreat_hex_toward(int unit, int target, int want_valid)
{
    if (!present(unit) || !is_board_hexnum(target) || target > 5049)
        return -1;
    int from = s_unit_data[unit].hexnum;
    if (from == target)
        return -1;
    int list[6];
    int n = find_retreat_hexes_board(from, target, list, 1);
    for (int i = 0; i < n && i < 6; i++) {
        if (list[i] < 0 || (want_valid && !is_valid_board_hex(list[i])))
            continue;
        if (can_unit_enter_hex(unit, list[i]) == 1)
            return list[i];
    }
    return -1;
}

// Looks in three stages: the group's target if it is adjacent, then the last listed adjacent unit,
// then the spotted enemies nearest to the unit.
int board_fight_target(const AiOrderRecord *o)
{
    int u = o->unit_num;
    AiGroupRecord *g = group_of(o);
    if (!present(u))
        return -1;
    const BoardUnitRecord &r = s_unit_data[u];
    int chosen = -1;
    int tu = g ? g->target_unit : -1;
    if (present(tu) && s_unit_data[tu].player != r.player && board_hex_distance(r.hexnum, s_unit_data[tu].hexnum) == 1)
        chosen = tu;
    if (chosen < 0) {
        int adj[6];
        int n = list_adjacent_units_board(r.hexnum, 1, adj);
        if (n > 0)
            chosen = adj[n - 1];
    }
    if (chosen < 0) {
        // The three nearest spotted enemies (first found among equals).
        int best[3] = {-1, -1, -1};
        double bd[3] = {0, 0, 0};
        for (int e = 0; e < NumOfUnitsOnBoard; e++) {
            if (!present(e) || s_unit_data[e].player == r.player || !(s_unit_data[e].spotted & SPOTTED_BIT))
                continue;
            double d = hex_straight_distance_board(r.hexnum, s_unit_data[e].hexnum);
            for (int k = 0; k < 3; k++) {
                if (best[k] >= 0 && d >= bd[k])
                    continue;
                // Shift the farther entries down before inserting. Distances 5, 3, 4 in that order
                // give 5, then 3 5, then 3 4 5; a fourth enemy at 4 replaces only the 5.
                for (int m = 2; m > k; m--) {
                    best[m] = best[m - 1];
                    bd[m] = bd[m - 1];
                }
                best[k] = e;
                bd[k] = d;
                break;
            }
        }
        chosen = best[0];
        // The group's earlier target beats a nearer enemy as long as it is among the three, which
        // keeps the group on one opponent.
        for (int k = 0; k < 3; k++)
            if (best[k] >= 0 && best[k] == tu)
                chosen = tu;
    }
    // This also stores -1 when no enemy was found, which clears the group's old target.
    if (g)
        g->target_unit = chosen;
    return chosen >= 0 ? s_unit_data[chosen].hexnum : -1;
}

int board_position_behind_line(int unit, int middle_hex, int start_col, int start_row, int end_col, int end_row)
{
    int x = middle_hex / 100, y = middle_hex % 100;
    // Equal rows would divide by zero, so they count as slope 0 and the column tests below decide.
    // A line from column 10 to 14 on row 20 has middle 1220 and gives 1218; drawn the other way it
    // gives 1222.
    double s = start_row == end_row ? 0.0 : (double)(start_col - end_col) / (start_row - end_row);
    if (s > 0) {
        x -= 2;
        y -= 2;
    } else if (s < 0) {
        x += 2;
        y -= 2;
    } else if (start_col > end_col) {
        y += 2;
    } else if (start_row > end_row) {
        x += 2;
    } else if (start_col < end_col) {
        y -= 2;
    } else {
        x -= 2;
    }
    // The scenario may be larger than the board arrays, so the smaller of the two limits holds for
    // each axis.
    int xm = ScenarioData.x_hex - 1, ym = ScenarioData.y_hex - 1;
    if (xm > BOARD_COLS - 1)
        xm = BOARD_COLS - 1;
    if (ym > BOARD_ROWS - 1)
        ym = BOARD_ROWS - 1;
    x = x < 0 ? 0 : x > xm ? xm : x;
    y = y < 0 ? 0 : y > ym ? ym : y;
    int h = x * 100 + y;
    if (can_unit_enter_hex(unit, h) == 1)
        return h;
    return board_retreat_hex_toward(unit, middle_hex, 0);
}

// The leader flag that keeps a unit off the front of a crowded line.
static int leader_flag(int unit)
{
    int l = s_unit_data[unit].leader;
    if (l < 0 || l >= num_of_leaders_in_db)
        return 0;
    // The flag is read by byte position, so changing the leader record's layout ahead of byte 47
    // would silently change what is tested.
    return reinterpret_cast<const uint8_t *>(&leader_db_info[l])[47];
}

int board_line_hex(const AiOrderRecord *o)
{
    int u = o->unit_num;
    const AiGroupRecord *g = group_of(o);
    if (!g || !present(u))
        return -1;
    int sx = g->sh / 100, sy = g->sh % 100, ex = g->eh / 100, ey = g->eh % 100;
    static int line[MAX_HEX_STEPPS];
    int n = 0;
    if (is_board_hexnum(g->sh) && is_board_hexnum(g->eh))
        hex_line(line, &n, sx, sy, ex, ey, 10, 10);
    if (n <= 0) {
        // Logged, not shown: a box here would stop the computer's turn.
        write_ai_log(LOG_AI_TRACE, "AI ERROR: Cannot build Combat Line based upon (%d) (%d) (%d) (%d)", sx, sy, ex,
                     ey);
        return -1;
    }
    int m = n / 2;
    int dest = -1;
    if (s_unit_data[u].unit_type != UNIT_TYPE_ARTILLERY) {
        int own = 0, found = -1;
        for (int k = 0; k < n && found < 0; k++) {
            // Walks outwards from the middle, lower side first: with n = 5 and m = 2 the positions
            // are 2, 1, 3, 0, 4.
            int pos = m + ((k % 2) ? -(k + 1) / 2 : k / 2);
            if (pos < 0 || pos >= n)
                continue;
            int f = first_in_hex(line[pos]);
            if (f >= 0 && s_unit_data[f].player == s_unit_data[u].player)
                own++;
            if (can_unit_enter_hex(u, line[pos]) == 1)
                found = line[pos];
        }
        // own counts friendly-held hexes met up to the found one. On a line of five a unit is
        // accepted with at most three of them, or two if its leader flag is 1. A one-hex line
        // accepts nobody, since n - 2 is -1.
        if (found >= 0 && own <= n - 2 && (leader_flag(u) != 1 || own <= n / 2))
            dest = found;
    }
    if (dest < 0)
        dest = board_position_behind_line(u, line[m], sx, sy, ex, ey);
    if (dest == -1)
        write_ai_log(LOG_AI_TRACE, "dest_hex != -1 failed for unit %d", u);
    return dest;
}

static int enemy_next_to(int side, int hex)
{
    if (!is_board_hexnum(hex))
        return 0;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        int h = board_neighbour_xy(hex / 100, hex % 100, d, &nx, &ny);
        if (h >= 0 && board_hex_held_by_enemy(side, h))
            return 1;
    }
    return 0;
}

// Looks two steps away for a hex that is neither enemy-held nor next to an enemy. Only the second
// step is tested for entry; if none passes, the last suitable first step is returned. Without an
// adjacent enemy the answer is -1.
int board_retreat_when_too_weak(int unit)
{
    if (!present(unit))
        return -1;
    int side = s_unit_data[unit].player;
    int here = s_unit_data[unit].hexnum;
    if (!enemy_next_to(side, here))
        return -1;
    int remembered = -1;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        int h = board_neighbour_xy(here / 100, here % 100, d, &nx, &ny);
        if (h < 0 || !is_valid_board_hex(h) || board_hex_held_by_enemy(side, h) || enemy_next_to(side, h))
            continue;
        remembered = h;
        for (int e = 0; e < 6; e++) {
            int mx, my;
            int h2 = board_neighbour_xy(h / 100, h % 100, e, &mx, &my);
            if (h2 < 0 || h2 == here || board_hex_held_by_enemy(side, h2) || enemy_next_to(side, h2))
                continue;
            if (can_unit_enter_hex(unit, h2) == 1)
                return h2;
        }
    }
    return remembered;
}

// Whether the gun could fire at the hex from another hex of its own.
static int could_fire_from(int unit, int from, int hex)
{
    BoardUnitRecord &r = s_unit_data[unit];
    int saved_hex = r.hexnum, saved_x = r.arrx, saved_y = r.arry;
    // The position is changed in the unit record only, not in the board cells, and all three
    // fields must be put back before anything else reads them.
    r.hexnum = from;
    r.arrx = from / 100;
    r.arry = from % 100;
    int ok = artillery_can_fire_at_hex(unit, hex);
    r.hexnum = saved_hex;
    r.arrx = saved_x;
    r.arry = saved_y;
    return ok;
}

// The result has two meanings: the hex of an enemy that can be fired at from here, nearest first,
// or else a hex on the way to the wanted one from which it could be fired at.
int board_artillery_target(int unit, int wanted)
{
    if (!present(unit))
        return -1;
    const BoardUnitRecord &r = s_unit_data[unit];
    static int near_list[MAX_UNITS_ON_BOARD];
    static double near_d[MAX_UNITS_ON_BOARD];
    int n = 0;
    for (int e = 0; e < NumOfUnitsOnBoard; e++) {
        if (!present(e) || s_unit_data[e].player == r.player)
            continue;
        double d = hex_straight_distance_board(r.hexnum, s_unit_data[e].hexnum);
        if (d >= 10.0)
            continue;
        int k = n++;
        while (k > 0 && near_d[k - 1] > d) {
            near_list[k] = near_list[k - 1];
            near_d[k] = near_d[k - 1];
            k--;
        }
        near_list[k] = e;
        near_d[k] = d;
    }
    bool wanted_near = false;
    for (int i = 0; i < n; i++) {
        int h = s_unit_data[near_list[i]].hexnum;
        if (artillery_can_fire_at_hex(unit, h))
            return h;
        if (h == wanted)
            wanted_near = true;
    }
    // The wanted hex counts only if an enemy closer than 10 stands on it, so any other value ends
    // here before it is split into column and row.
    if (!wanted_near)
        return -1;
    static int line[MAX_HEX_STEPPS];
    int count = 0;
    hex_line(line, &count, r.hexnum / 100, r.hexnum % 100, wanted / 100, wanted % 100, 10, 10);
    for (int i = 0; i < count; i++)
        if (line[i] != wanted && is_board_hexnum(line[i]) && could_fire_from(unit, line[i], wanted))
            return line[i];
    return -1;
}
