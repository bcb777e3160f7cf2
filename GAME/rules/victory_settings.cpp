/*
 * Reads the victory point settings and applies them to the hexes of gWorld. Attacks first create a
 * value on a hex and later raise it; the accrual pass lets threatened hexes grow and then credits
 * the owner. Supply sources are left out of all of this. The settings are globals, so
 * read_vp_settings has to run before the rules use them.
 */
#include "rules/victory_settings.h"

#include <climits>
#include <cstdlib>

#include <windows.h>

#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "shell/config.h"
#include "shell/game_state.h"

int VP_attacks_to_create;
int VP_attack_regiment;
int VP_attack_brigade;
int VP_creation_regiment;
int VP_creation_brigade;
double VP_hold;

// A missing key yields the text "error", which strtol turns into 0.
static int read_int_key(const char *key)
{
    char text[64];
    GetPrivateProfileStringA("main", key, "error", text, sizeof text, IniFilePath);
    return (int)strtol(text, nullptr, 10);
}

int read_vp_settings()
{
    VP_attacks_to_create = read_int_key("VP_attacks_to_create");
    VP_attack_regiment = read_int_key("VP_attack_regiment");
    VP_attack_brigade = read_int_key("VP_attack_brigade");
    VP_creation_regiment = read_int_key("VP_creation_regiment");
    VP_creation_brigade = read_int_key("VP_creation_brigade");
    char text[64];
    GetPrivateProfileStringA("main", "VP_hold", "error", text, sizeof text, IniFilePath);
    VP_hold = strtod(text, nullptr);
    return 0;
}

static bool is_supply_source(const WorldHexCell &c) { return c.supply_source[0] || c.supply_source[1]; }

// Values only grow; a sum past the 32-bit range stays at its largest value.
static int32_t grown(int32_t v, long long add)
{
    // Summed in 64 bits, so that the overflow can be seen before narrowing.
    long long s = (long long)v + add;
    if (s > INT_MAX)
        return INT_MAX;
    if (s < INT_MIN)
        return INT_MIN;
    return (int32_t)s;
}

// A hex number is column * 100 + row: 1207 is column 12, row 7. Returns the two sides' values
// added together.
int add_vp_for_attack_on_hex(int hexnum)
{
    if (hexnum < 0 || hexnum / 100 >= WORLD_COLS || hexnum % 100 >= WORLD_ROWS)
        return 0;
    WorldHexCell &c = gWorld[hexnum / 100][hexnum % 100];
    if (is_supply_source(c))
        return c.vp_value[0] + c.vp_value[1];
    bool regiments = gBattleInfo.level == 3;
    if (c.vp_value[0] + c.vp_value[1] > 0) {
        int a = regiments ? VP_attack_regiment : VP_attack_brigade;
        c.vp_value[0] = grown(c.vp_value[0], a);
        c.vp_value[1] = grown(c.vp_value[1], a);
    } else {
        c.attack_count++;
        // With a setting of 3 and a count from 0, the third attack creates the value. Once it is
        // positive, later attacks take the branch above and the count stands still.
        if (c.attack_count == VP_attacks_to_create) {
            int v = regiments ? VP_creation_regiment : VP_creation_brigade;
            c.vp_value[0] = v;
            c.vp_value[1] = v;
        }
    }
    return c.vp_value[0] + c.vp_value[1];
}

// The clamped square only limits the search; hex_distance_xy then drops its corners beyond the
// radius. The first unit listed stands for the whole hex.
int enemy_unit_near(int side, int column, int row, int radius)
{
    int x0 = column - radius < 0 ? 0 : column - radius;
    int y0 = row - radius < 0 ? 0 : row - radius;
    int x1 = column + radius, y1 = row + radius;
    if (x1 > gMapDesc.xsize - 1)
        x1 = gMapDesc.xsize - 1;
    if (y1 > gMapDesc.ysize - 1)
        y1 = gMapDesc.ysize - 1;
    if (x1 >= WORLD_COLS)
        x1 = WORLD_COLS - 1;
    if (y1 >= WORLD_ROWS)
        y1 = WORLD_ROWS - 1;
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++) {
            const WorldHexCell &c = gWorld[x][y];
            if (c.num_units <= 0 || hex_distance_xy(column, row, x, y) > radius)
                continue;
            int u = c.units[0];
            if (!gUnitDataTable || u < 0 || u >= gNumUnits)
                continue;
            if (gUnitDataTable[u].side != side)
                return 1;
        }
    return 0;
}

void vp_hold_growth(int column, int row, int side)
{
    if (column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS || side < 0 || side > 1)
        return;
    WorldHexCell &c = gWorld[column][row];
    if (is_supply_source(c) || c.owner_side < 0 || c.owner_side > 1 || c.vp_value[0] + c.vp_value[1] < 1)
        return;
    // An owned hex with nobody in it is tested against its owner.
    if (!enemy_unit_near(c.owner_side, column, row, 5))
        return;
    // The cast below drops the fraction: a value of 10 at VP_hold 0.25 gains 2, and a value of 3
    // gains nothing.
    double add = (double)c.vp_value[side] * VP_hold;
    if (add > INT_MAX)
        add = INT_MAX;
    if (add < INT_MIN)
        add = INT_MIN;
    c.vp_value[side] = grown(c.vp_value[side], (long long)add);
}

void accrue_vp(int side)
{
    if (side < 0 || side > 1)
        return;
    for (int x = 0; x < gMapDesc.xsize && x < WORLD_COLS; x++)
        for (int y = 0; y < gMapDesc.ysize && y < WORLD_ROWS; y++) {
            WorldHexCell &c = gWorld[x][y];
            if (is_supply_source(c))
                continue;
            // Growth comes before the credit, so the owner is paid the grown value. It touches
            // this side's value even on a hex the other side owns.
            vp_hold_growth(x, y, side);
            if (c.owner_side == side) {
                int v = c.vp_value[side];
                // The three tallies rise together and must stay in step.
                gVictoryPoints[side] += v;
                gBattleStats.victory_pts[side] += v;
                gBattleStats.pts_from_VPs[side] += v;
            }
        }
}
