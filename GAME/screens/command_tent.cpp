// The command tent, from which the battle's reports open, and the command
// map with the units marked on it.
#include "screens/command_tent.h"

#include <cstdlib>
#include <cstring>

#include "board/board_tables.h"
#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/map_hex_services.h"
#include "screens/panel_layout.h"
#include "screens/screen_controls.h"
#include "shell/program_state.h"
#include "TOLV/tolv_services.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "screens/title_screen.h"
#include "shell/blits.h"
#include "shell/game_state.h"
#include "shell/window_helpers.h"
#include "shell/mouse.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/phases.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

// Runs two full screens that share one window: a tent picture with hot spots that lead to the
// reports, and a map with markers for the visible units. command_tent_wnd_proc picks the procedure
// from the current phase. Pictures are loaded into the backdrop buffer on creation and copied to
// the screen buffer on each paint. gReportFromCommandTent links the screens: the tent clears it on
// opening and sets it before a report phase, and a click on the map reads it to choose between the
// tent and the game in progress.
UiControl *gTentControls;
uint8_t *gTentMessageBarCell;

static int saved_cursor_mode;
static SpriteDesc map_markers[8];
static int num_map_markers;

// id, colour, command, hint (message text position).
static const int32_t kTentHotSpots[5][HOT_SPOT_WORDS] = {
    {1, 1, 103, 149}, {2, 2, 102, 436}, {3, 3, 101, 148}, {4, 4, 104, 147}, {5, 5, 105, 509}};

static const char *tent_picture() { return CurrentPlayer == 1 ? "ucommand.lbm" : "ccommand.lbm"; }
static const char *tent_colour_map() { return CurrentPlayer == 1 ? "u5color.lbm" : "c5color.lbm"; }

// The flag is set before change_phase, so whatever the new phase starts already sees it. Command
// 102 does nothing when no game is in progress.
void tent_command(int command)
{
    switch (command) {
    case 103:
        gReportFromCommandTent = 1;
        build_scenario_lists();
        change_phase(PHASE_OBJECTIVES);
        break;
    case 102:
        if (game_in_progress)
            resume_game_in_progress();
        break;
    case 101:
        gReportFromCommandTent = 1;
        change_phase(PHASE_REINF_REPORT);
        break;
    case 104:
        gReportFromCommandTent = 1;
        change_phase(PHASE_CASUALTY_REPORT);
        break;
    default:   // 105 "Weapons": nothing
        break;
    }
}

static void paint_whole(HWND window, void (*draw)())
{
    // BeginPaint and EndPaint run even when nothing is drawn; without them the window would stay
    // invalid and Windows would keep sending WM_PAINT.
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    if (!ShuttingDown && gScreenBuffer) {
        draw();
        show_screen_frame();
    }
    EndPaint(window, &ps);
}

static void draw_tent() { copy_backdrop_to_screen(); }

static void open_tent(HWND window)
{
    saved_cursor_mode = gMouseCursorMode;
    gMouseCursorMode = MOUSE_MODE_SCREEN;
    gReportFromCommandTent = 0;
    load_screen_picture(tent_picture(), gBackdropBuffer, 1);
    apply_screen_palette();
    load_screen_picture(tent_colour_map(), gPictureSheet, 0);
    // The bar is cut from the backdrop, so this follows the loading of the tent picture; freeing
    // first avoids a leak if an earlier cell is still held.
    free(gTentMessageBarCell);
    gTentMessageBarCell = grab_rect_alloc(gBackdropBuffer, TENT_BAR_X, TENT_BAR_Y, TENT_BAR_W, TENT_BAR_H);
    int hover = CurrentPlayer == 1 ? 30 : 22, rest = CurrentPlayer == 1 ? 29 : 21;
    gTentControls = add_hot_spots(nullptr, &kTentHotSpots[0][0], gPictureSheet, 5, hover, rest);
    gScreenCursorShape = rest;
    (void)window;
}

LRESULT CALLBACK command_tent_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The hot spots see each message first. For WM_NCHITTEST their result is the hit code Windows
    // asked for, so it goes back as it is, even when zero; for other messages non-zero means
    // handled.
    LRESULT took = ui_controls_mouse(gTentControls, window, message, wparam, lparam);
    if (message == WM_NCHITTEST)
        return took;
    if (took)
        return 0;
    switch (message) {
    case WM_CREATE:
        open_tent(window);
        return 0;
    case WM_PAINT:
        paint_whole(window, draw_tent);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before the
        // compare. Other system commands are swallowed.
        if ((wparam & 0xFFF0) == SC_CLOSE) {
            DestroyWindow(window);
            shutdown_program();
        }
        return 0;
    case UM_CONTROL_PRESSED:
        tent_command((int)wparam);
        return 0;
    case WM_DESTROY:
        gTentControls = free_ui_controls(gTentControls);
        gMouseCursorMode = saved_cursor_mode;
        BlackScreenPending = 1;
        free(gTentMessageBarCell);
        gTentMessageBarCell = nullptr;
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

// Types 0 to 2 have their own marker and others share 3; side 1 uses the second four. Type 2 on
// side 1 gives 6, type 7 on another side gives 3.
int command_map_marker(int unit_type, int side)
{
    int i = unit_type >= 0 && unit_type <= 2 ? unit_type : 3;
    return side == 1 ? i + 4 : i;
}

void draw_command_map_markers(uint8_t *buffer)
{
    if (!buffer || HexWorldMode == 1 || ScenarioData.y_hex <= 0 || num_map_markers < 8)
        return;
    int cols = ScenarioData.x_hex < BOARD_COLS ? ScenarioData.x_hex : BOARD_COLS;
    int rows = ScenarioData.y_hex < BOARD_ROWS ? ScenarioData.y_hex : BOARD_ROWS;
    // Centres the board at 10 by 8 pixels a hex. A 40 by 40 board gives x0 = 240 / 2 = 120 and y0
    // = 160 / 2 - 20 = 60; column 3, row 2 then lands at x = 150 and y = 60 + 16 - 4 = 72, odd
    // columns sitting half a hex higher.
    int x0 = ((64 - cols) * 10) / 2;
    int y0 = ((60 - rows) * 8) / 2 - 20;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++) {
            // Only the first unit of a stack is marked; its number is checked before it indexes
            // the unit table.
            int u = world_map[x][y].unit_num[0];
            if (world_map[x][y].num_units_stacked <= 0 || u < 0 || u >= MAX_UNITS_ON_BOARD)
                continue;
            if (!unit_is_visible_board(u))
                continue;
            const BoardUnitRecord &r = s_unit_data[u];
            int m = command_map_marker(r.unit_type, r.player);
            PutSprite(m, map_markers, buffer, x0 + 10 * x, y0 + 8 * y - (x % 2 ? 4 : 0), nullptr, __FILE_NAME__,
                      __LINE__);
        }
}

static void draw_command_map()
{
    memset(gScreenBuffer, 0, SCREEN_BYTES);
    copy_backdrop_to_screen();
    draw_command_map_markers(gScreenBuffer);
}

LRESULT CALLBACK command_map_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        black_screen(window);
        load_screen_picture("cmdmap.lbm", gBackdropBuffer, 1);
        apply_screen_palette();
        // Without the cursor sheet the count stays 0, and draw_command_map_markers, which wants
        // all eight, draws none.
        num_map_markers = 0;
        if (gCursorSheet)
            for (int i = 0; i < 8; i++)
                define_sprite(map_markers, &num_map_markers, 10 * i, 360, 10, 8, 1, 8);
        relocate_sprites(num_map_markers, map_markers, gCursorSheet);
        return 0;
    case WM_PAINT:
        paint_whole(window, draw_command_map);
        return 0;
    case WM_LBUTTONDOWN:
        if (!gReportFromCommandTent) {
            if (game_in_progress)
                resume_game_in_progress();
        } else {
            gReportFromCommandTent = 0;
            change_phase(PHASE_COMMAND_TENT);
        }
        return 0;
    case WM_DESTROY:
        BlackScreenPending = 1;
        if (!ShuttingDown && gScreenBuffer) {
            memset(gScreenBuffer, 0, SCREEN_BYTES);
            blit_screen();
        }
        num_map_markers = 0;
        return 0;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT CALLBACK command_tent_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (CurrentPhase == 981)
        return command_map_proc(window, message, wparam, lparam);
    return command_tent_proc(window, message, wparam, lparam);
}
