// The growing byte buffer of the board file writers.
#include "data/board_file_bytes.h"

#include <cstdlib>

// Gathers a file's bytes in a heap buffer that doubles from 4096, zeros for a null source and
// integers low byte first, until bw_free empties it.
bool bw_bytes(ByteWriter *w, const void *data, size_t n)
{
    if (w->size + n > w->cap) {
        size_t cap = w->cap ? w->cap : 4096;
        while (cap < w->size + n)
            cap *= 2;
        // On failure the old block stays in w, still owned and freeable by bw_free.
        uint8_t *p = static_cast<uint8_t *>(realloc(w->data, cap));
        if (!p)
            return false;
        w->data = p;
        w->cap = cap;
    }
    if (data)
        memcpy(w->data + w->size, data, n);
    else
        memset(w->data + w->size, 0, n);
    w->size += n;
    return true;
}

bool bw_i32(ByteWriter *w, int32_t v)
{
    uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    return bw_bytes(w, b, 4);
}

void bw_free(ByteWriter *w)
{
    free(w->data);
    w->data = nullptr;
    w->size = w->cap = 0;
}
