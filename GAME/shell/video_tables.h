// The clip table of the table folder.
#pragma once

// Returns 0.
int read_video_table(const char *path);
