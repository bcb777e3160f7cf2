// The battle screen's state below the screens: view origin and zoom, cursor
// shapes, the phase windows' handles.
#include "shell/view_state.h"

#include "shell/game_state.h"
#include "shell/phases.h"

// Keeps the map view's origin and zoom, turns that origin into a pixel scroll, and resolves window
// ids to handle variables or table entries. The zoom flag selects both the view size and the hex
// spacing, so after a change of gHalfZoom set_view_origin must run again for the pixel scroll to
// match.
int gViewLeftCol;
int gViewTopRow;

int gHalfZoom;
TileInfo half_tile_info = {35, 30, 24, 12, 27, 15, 8, 15};

int view_cols()
{
    return gHalfZoom ? HALF_VIEW_COLS : gViewCols;
}

int view_rows()
{
    return gHalfZoom ? HALF_VIEW_ROWS : gViewRows;
}

void set_view_origin(int column, int row)
{
    // 27 and 15 repeat the fifth and sixth values of half_tile_info and must change with them.
    int xs = gHalfZoom ? 27 : tile_info.x_stagger;
    int ys = gHalfZoom ? 15 : tile_info.y_stagger;
    gViewLeftCol = column;
    gViewTopRow = row;
    gScrollPixelX = column * xs - gMapViewX;
    // A row is two y staggers high: at half zoom row 4 gives 2 * 4 * 15 = 120, less gMapViewY.
    gScrollPixelY = 2 * row * ys - gMapViewY;
}

int hex_well_inside_view(int hex)
{
    int column = hex / 100, row = hex % 100;
    // Both bounds are exclusive here: at half zoom with left column 10, columns 12 to 32 pass. The
    // other mode includes its bounds and ignores the zoom.
    if (HexWorldMode)
        return column > gViewLeftCol + 1 && column < gViewLeftCol + view_cols() - 1 &&
               row > gViewTopRow && row < gViewTopRow + view_rows() - 1;
    return column >= gViewLeftCol && column <= gViewLeftCol + gViewCols - 3 && row >= gViewTopRow &&
           row <= gViewTopRow + gViewRows - 5;
}

int gScreenCursorShape;
int gLoadSaveCursorShape;

HWND hwndOverview, hwndUnit1, hwndUnit2, hwndGeneric;
HWND hwndCommandTent, hwndGameIntro, hwndTitle, hwndBattleSelect, hwndScenarioDesc;
HWND hwndLoadSave, hwndButtonBar1, hwndButtonBar2, hwndMessage, hwndTurnDisplay, hwndClosingScreen;

// Returns the variable's address, so a caller can store a handle as well as read it, and must
// check for null first.
HWND *ui_window_handle_variable(int id)
{
    switch (id) {
    case 103: return &hwndMain;
    case 104: return &hwndOverview;
    case 115: return &hwndCommandTent;
    case 116: return &hwndUnit1;
    case 117: return &hwndUnit2;
    case 122: return &hwndGameIntro;
    case 123: return &hwndGeneric;
    case 124: return &hwndTitle;
    case 125: return &hwndBattleSelect;
    case 126: return &hwndScenarioDesc;
    case 127: return &hwndLoadSave;
    case 838: return &hwndButtonBar1;
    case 839: return &hwndButtonBar2;
    case 840: return &hwndMessage;
    case 841: return &hwndTurnDisplay;
    case 848: return &hwndClosingScreen;
    default: return nullptr;
    }
}

int find_ui_window(int id)
{
    for (int i = 0; i < NumOfUiWindows && i < MAX_NUM_UI_WINDOWS; i++)
        if (UiWindow[i].id == id)
            return i;
    return -1;
}
