// Board spotting, line of sight and the hex line.
#include "board/spotting.h"

#include <cmath>
#include <cstdlib>

#include "board/board_outside.h"
#include "board/board_services.h"
#include "board/board_tables.h"
#include "board/unit_placement.h"
#include "data/unit_tables.h"
#include "shell/game_type.h"
#include "shell/errors.h"
#include "shell/game_reset.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"
#include "shell/trace_log.h"

// The setting as used here: 99 lets every line test pass, 2 makes spotting need a clear line, and
// 1 or 2 makes artillery fire need one.
static int los_mode() { return GameOptions.LOS; }

// Night is tested first, so it gives 2 for every unit type.
int spotting_range_board(int unit_type)
{
    if (board_time_class() == TIME_KIND_NIGHT)
        return 2;
    switch (unit_type) {
    case UNIT_TYPE_INFANTRY:
    case UNIT_TYPE_ARTILLERY: return 4;
    case UNIT_TYPE_CAVALRY: return 6;
    case UNIT_TYPE_SPECIALIST: return 5;
    default: assert_failed(0, "1 == 98", __FILE_NAME__, __LINE__); return 0;
    }
}

// Axial coordinates: even columns stand half a hex lower.
static void to_axial(int hexnum, int *q, int *r)
{
    int col = hexnum / 100, row = hexnum % 100;
    *q = col;
    *r = row - (col + (col & 1)) / 2;
}

// Counts steps between hexes. From 407 to 507 the axial differences are 1 and -1, so (1 + 1 + 0) /
// 2 gives 1 and the hexes touch.
int board_hex_distance(int hex1, int hex2)
{
    int q1, r1, q2, r2;
    to_axial(hex1, &q1, &r1);
    to_axial(hex2, &q2, &r2);
    int dq = q2 - q1, dr = r2 - r1;
    return (abs(dq) + abs(dr) + abs(dq + dr)) / 2;
}

// Distance in columns and rows, not in hex steps: from 407 to 610 it is the root of 4 + 9, about
// 3.6. The sight line uses it for both its slope and its points.
double hex_straight_distance_board(int hex1, int hex2)
{
    int dx = hex2 / 100 - hex1 / 100, dy = hex2 % 100 - hex1 % 100;
    return sqrt((double)(dx * dx + dy * dy));
}

// Mode 1 gives the weapon's range and is meant for artillery; the other modes give the spotting
// range.
static int range_of(int unit, int mode)
{
    const BoardUnitRecord &u = s_unit_data[unit];
    if (mode == 1) {
        KAZ_ASSERT(u.unit_type == UNIT_TYPE_ARTILLERY);
        int r = board_unit_weapon(unit)->range;
        KAZ_ASSERT(r >= 0 && r <= 12);
        return r;
    }
    if (gSpotRangeOverride != -1) {
        // The override serves one query and is cleared as it is read, so a caller must set it
        // again before each query that needs it.
        int r = gSpotRangeOverride;
        gSpotRangeOverride = -1;
        return r;
    }
    return spotting_range_board(u.unit_type);
}

static int in_range_from(int unit, int from_hex, int hexnum, int mode)
{
    KAZ_ASSERT(hexnum >= 0 && hexnum <= 5050);
    // Read before the hex numbers are checked, so a pending override is used up even when the
    // hexes turn out invalid.
    int r = range_of(unit, mode);
    if (!is_board_hexnum(hexnum) || !is_board_hexnum(from_hex))
        return 0;
    return board_hex_distance(from_hex, hexnum) <= r;
}

int hex_in_unit_range(int unit, int hexnum, int mode)
{
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    return in_range_from(unit, s_unit_data[unit].hexnum, hexnum, mode);
}

// Only the rectangle around the centre is written. Its hexes beyond the radius get the outside
// value, while cells outside the rectangle keep their old mark. A hex within the radius differs by
// at most radius in column and row, so the rectangle misses none.
void mark_radius_board(int column, int row, int radius, int value, int outside)
{
    int x1 = column - radius, y1 = row - radius, x2 = column + radius, y2 = row + radius;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > ScenarioData.x_hex - 1) x2 = ScenarioData.x_hex - 1;
    if (y2 > ScenarioData.y_hex - 1) y2 = ScenarioData.y_hex - 1;
    if (x2 > BOARD_COLS - 1) x2 = BOARD_COLS - 1;
    if (y2 > BOARD_ROWS - 1) y2 = BOARD_ROWS - 1;
    int centre = column * 100 + row;
    for (int x = x1; x <= x2; x++)
        for (int y = y1; y <= y2; y++)
            world_map[x][y].mark =
                (uint8_t)(board_hex_distance(centre, x * 100 + y) <= radius ? value : outside);
}

// Gives 0, 0 for a number without a board cell.
static void cell_centre(int hexnum, int *px, int *py)
{
    const BoardHexCell *c = board_cell_of_hex(hexnum);
    *px = c ? c->scr_x + tile_info.tile_width / 2 : 0;
    *py = c ? c->scr_y + tile_info.tile_height / 2 : 0;
}

// Looks only in the box spanned by hex1 and hex2, widened by one hex on each side and cut to the
// map. A first pass finds a tile rectangle around the point, and a second refines the choice by
// distance to hex centres. A point in none of the rectangles gives -1.
int pixel_to_board_hex(int px, int py, int hex1, int hex2)
{
    int c1 = hex1 / 100, r1 = hex1 % 100, c2 = hex2 / 100, r2 = hex2 % 100;
    int x1 = (c1 < c2 ? c1 : c2) - 1, x2 = (c1 < c2 ? c2 : c1) + 1;
    int y1 = (r1 < r2 ? r1 : r2) - 1, y2 = (r1 < r2 ? r2 : r1) + 1;
    int w = ScenarioData.x_hex < BOARD_COLS ? ScenarioData.x_hex : BOARD_COLS;
    int h = ScenarioData.y_hex < BOARD_ROWS ? ScenarioData.y_hex : BOARD_ROWS;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > w - 1) x2 = w - 1;
    if (y2 > h - 1) y2 = h - 1;
    int tw = tile_info.tile_width, th = tile_info.tile_height;
    int cx = -1, cy = -1;
    // The outer condition ends the row loop as well once a cell is found, since break leaves only
    // the inner one.
    for (int y = y1; y <= y2 && cx == -1; y++)
        for (int x = x1; x <= x2; x++) {
            const BoardHexCell &c = world_map[x][y];
            if (px > c.scr_x && px < c.scr_x + tw && py > c.scr_y && py < c.scr_y + th) {
                cx = x;
                cy = y;
                break;
            }
        }
    if (cx == -1)
        return -1;
    static const int tries[7][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {0, -1}, {1, -1}};
    // Distances are compared as squares, which needs no square root.
    int m2 = tile_info.y_margin * tile_info.y_margin;
    for (const auto &t : tries) {
        int x = cx + t[0], y = cy + t[1];
        if (x < 0 || y < 0 || x >= w || y >= h)
            continue;
        int ex, ey;
        cell_centre(x * 100 + y, &ex, &ey);
        int dx = ex - px, dy = ey - py;
        if (dx * dx + dy * dy <= m2)
            return x * 100 + y;
    }
    // No centre was close enough, so the hex whose rectangle held the point is kept.
    return cx * 100 + cy;
}

// Walks in pixels from one hex centre to the other and lists the hexes met, without repeating a
// hex in succession. Afterwards the list is made to start with the first hex and end with the
// second, so it has at least two entries even when both are the same.
void hex_line(int *list, int *count, int x1, int y1, int x2, int y2, int step_a, int step_b)
{
    int h1 = x1 * 100 + y1, h2 = x2 * 100 + y2;
    int n = 0;
    int sx, sy, ex, ey;
    cell_centre(h1, &sx, &sy);
    cell_centre(h2, &ex, &ey);
    // The smaller step counts, and at least 1, because a step of 0 would keep the loop from
    // advancing.
    int s = step_a < step_b ? step_a : step_b;
    if (s < 1)
        s = 1;
    // Shifts the sample points slightly away from the exact centre line, by 5 pixels on a level
    // line and by 3 otherwise.
    int off = sy == ey ? 5 : 3;
    int dx = ex - sx, dy = ey - sy;
    int adx = abs(dx), ady = abs(dy);
    int stepx = dx < 0 ? -s : s, stepy = dy < 0 ? -s : s;
    bool x_major = adx > ady;
    int major = x_major ? adx : ady, minor = x_major ? ady : adx;
    int x = sx, y = sy, err = 0;
    // Runs one step beyond the length so that the far end is reached. With a length of 45 and
    // steps of 10, the samples lie at 0 to 50.
    for (int walked = 0; walked < major + s; walked += s) {
        int hex = pixel_to_board_hex(x + off, y + off, h1, h2);
        // A point outside the search box ends the walk early; the end hex is still added below.
        if (hex == -1)
            break;
        if (n == 0 || list[n - 1] != hex) {
            if (n >= MAX_HEX_STEPPS - 1) {
                // The caller's list holds MAX_HEX_STEPPS: never write past it.
                assert_failed(0, "(*num_of) < MAX_HEX_STEPPS", __FILE_NAME__, __LINE__);
                break;
            }
            list[n++] = hex;
        }
        if (x_major) x += stepx; else y += stepy;
        // Collects the smaller difference and steps sideways when the sum passes the larger one.
        // With 40 and 20 the sum runs 20, 40, 60, so the third step moves sideways and leaves 20,
        // and from then on every second step does.
        err += minor;
        if (err > major) {
            err -= major;
            if (x_major) y += stepy; else x += stepx;
        }
    }
    if (n <= 1) {
        list[0] = h1;
        list[1] = h2;
        n = 2;
    } else {
        if (list[0] != h1) {
            int keep = n < MAX_HEX_STEPPS ? n : MAX_HEX_STEPPS - 1;
            // Shifts from the back so that no entry is overwritten before it has been copied.
            for (int i = keep; i > 0; i--)
                list[i] = list[i - 1];
            list[0] = h1;
            n = keep + 1;
        }
        // A full list gives up its last entry, because callers rely on the end hex being last.
        if (list[n - 1] != h2) {
            if (n < MAX_HEX_STEPPS)
                list[n++] = h2;
            else
                list[n - 1] = h2;
        }
    }
    *count = n;
}

// Terrain 1, 3 and 6 raise the hex by one level above its elevation. A number without a cell
// counts as 0.
static int hex_height(int hexnum)
{
    const BoardHexCell *c = board_cell_of_hex(hexnum);
    if (!c)
        return 0;
    int t = c->terrain;
    return c->elevation + ((t == 1 || t == 3 || t == 6) ? 1 : 0);
}

static int adjacent(int hex1, int hex2)
{
    return board_hex_distance(hex1, hex2) == 1;
}

int board_los_between_hexes(int hex1, int hex2)
{
    if (los_mode() == 99)
        return 1;
    // Ordering the pair makes the result the same in both directions, since the line and the eye
    // height depend on which hex comes first.
    if (hex1 > hex2) {
        int t = hex1;
        hex1 = hex2;
        hex2 = t;
    }
    if (!is_board_hexnum(hex1) || !is_board_hexnum(hex2))
        return 1;
    if (adjacent(hex1, hex2))
        return 1;
    static int line[MAX_HEX_STEPPS];
    int n = 0;
    hex_line(line, &n, hex1 / 100, hex1 % 100, hex2 / 100, hex2 % 100, 10, 10);
    double d = hex_straight_distance_board(hex1, hex2);
    if (n == 0)
        return 1;
    // Both hexes are the same; returning here also keeps the slope from dividing by zero.
    if (d == 0.0) {
        trace_log(LOG_TRACE, "my_y_pos=%d, end_y_pos=%d, my_x_pos=%d, end_x_pos=%d", hex1 % 100, hex2 % 100,
                  hex1 / 100, hex2 / 100);
        return 1;
    }
    // The sight line runs from 0.33 above the first hex down or up to the bare elevation of the
    // second. With both at 1, it is about 1.17 high halfway: open ground at 1 stays below it, but
    // terrain 3 at the same elevation counts as 2 and blocks.
    double eye = board_cell_of_hex(hex1)->elevation + 0.33;
    double slope = (board_cell_of_hex(hex2)->elevation - eye) / d;
    // The two end hexes are left out, so their own terrain does not block the view.
    for (int i = 1; i < n - 1; i++)
        if (hex_height(line[i]) > eye + slope * hex_straight_distance_board(hex1, line[i]))
            return 0;
    return 1;
}

int board_los_clear(int unit, int hexnum)
{
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    return board_los_between_hexes(s_unit_data[unit].hexnum, hexnum);
}

// HexWorldMode decides which unit table the number refers to. A number outside that table is
// ignored.
void set_unit_spotted_bits(int bits, int unit)
{
    if (HexWorldMode) {
        if (unit >= 0 && unit < gNumUnits && gUnitDataTable)
            gUnitDataTable[unit].spotted |= bits;
        return;
    }
    if (unit >= 0 && unit < NumOfUnitsOnBoard)
        s_unit_data[unit].spotted |= bits;
}

void clear_unit_spotted_bits(int bits, int unit)
{
    if (HexWorldMode) {
        if (unit >= 0 && unit < gNumUnits && gUnitDataTable)
            gUnitDataTable[unit].spotted &= ~bits;
        return;
    }
    if (unit >= 0 && unit < NumOfUnitsOnBoard)
        s_unit_data[unit].spotted &= ~bits;
}

// Combines the tests a unit must pass before its hex is used for ranges and lines.
static bool live_on_board(int unit)
{
    return is_board_unit_alive(unit) && is_board_unit_on_board(unit) && is_board_hexnum(s_unit_data[unit].hexnum);
}

// Whether the observer, standing on from_hex, sees the hex.
static bool sees_from(int observer, int from_hex, int hexnum)
{
    if (!in_range_from(observer, from_hex, hexnum, 2))
        return false;
    return los_mode() != 2 || board_los_between_hexes(from_hex, hexnum);
}

// The side is the one that sees: the bits are cleared on the living units of its opponent.
void clear_spotted_for_side(int side)
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (s_unit_data[u].player != side && is_board_unit_alive(u))
            clear_unit_spotted_bits(SPOTTED_BIT, u);
}

// Rebuilds the spotted bits of the other side from nothing. For each target, the first observer
// with range and, if LOS is 2, a clear line is enough and ends the search.
void spot_units_for_side(int side, int redraw_now, int redraw_later)
{
    clear_spotted_for_side(side);
    for (int t = 0; t < NumOfUnitsOnBoard; t++) {
        if (s_unit_data[t].player == side || !live_on_board(t) || (s_unit_data[t].spotted & SPOTTED_BIT))
            continue;
        for (int s = 0; s < NumOfUnitsOnBoard; s++) {
            if (s_unit_data[s].player != side || !live_on_board(s))
                continue;
            // Set anew for every observer, because the range query that follows uses it up.
            gSpotRangeOverride = spotting_range_board(s_unit_data[s].unit_type);
            if (!hex_in_unit_range(s, s_unit_data[t].hexnum, 2))
                continue;
            if (los_mode() != 2 || board_los_clear(s, s_unit_data[t].hexnum)) {
                set_unit_spotted_bits(SPOTTED_BIT, t);
                break;
            }
            clear_unit_spotted_bits(SPOTTED_BIT, t);
        }
    }
    gSpotRangeOverride = -1;
    if (redraw_now)
        board_redraw_map(0);
    if (redraw_later)
        board_redraw_map(1);
}

// Works from the current positions and ignores the stored spotted bits.
int is_unit_seen_by_enemy(int unit)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    int hex = s_unit_data[unit].hexnum;
    for (int e = 0; e < NumOfUnitsOnBoard; e++)
        if (s_unit_data[e].player != s_unit_data[unit].player && live_on_board(e) &&
            sees_from(e, s_unit_data[e].hexnum, hex))
            return 1;
    return 0;
}

// Updates the bits for one moved unit without a full rebuild. It notes which spotted enemies the
// unit saw from the old hex, adds those it sees from the new one, then drops those no longer seen.
// The result is 1 only when an enemy was newly spotted.
int respot_after_unit_move(int unit, int from_hex, int to_hex)
{
    if (GameOptions.FOW == 0 && los_mode() == 99)
        return 0;
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    int side = s_unit_data[unit].player;
    static int seen_before[MAX_UNITS_ON_BOARD];
    int n_before = 0;
    // With from_hex -1 there is no old position, so no enemy can be lost from sight.
    if (from_hex != -1)
        for (int e = 0; e < NumOfUnitsOnBoard; e++)
            if (s_unit_data[e].player != side && live_on_board(e) && (s_unit_data[e].spotted & SPOTTED_BIT) &&
                sees_from(unit, from_hex, s_unit_data[e].hexnum))
                seen_before[n_before++] = e;
    int result = 0;
    for (int e = 0; e < NumOfUnitsOnBoard; e++)
        if (s_unit_data[e].player != side && live_on_board(e) && !(s_unit_data[e].spotted & SPOTTED_BIT) &&
            sees_from(unit, to_hex, s_unit_data[e].hexnum)) {
            set_unit_spotted_bits(SPOTTED_BIT, e);
            result = 1;
        }
    for (int i = 0; i < n_before; i++) {
        int e = seen_before[i];
        if (sees_from(unit, to_hex, s_unit_data[e].hexnum))
            continue;
        // The enemy stays spotted while another unit of the side sees it. This test reads
        // positions from the records, so the mover's record should already hold to_hex.
        if (!is_unit_seen_by_enemy(e))
            clear_unit_spotted_bits(SPOTTED_BIT, e);
    }
    // With AutoPlay at 1, the moved unit's own bit is also brought up to date from the other
    // side's view.
    if (AutoPlay == 1) {
        if (is_unit_seen_by_enemy(unit))
            set_unit_spotted_bits(SPOTTED_BIT, unit);
        else
            clear_unit_spotted_bits(SPOTTED_BIT, unit);
    }
    board_redraw_map(0);
    return result;
}

// Restricts artillery only: other unit types get 1. Range is tested first, and the line counts
// only for LOS 1 or 2, so with another setting range alone decides.
int artillery_can_fire_at_hex(int unit, int hexnum)
{
    if (los_mode() == 99)
        return 1;
    if (unit < 0 || unit >= NumOfUnitsOnBoard || s_unit_data[unit].unit_type != UNIT_TYPE_ARTILLERY)
        return 1;
    if (!hex_in_unit_range(unit, hexnum, 1))
        return 0;
    if (los_mode() == 1 || los_mode() == 2)
        return board_los_clear(unit, hexnum);
    return 1;
}

// Returns the entry before the last on the line, the hex from which the target is entered. The two
// ends must not touch: fewer than three entries leave no hex between them, which gives -1.
int approach_hex_on_line(int x1, int y1, int x2, int y2)
{
    static int line[MAX_HEX_STEPPS];
    int n = 0;
    hex_line(line, &n, x1, y1, x2, y2, 10, 10);
    if (n < 3) {
        assert_failed(0, "1 == 9986", __FILE_NAME__, __LINE__);
        return -1;
    }
    int h = line[n - 2];
    if (!adjacent(h, x2 * 100 + y2)) {
        system_message_box("The hex just gotten should have been adjacent to the hex being attacked");
        assert_failed(0, "1 == 9987", __FILE_NAME__, __LINE__);
    }
    return h;
}

// Without fog of war every valid unit shows. With it, a spotted enemy of CurrentPlayer shows, and
// so does LocalSide's unit in a modem game. Otherwise AutoPlay decides: without it a local game
// shows the player's own units, with it own units show only when spotted, while a local game shows
// all units of the other side.
int unit_is_visible_board(int unit)
{
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    const int spotted = (u.spotted & SPOTTED_BIT) != 0;
    const int own = u.player == CurrentPlayer;
    return !GameOptions.FOW || (AutoPlay && own && spotted) || (AutoPlay && !modem_game && !own) ||
           (!AutoPlay && !modem_game && own) || (!own && spotted) || (modem_game && u.player == LocalSide);
}
