#include "shell/sound_tables.h"

// Stand-ins until the sound tables are read: the built-in sounds stay in use.
int load_sound_table(const char *) { return 0; }
int read_music_table(const char *) { return 0; }
