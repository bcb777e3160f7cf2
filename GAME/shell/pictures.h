// IFF PBM pictures (8 bits a pixel, ByteRun1) into 640-wide buffers and the
// 6-bit working palette.
#pragma once
#include <cstdint>

// General loader: pixels (or null) must hold width * height bytes of the
// picture; palette (or null) gets the colour map shifted right by 2.
// Returns 0 when the picture was read, 1 when it was not (missing file, no
// picture header, a broken body or one larger than the buffer).
// capacity: the bytes pixels holds (a full screen unless told).
int load_lbm(const char *path, uint8_t *pixels, uint8_t *palette, int capacity = 640 * 480);

// 1 with the picture's size, or 0 with both sizes 0.
int read_lbm_size(const char *path, int *width, int *height);
// 1 when a full colour map was read into palette, else 0 (palette unchanged).
int read_lbm_palette(const char *path, uint8_t *palette);
// 1 when the body was decoded into size bytes of pixels, else 0.
int read_lbm_body(const char *path, uint8_t *pixels, int size);
// The same two over a file already read whole (read_picture_file: a
// malloc'd buffer the caller frees, or null when it cannot be read).
uint8_t *read_picture_file(const char *path, long *size);
int lbm_size_in(const uint8_t *data, long size, int *width, int *height);
int lbm_body_in(const uint8_t *data, long size, uint8_t *pixels, int picture_size);


// A 640 by 480 picture read whole into scratch (which must hold 307200
// bytes; the file must be smaller). Returns 0, or 1 after a fatal report.
int load_full_screen_lbm(const char *path, uint8_t *pixels, uint8_t *palette,
                         uint8_t *scratch);
// The top rows rows of a 640 by 480 picture in a new malloc'd buffer of
// rows * 640 bytes (caller frees), or null after a fatal report.
uint8_t *load_partial_lbm(const char *path, int rows, uint8_t *palette);
