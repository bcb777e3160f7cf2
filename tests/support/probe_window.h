// What the probes that show the game in a real window share: the window and
// its procedure, the message pump, the answers to the standard boxes, and the
// map window's point of a hex. Each probe keeps its own steps and checks.
#pragma once

#include <windows.h>

// A line on the output, flushed at once: the test script reads it as it
// comes.
void say(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The standard boxes' answer: prints "box: <caption>: <text>" and goes on
// (Ignore for abort/retry/ignore, OK for a notice, Yes for a question).
int probe_box_answer(const char *text, const char *caption, unsigned style);

// A game box's text on one line: "game box: <header>: <text>".
void say_game_box(const char *header, const char *text);

// Called by pump() between its messages (the order ring, for probes that
// give orders); nothing when null.
extern void (*gProbeIdle)();
// The exit code of the probe when its window is closed during pump().
extern int gProbeExitCode;

// Dispatches the thread's messages (and the modeless dialog's) for ms
// milliseconds; ends the program when the window is closed.
void pump(int ms);

// The probe window's procedure: paints from the back buffer; closing it
// ends pump().
LRESULT CALLBACK probe_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The probe's own 640 by 480 pop-up at (x, y) as the game's top-level
// window, with the game's surfaces; null (and a line on stderr) when either
// fails.
HWND open_probe_window(const char *class_name, const char *title, int x = 200, int y = 100);

// For the demo programs that a script photographs: the window's client
// place on the screen, "<x> <y> <width> <height>", written to a file ...
void write_window_place(const char *path, HWND window);
// ... and the messages dispatched until the script makes the quit file (a
// minute at the most).
void pump_until_file(const char *path);

// The start every battle-screen probe makes: the box answer, the game
// folder, no sound, the modules, the probe window and the application. 0
// when the window or its surfaces fail.
int start_probe_game(const char *class_name, const char *title, const char *game_path);

// The map sheet's palette, the full-size tile geometry, no menu bar, and
// the game's tables.
void load_probe_screen();

// The map window's client point of a hex's centre at the current zoom.
POINT map_hex_point(int column, int row);

// The map view and the battle screen's panels drawn again and shown.
void refresh_battle_windows();
