// The game started again after a scenario was made and saved in the editor:
// the title's "Battle", the new battle picked in the battle selection, the
// slides and the description, then two turns against the computer, all by
// posted mouse messages to the game's own windows. A driver thread asks the
// game's thread, between its messages, for one step; the step reads the
// game's state and posts the next click, the way a player's clicks arrive.
//
// Prints one line per step ("phase <n>", "selection: ...", "selected",
// "moved", "turn ended", "computer turn over", any box); "shot <name>" asks
// the test for a screenshot (it answers with "<name>.done" in the working
// folder). Ends with "two turns played" and "finished", or "gave up <why>".
//
// Usage: scenario_walk_probe "<full battle name>" [seconds]
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "ai/ai_rules_hooks.h"
#include "data/battle_info.h"
#include "data/scenario_info.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "screens/battle_result.h"
#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/map_drawing.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/title_screen.h"
#include "screens/scenario_description.h"
#include "screens/screen_windows.h"
#include "screens/ui_windows.h"
#include "screens/unit_cycle.h"
#include "screens/unit_panels.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/system_message_box.h"
#include "shell/tile_geometry.h"
#include "shell/ui_controls.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

static const char *gBattleName = "";

static void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void say(const char *format, ...)
{
    va_list a;
    va_start(a, format);
    std::vprintf(format, a);
    va_end(a);
    std::printf("\n");
    std::fflush(stdout);
}

static int box_answer(const char *text, const char *caption, unsigned style)
{
    say("box: %s: %s", caption ? caption : "", text ? text : "");
    return (style & 0xF) == MB_ABORTRETRYIGNORE ? IDIGNORE : (style & 0xF) == MB_YESNO ? IDYES : IDOK;
}

static int game_box_answer(const char *text, const char *header, int type)
{
    if (std::strstr(text, "Are you sure you want to attack there?"))
        return IDNO;
    char line[200];
    std::snprintf(line, sizeof line, "%s", text);
    for (char *c = line; *c; c++)
        if (*c == '\n' || *c == '\r')
            *c = ' ';
    say("game box: %s: %s", header ? header : "", line);
    return type == 0 ? 1 : IDYES;
}

static void post_click(HWND window, int x, int y, int right = 0)
{
    LPARAM at = MAKELPARAM(x, y);
    PostMessageA(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
    PostMessageA(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

// The visible full-screen window of the phase.
static HWND phase_window()
{
    for (HWND w = GetWindow(TopLevelWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[64] = "";
        GetClassNameA(w, cls, sizeof cls);
        if (IsWindowVisible(w) && std::strncmp(cls, "GenericWindow", 13) == 0)
            return w;
    }
    return nullptr;
}

static int click_area(int id)
{
    for (int i = 0; i < MAX_NUM_OF_MOUSE_CLICK_AREAS; i++) {
        const MouseClickArea &a = s_mouse_click_areas[i];
        if (!a.active || a.id != id)
            continue;
        HWND w = a.window ? a.window : phase_window();
        if (w && IsWindow(w)) {
            post_click(w, (a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
            return 1;
        }
    }
    return 0;
}

static int click_control(HWND window, UiControl *list, int id, int dx = -1, int dy = -1)
{
    UiControl *c = find_ui_control(list, id);
    if (!c || !window)
        return 0;
    post_click(window, c->x + (dx < 0 ? c->w / 2 : dx), c->y + (dy < 0 ? c->h / 2 : dy));
    return 1;
}

static POINT hex_point(int hex)
{
    int x, y;
    if (gHalfZoom) {
        hex_to_screen_zoomed(hex / 100, hex % 100, &x, &y);
        x += 20;
        y += 16;
    } else {
        hex_to_screen_pos(hex / 100, hex % 100, &x, &y);
        x += 40;
        y += 35;
    }
    POINT p = {x, y};
    MapWindowPoints(TopLevelWindow, hwndMain, &p, 1);
    return p;
}

static int click_hex(int hex, int right)
{
    if (!hwndMain || !hex_in_view(hex))
        return 0;
    POINT p = hex_point(hex);
    post_click(hwndMain, p.x, p.y, right);
    return 1;
}

static int on_map(int u)
{
    const UnitDataRecord &r = gUnitDataTable[u];
    return r.arrival_turn == 0 && r.men > 0 && r.hexnum / 100 >= 0 && r.hexnum / 100 < gMapDesc.xsize &&
           r.hexnum % 100 >= 0 && r.hexnum % 100 < gMapDesc.ysize;
}

// An empty reachable hex nearer the enemy's side of the map; -1 when none.
static int advance_hex(int u)
{
    const UnitDataRecord &r = gUnitDataTable[u];
    int goal = r.side == 0 ? (gMapDesc.xsize - 3) * 100 + r.hexnum % 100 : 2 * 100 + r.hexnum % 100;
    int best = -1, best_d = hex_distance(r.hexnum, goal);
    int c0 = r.hexnum / 100, r0 = r.hexnum % 100;
    for (int c = c0 - 4; c <= c0 + 4; c++)
        for (int row = r0 - 4; row <= r0 + 4; row++) {
            if (!is_valid_hex(c, row) || gWorld[c][row].num_units || !hex_in_view(c * 100 + row))
                continue;
            int h = c * 100 + row;
            int dg = hex_distance(h, goal);
            if (dg >= best_d)
                continue;
            int moved = 0;
            if (!check_move_to_hex(u, h, 0, 0, 0, &moved, 0))
                continue;
            best = h;
            best_d = dg;
        }
    return best;
}

static bool done;
static int wait_ticks;
static int last_phase = -1;
static int human_side = 0;
static int last_side = -1;
static int computer_ticks, computer_seen, turns_ended, moves_done;
static int my_turn_started = -1;
static std::vector<int> to_move;
static int acting = -1, acting_from = -1, acting_to = -1, acting_ticks, select_tries;
static int shots_taken[4];
static const char *const kShots[] = {"walk_selection", "walk_description", "walk_battle", "walk_second_turn"};

static int shoot(int s)
{
    if (shots_taken[s])
        return 0;
    shots_taken[s] = 1;
    char done_file[80];
    std::snprintf(done_file, sizeof done_file, "%s.done", kShots[s]);
    DeleteFileA(done_file);
    POINT o = {0, 0};
    if (TopLevelWindow)
        ClientToScreen(TopLevelWindow, &o);
    say("shot %s %ld %ld", kShots[s], o.x, o.y);
    for (int i = 0; i < 300 && GetFileAttributesA(done_file) == INVALID_FILE_ATTRIBUTES; i++)
        Sleep(100);
    DeleteFileA(done_file);
    return 1;
}

static int player_may_click()
{
    return (CurrentPhase == 928 || CurrentPhase == 929) && CurrentPlayer == human_side && !is_ai_turn() &&
           !hwndMyMsgBox && hwndMain && IsWindowEnabled(hwndMain);
}

static void player_step()
{
    if (my_turn_started != CurrentTurn) {
        my_turn_started = CurrentTurn;
        to_move.clear();
        build_unit_cycle_list(CurrentPlayer);
        for (int i = 0; i < gUnitCycleCount; i++)
            to_move.push_back(gUnitCycleList[i].unit);
        acting = -1;
        say("player turn %d of %s: %d units", CurrentTurn, gBattleInfo.full_filename, int(to_move.size()));
        if (shoot(turns_ended == 0 ? 2 : 3))
            return;
    }
    if (acting >= 0) {
        int at = gUnitDataTable[acting].hexnum;
        if (at == acting_to || (at != acting_from && ++acting_ticks > 36)) {
            say("moved %d from %d to %d ok", acting, acting_from, at);
            moves_done++;
            acting = -1;
        } else if (++acting_ticks > 120) {
            say("moved %d from %d to %d wrong (at %d)", acting, acting_from, acting_to, at);
            acting = -1;
        }
        return;
    }
    while (!to_move.empty()) {
        int u = to_move.front();
        if (!on_map(u) || gUnitDataTable[u].move_points <= 0) {
            to_move.erase(to_move.begin());
            continue;
        }
        if (!hex_in_view(gUnitDataTable[u].hexnum)) {
            set_view_center(gUnitDataTable[u].hexnum);
            request_map_redraw(1);
            return;
        }
        if (CurrentUnit != u) {
            click_hex(gUnitDataTable[u].hexnum, 1);
            wait_ticks = 9;
            if (select_tries++ > 6) {
                say("selected %d wrong (current %d)", u, CurrentUnit);
                to_move.erase(to_move.begin());
                select_tries = 0;
            }
            return;
        }
        select_tries = 0;
        say("selected %d ok", u);
        to_move.erase(to_move.begin());
        int h = advance_hex(u);
        if (h < 0)
            continue;
        acting = u;
        acting_from = gUnitDataTable[u].hexnum;
        acting_to = h;
        acting_ticks = 0;
        click_hex(h, 0);
        return;
    }
    if (click_area(871)) {
        turns_ended++;
        say("turn ended %d", CurrentTurn);
        wait_ticks = 12;
    }
}

static void driver_step()
{
    if ((CurrentPhase == 928 || CurrentPhase == 929) && CurrentPlayer != last_side) {
        last_side = CurrentPlayer;
        say("side %d to move, turn %d", CurrentPlayer, CurrentTurn);
    }
    if ((CurrentPhase == 928 || CurrentPhase == 929 || CurrentPhase == PHASE_COMBAT_REPORT) &&
        CurrentPlayer != human_side) {
        computer_ticks++;
    } else if ((CurrentPhase == 928 || CurrentPhase == 929) && computer_ticks) {
        computer_seen++;
        say("computer turn over after %d steps", computer_ticks);
        computer_ticks = 0;
    }
    if (turns_ended >= 2 && computer_seen >= 2) {
        say("two turns played: turn %d, moves %d, battle ended %d", CurrentTurn, moves_done, gBattleEnded);
        say("finished");
        done = true;
        return;
    }
    if (wait_ticks > 0) {
        wait_ticks--;
        return;
    }
    if (CurrentPhase != last_phase) {
        say("phase %d", CurrentPhase);
        last_phase = CurrentPhase;
        wait_ticks = 15;
        return;
    }
    HWND screen = phase_window();
    switch (CurrentPhase) {
    case PHASE_TITLE:
        if (click_area(TITLE_BATTLE))
            say("title: battle");
        wait_ticks = 30;
        return;
    case PHASE_BATTLE_SELECTION: {
        UiControl *list = find_ui_control(gSelectControls, 2);
        int entry = -1;
        for (int i = 0; i < gNumAlternate; i++)
            if (std::strcmp(ScenarioList[gAlternateList[i]].full_filename, gBattleName) == 0)
                entry = i;
        if (!list || entry < 0) {
            say("gave up: \"%s\" is not in the battle selection", gBattleName);
            done = true;
            return;
        }
        if (list->value != entry) {
            int row = int(list->aux3);
            click_control(screen, gSelectControls, 2, 20, row * entry + row / 2);
            say("selection: entry %d", entry);
        } else if (BattleSelectSide != human_side) {
            click_control(screen, gSelectControls, 3 + human_side);
            say("selection: side %d", human_side);
        } else {
            if (shoot(0))
                return;
            click_control(screen, gSelectControls, 22);
            say("selection: start %s", gBattleName);
        }
        wait_ticks = 15;
        return;
    }
    case PHASE_CLOSING:
        post_click(screen ? screen : TopLevelWindow, 320, 240);
        say("slide");
        wait_ticks = 24;
        return;
    case PHASE_BRIEFING:
        if (shoot(1))
            return;
        click_control(screen, gDescControls, 3);
        say("description: start");
        wait_ticks = 60;
        return;
    case PHASE_COMBAT_REPORT:
        if (hwndGeneric)
            post_click(hwndGeneric, 237, 149);
        wait_ticks = 15;
        return;
    case PHASE_BATTLE_RESULT:
        say("gave up: the battle ended at turn %d", CurrentTurn);
        done = true;
        return;
    case 928:
    case 929:
        if (CurrentPlayer != human_side)
            return;
        if (player_may_click() && !ring_busy && !dispatch_busy && !order_executing && !attack_executing)
            player_step();
        return;
    default:
        return;
    }
}

static HWND gDriverWindow;
static volatile LONG gStop;

static LRESULT CALLBACK driver_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_APP) {
        if (!done)
            driver_step();
        return done;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static DWORD WINAPI driver_thread(LPVOID)
{
    while (!gStop) {
        Sleep(50);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(gDriverWindow, WM_APP, 0, 0, SMTO_NORMAL, 20000, &result))
            continue;
        if (result) {
            Sleep(500);
            if (TopLevelWindow)
                PostMessageA(TopLevelWindow, WM_CLOSE, 0, 0);
            return 0;
        }
    }
    return 0;
}

static DWORD WINAPI watchdog(LPVOID seconds)
{
    Sleep(DWORD(reinterpret_cast<intptr_t>(seconds)) * 1000);
    say("gave up: time (phase %d, turn %d, side %d)", CurrentPhase, CurrentTurn, CurrentPlayer);
    std::exit(5);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scenario_walk_probe \"<battle>\" [seconds]\n");
        return 2;
    }
    gBattleName = argv[1];
    int seconds = argc > 2 ? std::atoi(argv[2]) : 600;
    gMessageBoxHook = box_answer;
    gGameBoxHook = game_box_answer;
    WNDCLASSA cls = {};
    cls.lpfnWndProc = driver_proc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "ScenarioWalkDriver";
    RegisterClassA(&cls);
    gDriverWindow = CreateWindowA("ScenarioWalkDriver", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance,
                                  nullptr);
    CreateThread(nullptr, 0, watchdog, reinterpret_cast<LPVOID>(intptr_t(seconds)), 0, nullptr);
    CreateThread(nullptr, 0, driver_thread, nullptr, 0, nullptr);
    char line[] = "-i -s -v";
    int code = WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWNORMAL);
    gStop = 1;
    say("ended %d", code);
    return done ? 0 : 6;
}
