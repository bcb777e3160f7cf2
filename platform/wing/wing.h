// Our own small off-screen surface layer: 8-bit, top-down device-independent
// bitmaps selected into memory DCs, copied one to one (or stretched) to a
// window DC. Only the calls the game makes are here.
#pragma once
#include <windows.h>

// A bitmap header followed by a full 256-entry colour table.
struct WinGBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// Fills the header with the format we draw in: 8 bits a pixel, uncompressed,
// top-down, 256 colours. Returns FALSE when info is null.
BOOL WinGRecommendDIBFormat(BITMAPINFO *info);

// A memory DC compatible with the display, or 0.
HDC WinGCreateDC();

// An 8-bit DIB section of the given format (rows padded to 4 bytes, so a
// 640-wide bitmap has a pitch of 640); its pixels go through bits when not
// null. Returns 0 on failure.
HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO *info, void **bits);

// The pixels of a bitmap made by WinGCreateBitmap; fills info's header when
// info is not null. Null for any other handle.
void *WinGGetDIBPointer(HBITMAP bitmap, BITMAPINFO *info);

// Sets colour-table entries of the bitmap selected into dc; returns the count
// set.
UINT WinGSetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD *colors);

// One-to-one copy of a w by h rectangle.
BOOL WinGBitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy);

// Scaled copy of sw by sh source pixels to w by h destination pixels.
BOOL WinGStretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy,
                    int sw, int sh);

// Non-zero when the display translates colours through a system palette
// (a palette-based 256-colour mode); zero on a true-colour display, where
// colour-table changes show only after the next copy to the window.
int wing_display_is_palette_based();
