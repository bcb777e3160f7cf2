// The board model's overview window: the ready-made 100 by 100 overview
// picture with the seen units as 2 by 2 squares and a white frame round the
// part of the board the map window shows; a click moves the view there.
#include <cstdlib>
#include <cstring>

#include "board/board_tables.h"
#include "screens/map_clicks.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/view_origin.h"
#include "shell/blits.h"
#include "shell/board_terrain.h"
#include "shell/data_files.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/pictures.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"

// The picture's side in pixels; at 2 pixels a square it holds 50 columns and 50 rows.
constexpr int BOARD_OVERVIEW_SIZE = 100;
constexpr int BOARD_OVERVIEW_BYTES = BOARD_OVERVIEW_SIZE * BOARD_OVERVIEW_SIZE;

static uint8_t *gBoardOverviewCopy;   // made once, kept for the run
// Relative to TopLevelWindow's client area until WM_CREATE first adds that area's screen corner; a
// screen position from then on, updated by overview_shared_message when the window moves.
static POINT gBoardOverviewPlace = {536, 273};
static int gBoardOverviewPlaced;

uint8_t *get_overview_picture_copy()
{
    // calloc makes the picture all zeros until a load succeeds; if the allocation fails, the next
    // call tries again.
    if (!gBoardOverviewCopy)
        gBoardOverviewCopy = static_cast<uint8_t *>(std::calloc(BOARD_OVERVIEW_BYTES, 1));
    return gBoardOverviewCopy;
}

int load_overview_picture()
{
    uint8_t *copy = get_overview_picture_copy();
    char *path = find_data_file(board_time_class() == 3 ? "novrview.lbm" : "overview.lbm", FT_PICS, 5);
    static uint8_t picture[640 * 480];
    int failed = !path || !copy || load_lbm(path, picture, nullptr, sizeof picture) != 0;
    std::free(path);
    // Only a successful load overwrites the copy, so after a failure the picture loaded before
    // stays in use.
    if (!failed)
        std::memcpy(copy, picture, BOARD_OVERVIEW_BYTES);
    return failed ? -1 : 0;
}

static int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

void overview_click_board(int x, int y)
{
    // A hex size that is not set yet falls back to 2, which also keeps the divisions below from
    // dividing by zero.
    const int w = mini_hex_size_w > 0 ? mini_hex_size_w : 2, h = mini_hex_size_h > 0 ? mini_hex_size_h : 2;
    // Taking off 11 and 5 pixels puts the clicked point inside the new view instead of at its
    // corner: with w = 2, x = 51 gives column 20.
    int col = clamp((x - 11) / w, 0, gViewMaxLeftCol > 0 ? gViewMaxLeftCol : 0);
    int row = clamp((y - 5) / h, 0, gViewMaxTopRow > 0 ? gViewMaxTopRow : 0);
    // With 50 columns and 20 in view, column 30 would reach 50 and becomes 29.
    if (col + gViewCols >= ScenarioData.x_hex)
        col = ScenarioData.x_hex - gViewCols - 1;
    if (row + gViewRows >= ScenarioData.y_hex)
        row = ScenarioData.y_hex - gViewRows - 1;
    // A board smaller than the view makes the subtraction above negative.
    col = col < 0 ? 0 : col;
    row = row < 0 ? 0 : row;
    set_view_origin(col, row);
    request_map_redraw(1);
}

static void square(int col, int row, int colour)
{
    // Stopping at 98 keeps both pixels of the square inside the 100-pixel picture: column 60 would
    // give 120 and lands on 98.
    int x = clamp(2 * col, 0, 98), y = clamp(2 * row, 0, 98);
    for (int dy = 0; dy < 2; dy++)
        for (int dx = 0; dx < 2; dx++)
            gOverviewBuffer[(y + dy) * 640 + x + dx] = (uint8_t)colour;
}

// The picture with the units into the overview surface, then to the window.
static void paint_board_overview(HDC dc)
{
    if (!gOverviewBuffer)
        return;
    const uint8_t *copy = get_overview_picture_copy();
    // Copying the whole picture back wipes the squares of the last paint. Rows are 640 bytes apart
    // in the surface but 100 in the copy.
    for (int r = 0; r < BOARD_OVERVIEW_SIZE; r++)
        std::memcpy(gOverviewBuffer + r * 640, copy + r * BOARD_OVERVIEW_SIZE, BOARD_OVERVIEW_SIZE);
    for (int n = 0; n < NumOfUnitsOnBoard; n++) {
        const BoardUnitRecord &u = s_unit_data[n];
        // Here arrival_turn -1 means on the board; the hex-world table uses 0 for that, as on_map
        // shows.
        if (u.arrival_turn != -1 || u.move_allowance < 0 || u.arrx < 0 || !unit_is_visible_board(n))
            continue;
        square(u.arrx, u.arry, u.player ? 174 : 135);
    }
    // Drawn last so that no other unit's square covers the current unit.
    if (CurrentUnit >= 0 && CurrentUnit < NumOfUnitsOnBoard && s_unit_data[CurrentUnit].arrx >= 0)
        square(s_unit_data[CurrentUnit].arrx, s_unit_data[CurrentUnit].arry, 63);
    wing_bitblt(dc, 0, 0, BOARD_OVERVIEW_SIZE, BOARD_OVERVIEW_SIZE, gOverviewDC, 0, 0);
    int c1 = clamp(gViewLeftCol + gViewCols, 0, ScenarioData.x_hex), r1 = clamp(gViewTopRow + gViewRows, 0, ScenarioData.y_hex);
    // With left column 10 and 20 columns in view the frame runs from x 20 to 60. It goes to the
    // window only, so the next blit removes it.
    RECT frame = {2 * gViewLeftCol, 2 * gViewTopRow, 2 * c1, 2 * r1 - 4};
    if (frame.bottom > frame.top && frame.right > frame.left)
        FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

LRESULT CALLBACK overview_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        load_overview_picture();
        // The corner may be added only once; a window made again later uses the remembered screen
        // position as it is.
        if (!gBoardOverviewPlaced && TopLevelWindow) {
            POINT corner = {0, 0};
            ClientToScreen(TopLevelWindow, &corner);
            gBoardOverviewPlace.x += corner.x;
            gBoardOverviewPlace.y += corner.y;
            gBoardOverviewPlaced = 1;
        }
        SetWindowPos(window, nullptr, gBoardOverviewPlace.x, gBoardOverviewPlace.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint run even while shutting down, because without them the update
        // region stays and WM_PAINT keeps coming.
        HDC dc = BeginPaint(window, &ps);
        if (!ShuttingDown)
            paint_board_overview(dc);
        EndPaint(window, &ps);
        if (TopLevelWindow && IsWindowEnabled(TopLevelWindow) && GetActiveWindow() == window)
            SetActiveWindow(TopLevelWindow);
        return 0;
    }
    // The side and turn sent with a mark are not used here; either message just repaints.
    case UM_REDRAW:
    case UM_OVERVIEW_MARK:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        gClickX = short(LOWORD(lparam));
        gClickY = short(HIWORD(lparam));
        overview_click_board(gClickX, gClickY);
        return 0;
    default:
        return overview_shared_message(window, message, wparam, lparam, &gBoardOverviewPlace);
    }
}
