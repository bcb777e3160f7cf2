// The forced cursor mode; the refresh itself lives with the cursor.
#include "shell/mouse_cursor_mode.h"

int gMouseCursorMode = MOUSE_MODE_BY_AREA;
