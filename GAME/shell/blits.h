// Copies from the back buffer to the window, and the unclipped rectangle
// operations of the video layer.
#pragma once
#include <cstdint>

#include <windows.h>

void blit_screen();
// w by h pixels at (sx, sy) of the screen surface to (x, y) of the window.
void blit_screen_rect(int x, int y, int w, int h, int sx, int sy);
void blit_screen_to_dc(HDC dc, int x, int y, int w, int h, int sx, int sy);
void wing_bitblt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy);
void wing_stretchblt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy,
                     int sw, int sh);

// Corners inclusive; rows from 440 on are neither copied nor shown.
// Returns 1 when picture is null, else 0.
int copy_rect_to_screen(const uint8_t *picture, int left, int top, int right, int bottom);
// A packed block (w bytes a row) into the screen surface at (x, y); rows
// from 440 on are not written. Returns 1 when block is null, else 0.
int restore_block_to_screen(const uint8_t *block, int w, int h, int x, int y);
// The w by h rectangle at (x, y) of a 640-wide picture into a packed block.
void grab_rect(int x, uint8_t *block, const uint8_t *picture, int y, int w, int h);
// The same into a new malloc'd block of w * h bytes (caller frees), or null.
uint8_t *grab_rect_alloc(const uint8_t *picture, int x, int y, int w, int h);
void fill_rect_pitch(uint8_t *buffer, int pitch, int ignored, int x, int y, int w, int h,
                     int colour);
