// The game's messages to the player and its own message box.
#pragma once
#include <windows.h>

struct FontRecord;

// The open game message box; 0 when none.
extern HWND hwndMyMsgBox;

// Shows a message and returns the chosen button's result code.
int game_message(int id, int mode, int box_type, const char *header, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
FontRecord *set_msg_box_font(FontRecord *font);
LRESULT CALLBACK msg_box_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
