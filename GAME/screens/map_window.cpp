// The map window: keys scroll the map, mouse buttons go to the click
// handlers of the model in play, UM_REDRAW redraws the whole view.
#include <windows.h>
#include <windowsx.h>

#include "screens/board_map_clicks.h"
#include "screens/map_clicks.h"
#include "screens/map_drawing.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/mouse.h"
#include "shell/surfaces.h"

// Converts the point from the map window's client area to that of the top-level window, and must
// run before a click handler, since those are called without a point. The signed macros keep a
// coordinate left of or above the window negative.
static void store_click_point(HWND window, LPARAM lparam)
{
    POINT p = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    if (TopLevelWindow)
        MapWindowPoints(window, TopLevelWindow, &p, 1);
    gClickX = p.x;
    gClickY = p.y;
}

LRESULT CALLBACK main_map_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        // Neither branch draws: both only validate the window, and the picture itself comes with
        // UM_REDRAW.
        if (ShuttingDown) {
            ValidateRect(window, nullptr);
        } else {
            PAINTSTRUCT ps;
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
        }
        return 0;
    case WM_NCHITTEST:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_KEYDOWN:
        switch (wparam) {
        case VK_PRIOR: scroll_map_by_key(0x4900); break;
        case VK_NEXT: scroll_map_by_key(0x5100); break;
        case VK_END: scroll_map_by_key(0x4F00); break;
        case VK_HOME: scroll_map_by_key(0x4700); break;
        case VK_LEFT: scroll_map_by_key(0x4B00); break;
        case VK_UP: scroll_map_by_key(0x4800); break;
        case VK_RIGHT: scroll_map_by_key(0x4D00); break;
        case VK_DOWN: scroll_map_by_key(0x5000); break;
        default: break;
        }
        return 0;
    case UM_REDRAW:
        // The order matters: the hexes go into the screen buffer first, and only then can the blit
        // bring them to the window.
        draw_visible_hexes(gScreenBuffer);
        blit_map_view();
        request_overview_redraw(1);
        return 0;
    case WM_MOUSEMOVE:
        // In edit mode a held button repeats the click at each mouse move, so dragging works
        // across hexes. With both buttons down the left one wins.
        if (HexWorldMode && gEditMode) {
            if (wparam & MK_LBUTTON) {
                store_click_point(window, lparam);
                map_left_click(0);
            } else if (wparam & MK_RBUTTON) {
                store_click_point(window, lparam);
                map_right_click(0);
            }
        }
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_LBUTTONDOWN:
        store_click_point(window, lparam);
        if (may_player_act(1)) {
            if (!HexWorldMode)
                left_click_in_hex_board();
            else
                map_left_click((wparam & MK_SHIFT) ? 1 : 0);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        store_click_point(window, lparam);
        // Windows delivers a plain button-down before the double click, so the handler has already
        // run once for this spot. On the board model the second press does nothing beyond storing
        // the point.
        if (may_player_act(1) && HexWorldMode)
            map_left_click(1);
        return 0;
    case WM_RBUTTONDOWN:
        store_click_point(window, lparam);
        if (may_player_act(1)) {
            if (!HexWorldMode)
                right_click_in_hex_board();
            else
                map_right_click((wparam & MK_SHIFT) ? 1 : 0);
        }
        return 0;
    case WM_RBUTTONDBLCLK:
        store_click_point(window, lparam);
        if (may_player_act(1) && HexWorldMode)
            map_right_click(1);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
