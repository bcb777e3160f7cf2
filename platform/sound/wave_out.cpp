// Drivers and samples over waveOut: a sample opens device 0 in its own
// format when it first starts and keeps it open until its format changes
// or it is released.
#include "platform/sound/sound_lib.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Plays PCM sound in two ways through one SndSample: snd_start_sample converts a whole sound into
// one looping buffer, and snd_load_sample_buffer queues pieces into a fixed set of stream slots.
// Samples take their default format from a driver, and both live in static linked lists that
// shutdown empties. The end of a sound is found by polling: snd_sample_status and
// snd_sample_buffer_ready look at the header flags when asked. With gSndNullDevice set, no device
// is opened and plain flags stand for playback until snd_null_drain clears them.
struct SndDriver {
    int rate, bits, channels;
    SndDriver *next;
};

// The device keeps pointers to the WAVEHDRs and their data while they are queued, so a sample must
// not be moved or freed before its output is reset.
struct SndSample {
    SndDriver *driver;
    int rate, bits, channels;
    int volume;
    int loops;
    // Borrowed from the caller: it has to stay readable until snd_start_sample has converted it.
    const uint8_t *data;
    uint32_t size;
    int state;
    HWAVEOUT out;
    int out_rate, out_bits, out_channels;
    WAVEHDR once;
    bool once_queued;
    WAVEHDR stream[SND_STREAM_BUFFERS];
    uint8_t *stream_data[SND_STREAM_BUFFERS];
    uint32_t stream_room[SND_STREAM_BUFFERS];
    // True from successful queueing until the slot is reaped or reset; a slot's data is neither
    // rewritten nor reallocated while this is set.
    bool stream_queued[SND_STREAM_BUFFERS];
    bool null_playing;
    int16_t *once_data;   // the one-shot sound as played
    uint32_t once_room;
    SndSample *next;
};

SndDeviceCountHook gSndDeviceCountHook;
int gSndNullDevice;

static SndDriver *drivers;
static SndSample *samples;
static char last_error[256] = "";

static void set_error(const char *format, unsigned code)
{
    snprintf(last_error, sizeof last_error, format, code);
}

const char *snd_last_error()
{
    return last_error;
}

void snd_set_preference(int, int) {}

void snd_startup()
{
    last_error[0] = 0;
}

void snd_shutdown()
{
    while (samples)
        snd_release_sample(samples);
    while (drivers)
        snd_close_driver(drivers);
}

int snd_wave_device_count()
{
    if (gSndDeviceCountHook)
        return gSndDeviceCountHook();
    if (gSndNullDevice)
        return 1;
    return (int)waveOutGetNumDevs();
}

static WAVEFORMATEX pcm_format(int rate, int bits, int channels)
{
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = (WORD)channels;
    f.nSamplesPerSec = (DWORD)rate;
    f.wBitsPerSample = (WORD)bits;
    // One frame over all channels, in bytes: 16-bit stereo gives 2 * 16 / 8 = 4, which at 22050 Hz
    // makes 88200 bytes a second.
    f.nBlockAlign = (WORD)(channels * bits / 8);
    f.nAvgBytesPerSec = (DWORD)rate * f.nBlockAlign;
    return f;
}

SndDriver *snd_open_driver(int rate, int bits, int channels)
{
    // Opening and closing device 0 here only proves that it takes this format; the samples open
    // their own handles later.
    if (!gSndNullDevice) {
        WAVEFORMATEX f = pcm_format(rate, bits, channels);
        HWAVEOUT out;
        MMRESULT r = waveOutOpen(&out, 0, &f, 0, 0, CALLBACK_NULL);
        if (r != MMSYSERR_NOERROR) {
            set_error("waveOutOpen failed (error %u)", r);
            return nullptr;
        }
        waveOutClose(out);
    }
    SndDriver *d = static_cast<SndDriver *>(calloc(1, sizeof(SndDriver)));
    if (!d) {
        set_error("Out of memory (%u)", 0);
        return nullptr;
    }
    d->rate = rate;
    d->bits = bits;
    d->channels = channels;
    d->next = drivers;
    drivers = d;
    return d;
}

void snd_close_driver(SndDriver *driver)
{
    for (SndSample *s = samples; s;) {
        SndSample *next = s->next;
        if (s->driver == driver)
            snd_release_sample(s);
        s = next;
    }
    for (SndDriver **p = &drivers; *p; p = &(*p)->next)
        if (*p == driver) {
            *p = driver->next;
            free(driver);
            return;
        }
}

SndSample *snd_allocate_sample(SndDriver *driver)
{
    if (!driver)
        return nullptr;
    // Zeroed memory gives a null output handle and clear queue flags, which snd_init_sample relies
    // on because it ends the sample first. The driver is set before that call because the default
    // format is read from it.
    SndSample *s = static_cast<SndSample *>(calloc(1, sizeof(SndSample)));
    if (!s) {
        set_error("Out of memory (%u)", 0);
        return nullptr;
    }
    s->driver = driver;
    snd_init_sample(s);
    s->next = samples;
    samples = s;
    return s;
}

static void close_output(SndSample *s)
{
    if (!s->out)
        return;
    // The reset hands the queued buffers back, and only then can their headers be unprepared;
    // unpreparing one the device still holds fails.
    waveOutReset(s->out);
    if (s->once_queued)
        waveOutUnprepareHeader(s->out, &s->once, sizeof(WAVEHDR));
    for (int i = 0; i < SND_STREAM_BUFFERS; i++)
        if (s->stream_queued[i])
            waveOutUnprepareHeader(s->out, &s->stream[i], sizeof(WAVEHDR));
    waveOutClose(s->out);
    s->out = nullptr;
    s->once_queued = false;
    for (bool &q : s->stream_queued)
        q = false;
}

// Ends what plays and keeps the handle open for the next start.
static void reset_output(SndSample *s)
{
    if (!s->out)
        return;
    waveOutReset(s->out);
    if (s->once_queued)
        waveOutUnprepareHeader(s->out, &s->once, sizeof(WAVEHDR));
    for (int i = 0; i < SND_STREAM_BUFFERS; i++)
        if (s->stream_queued[i])
            waveOutUnprepareHeader(s->out, &s->stream[i], sizeof(WAVEHDR));
}

void snd_end_sample(SndSample *s)
{
    if (!s)
        return;
    reset_output(s);
    // reset_output unprepares the headers but leaves the queue flags set, so they are cleared
    // here; otherwise a later call would unprepare the same headers again.
    s->once_queued = false;
    for (bool &q : s->stream_queued)
        q = false;
    s->null_playing = false;
    if (s->state != SND_FREE)
        s->state = SND_DONE;
}

void snd_release_sample(SndSample *sample)
{
    if (!sample)
        return;
    // The device must let go of the buffers before they are freed below, and the sample has to
    // leave the list before its own memory goes.
    snd_end_sample(sample);
    close_output(sample);
    for (SndSample **p = &samples; *p; p = &(*p)->next)
        if (*p == sample) {
            *p = sample->next;
            break;
        }
    for (uint8_t *b : sample->stream_data)
        free(b);
    free(sample->once_data);
    free(sample);
}

void snd_init_sample(SndSample *s)
{
    if (!s)
        return;
    snd_end_sample(s);
    s->rate = s->driver->rate;
    s->bits = s->driver->bits;
    s->channels = s->driver->channels;
    s->volume = SND_MAX_VOLUME;
    s->loops = 1;
    s->data = nullptr;
    s->size = 0;
    s->state = SND_FREE;
}

void snd_set_sample_address(SndSample *s, const void *data, uint32_t size)
{
    if (!s)
        return;
    s->data = static_cast<const uint8_t *>(data);
    // A null pointer forces size 0, and snd_start_sample then refuses to play.
    s->size = data ? size : 0;
}

int snd_set_sample_file(SndSample *s, const void *image, uint32_t size, int)
{
    SndWaveInfo w;
    if (!s || !snd_parse_wave_image(image, size, &w))
        return 0;
    s->rate = w.rate;
    s->bits = w.bits;
    s->channels = w.channels;
    s->data = w.data;
    s->size = w.size;
    return 1;
}

void snd_set_sample_type(SndSample *s, int bits, int channels)
{
    if (!s || (bits != 8 && bits != 16) || (channels != 1 && channels != 2))
        return;
    s->bits = bits;
    s->channels = channels;
}

void snd_set_sample_rate(SndSample *s, int rate)
{
    if (s && rate >= 1000 && rate <= 96000)
        s->rate = rate;
}

// Takes effect at the next conversion; buffers already queued keep the volume they were converted
// with.
void snd_set_sample_volume(SndSample *s, int volume)
{
    if (!s)
        return;
    s->volume = volume < 0 ? 0 : volume > SND_MAX_VOLUME ? SND_MAX_VOLUME : volume;
}

void snd_set_sample_loop_count(SndSample *s, int loops)
{
    // 0 means endless, which snd_start_sample turns into the largest loop count; a negative value
    // means once.
    if (s)
        s->loops = loops < 0 ? 1 : loops;
}

static bool open_output(SndSample *s)
{
    // Bits are not compared: the device is opened as 16-bit whatever the sample has, so only rate
    // and channels force a reopen.
    if (s->out && s->out_rate == s->rate && s->out_channels == s->channels)
        return true;
    close_output(s);
    WAVEFORMATEX f = pcm_format(s->rate, 16, s->channels);
    MMRESULT r = waveOutOpen(&s->out, 0, &f, 0, 0, CALLBACK_NULL);
    if (r != MMSYSERR_NOERROR) {
        s->out = nullptr;
        set_error("waveOutOpen failed (error %u)", r);
        return false;
    }
    s->out_rate = s->rate;
    s->out_bits = s->bits;
    s->out_channels = s->channels;
    return true;
}

// Samples as 16-bit at the sample's volume: the device always plays 16-bit,
// and the volume is the layer's, not the mixer's. Returns the byte count.
static uint32_t convert(const SndSample *s, const uint8_t *from, uint32_t size, int16_t *to)
{
    int volume = s->volume;
    if (s->bits == 8) {
        // Unsigned bytes are centred on 128: at full volume 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (uint32_t i = 0; i < size; i++)
            to[i] = (int16_t)(((int)from[i] - 128) * 256 * volume / SND_MAX_VOLUME);
        return size * 2;
    }
    uint32_t n = size / 2;
    for (uint32_t i = 0; i < n; i++)
        to[i] = (int16_t)((int16_t)(from[2 * i] | from[2 * i + 1] << 8) * volume / SND_MAX_VOLUME);
    return n * 2;
}

// Has to agree with what convert returns, since buffers are sized by it: 5 bytes give 10 when
// 8-bit and 4 when 16-bit.
static uint32_t converted_size(const SndSample *s, uint32_t size)
{
    return s->bits == 8 ? size * 2 : size / 2 * 2;
}

int snd_start_sample(SndSample *s)
{
    if (!s || !s->data || s->size == 0)
        return 0;
    // Ends earlier playback before once_data is reallocated or overwritten, as the device may
    // still be reading it. Queued stream buffers are dropped too.
    snd_end_sample(s);
    if (gSndNullDevice) {
        s->null_playing = true;
        s->state = SND_PLAYING;
        return 1;
    }
    if (!open_output(s))
        return 0;
    uint32_t bytes = converted_size(s, s->size);
    if (s->once_room < bytes) {
        int16_t *b = static_cast<int16_t *>(realloc(s->once_data, bytes));
        if (!b)
            return 0;
        s->once_data = b;
        s->once_room = bytes;
    }
    WAVEHDR &h = s->once;
    memset(&h, 0, sizeof h);
    h.lpData = (LPSTR)s->once_data;
    h.dwBufferLength = convert(s, s->data, s->size, s->once_data);
    // Both flags on one header make the device repeat this single buffer; dwLoops counts the plays
    // in total, so 1 plays it once.
    h.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    h.dwLoops = s->loops == 0 ? 0xFFFFFFFFu : (DWORD)s->loops;
    if (waveOutPrepareHeader(s->out, &h, sizeof h) != MMSYSERR_NOERROR)
        return 0;
    if (waveOutWrite(s->out, &h, sizeof h) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(s->out, &h, sizeof h);
        return 0;
    }
    s->once_queued = true;
    s->state = SND_PLAYING;
    return 1;
}

// Unprepares the stream buffers that have played.
static void reap_stream(SndSample *s)
{
    for (int i = 0; i < SND_STREAM_BUFFERS; i++)
        if (s->stream_queued[i] && s->out && (s->stream[i].dwFlags & WHDR_DONE)) {
            waveOutUnprepareHeader(s->out, &s->stream[i], sizeof(WAVEHDR));
            s->stream_queued[i] = false;
        }
}

int snd_sample_status(SndSample *s)
{
    if (!s)
        return SND_DONE;
    // Playing turns to done only here or in snd_end_sample, so a sound that has run out still
    // counts as playing until its status is asked for.
    if (s->state != SND_PLAYING)
        return s->state;
    if (gSndNullDevice) {
        bool busy = s->null_playing;
        for (bool q : s->stream_queued)
            busy = busy || q;
        if (!busy)
            s->state = SND_DONE;
        return s->state;
    }
    bool busy = s->once_queued && !(s->once.dwFlags & WHDR_DONE);
    reap_stream(s);
    for (bool q : s->stream_queued)
        busy = busy || q;
    if (!busy)
        s->state = SND_DONE;
    return s->state;
}

int snd_sample_buffer_ready(SndSample *s)
{
    if (!s)
        return -1;
    if (!gSndNullDevice)
        reap_stream(s);
    for (int i = 0; i < SND_STREAM_BUFFERS; i++)
        if (!s->stream_queued[i])
            return i;
    return -1;
}

void snd_load_sample_buffer(SndSample *s, int index, const void *data, uint32_t size)
{
    // A slot still queued is refused because the device is reading its data;
    // snd_sample_buffer_ready gives the index of a free one.
    if (!s || index < 0 || index >= SND_STREAM_BUFFERS || s->stream_queued[index] || size == 0)
        return;
    uint32_t bytes = converted_size(s, size);
    if (s->stream_room[index] < bytes) {
        uint8_t *b = static_cast<uint8_t *>(realloc(s->stream_data[index], bytes));
        if (!b)
            return;
        s->stream_data[index] = b;
        s->stream_room[index] = bytes;
    }
    // The data is converted into the slot's own memory, so the caller may reuse its buffer at
    // once.
    bytes = convert(s, static_cast<const uint8_t *>(data), size,
                    reinterpret_cast<int16_t *>(s->stream_data[index]));
    if (gSndNullDevice) {
        s->stream_queued[index] = true;
        s->state = SND_PLAYING;
        return;
    }
    // A changed rate or channel count closes the old handle here, and with it go the other queued
    // slots.
    if (!open_output(s))
        return;
    WAVEHDR &h = s->stream[index];
    memset(&h, 0, sizeof h);
    h.lpData = (LPSTR)s->stream_data[index];
    h.dwBufferLength = bytes;
    if (waveOutPrepareHeader(s->out, &h, sizeof h) != MMSYSERR_NOERROR)
        return;
    if (waveOutWrite(s->out, &h, sizeof h) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(s->out, &h, sizeof h);
        return;
    }
    s->stream_queued[index] = true;
    s->state = SND_PLAYING;
}

// Only the flags change here; a playing sample moves to done at its next snd_sample_status call.
void snd_null_drain()
{
    for (SndSample *s = samples; s; s = s->next) {
        s->null_playing = false;
        for (bool &q : s->stream_queued)
            q = false;
    }
}

// Counts one-shot sounds only; streamed buffers do not set null_playing.
int snd_null_playing_count()
{
    int n = 0;
    for (SndSample *s = samples; s; s = s->next)
        if (s->null_playing)
            n++;
    return n;
}
