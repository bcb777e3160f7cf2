// The bug save that fatal_error makes of the game in progress.
#pragma once

// Saves the game in progress as the save set "bugsave.sav" (written beside
// the previous one, which it replaces only when complete). Nothing is
// written when a table count exceeds its block or when the player's own
// save of the game is named "bugsave.sav". 0, or -1.
int save_bug_game();
