// IFF PBM picture loaders. Every loader keeps to the buffer it was given,
// whatever sizes the file claims.
#include "shell/pictures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/errors.h"
#include "shell/sound.h"

namespace {

// Finds the parts of an IFF picture by scanning for their four-letter tags, then unpacks the body
// and scales the colour map to 6 bits. load_lbm takes size, palette and body in turn, opening the
// file anew for each, and refuses a body that does not fit. The 640 by 480 loaders read the file
// once and share decode_full_screen, which cuts the pixels at the capacity, so a partial load is
// the same decode into a smaller buffer. The read_lbm_ functions return 1 for success, load_lbm
// and load_full_screen_lbm 0.
constexpr int FULL_W = 640;
constexpr int FULL_H = 480;
constexpr long FULL_BYTES = FULL_W * FULL_H;

// The whole file in a malloc'd buffer, or null (size -1 when it cannot be
// opened).
uint8_t *read_whole_file(const char *path, long *size)
{
    *size = -1;
    if (!path)
        return nullptr;
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return nullptr;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // An empty file still gets one byte, so it comes back as a valid pointer with size 0 and not
    // as a failure. A failed ftell, allocation or short read gives null and size -1, so size is
    // negative exactly when the result is null.
    uint8_t *data = n >= 0 ? static_cast<uint8_t *>(std::malloc(n > 0 ? n : 1)) : nullptr;
    if (data && static_cast<long>(std::fread(data, 1, n, f)) != n) {
        std::free(data);
        data = nullptr;
    }
    std::fclose(f);
    *size = data ? n : -1;
    return data;
}

// Position of the first tag at or after from, or -1.
long find_tag(const uint8_t *data, long size, long from, const char *tag)
{
    // Tests each byte position and does not follow chunk lengths, so a tag's letters inside other
    // data match too; callers pass a later from to step over data already used. A size below 4,
    // even -1, gives -1.
    for (long i = from; i + 4 <= size; i++)
        if (std::memcmp(data + i, tag, 4) == 0)
            return i;
    return -1;
}

int be16(const uint8_t *p)
{
    return (p[0] << 8) | p[1];
}

// The low three bytes of a chunk length.
long be24_length(const uint8_t *p)
{
    // The top byte p[0] is ignored, so the result is at most 16777215. Bytes 00 01 02 03 give
    // 65536 + 512 + 3 = 66051.
    return (static_cast<long>(p[1]) << 16) | (p[2] << 8) | p[3];
}

void shift_palette(const uint8_t *cmap, uint8_t *palette)
{
    // 768 is 256 colours of three bytes, and the caller must have checked that many are there. 255
    // becomes 63.
    for (int i = 0; i < 768; i++)
        palette[i] = cmap[i] >> 2;
}

// ByteRun1 from data[pos] on, until length bytes are consumed, the data ends
// or capacity pixels are written (a run or literal passing it is cut).
// Returns the pixels written; *complete tells whether the length was
// consumed before the data ran out.
long decode_cut(const uint8_t *data, long size, long pos, long length, uint8_t *out,
                long capacity, bool *complete)
{
    long consumed = 0, written = 0;
    *complete = true;
    // Filling the output ends the loop with *complete still true, so a partial load succeeds
    // without looking at the rest of the body.
    while (consumed < length && written < capacity) {
        if (pos + consumed >= size) {
            *complete = false;
            break;
        }
        int n = data[pos + consumed];
        consumed++;
        // 128 is a no-operation in ByteRun1: the control byte is consumed and nothing is written.
        if (n == 128)
            continue;
        if (n > 128) {
            if (pos + consumed >= size) {
                *complete = false;
                break;
            }
            // A control byte above 128 repeats the next byte: 254 gives 3 copies, 255 gives 2 and
            // 129 gives 128.
            long count = 257 - n;
            if (count > capacity - written)
                count = capacity - written;
            std::memset(out + written, data[pos + consumed], count);
            consumed++;
            written += count;
        } else if (n == 0 && pos + consumed == size) {
            // A pad byte that ends the file.
            break;
        } else {
            // A control byte below 128 is followed by n + 1 literal pixels, so 2 means copy the
            // next 3 bytes.
            long count = n + 1;
            long avail = size - (pos + consumed);
            // Decided before the cut to capacity, so a literal that the file ends inside counts as
            // incomplete even if the output fills up first.
            bool cut_by_file = count > avail;
            if (cut_by_file)
                count = avail;
            if (count > capacity - written)
                count = capacity - written;
            std::memcpy(out + written, data + pos + consumed, count);
            consumed += count;
            written += count;
            if (cut_by_file) {
                *complete = false;
                break;
            }
        }
    }
    return written;
}

// The header search of the full-screen and partial loaders: B, M, H, D in a
// row within the first 100 bytes; a byte that breaks the sequence is not
// looked at again. Returns the position after the D, or -1.
long find_bmhd_strictly(const uint8_t *data, long size)
{
    static const char kTag[] = "BMHD";
    int matched = 0;
    for (long i = 0; i < size && i < 100; i++) {
        // In "BBMHD" the second B resets the count and is not tried as a new start, so the tag is
        // not found.
        if (data[i] == kTag[matched]) {
            if (++matched == 4)
                return i < 99 ? i + 1 : -1;
        } else {
            matched = 0;
        }
    }
    return -1;
}

// Shared by the reports of both 640 by 480 loaders; each new report overwrites the last, and
// snprintf cuts long paths to fit.
char s_report[512];

// The line is a parameter so that the report names the place of the failure and not this function.
// Callers still clean up and return after it, so they work even if fatal_error returns.
int picture_fatal(int line)
{
    return fatal_error(-1, s_report, __FILE_NAME__, line);
}

// Format strings for snprintf: the first three take the path, the last two take the path and then
// four ints, the wanted and the found size. A new text must keep to those arguments.
struct FullScreenTexts {
    const char *not_found, *not_lbm, *stencil, *bad_width, *bad_height;
};

const FullScreenTexts kFullTexts = {
    "#1  error -- Load LBM, <%s> file not found",
    "#2  ERROR-->File %s is not a LBM file",
    "#3 Please turn off your stencil switch first ! (%s) ",
    "#4 (%s) LBM must be %dx%d.  It is %dx%d",
    "#5 (%s) LBM must be %dx%d.  It is %dx%d",
};

const FullScreenTexts kPartialTexts = {
    "#10 error -- Load LBM, <%s> file not found",
    "#12 ERROR-->File %s is not a LBM file",
    "#13 Please turn off your stencil switch first !  (%s)",
    "#14 (%s) LBM must be %dx%d.  It is %dx%d",
    "#15 (%s) LBM must be %dx%d.  It is %dx%d",
};

// Checks the header of a 640 by 480 picture held in data and decodes its
// body into out (capacity pixels); palette when given. Returns 0, or 1 after
// the fatal report.
int decode_full_screen(const char *path, const uint8_t *data, long size, uint8_t *out,
                       long capacity, uint8_t *palette, const FullScreenTexts &texts)
{
    long pos = find_bmhd_strictly(data, size);
    // pos is just past the tag: 4 bytes of chunk length, width at 4, height at 6 and the plane
    // count at 12, so 13 bytes must be present.
    if (pos < 0 || pos + 13 > size) {
        std::snprintf(s_report, sizeof s_report, texts.not_lbm, path);
        picture_fatal(__LINE__);
        return 1;
    }
    int width = be16(data + pos + 4);
    int height = be16(data + pos + 6);
    int planes = data[pos + 12];
    pos += 13;
    if (planes == 1) {
        std::snprintf(s_report, sizeof s_report, texts.stencil, path);
        picture_fatal(__LINE__);
        return 1;
    }
    // The fixed width also makes a cut at rows * 640 pixels fall on a row boundary in a partial
    // load.
    if (width != FULL_W) {
        std::snprintf(s_report, sizeof s_report, texts.bad_width, path, FULL_W, FULL_H, width,
                      height);
        picture_fatal(__LINE__);
        return 1;
    }
    if (height != FULL_H) {
        std::snprintf(s_report, sizeof s_report, texts.bad_height, path, FULL_W, FULL_H, width,
                      height);
        picture_fatal(__LINE__);
        return 1;
    }
    if (palette) {
        // Read before the body so that the search for BODY can start past the 768 colour bytes,
        // which might hold those letters. A file without a full map leaves palette unchanged and
        // is still loaded.
        long cmap = find_tag(data, size, pos, "CMAP");
        if (cmap >= 0 && cmap + 8 + 768 <= size) {
            shift_palette(data + cmap + 8, palette);
            pos = cmap + 8 + 768;
        }
    }
    if (out) {
        long body = find_tag(data, size, pos, "BODY");
        // Starts false so that a missing BODY tag takes the same error path as a body cut short.
        bool complete = false;
        if (body >= 0 && body + 8 <= size)
            decode_cut(data, size, body + 8, be24_length(data + body + 4), out, capacity,
                       &complete);
        if (!complete) {
            // No body, or one that runs past the end of the file.
            std::snprintf(s_report, sizeof s_report, texts.not_lbm, path);
            picture_fatal(__LINE__);
            return 1;
        }
    }
    return 0;
}

} // namespace

int read_lbm_size(const char *path, int *width, int *height)
{
    *width = 0;
    *height = 0;
    FILE *f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    uint8_t window[4] = {0, 0, 0, 0};
    long got = 0;
    // An int, so that the byte 255 is not mistaken for EOF.
    int c;
    bool found = false;
    while ((c = std::fgetc(f)) != EOF) {
        // Slides a four-byte window along the file, so the tag is found at any offset without
        // reading the whole file into memory.
        std::memmove(window, window + 1, 3);
        window[3] = static_cast<uint8_t>(c);
        if (++got >= 4 && std::memcmp(window, "BMHD", 4) == 0) {
            found = true;
            break;
        }
    }
    uint8_t head[8];
    // The 8 bytes are the chunk length, which is skipped, then width and height as two big-endian
    // 16-bit values.
    if (found && std::fread(head, 1, 8, f) == 8) {
        *width = be16(head + 4);
        *height = be16(head + 6);
    } else {
        found = false;
    }
    std::fclose(f);
    return found ? 1 : 0;
}

uint8_t *read_picture_file(const char *path, long *size)
{
    return read_whole_file(path, size);
}

int lbm_size_in(const uint8_t *data, long size, int *width, int *height)
{
    *width = 0;
    *height = 0;
    // The first "BMHD" and the 8 bytes after it, as read_lbm_size reads them.
    for (long i = 0; i + 4 <= size; i++)
        if (std::memcmp(data + i, "BMHD", 4) == 0) {
            // With the tag at 12, width is at 20 and height at 22, so the data must reach 24.
            if (size - (i + 4) < 8)
                return 0;
            *width = be16(data + i + 8);
            *height = be16(data + i + 10);
            return 1;
        }
    return 0;
}

int read_lbm_palette(const char *path, uint8_t *palette)
{
    long size;
    uint8_t *data = read_whole_file(path, &size);
    if (!data)
        return 0;
    int result = 0;
    long cmap = find_tag(data, size, 0, "CMAP");
    if (cmap >= 0 && cmap + 8 + 768 < size) {
        shift_palette(data + cmap + 8, palette);
        result = 1;
    }
    std::free(data);
    return result;
}

int read_lbm_body(const char *path, uint8_t *pixels, int picture_size)
{
    long size;
    uint8_t *data = read_whole_file(path, &size);
    // A failed read passes null on, which lbm_body_in reports and turns into 0; free then accepts
    // the null.
    int result = lbm_body_in(data, size, pixels, picture_size);
    std::free(data);
    return result;
}

int lbm_body_in(const uint8_t *data, long size, uint8_t *pixels, int picture_size)
{
    if (!data || size < 4) {
        assert_failed(0, "0", __FILE_NAME__, __LINE__);
        return 0;
    }
    int result = 0;
    long body = find_tag(data, size, 0, "BODY");
    if (body < 0 || body + 8 > size) {
        assert_failed(0, "0", __FILE_NAME__, __LINE__);
    } else if (size > 30 && data[30] == 0) {
        long length = be24_length(data + body + 4);
        if (length > picture_size || body + 8 + length > size)
            assert_failed(0, "0", __FILE_NAME__, __LINE__);
        else {
            std::memcpy(pixels, data + body + 8, length);
            result = 1;
        }
    } else {
        const long length = be24_length(data + body + 4);
        const long start = body + 8;
        long consumed = 0, out = 0;
        result = 1;
        // Unlike decode_cut, this refuses a run or literal that passes the buffer. Bytes FE 07 01
        // 05 06 write 7 7 7 5 6 and consume 5. A body that unpacks to fewer pixels than
        // picture_size still succeeds, and the rest of the buffer is left as it was.
        while (consumed < length) {
            long at = start + consumed;
            if (at >= size) {
                result = 0;
                break;
            }
            int n = data[at];
            if (n > 128) {
                long count = 257 - n;
                // The value byte must be in the file and the whole run must fit. Pixels written
                // before a failure stay in the buffer.
                if (at + 1 >= size || out + count > picture_size) {
                    result = 0;
                    break;
                }
                std::memset(pixels + out, data[at + 1], count);
                out += count;
                consumed++;
            } else if (n < 128 && !(n == 0 && at == size - 1)) {
                long count = n + 1;
                if (out + count > picture_size || at + 1 + count > size) {
                    result = 0;
                    break;
                }
                std::memcpy(pixels + out, data + at + 1, count);
                out += count;
                consumed += count;
            }
            consumed++;
        }
        if (!result)
            assert_failed(0, "0", __FILE_NAME__, __LINE__);
    }
    return result;
}

int load_lbm(const char *path, uint8_t *pixels, uint8_t *palette, int capacity)
{
    music_refill();
    int width, height, ok = read_lbm_size(path, &width, &height);
    // The result is ignored: a picture without a full colour map still loads and palette keeps its
    // old contents.
    if (ok && palette)
        read_lbm_palette(path, palette);
    if (ok && pixels) {
        // A picture larger than the buffer is refused before anything is written.
        if (static_cast<long>(width) * height > capacity) {
            assert_failed(0, "0", __FILE_NAME__, __LINE__);
            ok = 0;
        } else {
            ok = read_lbm_body(path, pixels, width * height);
        }
    }
    music_refill();
    // Turns the helpers' 1 for success into the loaders' 0.
    return ok ? 0 : 1;
}

int load_full_screen_lbm(const char *path, uint8_t *pixels, uint8_t *palette, uint8_t *scratch)
{
    music_refill();
    FILE *f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        std::snprintf(s_report, sizeof s_report, kFullTexts.not_found, path ? path : "");
        picture_fatal(__LINE__);
        return 1;
    }
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // The limit is on the file, which must fit in scratch. Raw 640 by 480 pixels alone would reach
    // it, so just packed pictures get through, and the decoder can assume ByteRun1.
    if (size >= FULL_BYTES || size < 0) {
        std::fclose(f);
        assert_failed(0, "statbuf.st_size < 307200", __FILE_NAME__, __LINE__);
        return 1;
    }
    long got = scratch ? static_cast<long>(std::fread(scratch, 1, size, f)) : 0;
    std::fclose(f);
    int result;
    // scratch is tested by itself because an empty file would make got and size both 0.
    if (!scratch || got != size) {
        std::snprintf(s_report, sizeof s_report, kFullTexts.not_lbm, path);
        picture_fatal(__LINE__);
        result = 1;
    } else {
        result = decode_full_screen(path, scratch, size, pixels, FULL_BYTES, palette,
                                    kFullTexts);
    }
    music_refill();
    return result;
}

uint8_t *load_partial_lbm(const char *path, int rows, uint8_t *palette)
{
    music_refill();
    long size;
    uint8_t *data = read_whole_file(path, &size);
    if (size < 0) {
        std::snprintf(s_report, sizeof s_report, kPartialTexts.not_found, path ? path : "");
        picture_fatal(__LINE__);
        return nullptr;
    }
    if (rows < 0)
        rows = 0;
    if (rows > FULL_H)
        rows = FULL_H;
    // Zeroed, so rows that a short body does not reach are colour 0. The extra byte keeps the
    // request above zero when rows is 0, so the result is still a buffer the caller can free.
    uint8_t *pixels = static_cast<uint8_t *>(std::calloc(rows * FULL_W + 1, 1));
    if (!data || !pixels) {
        std::free(data);
        std::free(pixels);
        std::snprintf(s_report, sizeof s_report,
                      "#11 error -- Load partial LBM, memory not enough for loading");
        picture_fatal(__LINE__);
        return nullptr;
    }
    // With rows at 100 the capacity is 64000 pixels and decoding stops there, though the header
    // must still say 640 by 480.
    if (decode_full_screen(path, data, size, pixels, static_cast<long>(rows) * FULL_W, palette,
                           kPartialTexts) != 0) {
        std::free(pixels);
        pixels = nullptr;
    }
    std::free(data);
    music_refill();
    return pixels;
}
