/*
 * Works out which hexes lie between two hex centres and whether their heights block the view.
 * build_los_hex_line fills the shared gLosHex list and los_clear reads it, so the line must be
 * built for the same two ends just before it is judged. Each new line overwrites the last one. The
 * steps are taken in axial coordinates, where a straight line is a plain interpolation in x and r,
 * and are turned back into map rows as they are stored.
 */
#include "rules/line_of_sight.h"

#include <cstdlib>

#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "rules/rules_assert.h"
#include "shell/game_state.h"

LosHexRecord gLosHex[MAX_LOS_HEXES];
int gNumLosHexes = 0;
int gLosDisplay = 0;
// When set, each line built with mark on replaces the visibility marks of the whole map with its
// own hexes.
int gLosPathDisplay = 0;
int gLosClearDisplay = 0;

static void add_los_record(int x, int r, int spine)
{
    // Records beyond the capacity are dropped, so the count never passes the end of the array.
    if (gNumLosHexes >= MAX_LOS_HEXES)
        return;
    LosHexRecord &rec = gLosHex[gNumLosHexes++];
    rec.x = x;
    rec.r = r;
    rec.y = row_from_axial(x, r);
    rec.spine = spine;
    rec.skip = 0;
}

void clear_visible_hex_marks()
{
    for (int x = 0; x < WORLD_COLS; x++)
        for (int y = 0; y < WORLD_ROWS; y++)
            gWorld[x][y].visibility = 0;
}

static int common_divisor(int a, int b)
{
    if (a == 0 || b == 0)
        return 0;
    if (a % b == 0)
        return b;
    if (b % a == 0)
        return a;
    // Neither number divides the other here, so a common divisor is at most half the larger. For 6
    // and 4 the search starts at 3 and ends at 2.
    for (int g = (a > b ? a : b) / 2; g >= 2; g--)
        if (a % g == 0 && b % g == 0)
            return g;
    return 1;
}

// Tells whether the line meets hex corners on its way, judged by the parity of the steps left
// after division by g. With dx = 3, dr = 1 and g = 1 the sum 4 is even and the answer is 1; with
// dx = 4, dr = 2 and g = 2 the sum is 3 and the answer is 0.
int corner_line(int dx, int dr, int g)
{
    if (g <= 0)
        return 0;
    int ax = std::abs(dx), ar = std::abs(dr);
    bool same = sign_of(dx) == sign_of(dr);
    if (same && ((ax + ar) / g) % 2 == 1)
        return 0;
    if (!same && ax % 2 == 0 && (ar / g) % 2 == 1 && ax < ar)
        return 0;
    if (!same && ar % 2 == 0 && (ax / g) % 2 == 1 && ax > ar)
        return 0;
    return 1;
}

int build_los_hex_line(int from_hex, int to_hex, int mark)
{
    gNumLosHexes = 0;
    bool show = gLosPathDisplay && mark;
    if (show)
        clear_visible_hex_marks();
    int x1, y1, x2, y2;
    hexnum_to_arr(from_hex, &x1, &y1);
    hexnum_to_arr(to_hex, &x2, &y2);
    int r1 = axial_row(x1, y1), r2 = axial_row(x2, y2);
    int dx = x2 - x1, dr = r2 - r1;
    int n = hex_distance_xy(x1, y1, x2, y2);
    auto xs = [&](int k) { return k == 0 ? x1 : x1 + round_nearest((double)dx * k / n); };
    auto rs = [&](int k) { return k == 0 ? r1 : r1 + round_nearest((double)dr * k / n); };
    // The start hex gets no record. Step i is stored at index i - 1, which the skip assignments
    // below rely on.
    for (int i = 1; i <= n; i++)
        add_los_record(xs(i), rs(i), 0);
    int ax = std::abs(dx), ar = std::abs(dr);
    // A line of odd length, or one along a hex axis, needs just one hex for each step.
    bool complete = n % 2 == 1 || dx == 0 || dr == 0 || dx + dr == 0;
    if (!complete && (2 * dx + dr == 0 || dx == dr || dx + 2 * dr == 0)) {
        // Along hex corners: each odd step falls between two hexes.
        for (int i = 1; i <= n; i += 2) {
            // The rounded hex of this step is only one of two equal neighbours. It is skipped, and
            // both are appended side by side as a spine pair, because los_clear reads the pair as
            // two adjacent records.
            gLosHex[i - 1].skip = 1;
            if (ar >= ax)
                add_los_record(xs(i - 1), rs(i), 1);
            else
                add_los_record(xs(i), rs(i), 1);
            if (ar > ax)
                add_los_record(xs(i), rs(i), 1);
            else
                add_los_record(xs(i), r1 + (int)((double)dr * i / n), 1);
        }
    } else if (!complete) {
        int g = common_divisor(ax, ar);
        if (corner_line(dx, dr, g)) {
            // Corners lie at the odd multiples of this stride. With dx = 3, dr = 1, n = 4 and g =
            // 1 the stride is 2, so step 2 is replaced by two hexes.
            int stride = n / (2 * g);
            bool same = sign_of(dx) == sign_of(dr);
            for (int j = 1; j <= 2 * g; j += 2) {
                int s = j * stride;
                if (s < 1 || s > n)
                    continue;
                gLosHex[s - 1].skip = 1;
                // These two records are not a spine pair, so each can block the view by itself.
                if (same)
                    add_los_record(xs(s), rs(s - 1), 0);
                else
                    add_los_record(xs(s), rs(s), 0);
                if (same)
                    add_los_record(xs(s - 1), rs(s), 0);
                else if (ar < ax)
                    add_los_record(xs(s), rs(s - 1), 0);
                else
                    add_los_record(xs(s - 1), rs(s), 0);
            }
        }
    }
    if (show) {
        // The start has no record in the list and is marked separately.
        if (x1 >= 0 && x1 < WORLD_COLS && y1 >= 0 && y1 < WORLD_ROWS)
            gWorld[x1][y1].visibility = 1;
        for (int i = 0; i < gNumLosHexes; i++) {
            const LosHexRecord &rec = gLosHex[i];
            if (!rec.skip && rec.x >= 0 && rec.x < WORLD_COLS && rec.y >= 0 && rec.y < WORLD_ROWS)
                gWorld[rec.x][rec.y].visibility = 1;
        }
    }
    return 1;
}

// Tests a height hp that lies dH from the higher end and dL from the lower one. The farther the
// obstacle is from the low end, the more height passes: with HH = 5, LH = 1 and hp = 4, dL = 2
// gives 2 >= 3 and blocks, while dL = 3 clears.
int obstacle_clears(int HH, int hp, int LH, int dH, int dL)
{
    if (dH == 0 || dL == 0)
        return 1;
    // At the height of the upper end the obstacle must stand close to that end: a rise of 1 with
    // dH = 1 and dL = 2 clears, but with dH = 2 it blocks.
    if (hp == HH)
        return (hp - LH) * dH < dL ? 1 : 0;
    // The callers come here only with hp above LH and below HH, so the ends differ.
    KAZ_ASSERT(HH!=LH);
    return (HH - hp) * dL >= hp - LH ? 1 : 0;
}

static int sight_height(int x, int y)
{
    if (x < 0 || x >= WORLD_COLS || y < 0 || y >= WORLD_ROWS)
        return 0;
    const WorldHexCell &cell = gWorld[x][y];
    // Features accepted by transfx_flag add one level to a hex in between; the two ends are
    // measured by plain ground height.
    return cell.height + (transfx_flag(cell.features) ? 1 : 0);
}

static int plain_height(int x, int y)
{
    if (x < 0 || x >= WORLD_COLS || y < 0 || y >= WORLD_ROWS)
        return 0;
    return gWorld[x][y].height;
}

// 1 when a record of height hp between the ends does not block.
static bool ordinary_clear(int HH, int hp, int LH, int dH, int dL)
{
    // Anything above the higher end blocks at any distance, and anything no higher than the lower
    // end never does.
    if (hp > HH)
        return false;
    if (hp > LH && !obstacle_clears(HH, hp, LH, dH, dL))
        return false;
    return true;
}

int los_clear(int x1, int y1, int x2, int y2)
{
    // A setting of 99 turns the test off and every line is clear.
    if (GameOptions.LOS == 99)
        return 1;
    if (hex_distance_xy(x1, y1, x2, y2) < 2)
        return 1;
    int h1 = plain_height(x1, y1), h2 = plain_height(x2, y2);
    int HH = h1 >= h2 ? h1 : h2, LH = h1 >= h2 ? h2 : h1;
    int hx = h1 >= h2 ? x1 : x2, hy = h1 >= h2 ? y1 : y2;
    int lx = h1 >= h2 ? x2 : x1, ly = h1 >= h2 ? y2 : y1;
    for (int i = 0; i < gNumLosHexes; i++) {
        const LosHexRecord &p = gLosHex[i];
        if (p.skip)
            continue;
        int dH = hex_distance_xy(p.x, p.y, hx, hy);
        int dL = hex_distance_xy(p.x, p.y, lx, ly);
        if (dH == 0 || dL == 0) {
            // An end of the line never blocks. For a spine record its partner is passed over too,
            // so that the loop does not take it for the start of another pair.
            if (p.spine)
                i++;
            continue;
        }
        int hp = sight_height(p.x, p.y);
        if (!p.spine) {
            if (!ordinary_clear(HH, hp, LH, dH, dL))
                return 0;
            continue;
        }
        // The view runs between the two hexes of a pair, so one clear hex is enough and only two
        // blocking ones stop it.
        bool first_clear = hp <= LH || (hp <= HH && obstacle_clears(HH, hp, LH, dH, dL));
        i++;
        KAZ_ASSERT_TEXT(i < gNumLosHexes && gLosHex[i].spine, "gLosHex[i].spine==true");
        // Without a partner the first hex decides alone.
        if (i >= gNumLosHexes || !gLosHex[i].spine)
            return first_clear ? 1 : 0;
        if (first_clear)
            continue;
        const LosHexRecord &q = gLosHex[i];
        int dH2 = hex_distance_xy(q.x, q.y, hx, hy);
        int dL2 = hex_distance_xy(q.x, q.y, lx, ly);
        if (!ordinary_clear(HH, sight_height(q.x, q.y), LH, dH2, dL2))
            return 0;
    }
    return 1;
}

int has_los_between_hexes(int x1, int y1, int x2, int y2)
{
    build_los_hex_line(arr_to_hexnum(x1, y1), arr_to_hexnum(x2, y2), 1);
    return los_clear(x1, y1, x2, y2);
}

int has_los(int unit, int hex)
{
    if (gLosClearDisplay && !gLosDisplay)
        clear_visible_hex_marks();
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    int a = gUnitDataTable[unit].hexnum, b = hex;
    // Ordered ends: the answer is the same in both directions.
    if (a > b) {
        int t = a;
        a = b;
        b = t;
    }
    int x1, y1, x2, y2;
    hexnum_to_arr(a, &x1, &y1);
    hexnum_to_arr(b, &x2, &y2);
    return has_los_between_hexes(x1, y1, x2, y2);
}

int direction_toward_hex(int from_hex, int to_hex)
{
    if (from_hex == to_hex)
        return 0;
    // Mark 0 leaves the visibility marks on the map as they are.
    build_los_hex_line(from_hex, to_hex, 0);
    for (int i = 0; i < gNumLosHexes; i++) {
        // Skipped records count here as well, since only the direction of the first step matters.
        int h = arr_to_hexnum(gLosHex[i].x, gLosHex[i].y);
        for (int d = 0; d < 6; d++)
            if (neighbour_hexnum(from_hex, d) == h)
                return d;
    }
    KAZ_ASSERT_TEXT(false, "i<gNumLosHexes");
    return 0;
}

void mark_visible_hexes(int unit)
{
    clear_visible_hex_marks();
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return;
    const UnitDataRecord &u = gUnitDataTable[unit];
    const WeaponRecord *w =
        gWeaponTable && u.weapon_addr >= 0 && u.weapon_addr < gNumWeapons ? &gWeaponTable[u.weapon_addr] : nullptr;
    int range = w ? w->range : 0;
    // A weapon range below 2, or no weapon at all, falls back on the spotting range of the unit
    // type.
    if (range < 2)
        range = gUnitTypeTable && u.unittype_addr >= 0 && u.unittype_addr < gNumUnitTypes
                    ? gUnitTypeTable[u.unittype_addr].spot_range
                    : 0;
    int x, y;
    hexnum_to_arr(u.hexnum, &x, &y);
    // A square around the unit is scanned, and the distance test below trims it to the hexes
    // really in range.
    for (int cx = x - range; cx <= x + range; cx++) {
        if (cx < 0 || cx > gMapDesc.xsize - 1 || cx >= WORLD_COLS)
            continue;
        for (int cy = y - range; cy <= y + range; cy++) {
            if (cy < 0 || cy > gMapDesc.ysize - 1 || cy >= WORLD_ROWS)
                continue;
            if (hex_distance_xy(x, y, cx, cy) > range)
                continue;
            // With the LOF option off, all hexes in range get 1 without a sight test.
            int mark = GameOptions.LOF ? has_los(unit, arr_to_hexnum(cx, cy)) : 1;
            // A hex in range but out of sight gets 2 instead of 0 when the weapon's sighted flag
            // is set.
            if (mark == 0 && w && w->sighted)
                mark = 2;
            gWorld[cx][cy].visibility = mark;
        }
    }
}
