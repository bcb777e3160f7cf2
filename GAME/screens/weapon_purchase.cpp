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
#include "TOLV/main_window.h"
#include "TOLV/program.h"

uint8_t *bigWeapBuffer;

static UiControl *purchase_controls;
static SpriteDesc parts[26];
static SpriteDesc plates[63];
static int num_parts, num_plates;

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

static void cut_pictures()
{
    num_parts = define_sprites_from_rects(parts, &kPartRects[0][0], gPictureSheet, 26);
    num_plates = 0;
    if (bigWeapBuffer)
        for (int col = 0; col < 3; col++)
            for (int row = 0; row < 21; row++)
                define_sprite(plates, &num_plates, 174 * col, 22 * row, 174, 22, 0, 63);
    relocate_sprites(num_plates, plates, bigWeapBuffer);
}

static void put_part(int index, int x, int y)
{
    if (index >= 0 && index < num_parts)
        PutSprite(index, parts, gScreenBuffer, x, y, nullptr, __FILE_NAME__, __LINE__);
}

static void put_plate(int weapon, int x, int y)
{
    if (!gWeaponTable || weapon < 0 || weapon >= gNumWeapons)
        return;
    // The plates are numbered by the weapon table's rows.
    int p = weapon;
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

static void draw_ratings(int weapon, int x, int y)
{
    const WeaponRecord &w = gWeaponTable[weapon];
    char v[16];
    int ranged = w.range >= 2;
    text_at(ranged ? "R" : "WP", gPanelFont, x, y);
    snprintf(v, sizeof v, "%d", ranged ? w.range : w.fire_value);
    right_aligned(v, gPanelFont, x, y, x + 33, y + 10);
    text_at(ranged ? "AP" : "HH", gPanelFont, x, y + 11);
    snprintf(v, sizeof v, "%d", w.hand_to_hand_value);
    right_aligned(v, gPanelFont, x, y + 11, x + 33, y + 21);
}

static void draw_supply_marks(int value, int x, int y)
{
    int colour = HumanSide == 1 ? 100 : 60;
    int px = x;
    for (int i = 0; i < value / 5; i++, px += 5)
        fill_rect_clipped(gScreenBuffer, px, y, px + 3, y + 7, colour, nullptr);
    for (int i = 0; i < value % 5; i++, px += 3)
        fill_rect_clipped(gScreenBuffer, px, y + 3, px + 1, y + 7, colour, nullptr);
}

static void draw_cards()
{
    const PurchaseState &s = gPurchase;
    int own = gOrgTable[s.brigade].weapon_addr;
    for (int slot = 0; slot < PURCHASE_CARDS && s.page + slot < gNumPurchaseWeapons; slot++) {
        int pos = s.page + slot;
        int weapon = gPurchaseWeapons[pos];
        const WeaponRecord &w = gWeaponTable[weapon];
        int x = 24 + 204 * (slot % 3), y = 18 + 85 * (slot / 3);
        put_part(0, x, y);
        if (pos == s.weapon)
            put_part(17, x, y);
        else if (weapon == own)
            put_part(16, x, y);
        put_plate(weapon, x + 4, y + 4);
        ClipRect name = {x + 8, y + 30, x + 113, y + 40};
        draw_text(w.name, gPanelFont, gScreenBuffer, x + 8, y + 30, &name, 0);
        number_at("#%d", purchase_availability(weapon, s.brigade), gPanelFont, x + 8, y + 42);
        number_at("$%d", w.value_10, gPanelFont, x + 53, y + 42);
        number_at("$%d", w.supply_cost, gPanelFont, x + 97, y + 42);
        draw_supply_marks(w.full_supply, x + 116, y + 39);
        draw_ratings(weapon, x + 142, y + 28);
    }
    if (s.page > 0)
        put_part(12, 5, 345);
    if (s.page + PURCHASE_CARDS < gNumPurchaseWeapons)
        put_part(13, 600, 345);
    if (own >= 0 && own < gNumWeapons) {
        put_plate(own, 203, 344);
        draw_ratings(own, 395, 341);
    }
}

static void draw_money()
{
    char t[32];
    snprintf(t, sizeof t, "$%d", purchase_money());
    right_aligned(t, gSmallFont, 444, 428, 502, 438);
    const PurchaseState &s = gPurchase;
    if (s.brigade < 0 || s.weapon < 0 || s.weapon >= gNumPurchaseWeapons)
        return;
    int weapon = gPurchaseWeapons[s.weapon];
    int c = weapon_change_cost(weapon, s.brigade);
    char digits[16];
    snprintf(digits, sizeof digits, "%d", c < 0 ? -c : c);
    DigitFont *font = c < 0 ? gDigitFont3 : gDigitFont2;
    if (font)
        draw_number(digits, font, gScreenBuffer, 508, 428, 10, nullptr, 0);
    int end = 567 - 6 * (int)strlen(digits);
    right_aligned("$", gSmallFont, end - 10, 428, end, 438);
    snprintf(t, sizeof t, "$%d", weapon_purchase_cost(weapon, s.brigade));
    right_aligned(t, gSmallFont, 576, 428, 634, 438);
}

static const LeaderRecord *commander_of(int org)
{
    if (!gOrgTable || org < 0 || org >= gNumOrgs || !gLeaderTable)
        return nullptr;
    int l = gOrgTable[org].leader_addr;
    return l >= 0 && l < gNumLeaders ? &gLeaderTable[l] : nullptr;
}

static void draw_commander(int level, int x)
{
    int org = purchase_org_of_level(level);
    const LeaderRecord *l = commander_of(org);
    int y = 369;
    if (gPurchase.portrait_view[level]) {
        put_part(20, x, y);
        int side = HumanSide == 1 ? 1 : 0;
        if (l && l->portrait >= 0 && l->portrait < NUM_LEADER_PORTRAITS && gLeaderPortraits[side][l->portrait].pixels)
            put_buffered_sprite(l->portrait, gLeaderPortraits[side], gScreenBuffer, x + 2, y + 2, 640, nullptr);
        if (l) {
            ClipRect r = {x, 428, x + 58, 438};
            draw_text(l->name, gSmallFont, gScreenBuffer, x, 428, &r, 0);
            int points = commander_value_points(org >= 0 ? gOrgTable[org].leader_addr : -1);
            int py = 412;
            for (int i = 0; i < points / 200; i++, py -= 11)
                fill_rect_clipped(gScreenBuffer, x + 46, py, x + 54, py + 8, 250, nullptr);
            if (points % 200 >= 100)
                fill_rect_clipped(gScreenBuffer, x + 46, py + 4, x + 54, py + 8, 250, nullptr);
        }
        return;
    }
    put_part(20, x, y);
    static const int labels[4] = {414, 415, 416, 417};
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
        int values[4] = {l->influence, l->leader_org_rating, l->loyalty, l->curr_health};
        number_at("%02d", values[i] % 100, gPanelFont, x + 34, ry);
        int leader = gOrgTable[org].leader_addr;
        if (gLeaderDeltas && leader >= 0 && leader < NUM_LEADER_DELTAS) {
            const LeaderDelta &d = gLeaderDeltas[leader];
            int change[4] = {d.influence_change, d.org_rating_change, d.loyalty_change, d.health_change};
            if (change[i]) {
                char t[16];
                snprintf(t, sizeof t, "%02d", (change[i] < 0 ? -change[i] : change[i]) % 100);
                DigitFont *f = change[i] < 0 ? gDigitFont5 : gDigitFont4;
                if (f)
                    draw_number(t, f, gScreenBuffer, x + 49, ry, 2, nullptr, 0);
            }
        }
    }
    if (l) {
        ClipRect r = {x, y + 59, x + 58, y + 69};
        draw_text(l->unit_name[0] ? l->unit_name : l->name, gSmallFont, gScreenBuffer, x, y + 59, &r, 0);
    }
}

static void draw_bar(int x, int y, int value, int whole, int colour)
{
    int w = whole > 0 ? 84 * value / whole : 84;
    w = w < 0 ? 0 : w > 84 ? 84 : w;
    if (w > 0)
        fill_rect_clipped(gScreenBuffer, x, y, x + w - 1, y + 2, colour, nullptr);
}

static void draw_brigade_panel()
{
    int b = gPurchase.brigade;
    if (b < 0)
        return;
    const OrgRecord &o = gOrgTable[b];
    put_part(23, 292, 367);
    char t[64];
    int rating = org_rating_value(b);
    if (!gPurchase.brigade_details) {
        int t_index = o.unittype_index;
        if (gUnitTypeTable && t_index >= 0 && t_index < gNumUnitTypes && gUnitTypeTable[t_index].move_allowance < 20000)
            number_at("%3d", gUnitTypeTable[t_index].move_allowance, gPanelFont, 292, 375);
        draw_supply_marks(o.supply, 299, 394);
        number_at("%3d", org_weapon_strength(b), gPanelFont, 302, 415);
        number_at("%d", o.organization, gPanelFont, 324, 390);
        number_at("%d", o.health, gPanelFont, 352, 390);
        number_at("%d", rating, gPanelFont, 380, 390);
        number_at("%4d", o.orig_men, gPanelFont, 407, 415);
        draw_bar(345, 422, o.organization, 99, 60);
        draw_bar(345, 425, o.health, 99, 100);
        draw_bar(345, 428, rating, 99, 250);
        draw_bar(428, 414, o.men, o.orig_men, 60);
        draw_bar(428, 418, purchase_effective_men(b), o.orig_men, 100);
    } else {
        int most = purchase_brigade_maximum(b);
        struct Cell {
            int label, x, y, value;
        } cells[] = {{415, 298, 394, o.organization}, {417, 298, 404, o.health}, {418, 298, 414, rating},
                     {419, 338, 394, o.quality},     {421, 338, 404, o.men},    {422, 338, 414, o.orig_men},
                     {420, 389, 394, o.experience},  {423, 373, 404, o.supply}, {424, 405, 414, org_weapon_strength(b)}};
        for (const Cell &c : cells) {
            snprintf(t, sizeof t, "%s %d", message_text(c.label), c.value);
            text_at(t, gPanelFont, c.x, c.y);
        }
        if (o.organization == most)
            text_at("--", gPanelFont, 320, 401);
        if (o.health == most)
            text_at("--", gPanelFont, 320, 411);
    }
    ClipRect r = {324, 428, 440, 438};
    draw_text(o.name, gSmallFont, gScreenBuffer, 324, 428, &r, 0);
}

static void draw_purchase_screen()
{
    put_part(22, 442, 368);
    put_part(24, 508, 368);
    put_part(21, 574, 368);
    const PurchaseState &s = gPurchase;
    if (s.brigade >= 0)
        draw_cards();
    static const int arm_of_button[4] = {1, 2, 4, 3};
    for (int i = 0; i < 4; i++)
        put_part(s.filter == arm_of_button[i] ? 1 + i : 5 + i, 82 + 27 * i, 345);
    draw_money();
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
    draw_ui_controls(purchase_controls);
}

// The sliders follow the state's values and maxima.
static void sync_sliders()
{
    for (int i = 0; i < 3; i++) {
        UiControl *c = find_ui_control(purchase_controls, 40 + i);
        if (!c)
            continue;
        c->min = 0;
        c->max = gPurchase.slider_max[i] > 0 ? gPurchase.slider_max[i] : 0;
        c->value = gPurchase.slider_value[i] > c->max ? c->max : gPurchase.slider_value[i];
    }
}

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
        sync_sliders();
        InvalidateRect(window, nullptr, FALSE);
    }
}

static int hot_spot_filter(int area)
{
    if (area < 0 || area >= NumOfMouseCursorAreas)
        return 1;
    const MouseCursorArea &a = gMouseCursorAreas[area];
    int command = purchase_hot_spot_at((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
    return command < 0 ? 1 : weapon_purchase_hotspot_active(command);
}

static void show_pressed(int part, int x, int y)
{
    if (!gScreenBuffer || part < 0 || part >= num_parts)
        return;
    put_part(part, x, y);
    blit_screen_rect(x, y, parts[part].w, parts[part].h, x, y);
}

void purchase_command(HWND window, int command)
{
    PurchaseState &s = gPurchase;
    switch (command) {
    case 0:
        if (show_msg_box(TopLevelWindow, message_text(399), "", 4) != 6)
            return;
        gCursorAreaFilter = nullptr;
        show_pressed(25, 600, 441);
        s.closing = 1;
        load_battle_tables(gNextBattleName);
        return;
    case 1:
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
        if (purchase_may_dismiss(command - 7))
            show_pressed(10, 21 + 100 * (command - 7), 440);
        purchase_dismiss(command - 7);
        break;
    case 10:
        if (s.brigade < 0 || s.weapon < 0)
            return;
        if (purchase_money() + weapon_change_cost(gPurchaseWeapons[s.weapon], s.brigade) >= 0)
            show_pressed(25, 508, 368);
        if (purchase_buy() == 1)
            update_turn_display();
        break;
    case 11: s.brigade_details = !s.brigade_details; break;
    case 30: case 31: case 32: s.portrait_view[command - 30] = !s.portrait_view[command - 30]; break;
    default:
        if (command >= 18 && command <= 29 && s.page + command - 18 < gNumPurchaseWeapons && s.brigade >= 0)
            s.weapon = s.page + command - 18;
        else
            return;
        break;
    }
    sync_sliders();
    for (int i = 0; i < 3; i++)
        s.last_slider[i] = s.slider_value[i];
    InvalidateRect(window, nullptr, FALSE);
}

static void open_screen(HWND window)
{
    update_turn_display();
    gCursorAreaFilter = hot_spot_filter;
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
    for (int i = 0; i < 3; i++)
        gPurchase.last_slider[i] = -17;
}

LRESULT CALLBACK weapon_purchase_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_LBUTTONDOWN && !gPurchase.closing) {
        int command = purchase_hot_spot_at((int)(short)LOWORD(lparam), (int)(short)HIWORD(lparam));
        if (command >= 0) {
            PostMessageA(window, UM_CONTROL_PRESSED, (WPARAM)command, 0);
            return 0;
        }
    }
    if (message != WM_CREATE && message != WM_DESTROY) {
        LRESULT took = ui_controls_mouse(purchase_controls, window, message, wparam, lparam);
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
    case UM_REFRESH_PANEL: {
        PAINTSTRUCT ps;
        if (message == WM_PAINT)
            BeginPaint(window, &ps);
        if (!ShuttingDown && !gPurchase.closing && gScreenBuffer) {
            copy_backdrop_to_screen();
            draw_purchase_screen();
            show_screen_frame();
        } else if (message != WM_PAINT) {
            ValidateRect(window, nullptr);
        }
        if (message == WM_PAINT)
            EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        gCursorAreaFilter = nullptr;
        purchase_controls = free_ui_controls(purchase_controls);
        close_weapon_purchase();
        free(bigWeapBuffer);
        bigWeapBuffer = nullptr;
        if (!ShuttingDown && gScreenBuffer) {
            memset(gScreenBuffer, 0, SCREEN_BYTES);
            blit_screen();
        }
        return 0;
    case WM_MOUSEMOVE:
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case UM_CONTROL_PRESSED:
        purchase_command(window, (int)wparam);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
