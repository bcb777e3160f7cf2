// The forced cursor mode of the software cursor and its refresh.
#pragma once

constexpr int MOUSE_MODE_BY_AREA = 0;
constexpr int MOUSE_MODE_ARROW = 1;
constexpr int MOUSE_MODE_2 = 2;         // shape 13
constexpr int MOUSE_MODE_3 = 3;         // shape 16
constexpr int MOUSE_MODE_WAIT = 4;      // shape 14
constexpr int MOUSE_MODE_CHAT = 5;      // shape 15
constexpr int MOUSE_MODE_LOAD_SAVE = 6; // the load/save window's shape
constexpr int MOUSE_MODE_SCREEN = 7;    // gScreenCursorShape
constexpr int MOUSE_MODE_ARROW_99 = 99;

extern int gMouseCursorMode;
// Redraws the software cursor in the window it was last in.
void refresh_mouse_cursor();
