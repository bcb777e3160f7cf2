// The sound-effect and music tables of the table folder.
#pragma once

// "soundfx.txt": rows whose leading number is 1 to 9999, tab-separated:
// unit type id, formation, event, wave name (at most 15 characters). A
// missing file is fatal; a broken one is refused with a message and the
// old table stays. Returns the number of rows, or -1.
int load_sound_table(const char *path);
// "music.txt": for each music id 0 to 19 one line, tab-separated: the id
// and 1 to 11 tune names (at most 15 characters each). Lines that do not
// begin with a digit are comments. A missing file is fatal; a broken one
// is refused with a message and the music table stays as it was. Returns
// the number of ids loaded, or -1.
int read_music_table(const char *path);
