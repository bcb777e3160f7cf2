// The game's three off-screen surfaces.
#include "shell/surfaces.h"

#include <cstring>

#include "platform/wing/wing.h"
#include "shell/errors.h"
#include "shell/palette.h"

// Owns the WinG bitmaps the game draws into, each with a device context, a pointer to its pixels
// and the bitmap the context held before. create_game_surfaces makes them through make_surface,
// and release_game_surfaces takes them down. The previous bitmap is kept because
// delete_wing_surface has to select it back before it deletes the surface, and wing_surface_pixels
// borrows it to learn which bitmap is selected.
uint8_t *gScreenBuffer;
HDC gScreenDC;
HBITMAP gScreenPrevBitmap;
uint8_t *gPopupBuffer;
HDC gPopupDC;
HBITMAP gPopupPrevBitmap;
uint8_t *gOverviewBuffer;
HDC gOverviewDC;
HBITMAP gOverviewPrevBitmap;
HDC TopLevelDC;

// Affects row_offset only; the surfaces keep the size they were made with.
static int s_row_pitch = SCREEN_WIDTH;

int row_offset(int y)
{
    return y * s_row_pitch;
}

int set_row_pitch(int pitch)
{
    int old = s_row_pitch;
    s_row_pitch = pitch;
    return old;
}

// report: whether failures are reported as assertions.
static HDC make_surface(int width, int height, HBITMAP *prev_bitmap, bool report)
{
    WinGBitmapInfo info;
    std::memset(&info, 0, sizeof info);
    if (!WinGRecommendDIBFormat(reinterpret_cast<BITMAPINFO *>(&info))) {
        if (report)
            assert_failed(0, "\"Unable to create optimal bitmap\" == NULL", __FILE_NAME__,
                          __LINE__);
        return nullptr;
    }
    // Always top-down, whatever the recommended format says.
    info.header.biWidth = width;
    // A negative height makes the bitmap top-down, so the first byte is the top left pixel and
    // rows run downwards in memory.
    info.header.biHeight = -height;
    // The colours are copied at this moment, so gDibColorTable must be filled before a surface is
    // made.
    std::memcpy(info.colors, gDibColorTable, sizeof info.colors);

    HDC dc = WinGCreateDC();
    if (!dc)
        return nullptr;
    HBITMAP bitmap = WinGCreateBitmap(dc, reinterpret_cast<BITMAPINFO *>(&info), nullptr);
    if (!bitmap) {
        DeleteDC(dc);
        if (report)
            assert_failed(0, "\"Unable to create wingdc\" == NULL", __FILE_NAME__, __LINE__);
        return nullptr;
    }
    HBITMAP prev = static_cast<HBITMAP>(SelectObject(dc, bitmap));
    if (prev_bitmap)
        *prev_bitmap = prev;
    return dc;
}

HDC create_wing_surface(int width, int height, HBITMAP *prev_bitmap)
{
    return make_surface(width, height, prev_bitmap, true);
}

HDC create_overview_surface(int width, int height)
{
    return make_surface(width, height, &gOverviewPrevBitmap, false);
}

void delete_wing_surface(HDC dc, HBITMAP prev_bitmap)
{
    if (!dc || !prev_bitmap)
        return;
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // in first.
    HGDIOBJ surface = SelectObject(dc, prev_bitmap);
    if (surface)
        DeleteObject(surface);
    DeleteDC(dc);
}

uint8_t *wing_surface_pixels(HDC dc, HBITMAP prev_bitmap)
{
    if (!dc || !prev_bitmap)
        return nullptr;
    // SelectObject hands back the bitmap it replaces, so a swap and a swap back yield the
    // surface's handle and leave the context as it was.
    HBITMAP surface = static_cast<HBITMAP>(SelectObject(dc, prev_bitmap));
    SelectObject(dc, surface);
    return static_cast<uint8_t *>(WinGGetDIBPointer(surface, nullptr));
}

int create_game_surfaces(HWND window)
{
    TopLevelDC = GetDC(window);

    gScreenDC = create_wing_surface(SCREEN_WIDTH, SCREEN_HEIGHT, &gScreenPrevBitmap);
    gScreenBuffer = wing_surface_pixels(gScreenDC, gScreenPrevBitmap);
    if (gScreenBuffer)
        std::memset(gScreenBuffer, 0, SCREEN_BYTES);

    gPopupDC = create_wing_surface(SCREEN_WIDTH, SCREEN_HEIGHT, &gPopupPrevBitmap);
    gPopupBuffer = wing_surface_pixels(gPopupDC, gPopupPrevBitmap);
    if (gPopupBuffer)
        std::memset(gPopupBuffer, 10, SCREEN_BYTES);

    gOverviewDC = create_overview_surface(SCREEN_WIDTH, SCREEN_HEIGHT);
    gOverviewBuffer = wing_surface_pixels(gOverviewDC, gOverviewPrevBitmap);

    // A failed surface shows up as a null buffer, because wing_surface_pixels returns null for a
    // null context. Surfaces that were made stay in the globals for release_game_surfaces.
    return (gScreenBuffer && gPopupBuffer && gOverviewBuffer) ? 0 : 1;
}

void release_game_surfaces(HWND window)
{
    delete_wing_surface(gOverviewDC, gOverviewPrevBitmap);
    delete_wing_surface(gScreenDC, gScreenPrevBitmap);
    delete_wing_surface(gPopupDC, gPopupPrevBitmap);
    // Clearing the globals once the handles are used makes a repeated release skip the surfaces.
    gOverviewDC = gScreenDC = gPopupDC = nullptr;
    gOverviewPrevBitmap = gScreenPrevBitmap = gPopupPrevBitmap = nullptr;
    gOverviewBuffer = gScreenBuffer = gPopupBuffer = nullptr;
    delete_game_palette();
    if (TopLevelDC) {
        ReleaseDC(window, TopLevelDC);
        TopLevelDC = nullptr;
    }
}
