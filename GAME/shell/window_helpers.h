// Window placement, button-press animation, screen blanking and input
// flushing.
#pragma once
#include <cstdint>
#include <windows.h>

struct FontRecord;
struct SpriteDesc;

// Centres the window on the reference window (or the screen when null),
// keeping it on the screen; only the position changes.
void center_window(HWND window, HWND reference);
// corner 1-4: top-left, top-right, bottom-left, bottom-right of the
// reference (or screen); another corner takes the horizontal and vertical
// choices (-1 right or bottom, else left or top); corner 0 centres instead
// when (horizontal and value1 are both not -1) or (vertical and value2 are).
void place_window(HWND window, HWND reference, int corner, int horizontal, int vertical,
                  int value1, int value2);
// Copies the window's rectangle from the screen buffer to the top-level
// window at the window's place and validates the window.
void repaint_window_from_buffer(HWND window);
// The same copy, leaving any pending repaint of the window to come.
void blit_window_from_buffer(HWND window);
// Draws the text into buffer at the window's top-left corner (top-level
// client coordinates) plus (dx, dy); colour below 0 draws the glyphs' own
// colours.
void draw_text_at_window(HWND window, const char *text, FontRecord *font, uint8_t *buffer,
                         int colour, int dx, int dy);
// 1 or 2: which of the two background-picture buffers is current.
void set_active_screen_buffer(int which);
// Blacks out the picture colours 10-245 and clears and shows the screen.
void black_screen(HWND window);
// The press of a button picture over click area area_id (x, y and
// area_index are -1); a sprite below 0 is not drawn; 60 ms pass after each
// picture, with the click sound (none for area 855).
void animate_button_press(int down_sprite, int up_sprite, SpriteDesc *sprites, int x, int y,
                          int area_id, int area_index);
// Drop up to 51 pending keyboard or mouse messages.
void flush_key_messages();
void flush_mouse_messages();
