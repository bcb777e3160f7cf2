// The full redraw of the battle screen on the large sample battle (map
// window, both unit panels, the bars, the overview), at both zooms, by day
// and by night, beside a plain 640 by 480 copy and blit of the same surface
// to the window; then one scroll step and one frame of a unit's move.
// Run from the build folder: scripts/wine-run bench/battle_screen_bench.exe [rounds]
#include "bench_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "screens/map_drawing.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/unit_cycle.h"
#include "screens/view_origin.h"
#include "screens/map_hex_services.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/pictures.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "shell/unit_animation.h"

// Builds a working battle screen around a plain popup window and times its drawing with a
// performance counter. main() copies and enters the game folder, creates the window and surfaces,
// loads the battle, then measures day and night at both zooms before timing scrolling and a unit's
// move. full_redraw() is the unit of work and pump() runs the repaints it leaves queued, so the
// timed redraw loops call the two together. Settings such as TimeOfDaySlot, gHalfZoom and
// CurrentUnit are globals that must be set before the drawing that depends on them.
int create_game_surfaces(HWND window);

namespace {

int boxes;
int frames;

// Installed as gMessageBoxHook, so an unattended run answers a box with IDIGNORE and goes on. The
// old value of boxes is tested, so the first five texts are printed while later ones are still
// counted.
int count_box(const char *text, const char *, unsigned)
{
    if (boxes++ < 5)
        fprintf(stderr, "box: %s\n", text);
    return IDIGNORE;
}

// Does nothing on purpose: it fills gLoadEndPhaseHook while the scenario loads.
void no_end_phase(int) {}
// Its count is the divisor that turns the total time of the moves into a time per frame.
void count_frame(int, int) { frames++; }

// Milliseconds from an arbitrary start, so only differences between two calls mean anything. At
// 10,000,000 ticks a second, a difference of 25,000 ticks is 2.5 ms.
double now_ms()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * (double)c.QuadPart / (double)f.QuadPart;
}

// BeginPaint marks the window's dirty area as valid even though nothing is drawn here. Without
// that Windows would go on producing WM_PAINT and the loop in pump() would not run dry.
LRESULT CALLBACK bench_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

// Empties the thread's message queue without waiting for new messages. Called inside a timed span,
// it makes the pending repaints count towards that span.
void pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Draws the hexes into gScreenBuffer first, then blits the map view from there to the window.
// SendMessageA returns only after a panel has handled its refresh, and UpdateWindow paints the
// overview at once if it has a dirty area. Handles that are null are skipped.
void full_redraw()
{
    draw_visible_hexes(gScreenBuffer);
    blit_map_view();
    for (HWND w : {hwndUnit1, hwndUnit2, hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay, hwndMessage})
        if (w)
            SendMessageA(w, UM_REFRESH_PANEL, 0, 0);
    request_overview_redraw(1);
    if (hwndOverview)
        UpdateWindow(hwndOverview);
}

// The yardstick for full_redraw(): the cheapest way to put a finished picture on the screen. The
// picture must hold SCREEN_BYTES bytes.
void plain_copy(uint8_t *picture)
{
    memcpy(gScreenBuffer, picture, SCREEN_BYTES);
    blit_screen();
}

// Returns the first slot with time class 1 for night or 0 for day, or -1 if there is none. With
// classes 0, 0, 1 the day slot is 0 and the night slot is 2.
int slot_of_class(bool night)
{
    for (int i = 0; i < gNumTurnSlots; i++)
        if (gTurnTimeTable[i].time_class == (night ? 1 : 0))
            return i;
    return -1;
}

}  // namespace

// Returns 1 when the battle or its private copy is not available, 3 when the window or surfaces
// cannot be made, and 0 after a complete run.
int main(int argc, char **argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : 20;
    // atoi gives 0 for text that is not a number. The rounds are a divisor below, so the least
    // allowed is 1.
    if (rounds < 1)
        rounds = 1;
    gMessageBoxHook = count_box;
    std::string source = bench_source_game();
    if (!bench_file_exists(source + "scenario\\greymoor.nsc")) {
        fprintf(stderr, "battle_screen_bench: no sample battle %sscenario\\greymoor.nsc (scripts/bench lays out "
                        "the game folder and runs this)\n",
                source.c_str());
        return 1;
    }
    // Entering the copy changes the current folder and sets the game's paths, so it has to come
    // before the pictures and the scenario are read.
    if (bench_enter_private_game(source, "battle_screen_bench").empty())
        return 1;
    // No sound, music or clips: a benchmark needs no device.
    MusicOff = SoundFxOff = SoundMenuOff = 1;
    NoVideos = 1;
    init_modules();
    WNDCLASSA cls = {};
    cls.style = CS_OWNDC;
    cls.lpfnWndProc = bench_proc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "BattleScreenBench";
    RegisterClassA(&cls);
    hInstance = cls.hInstance;
    RECT frame = {0, 0, 640, 480};
    // Turns the wanted client area of 640 by 480 into the outer window size for this style.
    AdjustWindowRect(&frame, WS_POPUP, FALSE);
    TopLevelWindow = CreateWindowA("BattleScreenBench", "bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                   cls.hInstance, nullptr);
    // The surfaces need an existing window, so the test for it comes first and a failed window
    // skips the second call. Zero means the surfaces were made.
    if (!TopLevelWindow || create_game_surfaces(TopLevelWindow) != 0) {
        fprintf(stderr, "no window or surfaces\n");
        return 3;
    }
    init_application();
    char pal_path[300];
    make_picture_path(pal_path, sizeof pal_path, "hex1.lbm");
    read_lbm_palette(pal_path, gPaletteRgb6);
    set_palette_range(gPaletteRgb6, FIRST_PICTURE_COLOUR, NUM_PICTURE_COLOURS);
    set_default_tile_geometry(1);
    MenuBarShown = 0;
    kaz_init();
    gLoadEndPhaseHook = no_end_phase;
    GameType = 6;
    load_scenario("greymoor.nsc");
    GameOptions.FOW = 0;
    GameOptions.grid = 1;
    // With both delays at zero, the scroll and move timings are not padded by configured waits.
    GameOptions.move_delay = 0;
    GameOptions.scroll_delay = 0;
    gMapViewX = gMapViewY = 3;
    // The clip rectangle below has inclusive edges that must agree with this origin and size: 3 +
    // 634 - 1 = 636 and 3 + 362 - 1 = 364.
    gMapViewW = 634;
    gMapViewH = 362;
    gMapClipRect = {3, 3, 636, 364};
    // Comes after the view's size is set, since the scroll limits are to fit that view.
    clamp_map_scroll();
    CurrentPhase = CurrentPlayer ? 929 : 928;
    NumOfUiWindows = load_battle_ui_windows(CurrentPlayer);
    build_unit_cycle_list(CurrentPlayer);
    // -1 stands for no unit at all. The centring and the move test below check for it before they
    // index the unit table.
    CurrentUnit = gUnitCycleCount > 0 ? gUnitCycleList[0].unit : -1;
    uint8_t *copy = static_cast<uint8_t *>(malloc(SCREEN_BYTES));
    printf("greymoor: %d by %d hexes, %d units, %d rounds\n", gMapDesc.xsize, gMapDesc.ysize, gNumUnits, rounds);
    for (int night = 0; night < 2; night++) {
        // The slot is changed before the sprites and overview tiles are loaded again, so that they
        // are loaded under the new time of day.
        TimeOfDaySlot = slot_of_class(night != 0);
        load_hex_sprite_pages(1);
        load_map_overlay_sprites();
        load_overview_tiles();
        for (int zoom = 0; zoom < 2; zoom++) {
            gHalfZoom = zoom;
            if (CurrentUnit >= 0)
                set_view_center(gUnitDataTable[CurrentUnit].hexnum);
            // This first redraw is not timed. It takes the one-off cost of the new zoom and time
            // of day, and leaves the finished picture that is saved for plain_copy().
            full_redraw();
            pump();
            memcpy(copy, gScreenBuffer, SCREEN_BYTES);
            double t0 = now_ms();
            for (int r = 0; r < rounds; r++) {
                full_redraw();
                pump();
            }
            // The mean for one round: 240 ms over 20 rounds gives 12 ms.
            double redraw = (now_ms() - t0) / rounds;
            t0 = now_ms();
            for (int r = 0; r < rounds; r++) {
                plain_copy(copy);
                pump();
            }
            double plain = (now_ms() - t0) / rounds;
            // A redraw of 12 ms beside a plain copy of 6 ms prints a ratio of 2.00, just at the
            // goal. A plain time of zero prints 0 instead of dividing by it.
            printf("%-5s %-4s full redraw %7.2f ms   plain copy+blit %6.2f ms   ratio %5.2f (goal 2)\n",
                   night ? "night" : "day", zoom ? "half" : "full", redraw, plain, plain > 0 ? redraw / plain : 0);
            // The same after another unit is selected before each round: the
            // map's hexes are drawn again and every window shows a new picture.
            if (gUnitCycleCount > 1) {
                const int first = CurrentUnit;
                double selected = 0;
                for (int r = 0; r < rounds; r++) {
                    // Alternates between the first two entries of the list, starting with entry 1
                    // because entry 0 is the unit selected at the start. So r = 0, 1, 2 picks
                    // entries 1, 0, 1.
                    CurrentUnit = gUnitCycleList[(r + 1) % 2].unit;
                    double a = now_ms();
                    full_redraw();
                    pump();
                    selected += now_ms() - a;
                }
                // Puts the first selection back and redraws outside the timing, so the
                // measurements that follow start from the same picture as before.
                CurrentUnit = first;
                full_redraw();
                pump();
                selected /= rounds;
                printf("            after a selection: full redraw %6.2f ms   ratio %5.2f\n", selected,
                       plain > 0 ? selected / plain : 0);
            }
            // Its parts: the map view, the panels and bars, the overview.
            double parts[3] = {0, 0, 0};
            // Three clock readings split each round, and the end of one part is the start of the
            // next. The pump() call lies between b and c, so queued repaints are charged to the
            // panels and bars.
            for (int r = 0; r < rounds; r++) {
                double a = now_ms();
                draw_visible_hexes(gScreenBuffer);
                blit_map_view();
                double b = now_ms();
                for (HWND w : {hwndUnit1, hwndUnit2, hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay, hwndMessage})
                    if (w)
                        SendMessageA(w, UM_REFRESH_PANEL, 0, 0);
                pump();
                double c = now_ms();
                request_overview_redraw(1);
                if (hwndOverview)
                    UpdateWindow(hwndOverview);
                parts[0] += b - a;
                parts[1] += c - b;
                parts[2] += now_ms() - c;
            }
            printf("            map %6.2f ms   panels and bars %6.2f ms   overview %6.2f ms\n", parts[0] / rounds,
                   parts[1] / rounds, parts[2] / rounds);
            // Each panel and bar: its refresh and the repaint that follows.
            HWND each[6] = {hwndUnit1, hwndUnit2, hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay, hwndMessage};
            const char *names[6] = {"unit 1", "unit 2", "bar 1", "bar 2", "turn", "message"};
            printf("           ");
            for (int k = 0; k < 6; k++) {
                // A window that was not created is left out of the printed line, name included.
                if (!each[k])
                    continue;
                double a = now_ms();
                for (int r = 0; r < rounds; r++) {
                    SendMessageA(each[k], UM_REFRESH_PANEL, 0, 0);
                    pump();
                }
                printf(" %s %.2f", names[k], (now_ms() - a) / rounds);
            }
            printf(" ms\n");
            // The overview's picture alone, and its repaint alone.
            double a = now_ms();
            for (int r = 0; r < rounds; r++)
                build_hexworld_overview(gOverviewBuffer, -1, -1);
            double b = now_ms();
            for (int r = 0; r < rounds; r++)
                if (hwndOverview) {
                    // Marks the whole window dirty without erasing it, and UpdateWindow then
                    // paints it before returning. A hidden window gets no paint, which is why the
                    // line below says whether it was shown.
                    InvalidateRect(hwndOverview, nullptr, FALSE);
                    UpdateWindow(hwndOverview);
                }
            printf("            overview picture %.3f ms   its repaint %.3f ms (%s)\n", (b - a) / rounds,
                   (now_ms() - b) / rounds, hwndOverview && IsWindowVisible(hwndOverview) ? "shown" : "hidden");
        }
    }
    // The loops end at night and half zoom, so day and full zoom are restored, with their sprites,
    // before scrolling is timed.
    gHalfZoom = 0;
    TimeOfDaySlot = slot_of_class(false);
    load_hex_sprite_pages(1);
    load_map_overlay_sprites();
    set_view_origin(2, 2);
    full_redraw();
    double t0 = now_ms();
    int steps = 0;
    for (int r = 0; r < rounds; r++) {
        // Only calls that return 0 count as steps. When both calls succeed in each of 20 rounds,
        // the time is divided by 40.
        steps += scroll_map(nullptr, 3) == 0;
        steps += scroll_map(nullptr, 4) == 0;
    }
    // Divides by 1 if no scroll succeeded.
    double scroll = (now_ms() - t0) / (steps ? steps : 1);
    printf("one scroll step (full zoom): %.2f ms over %d steps\n", scroll, steps);

    if (CurrentUnit >= 0) {
        int from = gUnitDataTable[CurrentUnit].hexnum, to = -1;
        // Takes the first of the six directions that leads to a valid hex. A hex number is x * 100
        // + y, so 1234 is x 12, y 34, and a neighbour at 13, 34 becomes 1334.
        for (int d = 0; d < 6 && to < 0; d++) {
            int nx, ny;
            if (neighbour_xy(from / 100, from % 100, &nx, &ny, d) && is_valid_hex(nx, ny))
                to = nx * 100 + ny;
        }
        set_view_center(from);
        full_redraw();
        // The hook is set only around the moves and cleared after them, so frames counts nothing
        // but their animation.
        gMoveFrameHook = count_frame;
        frames = 0;
        t0 = now_ms();
        for (int r = 0; r < rounds; r++)
            animate_unit_move(from, to, CurrentUnit);
        double total = now_ms() - t0;
        gMoveFrameHook = nullptr;
        printf("one move animation frame: %.3f ms (%d frames)\n", frames ? total / frames : 0.0, frames);
    }
    printf("boxes: %d\n", boxes);
    free(copy);
    return 0;
}
