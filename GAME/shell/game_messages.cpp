// Least form of the game's messages: a standard box through the shell's
// box seam (so tests answer it), until the game draws its own.
#include "shell/game_messages.h"

#include <cstdarg>
#include <cstdio>

#include "shell/errors.h"

HWND hwndMyMsgBox;
static FontRecord *msg_box_font;

int game_message(int, int, int box_type, const char *header, const char *format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    unsigned style = box_type == 0 ? MB_OK : MB_YESNO;
    int answer = show_system_box(text, header ? header : "", style | MB_ICONINFORMATION);
    return box_type == 0 ? 1 : answer;
}

FontRecord *set_msg_box_font(FontRecord *font)
{
    FontRecord *old = msg_box_font;
    msg_box_font = font;
    return old;
}

LRESULT CALLBACK msg_box_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}
