// Pictures of windows as the screen shows them, written as PNG files (for
// the tests' screenshots under build/screens/).
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include <windows.h>

namespace window_picture {

inline void pump_messages()
{
    MSG m;
    // Several passes pick up messages that arrive just after the queue was found empty.
    for (int i = 0; i < 20; i++)
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
}

// A PNG of the bottom-up BGR rows, with stored (uncompressed) deflate blocks.
inline uint32_t crc32_of(const uint8_t *p, size_t n, uint32_t c = 0xffffffffu)
{
    // Returns the running value without the final inversion, which chunk() applies.
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        // 0 - (c & 1) is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; k++)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c;
}

inline void put32(std::vector<uint8_t> &v, uint32_t x)
{
    // Highest byte first, as PNG wants its numbers: 0x01020304 gives 01 02 03 04.
    for (int s = 24; s >= 0; s -= 8)
        v.push_back((uint8_t)(x >> s));
}

inline void chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data)
{
    // The length counts the data alone, while the checksum covers the type and the data.
    put32(out, (uint32_t)data.size());
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32_of(body.data(), body.size()) ^ 0xffffffffu);
}

inline bool write_png(const char *path, const uint8_t *bits, int w, int h, int stride)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; y++) {
        // Each PNG row starts with its filter type; 0 leaves the bytes as they are.
        raw.push_back(0);
        // PNG rows run from the top and the bitmap's from the bottom: with h 100, y 0 reads row
        // 99.
        const uint8_t *row = bits + (size_t)(h - 1 - y) * stride;
        for (int x = 0; x < w; x++) {
            raw.push_back(row[x * 3 + 2]);
            raw.push_back(row[x * 3 + 1]);
            raw.push_back(row[x * 3]);
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // The Adler-32 checksum of the raw bytes, which closes the zlib stream. Reducing at each byte
    // keeps both sums far from overflow.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so 100,000 bytes become blocks of 65,535 and 34,465, the
    // second marked as last. Empty input still needs one final block, hence the extra condition
    // and the break.
    for (size_t at = 0; at < raw.size() || raw.empty(); at += 65535) {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back((uint8_t)n), z.push_back((uint8_t)(n >> 8));
        z.push_back((uint8_t)~n), z.push_back((uint8_t)(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        if (raw.empty())
            break;
    }
    put32(z, (b << 16) | a);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, w), put32(ihdr, h);
    // Eight bits a channel, colour type 2 (RGB), the standard compression and filter methods, no
    // interlace.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    FILE *f = fopen(path, "wb");
    if (!f)
        return false;
    bool written = fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose() writes out what is still buffered, so its failure counts too. It stands first so
    // that the file is closed even after a short write.
    return fclose(f) == 0 && written;
}

// The screen at the window's place, as a PNG file; false when it could not
// be taken or written.
inline bool save_window_png(HWND w, const char *path)
{
    RECT r;
    GetWindowRect(w, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A positive height makes the bitmap bottom-up, the row order write_png() expects.
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void *bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (dib && bits) {
        HGDIOBJ old = SelectObject(mem, dib);
        // Copied from the screen, so whatever covers the window is in the picture too.
        BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        // GDI may hold drawing back in a batch, and the bits are read directly next.
        GdiFlush();
        // Bitmap rows are padded to 4 bytes: width 101 needs 303 and takes 304.
        int stride = ((width * 3 + 3) / 4) * 4;
        saved = write_png(path, static_cast<const uint8_t *>(bits), width, height, stride);
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(mem, old);
        DeleteObject(dib);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return saved;
}

// An editor window as drawn, on top, as build/screens/editor_<name>.png
// (from a test's own folder under build/testrun).
inline void save_picture(HWND w, const char *name)
{
    CreateDirectoryA("..\\..\\screens", nullptr);
    // Topmost, so that ordinary windows do not cover the part of the screen that is copied.
    SetWindowPos(w, HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    pump_messages();
    Sleep(150);
    pump_messages();
    char path[200];
    snprintf(path, sizeof path, "..\\..\\screens\\editor_%s.png", name);
    save_window_png(w, path);
}

}  // namespace window_picture
