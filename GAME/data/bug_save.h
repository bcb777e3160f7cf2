// The bug save that fatal_error makes of the game in progress.
#pragma once

// Saves the game in progress as the save set "bugsave.sav"; the result of
// the save.
int save_bug_game();
