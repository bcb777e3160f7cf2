// The battle screen of the small sample battle in a real window: the phase
// 928/929 window table is built, the map, panels and bottom row are drawn,
// and then the probe drives the map window with posted mouse messages
// (right click to select a unit, left click to move it), the way a player's
// clicks arrive. Prints "drawn", "selected <unit>", "moved <hex>" and any
// box text; stays up until closed or 60 seconds have passed.
//
// Usage: battle_screen_probe <zoom 0|1> <game path> [drive 0|1]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/hex_geometry.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/unit_selection.h"
#include "screens/battle_pictures.h"
#include "screens/map_hex_services.h"
#include "screens/map_drawing.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/unit_cycle.h"
#include "screens/unit_panels.h"
#include "screens/view_origin.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/mouse.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "shell/game_messages.h"
#include "shell/phases.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "battle_screen_state.h"
#include "probe_window.h"

// The game's own boxes: the opening phase's banner and the question of a
// shot at an empty hex are expected, any other box is reported like a
// standard one.
static int game_box_answer(const char *text, const char *header, int type)
{
    // A sighted gun's move to an empty hex asks whether to fire there: no.
    if (std::strstr(text, "Are you sure you want to attack there?")) {
        std::printf("question answered no\n");
        std::fflush(stdout);
        return IDNO;
    }
    if (!std::strstr(text, "Prepare to issue orders.")) {
        std::printf("box: %s: %s\n", header, text);
        std::fflush(stdout);
    }
    return type == 0 ? 1 : IDYES;
}

static void no_end_phase(int) {}

// The end-turn button's place on the back buffer while its press waits its
// first 60 ms: the pressed picture is there then.
static int gWatchPress;
static RECT gPressRect;
static uint8_t gPressPixels[64 * 32];
static DWORD watching_tick()
{
    if (gWatchPress && gScreenBuffer) {
        gWatchPress = 0;
        for (long y = 0; y < gPressRect.bottom; y++)
            std::memcpy(gPressPixels + y * gPressRect.right,
                        gScreenBuffer + (gPressRect.top + y) * 640 + gPressRect.left, gPressRect.right);
    }
    return GetTickCount();
}

// The map window's client point of a hex's centre at the current zoom.
static LPARAM hex_point(int hex)
{
    POINT p = map_hex_point(hex / 100, hex % 100);
    return MAKELPARAM(p.x, p.y);
}

static void redraw_all()
{
    std::memset(gScreenBuffer, 0, SCREEN_BYTES);
    refresh_battle_windows();
    if (hwndOverview)
        RedrawWindow(hwndOverview, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: battle_screen_probe zoom gamepath [drive]\n");
        return 2;
    }
    int zoom = std::atoi(argv[1]);
    int drive = argc > 3 ? std::atoi(argv[3]) : 1;
    gGameBoxHook = game_box_answer;
    gProbeIdle = [] { dispatch_orders(); };
    if (!start_probe_game("BattleScreenProbe", "battle screen probe", argv[2]))
        return 3;
    load_probe_screen();
    gLoadEndPhaseHook = no_end_phase;
    gEditMode = 0;
    GameType = 6;
    HumanSide = 0;
    load_scenario("ashford.nsc");
    GameOptions.FOW = 0;
    GameOptions.grid = 1;
    GameOptions.auto_select = 1;
    // No grey-out over the hexes whose marks the checks compare.
    GameOptions.range_grayout = 0;
    AutoPlay = 0;
    load_hex_sprite_pages(1);
    load_map_overlay_sprites();
    // The battle screen's sheets, as the description screen loads them
    // before a battle starts.
    load_ui_sprites();
    load_overview_tiles();
    gMapViewX = gMapViewY = 3;
    gMapViewW = 634;
    gMapViewH = 362;
    gMapClipRect = {3, 3, 636, 364};
    clamp_map_scroll();
    gHalfZoom = zoom;

    CurrentPhase = CurrentPlayer ? 929 : 928;
    NumOfUiWindows = load_battle_ui_windows(CurrentPlayer);
    build_unit_cycle_list(CurrentPlayer);
    int unit = gUnitCycleCount > 0 ? gUnitCycleList[0].unit : -1;
    if (unit < 0) {
        std::printf("no unit\n");
        return 4;
    }
    gForceCentre = 1;
    set_view_center(gUnitDataTable[unit].hexnum);
    gForceCentre = 0;
    redraw_all();
    pump(300);

    // The end of a turn's autosave goes to the probe's own folder.
    SaveGamePath[0] = 0;
    if (drive) {
        // A right click on the unit's hex selects it, through the map window.
        HWND map = FindWindowExA(TopLevelWindow, nullptr, "MainWindowClass", nullptr);
        int hex = gUnitDataTable[unit].hexnum;
        PostMessageA(map, WM_RBUTTONDOWN, MK_RBUTTON, hex_point(hex));
        pump(200);
        std::printf("selected %d %s\n", CurrentUnit, CurrentUnit == unit ? "ok" : "wrong");
        // A left click on an empty neighbour that it can reach moves it (with
        // the fire-range view that a lone unit's right click turns on, the
        // click would be a shot).
        gShowFireRange = 0;
        for (int d = 0; d < 6; d++) {
            int nx, ny, moved = 0;
            if (!neighbour_xy(hex / 100, hex % 100, &nx, &ny, d) || !is_valid_hex(nx, ny) ||
                gWorld[nx][ny].num_units || !check_move_to_hex(unit, nx * 100 + ny, 0, 0, 0, &moved, 0))
                continue;
            PostMessageA(map, WM_LBUTTONDOWN, MK_LBUTTON, hex_point(nx * 100 + ny));
            pump(1500);
            std::printf("moved %d %s\n", gUnitDataTable[unit].hexnum,
                        gUnitDataTable[unit].hexnum == nx * 100 + ny ? "ok" : "wrong");
            break;
        }
        // The end-turn button of the turn display, through its click area
        // (which the phase's area builder adds in the game).
        add_mouse_click_area(871, 143, 2, 178, 16, 1, 0, hwndTurnDisplay);
        HWND turn = FindWindowExA(TopLevelWindow, nullptr, "TurnDisplayClass", nullptr);
        int side = CurrentPlayer;
        {
            POINT o = {0, 0};
            MapWindowPoints(turn, TopLevelWindow, &o, 1);
            gPressRect = {o.x + 143, o.y + 2, 35, 22};   // left, top, width, height
            gWatchPress = 1;
            gTickHook = watching_tick;
        }
        PostMessageA(turn, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 8));
        pump(800);
        gTickHook = nullptr;
        if (!gWatchPress) {
            std::printf("pressed %ld %ld %ld %ld ", gPressRect.left, gPressRect.top, gPressRect.right,
                        gPressRect.bottom);
            for (long i = 0; i < gPressRect.right * gPressRect.bottom; i++)
                std::printf("%02x", gPressPixels[i]);
            std::printf("\n");
        }
        gWatchPress = 0;
        std::printf("turn ended %d %s\n", CurrentPlayer, CurrentPlayer != side ? "ok" : "wrong");
        // The next side's phase rebuilds the battle windows: its bottom row.
        clear_mouse_click_areas();
        destroy_ui_windows();
        NumOfUiWindows = load_battle_ui_windows(CurrentPlayer);
        build_unit_cycle_list(CurrentPlayer);
        CurrentUnit = -1;
        if (gUnitCycleCount > 0) {
            int next = gUnitCycleList[0].unit;
            set_view_center(gUnitDataTable[next].hexnum);
            select_current_unit(-1, next, 0);
        }
        redraw_all();
        pump(300);
        HWND row = FindWindowExA(TopLevelWindow, nullptr, "ButtonBar1Class", nullptr);
        RECT r;
        GetWindowRect(row, &r);
        POINT p = {r.left, r.top};
        ScreenToClient(TopLevelWindow, &p);
        std::printf("button bar 1 at %ld\n", p.x);
    }
    if (gOverviewBuffer && hwndOverview) {
        RECT wr, cr;
        GetWindowRect(hwndOverview, &wr);
        GetClientRect(hwndOverview, &cr);
        HDC dc = GetDC(hwndOverview);
        COLORREF c = GetPixel(dc, 5, 5);
        ReleaseDC(hwndOverview, dc);
        std::printf("overview painted %d visible %d pixel %d window %ld,%ld-%ld,%ld client %ldx%ld dc %06lx\n",
                    gOverviewPainted, IsWindowVisible(hwndOverview), gOverviewBuffer[5 * 640 + 5], wr.left, wr.top,
                    wr.right, wr.bottom, cr.right, cr.bottom, (unsigned long)c);
    }
    // A casualty mark of side 1 infantry on an empty hex in the view, away
    // from the edges, for the check that tells it from a unit.
    // The view moves to the west edge: the supply sources of side 0 and the
    // hamlet's objective.
    {
        set_view_center(3 * 100 + 5);
        int hx = 4, hy = 6;
        for (int d = 0; d < 6; d++) {
            int nx, ny, mx, my;
            if (!neighbour_xy(hx, hy, &nx, &ny, d) || !neighbour_xy(nx, ny, &mx, &my, d) || !is_valid_hex(mx, my))
                continue;
            WorldHexCell &cell = gWorld[mx][my];
            if (cell.num_units || cell.supply_source[0] || cell.supply_source[1] || cell.vp_value[0] ||
                cell.vp_value[1] || !hex_in_view(mx * 100 + my))
                continue;
            cell.casualty_mark = 200000;
            break;
        }
        request_map_redraw(1);
        // The leader data of the current unit's portrait box, with seven
        // combats behind the unit: one full and two small engagement marks.
        if (is_unit_index(CurrentUnit)) {
            int group = CurrentPlayer == 1 ? 4 : 0;
            gPanelToggles[group][2] = 2;
            gUnitDataTable[CurrentUnit].unit_times_fired = 14;
            HWND panel = CurrentPlayer == 1 ? hwndUnit2 : hwndUnit1;
            if (panel)
                SendMessageA(panel, UM_REFRESH_PANEL, 0, 0);
            POINT o = {0, 0};
            MapWindowPoints(panel, TopLevelWindow, &o, 1);
            std::printf("leaderdata %ld %ld\n", o.x + (CurrentPlayer == 1 ? 19 : 6), o.y + 4);
        }
        blit_screen();
        pump(300);
    }
    print_battle_screen_state();
    // The overview picture as the save sets keep it.
    if (zoom == 0)
        save_overview_picture("overview.pcx");
    std::printf("drawn\n");
    std::fflush(stdout);
    pump(60000);
    return 0;
}
