// Little-endian byte cursors over a file image, for the board file formats.
// A reader never reads past its image: a short image clears ok.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

struct ByteReader {
    const uint8_t *data;
    size_t size;
    size_t pos;
    bool ok;
};

inline void br_init(ByteReader *r, const void *data, size_t size, size_t pos)
{
    r->data = static_cast<const uint8_t *>(data);
    r->size = size;
    r->pos = pos;
    r->ok = pos <= size;
}

inline bool br_bytes(ByteReader *r, void *out, size_t n)
{
    if (!r->ok || n > r->size - r->pos) {
        r->ok = false;
        if (out && n)
            memset(out, 0, n);
        return false;
    }
    if (out)
        memcpy(out, r->data + r->pos, n);
    r->pos += n;
    return true;
}

inline int32_t br_i32(ByteReader *r)
{
    uint8_t b[4];
    br_bytes(r, b, 4);
    return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
}

// A growing byte buffer that the writers fill before one checked write.
struct ByteWriter {
    uint8_t *data;
    size_t size;
    size_t cap;
};

bool bw_bytes(ByteWriter *w, const void *data, size_t n);
bool bw_i32(ByteWriter *w, int32_t v);
void bw_free(ByteWriter *w);
