// The command tent (phase 978) and the command map (phase 981), both on
// window 115.
#pragma once
#include <cstdint>
#include <windows.h>

#include "shell/ui_controls.h"

extern UiControl *gTentControls;
// The message bar's background cut from the tent picture while the tent
// is open (null: absent).
extern uint8_t *gTentMessageBarCell;
constexpr int TENT_BAR_X = 197, TENT_BAR_Y = 439, TENT_BAR_W = 252, TENT_BAR_H = 19;

// The command of a tent hot spot (101 to 105).
void tent_command(int command);
// The marker index of a board unit type and side.
int command_map_marker(int unit_type, int side);
// Draws the board units' markers into buffer (nothing without rows).
void draw_command_map_markers(uint8_t *buffer);

LRESULT CALLBACK command_tent_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK command_map_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK command_tent_wnd_proc(HWND, UINT, WPARAM, LPARAM);
