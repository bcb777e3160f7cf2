// Board movement area, path and unit move.
#include "board/move_area.h"

#include "ai/ai_services.h"

#include <cstring>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/health_formulas.h"
#include "board/morale_formulas.h"
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "shell/game_type.h"
#include "shell/game_messages.h"
#include "board/unit_placement.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"

// Works out which hexes a unit can reach, finds the path to one of them and moves the unit along
// it. compute_move_area grades the hexes in gPassGrid, then spreads out from the unit's hex and
// leaves the result in MoveArea, a list sorted by cost whose entries name their predecessor.
// find_move_path walks those links back from the target. move_unit_on_world_map pays for the path
// hex by hex, stops early when something intervenes, and may end in combat. The area is shared
// global state, so it is computed again after a path search and after most moves.
MoveAreaEntry MoveArea[MAX_MOVE_AREA];
int num_used_in_move_area;
// One PASS_ value per hex, indexed [column][row]. It is rebuilt for each area, and the search
// itself turns PASS_OPEN into PASS_QUEUED as it lists hexes.
uint8_t gPassGrid[50][50];
// Target of the path search in progress, -1 otherwise. find_move_path sets it for an enemy-held
// target and resets it on the way out.
int gPathTargetHex = -1;
// Nonzero only during the one area computation that may enter the enemy hex gPathTargetHex; every
// other enemy hex is then closed.
int gPathTargetMode;
// While nonzero, compute_move_area returns at once and the previous area and map marks stay in
// place.
int gMoveAreaSuspended;
int gAutoSelectAfterMove;

// Unit class that hex_neighbour prices its hexes for; callers wanting a cost set it first through
// set_move_cost_unit_class.
static int s_cost_class;
// Number for the next MoveArea entry. Entries shift as the list is sorted, so predecessors are
// named by this number and not by index.
static int s_next_seq;
// The unit, hex and points whose move area MoveArea holds.
static int s_area_unit = -1, s_area_hex = -1, s_area_points = -1;

void set_move_cost_unit_class(int unit_class) { s_cost_class = unit_class; }
int get_move_cost_unit_class() { return s_cost_class; }

static int on_scenario_map(int column, int row)
{
    // Both limits are needed: the scenario may be smaller than the world_map array, and a larger
    // one must not index past it.
    return column >= 0 && row >= 0 && column < ScenarioData.x_hex && row < ScenarioData.y_hex &&
           column < BOARD_COLS && row < BOARD_ROWS;
}

// A result of 0 means the hex is closed to the class, not that it is free. Hexes outside the array
// also give 0.
int hex_move_cost_for_class(int column, int row, int unit_class)
{
    if (column < 0 || row < 0 || column >= BOARD_COLS || row >= BOARD_ROWS)
        return 0;
    const BoardHexCell &c = world_map[column][row];
    int cost = terrain_class_value(c.terrain, TERR_MOVE_COST, unit_class);
    // terrain_mod counts from 1, with 0 for none, hence the index minus one. The change can open a
    // closed terrain (0 + 2 = 2) or close an open one (2 - 3 = -1, returned as 0).
    if (c.terrain_mod > 0 && c.terrain_mod <= NumOfTerrainMods)
        cost += terrain_mods[c.terrain_mod - 1].move_cost_change;
    return cost < 0 ? 0 : cost;
}

// Directions run from 1 to 6 and are numbered differently from those of board_neighbour_xy, though
// on the board both reach the same six hexes. cost may be null. Off the map the result is -1 and
// both coordinates are -1.
int hex_neighbour(int column, int row, int direction, int *cost, int *ncol, int *nrow)
{
    if (HexWorldMode && direction >= 1 && direction <= 6) {
        // The hex-world grid has a neighbour routine of its own; its
        // move costs come from the terrain effects, not from this table.
        if (cost)
            *cost = 0;
        int h = neighbour_xy(column, row, ncol, nrow, direction - 1);
        if (h == -1)
            *ncol = *nrow = -1;
        return h;
    }
    int x = column, y = row;
    // Columns are staggered, so the row change depends on the column's parity: direction 6 from
    // column 4, row 7 gives 5,8, but from column 5, row 7 it gives 6,6.
    bool odd = column & 1;
    switch (direction) {
    case 1: x = column - 1; break;
    case 2: x = column + 1; break;
    case 3: y = odd ? row - 1 : row + 1; break;
    case 4: y = odd ? row + 1 : row - 1; break;
    case 5: x = column - 1; y = odd ? row - 1 : row + 1; break;
    case 6: x = column + 1; y = odd ? row - 1 : row + 1; break;
    default: break;
    }
    if (!on_scenario_map(x, y)) {
        *ncol = *nrow = -1;
        if (cost)
            *cost = 0;
        return -1;
    }
    *ncol = x;
    *nrow = y;
    if (cost)
        *cost = hex_move_cost_for_class(x, y, s_cost_class);
    // A hex number is column * 100 + row, so column 12, row 7 is 1207; dividing by 100 and taking
    // the remainder gets both back.
    return x * 100 + y;
}

// Directions run from 0 to 5, clockwise from straight up. For a neighbour off the map the result
// is -1 but the outputs still hold the outside coordinates, so test the result before indexing
// with them.
int board_neighbour_xy(int column, int row, int direction, int *ncol, int *nrow)
{
    static const int dx[6] = {0, 1, 1, 0, -1, -1};
    // Odd columns stand half a hex higher.
    static const int dy_even[6] = {-1, 0, 1, 1, 1, 0};
    static const int dy_odd[6] = {-1, -1, 0, 1, 0, -1};
    if (direction < 0 || direction > 5) {
        *ncol = *nrow = -1;
        return -1;
    }
    int x = column + dx[direction];
    int y = row + ((column & 1) ? dy_odd[direction] : dy_even[direction]);
    *ncol = x;
    *nrow = y;
    if (!on_scenario_map(x, y))
        return -1;
    return x * 100 + y;
}

// Corners are inclusive, so the upper limit is size minus one. Loops over the rectangle can then
// index the map without further tests.
void clamp_hex_rect(int *x1, int *y1, int *x2, int *y2)
{
    int w = ScenarioData.x_hex < BOARD_COLS ? ScenarioData.x_hex : BOARD_COLS;
    int h = ScenarioData.y_hex < BOARD_ROWS ? ScenarioData.y_hex : BOARD_ROWS;
    if (HexWorldMode) {
        w = gMapDesc.xsize;
        h = gMapDesc.ysize;
    }
    auto clamp = [](int *v, int hi) {
        if (*v < 0) *v = 0;
        if (*v > hi) *v = hi;
    };
    clamp(x1, w - 1);
    clamp(x2, w - 1);
    clamp(y1, h - 1);
    clamp(y2, h - 1);
}

int hex_move_cost_for_unit(int column, int row, int unit, int extra)
{
    int cls = get_unit_class_board(unit);
    int cost = hex_move_cost_for_class(column, row, cls);
    // The extra cost comes from the terrain alone; a terrain modification alters only the base
    // cost.
    if (extra && column >= 0 && column < BOARD_COLS && row >= 0 && row < BOARD_ROWS)
        cost += terrain_class_value(world_map[column][row].terrain, TERR_EXTRA_COST, cls);
    return cost;
}

// Codes: 0 no such hex, 1 may enter, 2 enemy-held or full, 3 artillery joining a lone artillery
// unit, 4 a non-artillery unit sharing with another such unit, 6 closed terrain. Codes 3 and 4
// arise only with artillery_rules. Closed terrain is tested before the occupants, so an enemy on
// such a hex still gives 6.
static int enter_test(int unit, int hexnum, bool artillery_rules)
{
    if (hexnum == -1)
        return 0;
    BoardHexCell *c = board_cell_of_hex(hexnum);
    KAZ_ASSERT(c != nullptr);
    if (!c)
        return 0;
    int cls = get_unit_class_board(unit);
    int cost = hex_move_cost_for_class(hexnum / 100, hexnum % 100, cls);
    int n = c->num_units_stacked;
    bool here = false;
    for (int i = 0; i < n && i < MAX_STACKED; i++)
        if (c->unit_num[i] == unit)
            here = true;
    if (n <= 0)
        return cost == 0 ? 6 : 1;
    int other = c->unit_num[0];
    // The unit may already stand in the hex, and must then be compared with its companion and not
    // with itself. Alone there, it has no companion and gets 1.
    if (other == unit)
        other = n >= 2 ? c->unit_num[1] : -1;
    if (cost == 0)
        return 6;
    int first = c->unit_num[0];
    if (first >= 0 && first < NumOfUnitsOnBoard && s_unit_data[first].player != s_unit_data[unit].player)
        return 2;
    // A unit already in a full stack takes up no new place, so it is let through.
    if (n >= MAX_STACKED && !here)
        return 2;
    if (!artillery_rules)
        return 1;
    bool art = s_unit_data[unit].unit_type == UNIT_TYPE_ARTILLERY;
    bool other_valid = other >= 0 && other < NumOfUnitsOnBoard;
    if (art && n == 1 && !here && other_valid)
        return (s_unit_data[other].unit_type == UNIT_TYPE_ARTILLERY && is_board_unit_on_board(other)) ? 3 : 1;
    if (!other_valid || art || s_unit_data[other].unit_type == UNIT_TYPE_ARTILLERY ||
        !is_board_unit_on_board(other))
        return 1;
    return 4;
}

// enter_test for a unit number that is asserted to be on the board; 0 when
// it is not.
static int checked_enter_test(int unit_num, int hexnum, bool artillery_rules)
{
    KAZ_ASSERT(unit_num >= 0);
    KAZ_ASSERT(unit_num < NumOfUnitsOnBoard);
    if (unit_num < 0 || unit_num >= NumOfUnitsOnBoard)
        return 0;
    return enter_test(unit_num, hexnum, artillery_rules);
}

// Applies the stacking rules, so a result of 1 means the unit may also share the hex, not merely
// pass through it.
int can_unit_enter_hex(int unit, int hexnum)
{
    return checked_enter_test(unit, hexnum, true);
}

// Leaves out the stacking rules, for hexes a unit passes through: friendly company gives 1 unless
// the stack is full.
int can_unit_step_into_hex(int unit, int hexnum)
{
    return checked_enter_test(unit, hexnum, false);
}

// Grades the hexes of the rectangle, which must already be clamped to the map. Everything outside
// it stays closed, which keeps the search inside.
void build_passability_grid(int unit, int x1, int y1, int x2, int y2)
{
    memset(gPassGrid, PASS_CLOSED, sizeof gPassGrid);
    const BoardUnitRecord &u = s_unit_data[unit];
    int cls = get_unit_class_board(unit);
    for (int x = x1; x <= x2; x++)
        for (int y = y1; y <= y2; y++) {
            int cost = hex_move_cost_for_class(x, y, cls);
            const BoardHexCell &c = world_map[x][y];
            int owner = get_hex_owner_board(-1, x, y);
            uint8_t v = PASS_OPEN;
            // A hex dearer than all the points left can never be entered, whatever the route. This
            // also takes closed terrain out first, so later branches deal only with affordable
            // hexes.
            if (cost == 0 || cost > u.move_left)
                v = PASS_CLOSED;
            else if (owner == u.player && c.num_units_stacked >= MAX_STACKED)
                v = PASS_CLOSED;
            else if (owner != -1 && owner != u.player) {
                // In target mode the search may step onto the target alone. Otherwise enemy hexes
                // get a value of their own, which blocks the search but lets compute_move_area
                // mark them afterwards.
                if (gPathTargetMode)
                    v = (x * 100 + y == gPathTargetHex) ? PASS_OPEN : PASS_CLOSED;
                else
                    v = PASS_ENEMY;
            }
            gPassGrid[x][y] = v;
        }
    // A specialist closing on an enemy hex may not use the hexes of its own
    // side around the target that it cannot share.
    if (u.unit_type == UNIT_TYPE_SPECIALIST && gPathTargetHex != -1) {
        int owner = get_hex_owner_board(gPathTargetHex, -1, -1);
        if (owner != -1 && owner != u.player) {
            int tx = gPathTargetHex / 100, ty = gPathTargetHex % 100;
            for (int d = 0; d < 6; d++) {
                int nx, ny;
                int h = board_neighbour_xy(tx, ty, d, &nx, &ny);
                if (h == -1 || get_hex_owner_board(-1, nx, ny) != u.player)
                    continue;
                if (can_unit_enter_hex(unit, h) != 1 || world_map[nx][ny].unit_num[0] != 2)
                    gPassGrid[nx][ny] = PASS_CLOSED;
            }
        }
    }
}

// Keeps MoveArea sorted by cost, so the list doubles as the queue of the search. When it is full
// the entry is dropped.
static void insert_move_area(int cost, int hexnum, int pred_seq)
{
    KAZ_ASSERT(num_used_in_move_area < MAX_MOVE_AREA);
    if (num_used_in_move_area >= MAX_MOVE_AREA) {
        system_message_box("Here it is");
        return;
    }
    int at = num_used_in_move_area;
    // Stops at an equal cost, so a new entry goes behind its equals: adding 3 to costs 0, 2, 3, 5
    // puts it at index 3. compute_move_area relies on this, as nothing is then inserted at or
    // before the entry it is expanding.
    while (at > 0 && MoveArea[at - 1].cost > cost)
        at--;
    memmove(&MoveArea[at + 1], &MoveArea[at], (num_used_in_move_area - at) * sizeof(MoveAreaEntry));
    MoveArea[at] = {cost, hexnum, s_next_seq++, pred_seq};
    num_used_in_move_area++;
}

// Marks targets for artillery in formation 1 in place of a move area. Hexes with own units or
// spotted enemies keep the mark from mark_radius_board.
void compute_fire_range_area(int unit)
{
    int range = board_unit_weapon(unit)->range;
    KAZ_ASSERT(range > 0);
    const BoardUnitRecord &u = s_unit_data[unit];
    mark_radius_board(u.arrx, u.arry, range, 0, 2);
    int x1 = u.arrx - range, y1 = u.arry - range, x2 = u.arrx + range, y2 = u.arry + range;
    clamp_hex_rect(&x1, &y1, &x2, &y2);
    for (int x = x1; x <= x2; x++)
        for (int y = y1; y <= y2; y++) {
            const BoardHexCell &c = world_map[x][y];
            if (c.num_units_stacked <= 0) {
                world_map[x][y].mark = 2;
                continue;
            }
            int f = c.unit_num[0];
            // An unspotted enemy's hex gets the same mark as an empty one, so the marks do not
            // tell them apart.
            if (f >= 0 && f < NumOfUnitsOnBoard && s_unit_data[f].player != u.player &&
                !(s_unit_data[f].spotted & SPOTTED_BIT))
                world_map[x][y].mark = 2;
        }
}

// Fills MoveArea and sets mark 0 on the hexes within reach, over a board first filled with 2. A
// redraw of 0 leaves the screen alone.
void compute_move_area(int unit, int redraw)
{
    if (gMoveAreaSuspended || unit == -1)
        return;
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return;
    int cls = get_unit_class_board(unit);
    fill_board_marks(2);
    board_feed_music();
    const BoardUnitRecord &u = s_unit_data[unit];
    num_used_in_move_area = 0;
    // Recorded before the early exits below, so that find_move_path also accepts an empty area as
    // up to date for this unit.
    s_area_unit = unit;
    s_area_hex = u.hexnum;
    s_area_points = u.move_left;
    // The list was emptied above and stays empty here, so no path can be found for such a unit.
    if (u.unit_type == UNIT_TYPE_ARTILLERY && u.formation == 1) {
        compute_fire_range_area(unit);
        if (redraw)
            board_redraw_map(0);
        return;
    }
    int min_cost = 0;
    for (int t = 0; t < MAX_BOARD_TERRAINS && t < NumOfBoardTerrains; t++) {
        int c = terrain_class_value(t, TERR_MOVE_COST, cls);
        if (c > 0 && (min_cost == 0 || c < min_cost))
            min_cost = c;
    }
    KAZ_ASSERT(min_cost > 0);
    // Cheapest terrain bounds the distance: 7 points at a least cost of 2 reach 3 hexes, and one
    // more ring gives radius 4. Zero costs are left out above because they mean closed terrain.
    int radius = min_cost > 0 ? u.move_left / min_cost + 1 : 0;
    if (radius <= 0 || u.arrx < 0 || u.arry < 0) {
        system_message_box("This unit can not move anywhere");
        return;
    }
    int x1 = u.arrx - radius, y1 = u.arry - radius, x2 = u.arrx + radius, y2 = u.arry + radius;
    clamp_hex_rect(&x1, &y1, &x2, &y2);
    int cells = (x2 - x1 + 1) * (y2 - y1 + 1);
    build_passability_grid(unit, x1, y1, x2, y2);

    s_next_seq = 0;
    insert_move_area(0, u.hexnum, -1);
    // The start hex counts as queued, so that no neighbour lists it again.
    gPassGrid[u.arrx][u.arry] = PASS_QUEUED;
    int insertions = 1, ops = 0;
    for (int i = 0; i < num_used_in_move_area; i++) {
        // The list is sorted, so the first entry over the budget ends the search. Such entries
        // stay in the list, which is why the marking below tests the cost again.
        if (MoveArea[i].cost > u.move_left || i >= cells || insertions >= BOARD_CELLS)
            break;
        int hx = MoveArea[i].hexnum / 100, hy = MoveArea[i].hexnum % 100;
        int found[6], nfound = 0;
        for (int d = 0; d < 6; d++) {
            int nx, ny;
            int h = board_neighbour_xy(hx, hy, d, &nx, &ny);
            if (h == -1 || nx < x1 || nx > x2 || ny < y1 || ny > y2 || gPassGrid[nx][ny] != PASS_OPEN)
                continue;
            found[nfound++] = h;
        }
        for (int k = 0; k < nfound; k++) {
            int nx = found[k] / 100, ny = found[k] % 100;
            // Entering a hex costs the same from every side and entries are expanded in order of
            // cost, so the first entry to reach a hex is also its cheapest predecessor. That is
            // why a hex can be listed once and never updated.
            insert_move_area(MoveArea[i].cost + hex_move_cost_for_class(nx, ny, cls), found[k],
                             MoveArea[i].seq);
            insertions++;
            gPassGrid[nx][ny] = PASS_QUEUED;
        }
        if (++ops % 50 == 0)
            board_feed_music();
    }
    for (int i = 0; i < num_used_in_move_area; i++)
        if (MoveArea[i].cost <= u.move_left) {
            BoardHexCell *c = board_cell_of_hex(MoveArea[i].hexnum);
            if (c)
                c->mark = 0;
        }
    for (int x = x1; x <= x2; x++)
        for (int y = y1; y <= y2; y++) {
            // Enemy hexes are marked when they lie in the rectangle and hold a living, spotted
            // unit; whether the search came next to them is not tested.
            if (gPassGrid[x][y] != PASS_ENEMY)
                continue;
            int f = world_map[x][y].unit_num[0];
            if (f >= 0 && f < NumOfUnitsOnBoard && s_unit_data[f].player != CurrentPlayer &&
                is_board_unit_alive(f) && (s_unit_data[f].spotted & SPOTTED_BIT))
                world_map[x][y].mark = 0;
        }
    board_feed_music();
    if (redraw)
        board_redraw_map(redraw);
}

static int find_area_entry_by_seq(int seq)
{
    for (int i = 0; i < num_used_in_move_area; i++)
        if (MoveArea[i].seq == seq)
            return i;
    return -1;
}

// Fills list with the hexes from the unit's own hex to to_hex, both included, so a single step
// gives a count of 2. list must have room for MAXMOVESTEPS entries. The unnamed parameters are
// ignored: the start is read from the unit's record.
int find_move_path(int unit, int, int to_hex, int *count, int *list, int)
{
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    *count = 0;
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    int owner = get_hex_owner_board(to_hex, -1, -1);
    // The path must come from this unit's own move area.
    if (s_area_unit != unit || s_area_hex != u.hexnum || s_area_points != u.move_left)
        compute_move_area(unit, 0);
    // The normal area leaves enemy hexes out, so an enemy target needs an area of its own. A
    // fleeing unit gets none and so finds no path into an enemy hex.
    if (!(u.status & US_FLEEING) && owner != -1 && owner != CurrentPlayer) {
        gPathTargetHex = to_hex;
        gPathTargetMode = 1;
        compute_move_area(unit, 0);
        gPathTargetMode = 0;
    }
    bool can_leave = false;
    // With no neighbour to step into, the unit is shut in and no path is given, unless the target
    // itself is next to it.
    for (int d = 1; d <= 6; d++) {
        int nx, ny;
        int h = hex_neighbour(u.arrx, u.arry, d, nullptr, &nx, &ny);
        if (h != -1 && (h == to_hex || can_unit_step_into_hex(unit, h) == 1))
            can_leave = true;
    }
    for (int i = 0; i < MAXMOVESTEPS; i++)
        list[i] = -1;
    int at = -1;
    if (can_leave)
        for (int i = 0; i < num_used_in_move_area; i++)
            if (MoveArea[i].hexnum == to_hex) {
                at = i;
                break;
            }
    if (at == -1) {
        gPathTargetHex = -1;
        return 0;
    }
    int n = 0;
    // The links lead from the target back to the start, so the length is counted first and the
    // list is then filled from its end.
    for (int e = at; e != -1; e = find_area_entry_by_seq(MoveArea[e].pred_seq)) {
        n++;
        if (MoveArea[e].pred_seq == -1)
            break;
    }
    KAZ_ASSERT(n <= MAXMOVESTEPS);
    if (n > MAXMOVESTEPS)
        n = MAXMOVESTEPS;
    int k = n - 1;
    for (int e = at; e != -1 && k >= 0; e = find_area_entry_by_seq(MoveArea[e].pred_seq), k--) {
        list[k] = MoveArea[e].hexnum;
        if (MoveArea[e].pred_seq == -1)
            break;
    }
    *count = n;
    gPathTargetHex = -1;
    // Puts back the normal area and marks, since the one used for the path may have been built
    // around an enemy target.
    compute_move_area(unit, 0);
    return n >= 1;
}

// Returns 1 when the move ran its full course and 0 when it was refused or cut short. moved is set
// once the checks are passed, before the first step, so it does not prove that a hex was entered.
int move_unit_on_world_map(int unit, int target_hex, int attack, int fleeing,
                           int ignore_spotting, int *moved)
{
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    BoardUnitRecord &u = s_unit_data[unit];
    trace_log(LOG_TRACE,
              "Move Unit (%d) from Hex (%d) to hex (%d), fleeing_unit = (%d), attacking_an_enemy = (%d)",
              unit, u.hexnum, target_hex, fleeing, attack);
    static int path[MAXMOVESTEPS];
    int n = 0;
    int side_at_start = CurrentPlayer;
    find_move_path(unit, u.hexnum, target_hex, &n, path, u.unit_type);
    // A fleeing unit runs on its flee costs, which the computer's cut does not know.
    if (board_computer_moves() && !modem_game) {
        if (!fleeing)
            attack = ai_adjust_board_move(unit, attack, &n, path);
    } else if (attack) {
        BoardHexCell *tc = board_cell_of_hex(target_hex);
        int f = tc && tc->num_units_stacked > 0 ? tc->unit_num[0] : -1;
        // An attack on a hex with no spotted unit becomes a plain move, so the player is not told
        // through an attack message that something is there.
        if (f < 0 || f >= NumOfUnitsOnBoard || !(s_unit_data[f].spotted & SPOTTED_BIT))
            attack = 0;
    }
    if (n < 1) {
        int saved_preempt = PreemptOpenBox;
        if (modem_game)
            PreemptOpenBox = 1;
        board_game_message(114, "", "Sorry, Sir, but we cannot get there from here.");
        PreemptOpenBox = saved_preempt;
        return 0;
    }
    if (attack && !fleeing) {
        int code = can_we_attack_this_hex(unit, target_hex, n, path);
        if (code != 0) {
            trace_log(LOG_TRACE, "Can't move get error message (%d)", code);
            show_combat_error_message(code);
            return 0;
        }
    }
    if (moved)
        *moved = 1;
    int result = 1;
    bool sound = board_unit_visible(unit);
    if (sound)
        board_play_move_sound(unit);
    // path[0] is the unit's own hex and an attacker halts one hex before the target. With n = 4 an
    // attack takes 2 steps and a plain move 3; an attack on a neighbour, n = 2, takes none.
    int last = attack ? n - 2 : n - 1;
    int steps = 0;
    for (int i = 0; i < last; i++) {
        int to = path[i + 1];
        int tx = to / 100, ty = to % 100;
        int cls = get_unit_class_board(unit);
        int cost = fleeing ? terrain_class_value(world_map[tx][ty].terrain, TERR_FLEE_COST, cls)
                           : hex_move_cost_for_class(tx, ty, cls);
        if (cost == 0) {
            board_wait_message("Unit is unable to move there.");
            result = 0;
            break;
        }
        // The path may end on a hex that the area listed over the budget, so the points are
        // checked at each step.
        if (u.move_left < cost) {
            result = 0;
            break;
        }
        // A plain move toward an enemy hex (an attack on an unseen unit)
        // stops before it: no step enters a hex held by the enemy or full.
        if (can_unit_step_into_hex(unit, to) == 2) {
            result = 0;
            break;
        }
        u.move_left -= cost;
        // A single point left over is lost: 4 points less a cost of 3 leaves 1, which becomes 0
        // and ends the move.
        if (u.move_left == 1)
            u.move_left = 0;
        if (board_unit_visible(unit))
            board_centre_on_hex_if_needed(path[i]);
        move_unit_to_hex(fleeing, unit, path[i], to);
        steps++;
        update_unit_icons_board();
        board_refresh_unit_panels();
        int spotted_new = respot_after_unit_move(unit, path[i], to);
        // Respotting may have lost sight of the selected enemy, and the selection must not outlast
        // that.
        if (EnemyUnit >= 0 && EnemyUnit < NumOfUnitsOnBoard && !(s_unit_data[EnemyUnit].spotted & SPOTTED_BIT)) {
            EnemyUnit = -1;
            EnemyUnitHex = -1;
        }
        // Running out of points gives 0 even on the last step, so an attacker who arrives with
        // nothing left does not go into combat.
        if (u.move_left <= 0) {
            result = 0;
            u.move_left = 0;
            board_stop_move_sound(unit);
            if (!fleeing) {
                remove_from_moveable_list(unit, 0);
                gAutoSelectAfterMove = 1;
                board_select_next_unit(unit);
                gAutoSelectAfterMove = 0;
            }
            break;
        }
        // A newly spotted enemy halts the unit, and also cancels an attack, but only in a hex
        // where the stacking rules let it stay. Elsewhere it goes on to the next hex.
        if (spotted_new && can_unit_enter_hex(unit, to) == 1 && !ignore_spotting &&
            GameOptions.FOW != 0 && !(u.status & US_CHARGING)) {
            result = 0;
            break;
        }
    }
    if (!fleeing)
        set_leader_combat_flag(unit, 0);
    board_stop_move_sound(unit);
    // Wear is charged once per hex entered. The effects are worked out anew on each pass, so later
    // steps start from the values left by earlier ones.
    if (!(u.status & (US_FLEEING | US_RALLYING)))
        for (int s = 0; s < steps; s++)
            set_new_org_and_health(unit, f_move_affect_on_org(unit), f_move_affect_on_health(unit), 0, 1);
    if (!fleeing && steps > 0 && board_time_class() == 3) {
        // Added once per move, not once per hex, and then clamped to keep the history within its
        // limits.
        u.morale_history += f_history_modifier(unit, HM_NIGHT_MOVE, steps, 0, 0);
        clamp_morale_history(unit);
    }
    // Selecting the next unit may have passed the turn on, so the sync is sent only while the side
    // that began the move is still current.
    if (modem_game && !fleeing && CurrentPlayer == side_at_start)
        board_sync_after_move();
    gAutoSelectAfterMove = 0;
    board_refresh_unit_panels();
    if (result == 1 && attack) {
        write_combat_log(LOG_COMBAT_START, "CurrentUnit=%d, attacking hexnum=%d", CurrentUnit, target_hex);
        // The selection may have been cleared during the steps, so the first unit in the target
        // hex is taken before the fight.
        if (EnemyUnit == -1) {
            BoardHexCell *tc = board_cell_of_hex(target_hex);
            EnemyUnitHex = target_hex;
            EnemyUnit = tc && tc->num_units_stacked > 0 ? tc->unit_num[0] : -1;
            board_refresh_unit_panels();
        }
        do_the_combat_board(unit, u.hexnum, target_hex);
        // Combat can use up the remaining points, in which case the unit leaves the moveable list
        // just as after a move.
        if (unit == CurrentUnit && u.move_left < 1) {
            remove_from_moveable_list(unit, 0);
            board_select_next_unit(unit);
        }
        write_combat_log(LOG_COMBAT_FINISHED, "%s", "");
        board_refresh_unit_panels();
    }
    if (steps == 0 && (fleeing || result == 0))
        return result;
    // Uses CurrentUnit and not unit, because another unit may have been selected above. Without a
    // step, a fleeing or halted unit has left the area as it was and returns before this.
    compute_move_area(CurrentUnit, 1);
    return result;
}
