// Program-wide handles, flags and hooks: set by the start-up, the main loop
// and the top-level window, read by every layer.
#pragma once
#include <ctime>
#include <windows.h>

// ---- Handles -----------------------------------------------------------
extern HINSTANCE GlobalInst;
extern HMENU GameMenu;               // menu 102
extern HMENU EditorMenu;             // menu 103
extern HACCEL AcceleratorTable;      // table 107
extern HWND hModeless;               // the modeless dialog the loop feeds
extern HWND hwndTerrainTool;         // the editor's terrain tool window

// ---- Flags -------------------------------------------------------------
extern int AppActive;
extern int EdgeScrollCode;           // 0 none, 1..8 (see edge_scroll_code)
extern char InternalRevision[6];
extern int game_in_progress;
extern char gSaveGameName[260];

// ---- Menu bar ----------------------------------------------------------
extern int MenuBarShown;
extern int gMenuBarSpace;            // 0 hidden, minus the menu height shown
extern int RestoreMenuBar;

// ---- Timers of the top-level window and the turn clock -----------------
constexpr int TIMER_ORDERS = 1;      // 100 ms: orders and palette cycling
constexpr int TIMER_TURN_CLOCK = 17; // 500 ms: the turn time limit
extern time_t TurnStartTime;         // start of the half-turn under a time limit
// Test seam for the turn clock: the current time in seconds.
typedef time_t (*SecondsHook)();
extern SecondsHook gSecondsHook;
