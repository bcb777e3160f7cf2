// Plays a queue of combat clips over a game screen, the way the combat code
// does, for a look from outside: the screen darkens into the frame
// picture's ramp, the clips play in the frame, and the screen comes back.
//
// usage: video_demo <game folder as D:\...\> <state file>
// Writes "playing X Y" (the game picture's place on the screen) into the
// state file before the queue, then "done S F": S 1 when the screen and
// palette came back unchanged, F the frames shown.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "shell/blits.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "shell/surfaces.h"
#include "shell/video.h"
#include "shell/video_tables.h"
#include "platform/video/smacker.h"
#include "probe_window.h"

// Clips at a quarter of their speed, so that a screenshot finds them.
static unsigned slow_clock()
{
    return GetTickCount() / 4;
}

static void state(const char *path, const char *text)
{
    if (FILE *f = fopen(path, "w")) {
        fputs(text, f);
        fclose(f);
    }
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    snprintf(GamePath, sizeof GamePath, "%s", argv[1]);
    snprintf(CdRootPath, sizeof CdRootPath, "%scd\\TARNWICK\\", argv[1]);
    strcpy(LanguageDir, "english\\");
    hInstance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = probe_window_proc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "VideoDemo";
    RegisterClassA(&wc);
    wc.style = CS_OWNDC | CS_NOCLOSE | CS_BYTEALIGNCLIENT;   // as the game registers it
    wc.lpfnWndProc = video_wnd_proc;
    wc.lpszClassName = "SmackerWinClass";
    RegisterClassA(&wc);
    // An overlapped window like the game's; its client area is the game picture.
    RECT frame = {0, 0, 640, 480};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExA(0, "VideoDemo", "game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  hInstance, nullptr);
    if (!window || create_game_surfaces(window) != 0)
        return 1;
    TopLevelWindow = window;
    set_game_palette(gBlackPalette);
    std::string pics = std::string(argv[1]) + "common\\pics\\hex1.lbm";
    std::vector<uint8_t> sheet(640 * 480);
    load_lbm(pics.c_str(), sheet.data(), gPaletteRgb6);
    set_palette_range(gPaletteRgb6, 10, 236);
    memcpy(gScreenBuffer, sheet.data(), 640 * 480);
    blit_screen();
    std::vector<uint8_t> screen(gScreenBuffer, gScreenBuffer + 640 * 480);
    std::vector<uint8_t> palette(gPaletteRgb6, gPaletteRgb6 + PALETTE_BYTES);
    for (int i = 0; i < 20; i++) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(50);
    }
    gSmkClockHook = slow_clock;
    GameOptions.video_clips = 1;
    append_video_clip("c000.smk");
    append_video_clip("c000a.smk");
    append_video_clip("c102.smk");
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    char playing[64];
    snprintf(playing, sizeof playing, "playing %ld %ld\n", origin.x, origin.y);
    state(argv[2], playing);
    play_video_queue();
    bool same = memcmp(screen.data(), gScreenBuffer, screen.size()) == 0 &&
                memcmp(palette.data() + 30, gPaletteRgb6 + 30, 236 * 3) == 0;
    char text[32];
    snprintf(text, sizeof text, "done %d %d\n", same ? 1 : 0, gVideoFramesShown);
    for (int i = 0; i < 30; i++) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(50);
    }
    state(argv[2], text);
    Sleep(1500);
    release_game_surfaces(window);
    DestroyWindow(window);
    return 0;
}
