// Program-wide handles, flags and hooks.
#include "shell/program_state.h"

// Null like every handle here until start-up code fills it; gSecondsHook below is null too, so
// test it before calling.
HINSTANCE GlobalInst;
HMENU GameMenu;
HMENU EditorMenu;
HACCEL AcceleratorTable;
HWND hModeless;
HWND hwndTerrainTool;

int AppActive;
int EdgeScrollCode;
char InternalRevision[6];
int game_in_progress;
char gSaveGameName[260];

int MenuBarShown = 1;
int gMenuBarSpace;
int RestoreMenuBar;

time_t TurnStartTime;
SecondsHook gSecondsHook;
