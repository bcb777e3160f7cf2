// The combat report: the change in fire power, casualties, morale or
// victory points, supply and leader losses of both sides of a combat.
#include "screens/modal_loop.h"
#include "screens/combat_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windowsx.h>

#include "board/combat_helpers.h"
#include "screens/battle_pictures.h"
#include "screens/map_modes.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"
#include "shell/window_helpers.h"

// Shows what one combat cost each side in a small window and holds the game until the player
// closes it. run_combat_report_window enters phase 991 and runs a modal loop on
// g_combat_report_done; the window procedure paints through the shared screen buffer and sets that
// flag when Done is taken. A key press leaves an id in gReportPendingClick and sends the click
// message, so keyboard and mouse close the window by one path. The main window stays disabled from
// creation until that close.
static int gReportPendingClick = -1;

// rows needs room for six entries. Firepower is a difference of two report values: r[3] = 40 and
// r[5] = 34 shows -6 for the attacker. Each row has a fixed y, so with leaders killed but none
// wounded the last row still stands at 110 and the place at 95 stays empty.
int combat_report_rows(const int *r, int hex_world, CombatReportRow *rows)
{
    int n = 0;
    rows[n++] = {"Firepower", r[5] - r[3], r[6] - r[4], 35};
    rows[n++] = {"Casualties", r[7], r[8], 50};
    rows[n++] = {"Morale/VPs", r[9], r[10], 65};
    rows[n++] = {"Supply", r[11], r[12], 80};
    if (hex_world && r[15] + r[16] != 0)
        rows[n++] = {"Leaders Wounded", r[15], r[16], 95};
    if (hex_world && r[13] + r[14] != 0)
        rows[n++] = {"Leaders Killed", r[13], r[14], 110};
    return n;
}

// The window picture: the 260 by 163 cell at (0, 0) of "comb_rpt.lbm".
constexpr int REPORT_W = 260, REPORT_H = 163;
static uint8_t *gReportPicture;

// The cell is loaded once and kept for later reports; after a failed load gReportPicture stays
// null and the next opening tries again.
static void load_report_picture()
{
    if (gReportPicture)
        return;
    // Without the sheet (a folder of test pictures) the report is a plain field.
    char path[300];
    make_picture_path(path, sizeof path, "comb_rpt.lbm");
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return;
    uint8_t *sheet = static_cast<uint8_t *>(std::malloc(640 * 480));
    uint8_t *cell = static_cast<uint8_t *>(std::malloc(REPORT_W * REPORT_H));
    if (sheet && cell && load_pics_picture("comb_rpt.lbm", sheet, 640, 480) == 0) {
        for (int row = 0; row < REPORT_H; row++)
            std::memcpy(cell + row * REPORT_W, sheet + row * 640, REPORT_W);
        gReportPicture = cell;
        // gReportPicture now owns the cell; clearing the pointer keeps the free below from
        // releasing it.
        cell = nullptr;
    }
    std::free(cell);
    std::free(sheet);
}

static void paint_report(HWND window)
{
    if (!gScreenBuffer)
        return;
    POINT o = window_origin(window);
    if (gReportPicture) {
        // Rows past the bottom of the 640 by 480 buffer are dropped and the width is cut at its
        // right edge: with o.x = 500 only 140 of the 260 bytes are copied, as the rest would run
        // into the next row.
        for (int row = 0; row < REPORT_H && o.y + row < 480; row++)
            std::memcpy(gScreenBuffer + (o.y + row) * 640 + o.x, gReportPicture + row * REPORT_W,
                        o.x + REPORT_W <= 640 ? REPORT_W : 640 - o.x);
    } else {
        fill_rect_pitch(gScreenBuffer, 640, 0, o.x, o.y, REPORT_W, REPORT_H, 248);
    }
    if (gSmallFont) {
        draw_text("Attacker", gSmallFont, gScreenBuffer, o.x + 105, o.y + 14, nullptr, 0);
        draw_text("Defender", gSmallFont, gScreenBuffer, o.x + 180, o.y + 14, nullptr, 0);
        CombatReportRow rows[6];
        int n = combat_report_rows(combat_report, HexWorldMode, rows);
        for (int i = 0; i < n; i++) {
            int y = rows[i].y;
            char a[16], d[16];
            std::snprintf(a, sizeof a, "%d", rows[i].attacker);
            std::snprintf(d, sizeof d, "%d", rows[i].defender);
            draw_text(rows[i].label, gSmallFont, gScreenBuffer, o.x + 20, o.y + y, nullptr, 0);
            draw_text(a, gSmallFont, gScreenBuffer, o.x + 125, o.y + y, nullptr, 0);
            draw_text(d, gSmallFont, gScreenBuffer, o.x + 200, o.y + y, nullptr, 0);
        }
        if (!gReportPicture)
            draw_text("Done", gSmallFont, gScreenBuffer, o.x + 222, o.y + 144, nullptr, 0);
    }
    blit_screen();
}

LRESULT CALLBACK combat_report_screen(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        gReportPendingClick = -1;
        trace_log(9999, "#24       EnableWindow(hwndMain, FALSE)");
        if (hwndMain)
            EnableWindow(hwndMain, FALSE);
        load_report_picture();
        return 0;
    case WM_PAINT: {
        // This pair only validates the window; the picture itself goes out through the screen
        // buffer.
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        paint_report(window);
        return 0;
    }
    case UM_REFRESH_PANEL:
        paint_report(window);
        ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
        if (wparam == VK_RETURN || wparam == VK_SPACE) {
            // The sent click carries position 0, 0, outside the Done area, so the pending id is
            // what closes the window.
            gReportPendingClick = 871;
            SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        int id = gReportPendingClick;
        gReportPendingClick = -1;
        int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
        if (id < 0 && x >= 220 && x <= 255 && y >= 140 && y <= 158)
            id = 871;
        if (id != 871)
            return 0;
        {
            // The window's own "Done" (not the turn display's click area 871).
            POINT o = window_origin(window);
            animate_button_press(IGB_DONE_PRESSED, IGB_DONE, gInGameButtonSprites, o.x + 220, o.y + 140, 871, -1);
        }
        // The main window is enabled before this one is destroyed, as Windows would otherwise pass
        // over a disabled window when it picks the next one to activate.
        if (hwndMain)
            EnableWindow(hwndMain, TRUE);
        if (TopLevelWindow)
            SetActiveWindow(TopLevelWindow);
        DestroyWindow(window);
        if (TopLevelWindow)
            SetActiveWindow(TopLevelWindow);
        g_combat_report_done = 1;
        return 0;
    }
    case WM_DESTROY:
        if (TopLevelWindow)
            SetActiveWindow(TopLevelWindow);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

int run_combat_report_loop()
{
    return run_modal_screen_loop(&g_combat_report_done, 1, 1);
}

void run_combat_report_window(int saved_phase)
{
    int mode = get_map_mode();
    change_phase(991);
    if (hwndGeneric) {
        SetFocus(hwndGeneric);
        // Cleared before the loop starts, or the 1 left by the previous report would end this one
        // at once.
        g_combat_report_done = 0;
        run_combat_report_loop();
    }
    change_phase(saved_phase);
    set_map_mode(mode);
}
