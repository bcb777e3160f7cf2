// The board model's unit panel contents: the background with the leader and
// unit lines, and the portrait, information, terrain and charge boxes.
#include "screens/unit_info_drawing_board.h"

#include <cstdio>

#include "board/board_tables.h"
#include "board/combat_state.h"
#include "board/fire_power_formulas.h"
#include "board/unit_placement.h"
#include "screens/battle_pictures.h"
#include "screens/map_hex_services.h"
#include "screens/unit_info_drawing.h"
#include "screens/unit_panels.h"
#include "screens/unit_panels_board.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/blits.h"
#include "shell/surfaces.h"

// Paints the contents of one unit panel into gScreenBuffer for the board model.
// draw_panel_background_board lays down the background and the name line; draw_panel_group_board
// then draws one box frame per call and hands the inside to the box function chosen by group % 4.
// Both take the unit from panel_unit_board and leave out its details when it is not visible. The
// state in gPanelToggles decides whether a box shows its pictures or its figures. Text and sprites
// pass through small helpers that draw nothing when the buffer, the font or the picture is absent.
static void text_at(const char *text, int x, int y)
{
    if (gSmallFont && gScreenBuffer)
        draw_text(text, gSmallFont, gScreenBuffer, x, y, nullptr, 0);
}

// The format must take exactly one int. The line holds 15 characters and snprintf cuts off
// anything longer.
static void number_at(int value, const char *format, int x, int y)
{
    char line[16];
    std::snprintf(line, sizeof line, format, value);
    text_at(line, x, y);
}

// Callers pass computed picture numbers, so a number outside the table or an entry without pixels
// is skipped here and they need no range test of their own.
static void put(const SpriteDesc *table, int count, int sprite, int x, int y)
{
    if (gScreenBuffer && sprite >= 0 && sprite < count && table[sprite].pixels)
        PutSprite(sprite, table, gScreenBuffer, x, y, NO_CLIP, __FILE_NAME__, __LINE__);
}

static void part(int sprite, int x, int y)
{
    if (screen_parts_loaded())
        put(gScreenPartSprites, gNumScreenPartSprites, sprite, x, y);
}

// Phase 986 keeps the day pictures whatever the time class is.
static int night()
{
    return board_time_class() == 3 && CurrentPhase != 986;
}

// Goes through shown_leader_board, so a hidden commander is replaced by his successor in the name
// line and the portrait box alike. Null when the unit has no valid leader.
static const BoardLeaderRecord *leader_shown(int unit)
{
    int l = shown_leader_board(unit);
    return l >= 0 ? &leader_db_info[l] : nullptr;
}

void draw_panel_background_board(int side, int x, int y)
{
    // Without the loaded screen parts a plain 320 by 74 rectangle stands in, so the old contents
    // are still covered before the names are written.
    if (screen_parts_loaded())
        part(SP_PANEL_BG + (side ? 1 : 0), x, y);
    else if (gScreenBuffer)
        fill_rect_pitch(gScreenBuffer, 640, 0, x, y, 320, 74, 247);
    const int u = panel_unit_board(side);
    if (u < 0 || !unit_is_visible_board(u))
        return;
    const BoardUnitRecord &r = s_unit_data[u];
    // Entries 0 to 3 of gPanelToggles belong to side 0 and 4 to 7 to side 1. State 2 of the
    // portrait entry swaps the leader's name for his rank title, and state 2 of the next entry
    // swaps the unit's two names.
    const int base = side ? 4 : 0;
    if (const BoardLeaderRecord *l = leader_shown(u))
        text_at(gPanelToggles[base][2] == 2 ? l->rank_title : l->name, x + (side ? 20 : 7), y + 63);
    text_at(gPanelToggles[base + 1][2] == 2 ? r.second_name : r.name, x + (side ? 126 : 113), y + 63);
}

int board_leader_star_value(const BoardLeaderRecord &l)
{
    // The weights 3, 3 and 4 add up to 10, so the factor 0.1 gives a weighted mean, which health
    // then scales. The cast cuts before the last factor, so the result is a multiple of 10:
    // ratings 80, 70 and 60 give 71, and with health 50 that becomes 35.86, then 35, then 350.
    return int(((l.rating_2 + l.rating_3) * 3 + l.rating_1 * 4) * 0.1 * (l.current_health / 99.0)) * 10;
}

static void portrait_box(int u, int state, int gx, int gy)
{
    const BoardLeaderRecord *l = leader_shown(u);
    if (!l)
        return;
    if (state == 2) {
        number_at(l->rating_1, "%2d", gx + 42, gy + 4);
        number_at(l->rating_2, "%2d", gx + 42, gy + 15);
        number_at(l->rating_3, "%2d", gx + 42, gy + 26);
        number_at(l->current_health, "%2d", gx + 42, gy + 37);
        int value = s_unit_data[u].offence_count, full, small;
        // Each full mark stands for 5 and each small one for 1, so 13 gives two full and three
        // small. Above 14 the marks stay at two and four, the same as for 14, which keeps the row
        // within its width.
        if (value > 14) {
            full = 2;
            small = 4;
        } else {
            full = value / 5;
            small = value % 5;
        }
        for (int i = 0; i < full; i++)
            part(47, gx + 12 + 10 * i, gy + 46);
        // The small marks start where the full ones end, 10 pixels for each full mark, and then
        // advance by 7.
        for (int i = 0; i < small; i++)
            part(48, gx + 12 + 10 * full + 7 * i, gy + 46);
        return;
    }
    // The board leader record names no picture of its own: its id picks one.
    const int pic = (l->leader_id > 0 ? l->leader_id - 1 : 0) % NUM_OF_LEADER_PORTAIT_SPRITES;
    if (gBoardPanelSpritesCut)
        put(gBoardLeaderPortraits, NUM_OF_LEADER_PORTAIT_SPRITES, pic, gx + 2, gy + 2);
    int full, half;
    leader_stars(board_leader_star_value(*l), &full, &half);
    const int side = s_unit_data[u].player ? 1 : 0;
    // The stars are stacked upwards in steps of 11 pixels, full ones at the bottom and half ones
    // above. Side 1 uses the pair of pictures two further on.
    for (int i = 0; i < full + half; i++)
        part((i < full ? 39 : 40) + 2 * side, gx + 48, gy + 48 - 11 * i);
}

// The unit on the move is rated with the attack formula, its own hex given for both hexes; other
// units get the defence formula. Both results are divided by 100 for display.
static int fire_power(int u)
{
    const BoardUnitRecord &r = s_unit_data[u];
    if (u == CurrentUnit && r.player == CurrentPlayer) {
        // The attack formula runs here just for display, so g_fixed_random is put back afterwards
        // and drawing a panel leaves it as it was.
        int saved = g_fixed_random;
        int fp = fire_power_attack_calc_board(u, 1, r.hexnum, r.hexnum);
        g_fixed_random = saved;
        return fp / 100;
    }
    return fire_power_defend_calc_board(u) / 100;
}

static void class_picture(int side, int rating, int cls, int x, int y)
{
    if (cls < 0 || cls > 3)
        return;
    // Each side has three ratings of eight pictures, four for day and then four for night. Side 1,
    // rating 2, class 3 at night gives (3 + 2) * 8 + 3 + 4 = 47, the last one before the unit type
    // pictures that start at 48.
    put(gWeaponPartSprites, gNumWeaponPartSprites, (3 * side + rating) * 8 + cls + (night() ? 4 : 0), x, y);
}

static void info_box(int u, int state, int side, int gx, int gy)
{
    const BoardUnitRecord &r = s_unit_data[u];
    const int fp = fire_power(u);
    if (state == 2) {
        int w = r.weapon;
        // A weapon index outside the table leaves the weapon line empty; the figures below are
        // still printed.
        if (w >= 0 && w < num_of_weapons_in_db) {
            const BoardWeaponRecord &wr = weapon_db_info[w];
            put(gLabelStripSprites, NUM_LABEL_STRIP_SPRITES, w % NUM_LABEL_STRIP_SPRITES, gx + 3, gy + 4);
            char line[48];
            // Weapon ids 400 to 499 and from 800 up show range and artillery power on two lines;
            // the others show fire power and hand-to-hand value as a pair.
            if ((wr.weapon_id >= 400 && wr.weapon_id <= 499) || wr.weapon_id >= 800) {
                text_at(wr.name, gx + 36, gy + 5);
                std::snprintf(line, sizeof line, "R%d", wr.range);
                text_at(line, gx + 117, gy + 5);
                std::snprintf(line, sizeof line, "P%d", artillery_power_for_unit(u, 1));
                text_at(line, gx + 117, gy + 14);
            } else {
                text_at(wr.name, gx + 38, gy + 13);
                std::snprintf(line, sizeof line, "%d/%d", wr.fire_power, wr.hand_to_hand);
                text_at(line, gx + 107, gy + 13);
            }
        }
        number_at(r.organization, "%2d", gx + 30, gy + 27);
        number_at(r.health, "%2d", gx + 30, gy + 38);
        number_at(r.morale, "%2d", gx + 30, gy + 48);
        number_at(r.quality, "%2d", gx + 73, gy + 27);
        number_at(r.experience, "%2d", gx + 125, gy + 27);
        number_at(r.start_men, "%4d", gx + 78, gy + 38);
        number_at(r.men, "%4d", gx + 113, gy + 38);
        // Values from 20000 up are not printed, here and in the picture view.
        if (r.move_left < 20000)
            number_at(r.move_left, "%2d", gx + 64, gy + 48);
        number_at(r.supply, "%2d", gx + 94, gy + 48);
        number_at(fp, "%2d", gx + 125, gy + 48);
        return;
    }
    part(26 + 3 * side, gx + 3, gy + 4);
    part(27 + 3 * side, gx + 3, gy + 22);
    part(28 + 3 * side, gx + 3, gy + 39);
    if (r.move_left < 20000)
        number_at(r.move_left, "%3d", gx + 0, gy + 7);
    number_at(fp, "%3d", gx + 10, gy + 47);
    // A type outside 0 to 3 is drawn as type 0, so the picture number stays inside its own group
    // of four.
    int type = r.unit_type >= 0 && r.unit_type <= 3 ? r.unit_type : 0;
    put(gWeaponPartSprites, gNumWeaponPartSprites, 48 + 26 * side + type + (night() ? 4 : 0), gx + 115, gy + 4);
    number_at(get_effective_men_board(u), "%4d", gx + 113, gy + 48);
    class_picture(side, 2, morale_class(r.morale), gx + 88, gy + 4);
    class_picture(side, 1, health_class(r.health), gx + 60, gy + 4);
    class_picture(side, 0, organisation_class(r.organization), gx + 32, gy + 4);
    // A supply of 23 gives four full marks and three small ones, the small ones starting right
    // after the full ones.
    int full = r.supply / 5, small = r.supply % 5;
    for (int i = 0; i < full && i < 20; i++)
        part(43 + 2 * side, gx + 12 + 5 * i, gy + 26);
    for (int i = 0; i < small; i++)
        part(44 + 2 * side, gx + 12 + 5 * full + 3 * i, gy + 26);
    // Each pair is the bar's x offset and the value it shows; the offsets put each bar beside the
    // class picture of the same value.
    const int bars[3][2] = {{109, r.morale}, {81, r.health}, {53, r.organization}};
    for (const auto &b : bars) {
        part(32 + side, gx + b[0], gy + 4);
        // One slice stands for two points, rounded up, so 75 gives 38 slices, stacked upwards one
        // pixel apart. The slice picture changes at 50 and at 60.
        int slices = (b[1] + 1) / 2, slice = b[1] < 50 ? 34 : b[1] < 60 ? 35 : 36;
        for (int i = 0; i < slices && i < 52; i++)
            part(slice, gx + b[0], gy + 55 - i);
    }
}

static void terrain_box(int u, int state, int gx, int gy)
{
    const BoardUnitRecord &r = s_unit_data[u];
    const BoardHexCell *cell = board_cell_of_hex(r.hexnum);
    if (!cell)
        return;
    // The night portrait of a terrain lies 12 pictures after its day portrait. It is drawn in both
    // states; state 2 writes the text over it.
    int pic = cell->terrain + (night() ? 12 : 0);
    if (gBoardPanelSpritesCut)
        put(gWidePortraits, NUM_WIDE_PORTRAIT_SPRITES, pic, gx + 2, gy + 2);
    if (state != 2)
        return;
    char line[40];
    std::snprintf(line, sizeof line, "Height : %d", cell->elevation + 1);
    text_at(line, gx + 7, gy + 4);
    int cls = get_unit_class_board(u);
    // terrain_mod counts from 1, so its record is at mod - 1. Zero or a number beyond the table
    // means no modification, and cover change and morale boost are then 0.
    int mod = cell->terrain_mod > 0 && cell->terrain_mod <= NumOfTerrainMods ? cell->terrain_mod : 0;
    int change = mod ? terrain_mods[mod - 1].cover_change : 0;
    std::snprintf(line, sizeof line, "Cvr : %d/%d", terrain_class_value(cell->terrain, TERR_NATURAL_COVER, cls) + change,
                  terrain_class_value(cell->terrain, TERR_PREPARED_COVER, cls) + change);
    text_at(line, gx + 7, gy + 12);
    std::snprintf(line, sizeof line, "Morale : %d", mod ? terrain_mods[mod - 1].morale_boost : 0);
    text_at(line, gx + 7, gy + 20);
}

void draw_panel_group_board(int group, int side, int x, int y)
{
    static const int kGroupPos[8][2] = {{6, 4}, {77, 3}, {226, 4}, {228, 38}, {19, 4}, {90, 3}, {239, 4}, {241, 38}};
    static const int kBase[4] = {SP_PORTRAIT_BOX, SP_INFO_BOX, SP_TERRAIN_BOX, SP_CHARGE_BOX};
    if (group < 0 || group > 7)
        return;
    // The charge button is drawn just for the side whose turn it is.
    if ((group == 3 && CurrentPlayer == 1) || (group == 7 && CurrentPlayer == 0))
        return;
    const int kind = group % 4;
    const int gx = x + kGroupPos[group][0], gy = y + kGroupPos[group][1];
    const int u = panel_unit_board(side);
    // This is a reference, so drawing also corrects the stored toggle: no unit disables the box,
    // and a unit raises a disabled box to 1. A box that is already down stays down.
    int &state = gPanelToggles[group][2];
    if (u < 0)
        state = 0;
    else if (state == 0)
        state = 1;
    // Each box has three frame pictures per side, in the order of the states 0, 1 and 2. The frame
    // is drawn before the visibility test, so an unseen unit still gets empty boxes.
    part(kBase[kind] + (side ? 3 : 0) + state, gx, gy);
    if (u < 0 || !unit_is_visible_board(u))
        return;
    switch (kind) {
    case 0: portrait_box(u, state, gx, gy); break;
    case 1: info_box(u, state, side, gx, gy); break;
    case 2: terrain_box(u, state, gx, gy); break;
    default: break;   // the board's charge button is its frame alone
    }
}
