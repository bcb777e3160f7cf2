// The scenario description and objectives page.
#include "screens/scenario_description.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/campaign_catalogue.h"
#include "data/campaign_database.h"
#include "data/data_paths.h"
#include "data/scenario_info.h"
#include "data/scenario_loading.h"
#include "data/world_grid.h"
#include "editor/leader_portraits.h"
#include "rules/order_bus.h"
#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/screen_controls.h"
#include "shell/program_state.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "screens/title_screen.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/mouse.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

// Shows the chosen battle of ScenarioList on one page, with scrolled text, title, overview picture
// and the two leaders, and starts a battle or leaves the page when its button is pressed. Creating
// the window loads the text and counts its lines, the arrows move gDescFirstLine, and each paint
// draws from that line. The button acts by the current phase and a few global flags. ScenarioList
// must be filled before the window opens, and destroying the window frees it.
UiControl *gDescControls;
int gDescFirstLine;
int gDescTotalLines;
int gDescLinesShown;

static HWND desc_window;
static SpriteDesc desc_sprites[6];    // up, up pressed, down, down pressed, button, button pressed
static SpriteDesc frame_sprites[8];

static const int32_t kArrowRects[4][SPRITE_RECT_WORDS] = {
    {17, 240, 27, 35, 0}, {17, 276, 27, 35, 0}, {44, 240, 27, 35, 0}, {44, 276, 27, 35, 0}};
// The button has one look for the objectives phase and another for the other phases; set_up_page
// copies one pair into sprite rows 4 and 5.
static const int32_t kButton994[2][SPRITE_RECT_WORDS] = {{76, 240, 42, 19, 0}, {76, 260, 42, 19, 0}};
static const int32_t kButton992[2][SPRITE_RECT_WORDS] = {{222, 352, 35, 17, 0}, {257, 352, 35, 17, 0}};
static const int32_t kFramePieces[8][SPRITE_RECT_WORDS] = {
    {341, 211, 32, 32, 1}, {373, 211, 32, 3, 1}, {405, 211, 32, 32, 1}, {437, 211, 3, 32, 1},
    {440, 211, 3, 32, 1},  {443, 211, 32, 32, 1}, {475, 240, 32, 3, 1}, {507, 211, 32, 32, 1}};
// The leading ids 1 and 2, and 3 for the button below, are the values that the window procedure
// switches on when a control is pressed.
static const int32_t kArrows[2][PUSH_BUTTON_WORDS] = {
    {1, 30, 29, 27, 35, 0, 0, 1, 0, 0},
    {2, 30, 373, 27, 35, 0, 2, 2, 0, 0},
};
static const int32_t kStartButton[1][PUSH_BUTTON_WORDS] = {{3, 560, 392, 42, 19, 0, 4, 3, 0, 0}};
static const ClipRect kTextRect = {67, 35, 383, 400};

void free_scenario_list()
{
    // The loop runs over the room, not the count, so unused entries must hold a null text_buffer,
    // which free ignores.
    if (ScenarioList)
        for (int i = 0; i < gScenarioListRoom; i++)
            free(ScenarioList[i].text_buffer);
    free(ScenarioList);
    ScenarioList = nullptr;
    gScenarioListRoom = 0;
    gScenarioListCount = 0;
}

static BattleInfo *shown_battle()
{
    // Null covers both a missing list and an index outside its room, so callers test one result
    // before they touch an entry.
    if (!ScenarioList || gScenarioListCurrent < 0 || gScenarioListCurrent >= gScenarioListRoom)
        return nullptr;
    return &ScenarioList[gScenarioListCurrent];
}

const char *scenario_desc_text()
{
    BattleInfo *b = shown_battle();
    if (!b)
        return "";
    // The loaded text wins over the short description. The pointer still belongs to the list and
    // is dead once free_scenario_list has run.
    return b->text_buffer ? b->text_buffer : b->description;
}

static void update_arrows()
{
    UiControl *up = find_ui_control(gDescControls, 1);
    UiControl *down = find_ui_control(gDescControls, 2);
    if (gDescLinesShown < gDescTotalLines) {
        set_ui_control_enabled(up, gDescFirstLine >= 1);
        set_ui_control_enabled(down, gDescFirstLine + gDescLinesShown < gDescTotalLines);
    } else {
        set_ui_control_enabled(up, 0);
        set_ui_control_enabled(down, 0);
    }
}

static void set_up_page(HWND window)
{
    desc_window = window;
    load_screen_picture("Full_a.lbm", gBackdropBuffer, 1);
    uint8_t *sheet = gCursorSheet;
    int32_t rects[6][SPRITE_RECT_WORDS];
    memcpy(rects, kArrowRects, sizeof kArrowRects);
    // Both button tables have the same size, so one sizeof serves either choice.
    memcpy(rects[4], CurrentPhase == PHASE_OBJECTIVES ? kButton992 : kButton994, sizeof kButton994);
    // Without the cursor sheet (reported by the locator) the pieces are cut
    // from the screens' sheet, so that the controls still draw.
    if (!sheet)
        sheet = gPictureSheet;
    define_sprites_from_rects(desc_sprites, &rects[0][0], sheet, 6);
    define_sprites_from_rects(frame_sprites, &kFramePieces[0][0], sheet, 8);
    gDescControls = add_push_buttons(nullptr, &kArrows[0][0], gBackdropBuffer, desc_sprites, 2);
    // The first call's list is passed in and the result stored again, so that arrows and button
    // end up in one list for drawing, mouse handling and freeing.
    gDescControls = add_push_buttons(gDescControls, &kStartButton[0][0], gBackdropBuffer, desc_sprites, 1);
    gDescFirstLine = 0;
    if (!ScenarioList)
        assert_failed(0, "ScenarioList", __FILE_NAME__, __LINE__);
    BattleInfo *b = shown_battle();
    // The text is read once, and only when the entry names a text file. This has to come before
    // the line count below, which would otherwise measure the short description.
    if (b && b->text[0] && !b->text_buffer)
        read_battle_text(b, b->text);
    int line_height = get_font_height(gDescriptionFont);
    // The text rectangle is 365 pixels high, so a line height of 14 gives 26 whole lines. The
    // fallback of 1 avoids a division by zero.
    gDescLinesShown = line_height > 0 ? (400 - 35) / line_height : 1;
    gDescTotalLines = gDescriptionFont ? count_wrapped_lines(scenario_desc_text(), gDescriptionFont, &kTextRect) : 0;
    update_arrows();
    apply_screen_palette();
}

static void paint_page()
{
    if (!gScreenBuffer)
        return;
    // The backdrop goes first because it covers the last frame; controls, text and pictures are
    // then drawn over it.
    copy_backdrop_to_screen();
    draw_ui_controls(gDescControls);
    draw_wrapped_text(-1, scenario_desc_text(), gDescriptionFont, gScreenBuffer, &kTextRect, 0, gDescFirstLine);
    BattleInfo *b = shown_battle();
    if (!b)
        return;
    ClipRect title = {453, 33, 597, 45};
    draw_text_in_rect(-1, b->full_filename, button_font, gScreenBuffer, &title, 1);
    char path[MAX_PATH];
    char base[sizeof b->filename];
    snprintf(base, sizeof base, "%s", b->filename);
    // The name is cut at its first dot, so "hill.scn" becomes "hill" and the picture path ends in
    // "hill.ovw".
    if (char *dot = strchr(base, '.'))
        *dot = 0;
    snprintf(path, sizeof path, "%s%s.ovw", ScenarioPath, base);
    // The result is ignored on purpose of layout: when the picture cannot be read, neither picture
    // nor frame is drawn and the rest of the page still appears.
    show_saved_overview(path, 450, 227, frame_sprites, nullptr);
    const int ids[2] = {b->r_leader_gfx_id, b->u_leader_gfx_id}, ys[2] = {63, 144};
    // The id is checked against the table before it is used as an index, and a slot without pixels
    // is skipped. The leader's name below is drawn either way.
    for (int side = 0; side < 2; side++)
        if (ids[side] >= 0 && ids[side] < NUM_LEADER_PORTRAITS && gLeaderPortraits[side][ids[side]].pixels)
            put_buffered_sprite(ids[side], gLeaderPortraits[side], gScreenBuffer, 503, ys[side], 640, nullptr);
    ClipRect r_name = {450, 126, 600, 140}, u_name = {450, 206, 600, 220};
    draw_text_in_rect(-1, b->r_leader_name, gSmallFont, gScreenBuffer, &r_name, 1);
    draw_text_in_rect(-1, b->u_leader_name, gSmallFont, gScreenBuffer, &u_name, 1);
}

static void on_button()
{
    play_sound_effect(3, 1);   // once: a loop count of 0 repeats it without end
    // Outside the objectives phase the start goes out as an order instead of a direct call from
    // here.
    if (CurrentPhase != PHASE_OBJECTIVES) {
        post_order(build_setup_screen_order(SETUP_START_SCENARIO, 0, 0));
        return;
    }
    // The order of these tests decides where the button leads: the command tent comes before a
    // waiting start, and that before a game in progress. The tent flag is cleared so that the next
    // opening does not return there again.
    if (gReportFromCommandTent) {
        gReportFromCommandTent = 0;
        stop_music();
        change_phase(PHASE_COMMAND_TENT);
    } else if (gModemDescWait) {
        // A start waiting on this page is released even while the last
        // battle still counts as in progress (between campaign battles).
        stop_music();
        gModemDescDone = 1;
    } else if (game_in_progress) {
        stop_music();
        resume_game_in_progress();
    } else {
        stop_music();
        start_selected_battle();
    }
}

void start_selected_scenario()
{
    load_selected_scenario(desc_window, gScenarioListCurrent);
}

int load_selected_scenario(HWND, int index)
{
    // A battle of a hex-world campaign stays in its campaign; the board model
    // takes only a battle that the catalogue names with its board file.
    int board = CampaignGame == 1 ? -1 : board_battle_of_listed(index);
    if (board >= 0) {
        // A battle of the board model: the side not chosen is the computer's.
        if (GameType != 3)
            GameType = HumanSide == 1 ? 1 : 0;
        CampaignGame = 0;
        // The selection must be made first, because start_selected_battle is given no battle of
        // its own.
        select_battle(0, 0, board, 0);
        return start_selected_battle();
    }
    gMapDesc.xsize = 50;
    gMapDesc.ysize = 50;
    HexWorldMode = 1;
    load_ui_sprites();
    // An index outside the list returns 0 before the phase changes, though the map size and
    // HexWorldMode are already set by then.
    if (!ScenarioList || index < 0 || index >= gScenarioListRoom)
        return 0;
    // The 8 extra bytes leave room for ".nsc" even when the file name fills its field and has no
    // dot to cut at.
    char name[sizeof ScenarioList[0].filename + 8];
    snprintf(name, sizeof name, "%s", ScenarioList[index].filename);
    if (char *dot = strchr(name, '.'))
        *dot = 0;
    strcat(name, ".nsc");
    // The name is already in a local buffer here. Destroying this page's window frees
    // ScenarioList, so the entry must not be read after the phase change.
    change_phase(PHASE_BATTLE_FIRST_HALF);
    if (GameType != 3)
        GameType = 6;
    int result;
    // Only a campaign battle with a number other than 0 takes the campaign loader; number 0 is
    // loaded like a single scenario.
    if (CampaignGame == 1 && CampaignBattleNum != 0)
        result = load_campaign_battle_scenario(name);
    else
        result = load_scenario(name);
    game_in_progress = 1;
    return result;
}

LRESULT CALLBACK scenario_desc_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The controls see the mouse first; the hit test's answer is the
    // mouse layer's, every other message they took ends here.
    LRESULT took = ui_controls_mouse(gDescControls, window, message, wparam, lparam);
    if (message == WM_NCHITTEST)
        return took;
    if (took)
        return 0;
    switch (message) {
    case WM_CREATE:
        set_up_page(window);
        return 0;
    case WM_DESTROY:
        gDescControls = free_ui_controls(gDescControls);
        // The list goes with the page, so code that runs after the window is destroyed cannot
        // count on ScenarioList.
        free_scenario_list();
        screen_destroyed();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        // The drawing is skipped during shutdown, but BeginPaint and EndPaint still validate the
        // window, or WM_PAINT would keep coming.
        if (!ShuttingDown) {
            paint_page();
            show_screen_frame();
        }
        EndPaint(window, &ps);
        return 0;
    }
    // A nonzero answer tells Windows that the background is done, which avoids a flash before the
    // full repaint.
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        return 0;   // the controls gave it to the mouse layer
    case UM_CONTROL_PRESSED:
        switch ((int)wparam) {
        case 1:
            if (gDescFirstLine >= 1)
                gDescFirstLine--;
            update_arrows();
            InvalidateRect(window, nullptr, FALSE);
            break;
        case 2:
            // The limit is tested again here, so the first line stays in range whatever state the
            // arrow is in.
            if (gDescFirstLine + gDescLinesShown < gDescTotalLines)
                gDescFirstLine++;
            update_arrows();
            InvalidateRect(window, nullptr, FALSE);
            break;
        case 3:
            on_button();
            break;
        default:
            break;
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
