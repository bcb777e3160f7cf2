// Smacker clips (version 2, 8-bit frames, the plain PCM sound of track 0):
// opening, decoding frame by frame, palette, sound, timing, and the buffer
// that shows the frames on a window.
#pragma once
#include <cstddef>
#include <cstdint>

#include <windows.h>

struct SmkClip;
struct SmkBuffer;
struct SndDriver;

// A clip read whole from a file or a copy of memory; null when it is no
// version-2 clip or is broken (smk_last_error says why).
SmkClip *smk_open_file(const char *path);
SmkClip *smk_open_memory(const void *data, size_t size);
void smk_close(SmkClip *clip);
const char *smk_last_error();

int smk_width(const SmkClip *clip);
int smk_height(const SmkClip *clip);
int smk_frame_count(const SmkClip *clip);
// The frame the next smk_do_frame decodes, from 0.
int smk_current_frame(const SmkClip *clip);
// Milliseconds between frames.
int smk_frame_period(const SmkClip *clip);

// Decodes the current frame over the last one. 0 when its data is broken
// (the picture is then unspecified and the clip should end).
int smk_do_frame(SmkClip *clip);
// The decoded picture, width x height palette indexes, rows top down.
const uint8_t *smk_pixels(const SmkClip *clip);
// 1 when the frame just decoded brought a palette.
int smk_new_palette(const SmkClip *clip);
// 256 entries of red, green, blue (8-bit).
const uint8_t *smk_palette(const SmkClip *clip);
// Palette entries of the clip replaced (8-bit values) after decoding.
void smk_set_palette_entries(SmkClip *clip, int first, int count, const uint8_t *rgb);
// The part of the picture the last frame changed; 0 when nothing changed.
int smk_changed_rect(const SmkClip *clip, RECT *rect);
// The sound of track 0: 1 and its format when the clip carries plain PCM
// samples there; 0 when it has none (a compressed track is not read, and
// the clip then plays silent).
int smk_audio_format(const SmkClip *clip, int *rate, int *bits, int *channels);
// All the samples of track 0 in frame order; *size 0 when there are none.
const uint8_t *smk_audio_data(const SmkClip *clip, uint32_t *size);
// The wave driver through which clips play their sound (null: silent). A
// clip's sound starts with its first frame and ends when it is closed.
void smk_sound_use_driver(SndDriver *driver);

// Moves on to the next frame; the last frame stays the last.
void smk_next_frame(SmkClip *clip);
// 1 while the next frame is not yet due, 0 when it is.
int smk_wait(SmkClip *clip);

// ---- The buffer: an 8-bit picture of the clip's size with a colour table,
// blitted to a window -------------------------------------------------------
SmkBuffer *smk_buffer_open(HWND window, int width, int height);
void smk_buffer_close(SmkBuffer *buffer);
// The buffer takes the clip's palette.
void smk_buffer_new_palette(SmkBuffer *buffer, const SmkClip *clip);
// Builds the clip-to-buffer colour table: each clip colour goes to the
// nearest of the buffer's colours (the identity when they are the same).
void smk_color_remap(SmkClip *clip, const SmkBuffer *buffer);
// Copies the whole picture, or the changed part, into the buffer.
void smk_to_buffer(const SmkClip *clip, SmkBuffer *buffer);
int smk_to_buffer_rect(const SmkClip *clip, SmkBuffer *buffer, RECT *rect);
// Blits a part (null: all) of the buffer to its window at (x, y).
void smk_buffer_blit(SmkBuffer *buffer, int x, int y, const RECT *part);
void smk_buffer_clear(SmkBuffer *buffer, int colour);
// 1 while the buffer's window can show frames (visible, not minimised).
int smk_buffer_focused(const SmkBuffer *buffer);
// Re-applies the buffer's colours; returns 1.
int smk_buffer_set_palette(SmkBuffer *buffer);
uint8_t *smk_buffer_pixels(SmkBuffer *buffer);
const RGBQUAD *smk_buffer_colours(const SmkBuffer *buffer);

// ---- Test seam -------------------------------------------------------------
// When set, replaces GetTickCount for frame timing.
typedef unsigned (*SmkClockHook)();
extern SmkClockHook gSmkClockHook;
