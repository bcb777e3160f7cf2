// Copies from the screen surface to the window, and plain rectangle copies.
#include "shell/blits.h"

#include <cstdlib>
#include <cstring>

#include "platform/wing/wing.h"
#include "shell/palette.h"
#include "shell/surfaces.h"

// The video layer never writes or shows the rows under the map and panels.
constexpr int VIDEO_ROW_LIMIT = 440;

void blit_screen()
{
    blit_screen_rect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0);
}

void blit_screen_rect(int x, int y, int w, int h, int sx, int sy)
{
    blit_screen_to_dc(TopLevelDC, x, y, w, h, sx, sy);
}

void blit_screen_to_dc(HDC dc, int x, int y, int w, int h, int sx, int sy)
{
    if (!dc || !gScreenDC)
        return;
    // The palette must be in dc before the copy, because the copy's colours are shown through it.
    select_game_palette(dc);
    WinGBitBlt(dc, x, y, w, h, gScreenDC, sx, sy);
}

void wing_bitblt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy)
{
    WinGBitBlt(dest, x, y, w, h, src, sx, sy);
}

void wing_stretchblt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                     int sh)
{
    WinGStretchBlt(dest, x, y, w, h, src, sx, sy, sw, sh);
}

int copy_rect_to_screen(const uint8_t *picture, int left, int top, int right, int bottom)
{
    if (!picture)
        return 1;
    // Right and bottom are the last column and row copied, hence the - 1. A bottom of 479 becomes
    // 439; left and top are not limited and must not be negative.
    if (right > SCREEN_WIDTH - 1)
        right = SCREEN_WIDTH - 1;
    if (bottom > VIDEO_ROW_LIMIT - 1)
        bottom = VIDEO_ROW_LIMIT - 1;
    int w = right - left + 1;
    int h = bottom - top + 1;
    // A rectangle emptied by the limits is no error: with top 450 and bottom cut to 439, h is -10
    // and nothing is copied.
    if (w <= 0 || h <= 0 || !gScreenBuffer)
        return 0;
    for (int row = 0; row < h; row++) {
        // The picture is laid out like the screen, so one offset serves both: the pixel at column
        // 5 of row 2 is at 2 * 640 + 5 = 1285.
        int offset = (top + row) * SCREEN_WIDTH + left;
        std::memcpy(gScreenBuffer + offset, picture + offset, w);
    }
    blit_screen_rect(left, top, w, h, left, top);
    return 0;
}

int restore_block_to_screen(const uint8_t *block, int w, int h, int x, int y)
{
    if (!block)
        return 1;
    if (!gScreenBuffer)
        return 0;
    // Only the bottom is clipped. The caller keeps x and y from being negative and x + w within
    // the row, and shows the result itself, as nothing is copied to the window here.
    for (int row = 0; row < h && y + row < VIDEO_ROW_LIMIT; row++)
        std::memcpy(gScreenBuffer + (y + row) * SCREEN_WIDTH + x, block + row * w, w);
    return 0;
}

void grab_rect(int x, uint8_t *block, const uint8_t *picture, int y, int w, int h)
{
    for (int row = 0; row < h; row++)
        std::memcpy(block + row * w, picture + (y + row) * SCREEN_WIDTH + x, w);
}

uint8_t *grab_rect_alloc(const uint8_t *picture, int x, int y, int w, int h)
{
    // malloc(0) may return null, which the caller would take for lack of memory, so an empty
    // rectangle still asks for one byte.
    uint8_t *block = static_cast<uint8_t *>(std::malloc(w * h > 0 ? w * h : 1));
    if (block)
        grab_rect(x, block, picture, y, w, h);
    return block;
}

void fill_rect_pitch(uint8_t *buffer, int pitch, int ignored, int x, int y, int w, int h,
                     int colour)
{
    (void)ignored;
    // A negative w would turn into a huge size in memset; a negative h needs no test, since the
    // loop does not start.
    if (!buffer || w <= 0)
        return;
    for (int row = 0; row < h; row++)
        std::memset(buffer + (y + row) * pitch + x, colour, w);
}
