// The top-level window's procedure, its painting and the menu bar.
#include "TOLV/main_window.h"

#include "TOLV/program.h"
#include "board/board_tables.h"
#include "data/main_screen_background.h"
#include "screens/overview_windows.h"
#include "screens/generic_window.h"
#include "screens/screen_services.h"
#include "screens/screen_windows.h"
#include "screens/ui_windows.h"
#include "shell/blits.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/menu_state.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "shell/window_helpers.h"

// Private to the window procedure.
static int cursor_hidden_by_frame;
// Set when deactivation pauses the music, so the first activation at start-up does not resume
// music that was not paused here.
static int music_paused_by_deactivation;

void paint_main_window(HWND, HDC dc, const RECT *paint)
{
    // Before the screen buffer exists nothing is drawn; the caller's BeginPaint and EndPaint still
    // validate the area.
    if (!gScreenBuffer || !paint)
        return;
    select_game_palette(dc);
    int w = paint->right - paint->left;
    int h = paint->bottom - paint->top;
    // The same left and top serve as source and target, because the buffer maps one to one onto
    // the client area.
    blit_screen_to_dc(dc, paint->left, paint->top, w, h, paint->left, paint->top);
}

void top_level_window_rect(RECT *frame)
{
    *frame = RECT{0, 0, 640, 480};
    // The client area at the screen's corner, the frame and caption off it.
    AdjustWindowRect(frame, TOP_LEVEL_STYLE, FALSE);
}

int is_menu_bar_shown()
{
    return MenuBarShown;
}

static void set_menu_bar_space()
{
    // The space is zero or negative: a menu bar 20 pixels high gives -20.
    gMenuBarSpace = MenuBarShown ? -GetSystemMetrics(SM_CYMENU) : 0;
}

void redraw_main_screen(int relayout)
{
    if (HexWorldMode) {
        if (relayout)
            shift_panels_for_menu();
        load_main_screen_background(relayout);
        refresh_panel_windows();
        return;
    }
    // The board model: its overview picture, then the main-screen picture
    // by its own time of day (kind 3 is night).
    if (!gScreenBuffer)
        return;
    load_overview_picture();
    load_main_screen_picture(relayout, board_time_class() == 3);
}

// Mode 0 toggles the bar, 1 shows it and -1 takes it off, while -2 just works out the space again.
// The draw argument decides no more than the DrawMenuBar call; the relayout happens without it
// too.
void set_menu_bar(int draw, int mode)
{
    // The menu follows gEditMode at the time of the call, so a caller that enters or leaves the
    // editor has to change that flag first.
    HMENU menu = gEditMode ? EditorMenu : GameMenu;
    hide_mouse_cursor();
    switch (mode) {
    case 0:
        if (MenuBarShown) {
            SetMenu(TopLevelWindow, nullptr);
            MenuBarShown = 0;
        } else {
            SetMenu(TopLevelWindow, menu);
            MenuBarShown = 1;
        }
        break;
    case 1:
        if (MenuBarShown)
            return;
        SetMenu(TopLevelWindow, menu);
        MenuBarShown = 1;
        break;
    case -1:
        SetMenu(TopLevelWindow, nullptr);
        MenuBarShown = 0;
        break;
    case -2:
        set_menu_bar_space();
        return;
    default:
        break;
    }
    // MenuBarShown already holds the new state here, so the space is up to date before the
    // relayout starts.
    set_menu_bar_space();
    redraw_main_screen(1);
    if (draw)
        DrawMenuBar(TopLevelWindow);
    update_menu_items();
    // A bar that is on display has met the request that leave_for_report stored, so the request is
    // dropped.
    if (MenuBarShown)
        RestoreMenuBar = 0;
    show_mouse_cursor();
}

static LRESULT on_system_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Windows uses the low four bits of wparam itself, so they are masked off before the
    // comparison. In phase 996 closing goes to DefWindowProcA, which turns it into WM_CLOSE; in
    // other phases it asks first and a yes leads to phase 996.
    if ((wparam & 0xFFF0) != SC_CLOSE || CurrentPhase == 996)
        return DefWindowProcA(window, message, wparam, lparam);
    if (game_message(99, 0, 4, message_text(377), "%s", message_text(213)) == IDYES) {
        gSlideShow = 0;
        gSlideIndex = 0;
        change_phase(996);
    }
    return 0;
}

LRESULT CALLBACK main_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        AppActive = 1;
        gSaveGameName[0] = 0;
        ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
        ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
        if (ScreenWidth > SCREEN_WIDTH)
            center_window(window, nullptr);
        return 0;
    // WM_CLOSE is not passed on to DefWindowProcA, which would destroy the window, so its end is
    // left to shutdown_program.
    case WM_CLOSE:
    case WM_DESTROY:
        shutdown_program();
        return 0;
    case WM_PAINT: {
        if (ShuttingDown) {
            // Without this the area would stay invalid and Windows would go on sending WM_PAINT.
            ValidateRect(window, nullptr);
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        paint_main_window(window, dc, &ps.rcPaint);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, so it is not cleared just before the picture is copied
        // over it.
        return 1;
    case WM_ACTIVATEAPP:
        AppActive = (int)wparam;
        if (!wparam) {
            pause_music();
            stop_all_sound_effects();
            music_paused_by_deactivation = 1;
        } else if (music_paused_by_deactivation) {
            resume_music();
            music_paused_by_deactivation = 0;
        }
        return 0;
    case WM_GETMINMAXINFO: {
        MINMAXINFO *info = (MINMAXINFO *)lparam;
        // Maximised, the window keeps the frame round the whole picture.
        RECT frame;
        top_level_window_rect(&frame);
        // A frame of {-3, -22, 643, 483}, for example, gives a maximised size of 646 by 505 placed
        // at (-3, -22).
        info->ptMaxSize.x = frame.right - frame.left;
        info->ptMaxSize.y = frame.bottom - frame.top;
        info->ptMaxPosition.x = frame.left;
        info->ptMaxPosition.y = frame.top;
        info->ptMinTrackSize.x = 645;
        info->ptMinTrackSize.y = 485;
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        // Keeping this message from DefWindowProcA means the window gets no WM_SIZE or WM_MOVE
        // from it.
        return 0;
    case WM_NCHITTEST: {
        LRESULT hit = DefWindowProcA(window, message, wparam, lparam);
        if (hit != HTCLIENT) {
            hide_mouse_cursor();
            cursor_hidden_by_frame = 1;
        } else if (cursor_hidden_by_frame) {
            // The flag lets this happen once, on the first client-area hit after the frame, and
            // not on every later mouse move.
            show_mouse_cursor();
            cursor_hidden_by_frame = 0;
        }
        return hit;
    }
    case WM_KEYDOWN:
        switch (wparam) {
        case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
            // The map window does the scrolling, so the navigation keys are handed on to it; edge
            // scrolling sends it the same keys directly.
            if (hwndMain)
                PostMessageA(hwndMain, WM_KEYDOWN, wparam, lparam);
            break;
        }
        return 0;
    case WM_COMMAND:
        return main_menu_command(window, message, wparam, lparam);
    case WM_SYSCOMMAND:
        return on_system_command(window, message, wparam, lparam);
    case WM_TIMER:
        // While a game message box is up its own loop lets the timers
        // through: the clock display goes on, but orders and the time
        // limit wait for the answer, as the idle step does.
        if (wparam == TIMER_ORDERS) {
            if (!hwndMyMsgBox)
                timer_orders_tick();
        } else if (wparam == TIMER_TURN_CLOCK) {
            if (hwndMyMsgBox)
                update_turn_display();
            else
                timer_turn_clock_tick();
        }
        return 0;
    case WM_INITMENU:
        hide_mouse_cursor();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        update_menu_items();
        return 0;
    case WM_EXITMENULOOP:
        show_mouse_cursor();
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        // The window that realised its palette gets this message as well; answering its own change
        // could start an endless round of realising.
        if (message == WM_PALETTECHANGED && (HWND)wparam == window)
            break;
        forget_realized_palettes();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
