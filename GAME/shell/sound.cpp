// Least form of the sound layer: no device is opened and nothing plays.
#include "shell/sound.h"

#include "shell/config.h"

int gSoundReady;

void allocate_music_buffers() {}

void sound_startup()
{
    gSoundReady = 0;
}

void sound_shutdown()
{
    gSoundReady = 0;
}

int is_sound_ready()
{
    return gSoundReady;
}

void music_refill() {}
int play_music(int) { return 0; }
int stop_music() { return 0; }
void pause_music() {}
void resume_music() {}
int play_sound_effect(int, int) { return 0; }
int play_sound(int sound, int loops) { return play_sound_effect(sound, loops); }
void stop_all_sound_effects() {}
