// The game's messages to the player and its own message box, drawn by the
// game into the popup surface with the game's fonts.
#pragma once
#include <windows.h>

struct FontRecord;

constexpr int MAX_STRINGS = 20;
constexpr int MAX_MSG_BUTTONS = 3;

// Button flags.
constexpr int MSG_BUTTON_RAISED = 1;
constexpr int MSG_BUTTON_PRESSED = 2;
constexpr int MSG_BUTTON_FOCUS = 4;

struct MsgBoxButton {
    int index;
    int result;       // the code returned when chosen
    int flags;
    int xt, yt;       // caption offset inside the button
    int x, y, w, h;   // in the box
    const char *txt;
};

// The one box's state, shared by show_msg_box and the box window.
struct MsgBoxState {
    int type;
    int result;       // -1 while no choice is made
    int building;     // set only while the box window is being created
    int width, height;
    char *lines[MAX_STRINGS];
    int num_of_strs;
    HWND prev_active;
    int num_buttons;
    MsgBoxButton buttons[MAX_MSG_BUTTONS];
};

extern MsgBoxState gMsgBox;
// The open game message box; 0 when none.
extern HWND hwndMyMsgBox;
// Set around messages of a modem game that may arrive while a box is up:
// the open box is then answered with its safe choice first.
extern int PreemptOpenBox;
extern FontRecord *current_dialog_font;

// Shows a message and returns the chosen button's result code (or the
// answer of the modem peer or the computer opponent). mode: 0 and 3 the
// side to move answers, 1 shown here (both machines in a modem game), 2
// the side not to move answers.
int game_message(int id, int mode, int box_type, const char *header, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
// The game's modal box; the header is not shown. -1 when the wait ended
// on the quit message or the type is refused.
int show_msg_box(HWND owner, const char *text, const char *header, int type);
FontRecord *set_msg_box_font(FontRecord *font);
LRESULT CALLBACK msg_box_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Splits the text and places the buttons of the type into gMsgBox (needs
// current_dialog_font); 0, or -1 for a type without buttons (refused).
int layout_msg_box(const char *text, int type);
// Frees the text lines of gMsgBox.
void free_msg_box_lines();
// The button of the box's safe answer: Cancel, else No, else button 0.
int msg_box_safe_button();
// Chooses a button of the open box as a key or click would.
void choose_msg_box_button(int index, int by_keyboard);

// Test seam: when set, show_msg_box lays the box out and then calls it
// instead of opening the window; its result is the answer.
typedef int (*GameBoxHook)(const char *text, const char *header, int box_type);
extern GameBoxHook gGameBoxHook;
