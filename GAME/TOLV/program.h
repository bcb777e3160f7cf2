// The program's spine: start-up in its fixed order, the main loop with its
// idle step and edge scrolling, the two timers of the top-level window, the
// waits, the display mode switch and the one-time shutdown.
#pragma once
#include <ctime>
#include <windows.h>

// ---- Program-wide handles and flags ------------------------------------
extern HINSTANCE GlobalInst;
extern HMENU GameMenu;               // menu 102
extern HMENU EditorMenu;             // menu 103
extern HACCEL AcceleratorTable;      // table 107
extern HWND hModeless;               // the modeless dialog the loop feeds
extern int AppActive;
extern int EdgeScrollCode;           // 0 none, 1..8 (see edge_scroll_code)
extern int ScreenWidth;
extern int ScreenHeight;
extern int GameScreenWidth;
extern int GameScreenHeight;
extern char InternalRevision[6];
extern DEVMODEA GameDisplayMode;
extern DEVMODEA SavedDisplayMode;
extern time_t TurnStartTime;         // start of the half-turn under a time limit
extern int PaletteTickCount;

#define TOP_LEVEL_CLASS "Tarnwick II"
constexpr int TIMER_ORDERS = 1;      // 100 ms: orders and palette cycling
constexpr int TIMER_TURN_CLOCK = 17; // 500 ms: the turn time limit

// ---- Start-up ----------------------------------------------------------
void set_internal_revision();
void pre_init_game();
void init_modules();
int init_instance(HINSTANCE instance, HINSTANCE previous, int show, const char *command_line);
void init_application();
void load_interface_graphics();
void register_window_classes();
// 1 to go on, 0 when the display shows fewer than 256 colours.
int check_colour_depth(HINSTANCE instance);
// The top-level window of a running copy, or 0.
HWND is_already_running();
INT_PTR CALLBACK splash_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Main loop ---------------------------------------------------------
// Runs until the quit message; returns its code.
int run_main_loop();
// One idle step; with no_link_poll 1 the modem poll is left out.
void main_idle_step(int no_link_poll);
// The edge-scroll code for a cursor at (x, y) on a screen of w by h while
// the program is active or not, in the given phase: 0 for none.
int edge_scroll_code(int x, int y, int w, int h, int active, int phase);
void detect_edge_scroll();
void scroll_map_by_edge_code(int code);

// ---- Timers ------------------------------------------------------------
void timer_orders_tick();
void timer_turn_clock_tick();
// Test seam for the turn clock: the current time in seconds.
typedef time_t (*SecondsHook)();
extern SecondsHook gSecondsHook;

// ---- Waits (no messages are read) --------------------------------------
void busy_wait_ms(int ms);
void sleep_ms(int ms);
// Test seam: the millisecond tick busy_wait_ms reads.
typedef DWORD (*TickHook)();
extern TickHook gTickHook;

// ---- Display mode ------------------------------------------------------
void switch_display_mode();
void restore_display_mode();

// ---- Shutdown ----------------------------------------------------------
void shutdown_program();
void shutdown_modules();
