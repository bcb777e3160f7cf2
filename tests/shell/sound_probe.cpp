// Plays through the real wave output for the recording test:
//   sound_probe effect N | pair N M | loop N | unit | music | startup | switch-s
// Prints "ready R" after start-up, "play T" when the sound starts (T the
// milliseconds since start-up) and "done" at the end; boxes are counted,
// never shown.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TOLV/program.h"
#include "data/unit_tables.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/sound.h"
#include "shell/sound_tables.h"
#include "shell/unit_sounds.h"

static int boxes;
static int count_box(const char *text, const char *caption, unsigned)
{
    boxes++;
    printf("box %s: %s\n", caption, text);
    fflush(stdout);
    return IDOK;
}

// The game's own boxes, answered like the standard ones.
static int count_game_box(const char *text, const char *header, int)
{
    return count_box(text, header, 0);
}

static int trace_stream = getenv("PROBE_TRACE") != nullptr;

static void pump(DWORD ms)
{
    DWORD end = GetTickCount() + ms;
    long last = -1;
    while ((int)(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        music_refill();
        long pos = gMusicFile ? ftell(gMusicFile) : -1;
        if (trace_stream && pos != last)
            printf("stream %lu %ld\n", (unsigned long)GetTickCount(), pos);
        last = pos;
        Sleep(5);
    }
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    std::string mode = argv[1];
    gMessageBoxHook = count_box;
    gGameBoxHook = count_game_box;
    strcpy(GamePath, "D:\\game\\");
    AppActive = 1;
    GameOptions.music = 1;
    GameOptions.sound_effects = 1;
    parse_command_line(mode == "switch-s" ? "-s" : "");
    allocate_music_buffers();
    DWORD start = GetTickCount();
    sound_startup();
    printf("ready %d\n", gSoundReady);
    fflush(stdout);
    load_sound_table("D:\\game\\tables\\soundfx.txt");
    read_music_table("D:\\game\\tables\\music.txt");
    pump(500);
    UnitDataRecord unit = {};
    printf("play %lu\n", (unsigned long)(GetTickCount() - start));
    fflush(stdout);
    if (mode == "effect") {
        play_sound(atoi(argv[2]), 1);
        pump(2500);
    } else if (mode == "pair") {
        // Two effects 1500 ms apart.
        play_sound(atoi(argv[2]), 1);
        pump(1500);
        printf("play %lu\n", (unsigned long)(GetTickCount() - start));
        play_sound(atoi(argv[3]), 1);
        pump(2000);
    } else if (mode == "loop") {
        // An endless effect, ended after a second.
        play_sound(atoi(argv[2]), 0);
        pump(1000);
        printf("stop %lu\n", (unsigned long)(GetTickCount() - start));
        stop_sound_effect(atoi(argv[2]));
        pump(1000);
    } else if (mode == "unit") {
        unit.unittype_id = 6;   // field artillery, unlimbered, firing
        unit.formation = 1;
        gUnitDataTable = &unit;
        gNumUnits = 1;
        play_unit_sound(0, 3, 1);
        pump(2500);
    } else if (mode == "music") {
        play_music(0);
        pump(4000);
        stop_music();
    } else {
        play_sound(5, 1);
        play_music(0);
        pump(300);
    }
    sound_shutdown();
    printf("boxes %d\ndone\n", boxes);
    fflush(stdout);
    return 0;
}
