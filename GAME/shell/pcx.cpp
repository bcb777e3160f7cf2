// 8-bit run-length PCX pictures with a 256-colour palette at the end.
#include "shell/pcx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/errors.h"
#include "shell/system_message_box.h"

namespace {

// The fixed size of a PCX header; the picture rows follow directly after it.
constexpr int HEADER_BYTES = 128;
constexpr uint8_t PALETTE_MARKER = 12;

// Stores the low 16 bits with the low byte first, whatever the byte order of the machine.
void put16(uint8_t *p, int v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// The value is signed, so a stored 0x8000 or more comes out negative and fails the range checks in
// read_pcx.
int get16s(const uint8_t *p)
{
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

// One row with the writer's rule: a run of k >= 2 equal bytes is written as
// a count of min(k - 1, 63), so the run's last byte goes with the next step.
void write_row(FILE *f, const uint8_t *row, int width)
{
    int i = 0;
    while (i < width) {
        int k = 1;
        while (i + k < width && row[i + k] == row[i])
            k++;
        if (k >= 2) {
            // Six count bits allow at most 63. Five bytes of 7 give k = 5 and c = 4, written as C4
            // 07; the fifth byte then starts a new step with k = 1 and goes out as a plain 07.
            int c = k - 1 < 63 ? k - 1 : 63;
            std::fputc(0xC0 + c, f);
            std::fputc(row[i], f);
            i += c;
        } else {
            // A byte with both top bits set would be read as a count, so it is sent as a run of
            // one: C5 becomes C1 C5.
            if ((row[i] & 0xC0) == 0xC0)
                std::fputc(0xC1, f);
            std::fputc(row[i], f);
            i++;
        }
    }
}

} // namespace

// Writes header, rows, marker and palette in the order in which read_pcx takes them. Every return
// after the file is open must close it and free the buffers taken so far.
int write_pcx(const char *path, const uint8_t *palette, const uint8_t *pixels, int width,
              int height, int pitch)
{
    FILE *f = path ? std::fopen(path, "wb") : nullptr;
    if (!f) {
        char text[512];
        std::snprintf(text, sizeof text, "error -- PCX file <%s> could not be created.",
                      path ? path : "");
        fatal_error(-1, text, __FILE_NAME__, __LINE__);
        return 3;
    }
    // At least one byte is asked for, because malloc(0) may return null and would then look like a
    // lack of memory.
    uint8_t *row = static_cast<uint8_t *>(std::malloc(width > 0 ? width : 1));
    if (!row) {
        std::fclose(f);
        return 1;
    }
    uint8_t *colours = static_cast<uint8_t *>(std::malloc(768));
    if (!colours) {
        std::free(row);
        std::fclose(f);
        return 2;
    }

    uint8_t header[HEADER_BYTES];
    std::memset(header, 0, sizeof header);
    header[0] = 10;   // manufacturer
    header[1] = 5;    // version
    header[2] = 1;    // run-length encoding
    header[3] = 8;    // bits per pixel
    // These two fields hold the last column and row, so a width of 640 is stored as 639 and
    // read_pcx adds the 1 again. The near corner at offsets 4 and 6 stays 0 from the memset.
    put16(header + 8, width - 1);
    put16(header + 10, height - 1);
    put16(header + 12, width);
    put16(header + 14, height);
    header[65] = 1;   // planes
    put16(header + 66, width);
    std::fwrite(header, 1, sizeof header, f);

    for (int y = 0; y < height; y++) {
        // Rows lie pitch bytes apart but width bytes are written. Each row is encoded by itself,
        // so no run crosses into the next one.
        std::memcpy(row, pixels + static_cast<long>(y) * pitch, width);
        write_row(f, row, width);
    }
    std::fputc(PALETTE_MARKER, f);

    // Widens 6-bit values to 8 bits: 63 becomes 255 and 1 becomes 4. The palette must hold 0-63,
    // since a larger value no longer fits in a byte.
    if (palette) {
        for (int i = 0; i < 768; i++)
            colours[i] = static_cast<uint8_t>(palette[i] * 255 / 63);
    } else {
        system_message_box("NEED TO PUT IN A STANDARD PALETTE");
        // A black table is still written, so the file keeps the 768 bytes that read_pcx expects.
        std::memset(colours, 0, 768);
    }
    std::fwrite(colours, 1, 768, f);
    std::fclose(f);
    std::free(row);
    std::free(colours);
    return 0;
}

int read_pcx(const char *path, uint8_t *palette, uint8_t *pixels, int *width, int *height,
             int pitch, const uint8_t *remap)
{
    FILE *f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 1;
    uint8_t header[HEADER_BYTES];
    if (std::fread(header, 1, sizeof header, f) != sizeof header) {
        std::fclose(f);
        return 1;
    }
    // A window whose far corner lies before its near one has no size.
    if (get16s(header + 4) < 0 || get16s(header + 8) < get16s(header + 4)) {
        std::fclose(f);
        assert_failed(0, "pcx.xmax >= pcx.xmin", __FILE_NAME__, __LINE__);
        return 1;
    }
    if (get16s(header + 6) < 0 || get16s(header + 10) < get16s(header + 6)) {
        std::fclose(f);
        assert_failed(0, "pcx.ymax >= pcx.ymin", __FILE_NAME__, __LINE__);
        return 1;
    }
    int w = get16s(header + 8) + 1;
    int h = get16s(header + 10) + 1;
    // A picture larger than the caller's buffer is never written into it.
    if (w > *width) {
        std::fclose(f);
        assert_failed(0, "pcx.xmax+1 <= *width", __FILE_NAME__, __LINE__);
        return 1;
    }
    if (h > *height) {
        std::fclose(f);
        assert_failed(0, "pcx.ymax+1 <= *height", __FILE_NAME__, __LINE__);
        return 1;
    }
    *width = w;
    *height = h;

    // The sizes are already handed back at this point, and rows decoded before an error stay in
    // the caller's buffer; a result of 1 therefore does not mean that nothing was changed.
    int result = 0;
    for (int y = 0; y < h && result == 0; y++) {
        uint8_t *out = pixels + static_cast<long>(y) * pitch;
        int n = 0;
        while (n < w) {
            int b = std::fgetc(f);
            if (b == EOF) {
                result = 1;
                break;
            }
            if ((b & 0xC0) == 0xC0) {
                int count = b & 0x3F;
                int v = std::fgetc(f);
                if (v == EOF) {
                    result = 1;
                    break;
                }
                if (remap && v >= 10 && v < 245)
                    v = remap[v];
                // A run that goes past the row is cut there and the rest dropped: with w = 10, n =
                // 8 and a count of 5, two bytes are stored. Without this the memset would write
                // beyond the row.
                if (count > w - n)
                    count = w - n;
                std::memset(out + n, v, count);
                n += count;
            } else {
                out[n++] = static_cast<uint8_t>(remap ? remap[b] : b);
            }
        }
    }
    if (result == 0) {
        std::fgetc(f);   // the palette marker, unchecked
        // With a null palette the file's colour table is not read, so a picture that lacks one
        // still gives 0.
        if (palette) {
            uint8_t colours[768];
            if (std::fread(colours, 1, 768, f) == 768) {
                // Rounded, so that a palette written by write_pcx reads back
                // exactly (truncation turned 6-bit 1 into 0).
                for (int i = 0; i < 768; i++)
                    palette[i] = static_cast<uint8_t>((colours[i] * 63 + 127) / 255);
            } else {
                result = 1;
            }
        }
    }
    std::fclose(f);
    return result;
}
