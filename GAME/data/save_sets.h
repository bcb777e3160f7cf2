// The save sets: an index file of key=file lines naming the game's files.
#pragma once

// Writes the game in progress under the index path; 0.
int save_game_set(const char *index_path);
// Reads the save set of the index path and re-enters its battle; 0.
int load_game_set(const char *index_path);
