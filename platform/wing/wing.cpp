// Off-screen 8-bit surfaces over GDI DIB sections.
#include "platform/wing/wing.h"

#include <cstring>

BOOL WinGRecommendDIBFormat(BITMAPINFO *info)
{
    if (!info)
        return FALSE;
    BITMAPINFOHEADER &h = info->bmiHeader;
    // Clears the header alone; a colour table behind it keeps its contents.
    std::memset(&h, 0, sizeof h);
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = 640;
    h.biHeight = -1;   // negative: rows top-down
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    h.biClrUsed = 256;
    return TRUE;
}

HDC WinGCreateDC()
{
    // A new memory DC holds a 1 by 1 monochrome bitmap, so select a real bitmap before drawing.
    // The caller frees the DC with DeleteDC.
    return CreateCompatibleDC(nullptr);
}

HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO *info, void **bits)
{
    if (!dc || !info || info->bmiHeader.biBitCount != 8)
        return nullptr;
    void *pixels = nullptr;
    // GDI allocates the pixels along with the bitmap, so they stay valid only until the caller
    // deletes it.
    HBITMAP bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap)
        return nullptr;
    if (bits)
        *bits = pixels;
    return bitmap;
}

void *WinGGetDIBPointer(HBITMAP bitmap, BITMAPINFO *info)
{
    DIBSECTION section;
    // GetObject fills a whole DIBSECTION only for a DIB section; an ordinary bitmap yields the
    // smaller BITMAP size and is turned away here.
    if (!bitmap || GetObject(bitmap, sizeof section, &section) != sizeof section)
        return nullptr;
    if (info)
        info->bmiHeader = section.dsBmih;
    return section.dsBm.bmBits;
}

UINT WinGSetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD *colors)
{
    if (!dc || !colors || count == 0)
        return 0;
    return SetDIBColorTable(dc, first, count, colors);
}

BOOL WinGBitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy)
{
    return BitBlt(dest, x, y, w, h, src, sx, sy, SRCCOPY);
}

BOOL WinGStretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy,
                    int sw, int sh)
{
    // Drops surplus rows and columns instead of combining their pixels, which would mix palette
    // indices. The mode stays set on dest afterwards.
    SetStretchBltMode(dest, COLORONCOLOR);
    return StretchBlt(dest, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
}

int wing_display_is_palette_based()
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return 0;
    int palette_based = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    ReleaseDC(nullptr, screen);
    return palette_based;
}
