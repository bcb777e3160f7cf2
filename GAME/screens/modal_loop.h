// The local message loop of the screens that run inside a battle step (rest
// choice, combat report): only the generic window's messages and paints are
// dispatched, the music is refilled and idle time goes to the game.
#pragma once

// Runs until *flag equals until. A WM_QUIT ends the loop and is posted again
// for the program's own loop. 1 when done, 0 on quit.
int run_modal_screen_loop(int *flag, int until, int no_link_poll);
