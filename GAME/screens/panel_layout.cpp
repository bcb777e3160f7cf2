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

// The panels' rows of the battle table without the menu bar.
static int panel_base_y(int id)
{
    return id == 116 || id == 117 ? 365 : 437;
}

void shift_panels_for_menu()
{
    // Each row is put where the menu bar in force wants it, so a second hide
    // or show moves nothing.
    int map = find_ui_window(103);
    if (map >= 0) {
        UiWindow[map].height = gMapViewH + gMenuBarSpace;
        if (hwndMain)
            SetWindowPos(hwndMain, nullptr, 0, 0, UiWindow[map].width, UiWindow[map].height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    struct Panel { int id; HWND window; };
    const Panel panels[6] = {{116, hwndUnit1},      {117, hwndUnit2},   {838, hwndButtonBar1},
                             {839, hwndButtonBar2}, {840, hwndMessage}, {841, hwndTurnDisplay}};
    for (const Panel &p : panels) {
        int row = find_ui_window(p.id);
        if (row < 0 || UiWindow[row].style == UI_CLICK_GROUP)
            continue;
        if (CurrentPhase != 928 && CurrentPhase != 929)
            continue;
        int dy = panel_base_y(p.id) + gMenuBarSpace - UiWindow[row].y;
        if (dy)
            move_panel_window(p.window, p.id, dy);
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
