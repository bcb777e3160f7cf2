/*
 * Works out what a hex costs and gives a unit, whether the unit may enter it, and what a step
 * across one of its sides takes. combine_into adds up the table records of the cell's features and
 * its terrain modification; terrain_effect hands out that sum, hex_move_effect adapts it to a step
 * between neighbours and terrain_effect_any_formation to an attack. The results lie in three
 * shared static records, so a returned pointer keeps its values only until the next call that
 * fills the same record. While a memo is open, the sums are kept per map cell and reused.
 */
#include "data/terrain_effects.h"

#include <cstring>

#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/rules_services.h"
#include "data/pattern_digits.h"
#include "shell/errors.h"
#include "shell/game_state.h"

namespace {

// Separate records, so that a move or attack result survives the terrain_effect calls made while
// it is worked out.
TerrainEffect gCombinedEffect;
TerrainEffect gMoveEffect;
TerrainEffect gAttackEffect;

const UnitTypeRecord *unit_type_of(const UnitDataRecord *unit)
{
    if (gUnitTypeTable && unit->unittype_addr >= 0 && unit->unittype_addr < gNumUnitTypes)
        return &gUnitTypeTable[unit->unittype_addr];
    return nullptr;
}

int unit_class_of(const UnitDataRecord *unit)
{
    const UnitTypeRecord *t = unit_type_of(unit);
    KAZ_ASSERT(t != nullptr);
    return t ? t->unit_class : 0;
}

// Both classes follow the same water rules, except that can_enter_hex lets class 11 into an
// all-water hex at once.
bool is_boat(int cls)
{
    return cls == 11 || cls == 12;
}

// A positive movement value overrides the water pattern: other units may then cross and enter, and
// boats may do neither, apart from class 11 in an all-water hex.
bool has_movement_mod(const WorldHexCell *cell)
{
    return cell->terrain_mod >= 0 && cell->terrain_mod < NUM_TERR_MODS && gTerrMods[cell->terrain_mod].movement > 0;
}

// The effect record of one feature, with the table's own checks.
const TerrainEffect *feature_record(int feature, int unit_class, int formation)
{
    int id = transfx_effect_id(feature);
    KAZ_ASSERT(id!=NO_NOTHING);
    if (id < 0 || id >= NUM_TERRAIN_EFFECT_IDS || unit_class < 0 || unit_class >= NUM_TERRAIN_UNIT_CLASSES ||
        formation < 0 || formation >= NUM_FORMATIONS)
        return nullptr;
    const TerrainEffect *r = &gTerrFX[id][unit_class][formation];
    KAZ_ASSERT(gTerrFX[id][unit_class][formation].ID==id);
    // A slot whose ID is not its own index gives null, and the callers skip that feature.
    return r->ID == id ? r : nullptr;
}

void combine_into(TerrainEffect *e, const UnitDataRecord *unit, const WorldHexCell *cell)
{
    memset(e, 0, sizeof *e);
    // Both permissions start granted, and a single feature with a 0 withdraws them for the whole
    // hex.
    e->dig_in_allowed = 1;
    e->rest_allowed = 1;
    int cls = unit_class_of(unit);
    int form = unit->formation;
    int list[20];
    int n = 0;
    split_feature_bits(cell->features, list, &n);
    for (int i = 0; i < n; i++) {
        const TerrainEffect *r = feature_record(list[i], cls, form);
        if (!r)
            continue;
        const int32_t *src = &r->ID;
        int32_t *dst = &e->ID;
        // Treats the record as a row of 32-bit words counted from ID and sums words 4 to 24 except
        // 8 and 9. Adding or moving a field in TerrainEffect changes what is summed here.
        for (int w = 4; w <= 24; w++) {
            if (w == 8 || w == 9)
                continue;
            dst[w] += src[w];
        }
        if (r->dig_in_allowed == 0)
            e->dig_in_allowed = 0;
        if (r->rest_allowed == 0)
            e->rest_allowed = 0;
    }
    if (cell->terrain_mod >= 0 && cell->terrain_mod < NUM_TERR_MODS) {
        const TerrainMod &m = gTerrMods[cell->terrain_mod];
        e->morale_boost += m.morale;
        e->move_cost += m.movement;
        e->alt_move_cost += m.movement;
        e->attack_cost += m.attack_cost;
        e->natural_cover += m.natural_cover;
        e->prepared_cover += m.prepared_cover;
    }
    // Only move_cost is raised to zero; alt_move_cost keeps its sum. can_enter_hex takes zero and
    // below alike as no entry.
    if (e->move_cost < 0)
        e->move_cost = 0;
}

// hexnum is column times 100 plus row: 1207 is column 12, row 7.
void cell_xy(const WorldHexCell *cell, int *x, int *y)
{
    *x = cell->hexnum / 100;
    *y = cell->hexnum % 100;
}

// Digit pos (0-6) of a seven-digit pattern, as unpack_pattern_digits gives it.
int pattern_digit(int pattern, int pos)
{
    // For pattern 1234567 and pos 2, dividing by 10000 gives 123, whose last digit is 3. Leading
    // zeros count as digits, so 110000 reads as 0110000.
    static const unsigned kPlace[7] = {1000000, 100000, 10000, 1000, 100, 10, 1};
    unsigned v = pattern < 0 ? 0u - (unsigned)pattern : (unsigned)pattern;
    return (int)(v / kPlace[pos] % 10);
}

}  // namespace

// Directions run from 0 (row above) through 1 and 2 (next column) and 3 (row below) to 4 and 5
// (previous column). Odd columns sit half a hex higher, so the row offsets depend on the column:
// from 0305 direction 1 is 0404, but from 0405 it is 0505. The same hex, or one that is not
// adjacent, gives NO_NOTHING.
int cell_direction(const WorldHexCell *a, const WorldHexCell *b)
{
    int x, y, bx, by;
    cell_xy(a, &x, &y);
    cell_xy(b, &bx, &by);
    int dx = bx - x, dy = by - y;
    bool odd = (x & 1) != 0;
    if (dx == 0 && dy == -1) return 0;
    if (dx == 0 && dy == 1) return 3;
    if (dx == 1 && dy == (odd ? -1 : 0)) return 1;
    if (dx == 1 && dy == (odd ? 0 : 1)) return 2;
    if (dx == -1 && dy == (odd ? 0 : 1)) return 4;
    if (dx == -1 && dy == (odd ? -1 : 0)) return 5;
    return NO_NOTHING;
}

// While a memo is open the tables and the map's terrain stay as they are:
// the combined effect of each cell is kept for the class and formation it
// was made for.
namespace {
// An entry counts only when its number is that of the current memo and the class, formation,
// features and terrain_mod all match. Each cell has one entry, so a unit of another class or
// formation replaces it.
struct KeptEffect {
    int number;
    int unit_class, formation, features, terrain_mod;
    int enter[2];   // can_enter_hex by mode (0, other): -1 not yet asked
    TerrainEffect effect;
};
int effect_memo_depth, effect_memo_number;
KeptEffect effect_memo[WORLD_COLS * WORLD_ROWS];
}  // namespace

void begin_terrain_memo()
{
    // A memo opened inside another shares its entries; only the outermost call starts a new one.
    // Raising the number outdates every old entry without clearing the table, and since zeroed
    // entries carry 0, numbering starts at 1.
    if (effect_memo_depth++ > 0)
        return;
    if (++effect_memo_number <= 0) {
        memset(effect_memo, 0, sizeof effect_memo);
        effect_memo_number = 1;
    }
}

void end_terrain_memo()
{
    if (effect_memo_depth > 0)
        effect_memo_depth--;
}

// The kept entry of a cell of the map, made now if need be; null when no
// memo is open or the cell is not one of the map's.
static KeptEffect *kept_effect(const UnitDataRecord *unit, const WorldHexCell *cell)
{
    // The cell's address gives its index, so a copy of a cell held elsewhere falls outside the
    // range and is worked out without the memo.
    ptrdiff_t at = cell - &gWorld[0][0];
    if (effect_memo_depth == 0 || at < 0 || at >= WORLD_COLS * WORLD_ROWS)
        return nullptr;
    KeptEffect &k = effect_memo[at];
    int cls = unit_class_of(unit);
    if (k.number != effect_memo_number || k.unit_class != cls || k.formation != unit->formation ||
        k.features != cell->features || k.terrain_mod != cell->terrain_mod) {
        combine_into(&k.effect, unit, cell);
        k.number = effect_memo_number;
        k.unit_class = cls;
        k.formation = unit->formation;
        k.features = cell->features;
        k.terrain_mod = cell->terrain_mod;
        // The entry answers belong to the old effect and must be asked again.
        k.enter[0] = k.enter[1] = -1;
    }
    return &k;
}

TerrainEffect *terrain_effect(const UnitDataRecord *unit, const WorldHexCell *cell)
{
    const KeptEffect *k = kept_effect(unit, cell);
    // Copied out, so a caller that changes the result does not change the kept entry.
    if (k)
        gCombinedEffect = k->effect;
    else
        combine_into(&gCombinedEffect, unit, cell);
    return &gCombinedEffect;
}

int can_cross_hex_side(const UnitDataRecord *unit, const WorldHexCell *cell, const WorldHexCell *neighbour)
{
    int dir = cell_direction(cell, neighbour);
    KAZ_ASSERT(dir!=NO_NOTHING);
    if (dir == NO_NOTHING)
        return 0;
    int d = dir;
    bool boat = is_boat(unit_class_of(unit));
    if (has_movement_mod(cell))
        return boat ? 0 : 1;
    // Side d lies between pattern digits d and d + 1, or 6 and 1 for side 0, and one matching
    // digit is enough: 1 for a boat, 0 for others. With 0110000, side 1 has two 1s and lets only
    // boats through, while side 0 has a 1 and a 0 and lets both through.
    int want = boat ? 1 : 0;
    int side_digit = pattern_digit(cell->water_pattern, d + 1);
    int prev_digit = pattern_digit(cell->water_pattern, d == 0 ? 6 : d);
    return (side_digit == want || prev_digit == want) ? 1 : 0;
}

int hex_side_crossing_id(const WorldHexCell *dest, const WorldHexCell *source)
{
    int dir = cell_direction(dest, source);
    KAZ_ASSERT(dir!=NO_NOTHING);
    if (dir == NO_NOTHING)
        return 0;
    int d = dir;
    int sx, sy;
    cell_xy(source, &sx, &sy);
    if (sx >= gMapDesc.xsize || sy >= gMapDesc.ysize)
        return 0;
    int f = dest->features & ~(FEATURE_RIVER | FEATURE_STREAM);
    if (pattern_digit(dest->road_pattern, d + 1) >= 1) {
        // The first road in this order whose bit is set decides, so the order matters when a hex
        // has several. Roads are also looked at before rails.
        static const int kRoads[4] = {FEATURE_ROAD, FEATURE_MAJOR_ROAD, FEATURE_SUNKEN_ROAD, FEATURE_ROAD_2};
        int road = FEATURE_ROAD;
        for (int r : kRoads)
            if (f & r) {
                road = r;
                break;
            }
        return transfx_effect_id(road);
    }
    if (pattern_digit(dest->rail_pattern, d + 1) >= 1) {
        // Plain rail counts only when the unfinished bit is clear; with both bits or neither, the
        // side is taken as unfinished rail.
        bool rail_only = (f & FEATURE_RAIL) && !(f & FEATURE_UNFINISHED_RAIL);
        return transfx_effect_id(rail_only ? FEATURE_RAIL : FEATURE_UNFINISHED_RAIL);
    }
    return 0;
}

int can_enter_hex(int column, int row, const UnitDataRecord *unit, int mode, const TerrainEffect *effect)
{
    if (column < 0 || column >= WORLD_COLS || row < 0 || row >= WORLD_ROWS)
        return 0;
    const WorldHexCell *cell = &gWorld[column][row];
    if (!effect)
        effect = terrain_effect(unit, cell);
    // A cost of zero or less in the column that mode selects means the terrain is closed to this
    // unit.
    if (mode == 0 ? effect->move_cost <= 0 : effect->alt_move_cost <= 0)
        return 0;
    int cls = unit_class_of(unit);
    if (cls == 11 && cell->water_pattern == 1111111)
        return 1;
    int d[7];
    unpack_pattern_digits(d, 7, cell->water_pattern);
    int own = d[0];
    int w = 0;
    for (int i = 1; i <= 6; i++)
        if (d[i] == 1)
            w++;
    // pair tells whether two neighbouring outer digits, 6 and 1 included, equal the centre digit.
    // It settles the close cases: in 1110000 the two outer 1s touch, so boats are refused and
    // others admitted; in 1101000 they are apart and it is the reverse.
    bool pair = false;
    if (own == 0 || own == 1)
        for (int i = 1; i <= 6; i++) {
            int next = i == 6 ? 1 : i + 1;
            if (d[i] == own && d[next] == own)
                pair = true;
        }
    if (is_boat(cls)) {
        if (has_movement_mod(cell))
            return 0;
        if (own == 0 && w <= 4 && !pair)
            return 0;
        if (own == 1 && w >= 3)
            return 1;
        if (own == 1 && w >= 2 && !pair)
            return 1;
        // Reached by a 0 centre with four 1s only when its two 0s touch, as in 0111100: boats may
        // enter, and the matching last test refuses the others.
        return w >= 4 ? 1 : 0;
    }
    if (has_movement_mod(cell))
        return 1;
    if (own == 1 && w >= 2 && !pair)
        return 0;
    if (own == 0 && w <= 3)
        return 1;
    if (own == 0 && w <= 4 && !pair)
        return 1;
    return w <= 2 ? 1 : 0;
}

TerrainEffect *hex_move_effect(const UnitDataRecord *unit, const WorldHexCell *dest, const WorldHexCell *source,
                               int mode)
{
    KeptEffect *k = kept_effect(unit, dest);
    if (k)
        gMoveEffect = k->effect;
    else
        gMoveEffect = *terrain_effect(unit, dest);
    TerrainEffect *e = &gMoveEffect;
    int dx, dy;
    cell_xy(dest, &dx, &dy);
    bool enter = false;
    if (can_cross_hex_side(unit, dest, source)) {
        // Entry depends on the cell alone: kept with its effect.
        int at = k ? (int)(dest - &gWorld[0][0]) : 0;
        // can_enter_hex finds the cell by its coordinates, so its answer is kept only when dest's
        // hexnum agrees with its place in gWorld.
        int *kept = k && dest->hexnum == at / WORLD_ROWS * 100 + at % WORLD_ROWS ? &k->enter[mode != 0] : nullptr;
        if (kept && *kept >= 0)
            enter = *kept != 0;
        else
            enter = can_enter_hex(dx, dy, unit, mode, e) != 0;
        if (kept)
            *kept = enter ? 1 : 0;
    }
    if (!enter) {
        // Zero costs are how a refused step is told to the caller.
        e->move_cost = e->alt_move_cost = 0;
        return e;
    }

    int c = hex_side_crossing_id(dest, source);
    if (c != 0) {
        int list[20];
        int n = 0;
        split_feature_bits(dest->features & ~(FEATURE_RIVER | FEATURE_STREAM), list, &n);
        // A road or rail across the side replaces the terrain's cost; these copies come back if
        // the crossing adds up to less than 1.
        int move = e->move_cost, alt = e->alt_move_cost;
        e->move_cost = e->alt_move_cost = e->crossing_mod_a = e->crossing_mod_b = 0;
        int cls = unit_class_of(unit);
        for (int i = 0; i < n; i++) {
            const TerrainEffect *r = feature_record(list[i], cls, unit->formation);
            if (!r)
                continue;
            if (r->ID == c && r->crossing_cost != 0 && r->crossing_cost != CROSSING_COST_FLAT_2) {
                e->move_cost += r->crossing_cost;
                e->alt_move_cost += r->crossing_cost;
            }
            // The flat 2 is added for any feature that carries it, while other crossing costs
            // count only for the record of the crossing itself. A hex of cost 4 with a road
            // crossing of 1 costs 1, or 3 if another feature has the flat 2.
            if (r->crossing_cost == CROSSING_COST_FLAT_2) {
                e->move_cost += 2;
                e->alt_move_cost += 2;
            }
            e->crossing_mod_a += r->crossing_mod_a;
            e->crossing_mod_b += r->crossing_mod_b;
        }
        if (e->move_cost < 1)
            e->move_cost = move;
        if (e->alt_move_cost < 1)
            e->alt_move_cost = alt;
    }

    // In mode 0, a step from one enemy-zone hex to another is allowed only to a unit with its full
    // movement points, and only into its own hex or one next to it.
    if (mode == 0 && hex_in_enemy_zone(unit->side, source->hexnum) && hex_in_enemy_zone(unit->side, dest->hexnum)) {
        const UnitTypeRecord *t = unit_type_of(unit);
        bool full = t && unit->move_points >= t->move_allowance;
        bool close_by = dest->hexnum == unit->hexnum ||
                    (unit->hexnum >= 0 && unit->hexnum <= 9999 &&
                     cell_direction(&gWorld[unit->hexnum / 100][unit->hexnum % 100], dest) != NO_NOTHING);
        if (!(full && close_by))
            e->move_cost = e->alt_move_cost = 0;
    }

    if (hex_has_visible_enemy(unit->side, dx, dy))
        e->move_cost = e->alt_move_cost = 0;

    if (e->move_cost < 0)
        e->move_cost = 0;
    // Each level climbed adds 1, so going from height 2 to 5 adds 3; going down adds nothing. The
    // test for a positive cost keeps a refused step at zero.
    if (e->move_cost > 0 && dest->height > source->height)
        e->move_cost += dest->height - source->height;
    return e;
}

TerrainEffect *terrain_effect_any_formation(const UnitDataRecord *unit, const WorldHexCell *target,
                                            const WorldHexCell *own)
{
    // Copied, because the terrain_effect calls below overwrite the record it returns. The attack's
    // cost is handed back in move_cost.
    gAttackEffect = *terrain_effect(unit, target);
    TerrainEffect *e = &gAttackEffect;
    const UnitTypeRecord *t = unit_type_of(unit);
    if (e->attack_cost > 0) {
        e->move_cost = e->attack_cost;
    } else if (t && t->has_formations) {
        // Without an attack cost in its present formation, the unit is tried in formation 1 and
        // pays the change at its own hex: attack cost 3 and formation cost 2 give 5. The trial
        // uses a copy, so the real unit keeps its formation. If there is still no attack cost, the
        // result is 0.
        int f = terrain_effect(unit, own)->formation_cost;
        UnitDataRecord copy = *unit;
        copy.formation = 1;
        gAttackEffect = *terrain_effect(&copy, target);
        e->move_cost = e->attack_cost > 0 ? e->attack_cost + f : 0;
    } else {
        e->move_cost = e->attack_cost;
    }
    if (e->move_cost < 0)
        e->move_cost = 0;
    return e;
}

int count_adjacent_enemy_hexes(int unit_index)
{
    if (!gUnitDataTable || unit_index < 0 || unit_index >= gNumUnits)
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit_index];
    if (u.hexnum < 0 || u.hexnum > 9999)
        return 0;
    int x = u.hexnum / 100, y = u.hexnum % 100;
    bool odd = (x & 1) != 0;
    // The column steps follow the directions of cell_direction, and the row steps below use the
    // same odd and even rule.
    static const int kDx[6] = {0, 1, 1, 0, -1, -1};
    int count = 0;
    for (int d = 0; d < 6; d++) {
        int nx = x + kDx[d];
        int ny = y;
        if (d == 0) ny = y - 1;
        else if (d == 3) ny = y + 1;
        else if (d == 1 || d == 5) ny = odd ? y - 1 : y;
        else ny = odd ? y : y + 1;
        // The playable map: columns to xsize - 2, rows to ysize - 2, row 0 not in odd columns.
        if (nx < 0 || ny < 0 || nx > gMapDesc.xsize - 2 || ny > gMapDesc.ysize - 2 || ((nx & 1) && ny < 1))
            continue;
        const WorldHexCell &cell = gWorld[nx][ny];
        // A hex counts once however many units it holds, and the side of its first unit decides.
        if (cell.num_units > 0 && cell.units[0] >= 0 && cell.units[0] < gNumUnits &&
            gUnitDataTable[cell.units[0]].side != u.side)
            count++;
    }
    return count;
}

void right_click_empty_hex(int, int, int) {}
