// Least form of the software cursor: it keeps its position and on/off
// state and draws nothing.
#include "shell/mouse.h"

int gMouseX = 320, gMouseY = 220;
int gMouseCursorOn;
SpriteDesc *gMouseCursorSprites;

void reset_cursor_state()
{
    gMouseCursorOn = 0;
    gMouseX = 320;
    gMouseY = 220;
}

void load_mouse_cursors() {}
void SetupMouseShape(int, SpriteDesc *) {}

void show_mouse_cursor()
{
    gMouseCursorOn = 1;
}

void hide_mouse_cursor()
{
    gMouseCursorOn = 0;
}

void update_mouse_cursor(HWND, uint8_t *) {}
