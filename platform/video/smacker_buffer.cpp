// The clip buffer: an 8-bit DIB section with the clip's colours, blitted
// to its window.
#include "platform/video/smacker.h"

#include <cstdlib>
#include <cstring>

// Keeps a picture whose pixels are written directly in memory and shown with GDI. Opening creates
// a memory DC with a DIB section selected into it; smk_buffer_pixels hands out the bytes, the
// colour table gives them their colours, and smk_buffer_blit copies a part to the window. The
// colours array is a lasting copy of the table, so it can be applied again or read for colour
// matching.
struct SmkBuffer {
    HWND window;
    int width, height;
    HDC dc;
    HBITMAP bitmap, previous;
    uint8_t *pixels;
    RGBQUAD colours[256];
};

SmkBuffer *smk_buffer_open(HWND window, int width, int height)
{
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        return nullptr;
    SmkBuffer *b = static_cast<SmkBuffer *>(calloc(1, sizeof(SmkBuffer)));
    if (!b)
        return nullptr;
    b->window = window;
    b->width = width;
    b->height = height;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A negative height makes row 0 the top one, matching the clip's rows.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 256;
    void *bits = nullptr;
    b->dc = CreateCompatibleDC(nullptr);
    b->bitmap = CreateDIBSection(b->dc, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, &bits,
                                 nullptr, 0);
    if (!b->dc || !b->bitmap || !bits) {
        if (b->bitmap)
            DeleteObject(b->bitmap);
        if (b->dc)
            DeleteDC(b->dc);
        free(b);
        return nullptr;
    }
    b->previous = (HBITMAP)SelectObject(b->dc, b->bitmap);
    b->pixels = static_cast<uint8_t *>(bits);
    // DIB rows are padded to 4 bytes.
    memset(b->pixels, 0, (size_t)((width + 3) & ~3) * height);
    return b;
}

void smk_buffer_close(SmkBuffer *b)
{
    if (!b)
        return;
    // GDI does not delete a bitmap that is still selected into a DC, so the previous one goes back
    // in first.
    SelectObject(b->dc, b->previous);
    DeleteObject(b->bitmap);
    DeleteDC(b->dc);
    free(b);
}

static int pitch(const SmkBuffer *b)
{
    return (b->width + 3) & ~3;
}

void smk_buffer_new_palette(SmkBuffer *b, const SmkClip *clip)
{
    const uint8_t *p = smk_palette(clip);
    // RGBQUAD runs blue, green, red, while the clip's palette runs red, green, blue.
    for (int i = 0; i < 256; i++)
        b->colours[i] = {p[i * 3 + 2], p[i * 3 + 1], p[i * 3], 0};
    SetDIBColorTable(b->dc, 0, 256, b->colours);
}

int smk_buffer_set_palette(SmkBuffer *b)
{
    SetDIBColorTable(b->dc, 0, 256, b->colours);
    return 1;
}

const RGBQUAD *smk_buffer_colours(const SmkBuffer *b)
{
    return b->colours;
}

uint8_t *smk_buffer_pixels(SmkBuffer *b)
{
    return b->pixels;
}

int smk_buffer_focused(const SmkBuffer *b)
{
    return b->window && IsWindowVisible(b->window) && !IsIconic(b->window);
}

void smk_buffer_clear(SmkBuffer *b, int colour)
{
    memset(b->pixels, colour, (size_t)pitch(b) * b->height);
}

void smk_buffer_blit(SmkBuffer *b, int x, int y, const RECT *part)
{
    RECT r = part ? *part : RECT{0, 0, b->width, b->height};
    HDC dc = GetDC(b->window);
    if (!dc)
        return;
    GdiFlush();
    // The part keeps its place within the picture: with x at 100, a part whose left is 40 lands at
    // 140.
    BitBlt(dc, x + r.left, y + r.top, r.right - r.left, r.bottom - r.top, b->dc, r.left, r.top, SRCCOPY);
    ReleaseDC(b->window, dc);
}
