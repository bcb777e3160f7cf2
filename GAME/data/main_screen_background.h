// The main screen's background picture, by day or night and by menu bar.
#pragma once

// Set by screens that want the next main-screen redraw to start black.
extern int BlackScreenPending;

void load_main_screen_background(int move_panels);
// The same with the night form chosen by the caller (the board model keeps
// its own time of day).
void load_main_screen_picture(int move_panels, bool night);
