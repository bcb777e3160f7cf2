// Test helper for the two-machine game of the real program: drives the
// game's windows from outside, in the Wine prefix of the game it drives.
//
//   modem_screen_probe wait <class> <seconds>      a visible window of that class
//                                                  (a child of the game's window or
//                                                  a pop-up) appears: code 0
//   modem_screen_probe click <class> <x> <y> [right]
//                                                  a mouse click at the point of the
//                                                  game window's client area, posted
//                                                  to the visible child of that class
//   modem_screen_probe connect <answer> <seconds>  the connection screen: COM1, null
//                                                  modem, 9600, answer or call; OK
//   modem_screen_probe command <id>                WM_COMMAND (a menu command) to the
//                                                  game window
//   modem_screen_probe box <button> <seconds>      the game's own message box: prints
//                                                  its text, chooses the button (0 the
//                                                  first); code 1 when none came
//   modem_screen_probe sysbox <button> <seconds>   the same for a standard box
//   modem_screen_probe chat send <text> | read | exit
//                                                  the chat window's controls
//   modem_screen_probe boxes                       prints "box: <text>" of every open
//                                                  message box ("newbox" for the
//                                                  commander box), answers none
//   modem_screen_probe where <seconds>             prints "x y w h" of the game window's
//                                                  client area on the screen
//   modem_screen_probe type <class> <text>         the text typed into the visible
//                                                  window of that class
//   modem_screen_probe newbox <command>            a button of the commander box
//                                                  (the keyboard's press of it)
// Exit code 0 when done, 1 when the window was not found in time, 2 usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

#include "res/modem_dialog.h"

namespace {

const char *kGameClass = "Tarnwick II";
constexpr UINT UM_MSGBOX_CHOOSE = WM_USER + 0x1A0;

template <typename Find>
HWND wait_for(int seconds, Find find)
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

struct ChildSearch {
    const char *cls;
    HWND found;
};

BOOL CALLBACK find_child(HWND w, LPARAM l)
{
    ChildSearch *s = reinterpret_cast<ChildSearch *>(l);
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    if (strcmp(name, s->cls) == 0 && IsWindowVisible(w)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND game_window() { return FindWindowA(kGameClass, nullptr); }

HWND visible_child(const char *cls)
{
    HWND top = game_window();
    if (!top)
        return nullptr;
    ChildSearch s = {cls, nullptr};
    EnumChildWindows(top, find_child, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// A visible window of the class: a child of the game window or a top-level one.
HWND visible_window(const char *cls)
{
    HWND w = visible_child(cls);
    if (w)
        return w;
    w = FindWindowA(cls, nullptr);
    return w && IsWindowVisible(w) ? w : nullptr;
}

// The text of another process's window without waiting on a hung program.
void window_text(HWND w, char *text, int size)
{
    text[0] = 0;
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(w, WM_GETTEXT, (WPARAM)size, (LPARAM)text, SMTO_ABORTIFHUNG, 2000, &copied))
        text[0] = 0;
    text[size - 1] = 0;
}

void item_text(HWND dialog, int id, char *text, int size)
{
    HWND item = GetDlgItem(dialog, id);
    if (item)
        window_text(item, text, size);
    else
        text[0] = 0;
}

void print_flat(const char *prefix, const char *text)
{
    printf("%s", prefix);
    for (const char *c = text; *c; c++)
        putchar(*c == '\n' || *c == '\r' ? ' ' : *c);
    putchar('\n');
    fflush(stdout);
}

int click(const char *cls, int x, int y, int right)
{
    HWND top = game_window();
    HWND w = wait_for(10, [cls] { return visible_child(cls); });
    if (!top || !w)
        return 1;
    POINT p = {x, y};
    MapWindowPoints(top, w, &p, 1);
    LPARAM at = MAKELPARAM(p.x, p.y);
    PostMessageA(w, WM_MOUSEMOVE, 0, at);
    PostMessageA(w, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
    PostMessageA(w, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    return 0;
}

int connect(int answer, int seconds)
{
    HWND d = wait_for(seconds, [] { return FindWindowA("#32770", "Modem Connection Screen"); });
    if (!d)
        return 1;
    CheckRadioButton(d, IDC_MODEM_COM1, IDC_MODEM_COM4, IDC_MODEM_COM1);
    CheckRadioButton(d, IDC_MODEM_BAUD_2400, IDC_MODEM_BAUD_19200, IDC_MODEM_BAUD_9600);
    CheckRadioButton(d, IDC_MODEM_NULL_MODEM, IDC_MODEM_PHONE_LINE, IDC_MODEM_NULL_MODEM);
    CheckDlgButton(d, IDC_MODEM_ANSWER, answer ? BST_CHECKED : BST_UNCHECKED);
    PostMessageA(d, WM_COMMAND, IDOK, 0);
    return 0;
}

int game_box(int button, int seconds)
{
    HWND b = wait_for(seconds, [] {
        HWND w = FindWindowA("MyMsgBoxWindowClass", nullptr);
        return w && IsWindowVisible(w) ? w : nullptr;
    });
    if (!b)
        return 1;
    char text[2048] = "";
    window_text(b, text, sizeof text);
    print_flat("", text);
    PostMessageA(b, UM_MSGBOX_CHOOSE, (WPARAM)button, 0);
    return 0;
}

BOOL CALLBACK list_box(HWND w, LPARAM)
{
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    if (!IsWindowVisible(w))
        return TRUE;
    char text[2048] = "";
    if (strcmp(name, "MyMsgBoxWindowClass") == 0) {
        window_text(w, text, sizeof text);
        print_flat("box: ", text);
    } else if (strcmp(name, "MyMsgBoxWindowClassNew") == 0) {
        printf("newbox\n");
        fflush(stdout);
    } else if (strcmp(name, "#32770") == 0) {
        char caption[256] = "";
        window_text(w, caption, sizeof caption);
        item_text(w, 0xFFFF, text, sizeof text);
        printf("dialog: %s: ", caption);
        print_flat("", text);
    }
    return TRUE;
}

// A standard box that waits for a button: not the connection and chat
// windows (the game's own dialogs), nor the notice that a wait shows
// ("Please Wait", or no text while a busy program cannot say).
BOOL CALLBACK find_system_box(HWND w, LPARAM l)
{
    char name[64] = "", caption[256] = "";
    GetClassNameA(w, name, sizeof name);
    if (strcmp(name, "#32770") != 0 || !IsWindowVisible(w))
        return TRUE;
    window_text(w, caption, sizeof caption);
    if (!strcmp(caption, "Modem Connection Screen") || !strcmp(caption, "Chat Mode") ||
        !strcmp(caption, "Please Wait") || !caption[0])
        return TRUE;
    *reinterpret_cast<HWND *>(l) = w;
    return FALSE;
}

int system_box(int button, int seconds)
{
    HWND b = wait_for(seconds, [] {
        HWND w = nullptr;
        EnumWindows(find_system_box, reinterpret_cast<LPARAM>(&w));
        return w;
    });
    if (!b)
        return 1;
    char text[2048] = "";
    item_text(b, 0xFFFF, text, sizeof text);
    print_flat("", text);
    PostMessageA(b, WM_COMMAND, button, 0);
    return 0;
}

int chat(int argc, char **argv)
{
    HWND d = wait_for(30, [] { return FindWindowA("#32770", "Chat Mode"); });
    if (!d)
        return 1;
    if (!strcmp(argv[2], "send") && argc > 3) {
        SetDlgItemTextA(d, IDC_CHAT_LOCAL, argv[3]);
        PostMessageA(d, WM_COMMAND, IDC_CHAT_SEND, 0);
    } else if (!strcmp(argv[2], "read")) {
        char text[512] = "";
        item_text(d, IDC_CHAT_REMOTE, text, sizeof text);
        print_flat("", text);
    } else if (!strcmp(argv[2], "exit")) {
        PostMessageA(d, WM_COMMAND, IDC_CHAT_EXIT, 0);
    } else if (!strcmp(argv[2], "close")) {
        // The window's close box.
        PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const char *what = argv[1];
    if (!strcmp(what, "wait") && argc >= 4) {
        const char *cls = argv[2];
        return wait_for(atoi(argv[3]), [cls] { return visible_window(cls); }) ? 0 : 1;
    }
    if (!strcmp(what, "click") && argc >= 5)
        return click(argv[2], atoi(argv[3]), atoi(argv[4]), argc > 5 && !strcmp(argv[5], "right"));
    if (!strcmp(what, "childclick") && argc >= 5) {
        // A click at a point of a child window's own client area.
        HWND w = wait_for(10, [&argv] { return visible_child(argv[2]); });
        if (!w)
            return 1;
        LPARAM at = MAKELPARAM(atoi(argv[3]), atoi(argv[4]));
        PostMessageA(w, WM_MOUSEMOVE, 0, at);
        PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(w, WM_LBUTTONUP, 0, at);
        return 0;
    }
    if (!strcmp(what, "connect") && argc >= 4)
        return connect(atoi(argv[2]), atoi(argv[3]));
    if (!strcmp(what, "command") && argc >= 3) {
        HWND top = game_window();
        if (!top)
            return 1;
        PostMessageA(top, WM_COMMAND, (WPARAM)atoi(argv[2]), 0);
        return 0;
    }
    if (!strcmp(what, "box") && argc >= 4)
        return game_box(atoi(argv[2]), atoi(argv[3]));
    if (!strcmp(what, "sysbox") && argc >= 4)
        return system_box(atoi(argv[2]), atoi(argv[3]));
    if (!strcmp(what, "chat") && argc >= 3)
        return chat(argc, argv);
    if (!strcmp(what, "where") && argc >= 3) {
        HWND top = wait_for(atoi(argv[2]), [] { return game_window(); });
        if (!top)
            return 1;
        RECT r;
        GetClientRect(top, &r);
        POINT p = {0, 0};
        ClientToScreen(top, &p);
        printf("%ld %ld %ld %ld\n", p.x, p.y, r.right, r.bottom);
        return 0;
    }
    if (!strcmp(what, "type") && argc >= 4) {
        const char *cls = argv[2];
        HWND w = wait_for(10, [cls] { return visible_window(cls); });
        if (!w)
            return 1;
        for (const char *c = argv[3]; *c; c++)
            PostMessageA(w, WM_CHAR, (WPARAM)(unsigned char)*c, 1);
        return 0;
    }
    if (!strcmp(what, "newbox") && argc >= 3) {
        HWND w = wait_for(10, [] { return visible_window("MyMsgBoxWindowClassNew"); });
        if (!w)
            return 1;
        PostMessageA(w, WM_COMMAND, (WPARAM)atoi(argv[2]), 0);
        return 0;
    }
    if (!strcmp(what, "boxes")) {
        EnumWindows(list_box, 0);
        return 0;
    }
    return 2;
}
