/*
 * Plays the program from inside its own process: a worker thread sends a message to a message-only
 * window about every 50 ms, and the window's procedure runs the probe's step on the game's thread.
 * Clicks are posted, not sent, so the game handles them after the step has returned and a later
 * step sees their effect. A long action is therefore spread over many steps, with its progress
 * kept in counters and structs that the caller owns. A second thread ends the process when the
 * time is up.
 */
#include "game_driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TOLV/program.h"
#include "ai/ai_rules_hooks.h"
#include "data/scenario_info.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "probe_window.h"
#include "rules/order_bus.h"
#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/scenario_description.h"
#include "screens/unit_cycle.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

static HWND gDriverWindow;
static volatile LONG gStop;
static bool (*gStep)();

static LRESULT CALLBACK driver_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The step's answer becomes the message result, which driver_thread() reads to learn that the
    // probe is done.
    if (message == WM_APP)
        return gStep();
    return DefWindowProcA(window, message, wparam, lparam);
}

static DWORD WINAPI driver_thread(LPVOID)
{
    while (!gStop) {
        Sleep(50);
        DWORD_PTR result = 0;
        // Zero means no answer within 20 seconds, for instance while wait_for_shot() holds the
        // game's thread for up to 30. The round is then tried again and that step's answer is
        // lost.
        if (!SendMessageTimeoutA(gDriverWindow, WM_APP, 0, 0, SMTO_NORMAL, 20000, &result))
            continue;
        if (result) {
            // Done: let the last screen be and end the program.
            Sleep(500);
            if (TopLevelWindow)
                PostMessageA(TopLevelWindow, WM_CLOSE, 0, 0);
            return 0;
        }
    }
    return 0;
}

// Has a thread of its own so that the limit also holds when the game's thread no longer handles
// messages. The seconds travel in the pointer value itself, so there is no memory to free.
static DWORD WINAPI watchdog(LPVOID seconds)
{
    Sleep(DWORD(reinterpret_cast<intptr_t>(seconds)) * 1000);
    say("gave up: time (phase %d, turn %d, side %d)", CurrentPhase, CurrentTurn, CurrentPlayer);
    std::exit(5);
}

int run_driven_game(const char *driver_class, int seconds, bool (*step)())
{
    // Must be set before the driver thread starts, as driver_proc() calls it without a null check.
    gStep = step;
    WNDCLASSA cls = {};
    cls.lpfnWndProc = driver_proc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = driver_class;
    RegisterClassA(&cls);
    // Created on the calling thread, which then enters WinMain, so the steps run on the game's
    // thread.
    gDriverWindow = CreateWindowA(driver_class, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    CreateThread(nullptr, 0, watchdog, reinterpret_cast<LPVOID>(intptr_t(seconds)), 0, nullptr);
    CreateThread(nullptr, 0, driver_thread, nullptr, 0, nullptr);
    char line[] = "-i -s -v";
    int code = WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWNORMAL);
    gStop = 1;
    return code;
}

void post_click(HWND window, int x, int y, int right)
{
    LPARAM at = MAKELPARAM(x, y);
    // The press carries the button's flag and the release carries 0, as Windows reports the
    // buttons still held after the event.
    PostMessageA(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
    PostMessageA(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

// The visible child of the top-level window that is not a battle-screen
// window.
HWND phase_window()
{
    // Children come in Z order from the top, so the frontmost match wins. Comparing 13 characters
    // lets class names with a suffix match too.
    for (HWND w = GetWindow(TopLevelWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[64] = "";
        GetClassNameA(w, cls, sizeof cls);
        if (IsWindowVisible(w) && std::strncmp(cls, "GenericWindow", 13) == 0)
            return w;
    }
    return nullptr;
}

int click_area(int id)
{
    // An area whose window is gone is passed over, and a later active one with the same id can
    // still take the click.
    for (int i = 0; i < MAX_NUM_OF_MOUSE_CLICK_AREAS; i++) {
        const MouseClickArea &a = s_mouse_click_areas[i];
        if (!a.active || a.id != id)
            continue;
        // An area without a window belongs to the phase's full-screen window.
        HWND w = a.window ? a.window : phase_window();
        if (w && IsWindow(w)) {
            post_click(w, (a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2);
            return 1;
        }
    }
    return 0;
}

int click_control(HWND window, UiControl *list, int id, int dx, int dy)
{
    UiControl *c = find_ui_control(list, id);
    if (!c || !window)
        return 0;
    // A negative offset means the centre: for a control at x 100 and 60 wide, dx -1 gives 130 and
    // dx 20 gives 120.
    post_click(window, c->x + (dx < 0 ? c->w / 2 : dx), c->y + (dy < 0 ? c->h / 2 : dy));
    return 1;
}

int click_hex(int hex, int right)
{
    if (!hwndMain || !hex_in_view(hex))
        return 0;
    // A hex number is column * 100 + row, so 1234 is column 12, row 34.
    POINT p = map_hex_point(hex / 100, hex % 100);
    post_click(hwndMain, p.x, p.y, right);
    return 1;
}

int on_map(int u)
{
    const UnitDataRecord &r = gUnitDataTable[u];
    // Column and row are both tested against 0 because division truncates towards zero: -50 gives
    // column 0, and only its row of -50 rejects it.
    return r.arrival_turn == 0 && r.men > 0 && r.hexnum / 100 >= 0 && r.hexnum / 100 < gMapDesc.xsize &&
           r.hexnum % 100 >= 0 && r.hexnum % 100 < gMapDesc.ysize;
}

int player_may_click(int human_side)
{
    // A modal dialog disables its owner window, so the IsWindowEnabled() test catches dialogs
    // other than the game's own box.
    return (CurrentPhase == 928 || CurrentPhase == 929) && CurrentPlayer == human_side && !is_ai_turn() &&
           !hwndMyMsgBox && hwndMain && IsWindowEnabled(hwndMain) && !ring_busy && !dispatch_busy &&
           !order_executing && !attack_executing;
}

int watch_turns(TurnWatch &w, int human_side)
{
    // The computer's half-turn may be short: it is watched at every step.
    if ((CurrentPhase == 928 || CurrentPhase == 929) && CurrentPlayer != w.last_side) {
        w.last_side = CurrentPlayer;
        say("side %d to move, turn %d", CurrentPlayer, CurrentTurn);
    }
    // The combat report counts as part of the computer's half-turn, so a report in the middle does
    // not end the count.
    if ((CurrentPhase == 928 || CurrentPhase == 929 || CurrentPhase == PHASE_COMBAT_REPORT) &&
        CurrentPlayer != human_side)
        return w.computer_ticks++;
    // Reached with the human side to move, so a count above 0 means that the computer's half-turn
    // has just ended. It is cleared to report this once.
    if ((CurrentPhase == 928 || CurrentPhase == 929) && w.computer_ticks) {
        w.computer_seen++;
        say("computer turn over after %d steps", w.computer_ticks);
        w.computer_ticks = 0;
    }
    return -1;
}

int phase_settled(int *wait_ticks, int *last_phase)
{
    // The countdown goes first, so a phase change during a wait is noticed only after it. Called
    // once a step, the 15 ticks set below last at least 750 ms.
    if (*wait_ticks > 0) {
        --*wait_ticks;
        return 0;
    }
    if (CurrentPhase != *last_phase) {
        say("phase %d", CurrentPhase);
        *last_phase = CurrentPhase;
        *wait_ticks = 15;   // let the new screen paint
        return 0;
    }
    return 1;
}

void click_slide(HWND screen, int *wait_ticks)
{
    post_click(screen ? screen : TopLevelWindow, 320, 240);
    say("slide");
    *wait_ticks = 24;
}

void click_description_start(HWND screen, int *wait_ticks)
{
    click_control(screen, gDescControls, 3);
    say("description: start");
    *wait_ticks = 60;
}

void wait_for_shot(const char *name)
{
    char done[80];
    std::snprintf(done, sizeof done, "%s.done", name);
    // A file left from an earlier run would end the wait at once. It is deleted before the line is
    // printed, so the script's new file cannot be the one removed.
    DeleteFileA(done);
    POINT o = {0, 0};
    if (TopLevelWindow)
        ClientToScreen(TopLevelWindow, &o);
    say("shot %s %ld %ld", name, o.x, o.y);
    for (int i = 0; i < 300 && GetFileAttributesA(done) == INVALID_FILE_ATTRIBUTES; i++)
        Sleep(100);
    DeleteFileA(done);
}

int battle_selection_step(HWND screen, const char *battle, int side)
{
    UiControl *list = find_ui_control(gSelectControls, 2);
    int entry = -1;
    // The entry is the position in gAlternateList, not in ScenarioList, because the list's value
    // and rows count that way.
    for (int i = 0; i < gNumAlternate; i++)
        if (std::strcmp(ScenarioList[gAlternateList[i]].full_filename, battle) == 0)
            entry = i;
    if (!list || entry < 0)
        return -1;
    if (list->value != entry) {
        // aux3 serves as the row height: with 16, entry 3 is clicked at 16 * 3 + 8 = 56 below the
        // list's top, the middle of its row.
        int row = int(list->aux3);
        click_control(screen, gSelectControls, 2, 20, row * entry + row / 2);
        say("selection: entry %d", entry);
        return 0;
    }
    if (BattleSelectSide != side) {
        click_control(screen, gSelectControls, 3 + side);
        say("selection: side %d", side);
        return 0;
    }
    return 1;
}

void start_unit_moves(UnitMoves &m)
{
    m.to_move.clear();
    build_unit_cycle_list(CurrentPlayer);
    // Copied, so a later rebuild of the global cycle list does not disturb the moves still to
    // make.
    for (int i = 0; i < gUnitCycleCount; i++)
        m.to_move.push_back(gUnitCycleList[i].unit);
    m.acting = -1;
}

// Does at most one thing a step: wait for a move, scroll to the unit, select it, or order its
// move. The state is read afresh each time, so a click without effect is simply repeated.
int unit_moves_step(UnitMoves &m, int (*goal)(int unit), int *wait_ticks)
{
    if (m.acting >= 0) {
        // Waiting for the move to show; a move may stop short (an enemy
        // comes in sight on the way).
        int at = gUnitDataTable[m.acting].hexnum;
        // A unit that has left its hex without reaching the goal counts as stopped short once
        // ticks passes 36. One still on its first hex is given up when ticks passes 120.
        if (at == m.to || (at != m.from && ++m.ticks > 36)) {
            say("moved %d from %d to %d (for %d) ok", m.acting, m.from, at, m.to);
            m.moves_done++;
            m.acting = -1;
        } else if (++m.ticks > 120) {
            say("moved %d from %d to %d wrong (at %d)", m.acting, m.from, m.to, at);
            m.acting = -1;
        }
        return 1;
    }
    while (!m.to_move.empty()) {
        int u = m.to_move.front();
        if (!on_map(u) || gUnitDataTable[u].move_points <= 0) {
            m.to_move.erase(m.to_move.begin());
            continue;
        }
        if (!hex_in_view(gUnitDataTable[u].hexnum)) {
            set_view_center(gUnitDataTable[u].hexnum);
            request_map_redraw(1);
            return 1;
        }
        if (CurrentUnit != u) {
            click_hex(gUnitDataTable[u].hexnum, 1);
            *wait_ticks = 9;
            // The old value is compared, so starting from 0 the eighth click without effect drops
            // the unit.
            if (m.select_tries++ > 6) {
                say("selected %d wrong (current %d)", u, CurrentUnit);
                m.to_move.erase(m.to_move.begin());
                m.select_tries = 0;
            }
            return 1;
        }
        m.select_tries = 0;
        say("selected %d ok", u);
        // Taken off the list before goal() is asked, so a unit gets one move at most, even if it
        // has move points left.
        m.to_move.erase(m.to_move.begin());
        int h = goal(u);
        if (h < 0)
            continue;
        m.acting = u;
        m.from = gUnitDataTable[u].hexnum;
        m.to = h;
        m.ticks = 0;
        click_hex(h, 0);
        return 1;
    }
    return 0;
}
