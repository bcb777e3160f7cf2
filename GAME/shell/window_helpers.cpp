// Window placement, screen blanking and input flushing.
#include "shell/window_helpers.h"

#include <cstring>

#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/palette.h"
#include "shell/screen_buffers.h"
#include "shell/surfaces.h"

// The reference rectangle: the reference window's, or the screen's
// (0, 0)-(width - 1, height - 1).
static RECT reference_rect(HWND reference)
{
    RECT r;
    if (reference && GetWindowRect(reference, &r))
        return r;
    r.left = 0;
    r.top = 0;
    r.right = GetSystemMetrics(SM_CXSCREEN) - 1;
    r.bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
    return r;
}

// Moves the window to screen position (x, y), kept on the screen.
static void move_on_screen(HWND window, int x, int y, int w, int h)
{
    // The far limits are applied before 0, so a window larger than the screen keeps its top-left
    // corner visible: 800 wide on a 640 screen gives max_x -160, then x becomes 0.
    int max_x = GetSystemMetrics(SM_CXSCREEN) - w;
    int max_y = GetSystemMetrics(SM_CYSCREEN) - h;
    if (x > max_x) x = max_x;
    if (y > max_y) y = max_y;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    POINT p = {x, y};
    // A child window is placed in its parent's client coordinates.
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && GetParent(window))
        ScreenToClient(GetParent(window), &p);
    // The zero size is ignored because of SWP_NOSIZE; stacking order and activation stay as they
    // are too.
    SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's width and height and the rectangle it is placed in; false
// when the window has no rectangle.
static bool measure_window(HWND window, HWND reference, int *w, int *h, RECT *r)
{
    RECT own;
    if (!GetWindowRect(window, &own))
        return false;
    *w = own.right - own.left;
    *h = own.bottom - own.top;
    *r = reference_rect(reference);
    return true;
}

void center_window(HWND window, HWND reference)
{
    int w, h;
    RECT r;
    if (!measure_window(window, reference, &w, &h, &r))
        return;
    // On a 640 by 480 screen a 200 by 100 window goes to (639 - 200) / 2 = 219 and (479 - 100) / 2
    // = 189. A window larger than the reference gets a negative offset, which move_on_screen then
    // limits.
    move_on_screen(window, r.left + (r.right - r.left - w) / 2, r.top + (r.bottom - r.top - h) / 2,
                   w, h);
}

void place_window(HWND window, HWND reference, int corner, int horizontal, int vertical,
                  int value1, int value2)
{
    // Corner 0 with both choices at -1 does not centre; it falls through to the default case below
    // and lands bottom right.
    if (corner == 0 && ((horizontal != -1 && value1 != -1) || (vertical != -1 && value2 != -1))) {
        center_window(window, reference);
        return;
    }
    int w, h;
    RECT r;
    if (!measure_window(window, reference, &w, &h, &r))
        return;
    bool right, bottom;
    switch (corner) {
    case 1: right = false; bottom = false; break;
    case 2: right = true; bottom = false; break;
    case 3: right = false; bottom = true; break;
    case 4: right = true; bottom = true; break;
    default:
        right = horizontal == -1;
        bottom = vertical == -1;
        break;
    }
    move_on_screen(window, right ? r.right - w : r.left, bottom ? r.bottom - h : r.top, w, h);
}

// The window's top-left corner and size in top-level client coordinates.
static RECT place_in_top_level(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(window, &r);
    // The null source means screen coordinates, and the count of 2 converts the rectangle as its
    // two corner points.
    MapWindowPoints(nullptr, TopLevelWindow, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

void blit_window_from_buffer(HWND window)
{
    RECT r = place_in_top_level(window);
    // The same corner serves as source and destination, since the screen buffer and the top-level
    // client area share coordinates.
    blit_screen_to_dc(TopLevelDC, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left,
                      r.top);
}

void repaint_window_from_buffer(HWND window)
{
    blit_window_from_buffer(window);
    // Validating the whole window drops its pending update region, so no paint message follows for
    // the area just copied.
    ValidateRect(window, nullptr);
}

void draw_text_at_window(HWND window, const char *text, FontRecord *font, uint8_t *buffer,
                         int colour, int dx, int dy)
{
    // The position is read at the time of the call, so the window must already be in its final
    // place.
    RECT r = place_in_top_level(window);
    if (colour < 0)
        draw_text(text, font, buffer, r.left + dx, r.top + dy, nullptr, 0);
    else
        draw_text_colored(colour, text, font, buffer, r.left + dx, r.top + dy, nullptr, 0);
}

// Only the pointers are exchanged, no pixels are copied. After a valid call the background and the
// spare are the two different buffers; another value asserts and changes neither. The pointers are
// taken at the call, so it must be repeated if either buffer is allocated anew.
void set_active_screen_buffer(int which)
{
    if (which == 1) {
        gBackgroundPicture = gBackgroundBuffer1;
        gSpareScreenBuffer = gBackgroundBuffer2;
    } else if (which == 2) {
        gBackgroundPicture = gBackgroundBuffer2;
        gSpareScreenBuffer = gBackgroundBuffer1;
    } else {
        assert_failed(0, "40 < 1", __FILE_NAME__, __LINE__);
    }
}

void black_screen(HWND window)
{
    // The palette goes black before the buffer is cleared, so the picture colours are already dark
    // when blit_screen shows the empty buffer.
    set_palette_range(gBlackPalette, FIRST_PICTURE_COLOUR, NUM_PICTURE_COLOURS);
    // Without a window the palette is still set, but it is not selected into any device context
    // here.
    if (window) {
        HDC dc = GetDC(window);
        if (dc) {
            select_game_palette(dc);
            ReleaseDC(window, dc);
        }
    }
    if (gScreenBuffer)
        memset(gScreenBuffer, 0, SCREEN_BYTES);
    blit_screen();
}

static void flush_messages(UINT first, UINT last)
{
    MSG msg;
    // The limit keeps a steady stream of input from holding the loop. The null window covers all
    // windows of the calling thread, and removed messages are never dispatched.
    for (int i = 0; i < 51 && PeekMessageA(&msg, nullptr, first, last, PM_REMOVE); i++) {
    }
}

// The range also takes in key releases and character messages, so no half of a key press is left
// behind within the limit.
void flush_key_messages() { flush_messages(WM_KEYDOWN, WM_SYSDEADCHAR); }
// The range ends at the middle button's double click, so wheel messages stay queued.
void flush_mouse_messages() { flush_messages(WM_MOUSEMOVE, WM_MBUTTONDBLCLK); }
