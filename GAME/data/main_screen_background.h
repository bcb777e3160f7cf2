// The main screen's background picture, by day or night and by menu bar.
#pragma once

void load_main_screen_background(int move_panels);
