// Sound effects and streamed music.
#pragma once
#include <cstdint>
#include <cstdio>

struct SndDriver;
struct SndSample;

// ---- The sound table ("soundfx.txt"); a row's position is its index -----
constexpr int SOUND_NAME_SIZE = 16;
constexpr int ANY_UNIT_TYPE = 9999;
constexpr int ANY_FORMATION = 9;

struct SoundDesc {
    int32_t unit_type_id;   // 9999 any
    int32_t formation;      // 9 any
    int32_t event;
    char wave_name[SOUND_NAME_SIZE];
};
static_assert(sizeof(SoundDesc) == 28, "sound row layout");

extern SoundDesc *gSoundTable;
extern int gNumSounds;

// ---- Effect slots --------------------------------------------------------
constexpr int N_FILES = 4;

struct EffectSlot {
    SndSample *sample;
    int32_t playing;
    int32_t index;
    int32_t size;
    uint8_t *data;   // the whole wave file, kept until the slot is reused
};
extern EffectSlot gEffectSlots[N_FILES];

// ---- The music table ("music.txt") ---------------------------------------
constexpr int NUM_MUSIC_IDS = 20;
constexpr int MAX_TUNES = 11;
constexpr int MUS_SCROLL = 19;
constexpr int NO_MUSIC = 99999;
constexpr int MUSIC_BUFFER_SIZE = 16000;

struct MusicEntry {
    int32_t num_tunes;
    char tune_names[MAX_TUNES][SOUND_NAME_SIZE];
};
static_assert(sizeof(MusicEntry) == 4 + MAX_TUNES * SOUND_NAME_SIZE, "music entry layout");

// Null until a music table is loaded.
extern MusicEntry *gMusicTable;

// ---- Sound state ---------------------------------------------------------
extern int gSoundReady;
extern SndDriver *gSoundDriver;
extern int gCurrentMusicId;
extern int gLastTune;
extern int gMusicPlaying;
extern SndSample *gMusicSample;
extern FILE *gMusicFile;
extern uintptr_t gMusicTimer;
extern int gMusicResume;
extern long gMusicResumePos;
extern int gLastFixedTrack;
extern uint8_t *gMusicBuffers[2];

// The two music stream buffers (module start-up).
void allocate_music_buffers();
void sound_startup();
void sound_shutdown();
int is_sound_ready();

// ---- Effects -------------------------------------------------------------
int play_sound_effect(int sound, int loops);   // loops 0: endless
// Told of every effect asked for, played or not (tests watch it).
extern void (*gSoundEffectHook)(int sound, int loops);
int play_sound(int sound, int loops);
void stop_sound_effect(int sound);
void stop_all_sound_effects();
// The slot a new effect takes: the first idle one, else a random one.
int choose_effect_slot();
// Looped-sound channels that nothing starts: they end nothing (-1).
int stop_looped_sound(int sound, int release);
int stop_all_looped_sounds();
void stop_midi_sequence();
void resume_midi_sequence();

// ---- Music ---------------------------------------------------------------
// Feeds the music stream; cheap when nothing plays.
void music_refill();
int play_music(int music_id);
int stop_music();
void stop_music_stream();
void pause_music();
void resume_music();
int music_event(int code);
// Starts the named tune of the music folder; play_fixed_track the built-in
// tunes by track id.
void start_music_stream(const char *tune);
void play_fixed_track(int track);
// The name of the tune that streams now, or "".
const char *music_tune_playing();
// Positions the file at the sound data of a wave file and gives its size
// in bytes; -1 (position unspecified) when there is no "data" chunk.
long skip_to_wave_data(FILE *file);
