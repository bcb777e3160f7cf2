// The Smacker version-2 reader: header, frame table, trees, palette
// chunks and the 4 by 4 block types of the video data.
#include "platform/video/smacker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sound/sound_lib.h"
#include "platform/video/smacker_trees.h"

// Parses a whole clip held in memory and decodes it frame by frame into an 8-bit picture.
// smk_open_memory checks the header, the frame table and the chunk sizes, reads the four trees and
// gathers the plain sound of track 0. smk_do_frame then applies the current frame's palette and
// video over what the last one left, so frames have to be decoded in order. smk_next_frame only
// moves the index, and smk_wait compares the clock with the due time set by the last decode.
// Pixels reach an SmkBuffer through remap, a table from clip colours to buffer colours.
SmkClockHook gSmkClockHook;
// Borrowed, not owned. Clips with sound have to be closed before this driver is, since
// snd_close_driver releases its samples, the clip's included.
static SndDriver *clip_sound_driver;

// The rate word of a sound track.
constexpr uint32_t AUDIO_COMPRESSED = 0x80000000u, AUDIO_PRESENT = 0x40000000u, AUDIO_16BIT = 0x20000000u,
                   AUDIO_STEREO = 0x10000000u;

namespace {

constexpr int HEADER_SIZE = 104;
constexpr int MAX_SIDE = 2048;
constexpr int MAX_FRAMES = 100000;
// Run lengths by 6-bit index: 0 to 58 give 1 to 59, and the last five double from 128 to 2048 to
// cover large areas.
const int kBlockRuns[64] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,  14,  15,  16,
                            17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,  29,  30,  31,  32,
                            33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,  45,  46,  47,  48,
                            49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 128, 256, 512, 1024, 2048};

char last_error[200] = "";

uint32_t get_u32(const uint8_t *p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

unsigned now_ms()
{
    return gSmkClockHook ? gSmkClockHook() : GetTickCount();
}

uint8_t expand6(int v)
{
    // The top two bits are repeated at the bottom so that the full range is reached: 63 becomes
    // 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
    v &= 0x3F;
    return (uint8_t)(v << 2 | v >> 4);
}

}  // namespace

// frame_offset, frame_size and frame_type run parallel, one entry per frame, and the offsets point
// into file, which is not changed after opening.
struct SmkClip {
    std::vector<uint8_t> file;
    int width, height, frames, period;
    std::vector<uint32_t> frame_offset, frame_size;
    std::vector<uint8_t> frame_type;
    SmkBigTree mmap, mclr, full, type;
    std::vector<uint8_t> pixels;
    uint8_t palette[768];
    int current;
    int new_palette;
    RECT changed;
    bool any_change;
    unsigned next_due;
    bool timed;
    uint8_t remap[256];
    // Track 0's plain samples, gathered at opening.
    int audio_rate, audio_bits, audio_channels;
    std::vector<uint8_t> audio;
    SndSample *sound;
};

const char *smk_last_error()
{
    return last_error;
}

static SmkClip *refuse(SmkClip *clip, const char *fault)
{
    snprintf(last_error, sizeof last_error, "Broken clip: %s", fault);
    delete clip;
    return nullptr;
}

SmkClip *smk_open_memory(const void *data, size_t size)
{
    SmkClip *c = new SmkClip();
    const uint8_t *p = static_cast<const uint8_t *>(data);
    if (!p || size < HEADER_SIZE)
        return refuse(c, "too short");
    if (memcmp(p, "SMK2", 4) != 0)
        return refuse(c, memcmp(p, "SMK", 3) == 0 ? "only version 2 is read" : "no clip signature");
    c->file.assign(p, p + size);
    p = c->file.data();
    uint32_t width = get_u32(p + 4), height = get_u32(p + 8), frames = get_u32(p + 12);
    int32_t rate = (int32_t)get_u32(p + 16);
    uint32_t flags = get_u32(p + 20);
    uint32_t trees_size = get_u32(p + 52);
    if (width < 4 || height < 4 || width > MAX_SIDE || height > MAX_SIDE)
        return refuse(c, "the picture size is outside 4 to 2048");
    if (frames < 1 || frames > MAX_FRAMES)
        return refuse(c, "the frame count is outside 1 to 100000");
    if (flags & 6)
        return refuse(c, "interlaced or doubled pictures are not read");
    // Bit 0 of the flags adds one entry to the table. It counts in locating the types and the
    // trees, but that extra frame is not loaded below.
    uint32_t table_frames = frames + (flags & 1);
    c->width = (int)width;
    c->height = (int)height;
    c->frames = (int)frames;
    // A positive rate is milliseconds, a negative one hundredths of a millisecond rounded up:
    // -3333 gives 3432 / 100 = 34. Zero gives 100.
    c->period = rate > 0 ? rate : rate < 0 ? (-rate + 99) / 100 : 100;
    if (c->period < 1)
        c->period = 1;
    size_t pos = HEADER_SIZE;
    // Four size bytes and one type byte per frame. pos never passes size, so comparing against
    // size - pos cannot wrap as an addition could.
    if (size - pos < (size_t)table_frames * 5)
        return refuse(c, "the frame table runs past the end");
    const uint8_t *sizes = p + pos;
    const uint8_t *types = sizes + table_frames * 4;
    pos += (size_t)table_frames * 5;
    if (size - pos < trees_size)
        return refuse(c, "the trees run past the end");
    // One bit reader runs through all four trees, so their order here is their order in the file.
    SmkBits bits{p + pos, trees_size, 0, false};
    const char *fault = nullptr;
    SmkBigTree *trees[4] = {&c->mmap, &c->mclr, &c->full, &c->type};
    for (int t = 0; t < 4; t++)
        if (!trees[t]->read(bits, get_u32(p + 56 + 4 * t), &fault))
            return refuse(c, fault ? fault : "the trees are broken");
    pos += trees_size;
    for (uint32_t f = 0; f < frames; f++) {
        // The low two bits are not part of the size: 1027 counts as 1024.
        uint32_t n = get_u32(sizes + 4 * f) & ~3u;
        if (size - pos < n)
            return refuse(c, "a frame runs past the end");
        c->frame_offset.push_back((uint32_t)pos);
        c->frame_size.push_back(n);
        c->frame_type.push_back(types[f]);
        pos += n;
    }
    // Track 0's sound, when it is plain PCM: every frame's chunk in order.
    uint32_t audio_word = get_u32(p + 72);
    bool plain = (audio_word & AUDIO_PRESENT) && !(audio_word & AUDIO_COMPRESSED);
    c->audio_rate = (int)(audio_word & 0xFFFFFF);
    c->audio_bits = (audio_word & AUDIO_16BIT) ? 16 : 8;
    c->audio_channels = (audio_word & AUDIO_STEREO) ? 2 : 1;
    // The same range that snd_set_sample_rate accepts; outside it that call would leave the
    // driver's rate in place.
    if (plain && (c->audio_rate < 1000 || c->audio_rate > 96000))
        return refuse(c, "the sound rate is outside 1000 to 96000");
    for (uint32_t f = 0; f < frames; f++) {
        const uint8_t *q = p + c->frame_offset[f];
        uint32_t room = c->frame_size[f];
        // Bit 0 announces a palette chunk, bits 1 to 7 the sound of tracks 0 to 6. The palette
        // chunk's first byte is its length in units of 4 bytes, itself included: 10 means 40
        // bytes.
        if (c->frame_type[f] & 1) {
            if (room < 1 || (uint32_t)q[0] * 4 > room)
                return refuse(c, "a palette chunk runs past its frame");
            room -= q[0] * 4u;
            q += q[0] * 4u;
        }
        for (int track = 0; track < 7; track++) {
            if (!(c->frame_type[f] & (2 << track)))
                continue;
            // The length counts its own 4 bytes, so a value under 4 is broken; 0 is used when too
            // little is left to read one.
            uint32_t n = room >= 4 ? get_u32(q) : 0;
            if (n < 4 || n > room)
                return refuse(c, "a sound chunk runs past its frame");
            if (track == 0 && plain)
                c->audio.insert(c->audio.end(), q + 4, q + n);
            q += n;
            room -= n;
        }
    }
    if (c->audio.size() % (size_t)(c->audio_bits / 8 * c->audio_channels))
        return refuse(c, "the sound ends inside a sample");
    if (!plain)
        c->audio.clear();
    c->sound = nullptr;
    // Even the first frame may keep blocks, so the picture has to start from known pixels.
    c->pixels.assign((size_t)width * height, 0);
    memset(c->palette, 0, sizeof c->palette);
    for (int i = 0; i < 256; i++)
        c->remap[i] = (uint8_t)i;
    return c;
}

SmkClip *smk_open_file(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        snprintf(last_error, sizeof last_error, "Cannot open %s", path);
        return nullptr;
    }
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0 && data.size() < 256u * 1024 * 1024)
        data.insert(data.end(), chunk, chunk + n);
    fclose(f);
    return smk_open_memory(data.data(), data.size());
}

void smk_close(SmkClip *clip)
{
    // The sample points into the clip's audio, so it is released first.
    if (clip && clip->sound)
        snd_release_sample(clip->sound);
    delete clip;
}

int smk_audio_format(const SmkClip *c, int *rate, int *bits, int *channels)
{
    if (c->audio.empty())
        return 0;
    *rate = c->audio_rate;
    *bits = c->audio_bits;
    *channels = c->audio_channels;
    return 1;
}

const uint8_t *smk_audio_data(const SmkClip *c, uint32_t *size)
{
    *size = (uint32_t)c->audio.size();
    return c->audio.empty() ? nullptr : c->audio.data();
}

void smk_sound_use_driver(SndDriver *driver)
{
    clip_sound_driver = driver;
}

// The clip's sound, once, from its first frame on.
static void start_clip_sound(SmkClip *c)
{
    // A set sound means it was already started, so decoding frame 0 again does not restart it.
    if (c->sound || c->audio.empty() || !clip_sound_driver)
        return;
    c->sound = snd_allocate_sample(clip_sound_driver);
    if (!c->sound)
        return;
    // Init resets format, volume and data, so it has to come before the setters.
    snd_init_sample(c->sound);
    snd_set_sample_type(c->sound, c->audio_bits, c->audio_channels);
    snd_set_sample_rate(c->sound, c->audio_rate);
    snd_set_sample_address(c->sound, c->audio.data(), (uint32_t)c->audio.size());
    snd_set_sample_volume(c->sound, 100);
    snd_set_sample_loop_count(c->sound, 1);
    snd_start_sample(c->sound);
}

int smk_width(const SmkClip *c) { return c->width; }
int smk_height(const SmkClip *c) { return c->height; }
int smk_frame_count(const SmkClip *c) { return c->frames; }
int smk_current_frame(const SmkClip *c) { return c->current; }
int smk_frame_period(const SmkClip *c) { return c->period; }
const uint8_t *smk_pixels(const SmkClip *c) { return c->pixels.data(); }
int smk_new_palette(const SmkClip *c) { return c->new_palette; }
const uint8_t *smk_palette(const SmkClip *c) { return c->palette; }

void smk_set_palette_entries(SmkClip *c, int first, int count, const uint8_t *rgb)
{
    if (first < 0 || count < 0 || first + count > 256)
        return;
    memcpy(c->palette + first * 3, rgb, (size_t)count * 3);
}

int smk_changed_rect(const SmkClip *c, RECT *rect)
{
    if (!c->any_change)
        return 0;
    *rect = c->changed;
    return 1;
}

// The palette chunk: runs kept from the last palette, copied from another
// place of it, or given anew in 6-bit values.
static bool read_palette(SmkClip *c, const uint8_t *p, uint32_t room, uint32_t *used)
{
    if (room < 1 || p[0] == 0 || (uint32_t)p[0] * 4 > room)
        return false;
    uint32_t size = p[0] * 4u;
    uint8_t old[768];
    // Copy runs read the palette as it was before this chunk, since their source entries may
    // already be overwritten when they are reached.
    memcpy(old, c->palette, sizeof old);
    uint32_t i = 1;
    int entry = 0;
    while (entry < 256) {
        if (i >= size)
            return false;
        uint8_t t = p[i++];
        if (t & 0x80) {
            // 0x83 keeps 4 entries as they are.
            entry += (t & 0x7F) + 1;
        } else if (t & 0x40) {
            if (i >= size)
                return false;
            // 0x42 followed by 10 copies 3 entries, 10 to 12 of the old palette.
            int from = p[i++];
            int count = (t & 0x3F) + 1;
            if (from + count > 256)
                return false;
            for (int k = 0; k < count && entry < 256; k++, entry++)
                memcpy(c->palette + entry * 3, old + (from + k) * 3, 3);
        } else {
            // t is itself the red value, so two more bytes are needed. i is at most size here, so
            // the difference cannot wrap.
            if (size - i < 2)
                return false;
            c->palette[entry * 3] = expand6(t);
            c->palette[entry * 3 + 1] = expand6(p[i]);
            c->palette[entry * 3 + 2] = expand6(p[i + 1]);
            i += 2;
            entry++;
        }
    }
    *used = size;
    return true;
}

// Grows one rectangle around the changed blocks, right and bottom exclusive: blocks (1, 0) and (3,
// 2) give 4, 0, 16, 12.
static void mark_block(SmkClip *c, int bx, int by)
{
    RECT r = {bx * 4, by * 4, bx * 4 + 4, by * 4 + 4};
    if (!c->any_change) {
        c->changed = r;
        c->any_change = true;
        return;
    }
    if (r.left < c->changed.left) c->changed.left = r.left;
    if (r.top < c->changed.top) c->changed.top = r.top;
    if (r.right > c->changed.right) c->changed.right = r.right;
    if (r.bottom > c->changed.bottom) c->changed.bottom = r.bottom;
}

static bool decode_video(SmkClip *c, const uint8_t *data, uint32_t size)
{
    SmkBits bits{data, size, 0, false};
    // Recent values must not carry over from the frame before, or the codes of this one would
    // decode differently.
    c->mmap.reset_recent();
    c->mclr.reset_recent();
    c->full.reset_recent();
    c->type.reset_recent();
    int bw = c->width / 4, bh = c->height / 4;
    int blocks = bw * bh, block = 0;
    int stride = c->width;
    while (block < blocks) {
        int type = c->type.decode(bits);
        // The low 2 bits are the kind, the next 6 the run index and the high byte the fill colour:
        // 0x1207 is kind 3 with index 1, so 2 blocks of colour 0x12.
        int run = kBlockRuns[(type >> 2) & 0x3F];
        int kind = type & 3;
        for (; run > 0 && block < blocks; run--, block++) {
            if (bits.overrun)
                return false;
            int bx = block % bw, by = block / bw;
            uint8_t *out = c->pixels.data() + (size_t)by * 4 * stride + bx * 4;
            if (kind == 2)   // kept from the last frame
                continue;
            mark_block(c, bx, by);
            if (kind == 0) {
                int colours = c->mclr.decode(bits);
                int map = c->mmap.decode(bits);
                uint8_t hi = (uint8_t)(colours >> 8), lo = (uint8_t)colours;
                // The map is used from its lowest bit, left to right and top to bottom, so 0x0001
                // gives hi to the top left pixel alone.
                for (int y = 0; y < 4; y++, out += stride)
                    for (int x = 0; x < 4; x++, map >>= 1)
                        out[x] = (map & 1) ? hi : lo;
            } else if (kind == 1) {
                // Each row takes two words, the right pair of pixels first; within a word the low
                // byte is the left pixel.
                for (int y = 0; y < 4; y++, out += stride) {
                    int v = c->full.decode(bits);
                    out[2] = (uint8_t)v;
                    out[3] = (uint8_t)(v >> 8);
                    v = c->full.decode(bits);
                    out[0] = (uint8_t)v;
                    out[1] = (uint8_t)(v >> 8);
                }
            } else {
                uint8_t colour = (uint8_t)(type >> 8);
                for (int y = 0; y < 4; y++, out += stride)
                    memset(out, colour, 4);
            }
        }
    }
    return !bits.overrun;
}

int smk_do_frame(SmkClip *c)
{
    int f = c->current;
    const uint8_t *p = c->file.data() + c->frame_offset[f];
    uint32_t room = c->frame_size[f];
    uint8_t type = c->frame_type[f];
    c->new_palette = 0;
    c->any_change = false;
    if (type & 1) {
        uint32_t used;
        if (!read_palette(c, p, room, &used)) {
            snprintf(last_error, sizeof last_error, "Broken clip: frame %d has a broken palette", f);
            return 0;
        }
        p += used;
        room -= used;
        c->new_palette = 1;
    }
    // Opening has already gathered the sound, so the chunks are only stepped over to reach the
    // video.
    for (int track = 0; track < 7; track++)
        if (type & (2 << track)) {
            uint32_t n = room >= 4 ? get_u32(p) : 0;
            if (n < 4 || n > room) {
                snprintf(last_error, sizeof last_error, "Broken clip: frame %d has a broken sound chunk", f);
                return 0;
            }
            p += n;
            room -= n;
        }
    if (!decode_video(c, p, room)) {
        snprintf(last_error, sizeof last_error, "Broken clip: frame %d ends early", f);
        return 0;
    }
    if (f == 0)
        start_clip_sound(c);
    // Counted from the end of this decode, so a late frame shifts the ones after it instead of
    // making them hurry.
    c->next_due = now_ms() + (unsigned)c->period;
    c->timed = true;
    return 1;
}

void smk_next_frame(SmkClip *c)
{
    if (c->current + 1 < c->frames)
        c->current++;
}

int smk_wait(SmkClip *c)
{
    if (!c->timed)
        return 0;
    // The signed difference holds across the clock's wrap: due at 5 with the clock at 0xFFFFFFFB
    // gives 10, so it waits.
    return (int)(c->next_due - now_ms()) > 0 ? 1 : 0;
}

void smk_color_remap(SmkClip *c, const SmkBuffer *buffer)
{
    const RGBQUAD *to = smk_buffer_colours(buffer);
    for (int i = 0; i < 256; i++) {
        const uint8_t *from = c->palette + i * 3;
        int best = 0;
        long best_distance = -1;
        // An exact match ends the search, and the strict comparison gives ties to the lowest
        // index. The table reflects both palettes as they are now, so it has to be built again
        // when either changes.
        for (int k = 0; k < 256 && best_distance != 0; k++) {
            long dr = from[0] - to[k].rgbRed, dg = from[1] - to[k].rgbGreen, db = from[2] - to[k].rgbBlue;
            long d = dr * dr + dg * dg + db * db;
            if (best_distance < 0 || d < best_distance) {
                best_distance = d;
                best = k;
            }
        }
        c->remap[i] = (uint8_t)best;
    }
}

static void copy_rect(const SmkClip *c, SmkBuffer *buffer, const RECT &r)
{
    uint8_t *out = smk_buffer_pixels(buffer);
    // The buffer's rows are padded to 4 bytes while the clip's are not: a width of 322 gives 324.
    // The pitch comes from the clip, so the buffer must have been opened with the clip's size.
    int pitch = (c->width + 3) & ~3;
    for (int y = r.top; y < r.bottom; y++) {
        const uint8_t *from = c->pixels.data() + (size_t)y * c->width;
        uint8_t *to = out + (size_t)y * pitch;
        for (int x = r.left; x < r.right; x++)
            to[x] = c->remap[from[x]];
    }
}

void smk_to_buffer(const SmkClip *c, SmkBuffer *buffer)
{
    copy_rect(c, buffer, RECT{0, 0, c->width, c->height});
}

int smk_to_buffer_rect(const SmkClip *c, SmkBuffer *buffer, RECT *rect)
{
    if (!c->any_change)
        return 0;
    copy_rect(c, buffer, c->changed);
    *rect = c->changed;
    return 1;
}
