// The panels and the bottom row follow the menu bar's space.
#include "screens/panel_layout.h"

#include "screens/map_hex_services.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/tile_geometry.h"

extern int gMenuBarSpace;

int BlackScreenPending;

void move_panel_window(HWND window, int id, int dy)
{
    int i = find_ui_window(id);
    if (i >= 0)
        UiWindow[i].y += dy;
    if (!window || !TopLevelWindow)
        return;
    RECT r;
    GetWindowRect(window, &r);
    POINT p = {r.left, r.top};
    ScreenToClient(TopLevelWindow, &p);
    SetWindowPos(window, nullptr, p.x, p.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void shift_panels_for_menu()
{
    int panel = find_ui_window(116);
    if (panel < 0)
        return;
    // The rows are placed from the menu bar's space, so that a repeated call
    // does not shift them twice.
    int dy = gMenuBarSpace + 365 - UiWindow[panel].y;
    int map = find_ui_window(103);
    if (map >= 0) {
        UiWindow[map].height = gMapViewH + gMenuBarSpace;
        if (hwndMain)
            SetWindowPos(hwndMain, nullptr, 0, 0, UiWindow[map].width, UiWindow[map].height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (dy != 0) {
        move_panel_window(hwndUnit1, 116, dy);
        move_panel_window(hwndUnit2, 117, dy);
        move_panel_window(hwndButtonBar1, 838, dy);
        move_panel_window(hwndButtonBar2, 839, dy);
        move_panel_window(hwndMessage, 840, dy);
        move_panel_window(hwndTurnDisplay, 841, dy);
    }
    load_clip_areas();
}

void refresh_panel_windows()
{
    HWND windows[6] = {hwndButtonBar1, hwndButtonBar2, hwndMessage, hwndTurnDisplay, hwndUnit1, hwndUnit2};
    for (HWND w : windows)
        if (w)
            SendMessageA(w, UM_REFRESH_PANEL, 0, 0);
}
