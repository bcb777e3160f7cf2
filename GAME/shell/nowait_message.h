// The notice window that stays up while the program goes on.
#pragma once
#include <windows.h>

// Opens the notice with count lines (const char * each; the first int is
// not read) and returns at once; an open notice is closed first.
void nowait_message(int unused, int count, ...);
// Closes the notice when it is open.
void close_nowait_message();
// The open notice, or null.
HWND nowait_message_window();
