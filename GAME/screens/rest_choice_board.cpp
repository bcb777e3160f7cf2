// The board model's rest choice: how much supply a resting or digging unit,
// or every unit of the side to move that did not move, draws from the
// side's supply pool; the window of phase 990 and the resupply itself.
#include "screens/modal_loop.h"
#include "screens/rest_choice_board.h"

#include <cstdio>
#include <windowsx.h>

#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/unit_placement.h"
#include "screens/battle_pictures.h"
#include "screens/button_bars.h"
#include "screens/map_drawing.h"
#include "screens/map_modes.h"
#include "screens/map_view.h"
#include "screens/screen_controls.h"
#include "screens/screen_windows.h"
#include "screens/turn_display.h"
#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"
#include "shell/window_helpers.h"

static const int kComputeOrder[5] = {1040, 1044, 1043, 1042, 1041};

static struct {
    int unit;
    int running;
    int pending_click;
    int first_paint;
    RestChoiceRows rows;
    char header[4][64];
    char row_text[5][64];
} gRestBoard;

static int side_to_move()
{
    return CurrentPlayer == 1 ? 1 : 0;
}

int board_supply_pool()
{
    return gSupplyPointsBoard[side_to_move()];
}

// Whether the unit takes part in a resupply of one unit (unit) or of all
// units (-1).
static int takes_part(int n, int all)
{
    const BoardUnitRecord &u = s_unit_data[n];
    if (u.move_allowance < 0 || (u.status & (US_FLEEING | US_RALLYING)) || u.arrival_turn != -1 ||
        u.arrival_area != -1)
        return 0;
    if (all && (u.player != CurrentPlayer || u.move_left != u.move_allowance))
        return 0;
    return u.supply < u.full_supply + 2;
}

static int points_for(int code, int full, int supply)
{
    int p = 0;
    switch (code) {
    case 1040: p = full + 2 - supply; break;
    case 1041: p = full - supply; break;
    case 1042: p = full / 2 - supply; break;
    case 1043: p = full / 4 - supply; break;
    default: p = 0; break;
    }
    return p < 0 ? 0 : p;
}

static int new_supply(int code, int full, int supply)
{
    switch (code) {
    case 1040: return full + 2;
    case 1041: return full;
    case 1042: return supply > full / 2 ? supply : full / 2;
    case 1043: return supply > full / 4 ? supply : full / 4;
    default: return supply;
    }
}

// The cost of a code and, with apply set, the new supply of the units.
static int resupply(int unit, int code, int apply)
{
    int first = unit >= 0 ? unit : 0, last = unit >= 0 ? unit : NumOfUnitsOnBoard - 1;
    if (unit >= NumOfUnitsOnBoard)
        return 0;
    double cost = 0;
    for (int n = first; n <= last; n++) {
        if (!takes_part(n, unit < 0))
            continue;
        BoardUnitRecord &u = s_unit_data[n];
        const BoardWeaponRecord *w = board_unit_weapon(n);
        // A weapon without a full supply has nothing to fill up.
        const int full = w ? w->full_supply : 0;
        if (full <= 0) {
            trace_log(LOG_TRACE, "resupply: unit %d has a weapon with no full supply", n);
            continue;
        }
        cost += double(w->supply_cost) * get_effective_men_board(n) * points_for(code, full, u.supply) / full;
        if (apply && code != 1044)
            u.supply = new_supply(code, full, u.supply);
    }
    return int(cost);
}

int board_resupply_cost(int unit, int code)
{
    return resupply(unit, code, 0);
}

int apply_board_resupply(int unit, int code)
{
    int cost = code == 1044 ? 0 : resupply(unit, code, 1);
    gSupplyPointsBoard[side_to_move()] -= cost;
    return cost;
}

void compute_rest_choice_rows_board(int unit, RestChoiceRows *rows)
{
    const int pool = board_supply_pool();
    rows->chosen = -1;
    rows->top = -1;
    for (int code : kComputeOrder) {
        int k = code - 1040;
        int c = board_resupply_cost(unit, code);
        rows->cost[k] = c;
        rows->enabled[k] = c != 0 && c <= pool;
        if (rows->enabled[k])
            rows->chosen = code;
    }
    if (rows->chosen < 0)
        rows->chosen = 1044;
    // The top row is the highest enabled row on the screen, so that every
    // enabled row can be picked.
    for (int code = 1043; code >= 1040; code--)
        if (rows->enabled[code - 1040])
            rows->top = code;
    if (rows->top < 0)
        rows->top = 1044;
}

// Rows run on the screen 1040 to 1044 top to bottom; no row above the top
// row may be picked, "No Supply" always.
static bool row_allowed(int code)
{
    if (code == 1044)
        return true;
    return code >= 1040 && code <= 1043 && code >= gRestBoard.rows.top && gRestBoard.rows.enabled[code - 1040];
}

static void rest_done(HWND window)
{
    apply_board_resupply(gRestBoard.unit, gRestBoard.rows.chosen);
    press_rest_choice_done(window);
    gRestBoard.running = 0;
    trace_log(9999, "#30       EnableWindow(hwndMain, TRUE)");
    if (hwndMain)
        EnableWindow(hwndMain, TRUE);
    if (TopLevelWindow)
        SetActiveWindow(TopLevelWindow);
    DestroyWindow(window);
    update_turn_display();
}

static void paint(HWND window)
{
    paint_rest_choice_window(window, gRestBoard.header, gRestBoard.row_text, gRestBoard.rows.chosen);
}

LRESULT CALLBACK rest_choice_proc_board(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        paint(window);
        if (gRestBoard.first_paint) {
            gRestBoard.first_paint = 0;
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        int id = gRestBoard.pending_click;
        gRestBoard.pending_click = -1;
        if (id < 0) {
            int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
            for (int k = 0; k < 5; k++)
                if (x >= 6 && x <= 166 && y >= 51 + 18 * k && y <= 69 + 18 * k)
                    id = 1040 + k;
            if (x >= 220 && x <= 255 && y >= 140 && y <= 158)
                id = 871;
        }
        if (id == 871) {
            rest_done(window);
        } else if (id >= 1040 && id <= 1044 && row_allowed(id)) {
            gRestBoard.rows.chosen = id;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        int chosen = gRestBoard.rows.chosen, target = -1;
        if (wparam == VK_RETURN || wparam == VK_SPACE)
            target = 871;
        else if ((wparam == VK_UP || (wparam == VK_TAB && shift)) && chosen > 1040)
            target = chosen - 1;
        else if ((wparam == VK_DOWN || (wparam == VK_TAB && !shift)) && chosen < 1044)
            target = chosen + 1;
        if (target == 871 || (target > 0 && row_allowed(target))) {
            gRestBoard.pending_click = target;
            SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

int run_rest_choice_window_board(int unit, int kind, int choice)
{
    if (choice >= 1040 && choice <= 1044) {
        apply_board_resupply(unit, choice);
        return choice;
    }
    gRestBoard.unit = unit;
    gRestBoard.pending_click = -1;
    gRestBoard.first_paint = 1;
    compute_rest_choice_rows_board(unit, &gRestBoard.rows);
    const int pool = board_supply_pool();
    std::snprintf(gRestBoard.header[0], sizeof gRestBoard.header[0], "%s", "");
    std::snprintf(gRestBoard.header[1], sizeof gRestBoard.header[1], "Supply Points Available = %d", pool);
    std::snprintf(gRestBoard.header[2], sizeof gRestBoard.header[2], "%s",
                  unit >= 0 ? "Enter amount to resupply:" : "Enter amount to resupply all units that");
    std::snprintf(gRestBoard.header[3], sizeof gRestBoard.header[3], "%s", unit >= 0 ? "" : "did not move this turn");
    bool any = false;
    for (int k = 0; k < 5; k++) {
        // The board model has no reasons.
        format_rest_choice_row(gRestBoard.row_text[k], sizeof gRestBoard.row_text[k], k, gRestBoard.rows.cost[k],
                               pool, nullptr);
        any = any || gRestBoard.rows.enabled[k];
    }
    trace_log(LOG_TRACE, "board rest choice unit %d kind %d", unit, kind);
    load_rest_choice_picture();
    if (!any)
        return 1044;
    const int old_phase = CurrentPhase, old_mode = get_map_mode();
    trace_log(9999, "#31       EnableWindow(hwndMain, FALSE)");
    if (hwndMain)
        EnableWindow(hwndMain, FALSE);
    clear_map_mode();
    change_phase(990);
    if (hwndGeneric) {
        SetFocus(hwndGeneric);
        gRestBoard.running = 1;
        hide_mouse_cursor();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        run_modal_screen_loop(&gRestBoard.running, 0, 0);
        show_mouse_cursor();
    } else {
        // Without the window (no top-level window) the default is taken.
        apply_board_resupply(unit, gRestBoard.rows.chosen);
    }
    if (hwndMain)
        EnableWindow(hwndMain, TRUE);
    change_phase(old_phase);
    set_map_mode(old_mode);
    request_map_redraw(1);
    return gRestBoard.rows.chosen;
}
