// The sound-effect and music tables of the table folder.
#pragma once

// Both return 0.
int load_sound_table(const char *path);
int read_music_table(const char *path);
