// The army roster of a board campaign. No command of the game enters it;
// the phase table and the dispatcher serve it all the same.
#include "screens/army_roster.h"

#include <cstdio>
#include <cstring>

#include "board/board_tables.h"
#include "board/leader_wounds.h"
#include "data/board_campaign_carry.h"
#include "screens/battle_pictures.h"
#include "screens/generic_window.h"
#include "shell/program_state.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/window_helpers.h"

// The state outlives the window; a selection of -1 makes the next WM_CREATE pick the first unit of
// the arm.
RosterState gRoster = {0, 0, -1, 0};

static SpriteDesc roster_sprites[56];
static int num_roster_sprites;
static const char *const kArmNames[4] = {"Infantry", "Cavalry", "Artillery", "Specialists"};

static bool valid_leader(int l) { return l >= 0 && l < MAX_BOARD_LEADERS && l < num_of_leaders_in_db; }

// Drawing, paging and clicks each rebuild this list, so a list position means the same unit to all
// of them only while the table is unchanged. A negative move allowance keeps a unit out, and room
// bounds what is written to out.
int roster_units(int arm, int *out, int room)
{
    int n = 0;
    for (int u = 0; u < NumOfUnitsOnBoard && u < MAX_UNITS_ON_BOARD && n < room; u++) {
        const BoardUnitRecord &r = s_unit_data[u];
        if (r.player == HumanSide && r.unit_type == arm && r.move_allowance >= 0)
            out[n++] = u;
    }
    return n;
}

void roster_reset()
{
    gRoster = {0, 0, -1, 0};
}

int roster_choose_arm(int arm)
{
    int units[MAX_UNITS_ON_BOARD];
    int n = roster_units(arm, units, MAX_UNITS_ON_BOARD);
    // Tested before gRoster is touched, so a refused arm leaves the old page and selection
    // standing.
    if (n == 0) {
        game_message(99, 3, 0, message_text(377), "%s", message_text(219));
        return -1;
    }
    gRoster.arm = arm;
    gRoster.first = 0;
    gRoster.selected = units[0];
    return 0;
}

// With 14 units the pages start at 0, 6 and 12; a further step would give 18 and is ignored, as is
// one below 0.
void roster_page(int step)
{
    int units[MAX_UNITS_ON_BOARD];
    int n = roster_units(gRoster.arm, units, MAX_UNITS_ON_BOARD);
    int first = gRoster.first + step * ROSTER_PAGE;
    if (first >= 0 && first < n)
        gRoster.first = first;
}

void roster_click_slot(int slot)
{
    int units[MAX_UNITS_ON_BOARD];
    int n = roster_units(gRoster.arm, units, MAX_UNITS_ON_BOARD);
    int at = gRoster.first + slot;
    if (slot < 0 || slot >= ROSTER_PAGE || at >= n)
        return;
    // The first click selects, a second on the same unit switches between the brief and detailed
    // boxes. That switch holds for the whole page, not for one unit.
    if (units[at] == gRoster.selected)
        gRoster.detailed = !gRoster.detailed;
    else
        gRoster.selected = units[at];
}

// Works on the selected unit. The checks run from unit to leader to the player's consent, and the
// leader is exchanged only after a valid replacement has been found.
int roster_dismiss_leader()
{
    int u = gRoster.selected;
    if (u < 0 || u >= NumOfUnitsOnBoard || u >= MAX_UNITS_ON_BOARD)
        return 0;
    BoardUnitRecord &unit = s_unit_data[u];
    int old = unit.leader;
    if (!valid_leader(old))
        return 0;
    // A corps commander leaves by reassignment, never by dismissal.
    if (leader_db_info[old].corps_commander == 1) {
        game_message(99, 3, 0, message_text(382), "%s", message_text(216));
        return 0;
    }
    if (!leader_db_info[old].combat_flag) {
        game_message(99, 3, 0, message_text(382), "%s", message_text(217));
        return 0;
    }
    // Any answer other than 6 keeps the leader.
    if (game_message(110, 3, 4, message_text(377), "%s", message_text(218)) != 6)
        return 0;
    unit.status |= US_ROSTER;
    int fresh = select_a_replacement_leader(old, unit.player);
    if (!valid_leader(fresh))
        return 0;
    // Both assigned flags and the unit's two leader fields change together; otherwise a leader
    // could count as free while still holding a unit.
    leader_db_info[fresh].assigned = 1;
    leader_db_info[old].assigned = 0;
    unit.leader = (int16_t)fresh;
    unit.leader_id = leader_db_info[fresh].leader_id;
    return 1;
}

// The order of definition fixes the indices that the drawing code uses: 0 slot frame, 1 to 8 arm
// buttons, 9 and 10 leader boxes, 11 and 12 data frames, 13 selection frame, 14 and 15 strips, 16
// to 55 weapon strips. A new sprite in the middle would shift all that follow, and the table is
// full at 56.
static void cut_roster_sprites()
{
    num_roster_sprites = 0;
    SpriteDesc *t = roster_sprites;
    int *n = &num_roster_sprites;
    define_sprite(t, n, 0, 0, 223, 73, 0, 56);
    for (int i = 0; i < 8; i++)
        define_sprite(t, n, 223 + 35 * i, 0, 35, 29, 0, 56);
    for (int i = 0; i < 2; i++)
        define_sprite(t, n, 68 * i, 73, 68, 58, 0, 56);
    for (int i = 0; i < 2; i++)
        define_sprite(t, n, 136 + 141 * i, 73, 141, 60, 0, 56);
    define_sprite(t, n, 0, 360, 227, 77, 1, 56);
    for (int i = 0; i < 2; i++)
        define_sprite(t, n, 230, 360 + 22 * i, 200, 20, 0, 56);
    // Five strips to a row: weapon 7 is index 23, cut at x 256, y 194.
    for (int k = 0; k < 40; k++)
        define_sprite(t, n, 128 * (k % 5), 172 + 22 * (k / 5), 128, 22, 0, 56);
    relocate_sprites(num_roster_sprites, roster_sprites, gPictureSheet);
}

static void put(int index, int x, int y)
{
    if (index >= 0 && index < num_roster_sprites)
        PutSprite(index, roster_sprites, gScreenBuffer, x, y, nullptr, __FILE_NAME__, __LINE__);
}

static void text(const char *s, int x, int y)
{
    draw_text(s, gSmallFont, gScreenBuffer, x, y, nullptr, 0);
}

// Slots 0 to 2 run down the left column, 3 to 5 down the right: slot 4 lies at x 392, y 182.
static void draw_slot(int unit, int slot)
{
    const BoardUnitRecord &r = s_unit_data[unit];
    int x = slot < 3 ? 23 : 392, y = 60 + 122 * (slot % 3);
    put(0, x, y);
    char line[96];
    snprintf(line, sizeof line, "%.26s", r.name);
    text(line, x + 8, y + 8);
    snprintf(line, sizeof line, "%s  %d men", kArmNames[gRoster.arm], (int)r.men);
    text(line, x + 8, y + 22);
    if (r.weapon >= 0 && r.weapon < 40)
        put(16 + r.weapon, x + 8, y + 40);
    // A unit without a valid leader still gets its box, but the leader lines stay out.
    const BoardLeaderRecord *l = valid_leader(r.leader) ? &leader_db_info[r.leader] : nullptr;
    if (!gRoster.detailed) {
        put(9, x, y + 74);
        if (l) {
            snprintf(line, sizeof line, "%.16s %.32s", l->rank_title, l->name);
            text(line, x + 72, y + 80);
        }
    } else {
        put(11, x, y + 74);
        snprintf(line, sizeof line, "Org %d  Mor %d  Hlth %d", r.organization, r.morale, r.health);
        text(line, x + 6, y + 80);
        snprintf(line, sizeof line, "Exp %d  Qual %d  Sup %d", r.experience, r.quality, (int)r.supply);
        text(line, x + 6, y + 92);
        if (l) {
            snprintf(line, sizeof line, "Ldr %d %d %d  Hlth %d", l->rating_1, l->rating_2, l->rating_3,
                     l->current_health);
            text(line, x + 6, y + 104);
        }
    }
    // Drawn last so that the selection frame lies over the slot.
    if (unit == gRoster.selected)
        put(13, x - 2, y - 2);
}

static void draw_roster()
{
    // The page in the parchment of the data frames, so that the texts show.
    uint8_t ground = num_roster_sprites > 12 && roster_sprites[12].pixels ? roster_sprites[12].pixels[30 * 640 + 70] : 0;
    // The ground colour is the pixel at column 70, row 30 of sprite 12, counted in sheet rows of
    // 640 bytes; without that sprite it is 0.
    memset(gScreenBuffer, ground, SCREEN_BYTES);
    put(14, 220, 20);
    int units[MAX_UNITS_ON_BOARD];
    int n = roster_units(gRoster.arm, units, MAX_UNITS_ON_BOARD);
    for (int s = 0; s < ROSTER_PAGE && gRoster.first + s < n; s++)
        draw_slot(units[gRoster.first + s], s);
    // Arm buttons at their click areas: infantry, cavalry, artillery, specialists.
    static const int at[4][2] = {{322, 355}, {322, 324}, {284, 324}, {284, 355}};
    // The chosen arm uses the button four places further on: artillery is sprite 3, or 7 when
    // chosen.
    for (int a = 0; a < 4; a++)
        put(1 + a + (a == gRoster.arm ? 4 : 0), at[a][0], at[a][1]);
    draw_button_face(gScreenBuffer, 0, 284, 403, 318, 424);
    draw_button_face(gScreenBuffer, 0, 322, 403, 356, 424);
    text("<", 298, 410);
    text(">", 336, 410);
    put(10, 287, 110);
    text("Dismiss", 293, 176);
    put(15, 220, 440);
}

static void roster_click(HWND window, int x, int y)
{
    // Outside a campaign any click ends the game and goes back to the title.
    if (!is_campaign_game()) {
        GameType = -1;
        game_in_progress = 0;
        change_phase(PHASE_TITLE);
        return;
    }
    int index;
    int id = find_mouse_click_area(x, y, window, &index);
    // The area numbers do not follow the arm order: 876 is cavalry and 875 artillery.
    switch (id) {
    case 874: roster_choose_arm(0); break;
    case 876: roster_choose_arm(1); break;
    case 875: roster_choose_arm(2); break;
    case 877: roster_choose_arm(3); break;
    case 869: roster_page(-1); break;
    case 870: roster_page(1); break;
    // The click height gives the row: y 200 is (200 - 60) / 122 = 1, the second slot of the
    // column, or slot 4 from the right-hand area.
    case 892: roster_click_slot((y - 60) / 122); break;
    case 893: roster_click_slot(3 + (y - 60) / 122); break;
    case 882: roster_dismiss_leader(); break;
    // Leaves the roster for the next battle, hence the return that skips the repaint below.
    case 871:
        roster_reset();
        reset_board_units_between_battles(HumanSide);
        start_next_campaign_battle();
        return;
    default: return;
    }
    InvalidateRect(window, nullptr, FALSE);
}

LRESULT CALLBACK army_roster_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        // The picture has to be in gPictureSheet before the sprites are cut from it.
        load_screen_picture("armopart.lbm", gPictureSheet, 1);
        cut_roster_sprites();
        apply_screen_palette();
        if (gRoster.selected < 0) {
            int units[MAX_UNITS_ON_BOARD];
            if (roster_units(gRoster.arm, units, MAX_UNITS_ON_BOARD) > 0)
                gRoster.selected = units[0];
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint runs even when nothing is drawn; without it the window would stay invalid and
        // WM_PAINT would keep coming.
        BeginPaint(window, &ps);
        if (!ShuttingDown && gScreenBuffer) {
            draw_roster();
            show_screen_frame();
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, since the frame covers it; this avoids flicker.
        return 1;
    case WM_DESTROY:
        screen_destroyed();
        return 0;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_LBUTTONDOWN:
        // The casts to short keep the sign of the coordinates.
        roster_click(window, (short)LOWORD(lparam), (short)HIWORD(lparam));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
