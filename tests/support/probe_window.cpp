/*
 * Gives a probe a real window in the place of the game's own, keeps its messages moving and
 * reports to a script through printed lines and small files. start_probe_game() comes first: it
 * sets the globals for the window and instance that game code and the later helpers read. After
 * that load_probe_screen() prepares the colours and tables, and pump() lets the game run for a
 * while. Those globals hold one window, so a process has one probe window at a time.
 */
#include "probe_window.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "data/kaz_init.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"

int create_game_surfaces(HWND window);

void (*gProbeIdle)();
int gProbeExitCode;

void say(const char *format, ...)
{
    va_list a;
    va_start(a, format);
    std::vprintf(format, a);
    va_end(a);
    std::printf("\n");
    std::fflush(stdout);
}

int probe_box_answer(const char *text, const char *caption, unsigned style)
{
    say("box: %s: %s", caption ? caption : "", text ? text : "");
    // The low four bits hold the set of buttons; the mask drops the icon flags, so MB_OK with
    // MB_ICONERROR (0x10) still counts as MB_OK.
    switch (style & 0xF) {
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    case MB_OK: return IDOK;
    default: return IDYES;
    }
}

void say_game_box(const char *header, const char *text)
{
    // Text beyond 199 characters is cut off. Line breaks become blanks to keep one box on one
    // output line.
    char line[200];
    std::snprintf(line, sizeof line, "%s", text ? text : "");
    for (char *c = line; *c; c++)
        if (*c == '\n' || *c == '\r')
            *c = ' ';
    say("game box: %s: %s", header ? header : "", line);
}

void pump(int ms)
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The loop body runs once even for 0 ms.
    DWORD start = GetTickCount();
    MSG m;
    do {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT)
                std::exit(gProbeExitCode);
            // A message the dialog has taken is already handled, and dispatching it again would
            // handle it twice.
            if (hModeless && IsDialogMessageA(hModeless, &m))
                continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (gProbeIdle)
            gProbeIdle();
        Sleep(10);
    } while (GetTickCount() - start < DWORD(ms));
}

LRESULT CALLBACK probe_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair marks the window as painted; without it Windows
        // would keep sending WM_PAINT.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        blit_screen();
        return 0;
    }
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND open_probe_window(const char *class_name, const char *title, int x, int y)
{
    WNDCLASSA cls = {};
    cls.style = CS_OWNDC;
    cls.lpfnWndProc = probe_window_proc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = class_name;
    RegisterClassA(&cls);
    hInstance = GlobalInst = cls.hInstance;
    // A pop-up has no frame: its window is its 640 by 480 client area.
    TopLevelWindow = CreateWindowA(class_name, title, WS_POPUP | WS_VISIBLE, x, y, 640, 480, nullptr, nullptr,
                                   cls.hInstance, nullptr);
    if (!TopLevelWindow || create_game_surfaces(TopLevelWindow) != 0) {
        std::fprintf(stderr, "no window or surfaces\n");
        return nullptr;
    }
    return TopLevelWindow;
}

int start_probe_game(const char *class_name, const char *title, const char *game_path)
{
    // Set before the modules start, so a box that goes through the hook during start-up is
    // answered without a user.
    gMessageBoxHook = probe_box_answer;
    std::snprintf(GamePath, sizeof GamePath, "%s", game_path);
    // As with -s: no sound device is asked for.
    MusicOff = SoundFxOff = SoundMenuOff = 1;
    init_modules();
    if (!open_probe_window(class_name, title))
        return 0;
    init_application();
    return 1;
}

void load_probe_screen()
{
    // The probe's window has no menu bar.
    MenuBarShown = 0;
    gMenuBarSpace = 0;
    char path[300];
    make_picture_path(path, sizeof path, "hex1.lbm");
    read_lbm_palette(path, gPaletteRgb6);
    set_palette_range(gPaletteRgb6, FIRST_PICTURE_COLOUR, NUM_PICTURE_COLOURS);
    set_default_tile_geometry(1);
    kaz_init();
}

POINT map_hex_point(int column, int row)
{
    int x, y;
    if (gHalfZoom) {
        hex_to_screen_zoomed(column, row, &x, &y);
        x += 20;
        y += 16;
    } else {
        hex_to_screen_pos(column, row, &x, &y);
        x += 40;
        y += 35;
    }
    POINT p = {x, y};
    // The position is in the top-level window's client area, but clicks go to the map window. With
    // that window at (10, 30), point (110, 130) becomes (100, 100).
    MapWindowPoints(TopLevelWindow, hwndMain, &p, 1);
    return p;
}

void refresh_battle_windows()
{
    request_map_redraw(1);
    for (HWND w : {hwndUnit1, hwndUnit2, hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay, hwndMessage})
        if (w)
            SendMessageA(w, UM_REFRESH_PANEL, 0, 0);
    blit_screen();
}

void write_window_place(const char *path, HWND window)
{
    RECT rc;
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height; the
    // screen position has to come from ClientToScreen().
    GetClientRect(window, &rc);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    if (FILE *f = std::fopen(path, "w")) {
        std::fprintf(f, "%ld %ld %ld %ld\n", origin.x, origin.y, rc.right, rc.bottom);
        std::fclose(f);
    }
}

void pump_until_file(const char *path)
{
    // 600 rounds with 100 ms of sleep make the minute. Only the file ends the wait early, since
    // WM_QUIT is not looked for here as it is in pump().
    for (int tick = 0; tick < 600; tick++) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (FILE *q = std::fopen(path, "r")) {
            std::fclose(q);
            return;
        }
        Sleep(100);
    }
}
