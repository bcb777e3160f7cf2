// The forced cursor mode of the software cursor and its refresh.
#pragma once

constexpr int MOUSE_MODE_BY_AREA = 0;
constexpr int MOUSE_MODE_ARROW = 1;
constexpr int MOUSE_MODE_WAIT = 4;
constexpr int MOUSE_MODE_CHAT = 5;

extern int gMouseCursorMode;
// Redraws the software cursor in the window it was last in.
void refresh_mouse_cursor();
