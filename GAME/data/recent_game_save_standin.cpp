// Stand-in until the saved-game writer offers the automatic save: nothing
// is written.
#include "data/recent_game_save.h"

void save_recent_game() {}
