// The top-level window: its procedure, painting and the menu bar.
#pragma once
#include <windows.h>

extern int MenuBarShown;
extern int gMenuBarSpace;        // 0 hidden, minus the menu height shown
extern int RestoreMenuBar;
extern char gSaveGameName[260];
extern HWND hwndTerrainTool;     // the editor's terrain tool window
extern int OverviewShown;        // the overview window is shown
extern int TimesDefendedMarkers; // the times-defended markers are drawn
extern int CentreRequested;      // set around a centring the menu asks for
extern int ButtonBar1Press;      // the button a simulated bar-1 click presses
extern int BlackScreenPending;   // the next main-screen redraw starts black
extern int game_in_progress;

LRESULT CALLBACK main_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
int main_menu_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// mode 0 toggles, 1 shows, -1 hides, -2 only recomputes gMenuBarSpace.
void set_menu_bar(int draw, int mode);
int is_menu_bar_shown();
void redraw_main_screen(int relayout);
// The map window's height and the panels' rows follow the menu bar.
void shift_panels_for_menu();
void move_panel_window(HWND window, int id, int dy);
void refresh_panel_windows();
void paint_main_window(HWND window, HDC dc, const RECT *paint);
INT_PTR CALLBACK about_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
