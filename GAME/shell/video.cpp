// Least form of the clip player: no clip is played.
#include "shell/video.h"

int VideoInProgress;

LRESULT CALLBACK video_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

int play_video_file(const char *, int, int)
{
    return 0;
}
