// The weapon purchase screen's window: its pictures, hot spots, sliders
// and drawing.
#include "screens/weapon_purchase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/between_battles.h"
#include "data/campaign_database.h"
#include "data/campaign_files.h"
#include "data/purchase_support.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "editor/leader_portraits.h"
#include "screens/generic_window.h"
#include "screens/screen_controls.h"
#include "screens/screen_windows.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "screens/ui_messages.h"
#include "screens/unit_info_drawing.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/window_helpers.h"

// Pixel sheet of the weapon plates. open_screen allocates it and WM_DESTROY frees it; cut_pictures
// ties the plates to it, so no plate may be drawn once it is freed.
uint8_t *bigWeapBuffer;

// The digit fonts by their use: rating changes up and down, money gained and
// spent.
static DigitFont *&gDigitFontUp = gDigitFont3;
static DigitFont *&gDigitFontDown = gDigitFont4;
static DigitFont *&gDigitFontGain = gDigitFont5;
static DigitFont *&gDigitFontCost = gDigitFont6;

// The list of the corps, division and brigade sliders, built by open_screen. It is null until
// then, and again takes what free_ui_controls returns when the window is destroyed.
static UiControl *purchase_controls;
// The index of a part is its row in kPartRects, and the drawing code uses those indices as bare
// numbers. A row inserted in the middle would shift the pictures after it.
static SpriteDesc parts[26];
static SpriteDesc plates[NUM_WEAPON_PLATES];
// Counts of the sprites really cut, which put_part and put_plate use as their upper bounds.
// num_plates stays 0 without a plate sheet, so plates are then left out instead of being read from
// a null buffer.
static int num_parts, num_plates;

// Rows that belong together: 1 to 4 are the arm buttons of the active filter and 5 to 8 the same
// buttons inactive; 9, 10 and 11 are the dismiss button ready, pressed and unavailable; 12 and 13
// are the page arrows and 14 and 15 their pressed forms; 16 marks the brigade's own weapon and 17
// the chosen one; 24 is the buy button and 25 its pressed form.
static const int32_t kPartRects[26][SPRITE_RECT_WORDS] = {
    {0, 0, 183, 57, 0},    {183, 0, 26, 22, 0},   {209, 0, 26, 22, 0},   {235, 0, 26, 22, 0},
    {261, 0, 26, 22, 0},   {287, 0, 26, 22, 0},   {313, 0, 26, 22, 0},   {339, 0, 26, 22, 0},
    {365, 0, 26, 22, 0},   {391, 0, 57, 18, 0},   {448, 0, 57, 18, 0},   {505, 0, 57, 18, 0},
    {183, 29, 35, 22, 0},  {218, 29, 35, 22, 0},  {253, 29, 35, 22, 0},  {288, 29, 35, 22, 0},
    {0, 117, 183, 57, 1},  {183, 117, 183, 57, 1}, {366, 118, 9, 4, 0},  {0, 420, 13, 58, 0},
    {13, 420, 71, 58, 0},  {557, 189, 63, 71, 0}, {557, 117, 63, 71, 0}, {0, 0, 182, 56, 0},
    {0, 56, 65, 60, 0},    {66, 56, 65, 60, 0}};
// id, x, y, w, h
static const int32_t kSliders[3][SCROLL_BAR_WORDS] = {{40, 7, 371, 9, 52}, {41, 106, 371, 9, 52}, {42, 205, 371, 9, 52}};

// Needs the picture sheet loaded and the plate sheet allocated, because the sprites are cut from
// those buffers.
static void cut_pictures()
{
    num_parts = define_sprites_from_rects(parts, &kPartRects[0][0], gPictureSheet, 26);
    num_plates = 0;
    // The plates are numbered down each column before the next one starts, and the loop order
    // keeps to that numbering: plate 25 is column 1, row 4, at 174, 88. Three columns of 21 rows
    // give the 63 plates of NUM_WEAPON_PLATES.
    if (bigWeapBuffer)
        for (int col = 0; col < 3; col++)
            for (int row = 0; row < 21; row++)
                define_sprite(plates, &num_plates, 174 * col, 22 * row, 174, 22, 0, NUM_WEAPON_PLATES);
    relocate_sprites(num_plates, plates, bigWeapBuffer);
}

static void put_part(int index, int x, int y)
{
    if (index >= 0 && index < num_parts)
        PutSprite(index, parts, gScreenBuffer, x, y, nullptr, __FILE_NAME__, __LINE__);
}

// A weapon's plate is given by its picture number, as in the unit panel.
int purchase_plate_of(int weapon)
{
    if (!gWeaponTable || weapon < 0 || weapon >= gNumWeapons)
        return -1;
    int p = gWeaponTable[weapon].value_11;
    // A picture number beyond the plates counts as no plate, so callers need to test for -1 alone.
    return p >= 0 && p < NUM_WEAPON_PLATES ? p : -1;
}

static void put_plate(int weapon, int x, int y)
{
    int p = purchase_plate_of(weapon);
    // The second bound matters when the plate sheet could not be allocated: the number is valid,
    // but no plates were cut.
    if (p >= 0 && p < num_plates)
        PutSprite(p, plates, gScreenBuffer, x, y, nullptr, __FILE_NAME__, __LINE__);
}

static void text_at(const char *text, const FontRecord *font, int x, int y)
{
    draw_text(text, font, gScreenBuffer, x, y, nullptr, 0);
}

static void number_at(const char *format, int value, const FontRecord *font, int x, int y)
{
    char t[32];
    snprintf(t, sizeof t, format, value);
    text_at(t, font, x, y);
}

static void right_aligned(const char *text, const FontRecord *font, int left, int top, int right, int bottom)
{
    ClipRect r = {left, top, right, bottom};
    draw_text_in_rect(-1, text, font, gScreenBuffer, &r, 2);
}

// A name too wide for its place gives way to the short name, when there is one.
static const char *fitting_name(const char *name, const char *short_name, const FontRecord *font, int width)
{
    // The short name is returned without being measured, so a caller with little room still has to
    // clip it, as draw_cards does.
    if (font && short_name && short_name[0] && GetStringWidth(name, font) > width)
        return short_name;
    return name;
}

// Draws two lines of label and number in a column 33 pixels wide. The weapon index is not checked
// here, so callers must pass a valid one.
static void draw_ratings(int weapon, int x, int y)
{
    const WeaponRecord &w = gWeaponTable[weapon];
    char v[16];
    // From a range of 2 upwards the first line shows the range, below that the fire value. The
    // second line shows the hand-to-hand value in both cases; just its label changes.
    int ranged = w.range >= 2;
    text_at(ranged ? "R" : "WP", gPanelFont, x, y);
    snprintf(v, sizeof v, "%d", ranged ? w.range : w.fire_value);
    right_aligned(v, gPanelFont, x, y, x + 33, y + 10);
    text_at(ranged ? "AP" : "HH", gPanelFont, x, y + 11);
    snprintf(v, sizeof v, "%d", w.hand_to_hand_value);
    right_aligned(v, gPanelFont, x, y + 11, x + 33, y + 21);
}

// Shows a number as tally marks: a tall bar for each five, then a short thin one for each unit
// left. A value of 13 gives tall bars at x and x + 5 and short ones at x + 10, x + 13 and x + 16.
// Zero or less draws nothing.
static void draw_supply_marks(int value, int x, int y)
{
    int colour = HumanSide == 1 ? 100 : 60;
    int px = x;
    for (int i = 0; i < value / 5; i++, px += 5)
        fill_rect_clipped(gScreenBuffer, px, y, px + 3, y + 7, colour, nullptr);
    for (int i = 0; i < value % 5; i++, px += 3)
        fill_rect_clipped(gScreenBuffer, px, y + 3, px + 1, y + 7, colour, nullptr);
}

// Uses the chosen brigade as an index without a check, so it may be called only when a brigade is
// chosen. The cards read the weapon list from s.page on, and the list must have been built for
// this same brigade.
static void draw_cards()
{
    const PurchaseState &s = gPurchase;
    int own = gOrgTable[s.brigade].weapon_addr;
    for (int slot = 0; slot < PURCHASE_CARDS && s.page + slot < gNumPurchaseWeapons; slot++) {
        int pos = s.page + slot;
        int weapon = gPurchaseWeapons[pos];
        const WeaponRecord &w = gWeaponTable[weapon];
        // Three cards to a row. These positions must agree with the hot spots 18 to 29, or a click
        // would choose a different card from the one under the mouse.
        int x = 24 + 204 * (slot % 3), y = 18 + 85 * (slot / 3);
        put_part(0, x, y);
        // The chosen mark goes before the own mark, so a brigade's present weapon shows the own
        // mark only while another card is chosen.
        if (pos == s.weapon)
            put_part(17, x, y);
        else if (weapon == own)
            put_part(16, x, y);
        put_plate(weapon, x + 4, y + 4);
        ClipRect name = {x + 8, y + 30, x + 113, y + 40};
        draw_text(fitting_name(w.name, w.short_name, gPanelFont, 105), gPanelFont, gScreenBuffer, x + 8, y + 30,
                  &name, 0);
        // This can be 0 for the brigade's own weapon, which is listed whatever its availability.
        number_at("#%d", purchase_availability(weapon, s.brigade), gPanelFont, x + 8, y + 42);
        number_at("$%d", w.value_10, gPanelFont, x + 53, y + 42);
        number_at("$%d", w.supply_cost, gPanelFont, x + 97, y + 42);
        draw_supply_marks(w.full_supply, x + 116, y + 39);
        draw_ratings(weapon, x + 142, y + 28);
    }
    // Each arrow is drawn under the same condition that makes its command active in
    // weapon_purchase_hotspot_active.
    if (s.page > 0)
        put_part(12, 5, 345);
    if (s.page + PURCHASE_CARDS < gNumPurchaseWeapons)
        put_part(13, 600, 345);
    // The present weapon is shown again below the cards, so it can be compared with the choice
    // even when its card is on another page.
    if (own >= 0 && own < gNumWeapons) {
        put_plate(own, 203, 344);
        draw_ratings(own, 395, 341);
    }
}

// Shows the treasury now, the price difference of the chosen exchange and the weapon's purchase
// cost. Without a brigade or a chosen weapon it stops after the treasury.
static void draw_money()
{
    char t[32];
    snprintf(t, sizeof t, "$%d", purchase_money());
    right_aligned(t, gSmallFont, 444, 428, 502, 438);
    const PurchaseState &s = gPurchase;
    if (s.brigade < 0 || s.weapon < 0 || s.weapon >= gNumPurchaseWeapons)
        return;
    int weapon = gPurchaseWeapons[s.weapon];
    // Signed from the treasury's point of view: positive is money received, negative money paid,
    // the same sense in which purchase_buy adds it.
    int c = weapon_change_cost(weapon, s.brigade);
    char digits[16];
    // The digits carry no minus sign; the font and the word beside them tell a sale from a cost.
    snprintf(digits, sizeof digits, "%d", c < 0 ? -c : c);
    DigitFont *font = c < 0 ? gDigitFontCost : gDigitFontGain;
    if (font)
        draw_number(digits, font, gScreenBuffer, 508, 428, 10, nullptr, 0);
    // The currency sign and the word move left with the length of the number, six pixels a digit.
    // For 1250 the end is 567 - 24 = 543, so the sign's box runs from 533 to 543 and the word's
    // box ends at 533.
    int end = 567 - 6 * (int)strlen(digits);
    right_aligned("$", gSmallFont, end - 10, 428, end, 438);
    // What the exchange does to the treasury: the old weapons sold for more
    // than the new ones cost, or the difference paid.
    if (c)
        right_aligned(c > 0 ? "Sale" : "Cost", gSmallFont, 506, 428, end - 10, 438);
    snprintf(t, sizeof t, "$%d", weapon_purchase_cost(weapon, s.brigade));
    right_aligned(t, gSmallFont, 576, 428, 634, 438);
}

// Returns null for an unchosen organisation (-1), for a missing table and for an organisation
// without a valid leader, so callers have one test to make.
static const LeaderRecord *commander_of(int org)
{
    if (!gOrgTable || org < 0 || org >= gNumOrgs || !gLeaderTable)
        return nullptr;
    int l = gOrgTable[org].leader_addr;
    return l >= 0 && l < gNumLeaders ? &gLeaderTable[l] : nullptr;
}

// Draws one commander in one of two views, switched by portrait_view: the portrait with a value
// bar, or the four ratings with their recent changes. A post without a leader still gets its
// background, and in the ratings view its labels.
static void draw_commander(int level, int x)
{
    int org = purchase_org_of_level(level);
    const LeaderRecord *l = commander_of(org);
    int y = 369;
    if (gPurchase.portrait_view[level]) {
        put_part(20, x, y);
        int side = HumanSide == 1 ? 1 : 0;
        // The portrait is left out when its number is out of range or its picture has no pixels,
        // while the name and value bar below are still drawn.
        if (l && l->portrait >= 0 && l->portrait < NUM_LEADER_PORTRAITS && gLeaderPortraits[side][l->portrait].pixels)
            put_buffered_sprite(l->portrait, gLeaderPortraits[side], gScreenBuffer, x + 2, y + 2, 640, nullptr);
        if (l) {
            ClipRect r = {x, 428, x + 58, 438};
            draw_text(l->name, gSmallFont, gScreenBuffer, x, 428, &r, 0);
            int points = commander_value_points(org >= 0 ? gOrgTable[org].leader_addr : -1);
            int py = 412;
            // A full block stands for 200 points and a half block for a remainder of at least 100,
            // stacked upwards 11 pixels apart. 500 points give full blocks at 412 and 401 and a
            // half block from 394 to 398.
            for (int i = 0; i < points / 200; i++, py -= 11)
                fill_rect_clipped(gScreenBuffer, x + 46, py, x + 54, py + 8, 250, nullptr);
            if (points % 200 >= 100)
                fill_rect_clipped(gScreenBuffer, x + 46, py + 4, x + 54, py + 8, 250, nullptr);
        }
        return;
    }
    put_part(20, x, y);
    static const int labels[4] = {414, 415, 416, 417};
    // Set once the commander of this organisation has been replaced on this screen. The newcomer's
    // ratings are then hidden behind question marks, although the name is shown.
    int dismissed = org >= 0 && gOrgDeltas && org < NUM_ORG_DELTAS && gOrgDeltas[org].purchase_mark;
    for (int i = 0; i < 4; i++) {
        int ry = y + 5 + 11 * i;
        right_aligned(message_text(labels[i]), gPanelFont, x, ry, x + 32, ry + 10);
        if (!l)
            continue;
        if (dismissed) {
            text_at("??", gPanelFont, x + 34, ry);
            continue;
        }
        // The order of these four must match both the labels above and the change array below,
        // since one index serves all three.
        int values[4] = {l->influence, l->leader_org_rating, l->loyalty, l->curr_health};
        number_at("%02d", values[i] % 100, gPanelFont, x + 34, ry);
        int leader = gOrgTable[org].leader_addr;
        // The changes come from a separate table with its own size, so the leader index is checked
        // against that as well as against the leader table.
        if (gLeaderDeltas && leader >= 0 && leader < NUM_LEADER_DELTAS) {
            const LeaderDelta &d = gLeaderDeltas[leader];
            int change[4] = {d.influence_change, d.org_rating_change, d.loyalty_change, d.health_change};
            if (change[i]) {
                char t[16];
                snprintf(t, sizeof t, "%02d", (change[i] < 0 ? -change[i] : change[i]) % 100);
                // The sign is told by the font alone, as the number is printed without it.
                DigitFont *f = change[i] < 0 ? gDigitFontDown : gDigitFontUp;
                if (f)
                    draw_number(t, f, gScreenBuffer, x + 49, ry, 2, nullptr, 0);
            }
        }
    }
    if (l) {
        ClipRect r = {x, y + 59, x + 58, y + 69};
        // The name used in the unit comes first and the plain name stands in when it is empty.
        draw_text(l->unit_name[0] ? l->unit_name : l->name, gSmallFont, gScreenBuffer, x, y + 59, &r, 0);
    }
}

// ---- The brigade panel: the unit panel's information box at 292,367 -------

static void screen_part(int sprite, int x, int y)
{
    // These sprites belong to the shared screen parts and not to this screen's own sheet, so their
    // loading is tested at each call.
    if (screen_parts_loaded() && sprite >= 0 && sprite < gNumScreenPartSprites && gScreenBuffer)
        PutSprite(sprite, gScreenPartSprites, gScreenBuffer, x, y, nullptr, __FILE_NAME__, __LINE__);
}

// A 20 by 52 cell of "weappart.lbm" (rating classes, unit types), which this
// screen holds in the picture sheet.
static void weapon_part_cell(int sx, int sy, int x, int y)
{
    if (gPictureSheet && gScreenBuffer)
        copy_rect_clipped(gScreenBuffer, x, y, 640, gPictureSheet, sx, sy, 20, 52, 640, nullptr);
}

// A vertical bar of (value + 1) / 2 one-pixel slices upwards from (x, base).
static void slice_bar(int slice, int value, int x, int base)
{
    // Halves round up, so a value of 1 still shows a slice; 59 gives 30 slices, from base up to
    // base - 29.
    for (int i = 0; i < (value + 1) / 2; i++)
        screen_part(slice, x, base - i);
}

// Scales a number of men to the 0 to 84 range that slice_bar turns into at most 42 slices. 300 men
// of 400 give 63, which is 32 slices. A full strength of zero or less gives a full bar and avoids
// the division.
static int men_bar(int value, int men)
{
    int v = men > 0 ? 84 * value / men : 84;
    return v < 0 ? 0 : v > 84 ? 84 : v;
}

// Draws a rating's change as two digits whose font tells the direction. No change draws nothing,
// so callers can pass 0 when they have no record.
static void change_at(int change, int x, int y)
{
    if (!change)
        return;
    char t[16];
    snprintf(t, sizeof t, "%02d", (change < 0 ? -change : change) % 100);
    DigitFont *f = change < 0 ? gDigitFontDown : gDigitFontUp;
    if (f)
        draw_number(t, f, gScreenBuffer, x, y, 2, nullptr, 0);
}

// The pictorial view of the brigade. The side must be 0 or 1, since it is multiplied into sprite
// numbers and sheet positions.
static void draw_brigade_summary(int b, int side)
{
    const OrgRecord &o = gOrgTable[b];
    int rating = org_rating_value(b);
    screen_part(26 + 3 * side, 295, 371);
    screen_part(27 + 3 * side, 295, 389);
    screen_part(28 + 3 * side, 295, 406);
    int t_index = o.unittype_index;
    bool has_type = gUnitTypeTable && t_index >= 0 && t_index < gNumUnitTypes;
    // An allowance of 20000 or more is not a number to show, so the place stays empty; the
    // detailed view uses the same limit.
    if (has_type && gUnitTypeTable[t_index].move_allowance < 20000)
        number_at("%3d", gUnitTypeTable[t_index].move_allowance, gPanelFont, 292, 375);
    draw_supply_marks(o.supply, 299, 394);
    number_at("%3d", org_weapon_strength(b), gPanelFont, 302, 415);
    const int values[3] = {o.organization, o.health, rating};
    const int classes[3] = {organisation_class(o.organization), health_class(o.health), morale_class(rating)};
    for (int k = 0; k < 3; k++) {
        if (classes[k] >= 0)
            weapon_part_cell(80 * (3 * side + k) + 20 * classes[k], 187, 324 + 28 * k, 371);
        screen_part(SP_BAR_FRAME + side, 345 + 28 * k, 371);
        // The slice's picture depends on the value: below 50, from 50 to 59, and from 60 up.
        slice_bar(values[k] < 50 ? SP_BAR_LOW : values[k] < 60 ? SP_BAR_LOW + 1 : SP_BAR_LOW + 2, values[k],
                  345 + 28 * k, 422);
    }
    int type = has_type ? gUnitTypeTable[t_index].sprite : 0;
    // Each side has 13 unit type cells, 260 pixels in all, so a larger number would run into the
    // other side's cells or past them.
    type = type < 0 ? 0 : type > 12 ? 12 : type;
    weapon_part_cell(side * 260 + 20 * type, 313, 407, 371);
    number_at("%4d", o.men, gPanelFont, 407, 415);
    // Both bars stand in the same place. The men present go first and the effective men over them,
    // so the difference stays visible at the top; in the other order the longer bar would cover
    // the shorter.
    slice_bar(SP_BAR_STRENGTH, men_bar(o.men, o.orig_men), 428, 414);
    slice_bar(SP_BAR_STRENGTH + 1, men_bar(purchase_effective_men(b), o.orig_men), 428, 414);
}

// The same brigade in figures, with its weapon's picture and ratings. It shows quality, experience
// and their changes, which the pictorial view leaves out.
static void draw_brigade_details(int b)
{
    const OrgRecord &o = gOrgTable[b];
    int weapon = o.weapon_addr;
    if (gWeaponTable && weapon >= 0 && weapon < gNumWeapons) {
        const WeaponRecord &w = gWeaponTable[weapon];
        int pic = w.value_11;
        if (pic >= 0 && pic < NUM_WEAPON_PORTRAITS && gSmallWeaponPortraits[pic].pixels)
            put_buffered_sprite(pic, gSmallWeaponPortraits, gScreenBuffer, 295, 371, 640, nullptr);
        text_at(w.short_name[0] ? w.short_name : w.name, gPanelFont, 330, 381);
        draw_ratings(weapon, 405, 372);
    }
    int most = purchase_brigade_maximum(b);
    int quality_change = 0, experience_change = 0;
    // A brigade beyond the end of the change table keeps zero changes, which change_at does not
    // draw.
    if (gOrgDeltas && b < NUM_ORG_DELTAS) {
        quality_change = gOrgDeltas[b].quality_change;
        experience_change = gOrgDeltas[b].experience_change;
    }
    // -1 stands for no allowance to print.
    int mp = -1;
    if (gUnitTypeTable && o.unittype_index >= 0 && o.unittype_index < gNumUnitTypes &&
        gUnitTypeTable[o.unittype_index].move_allowance < 20000)
        mp = gUnitTypeTable[o.unittype_index].move_allowance;
    // The label's message number and its place. The figures printed below have their own fixed
    // coordinates, so moving a label means moving its number too.
    struct Cell {
        int label, x, y;
    } cells[] = {{415, 298, 394}, {417, 298, 404}, {418, 298, 414}, {419, 338, 394}, {421, 338, 404},
                 {422, 338, 414}, {420, 389, 394}, {423, 373, 414}, {424, 405, 414}};
    for (const Cell &c : cells)
        text_at(message_text(c.label), gPanelFont, c.x, c.y);
    number_at("%d", o.organization, gPanelFont, 322, 394);
    number_at("%d", o.health, gPanelFont, 322, 404);
    number_at("%d", org_rating_value(b), gPanelFont, 322, 414);
    number_at("%d", o.quality, gPanelFont, 365, 394);
    change_at(quality_change, 377, 394);
    number_at("%d", o.experience, gPanelFont, 411, 394);
    change_at(experience_change, 423, 394);
    char t[32];
    snprintf(t, sizeof t, "%d/%d", o.men, o.orig_men);
    text_at(t, gPanelFont, 365, 404);
    if (mp >= 0)
        number_at("%d", mp, gPanelFont, 355, 414);
    number_at("%d", o.supply, gPanelFont, 387, 414);
    number_at("%d", org_weapon_strength(b), gPanelFont, 419, 414);
    // A rating at the brigade's maximum is struck through with dashes.
    const int at_most[2] = {o.organization, o.health};
    for (int k = 0; k < 2; k++)
        if (at_most[k] == most) {
            snprintf(t, sizeof t, "%d", at_most[k]);
            // The dashes are as many as the digits and are drawn four pixels below the top of the
            // number, across the figure already there. Rating 85 is crossed with two dashes.
            for (char *c = t; *c; c++)
                *c = '-';
            text_at(t, gPanelFont, 321, 398 + 10 * k);
        }
}

static void draw_brigade_panel()
{
    int b = gPurchase.brigade;
    if (b < 0 || !gOrgTable || b >= gNumOrgs)
        return;
    put_part(23, 292, 367);
    // Brought to 0 or 1 here because the summary calculates with it.
    int side = gOrgTable[b].side ? 1 : 0;
    if (!gPurchase.brigade_details)
        draw_brigade_summary(b, side);
    else
        draw_brigade_details(b);
    // A long name starts further left, as far as the panel's edge.
    const char *name = gOrgTable[b].name;
    // The name is set to end at 440. A 100-pixel name would start at 340 but is held at 324; one
    // of 130 pixels starts at 310; beyond 148 pixels it starts at 292 and the clip rectangle cuts
    // its end.
    int x = gSmallFont ? 440 - GetStringWidth(name, gSmallFont) : 324;
    x = x > 324 ? 324 : x < 292 ? 292 : x;
    ClipRect r = {x, 428, 440, 438};
    draw_text(name, gSmallFont, gScreenBuffer, x, 428, &r, 0);
}

static void put_done(int pressed);

// Draws into the screen buffer over a backdrop the caller has just copied there; it neither clears
// nor shows anything itself. The order is that of layers, later parts covering earlier ones.
static void draw_purchase_screen()
{
    put_part(24, 508, 368);
    put_part(21, 574, 368);
    const PurchaseState &s = gPurchase;
    if (s.brigade >= 0)
        draw_cards();
    // The buttons stand in the order of the commands 3 to 6, which is not the order of the arm
    // numbers: the third button is arm 4 and the fourth arm 3.
    static const int arm_of_button[4] = {1, 2, 4, 3};
    for (int i = 0; i < 4; i++)
        put_part(s.filter == arm_of_button[i] ? 1 + i : 5 + i, 82 + 27 * i, 345);
    // With a filter on, the brigades are not chosen through corps and division, so the tracks of
    // those two sliders are not drawn.
    if (!s.filter) {
        put_part(19, 5, 371);
        put_part(19, 104, 371);
    }
    put_part(19, 203, 371);
    if (s.corps >= 0)
        draw_commander(0, 21);
    if (s.division >= 0)
        draw_commander(1, 121);
    if (s.brigade >= 0)
        draw_commander(2, 221);
    for (int i = 0; i < 3; i++)
        put_part(purchase_may_dismiss(i) ? 9 : 11, 21 + 100 * i, 440);
    draw_brigade_panel();
    // The treasury box after the brigade panel, whose background would
    // cover its left edge.
    put_part(22, 442, 368);
    draw_money();
    // After the tracks, which would otherwise cover the sliders.
    draw_ui_controls(purchase_controls);
    put_done(0);
}

// The sliders follow the state's values and maxima.
static void sync_sliders()
{
    // Carries the state into the controls, and must run after each change of slider_value or
    // slider_max. A value above the maximum is cut in the control only, not in the state.
    for (int i = 0; i < 3; i++) {
        UiControl *c = find_ui_control(purchase_controls, 40 + i);
        if (!c)
            continue;
        c->min = 0;
        c->max = gPurchase.slider_max[i] > 0 ? gPurchase.slider_max[i] : 0;
        c->value = gPurchase.slider_value[i] > c->max ? c->max : gPurchase.slider_value[i];
    }
}

// Finds a moved slider by comparing its control with the value last acted on, then makes the
// matching choice. Call it after the controls have handled a mouse event.
static void check_sliders(HWND window)
{
    static void (*const choose[3])(int) = {purchase_choose_corps, purchase_choose_division, purchase_choose_brigade};
    for (int i = 0; i < 3; i++) {
        UiControl *c = find_ui_control(purchase_controls, 40 + i);
        if (!c || c->value == gPurchase.last_slider[i])
            continue;
        choose[i](c->value);
        gPurchase.last_slider[i] = c->value;
        // A new corps chooses its first division, a new division its first
        // brigade: their sliders start over without choosing again.
        for (int j = i + 1; j < 3; j++)
            gPurchase.last_slider[j] = gPurchase.slider_value[j];
        // Must come before the next pass: the lower controls still hold their old positions, and
        // without this a stale division or brigade position would be taken for a move.
        sync_sliders();
        InvalidateRect(window, nullptr, FALSE);
    }
}

// Asks whether a cursor area is active at present. The area is matched to this screen's hot spots
// by its centre point; one that belongs to none of them gets 1, the others follow the screen's
// state.
static int hot_spot_filter(int area)
{
    if (area < 0 || area >= NumOfMouseCursorAreas)
        return 1;
    const MouseCursorArea &a = gMouseCursorAreas[area];
    int command = purchase_hot_spot_at((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
    return command < 0 ? 1 : weapon_purchase_hotspot_active(command);
}

// Puts a pressed button straight on the screen without waiting for a paint. It stays until the
// next full drawing replaces it with the resting picture.
static void show_pressed(int part, int x, int y)
{
    if (!gScreenBuffer || part < 0 || part >= num_parts)
        return;
    put_part(part, x, y);
    blit_screen_rect(x, y, parts[part].w, parts[part].h, x, y);
}

// Done is the in-game buttons' Done: 25 at rest, 24 pressed.
static void put_done(int pressed)
{
    int sprite = pressed ? 24 : 25;
    if (gScreenBuffer && sprite < gNumInGameButtons && gInGameButtonSprites[sprite].pixels)
        PutSprite(sprite, gInGameButtonSprites, gScreenBuffer, 600, 441, nullptr, __FILE_NAME__, __LINE__);
}

// Carries out a hot spot's command. Cases that break go through the common end, which brings
// sliders and window up to date; those that return have changed nothing to redraw, or are closing
// the screen.
void purchase_command(HWND window, int command)
{
    PurchaseState &s = gPurchase;
    switch (command) {
    case 0:
        // Any answer but 6 leaves the screen open and unchanged.
        if (show_msg_box(TopLevelWindow, message_text(399), "", 4) != 6)
            return;
        gCursorAreaFilter = nullptr;
        if (gScreenBuffer) {
            put_done(1);
            blit_screen_rect(600, 441, 35, 18, 600, 441);
        }
        // Set before the tables are loaded: from here on the window procedure neither draws nor
        // posts hot spot commands, so neither works on tables that are being replaced.
        s.closing = 1;
        load_battle_tables(gNextBattleName);
        return;
    case 1:
        // Pages move by whole sets of 12, so s.page stays a multiple of 12, as the card commands
        // and the list's page calculation expect.
        if (s.page >= PURCHASE_CARDS) {
            play_sound_effect(3, 1);
            show_pressed(14, 5, 345);
            s.page -= PURCHASE_CARDS;
        } else {
            s.page = 0;
        }
        break;
    case 2:
        if (s.page + PURCHASE_CARDS < gNumPurchaseWeapons) {
            play_sound_effect(3, 1);
            show_pressed(15, 600, 345);
            s.page += PURCHASE_CARDS;
        }
        break;
    case 3: purchase_arm_filter(1); break;
    case 4: purchase_arm_filter(2); break;
    case 5: purchase_arm_filter(4); break;
    case 6: purchase_arm_filter(3); break;
    case 7: case 8: case 9:
        // The button is shown pressed only if the dismissal will go through, but purchase_dismiss
        // is called either way because it also plays the refusal sound.
        if (purchase_may_dismiss(command - 7))
            show_pressed(10, 21 + 100 * (command - 7), 440);
        purchase_dismiss(command - 7);
        break;
    case 10:
        if (s.brigade < 0 || s.weapon < 0)
            return;
        // The same test as in purchase_buy, made beforehand so that the button is not shown
        // pressed for a purchase that will be refused.
        if (purchase_money() + weapon_change_cost(gPurchaseWeapons[s.weapon], s.brigade) >= 0)
            show_pressed(25, 508, 368);
        if (purchase_buy() == 1)
            update_turn_display();
        break;
    case 11: s.brigade_details = !s.brigade_details; break;
    case 30: case 31: case 32: s.portrait_view[command - 30] = !s.portrait_view[command - 30]; break;
    default:
        // A card command is a slot on the page: on the page that starts at 12, command 20 chooses
        // list position 14. A click on an empty slot changes nothing and returns without a
        // repaint.
        if (command >= 18 && command <= 29 && s.page + command - 18 < gNumPurchaseWeapons && s.brigade >= 0)
            s.weapon = s.page + command - 18;
        else
            return;
        break;
    }
    sync_sliders();
    // The sliders were moved by the command and not by the mouse. Without this check_sliders would
    // see a difference and choose again, losing the brigade or weapon just chosen.
    for (int i = 0; i < 3; i++)
        s.last_slider[i] = s.slider_value[i];
    InvalidateRect(window, nullptr, FALSE);
}

// Sets up the window's pictures, controls and state, in an order that matters: the sheets are
// loaded before sprites are cut, the sprites cut before the scroll bars receive them, and the
// state opened before the sliders copy it.
static void open_screen(HWND window)
{
    update_turn_display();
    gCursorAreaFilter = hot_spot_filter;
    // Releases a sheet left from an earlier opening; freeing null does nothing.
    free(bigWeapBuffer);
    bigWeapBuffer = static_cast<uint8_t *>(calloc(SCREEN_BYTES, 1));
    if (!bigWeapBuffer)
        assert_failed(0, "bigWeapBuffer", __FILE_NAME__, __LINE__);
    load_screen_picture("weappurc.lbm", gBackdropBuffer, 1);
    load_screen_picture("weappart.lbm", gPictureSheet, 1);
    if (bigWeapBuffer)
        load_screen_picture("weap_big.lbm", bigWeapBuffer, 1);
    load_screen_picture("weappurc.lbm", gBackdropBuffer, 1);
    cut_pictures();
    purchase_controls = add_scroll_bars(nullptr, &kSliders[0][0], gBackdropBuffer, parts, 3);
    for (UiControl *c = purchase_controls; c; c = c->next)
        c->aux5 = 1;
    black_screen(window);
    apply_screen_palette();
    open_weapon_purchase();
    sync_sliders();
    // No slider can stand at -17, as their minimum is 0, so the first mouse event the controls
    // take makes check_sliders choose the corps afresh.
    for (int i = 0; i < 3; i++)
        gPurchase.last_slider[i] = -17;
}

// Messages pass through three stages: a press on a hot spot becomes a posted command, the sliders
// then get their turn, and what they do not take reaches the switch.
LRESULT CALLBACK weapon_purchase_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_LBUTTONDOWN && !gPurchase.closing) {
        // The casts to short keep the sign of the coordinates, which can be negative.
        int command = purchase_hot_spot_at((int)(short)LOWORD(lparam), (int)(short)HIWORD(lparam));
        if (command >= 0) {
            // Posted, not called, so the command runs as a message of its own after this one has
            // returned.
            PostMessageA(window, UM_CONTROL_PRESSED, (WPARAM)command, 0);
            return 0;
        }
    }
    // WM_CREATE builds the controls and WM_DESTROY frees them, so both must reach the switch
    // without passing through the list.
    if (message != WM_CREATE && message != WM_DESTROY) {
        LRESULT took = ui_controls_mouse(purchase_controls, window, message, wparam, lparam);
        // For a hit test the result is itself the answer to Windows, so it is returned even when
        // it is 0 and never taken as a sign that a slider moved.
        if (message == WM_NCHITTEST)
            return took;
        if (took) {
            check_sliders(window);
            return 0;
        }
    }
    switch (message) {
    case WM_CREATE:
        open_screen(window);
        return 0;
    case WM_PAINT:
    // Both messages draw the same full frame. Only WM_PAINT has a BeginPaint and EndPaint pair,
    // and it needs the pair even when nothing is drawn, since otherwise Windows would keep sending
    // WM_PAINT.
    case UM_REFRESH_PANEL: {
        PAINTSTRUCT ps;
        if (message == WM_PAINT)
            BeginPaint(window, &ps);
        if (!ShuttingDown && !gPurchase.closing && gScreenBuffer) {
            // The frame is composed anew from the backdrop each time and shown once complete, so
            // old text and marks need no erasing.
            copy_backdrop_to_screen();
            draw_purchase_screen();
            show_screen_frame();
        } else if (message != WM_PAINT) {
            // Nothing was drawn, so the pending update is dropped instead of leading to a further
            // paint.
            ValidateRect(window, nullptr);
        }
        if (message == WM_PAINT)
            EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        // The filter is taken away first, as it answers from the state that is being closed.
        gCursorAreaFilter = nullptr;
        purchase_controls = free_ui_controls(purchase_controls);
        close_weapon_purchase();
        free(bigWeapBuffer);
        // Cleared so that the next opening does not free the same block twice.
        bigWeapBuffer = nullptr;
        if (!ShuttingDown && gScreenBuffer) {
            // Leaves no picture of this screen behind for the next one. Skipped during shutdown.
            memset(gScreenBuffer, 0, SCREEN_BYTES);
            blit_screen();
        }
        return 0;
    case WM_MOUSEMOVE:
        return 0;
    case WM_ERASEBKGND:
        // Tells Windows the background is dealt with. The paint covers the whole frame, and an
        // erase before it would flicker.
        return 1;
    case UM_CONTROL_PRESSED:
        purchase_command(window, (int)wparam);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
