// Least form until the software cursor is drawn: the mode is kept, and a
// refresh has nothing to redraw.
#include "shell/mouse_cursor_mode.h"

int gMouseCursorMode = MOUSE_MODE_BY_AREA;

void refresh_mouse_cursor() {}
