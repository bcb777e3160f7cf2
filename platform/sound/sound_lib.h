// Wave output for the game's effects and streamed music, over the Windows
// multimedia wave functions. Each sample plays on its own wave-out handle
// on device 0, so the system mixer mixes the effects and the music.
#pragma once
#include <cstdint>

struct SndDriver;
struct SndSample;

// Sample states.
constexpr int SND_FREE = 1;      // allocated, never started
constexpr int SND_DONE = 2;      // played to its end or ended
constexpr int SND_PLAYING = 4;

constexpr int SND_MAX_VOLUME = 127;
constexpr int SND_STREAM_BUFFERS = 2;

// A RIFF wave image: its format and where its sound data lies.
struct SndWaveInfo {
    int rate;
    int bits;
    int channels;
    const uint8_t *data;
    uint32_t size;
};
// 1 and the format when the image is a PCM wave of 8 or 16 bits, 1 or 2
// channels, whose "data" chunk lies inside the size; else 0.
int snd_parse_wave_image(const void *image, uint32_t size, SndWaveInfo *info);

// Library start and end; the end releases every driver and sample.
void snd_startup();
void snd_shutdown();
// Preference 15 keeps its value and changes nothing here.
void snd_set_preference(int number, int value);
// The text of the last failure.
const char *snd_last_error();

// The number of wave devices Windows reports.
int snd_wave_device_count();
// A driver for device 0 in the PCM format, or null (snd_last_error says why).
SndDriver *snd_open_driver(int rate, int bits, int channels);
void snd_close_driver(SndDriver *driver);

SndSample *snd_allocate_sample(SndDriver *driver);
// Ends the sample and frees it.
void snd_release_sample(SndSample *sample);
// Back to the driver's format, full volume, one pass, no data.
void snd_init_sample(SndSample *sample);
// Raw sound data in the sample's format; the memory stays the caller's.
void snd_set_sample_address(SndSample *sample, const void *data, uint32_t size);
// A wave image: its format and data replace the sample's. The size bounds
// the image; block is not read. 0 when the image is not a wave.
int snd_set_sample_file(SndSample *sample, const void *image, uint32_t size, int block);
void snd_set_sample_type(SndSample *sample, int bits, int channels);
void snd_set_sample_rate(SndSample *sample, int rate);
void snd_set_sample_volume(SndSample *sample, int volume);   // 0..127
void snd_set_sample_loop_count(SndSample *sample, int loops);   // 0 endless
int snd_start_sample(SndSample *sample);   // 1 when it plays
void snd_end_sample(SndSample *sample);
int snd_sample_status(SndSample *sample);

// Streaming: the index of a stream buffer that may be filled, or -1; then
// the bytes (copied) are queued behind the others and the sample plays.
int snd_sample_buffer_ready(SndSample *sample);
void snd_load_sample_buffer(SndSample *sample, int index, const void *data, uint32_t size);

// ---- Test seams ----------------------------------------------------------
// When set, replaces waveOutGetNumDevs.
typedef int (*SndDeviceCountHook)();
extern SndDeviceCountHook gSndDeviceCountHook;
// A silent device that needs no wave output: drivers always open, started
// samples play until ended or until snd_null_drain, queued buffers wait.
extern int gSndNullDevice;
// Every playing sample and queued buffer of the silent device is done.
void snd_null_drain();
// The samples of the silent device that play now.
int snd_null_playing_count();
