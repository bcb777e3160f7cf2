// The board model's combat report window (phase 991): the report record of
// the last board combat over the picture of "comb_rpt.lbm", closed by Done,
// Enter or Space.
#include "screens/combat_report.h"

#include <cstdio>
#include <cstdlib>
#include <windowsx.h>

#include "board/combat_helpers.h"
#include "screens/battle_pictures.h"
#include "screens/screen_controls.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "shell/blits.h"
#include "shell/data_files.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/pictures.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"
#include "shell/window_helpers.h"

static int gBoardReportPendingClick = -1;
static uint8_t *gReportPicture;   // 640 by 480, the report picture at (0, 0)
static int gReportPictureLoaded;

static void load_report_picture()
{
    gReportPictureLoaded = 0;
    if (!gReportPicture)
        gReportPicture = static_cast<uint8_t *>(std::calloc(640 * 480, 1));
    char *path = find_data_file("comb_rpt.lbm", FT_PICS, 5);
    if (gReportPicture && path && load_lbm(path, gReportPicture, nullptr) == 0)
        gReportPictureLoaded = 1;
    std::free(path);
}

static void paint_board_report(HWND window)
{
    if (!gScreenBuffer)
        return;
    POINT o = window_origin(window);
    if (gReportPictureLoaded)
        for (int row = 0; row < 163; row++)
            for (int x = 0; x < 260; x++)
                if (o.y + row < 480 && o.x + x < 640 && o.x + x >= 0 && o.y + row >= 0)
                    gScreenBuffer[(o.y + row) * 640 + o.x + x] = gReportPicture[row * 640 + x];
    if (!gReportPictureLoaded)
        fill_rect_pitch(gScreenBuffer, 640, 0, o.x, o.y, 260, 163, 248);
    if (gSmallFont) {
        draw_text("Attacker", gSmallFont, gScreenBuffer, o.x + 105, o.y + 14, nullptr, 0);
        draw_text("Defender", gSmallFont, gScreenBuffer, o.x + 180, o.y + 14, nullptr, 0);
        CombatReportRow rows[6];
        int n = combat_report_rows(combat_report, 0, rows);
        for (int i = 0; i < n; i++) {
            char a[16], d[16];
            std::snprintf(a, sizeof a, "%d", rows[i].attacker);
            std::snprintf(d, sizeof d, "%d", rows[i].defender);
            draw_text(rows[i].label, gSmallFont, gScreenBuffer, o.x + 20, o.y + rows[i].y, nullptr, 0);
            draw_text(a, gSmallFont, gScreenBuffer, o.x + 125, o.y + rows[i].y, nullptr, 0);
            draw_text(d, gSmallFont, gScreenBuffer, o.x + 200, o.y + rows[i].y, nullptr, 0);
        }
        if (!gReportPictureLoaded)
            draw_text("Done", gSmallFont, gScreenBuffer, o.x + 222, o.y + 144, nullptr, 0);
    }
    blit_screen();
}

LRESULT CALLBACK show_combat_report(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        gBoardReportPendingClick = -1;
        trace_log(9999, "#24       EnableWindow(hwndMain, FALSE)");
        if (hwndMain)
            EnableWindow(hwndMain, FALSE);
        load_report_picture();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        paint_board_report(window);
        return 0;
    }
    case UM_REFRESH_PANEL:
        paint_board_report(window);
        ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
        if (wparam == VK_RETURN || wparam == VK_SPACE) {
            gBoardReportPendingClick = 871;
            SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        int id = gBoardReportPendingClick;
        gBoardReportPendingClick = -1;
        int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
        if (id < 0 && x >= 220 && x <= 255 && y >= 140 && y <= 158)
            id = 871;
        if (id != 871)
            return 0;
        animate_button_press(-1, -1, gInGameButtonSprites, -1, -1, 871, -1);
        trace_log(9999, "#23       EnableWindow(hwndMain, TRUE)");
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
