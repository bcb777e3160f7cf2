// The title screen (the game's main menu) and the routines that start a
// battle or a saved game for it and for the modem link, and that return
// from a report to the battle in progress.
#pragma once
#include <windows.h>

constexpr int NUM_TITLE_BUTTONS = 6;
struct TitleButton {
    int id;
    int left, top, right, bottom;   // the click area, inclusive
    int image;                      // cell of the button sheet
    int hint;                       // MessageText index
};
extern const TitleButton kTitleButtons[NUM_TITLE_BUTTONS];

// Title button ids.
constexpr int TITLE_QUIT = 850;
constexpr int TITLE_LOAD = 885;
constexpr int TITLE_CAMPAIGN = 886;
constexpr int TITLE_BATTLE = 887;
constexpr int TITLE_MULTIPLAYER = 888;
constexpr int TITLE_EDITOR = 894;

LRESULT CALLBACK title_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// 1 when loading is refused, 0 when the load/save window was cancelled,
// otherwise the window's result.
int load_game_from_title(HWND parent);
// Each returns 1 when the game was loaded (started on both machines for a
// modem master).
int start_game_from_file(const char *file);
int start_selected_battle();
// For a scenario also starts the selected battle; 0 when that failed.
int close_title_for_modem_peer();
void resume_game_in_progress();
void title_noop();

// Set while the battle-screen sprites were built by a game the modem peer
// started from a file.
extern int gTitleSpritesFromFile;
