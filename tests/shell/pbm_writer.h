// A small IFF PBM writer for test pictures: ByteRun1 with runs, literals and
// the no-op byte 128, or an uncompressed body.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Builds IFF PBM pictures in memory and moves byte arrays to and from disk, so that loader tests
// know the exact pixels they should get back. A picture description, often made by the pattern
// generator, is turned into bytes first and written second. Between those steps a test can alter
// the bytes, for example to make the header disagree with the body. The fields are written as
// given, without checks, which lets tests describe pictures that a loader must refuse.
struct PbmPicture {
    int width = 640;
    int height = 480;
    std::vector<uint8_t> pixels;          // width * height
    std::vector<uint8_t> cmap;            // 768 bytes of 8-bit colour, or empty
    // Goes into the header only; the pixels are stored one byte each whatever it says.
    int planes = 8;
    // Zero stores the pixels raw; other values go into the header and select ByteRun1.
    int compression = 1;
    std::string form_type = "PBM ";
    bool noop_bytes = true;               // a 128 byte before every row
};

// IFF numbers are big-endian, so the highest byte goes first.
inline void put_be32(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(v >> 24);
    out.push_back((v >> 16) & 0xFF);
    out.push_back((v >> 8) & 0xFF);
    out.push_back(v & 0xFF);
}

inline void put_be16(std::vector<uint8_t> &out, int v)
{
    out.push_back((v >> 8) & 0xFF);
    out.push_back(v & 0xFF);
}

// Reads exactly four characters, so a shorter tag must be padded, as in "PBM ".
inline void put_tag(std::vector<uint8_t> &out, const char *tag)
{
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// ByteRun1 of one row: runs of three or more equal bytes, literals between.
inline void byterun1_row(std::vector<uint8_t> &out, const uint8_t *row, int n, bool noop)
{
    if (noop)
        out.push_back(128);
    int i = 0;
    while (i < n) {
        int run = 1;
        // A run stops at 128, the longest that one control byte can express.
        while (i + run < n && run < 128 && row[i + run] == row[i])
            run++;
        if (run >= 3) {
            // The control byte for a run of 3 is 254 and for 128 it is 129, so a run never yields
            // the no-op value 128.
            out.push_back(static_cast<uint8_t>(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        int start = i, len = 0;
        // Literals go on until three equal bytes start. The first byte is always taken, because a
        // run of three there was handled above, so the length is at least 1. Example: 1 2 2 7 7 7
        // becomes 2, 1 2 2, then 254, 7.
        while (i < n && len < 128) {
            int r = 1;
            while (i + r < n && r < 3 && row[i + r] == row[i])
                r++;
            if (r >= 3)
                break;
            i++;
            len++;
        }
        out.push_back(static_cast<uint8_t>(len - 1));
        out.insert(out.end(), row + start, row + start + len);
    }
}

inline std::vector<uint8_t> pbm_bytes(const PbmPicture &p)
{
    std::vector<uint8_t> body;
    if (p.compression) {
        // Rows are packed one at a time, so no run crosses a row edge.
        for (int y = 0; y < p.height; y++)
            byterun1_row(body, p.pixels.data() + y * p.width, p.width, p.noop_bytes);
    } else {
        body = p.pixels;
    }
    std::vector<uint8_t> out;
    out.reserve(body.size() + 1024);
    put_tag(out, "FORM");
    put_be32(out, 0);   // patched below
    put_tag(out, p.form_type.c_str());
    put_tag(out, "BMHD");
    put_be32(out, 20);
    // With the header laid out this way, width is at bytes 20 and 21 of the file and height at 22
    // and 23; tests patch them there.
    put_be16(out, p.width);
    put_be16(out, p.height);
    put_be16(out, 0);
    put_be16(out, 0);
    out.push_back(static_cast<uint8_t>(p.planes));
    out.push_back(0);   // masking
    out.push_back(static_cast<uint8_t>(p.compression));
    out.push_back(0);   // pad
    put_be16(out, 0);   // transparent colour
    out.push_back(1);
    out.push_back(1);   // aspect
    put_be16(out, p.width);
    put_be16(out, p.height);
    if (!p.cmap.empty()) {
        put_tag(out, "CMAP");
        put_be32(out, static_cast<uint32_t>(p.cmap.size()));
        out.insert(out.end(), p.cmap.begin(), p.cmap.end());
    }
    put_tag(out, "BODY");
    put_be32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // IFF chunks start at even offsets. The pad byte is left out of the BODY length but counted in
    // the FORM length.
    if (body.size() & 1)
        out.push_back(0);
    // The FORM length excludes its own tag and length field, 8 bytes together.
    uint32_t form = static_cast<uint32_t>(out.size() - 8);
    out[4] = form >> 24;
    out[5] = (form >> 16) & 0xFF;
    out[6] = (form >> 8) & 0xFF;
    out[7] = form & 0xFF;
    return out;
}

inline bool write_bytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return ok;
}

inline std::vector<uint8_t> read_bytes(const std::string &path)
{
    std::vector<uint8_t> out;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    // An int keeps the byte 0xFF distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
}

// A picture with runs and varied literals, colours 10-245.
inline PbmPicture patterned_picture(int width, int height)
{
    PbmPicture p;
    p.width = width;
    p.height = height;
    p.pixels.resize(width * height);
    // The left third has one colour per row, which gives runs; the rest steps by 7 per pixel,
    // which gives literals. With width 640, row 0 holds 10 up to column 212, then 85, 92 and so
    // on. The largest value is 10 + 235 = 245.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            p.pixels[y * width + x] =
                static_cast<uint8_t>(x < width / 3 ? 10 + (y % 200) : 10 + ((x * 7 + y * 3) % 236));
    p.cmap.resize(768);
    for (int i = 0; i < 768; i++)
        p.cmap[i] = static_cast<uint8_t>((i * 37) & 0xFF);
    return p;
}
