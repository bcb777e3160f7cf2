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
#include "editor/leader_portraits.h"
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
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "modem/modem_game.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/screen_buffers.h"
#include "shell/surfaces.h"

// Draws a unit panel into gScreenBuffer: draw_panel_background paints the field and the name line,
// and draw_panel_group paints one of the four boxes for portrait, unit data, terrain and charge.
// Both hand over to the board versions unless HexWorldMode is set. The functions ahead of the
// drawing turn ratings and counts into classes, star counts, bar lengths and sprite numbers.
// gPanelToggles holds for each group whether normal or alternate contents are shown. The small
// drawing helpers draw nothing, or change to another font, when a sheet, font or buffer is
// missing.
int morale_class(int v)
{
    if (v < 0 || v > 100)
        return -1;
    // The upper bounds are inclusive: 45 is class 0, 46 is class 1, 71 is class 2 and 72 is class
    // 3.
    return v <= 45 ? 0 : v <= 60 ? 1 : v <= 71 ? 2 : 3;
}

// Works like morale_class with bounds of its own: 80 is class 2 here but class 3 for morale. A
// value outside 0 to 100 gives -1, which must not be used as a picture index.
int health_class(int v)
{
    if (v < 0 || v > 100)
        return -1;
    return v <= 40 ? 0 : v <= 60 ? 1 : v <= 86 ? 2 : 3;
}

// The bounds differ once more: 50 is class 0 here but class 1 on the other two scales.
int organisation_class(int v)
{
    if (v < 0 || v > 100)
        return -1;
    return v <= 55 ? 0 : v <= 65 ? 1 : v <= 86 ? 2 : 3;
}

// A full star stands for 200 points and a half star for a remainder of at least 100. For 730 that
// is 3 full stars with 130 left, so one half star; the cap of 1000 gives 5 full stars and no half.
void leader_stars(int value, int *full, int *half)
{
    value = value < 0 ? 0 : (value > 1000 ? 1000 : value);
    *full = value * 10 / 2000;
    *half = value - 200 * *full >= 100 ? 1 : 0;
}

// Two counts make one small mark and five small marks make a full one: 17 becomes 8, drawn as 1
// full and 3 small. Above 20 the result is fixed at 4 full marks.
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

// State 2 picks one of four pictures after the base: offsets 1 and 2 for side 0, 3 and 4 for side
// 1, the higher of each pair while the button is down. Any state other than 1 or 2 gives the base
// picture.
int charge_picture(int state, int side, int charge_down)
{
    if (state == 1)
        return SP_CHARGE_RALLY;
    if (state == 2)
        return SP_CHARGE_PICTURES + (side ? 3 : 1) + (charge_down ? 1 : 0);
    return SP_CHARGE_PICTURES;
}

// The factor grows with losses: with 200 of 400 men left it is (200 * 0.5 + 200) / 200 = 1.5, so a
// leader rating of 40 gives 40 * 1.5 * 1.4 = 84, against 56 at full strength. The result stays
// within 1 to 99, and a unit without a leader gets 1.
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

// Both lengths are on a scale where 84 is the original strength: 300 of 400 men give 63. A bad
// index or a unit without original men keeps the full 84, which also avoids a division by zero.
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

// The panels' fonts: names in the small font, labels and weapon texts in
// the label font, terrain texts in the terrain font, numbers in the digit
// fonts (rating differences in the up and down colours).
static const FontRecord *label_font() { return gPanelFont ? gPanelFont : gSmallFont; }
static const FontRecord *terrain_font() { return gListFont ? gListFont : gSmallFont; }
static const DigitFont *digit_font() { return gDigitFont3; }
static const DigitFont *digit_font_up() { return gDigitFont5; }
static const DigitFont *digit_font_down() { return gDigitFont4; }

static void text_in(const FontRecord *font, const char *text, int x, int y)
{
    if (font && gScreenBuffer)
        draw_text(text, font, gScreenBuffer, x, y, nullptr, 0);
}

static void text_at(const char *text, int x, int y)
{
    text_in(gSmallFont, text, x, y);
}

static void label_at(const char *text, int x, int y)
{
    text_in(label_font(), text, x, y);
}

// Digits and blanks in the digit font; the label font where it is missing.
static void digit_text(const char *digits, int x, int y)
{
    if (digit_font() && gScreenBuffer)
        draw_number(digits, digit_font(), gScreenBuffer, x, y, 0, nullptr, 0);
    else
        label_at(digits, x, y);
}

// A number in a digit font; the label font where the digit font is missing.
static void digits_at(const DigitFont *font, int value, int width, int x, int y)
{
    char line[16];
    // The sign is dropped and the number padded with zeros, so -3 at width 2 becomes 03. For
    // rating differences the caller shows the direction by its choice of font.
    std::snprintf(line, sizeof line, "%0*d", width, value < 0 ? -value : value);
    if (font && gScreenBuffer)
        draw_number(line, font, gScreenBuffer, x, y, width, nullptr, 0);
    else
        label_at(line, x, y);
}

static void fill(int x, int y, int w, int h, int colour)
{
    if (gScreenBuffer)
        fill_rect_pitch(gScreenBuffer, 640, 0, x, y, w, h, colour);
}

static void part(int sprite, int x, int y)
{
    // The sprite number is checked here, so a missing sheet or a number outside it draws nothing
    // and callers need no test of their own.
    if (screen_parts_loaded() && sprite >= 0 && sprite < gNumScreenPartSprites && gScreenBuffer)
        PutSprite(sprite, gScreenPartSprites, gScreenBuffer, x, y, NO_CLIP, __FILE_NAME__, __LINE__);
}

// A portrait cut of its own: a plain copy, nothing when the table has no
// such cell.
static void portrait(const BufferedSprite *table, int index, int count, int x, int y)
{
    if (index < 0 || index >= count || !table[index].pixels || !gScreenBuffer)
        return;
    put_buffered_sprite(index, table, gScreenBuffer, x, y, 640, nullptr);
}

// The features must match an entry as a whole value, and the first match decides. Portrait 0 is
// the fallback both for no match and for a picture number out of range.
int terrain_portrait_of(int features)
{
    for (int i = 0; gTransFX && i < gNumTransFX; i++)
        if (gTransFX[i].feature == features) {
            int p = gTransFX[i].picture;
            return p >= 0 && p < NUM_TERRAIN_PORTRAITS ? p : 0;
        }
    return 0;
}

// The unit the panel of side shows: the current unit for the side to move.
static int shown_unit(int side)
{
    int u = side == CurrentPlayer ? CurrentUnit : EnemyUnit;
    // A bad index is turned into -1 here, so the drawing code only has to test for a negative
    // unit.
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
    // Drawing also updates the hex of the shown unit, for the side to move in CurrentUnitHex and
    // otherwise in EnemyUnitHex. This happens before the visibility test, so it covers hidden
    // units too.
    int u = shown_unit(side);
    if (u >= 0 && side == CurrentPlayer)
        CurrentUnitHex = gUnitDataTable[u].hexnum;
    else if (u >= 0)
        EnemyUnitHex = gUnitDataTable[u].hexnum;
    if (u < 0 || !unit_is_visible(u))
        return;
    const UnitDataRecord &r = gUnitDataTable[u];
    // Groups 0 to 3 belong to side 0 and 4 to 7 to side 1. The toggle of the portrait group
    // chooses between leader name and rank, that of the next group between unit name and command
    // name.
    int base = side ? 4 : 0;
    const LeaderRecord *leader = own_leader_of(u);
    const char *leader_line = "";
    if (leader) {
        leader_line = leader->name;
        // The name set above stays in place when the rank index is outside the table.
        if (gPanelToggles[base][2] == 2 && gRankTable && leader->rank_addr >= 0 && leader->rank_addr < gNumRanks)
            leader_line = gRankTable[leader->rank_addr].name;
    }
    text_at(leader_line, x + (side ? 20 : 7), y + 63);
    text_at(gPanelToggles[base + 1][2] == 2 ? r.command_name : r.name, x + (side ? 126 : 113), y + 63);
}

static void draw_portrait_box(int u, int state, int gx, int gy)
{
    const LeaderRecord *l = get_displayed_leader_ratings(u);
    if (!l)
        return;
    // The leader the panel shows: the unit's own, or the commander it
    // carries when the player may know him; unblended.
    const LeaderRecord *base = own_leader_of(u) ? get_unit_leader_record(u) : nullptr;
    // The numbers also stand in for the stars when the screen-part sheet is not loaded, whatever
    // the toggle says.
    if (state == 2 || !screen_parts_loaded()) {
        const char *labels[4] = {"Infl", "Org", "Loyl", "Hlth"};
        int values[4] = {l->influence, l->leader_org_rating, l->loyalty, base ? base->curr_health : 0};
        int bases[3] = {base ? base->influence : l->influence, base ? base->leader_org_rating : l->leader_org_rating,
                        base ? base->loyalty : l->loyalty};
        for (int i = 0; i < 4; i++) {
            int y = gy + 5 + 11 * i;
            // The label's width is subtracted so that all four labels end at gx + 32, just left of
            // the numbers.
            if (const FontRecord *f = label_font())
                text_in(f, labels[i], gx + 32 - GetStringWidth(labels[i], f), y);
            digits_at(digit_font(), values[i] % 100, 2, gx + 34, y);
            // Only the first three ratings have a base to compare with, as health is read from the
            // unblended record already. A displayed 55 against a base of 50 adds 05 in the up
            // colour.
            if (i < 3 && values[i] != bases[i])
                digits_at(values[i] > bases[i] ? digit_font_up() : digit_font_down(), (values[i] - bases[i]) % 100, 2,
                          gx + 49, y);
        }
        int full, small;
        engagement_marks(gUnitDataTable[u].unit_times_fired, &full, &small);
        int x = gx + 10;
        for (int i = 0; i < full; i++, x += 8)
            part(SP_ENGAGEMENT_MARK, x, gy + 46);
        // The small marks continue from where the full ones ended, moved 2 pixels left and set 7
        // apart instead of 8.
        for (int i = 0, sx = x - 2; i < small; i++, sx += 7)
            part(SP_ENGAGEMENT_MARK + 1, sx, gy + 46);
        return;
    }
    if (base) {
        int side = gUnitDataTable[u].side ? 1 : 0;
        KAZ_ASSERT(base->portrait >= 0 && base->portrait < NUM_LEADER_PORTRAITS && "sprite_num < NUM_LEADER_PORTRAITS");
        portrait(gLeaderPortraits[side], base->portrait, NUM_LEADER_PORTRAITS, gx + 2, gy + 2);
    }
    // Weights the ratings 3 : 3 : 4 and brings them to the 0 to 1000 scale of leader_stars.
    // Organisation 60, loyalty 70 and influence 51 give 594, then 59.4, cut to 59 and raised to
    // 590: two full stars and a half.
    int value = int(((l->leader_org_rating + l->loyalty) * 3 + l->influence * 4) * 0.1) * 10;
    int full, half;
    leader_stars(value, &full, &half);
    // Stars are stacked upwards 11 pixels apart, full ones first, so a half star ends up on top.
    // Each side has its own pair of star sprites.
    for (int i = 0; i < full + half; i++)
        part((i < full ? SP_STAR : SP_STAR + 1) + 2 * (gUnitDataTable[u].side ? 1 : 0), gx + 48, gy + 46 - 11 * i);
}

// A 20 by 52 picture of the weapon-part sheet (rating classes, unit types).
static void weapon_part_picture(int sx, int sy, int x, int y)
{
    if (gWeaponPartSheet && gScreenBuffer)
        copy_rect_clipped(gScreenBuffer, x, y, 640, gWeaponPartSheet, sx, sy, 20, 52, 640, nullptr);
}

// A vertical bar of (value + 1) / 2 one-pixel slices upwards from (x, base).
static void draw_bar(int slice, int value, int x, int base)
{
    // Rounding up keeps a value of 1 visible as one slice, while 0 draws nothing; 84 gives 42
    // slices and 100 gives 50.
    for (int i = 0; i < (value + 1) / 2; i++)
        part(slice, x, base - i);
}

// The bar's picture changes at 50 and 60 for all three ratings, independently of the class bounds
// that choose the pictures beside it.
static int bar_slice(int value)
{
    return value < 50 ? SP_BAR_LOW : value < 60 ? SP_BAR_LOW + 1 : SP_BAR_LOW + 2;
}

// The normal unit data of the information box from the screen-part and
// weapon-part pictures.
static void draw_info_box_pictures(int u, int side, int gx, int gy, int fp)
{
    const UnitDataRecord &r = gUnitDataTable[u];
    char line[16];
    // In phase 986 the day pictures are used even at night.
    int night = is_night_time() && CurrentPhase != 986;
    part(26 + 3 * side, gx + 3, gy + 4);
    part(27 + 3 * side, gx + 3, gy + 22);
    part(28 + 3 * side, gx + 3, gy + 39);
    // Move points of 20000 or more are not shown, and the field stays blank.
    if (r.move_points < 20000) {
        std::snprintf(line, sizeof line, "%3d", r.move_points);
        digit_text(line, gx + 0, gy + 7);
    }
    std::snprintf(line, sizeof line, "%3d", fp);
    digit_text(line, gx + 10, gy + 47);
    int type = 0;
    if (gUnitTypeTable && r.unittype_addr >= 0 && r.unittype_addr < gNumUnitTypes)
        type = gUnitTypeTable[r.unittype_addr].sprite;
    // The sheet is addressed with 13 type pictures of 20 pixels per side, which makes the side
    // offset of 260. The clamp to 0 to 12 keeps an odd sprite number from reaching into the other
    // side's pictures.
    type = type < 0 ? 0 : (type > 12 ? 12 : type);
    weapon_part_picture(side * 260 + 20 * type, night ? 366 : 313, gx + 115, gy + 4);
    std::snprintf(line, sizeof line, "%4d", unit_effective_strength(u));
    digit_text(line, gx + 115, gy + 48);
    // Organisation, health and morale: class pictures, frames and bars.
    const int values[3] = {r.organization, r.health, r.morale};
    const int classes[3] = {organisation_class(r.organization), health_class(r.health), morale_class(r.morale)};
    for (int k = 0; k < 3; k++) {
        // Four classes of 20 pixels make 80 per rating, and three ratings make 240 per side:
        // health of class 2 on side 1 lies at 80 * 4 + 40 = 360. For a class of -1 the picture is
        // left out, but frame and bar are still drawn.
        KAZ_ASSERT(classes[k] >= 0 && "ret_val >= 0");
        if (classes[k] >= 0)
            weapon_part_picture(80 * (3 * side + k) + 20 * classes[k], night ? 240 : 187, gx + 32 + 28 * k, gy + 4);
        part(SP_BAR_FRAME + side, gx + 53 + 28 * k, gy + 4);
        draw_bar(bar_slice(values[k]), values[k], gx + 53 + 28 * k, gy + 55);
    }
    // Five supply points make one large mark and the rest are small ones: 13 gives 2 large and 3
    // small, the small ones following on at a closer spacing.
    int full = r.supply / 5, small = r.supply % 5, x = gx + 7;
    for (int i = 0; i < full; i++, x += 5)
        part(SP_SUPPLY_MARK + 2 * side, x, gy + 26);
    for (int i = 0; i < small; i++, x += 3)
        part(SP_SUPPLY_MARK + 2 * side + 1, x, gy + 26);
    int men_bar, effective_bar;
    strength_bars(u, &men_bar, &effective_bar);
    draw_bar(SP_BAR_STRENGTH, men_bar, gx + 136, gy + 46);
    // Drawn second at the same place, so it covers the lower part of the men bar; where it is
    // shorter, the top of the men bar stays visible.
    draw_bar(SP_BAR_STRENGTH + 1, effective_bar, gx + 136, gy + 46);
}

static void text_right(const char *text, int right, int y)
{
    if (const FontRecord *f = label_font())
        text_in(f, text, right - GetStringWidth(text, f), y);
}

static void number_at(const char *format, int value, int x, int y)
{
    char line[16];
    std::snprintf(line, sizeof line, format, value);
    digit_text(line, x, y);
}

// The alternate unit data: the weapon's line, the unit's ratings and counts
// with the leader-capped maxima marked.
static void draw_alternate_unit_data(int u, const WeaponRecord *w, int fp, int gx, int gy)
{
    const UnitDataRecord &r = gUnitDataTable[u];
    char line[24];
    // The full name is used only when the short one is empty.
    const char *name = w->short_name[0] ? w->short_name : w->name;
    // For these values the box shows range and hand-to-hand value with the prefixes R and AP, and
    // the name moves up to the first line. Other weapons show the bare fire and hand-to-hand
    // values.
    if (w->value_2 >= 1006 && w->value_2 <= 1012) {
        label_at(name, gx + 38, gy + 6);
        std::snprintf(line, sizeof line, "R %d", w->range);
        text_right(line, gx + 141, gy + 5);
        std::snprintf(line, sizeof line, "AP %d", w->hand_to_hand_value);
        text_right(line, gx + 141, gy + 14);
    } else {
        label_at(name, gx + 38, gy + 14);
        std::snprintf(line, sizeof line, "%d", w->fire_value);
        text_right(line, gx + 141, gy + 5);
        std::snprintf(line, sizeof line, "%d", w->hand_to_hand_value);
        text_right(line, gx + 141, gy + 14);
    }
    int cap = leader_capped_maximum(u);
    static const struct {
        const char *label;
        int x, y;
    } kLabels[] = {{"Org", 6, 27}, {"Hlth", 6, 37}, {"Mor", 6, 47}, {"Qual", 46, 27}, {"Exp", 97, 27},
                   {"#Men", 46, 37}, {"MP", 46, 47}, {"SP", 81, 47}, {"FP", 113, 47}};
    for (const auto &l : kLabels)
        label_at(l.label, gx + l.x, gy + l.y);
    number_at("%d", r.organization, gx + 30, gy + 27);
    number_at("%d", r.health, gx + 30, gy + 37);
    number_at("%d", r.morale, gx + 30, gy + 47);
    number_at("%d", r.quality, gx + 73, gy + 27);
    number_at("%d", r.experience, gx + 119, gy + 27);
    number_at("%4d", r.orig_men, gx + 79, gy + 37);
    number_at("%4d", r.men, gx + 115, gy + 37);
    if (r.move_points < 20000)
        number_at("%d", r.move_points, gx + 63, gy + 47);
    number_at("%d", r.supply, gx + 95, gy + 47);
    number_at("%d", fp, gx + 127, gy + 47);
    // A rating at its maximum is struck through with '-' as long as it.
    const int at_max[2] = {r.organization, r.health};
    // Organisation and health are both compared with the same cap, and only an exact match is
    // marked.
    for (int k = 0; k < 2; k++)
        if (at_max[k] == cap) {
            // The number is printed first to get its length: 85 becomes two dashes. They are drawn
            // 4 pixels below the top of the number's own row, which is at 27 for organisation and
            // 37 for health.
            std::snprintf(line, sizeof line, "%d", at_max[k]);
            for (char *c = line; *c; c++)
                *c = '-';
            label_at(line, gx + 29, gy + 31 + 10 * k);
        }
}

static void draw_info_box(int u, int state, int side, int gx, int gy)
{
    UnitDataRecord &r = gUnitDataTable[u];
    // Drawing stores the recalculated morale in the unit's record. It has to come first, since all
    // three ways of filling the box read r.morale afterwards.
    r.morale = f_calculate_morale(u);
    char line[48];
    // The current unit of the side to move is rated as attacker, any other unit as defender.
    int fp = (u == CurrentUnit && r.side == CurrentPlayer) ? attack_fire_power_rating(u) : defense_fire_power_rating(u);
    if (state == 2) {
        const WeaponRecord *w = weapon_of(u);
        KAZ_ASSERT(w->value_11 >= 0 && w->value_11 < NUM_WEAPON_PORTRAITS &&
                   "pic_num >= 0 && pic_num < NUM_WEAPON_SPRITES");
        portrait(gSmallWeaponPortraits, w->value_11, NUM_WEAPON_PORTRAITS, gx + 3, gy + 4);
        draw_alternate_unit_data(u, w, fp, gx, gy);
        return;
    }
    // The picture version needs both sheets; without either one the same box is filled with plain
    // text lines.
    if (screen_parts_loaded() && gWeaponPartSheet) {
        draw_info_box_pictures(u, side, gx, gy, fp);
        return;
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
    // The hex number is column * 100 + row, so 1234 is column 12, row 34. The range test below
    // guards the access to gWorld.
    int c = r.hexnum / 100, row = r.hexnum % 100;
    if (c < 0 || c >= WORLD_COLS || row < 0 || row >= WORLD_ROWS)
        return;
    const WorldHexCell &cell = gWorld[c][row];
    char line[40];
    portrait(gTerrainPortraits, terrain_portrait_of(cell.features), NUM_TERRAIN_PORTRAITS, gx + 2, gy + 2);
    if (state == 2 || !screen_parts_loaded()) {
        // The effect may be null, in which case only the height is written.
        const TerrainEffect *e = terrain_effect(&r, &cell);
        std::snprintf(line, sizeof line, "Height : %d", cell.height);
        text_in(terrain_font(), line, gx + 7, gy + 4);
        if (e) {
            std::snprintf(line, sizeof line, "Cvr : %d/%d", e->natural_cover, e->prepared_cover);
            text_in(terrain_font(), line, gx + 7, gy + 12);
            std::snprintf(line, sizeof line, "Morale : %d", e->morale_boost);
            text_in(terrain_font(), line, gx + 7, gy + 20);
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
    // Leaving here or at the charge button test below also leaves the group's toggle unchanged.
    if (group < 0 || group > 7)
        return;
    // The charge button of the side not to move is not drawn.
    if ((group == 3 && CurrentPlayer == 1) || (group == 7 && CurrentPlayer == 0))
        return;
    // Groups 0 to 3 and 4 to 7 hold the same four boxes, so the remainder names the box: group 6
    // is kind 2, terrain.
    int kind = group % 4;
    int gx = x + kGroupPos[group][0], gy = y + kGroupPos[group][1];
    int u = shown_unit(side);
    // A reference, so the changes below last beyond this drawing. State 0 is an empty box, 1
    // normal and 2 alternate contents. Losing the unit resets the box to 0, and the next unit then
    // starts at 1; while units follow each other directly, a 2 is kept.
    int &state = gPanelToggles[group][2];
    if (u < 0) {
        state = 0;
    } else if (state == 0) {
        state = 1;
    }
    static const int kBase[4] = {SP_PORTRAIT_BOX, SP_INFO_BOX, SP_TERRAIN_BOX, SP_CHARGE_BOX};
    // Against the computer or a peer, a current unit the player may not see
    // keeps the frames as they were.
    const bool remote = is_ai_game_type() || modem_game;
    const bool frame = !(remote && is_unit_index(CurrentUnit) && !unit_is_visible(CurrentUnit));
    // Each box has three frames per side, one for each state: side 1 in state 2 uses the base
    // sprite plus 5.
    if (frame && screen_parts_loaded())
        part(kBase[kind] + (side ? 3 : 0) + state, gx, gy);
    else if (frame)
        fill(gx, gy, kSizes[kind][0], kSizes[kind][1], state == 2 ? 8 : (state == 0 ? 247 : 7));
    // The state and frame have been dealt with by now, so a hidden unit leaves a box without
    // contents.
    if (u < 0 || !unit_is_visible(u) || gNumUnits <= 0)
        return;
    switch (kind) {
    case 0: draw_portrait_box(u, state, gx, gy); break;
    case 1: draw_info_box(u, state, side, gx, gy); break;
    case 2: draw_terrain_box(u, state, gx, gy); break;
    case 3: {
        // The picture depends on the charge or rally state and on charge_flag, not on the unit u,
        // which only has to be present and visible.
        int cs = get_charge_or_rally_state();
        if (screen_parts_loaded()) {
            part(charge_picture(cs, side, charge_flag), gx, gy);
        } else {
            text_at(cs == 1 ? "Rally" : cs == 2 ? (charge_flag ? "CHARGE" : "Charge") : "", gx + 12, gy + 8);
        }
        break;
    }
    default: break;
    }
}
