#include "shell/video_tables.h"

// Stand-in until the clip table is read: clips are played by name.
int read_video_table(const char *) { return 0; }
