// Drawing of the unit panels' contents into the back buffer. Where the
// screen-part sheet is not loaded the boxes are drawn as plain fields with
// their numbers, so that the panel stays readable.
#include "screens/unit_info_drawing.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/commanders.h"
#include "rules/fire_power.h"
#include "rules/formula_lookups.h"
#include "rules/hex_occupancy.h"
#include "rules/morale_history.h"
#include "screens/battle_pictures.h"
#include "screens/map_clicks.h"
#include "screens/unit_info_drawing_board.h"
#include "screens/unit_panels.h"
#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/surfaces.h"

int morale_class(int v)
{
    if (v < 0 || v > 100)
        return -1;
    return v <= 45 ? 0 : v <= 60 ? 1 : v <= 71 ? 2 : 3;
}

int health_class(int v)
{
    if (v < 0 || v > 100)
        return -1;
    return v <= 40 ? 0 : v <= 60 ? 1 : v <= 86 ? 2 : 3;
}

int organisation_class(int v)
{
    if (v < 0 || v > 100)
        return -1;
    return v <= 55 ? 0 : v <= 65 ? 1 : v <= 86 ? 2 : 3;
}

void leader_stars(int value, int *full, int *half)
{
    value = value < 0 ? 0 : (value > 1000 ? 1000 : value);
    *full = value * 10 / 2000;
    *half = value - 200 * *full >= 100 ? 1 : 0;
}

void engagement_marks(int counter, int *full, int *small)
{
    if (counter > 20) {
        *full = 4;
        *small = 0;
        return;
    }
    int n = counter / 2;
    *full = n / 5;
    *small = n % 5;
}

int leader_capped_maximum(int unit)
{
    if (!is_unit_index(unit))
        return 1;
    const UnitDataRecord &u = gUnitDataTable[unit];
    // A unit without men left keeps the plain rating (no division by 0).
    double f = u.men > 0 ? ((u.orig_men - u.men) * 0.5 + u.men) / double(u.men) : 1.0;
    const LeaderRecord *l = get_effective_leader_ratings(unit);
    int org = l ? l->leader_org_rating : 0;
    long v = std::lround(org * f * 1.4);
    return v < 1 ? 1 : (v > 99 ? 99 : int(v));
}

void strength_bars(int unit, int *men_bar, int *effective_bar)
{
    *men_bar = *effective_bar = 84;
    if (!is_unit_index(unit))
        return;
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (u.orig_men <= 0)
        return;
    *men_bar = int(double(u.men) / u.orig_men * 84);
    *effective_bar = int(double(unit_effective_strength(unit)) / u.orig_men * 84);
}

// ---- Drawing --------------------------------------------------------------

static void text_at(const char *text, int x, int y)
{
    if (gSmallFont && gScreenBuffer)
        draw_text(text, gSmallFont, gScreenBuffer, x, y, nullptr, 0);
}

static void fill(int x, int y, int w, int h, int colour)
{
    if (gScreenBuffer)
        fill_rect_pitch(gScreenBuffer, 640, 0, x, y, w, h, colour);
}

static void part(int sprite, int x, int y)
{
    if (screen_parts_loaded() && sprite >= 0 && sprite < gNumScreenPartSprites && gScreenBuffer)
        PutSprite(sprite, gScreenPartSprites, gScreenBuffer, x, y, NO_CLIP, __FILE_NAME__, __LINE__);
}

// The unit the panel of side shows: the current unit for the side to move.
static int shown_unit(int side)
{
    int u = side == CurrentPlayer ? CurrentUnit : EnemyUnit;
    return is_unit_index(u) ? u : -1;
}

void draw_panel_background(int side, int x, int y)
{
    if (!HexWorldMode) {
        draw_panel_background_board(side, x, y);
        return;
    }
    if (screen_parts_loaded()) {
        part(SP_PANEL_BG + (side ? 1 : 0), x, y);
    } else {
        fill(x, y, 320, 74, 247);
        fill(x + 2, y + 61, 316, 11, 7);
    }
    int u = shown_unit(side);
    if (u >= 0 && side == CurrentPlayer)
        CurrentUnitHex = gUnitDataTable[u].hexnum;
    else if (u >= 0)
        EnemyUnitHex = gUnitDataTable[u].hexnum;
    if (u < 0 || !unit_is_visible(u))
        return;
    const UnitDataRecord &r = gUnitDataTable[u];
    int base = side ? 4 : 0;
    const LeaderRecord *leader = own_leader_of(u);
    const char *leader_line = "";
    if (leader) {
        leader_line = leader->name;
        if (gPanelToggles[base][2] == 2 && gRankTable && leader->rank_addr >= 0 && leader->rank_addr < gNumRanks)
            leader_line = gRankTable[leader->rank_addr].name;
    }
    text_at(leader_line, x + (side ? 20 : 7), y + 63);
    text_at(gPanelToggles[base + 1][2] == 2 ? r.command_name : r.name, x + (side ? 126 : 113), y + 63);
}

static void draw_portrait_box(int u, int state, int gx, int gy)
{
    char line[32];
    const LeaderRecord *l = get_displayed_leader_ratings(u);
    if (!l)
        return;
    if (state == 2 || !screen_parts_loaded()) {
        const LeaderRecord *base = own_leader_of(u);
        const char *labels[4] = {"Infl", "Org", "Loyl", "Hlth"};
        int values[4] = {l->influence, l->leader_org_rating, l->loyalty, base ? base->curr_health : 0};
        for (int i = 0; i < 4; i++) {
            std::snprintf(line, sizeof line, "%s %2d", labels[i], values[i]);
            text_at(line, gx + 4, gy + 5 + 11 * i);
        }
        return;
    }
    int value = int(((l->leader_org_rating + l->loyalty) * 3 + l->influence * 4) * 0.1) * 10;
    int full, half;
    leader_stars(value, &full, &half);
    for (int i = 0; i < full + half; i++)
        part(i < full ? 39 : 40, gx + 48, gy + 46 - 11 * i);
}

static void draw_info_box(int u, int state, int side, int gx, int gy)
{
    UnitDataRecord &r = gUnitDataTable[u];
    r.morale = f_calculate_morale(u);
    char line[48];
    int fp = (u == CurrentUnit && r.side == CurrentPlayer) ? attack_fire_power_rating(u) : defense_fire_power_rating(u);
    if (state == 2) {
        const WeaponRecord *w = weapon_of(u);
        text_at(w->short_name[0] ? w->short_name : w->name, gx + 38, gy + 6);
        int cap = leader_capped_maximum(u);
        std::snprintf(line, sizeof line, "Org %d/%d Hlth %d/%d", r.organization, cap, r.health, cap);
        text_at(line, gx + 6, gy + 27);
        std::snprintf(line, sizeof line, "Mor %d #Men %d/%d", r.morale, r.men, r.orig_men);
        text_at(line, gx + 6, gy + 37);
        std::snprintf(line, sizeof line, "MP %d SP %d FP %d", r.move_points, r.supply, fp);
        text_at(line, gx + 6, gy + 47);
        return;
    }
    if (screen_parts_loaded()) {
        part(26 + 3 * side, gx + 3, gy + 4);
        part(27 + 3 * side, gx + 3, gy + 22);
        part(28 + 3 * side, gx + 3, gy + 39);
    }
    if (r.move_points < 20000) {
        std::snprintf(line, sizeof line, "%3d", r.move_points);
        text_at(line, gx + 2, gy + 7);
    }
    std::snprintf(line, sizeof line, "%3d", fp);
    text_at(line, gx + 2, gy + 47);
    std::snprintf(line, sizeof line, "%d", r.supply);
    text_at(line, gx + 2, gy + 26);
    std::snprintf(line, sizeof line, "O%d H%d M%d", r.organization, r.health, r.morale);
    text_at(line, gx + 32, gy + 20);
    std::snprintf(line, sizeof line, "%4d men", unit_effective_strength(u));
    text_at(line, gx + 32, gy + 40);
}

static void draw_terrain_box(int u, int state, int gx, int gy)
{
    const UnitDataRecord &r = gUnitDataTable[u];
    int c = r.hexnum / 100, row = r.hexnum % 100;
    if (c < 0 || c >= WORLD_COLS || row < 0 || row >= WORLD_ROWS)
        return;
    const WorldHexCell &cell = gWorld[c][row];
    char line[40];
    if (state == 2 || !screen_parts_loaded()) {
        const TerrainEffect *e = terrain_effect(&r, &cell);
        std::snprintf(line, sizeof line, "Height : %d", cell.height);
        text_at(line, gx + 7, gy + 4);
        if (e) {
            std::snprintf(line, sizeof line, "Cvr : %d/%d", e->natural_cover, e->prepared_cover);
            text_at(line, gx + 7, gy + 12);
            std::snprintf(line, sizeof line, "Morale : %d", e->morale_boost);
            text_at(line, gx + 7, gy + 20);
        }
    }
}

void draw_panel_group(int group, int side, int x, int y)
{
    static const int kGroupPos[8][2] = {{6, 4}, {77, 3}, {226, 4}, {228, 38}, {19, 4}, {90, 3}, {239, 4}, {241, 38}};
    static const int kSizes[4][2] = {{69, 58}, {145, 60}, {75, 34}, {74, 25}};
    if (!HexWorldMode) {
        draw_panel_group_board(group, side, x, y);
        return;
    }
    if (group < 0 || group > 7)
        return;
    // The charge button of the side not to move is not drawn.
    if ((group == 3 && CurrentPlayer == 1) || (group == 7 && CurrentPlayer == 0))
        return;
    int kind = group % 4;
    int gx = x + kGroupPos[group][0], gy = y + kGroupPos[group][1];
    int u = shown_unit(side);
    int &state = gPanelToggles[group][2];
    if (u < 0) {
        state = 0;
    } else if (state == 0) {
        state = 1;
    }
    static const int kBase[4] = {SP_PORTRAIT_BOX, SP_INFO_BOX, SP_TERRAIN_BOX, SP_CHARGE_BOX};
    if (screen_parts_loaded())
        part(kBase[kind] + (side ? 3 : 0) + state, gx, gy);
    else
        fill(gx, gy, kSizes[kind][0], kSizes[kind][1], state == 2 ? 8 : (state == 0 ? 247 : 7));
    if (u < 0 || !unit_is_visible(u) || gNumUnits <= 0)
        return;
    switch (kind) {
    case 0: draw_portrait_box(u, state, gx, gy); break;
    case 1: draw_info_box(u, state, side, gx, gy); break;
    case 2: draw_terrain_box(u, state, gx, gy); break;
    case 3: {
        int cs = get_charge_or_rally_state();
        if (screen_parts_loaded()) {
            int pic = cs == 1 ? 6 : cs == 2 ? (side ? 3 : 1) + (charge_flag ? 1 : 0) : 0;
            part(SP_CHARGE_PICTURES + pic, gx, gy);
        } else {
            text_at(cs == 1 ? "Rally" : cs == 2 ? (charge_flag ? "CHARGE" : "Charge") : "", gx + 12, gy + 8);
        }
        break;
    }
    default: break;
    }
}
