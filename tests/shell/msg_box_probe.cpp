// Drives the program's own message box from outside:
//   msg_box_probe ask SECONDS     sends the close command to the top-level
//                                 window and waits for the game's box; prints
//                                 its rectangle
//   msg_box_probe no SECONDS      moves the focus to No and presses Enter;
//                                 waits until the box is gone
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "window_picture.h"

static HWND find_box()
{
    return FindWindowA("MyMsgBoxWindowClass", nullptr);
}

template <typename F>
static HWND wait_for(int seconds, F find)
{
    for (int i = 0; i < seconds * 10; i++) {
        HWND w = find();
        if (w)
            return w;
        Sleep(100);
    }
    return nullptr;
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    int seconds = atoi(argv[2]);
    if (strcmp(argv[1], "ask") == 0) {
        HWND top = wait_for(seconds, [] {
            HWND h = FindWindowA("Tarnwick II", nullptr);
            return h && IsWindowVisible(h) ? h : nullptr;
        });
        if (!top)
            return 1;
        PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        HWND box = wait_for(seconds, find_box);
        if (!box)
            return 3;
        Sleep(500);
        RECT r;
        GetWindowRect(box, &r);
        HDC screen = GetDC(nullptr);
        COLORREF face = GetPixel(screen, r.left + 5, r.top + 5);
        ReleaseDC(nullptr, screen);
        printf("%ld %ld %ld %ld %d %06lx %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
               IsWindowEnabled(top) ? 1 : 0, (unsigned long)face, IsWindowVisible(box) ? 1 : 0);
        return 0;
    }
    if (strcmp(argv[1], "shot") == 0 && argc > 3) {
        // The top-level window with the box over it, as Windows sees the screen.
        HWND top = FindWindowA("Tarnwick II", nullptr);
        if (!top || !find_box())
            return 1;
        return window_picture::save_window_png(top, argv[3]) ? 0 : 1;
    }
    if (strcmp(argv[1], "pixel") == 0) {
        HWND box = find_box();
        if (!box)
            return 1;
        RECT r;
        GetWindowRect(box, &r);
        HDC screen = GetDC(nullptr);
        printf("%06lx %06lx\n", (unsigned long)GetPixel(screen, r.left + 5, r.top + 5),
               (unsigned long)GetPixel(screen, r.left + 20, r.top + 15));
        ReleaseDC(nullptr, screen);
        return 0;
    }
    if (strcmp(argv[1], "no") == 0) {
        HWND box = wait_for(seconds, find_box);
        if (!box)
            return 1;
        PostMessageA(box, WM_KEYDOWN, VK_RIGHT, 0);
        PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
        for (int i = 0; i < seconds * 10 && IsWindow(box); i++)
            Sleep(100);
        return IsWindow(box) ? 4 : 0;
    }
    return 2;
}
