// Sound start-up and shutdown: the wave driver tried at three rates, the
// four effect samples, and the hooks that nothing in the game starts.
#include "shell/sound.h"

#include <windows.h>

#include <cstdlib>

#include "platform/sound/sound_lib.h"
#include "platform/video/smacker.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/wait_message.h"

int gSoundReady;
SndDriver *gSoundDriver;
uint8_t *gMusicBuffers[2];

static int library_started;
// Set when Windows reports no wave device. It lengthens the warning in open_digital_driver, and
// sound_shutdown clears it.
static int no_device_reported;

void allocate_music_buffers()
{
    // Works on references into the array. A buffer already held is kept, so a repeated call leaks
    // nothing and retries only the missing ones.
    for (uint8_t *&b : gMusicBuffers)
        if (!b)
            b = static_cast<uint8_t *>(calloc(1, MUSIC_BUFFER_SIZE));
}

static bool sound_options_on()
{
    return GameOptions.music == 1 || GameOptions.sound_effects;
}

static SndDriver *open_wave_driver(int rate, int bits, int channels, int report)
{
    // No device: said once, in the start-up warning below, so that a player
    // gets one notice and not a box per cause.
    if (snd_wave_device_count() == 0 && !no_device_reported) {
        no_device_reported = 1;
        return nullptr;
    }
    SndDriver *d = snd_open_driver(rate, bits, channels);
    if (!d && report)
        show_system_box(snd_last_error(), "AIL_waveOutOpen()", MB_OK);
    return d;
}

static void open_digital_driver()
{
    // Up to six attempts: 44100, 22050 and 11025 under preference 0, then the same three under
    // preference 1. The first driver that opens ends both loops.
    static const int rates[] = {44100, 22050, 11025};
    for (int preference = 0; preference <= 1 && !gSoundDriver; preference++) {
        snd_set_preference(15, preference);
        for (int rate : rates)
            if (!gSoundDriver)
                gSoundDriver = open_wave_driver(rate, 8, 1, 0);
    }
    // With music and effects both switched off in the options the failure stays silent, as the
    // player would not miss the sound.
    if (!gSoundDriver) {
        if (sound_options_on())
            game_message(102, 0, 0, message_text(383), "%s%s", "Unable to install wave driver.",
                         no_device_reported ? "\n\nWindows does not have any sound drivers installed.\n"
                                              "Please install your sound drivers to get sound."
                                            : "");
        return;
    }
    // The clips play their sound through the same driver.
    smk_sound_use_driver(gSoundDriver);
    // gSoundReady is set only after all four slots hold a sample, so the code that tests it can
    // use any slot without checking for null.
    for (EffectSlot &slot : gEffectSlots) {
        slot.sample = snd_allocate_sample(gSoundDriver);
        if (!slot.sample) {
            wait_message(2, "%s", snd_last_error());
            return;
        }
        snd_init_sample(slot.sample);
    }
    gSoundReady = 1;
}

void sound_startup()
{
    // Effects and music share one driver, so either switch being set skips the whole start-up.
    if (SoundFxOff || MusicOff)
        return;
    if (!library_started) {
        snd_startup();
        library_started = 1;
    }
    open_digital_driver();
}

void sound_shutdown()
{
    // The clip player must let go of the driver before snd_shutdown ends the library below.
    smk_sound_use_driver(nullptr);
    if (library_started) {
        // The timer goes before the file is closed, so that no later tick tries to refill from it.
        if (gMusicTimer)
            KillTimer(nullptr, gMusicTimer);
        gMusicTimer = 0;
        if (gMusicFile)
            fclose(gMusicFile);
        gMusicFile = nullptr;
        snd_shutdown();
    }
    // The library was given these blocks by address, so they are freed only after it has shut
    // down. The reset also drops the sample pointers.
    for (EffectSlot &slot : gEffectSlots) {
        free(slot.data);
        slot = EffectSlot{};
    }
    gMusicSample = nullptr;
    gMusicPlaying = 0;
    gSoundReady = 0;
    gSoundDriver = nullptr;
    // Clearing these flags lets a later sound_startup begin from nothing.
    library_started = 0;
    no_device_reported = 0;
}

int is_sound_ready()
{
    return gSoundReady;
}

int stop_looped_sound(int, int) { return -1; }
int stop_all_looped_sounds() { return -1; }
void stop_midi_sequence() {}
void resume_midi_sequence() {}
int music_event(int) { return 0; }
