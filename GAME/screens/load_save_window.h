// The load/save window: the game's own chooser of save sets in the
// SaveGamePath folder, run with a message loop of its own.
#pragma once
#include <cstdint>
#include <windows.h>

constexpr int LOAD_SAVE_SAVE = 40005;
constexpr int LOAD_SAVE_LOAD = 40006;
constexpr int LOAD_SAVE_NAME_CHARS = 7;
constexpr int MAX_SAVED_GAMES = 200;
constexpr int LIST_TEXT_SIZE = 260;

struct SavedGameEntry {
    char name[LIST_TEXT_SIZE];        // the file name up to its first dot
    char full_filename[LIST_TEXT_SIZE];
    char overview[LIST_TEXT_SIZE];
    int32_t current_turn;             // -1 when absent
};
static_assert(sizeof(SavedGameEntry) == 784, "a saved-game entry is 784 bytes");

// Command ids of the window's controls.
constexpr int LOAD_SAVE_DELETE = 0;
constexpr int LOAD_SAVE_BACK = 1;
constexpr int LOAD_SAVE_CHOOSE = 2;
constexpr int LOAD_SAVE_LIST = 12;

// Runs the window: 1 chosen (out_path := SaveGamePath + name + ".sav"),
// 0 cancelled, -1 when a quit message ended the loop (the quit message is
// posted again). Callers take every result but 1 as no choice.
int run_load_save_window(HWND parent, char *out_path, int mode, int cursor_shape, int remap,
                         const char *default_overview);
LRESULT CALLBACK load_save_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Deletes the files of a saved game in SaveGamePath.
void delete_saved_game(const char *name);

// ---- The window's state, for its procedure and for tests ----------------
extern int gLoadSaveMode;
extern int gLoadSaveResult;       // -1 while running, 1 chosen, 0 cancelled
extern char gLoadSaveName[LOAD_SAVE_NAME_CHARS + 1];
extern int gLoadSaveCursor;
extern SavedGameEntry *gSavedGames;
extern int gNumSavedGames;
extern struct UiControl *gLoadSaveControls;

// The saved games of SaveGamePath ("*.saf" files, folders left out), in
// directory order, at most MAX_SAVED_GAMES; the count.
int read_saved_game_list();
void free_saved_game_list();
// 1 when the name is kept for the automatic saves ("recent", "old").
int is_reserved_save_name(const char *name);
// The saved game's name: the field, or the whole name of the list entry
// chosen while the field still shows its first seven characters.
const char *load_save_file_name();
// The key, character and command steps of the window (without drawing).
void load_save_key(int vk);
void load_save_char(int ch);
void load_save_command(int command);
