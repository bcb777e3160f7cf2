// The program's spine: start-up in its fixed order, the main loop with its
// idle step and edge scrolling, the two timers of the top-level window, the
// waits, the display mode switch and the one-time shutdown.
#pragma once
#include <ctime>
#include <windows.h>

#include "TOLV/tolv_services.h"
#include "shell/program_state.h"
#include "shell/waits.h"

// ---- Program-wide handles and flags ------------------------------------
// The ones the layers below read are in shell/program_state.h.
extern int ScreenWidth;
extern int ScreenHeight;
extern int GameScreenWidth;
extern int GameScreenHeight;
extern DEVMODEA GameDisplayMode;
extern DEVMODEA SavedDisplayMode;
extern int PaletteTickCount;

#define TOP_LEVEL_CLASS "Tarnwick II"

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
// Runs until the quit message; returns its code. main_idle_step,
// detect_edge_scroll and scroll_map_by_edge_code are in TOLV/tolv_services.h.
int run_main_loop();
// The edge-scroll code for a cursor at (x, y) on a screen of w by h while
// the program is active or not, in the given phase: 0 for none.
int edge_scroll_code(int x, int y, int w, int h, int active, int phase);

// ---- Timers ------------------------------------------------------------
void timer_orders_tick();
void timer_turn_clock_tick();

// ---- Display mode ------------------------------------------------------
void switch_display_mode();
void restore_display_mode();

// ---- Shutdown (shutdown_program is in TOLV/tolv_services.h) -------------
void shutdown_modules();
