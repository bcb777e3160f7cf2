// The state of the battle screen that the layers below the screens read and
// set: the map view's origin and zoom, the cursor shapes of the screens, and
// the handles of the phase windows with their look-up in the window table.
#pragma once
#include <windows.h>

#include "shell/tile_geometry.h"

// The map view's scroll origin: the first visible hex column and row.
extern int gViewLeftCol;
extern int gViewTopRow;

// 1 while the map is shown at half size.
extern int gHalfZoom;
// The hex-tile geometry of the half-size view.
extern TileInfo half_tile_info;

constexpr int HALF_VIEW_COLS = 24;
constexpr int HALF_VIEW_ROWS = 12;

// Visible columns and rows at the current zoom.
int view_cols();
int view_rows();
// Makes (column, row) the top-left hex and sets the pixel scroll from it.
void set_view_origin(int column, int row);
// 1 when the hex lies inside the view clear of its edges.
int hex_well_inside_view(int hex);

// Cursor shape id of cursor mode 7, and the load/save window's (mode 6).
extern int gScreenCursorShape;
extern int gLoadSaveCursorShape;

// The phase windows (window ids in the comments).
extern HWND hwndOverview;       // 104
extern HWND hwndCommandTent;    // 115
extern HWND hwndUnit1;          // 116
extern HWND hwndUnit2;          // 117
extern HWND hwndGameIntro;      // 122
extern HWND hwndGeneric;        // 123
extern HWND hwndTitle;          // 124
extern HWND hwndBattleSelect;   // 125
extern HWND hwndScenarioDesc;   // 126
extern HWND hwndLoadSave;       // 127
extern HWND hwndButtonBar1;     // 838
extern HWND hwndButtonBar2;     // 839
extern HWND hwndMessage;        // 840, the message bar (null while it does not exist)
extern HWND hwndTurnDisplay;    // 841
extern HWND hwndClosingScreen;  // 848

// The handle variable of a window id, or null for an id without one.
HWND *ui_window_handle_variable(int id);
// The entry index of an id in the current phase's window table, -1 when none.
int find_ui_window(int id);
