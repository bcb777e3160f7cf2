// The four effect slots: a row of the sound table played from its whole
// wave file, read into memory when it starts.
#include "shell/sound.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sound/sound_lib.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/random.h"

EffectSlot gEffectSlots[N_FILES];

void stop_sound_effect(int sound)
{
    for (EffectSlot &slot : gEffectSlots)
        if (slot.playing && slot.index == sound) {
            snd_end_sample(slot.sample);
            slot.playing = 0;
        }
}

void stop_all_sound_effects()
{
    for (EffectSlot &slot : gEffectSlots)
        if (slot.playing) {
            snd_end_sample(slot.sample);
            slot.playing = 0;
        }
}

int choose_effect_slot()
{
    // Asks the library and not the playing flag, which stays 1 after a sound ends by itself.
    for (int i = 0; i < N_FILES; i++)
        if (snd_sample_status(gEffectSlots[i].sample) != SND_PLAYING)
            return i;
    // The mask gives 0 to 3 and fits only while N_FILES is 4. The draw advances the runtime seed
    // and leaves the game's own seed alone.
    return rt_rand() & 3;
}

// The whole file in a new block, or null.
static uint8_t *load_wave_file(const char *path, int32_t *size)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return nullptr;
    uint8_t *data = nullptr;
    long n = -1;
    // The length comes from seeking to the end. An empty file, one of 64 MB or more, or a failed
    // seek leaves data null.
    if (fseek(f, 0, SEEK_END) == 0)
        n = ftell(f);
    if (n > 0 && n < 64L * 1024 * 1024 && fseek(f, 0, SEEK_SET) == 0) {
        data = static_cast<uint8_t *>(malloc((size_t)n));
        // A short read throws the block away, so the caller gets the whole file or nothing.
        if (data && fread(data, 1, (size_t)n, f) != (size_t)n) {
            free(data);
            data = nullptr;
        }
    }
    fclose(f);
    *size = data ? (int32_t)n : 0;
    return data;
}

void (*gSoundEffectHook)(int sound, int loops);

int play_sound_effect(int sound, int loops)
{
    if (gSoundEffectHook)
        gSoundEffectHook(sound, loops);
    if (!gSoundReady || !GameOptions.sound_effects || sound < 0 || sound >= gNumSounds)
        return 0;
    if (!gSoundTable[sound].wave_name[0])
        return 0;   // a row the reader skipped
    // A sound never overlaps itself: asking for it again ends the earlier run and starts it from
    // the beginning.
    stop_sound_effect(sound);
    char *path = find_data_file(gSoundTable[sound].wave_name, FT_SOUND, 8);
    if (!path) {
        fatal_error(-2, gSoundTable[sound].wave_name, __FILE_NAME__, __LINE__);
        return 0;
    }
    EffectSlot &slot = gEffectSlots[choose_effect_slot()];
    // The slot may have been taken from a sound still playing, so the sample is ended before the
    // memory it plays from is freed.
    snd_end_sample(slot.sample);
    free(slot.data);
    slot.data = nullptr;
    slot.playing = 0;
    slot.data = load_wave_file(path, &slot.size);
    // The path from find_data_file belongs to the caller. If the load failed, the slot stays idle
    // with null data and size 0.
    free(path);
    if (!slot.data)
        return 0;
    slot.playing = 1;
    slot.index = sound;
    // The sample is reused from sound to sound, so its address, volume and loop count are set
    // again each time.
    snd_init_sample(slot.sample);
    snd_set_sample_address(slot.sample, slot.data, (uint32_t)slot.size);
    snd_set_sample_volume(slot.sample, 100);
    snd_set_sample_loop_count(slot.sample, loops);
    if (!snd_set_sample_file(slot.sample, slot.data, (uint32_t)slot.size, -1)) {
        // The data stays in the slot here; the next sound to take the slot, or sound_shutdown,
        // frees it.
        slot.playing = 0;
        return 0;
    }
    snd_start_sample(slot.sample);
    return 1;
}

int play_sound(int sound, int loops)
{
    return play_sound_effect(sound, loops);
}
