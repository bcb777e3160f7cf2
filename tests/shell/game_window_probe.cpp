// Test helper: finds, measures and closes the game's windows from outside.
//   game_window_probe find <seconds>          prints "x y w h cw ch" of the window;
//                                             a technical notice box on the
//                                             way prints "BOX: text", code 3
//   game_window_probe answer <caption> <seconds> <button>
//                                             prints the text of the standard box
//                                             with that caption and presses the
//                                             button (1 OK, 6 Yes, 7 No)
//   game_window_probe close <seconds>         posts WM_CLOSE to the window
// Exit code 0 when done, 1 when nothing was found in time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

static const char *kClass = "Tarnwick II";

template <typename Find>
static HWND wait_for(int seconds, Find find)
{
    DWORD end = GetTickCount() + (DWORD)seconds * 1000;
    for (;;) {
        HWND w = find();
        if (w)
            return w;
        if ((int)(GetTickCount() - end) >= 0)
            return nullptr;
        Sleep(100);
    }
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const char *what = argv[1];
    int seconds = atoi(argv[2]);
    if (strcmp(what, "find") == 0) {
        HWND box = nullptr;
        HWND w = wait_for(seconds, [&box] {
            box = FindWindowA("#32770", "A Message");
            if (box)
                return box;
            HWND h = FindWindowA(kClass, nullptr);
            return h && IsWindowVisible(h) ? h : nullptr;
        });
        if (!w)
            return 1;
        if (w == box) {
            char text[1024] = "";
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            for (char *c = text; *c; c++)
                if (*c == '\n' || *c == '\r')
                    *c = ' ';
            printf("BOX: %s\n", text);
            return 3;
        }
        RECT r, c;
        GetWindowRect(w, &r);
        GetClientRect(w, &c);
        printf("%ld %ld %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top, c.right,
               c.bottom);
        return 0;
    }
    if (strcmp(what, "answer") == 0) {
        if (argc < 5)
            return 2;
        const char *caption = argv[2];
        seconds = atoi(argv[3]);
        int button = atoi(argv[4]);
        HWND w = wait_for(seconds, [caption] { return FindWindowA("#32770", caption); });
        if (!w)
            return 1;
        char text[2048] = "";
        GetDlgItemTextA(w, 0xFFFF, text, sizeof text);
        printf("%s\n", text);
        fflush(stdout);
        PostMessageA(w, WM_COMMAND, button, 0);
        return 0;
    }
    if (strcmp(what, "close") == 0) {
        HWND w = wait_for(seconds, [] { return FindWindowA(kClass, nullptr); });
        if (!w)
            return 1;
        PostMessageA(w, WM_CLOSE, 0, 0);
        return 0;
    }
    return 2;
}
