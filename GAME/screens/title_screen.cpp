// The title screen: six picture buttons over the title picture.
#include "screens/title_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/ai_groups_block.h"
#include "board/board_tables.h"
#include "data/battle_info.h"
#include "data/board_files.h"
#include "data/campaign_catalogue.h"
#include "data/save_sets.h"
#include "data/save_state_block.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "modem/modem_game.h"
#include "modem/modem_play.h"
#include "modem/modem_session.h"
#include "screens/generic_window.h"
#include "screens/load_save_window.h"
#include "screens/map_view.h"
#include "screens/map_hex_services.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "shell/mouse.h"
#include "screens/unit_panels.h"
#include "shell/program_state.h"
#include "TOLV/tolv_services.h"
#include "screens/ui_windows.h"
#include "shell/errors.h"
#include "shell/game_type.h"
#include "shell/game_state.h"
#include "shell/menu_state.h"
#include "shell/nowait_message.h"
#include "shell/phases.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

// Draws the main menu as picture buttons over a backdrop and turns a click on one into a phase
// change, a load or a new map. Creating the window loads the pictures and cuts the sprites,
// painting composes them in gScreenBuffer, and a click goes through the click-area table to
// title_click. The start and load routines also serve the modem link, where the master offers a
// file to its peer instead of starting alone. HexWorldMode decides which unit table they read
// afterwards: gUnitDataTable when it is 1, otherwise s_unit_data.
const TitleButton kTitleButtons[NUM_TITLE_BUTTONS] = {
    {TITLE_LOAD, 121, 342, 249, 371, 0, 143},
    {TITLE_CAMPAIGN, 258, 342, 386, 371, 1, 144},
    {TITLE_BATTLE, 395, 342, 523, 371, 2, 145},
    {TITLE_MULTIPLAYER, 121, 387, 249, 416, 3, 146},
    {TITLE_EDITOR, 258, 387, 386, 416, 4, 487},
    {TITLE_QUIT, 395, 387, 523, 416, 5, 488},
};

int gTitleSpritesFromFile;
// Cleared when the window is created and set by the first paint, so later repaints skip the
// palette.
static int palette_applied;
// Set by start_game_from_file, which loads the battle sprites itself; start_editor_on_new_map then
// does not load them again.
static int sprites_built_for_file;
static SpriteDesc title_sprites[NUM_TITLE_BUTTONS];

static void destroy_title_window()
{
    // The handle may outlive its window, hence the IsWindow test. Clearing it afterwards makes a
    // second call harmless.
    if (hwndTitle && IsWindow(hwndTitle))
        DestroyWindow(hwndTitle);
    hwndTitle = nullptr;
}

static void cut_title_buttons()
{
    // Cells in the order of TitleButton::image. Five of 128 pixels fill the 640-pixel row, so the
    // sixth, used by the quit button, starts the next row at y = 29.
    static const int cells[NUM_TITLE_BUTTONS][2] = {{0, 0}, {128, 0}, {256, 0}, {384, 0}, {512, 0}, {0, 29}};
    int counter = 0;
    for (const auto &c : cells)
        define_sprite(title_sprites, &counter, c[0], c[1], 128, 29, 1, NUM_TITLE_BUTTONS);
    // Works on gPictureSheet, so titlebut.lbm must be loaded there first, as WM_CREATE does.
    relocate_sprites(counter, title_sprites, gPictureSheet);
}

static void start_editor_on_new_map()
{
    HexWorldMode = 1;
    gMapDesc.xsize = 50;
    gMapDesc.ysize = 50;
    if (!sprites_built_for_file)
        load_ui_sprites();
    GameType = 3;
    change_phase(PHASE_BATTLE_FIRST_HALF);
    destroy_title_window();
    name_new_scenario(gBattleInfo.filename, sizeof gBattleInfo.filename);
    snprintf(gBattleInfo.full_filename, sizeof gBattleInfo.full_filename, "New Scenario");
    create_new_map(50, 50);
    create_empty_tables();
    set_menu_bar(1, 1);
    // Sent last, when the map and the tables exist; SendMessageA returns only once the command has
    // been handled.
    if (TopLevelWindow)
        SendMessageA(TopLevelWindow, WM_COMMAND, 40121, 0);
}

static void centre_on_current_unit(int board)
{
    if (CurrentUnit < 0)
        return;
    // Stays -1 when the unit lies outside the table in use, and the view is then left where it is.
    int hex = -1;
    if (board) {
        if (CurrentUnit < MAX_UNITS_ON_BOARD)
            hex = s_unit_data[CurrentUnit].hexnum;
    } else if (gUnitDataTable && CurrentUnit < gNumUnits) {
        hex = gUnitDataTable[CurrentUnit].hexnum;
    }
    if (hex >= 0)
        center_view_on_hex_or_unit(hex, CurrentUnit);
}

// forced: the view is centred whatever the auto-centre option says.
static void redraw_after_load(int board, int forced)
{
    // Outside the two battle halves nothing is redrawn or centred.
    if (CurrentPhase != PHASE_BATTLE_FIRST_HALF && CurrentPhase != PHASE_BATTLE_SECOND_HALF)
        return;
    if (!modem_game)
        request_map_redraw(1);
    // The flag is raised for this one call and then put back, so a forced centring does not change
    // how later ones behave.
    int saved = gForceCentre;
    if (forced)
        gForceCentre = 1;
    centre_on_current_unit(board);
    gForceCentre = saved;
}

int load_game_from_title(HWND parent)
{
    if (!may_load_game())
        return 1;
    char path[MAX_PATH];
    int result = run_load_save_window(parent, path, LOAD_SAVE_LOAD, 9, 1, nullptr);
    // -1 means a quit message ended the window: nothing was chosen.
    if (result != 1)
        return 0;
    if (gModemLinkActive) {
        // The machine that chooses offers the saved game to the peer and
        // both start it; the other machine waits for the master's choice.
        if (!gModemMaster)
            return result;
        // The saved game brings its own modem game type; until it is loaded
        // the peer is told the usual one.
        if (GameType != 4 && GameType != 5)
            GameType = 4;
        start_modem_game_with_file(MODEM_FILE_SAVED_GAME, path, "");
        gModemPollDisabled = 0;
        // If the start leaves modem_game at 0, the earlier value is kept, and a game that was
        // already running still counts as running.
        game_in_progress = modem_game ? 1 : game_in_progress;
        return result;
    }
    destroy_title_window();
    HexWorldMode = 1;
    load_ui_sprites();
    leave_phase(PHASE_TITLE, PHASE_TITLE);
    load_game_set(path);
    // Board is 0 to match HexWorldMode 1 set above: the current unit is looked up in
    // gUnitDataTable.
    redraw_after_load(0, 1);
    return result;
}

int start_game_from_file(const char *file)
{
    sprites_built_for_file = 1;
    // Tells close_title_for_modem_peer that the game came from a file, so it does not start the
    // selected battle on top of it.
    gTitleSpritesFromFile = 1;
    destroy_title_window();
    load_ui_sprites();
    update_menu_items();
    game_in_progress = 1;
    int loaded = load_saved_game_file(file);
    // The mode is read after the load, so the lookup follows whatever mode is in force by then.
    // Centring is not forced here.
    redraw_after_load(HexWorldMode != 1, 0);
    return loaded;
}

int start_selected_battle()
{
    // The path is allocated for this call and freed below. When it is null no start is tried and
    // the result stays 0.
    char *path = get_battle_data_path(is_campaign_game(), CampaignNum, SelectedBattle,
                                      CurrentBattleOfCampaign);
    int started = 0;
    if (path) {
        // A modem master offers the file to the peer, and both start it.
        if (gModemLinkActive && gModemMaster) {
            // The army chosen here decides the game type, and with it the
            // side the peer takes: type 4 the master plays side 0, type 5
            // side 1.
            GameType = HumanSide == 1 ? 5 : 4;
            const char *name = SelectedBattle >= 0 && SelectedBattle < NumOfBattles
                                   ? gCatalogueBattles[SelectedBattle].short_desc
                                   : nullptr;
            started = start_modem_game_with_file(MODEM_FILE_SCENARIO, path, name ? name : "");
        } else {
            // The board model plays the catalogue's battles.
            HexWorldMode = 0;
            started = start_loaded_battle(path, 0);
        }
        free(path);
    }
    gModemPollDisabled = 0;
    game_in_progress = 1;
    return started;
}

int close_title_for_modem_peer()
{
    if (!modem_game)
        return 0;
    destroy_title_window();
    // A game started from a file is already loaded, so closing the window is enough; otherwise the
    // battle selected here is started now.
    if (!gTitleSpritesFromFile)
        return start_selected_battle();
    return 1;
}

void resume_game_in_progress()
{
    if (game_in_progress != 1)
        assert_failed(0, "game_in_progress == yes", __FILE_NAME__, __LINE__);
    load_ui_sprites();
    // CurrentPart 1 resumes in the second half of the turn, any other value in the first.
    change_phase(CurrentPart == 1 ? PHASE_BATTLE_SECOND_HALF : PHASE_BATTLE_FIRST_HALF);
    request_map_redraw(1);
    // Both are cleared first, so a unit number that is negative or past its table leaves -1 rather
    // than a hex from before the report.
    CurrentUnitHex = -1;
    EnemyUnitHex = -1;
    if (HexWorldMode == 1) {
        if (CurrentUnit >= 0 && gUnitDataTable && CurrentUnit < gNumUnits)
            CurrentUnitHex = gUnitDataTable[CurrentUnit].hexnum;
        if (EnemyUnit >= 0 && gUnitDataTable && EnemyUnit < gNumUnits)
            EnemyUnitHex = gUnitDataTable[EnemyUnit].hexnum;
    } else {
        if (CurrentUnit >= 0 && CurrentUnit < MAX_UNITS_ON_BOARD)
            CurrentUnitHex = s_unit_data[CurrentUnit].hexnum;
        if (EnemyUnit >= 0 && EnemyUnit < MAX_UNITS_ON_BOARD)
            EnemyUnitHex = s_unit_data[EnemyUnit].hexnum;
    }
    // Refreshed last, when the unit hexes have been worked out again.
    refresh_unit_panel(0);
    refresh_unit_panel(1);
}

void title_noop() {}

static void title_click(HWND window, int id)
{
    switch (id) {
    case TITLE_QUIT:
        destroy_title_window();
        // Set before the phase changes, because the slide window reads the sequence and index when
        // it is created.
        gSlideSequence = 0;
        gSlideIndex = 0;
        change_phase(PHASE_CLOSING);
        break;
    case TITLE_LOAD:
        load_game_from_title(window);
        break;
    case TITLE_CAMPAIGN:
        GameType = 6;
        destroy_title_window();
        change_phase(PHASE_CAMPAIGN_SELECTION);
        break;
    case TITLE_BATTLE:
        GameType = 6;
        destroy_title_window();
        change_phase(PHASE_BATTLE_SELECTION);
        break;
    case TITLE_MULTIPLAYER:
        // The link set-up lies with the modem game's connection dialog; once
        // a link stands the master chooses the battle.
        if (run_modem_connect_dialog(TopLevelWindow)) {
            GameType = 4;
            if (gModemMaster) {
                destroy_title_window();
                change_phase(PHASE_BATTLE_SELECTION);
            } else {
                // The master's file starts the game here.
                nowait_message(0, 1, "Waiting for Master machine to select scenario to play");
            }
        }
        break;
    case TITLE_EDITOR:
        start_editor_on_new_map();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK title_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        palette_applied = 0;
        sprites_built_for_file = 0;
        gTitleSpritesFromFile = 0;
        // The AI state is reset whenever the title window is created, before a new game can be
        // chosen.
        reset_ai_state();
        load_screen_picture("titlesel.lbm", gBackdropBuffer, 1);
        load_screen_picture("titlebut.lbm", gPictureSheet, 0);
        cut_title_buttons();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        if (!ShuttingDown && gScreenBuffer) {
            // The palette is applied just before the first frame is composed, so it changes
            // together with the picture.
            if (!palette_applied) {
                apply_screen_palette();
                palette_applied = 1;
            }
            copy_backdrop_to_screen();
            for (const TitleButton &b : kTitleButtons)
                PutSprite(b.image, title_sprites, gScreenBuffer, b.left, b.top, nullptr, __FILE_NAME__,
                          __LINE__);
            show_screen_frame();
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        screen_destroyed();
        return 0;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_LBUTTONDOWN: {
        int index;
        // A null window finds only areas that were added with a null window. A miss returns 0,
        // which the range test below rejects.
        int id = find_mouse_click_area(LOWORD(lparam), HIWORD(lparam), nullptr, &index);
        if (id < 850 || id > 894)
            return 0;
        // The range also holds ids that belong to no button: 860 passes the test above but matches
        // nothing here and is ignored.
        for (const TitleButton &b : kTitleButtons)
            if (b.id == id) {
                title_click(window, id);
                break;
            }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
