// 8-bit PCX pictures: the saved game's overview thumbnail.
#pragma once
#include <cstdint>

// width and height: in the capacity of the caller's buffer, out the picture's
// size. Row r goes to pixels + r * pitch. remap (256 bytes, or null) replaces
// each value v by remap[v] (a run's value only when 10 <= v < 245).
// Returns 0, or 1 when the file cannot be opened or the picture is larger
// than the buffer.
int read_pcx(const char *path, uint8_t *palette, uint8_t *pixels, int *width, int *height,
             int pitch, const uint8_t *remap);
// Returns 0, 1 or 2 when memory is short, 3 when the file cannot be created.
int write_pcx(const char *path, const uint8_t *palette, const uint8_t *pixels, int width,
              int height, int pitch);
