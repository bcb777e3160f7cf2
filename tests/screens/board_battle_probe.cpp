// A board battle in a real window, played by posted mouse messages. The
// probe opens the title, goes to the battle selection with the title's
// button, starts the catalogue's board battle from there the way the
// screens start a catalogue battle, and then drives the map window: a right
// click selects a unit, left clicks move it towards the nearest enemy turn
// by turn, the end-turn button ends each side's half-turn, and a left click
// on the enemy's hex attacks it. After each step it writes "shot <name>"
// and waits for "go" on its input, so that the test can take a screenshot.
//
// Usage: board_battle_probe <game path>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/move_area.h"
#include "board/spotting.h"
#include "data/campaign_catalogue.h"
#include "data/save_state_block.h"
#include "data/kaz_init.h"
#include "screens/generic_window.h"
#include "screens/map_drawing.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/screen_windows.h"
#include "screens/title_screen.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/view_origin.h"
#include "screens/unit_panels.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/pictures.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "probe_window.h"

// The game's own boxes: notices are printed and taken, the commander
// reassignment offer is declined, other questions are answered Yes.
static int game_box_answer(const char *text, const char *header, int type)
{
    std::printf("game box: %s: %s\n", header, text);
    std::fflush(stdout);
    if (std::strstr(text, "reassign"))
        return IDNO;
    return type == 0 ? 1 : IDYES;
}

static void redraw_all()
{
    std::memset(gScreenBuffer, 0, SCREEN_BYTES);
    refresh_battle_windows();
}

// Where the overview shows on the screen and what it should show there, for
// the test to compare with the capture: its client area and caption strip
// in the game window's client coordinates, the picture, the view and the
// unit squares in painting order (the current unit's last).
static void print_overview(const char *name)
{
    if (!hwndOverview || !IsWindowVisible(hwndOverview))
        return;
    RECT client, outer;
    GetClientRect(hwndOverview, &client);
    MapWindowPoints(hwndOverview, TopLevelWindow, reinterpret_cast<POINT *>(&client), 2);
    GetWindowRect(hwndOverview, &outer);
    MapWindowPoints(nullptr, TopLevelWindow, reinterpret_cast<POINT *>(&outer), 2);
    const bool active = GetActiveWindow() == hwndOverview;
    COLORREF face = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF text = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    std::printf("overview %s client %ld %ld %ld %ld\n", name, client.left, client.top, client.right - client.left,
                client.bottom - client.top);
    std::printf("overview %s window %ld %ld %ld %ld caption %d face %d %d %d text %d %d %d\n", name, outer.left,
                outer.top, outer.right - outer.left, outer.bottom - outer.top,
                int(reinterpret_cast<intptr_t>(GetPropA(hwndOverview, "ibSize"))), GetRValue(face), GetGValue(face),
                GetBValue(face), GetRValue(text), GetGValue(text), GetBValue(text));
    std::printf("overview %s picture %s\n", name, board_time_class() == 3 ? "novrview.lbm" : "overview.lbm");
    std::printf("overview %s view %d %d %d %d %d %d\n", name, gViewLeftCol, gViewTopRow, int(gViewCols),
                int(gViewRows), int(ScenarioData.x_hex), int(ScenarioData.y_hex));
    auto square = [name](const BoardUnitRecord &u, int colour) {
        std::printf("overview %s square %d %d %d\n", name, std::clamp(2 * u.arrx, 0, 98), std::clamp(2 * u.arry, 0, 98),
                    colour);
    };
    for (int n = 0; n < NumOfUnitsOnBoard; n++) {
        const BoardUnitRecord &u = s_unit_data[n];
        if (u.arrival_turn == -1 && u.move_allowance >= 0 && u.arrx >= 0 && unit_is_visible_board(n))
            square(u, u.player ? 174 : 135);
    }
    if (CurrentUnit >= 0 && CurrentUnit < NumOfUnitsOnBoard && s_unit_data[CurrentUnit].arrx >= 0)
        square(s_unit_data[CurrentUnit], 63);
}

// Tells the test to take its picture and waits until it did.
static void shot(const char *name)
{
    if (CurrentPhase == PHASE_BATTLE_FIRST_HALF || CurrentPhase == PHASE_BATTLE_SECOND_HALF)
        redraw_all();
    else if (hwndBattleSelect)
        RedrawWindow(hwndBattleSelect, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pump(300);
    print_overview(name);
    std::printf("shot %s\n", name);
    std::fflush(stdout);
    char line[32];
    if (!std::fgets(line, sizeof line, stdin))
        std::exit(0);
}

static HWND map_window()
{
    return FindWindowExA(TopLevelWindow, nullptr, "MainWindowClass", nullptr);
}

// The map window's client point at the centre of a board hex, with the view
// centred on the hex first so that it is in view.
static LPARAM hex_point(int hex)
{
    gForceCentre = 1;
    center_view_on_hex(hex);
    gForceCentre = 0;
    int x, y;
    hex_to_screen_pos(hex / 100, hex % 100, &x, &y);
    POINT p = {x + 35, y + 30};
    MapWindowPoints(TopLevelWindow, map_window(), &p, 1);
    return MAKELPARAM(p.x, p.y);
}

static void click(UINT message, int hex)
{
    LPARAM at = hex_point(hex);
    pump(100);
    PostMessageA(map_window(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, at);
    pump(1200);
}

static void end_turn()
{
    HWND turn = FindWindowExA(TopLevelWindow, nullptr, "TurnDisplayClass", nullptr);
    RECT r;
    if (get_click_area_rect(871, 0, &r) < 0)
        add_mouse_click_area(871, 143, 2, 178, 16, 1, 0, hwndTurnDisplay);
    int side = CurrentPlayer;
    PostMessageA(turn, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 8));
    pump(1500);
    std::printf("turn ended %d -> %d turn %d %s\n", side, CurrentPlayer, CurrentTurn,
                CurrentPlayer != side ? "ok" : "wrong");
    std::fflush(stdout);
}

static int on_board(int n)
{
    const BoardUnitRecord &u = s_unit_data[n];
    return u.arrival_turn == -1 && u.move_allowance >= 0 && u.arrx >= 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: board_battle_probe gamepath\n");
        return 2;
    }
    gGameBoxHook = game_box_answer;
    if (!start_probe_game("BoardBattleProbe", "board battle probe", argv[1]))
        return 3;
    char path[300];
    std::snprintf(path, sizeof path, "%sdata.dat", GamePath);
    parse_campaign_data(path);
    load_probe_screen();
    gEditMode = 0;

    // The title, and its battle button to the battle selection.
    change_phase(PHASE_TITLE);
    pump(300);
    HWND title = hwndTitle;
    PostMessageA(title, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(450, 355));
    pump(800);
    std::printf("battle selection %d %s\n", CurrentPhase, CurrentPhase == PHASE_BATTLE_SELECTION ? "ok" : "wrong");
    std::fflush(stdout);
    shot("board_selection");

    // The catalogue's board battle, started as the screens start a
    // catalogue battle; two players at this machine, everything in sight.
    int battle = find_battle_by_id("Millbrook", 0);
    SelectedBattle = battle;
    GameType = 3;
    GameOptions.FOW = 0;
    GameOptions.grid = 1;
    GameOptions.after_combat_report = 0;
    GameOptions.auto_select = 1;
    start_selected_battle();
    std::printf("board battle started %d phase %d units %d %s\n", HexWorldMode, CurrentPhase, NumOfUnitsOnBoard,
                HexWorldMode == 0 && CurrentPhase == PHASE_BATTLE_FIRST_HALF && NumOfUnitsOnBoard > 0 ? "ok"
                                                                                                      : "wrong");
    std::fflush(stdout);
    shot("board_start");

    // The nearest pair of a side 0 unit and a side 1 unit on the board.
    int best = 1 << 30, unit = -1, enemy = -1;
    for (int a = 0; a < NumOfUnitsOnBoard; a++)
        for (int b = 0; b < NumOfUnitsOnBoard; b++) {
            if (!on_board(a) || !on_board(b) || s_unit_data[a].player != 0 || s_unit_data[b].player != 1 ||
                s_unit_data[a].unit_type == 2)
                continue;
            int d = board_hex_distance(s_unit_data[a].hexnum, s_unit_data[b].hexnum);
            if (d < best) {
                best = d;
                unit = a;
                enemy = b;
            }
        }
    std::printf("pair %d -> %d distance %d\n", unit, enemy, best);
    // The overview paints the units as squares of their side's colour into
    // the overview surface; the test checks them on the screen.
    if (hwndOverview) {
        RedrawWindow(hwndOverview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const BoardUnitRecord &u = s_unit_data[unit];
        int pixel = gOverviewBuffer ? gOverviewBuffer[2 * u.arry * 640 + 2 * u.arrx] : -1;
        std::printf("overview unit pixel %d %s\n", pixel, pixel == 135 || pixel == 63 ? "ok" : "wrong");
    }
    if (unit < 0)
        return 4;

    // A click on the overview moves the map view there: the map shows the
    // woods east of the town (hexes 36-43, 30-37) afterwards.
    if (hwndOverview) {
        int left = gViewLeftCol, top = gViewTopRow;
        PostMessageA(hwndOverview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(11 + 2 * 36, 5 + 2 * 30));
        pump(600);
        std::printf("overview click view %d,%d -> %d,%d %s\n", left, top, gViewLeftCol, gViewTopRow,
                    gViewLeftCol != left && gViewTopRow != top ? "ok" : "wrong");
        // The map view in the back buffer is what a fresh drawing of it gives.
        std::vector<uint8_t> shown(gScreenBuffer, gScreenBuffer + 640 * 480);
        draw_visible_hexes(gScreenBuffer);
        int differ = 0;
        for (int y = gMapClipRect.top; y <= gMapClipRect.bottom; y++)
            for (int x = gMapClipRect.left; x <= gMapClipRect.right; x++)
                differ += shown[y * 640 + x] != gScreenBuffer[y * 640 + x];
        std::printf("overview click map drawn (%d pixels differ) %s\n", differ, differ == 0 ? "ok" : "wrong");
        std::fflush(stdout);
        shot("board_overview_click");
    }
    // Scrolling with the arrow keys redraws the view whole: no copies of
    // markers or units are left behind.
    for (WPARAM key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
        int left = gViewLeftCol, top = gViewTopRow;
        PostMessageA(hwndMain, WM_KEYDOWN, key, 0);
        pump(400);
        std::vector<uint8_t> shown(gScreenBuffer, gScreenBuffer + 640 * 480);
        std::fill(gScreenBuffer, gScreenBuffer + 640 * 480, 0);
        draw_visible_hexes(gScreenBuffer);
        int differ = 0, bx0 = 9999, by0 = 9999, bx1 = -1, by1 = -1;
        for (int y = gMapClipRect.top; y <= gMapClipRect.bottom; y++)
            for (int x = gMapClipRect.left; x <= gMapClipRect.right; x++)
                if (shown[y * 640 + x] != gScreenBuffer[y * 640 + x]) {
                    differ++;
                    bx0 = std::min(bx0, x); by0 = std::min(by0, y); bx1 = std::max(bx1, x); by1 = std::max(by1, y);
                }
        if (differ)
            std::printf("differing pixels within %d,%d - %d,%d\n", bx0, by0, bx1, by1);
        std::memcpy(gScreenBuffer, shown.data(), shown.size());
        std::printf("scrolled %d,%d -> %d,%d (%d pixels differ from a fresh view) %s\n", left, top, gViewLeftCol,
                    gViewTopRow, differ, (gViewLeftCol != left || gViewTopRow != top) && differ == 0 ? "ok" : "wrong");
        std::fflush(stdout);
    }
    shot("board_scrolled");
    // Back to the pair for the clicks below.
    center_view_on_hex(s_unit_data[unit].hexnum);
    pump(300);

    int attacked = 0;
    for (int turn = 0; turn < 8 && !attacked && s_unit_data[unit].move_allowance >= 0; turn++) {
        click(WM_RBUTTONDOWN, s_unit_data[unit].hexnum);
        std::printf("selected %d %s\n", CurrentUnit, CurrentUnit == unit ? "ok" : "wrong");
        std::fflush(stdout);
        if (turn == 0)
            shot("board_selected");
        const int target = s_unit_data[enemy].hexnum;
        if (board_hex_distance(s_unit_data[unit].hexnum, target) == 1) {
            combat_report[0] = -1;
            const int points = s_unit_data[unit].move_left;
            click(WM_LBUTTONDOWN, target);
            // The combat set-up names the attacker in the report record.
            std::printf("attacked %d: report attacker %d casualties %d/%d, points %d -> %d %s\n", target,
                        combat_report[0], combat_report[7], combat_report[8], points, s_unit_data[unit].move_left,
                        combat_report[0] == unit && s_unit_data[unit].move_left < points ? "ok" : "wrong");
            std::fflush(stdout);
            attacked = 1;
            shot("board_attack");
            break;
        }
        // The reachable empty hex nearest the enemy.
        int goal = -1, goal_d = 1 << 30;
        for (int x = 0; x < ScenarioData.x_hex; x++)
            for (int y = 0; y < ScenarioData.y_hex; y++) {
                const BoardHexCell &c = world_map[x][y];
                int h = x * 100 + y;
                if (c.mark != 0 || c.num_units_stacked != 0 || can_unit_enter_hex(unit, h) != 1)
                    continue;
                int d = board_hex_distance(h, target);
                if (d >= 1 && d < goal_d) {
                    goal_d = d;
                    goal = h;
                }
            }
        const int from = s_unit_data[unit].hexnum;
        if (goal >= 0) {
            click(WM_LBUTTONDOWN, goal);
            std::printf("moved %d -> %d (goal %d) %s\n", from, s_unit_data[unit].hexnum, goal,
                        s_unit_data[unit].hexnum != from ? "ok" : "wrong");
            std::fflush(stdout);
            if (turn == 0)
                shot("board_moved");
        }
        end_turn();
        end_turn();
    }
    if (!attacked)
        std::printf("no attack\n");
    std::printf("done\n");
    std::fflush(stdout);
    pump(500);
    return 0;
}
