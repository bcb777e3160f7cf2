// Sound effects and streamed music.
#pragma once

extern int gSoundReady;

// The two music stream buffers (module start-up).
void allocate_music_buffers();
void sound_startup();
void sound_shutdown();
int is_sound_ready();
// Feeds the music stream; cheap when nothing plays.
void music_refill();
int play_music(int music_id);
int stop_music();
void pause_music();
void resume_music();
int play_sound_effect(int sound, int loops);
int play_sound(int sound, int loops);
void stop_all_sound_effects();
