// The software cursor (the game draws its own) and the mouse areas.
#pragma once
#include <cstdint>
#include <windows.h>

struct SpriteDesc;

extern int gMouseX, gMouseY;        // the cursor's position
extern int gMouseCursorOn;
extern SpriteDesc *gMouseCursorSprites;

// Cursor off, position (320, 220).
void reset_cursor_state();
void load_mouse_cursors();
void SetupMouseShape(int sprite, SpriteDesc *table);
void show_mouse_cursor();
void hide_mouse_cursor();
void update_mouse_cursor(HWND window, uint8_t *buffer);
