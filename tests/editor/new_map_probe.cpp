// A map made in the editor is played: the probe starts a new map through
// the map size dialog, lays terrain with the palette's tools through posted
// clicks on the map window, builds an order of battle for both sides, puts
// its brigades down with map clicks, marks victory-point and supply hexes and
// a label, fills in the scenario setup, saves the whole as a save set,
// loads it as a game and lets the computer play both sides.
//
// It prints what it did, one line each; "shoot <name>" asks the test script
// for a screenshot, and the probe waits for a line on its input before it
// goes on. Usage: new_map_probe <game path>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "ai/ai_groups_block.h"
#include "ai/ai_orders.h"
#include "ai/ai_strategy.h"
#include "ai/ai_turn.h"
#include "ai/ai_turn_start.h"
#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/save_sets.h"
#include "data/scenario_loading.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_forms.h"
#include "editor/map_description.h"
#include "editor/order_of_battle.h"
#include "editor/placing_state.h"
#include "editor/terrain_patterns.h"
#include "window_picture.h"
#include "res/editor_dialogs.h"
#include "res/resource.h"
#include "rules/hex_geometry.h"
#include "rules/end_of_phase.h"
#include "rules/order_bus.h"
#include "screens/battle_pictures.h"
#include "screens/map_drawing.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/unit_panels.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "shell/random.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "probe_window.h"

static int gGameMessages;
static int game_box_answer(const char *, const char *, int type)
{
    gGameMessages++;
    return type == 0 ? 1 : IDYES;
}

static void no_end_phase(int) {}

static BOOL CALLBACK redraw_window(HWND w, LPARAM)
{
    if (IsWindowVisible(w))
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    return TRUE;
}

// A picture of the window as build/screens/editor_<name>.png; the script
// checks it.
static void shoot(const char *name, HWND window)
{
    pump(200);
    EnumThreadWindows(GetCurrentThreadId(), redraw_window, 0);
    pump(300);
    window_picture::save_picture(window, name);
    say("picture %s", name);
}

// A modal dialog is answered by a script that runs once it shows.
static std::function<void(HWND)> gScript;
static std::string gScriptCaption;
static VOID CALLBACK script_timer(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND d = FindWindowA("#32770", gScriptCaption.c_str());
    if (!d || !IsWindowVisible(d))
        return;
    KillTimer(nullptr, id);
    auto script = std::move(gScript);
    gScript = nullptr;
    script(d);
}

static void answer_next(const char *caption, std::function<void(HWND)> script)
{
    gScriptCaption = caption;
    gScript = std::move(script);
    SetTimer(nullptr, 0, 100, script_timer);
}

static void press(HWND d, int id)
{
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(d, id));
}

static void choose(HWND d, int id, int entry)
{
    SendDlgItemMessageA(d, id, CB_SETCURSEL, entry, 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)GetDlgItem(d, id));
}

static LPARAM hex_point(int column, int row)
{
    POINT p = map_hex_point(column, row);
    return MAKELPARAM(p.x, p.y);
}

static HWND gPalette;

static void click(int column, int row, int right = 0)
{
    PostMessageA(hwndMain, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                 hex_point(column, row));
    PostMessageA(hwndMain, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, hex_point(column, row));
    pump(60);
}

static void tool(int button)
{
    press(gPalette, button);
    pump(20);
}

// A line of hexes from (x, y) stepping in one direction, clicked in turn;
// the number of its hexes whose pattern the tool set.
static int chain(int x, int y, int direction, int steps, ConnectionPattern WorldHexCell::*pattern)
{
    int set = 0;
    for (int i = 0; i <= steps; i++) {
        click(x, y);
        if (gWorld[x][y].*pattern)
            set++;
        int nx, ny;
        if (!neighbour_xy(x, y, &nx, &ny, direction))
            break;
        x = nx, y = ny;
    }
    return set;
}

static int type_of_class(int klass, bool hq)
{
    for (int t = 0; t < gNumUnitTypes; t++)
        if (hq ? gUnitTypeTable[t].unit_class == 4 : gUnitTypeTable[t].unit_class == klass)
            return t;
    return -1;
}

static int weapon_of_type(int type)
{
    for (int w = 0; w < gNumWeapons; w++)
        if (gWeaponTable[w].value_2 == gUnitTypeTable[type].id)
            return w;
    return -1;
}

// A leader and the organisation he commands, through the dialogs' stores.
static int make_org(int side, int level, int type, const char *leader, const char *name, const char *command,
                    int corps, int division, int turn = 0)
{
    gEditSide = side;
    gCreateLeader = 1;
    LeaderForm lf = {};
    lf.side = side;
    lf.branch_index = gUnitTypeTable[type].branch_addr;
    lf.rank_index = 0;
    std::snprintf(lf.name, sizeof lf.name, "%s", leader);
    std::snprintf(lf.unit_name, sizeof lf.unit_name, "%s", name);
    for (char *r : {lf.influence, lf.organization, lf.loyalty})
        std::snprintf(r, FORM_TEXT, "60");
    // Fit to lead: a leader below 61 is sent to the hospital at his first move.
    std::snprintf(lf.health, FORM_TEXT, "80");
    if (!store_leader_form(&lf)) {
        say("leader %s refused", leader);
        return -1;
    }
    int leader_index = gEditLeader;
    gCreateUnit = 1;
    gEditLevel = level;
    gEditCorps = corps;
    gEditDivision = division;
    gEditBrigade = NO_NOTHING;
    BrigadeForm f = {};
    f.type_index = type;
    f.weapon_index = weapon_of_type(type);
    f.leader_index = leader_index;
    std::snprintf(f.name, sizeof f.name, "%s", name);
    std::snprintf(f.command_name, sizeof f.command_name, "%s", command);
    std::snprintf(f.men, FORM_TEXT, "%d", level == 2 ? 1800 : 60);
    std::snprintf(f.orig_men, FORM_TEXT, "%d", level == 2 ? 1800 : 60);
    for (char *r : {f.organization, f.health, f.quality, f.experience})
        std::snprintf(r, FORM_TEXT, "70");
    std::snprintf(f.supply, FORM_TEXT, "%d", f.weapon_index >= 0 ? gWeaponTable[f.weapon_index].full_supply : 1);
    std::snprintf(f.turn, FORM_TEXT, "%d", turn);
    if (!store_brigade_form(&f)) {
        say("organisation %s refused", name);
        return -1;
    }
    return gEditOrg;
}

static int place(int org, int column, int row)
{
    prepare_org_unit_for_placing(&gOrgTable[org], org);
    gPlacingActive = 1;
    int before = gNumUnits;
    int attached = gUnitDataTable && gNumUnits > 0 ? -1 : 0;
    click(column, row);
    (void)attached;
    return gNumUnits - before;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: new_map_probe gamepath\n");
        return 2;
    }
    gGameBoxHook = game_box_answer;
    if (!start_probe_game("NewMapProbe", "new map probe", argv[1]))
        return 3;
    load_probe_screen();

    // The editor's files go to folders of the probe's own.
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    std::snprintf(ScenarioPath, sizeof ScenarioPath, "%s\\scenario\\", cwd);
    std::snprintf(SaveGamePath, sizeof SaveGamePath, "%s\\saves\\", cwd);
    CreateDirectoryA(ScenarioPath, nullptr);
    CreateDirectoryA(SaveGamePath, nullptr);

    // ---- a new map: the editor's new-map command ----
    gLoadEndPhaseHook = no_end_phase;
    GameType = 3;
    AutoPlay = 0;
    HumanSide = 0;
    CurrentPlayer = 0;
    answer_next("Map Size", [](HWND d) {
        SetDlgItemTextA(d, IDC_MAP_WIDTH, "30");
        SetDlgItemTextA(d, IDC_MAP_HEIGHT, "24");
        shoot("new_map_size", d);
        press(d, IDOK);
    });
    main_menu_command(TopLevelWindow, WM_COMMAND, IDM_NEW_MAP, 0);
    say("map %dx%d %s", gMapDesc.xsize, gMapDesc.ysize, gBattleInfo.filename);

    // The probe's window has no menu bar.
    MenuBarShown = 0;
    load_map_overlay_sprites();
    load_overview_tiles();
    gMapViewX = gMapViewY = 3;
    gMapViewW = 634;
    gMapViewH = 362;
    gMapClipRect = {3, 3, 636, 364};
    clamp_map_scroll();
    gHalfZoom = 1;
    CurrentPhase = 928;
    NumOfUiWindows = load_battle_ui_windows(0);
    set_view_origin(0, 0);
    // Editor mode: the palette opens and the tile pages stay loaded.
    main_menu_command(TopLevelWindow, WM_COMMAND, IDM_EDITOR_MODE, 0);
    gPalette = hwndTerrainTool;
    say("editor mode %d palette %s", gEditMode, gPalette ? "open" : "missing");
    refresh_battle_windows();
    pump(200);

    // ---- terrain through the palette and map clicks ----
    auto features = [](int x, int y) { return gWorld[x][y].features; };
    tool(1149);   // woods
    for (int x = 3; x <= 6; x++)
        click(x, 4), click(x, 5);
    say("woods %s", (features(4, 4) & TF_WOODS) ? "ok" : "wrong");
    tool(1150);   // city
    click(11, 6), click(12, 6);
    say("city %s", (features(11, 6) & TF_CITY) ? "ok" : "wrong");
    tool(1155);   // road
    int road = chain(1, 8, 1, 16, &WorldHexCell::road_pattern);
    say("road %s %d", road >= 10 ? "ok" : "wrong", road);
    tool(1156);   // stream
    int stream = chain(9, 1, 3, 9, &WorldHexCell::stream_pattern);
    say("stream %s %d", stream >= 5 ? "ok" : "wrong", stream);
    tool(1148);   // heights
    click(16, 3), click(17, 3), click(16, 4);
    say("height %d", gWorld[16][3].height);
    tool(1160);   // swamp
    click(19, 9), click(20, 9);
    say("swamp %s", (features(19, 9) & TF_SWAMP) ? "ok" : "wrong");
    tool(1183);   // fort
    click(13, 3);
    say("fort %s", (features(13, 3) & TF_FORT) ? "ok" : "wrong");

    // Victory points, a label and supply sources open their dialogs.
    tool(1151);
    answer_next("Victory Points", [](HWND d) {
        SetDlgItemTextA(d, IDC_VP_CONFED, "15");
        SetDlgItemTextA(d, IDC_VP_UNION, "15");
        press(d, IDOK);
    });
    click(11, 6);
    say("vp %d %d", gWorld[11][6].vp_value[0], gWorld[11][6].vp_value[1]);
    tool(1152);
    answer_next("Map Label", [](HWND d) {
        SetDlgItemTextA(d, IDC_LABEL_TEXT, "Kell Crossing");
        press(d, IDOK);
    });
    click(12, 6);
    say("labels %d %s", gNumLabels, gNumLabels ? gMapLabels[0].text : "");
    tool(1192);   // supply sources on the map's edge
    answer_next("Supply Source", [](HWND d) {
        press(d, IDC_SIDE_CONFED);
        press(d, IDOK);
    });
    click(0, 6);
    answer_next("Supply Source", [](HWND d) {
        press(d, IDC_SIDE_UNION);
        press(d, IDOK);
    });
    int ex = gMapDesc.xsize - 2;
    set_view_origin(gMapDesc.xsize - HALF_VIEW_COLS, 0);
    click(ex, 6);
    set_view_origin(0, 0);
    say("supply %d %d", gWorld[0][6].supply_source[0], gWorld[ex][6].supply_source[1]);

    // ---- the order of battle of both sides ----
    int hq = type_of_class(0, true), inf = type_of_class(1, false), art = type_of_class(7, false);
    int corps0 = make_org(0, 0, hq, "Hardee Reb", "Hardee's Corps", "Hardee's Corps", -1, -1);
    int div0 = make_org(0, 1, hq, "Cleburne Reb", "Cleburne's Division", "x", corps0, -1);
    int b0 = make_org(0, 2, inf, "Lowrey Reb", "Lowrey's Brigade", "x", corps0, div0);
    int b1 = make_org(0, 2, art, "Key Reb", "Key's Battery", "x", corps0, div0);
    int corps1 = make_org(1, 0, hq, "Thomas Yank", "XIV Corps", "XIV Corps", -1, -1);
    int div1 = make_org(1, 1, hq, "Baird Yank", "Baird's Division", "x", corps1, -1);
    int b2 = make_org(1, 2, inf, "Turchin Yank", "Turchin's Brigade", "x", corps1, div1);
    int b3 = make_org(1, 2, inf, "Van Derveer Yank", "Van Derveer's Brigade", "x", corps1, div1);
    say("organisations %d leaders %d", gNumOrgs, gNumLeaders);

    // Brigades go down with map clicks; a division commander attaches.
    int placed = place(b0, 8, 6) + place(b1, 8, 7) + place(b2, 15, 6) + place(b3, 15, 7);
    say("placed %d units %d", placed, gNumUnits);
    place(div0, 8, 6);
    int attached = 0;
    for (int u = 0; u < gNumUnits; u++)
        if (gUnitDataTable[u].attached_id == gOrgTable[div0].org_id)
            attached++;
    say("commander attached %d waiting %d", attached, gPlacingActive);
    // Attached again to the battery, he leaves the brigade that carried him.
    place(div0, 8, 7);
    int carriers = 0, carrier = -1;
    for (int u = 0; u < gNumUnits; u++)
        if (gUnitDataTable[u].attached_id == gOrgTable[div0].org_id) {
            carriers++;
            carrier = u;
        }
    say("commander attached again %d at %d", carriers, carrier >= 0 ? gUnitDataTable[carrier].hexnum : -1);
    // The unit tool moves the chosen unit one hex.
    tool(1191);
    click(15, 7, 1);
    int chosen = CurrentUnit;
    click(16, 8);
    say("unit tool %s", chosen >= 0 && gUnitDataTable[chosen].hexnum == 1608 ? "ok" : "wrong");
    (void)div1;
    refresh_battle_windows();
    shoot("new_map", TopLevelWindow);

    // ---- the organisation dialog and its finders ----
    answer_next("Unit Oganization", [](HWND d) {
        press(d, IDC_SIDE_CONFED);
        shoot("organisation", d);
        answer_next("Find Leader", [](HWND f) {
            SendDlgItemMessageA(f, IDC_FIND_LEADERS, LB_SETCURSEL, 1, 0);
            SendMessageA(f, WM_COMMAND, MAKEWPARAM(IDC_FIND_LEADERS, LBN_SELCHANGE), 0);
            shoot("find_leader", f);
            press(f, IDOK);
        });
        press(d, IDC_ORG_FIND_LEADER);
        answer_next("Find Unit", [](HWND f) {
            press(f, IDC_FIND_BY_ID);
            SendDlgItemMessageA(f, IDC_FIND_UNITS, LB_SETCURSEL, 2, 0);
            SendMessageA(f, WM_COMMAND, MAKEWPARAM(IDC_FIND_UNITS, LBN_SELCHANGE), 0);
            shoot("find_unit", f);
            press(f, IDOK);
        });
        press(d, IDC_ORG_FIND_UNIT);
        char name[64] = "";
        int at = (int)SendDlgItemMessageA(d, IDC_ORG_BRIGADE, LB_GETCURSEL, 0, 0);
        if (at >= 0)
            SendDlgItemMessageA(d, IDC_ORG_BRIGADE, LB_GETTEXT, at, (LPARAM)name);
        say("found unit %s", name);
        press(d, IDCANCEL);
    });
    main_menu_command(TopLevelWindow, WM_COMMAND, IDM_UNIT_ORG_DIALOG, 0);

    // ---- the scenario's setup and the turn shown ----
    answer_next("Scenario Setup", [](HWND d) {
        SetDlgItemTextA(d, IDC_SC_FULL_NAME, "Kell Crossing");
        SetDlgItemTextA(d, IDC_SC_FILE_NAME, "crossing");
        SetDlgItemTextA(d, IDC_SC_MAP_TITLE, "The crossing at Kell");
        press(d, IDC_SC_FIRST_CONFED);
        choose(d, IDC_SC_FIRST_MONTH, 8);
        choose(d, IDC_SC_FIRST_DAY, 19);
        choose(d, IDC_SC_FIRST_YEAR, 2);
        choose(d, IDC_SC_FIRST_TIME, 6);
        choose(d, IDC_SC_LAST_MONTH, 8);
        choose(d, IDC_SC_LAST_DAY, 19);
        choose(d, IDC_SC_LAST_YEAR, 2);
        choose(d, IDC_SC_LAST_TIME, 9);
        for (int id : {IDC_SC_VP_CONFED, IDC_SC_VP_UNION})
            SetDlgItemTextA(d, id, "0");
        for (int id : {IDC_SC_SUPPLY_CONFED, IDC_SC_SUPPLY_UNION})
            SetDlgItemTextA(d, id, "100");
        for (int id : {IDC_SC_MORALE_CONFED, IDC_SC_MORALE_UNION})
            SetDlgItemTextA(d, id, "80");
        // The texts and the commanders, each through its own dialog.
        answer_next("Description", [](HWND t) {
            SetDlgItemTextA(t, IDC_ST_TEXT, "Two brigades a side at the crossing of Kell.");
            press(t, IDOK);
        });
        press(d, IDC_SC_DESCRIPTION);
        answer_next("Full Description", [](HWND t) {
            SetDlgItemTextA(t, IDC_ST_TEXT, "KELL CROSSING\r\n\r\nWhoever holds the crossing holds the road.");
            shoot("setup_full_desc", t);
            press(t, IDOK);
        });
        press(d, IDC_SC_FULL_DESC);
        answer_next("Commanders", [](HWND t) {
            choose(t, IDC_CMD_CONFED, 0);
            choose(t, IDC_CMD_UNION, 0);
            shoot("setup_commanders", t);
            press(t, IDOK);
        });
        press(d, IDC_SC_COMMANDERS);
        say("texts %d %d commanders %s / %s", gBattleInfo.description[0] != 0, gBattleInfo.text_buffer != nullptr,
            gBattleInfo.r_leader_name, gBattleInfo.u_leader_name);
        shoot("scenario_setup", d);
        press(d, IDC_SC_SAVE);
        if (std::strcmp(gBattleInfo.filename, "crossing.scf") != 0) {
            say("scenario setup refused");
            press(d, IDC_SC_CANCEL);
        }
    });
    main_menu_command(TopLevelWindow, WM_COMMAND, IDM_SCENARIO_DIALOG, 0);
    say("scenario %s %s turns %d", gBattleInfo.filename, gBattleInfo.full_filename,
        date_to_turn(gBattleInfo.first_date, gBattleInfo.last_date));
    {
        // Save wrote the scenario's own files into the scenario folder.
        int files = 0;
        for (const char *ext : {".nsc", ".scf", ".txt", ".mpf", ".mhx", ".mlb", ".tmd", ".org", ".ldr", ".udt"})
            files += GetFileAttributesA((std::string(ScenarioPath) + "crossing" + ext).c_str()) !=
                     INVALID_FILE_ATTRIBUTES;
        say("scenario files %d", files);
    }
    if (argc > 2 && std::strcmp(argv[2], "scenario-only") == 0) {
        // The walk test plays the saved battle in the game itself.
        say("done");
        return 0;
    }
    answer_next("Turn Selection", [](HWND d) {
        choose(d, IDC_TURN_LIST, 0);
        shoot("turn_selection", d);
        press(d, IDOK);
    });
    main_menu_command(TopLevelWindow, WM_COMMAND, IDM_TURN_SELECTION, 0);

    // ---- saved as a save set ----
    GameType = 2;   // the game it becomes: the computer plays both sides
    std::string set = std::string(SaveGamePath) + "crossing.sav";
    // The scenario's own files, as the editor's save of a scenario writes
    // them; a save set names them but does not write them.
    std::string scenario = std::string(ScenarioPath) + "crossing";
    int own = write_map_labels(gMapLabels, gNumLabels, (scenario + ".mlb").c_str()) |
              write_terrain_mods(gTerrMods, (scenario + ".tmd").c_str()) |
              write_map_description(&gMapDesc, (scenario + ".mpf").c_str());
    say("scenario files %d", own);
    int saved = save_game_set(set.c_str());
    say("saved %d", saved);

    // ---- loaded and played: the computer against the computer ----
    main_menu_command(TopLevelWindow, WM_COMMAND, IDM_EDITOR_MODE, 0);
    gPalette = nullptr;
    say("editor mode %d", gEditMode);
    reset_world();
    gNumUnits = 0;
    gLoadEndPhaseHook = nullptr;
    reset_ai_state();
    rt_srand(77);
    set_random_seed(77);
    HexWorldMode = 1;
    CampaignGame = 0;
    gFirstPhaseEnd = 1;
    gBattleEnded = 0;
    load_game_set(set.c_str());
    say("loaded %s map %dx%d units %d labels %d vp %d supply %d %s", gBattleInfo.full_filename, gMapDesc.xsize,
        gMapDesc.ysize, gNumUnits, gNumLabels, gWorld[11][6].vp_value[0], gWorld[ex][6].supply_source[1],
        gMapDesc.description);
    GameType = 2;
    memset(&GameOptions, 0, sizeof GameOptions);
    reset_order_ring();
    drop_undo_chance();
    int orders = 0, key = -1, setups = ai_setup_count, steps = 0;
    int last_turn = ai_battle_length();
    for (; steps < 100000; steps++) {
        if (gBattleEnded || (CurrentPhase != PHASE_BATTLE_FIRST_HALF && CurrentPhase != PHASE_BATTLE_SECOND_HALF))
            break;
        if (CurrentTurn > last_turn)
            break;
        int now = CurrentTurn * 2 + CurrentPart;
        if (now != key) {
            if (ai_setup_count == setups)
                start_ai_turn();
            key = now;
            setups = ai_setup_count;
        }
        int before = current_ai_order_num;
        do_ai_turn();
        dispatch_orders();
        if (current_ai_order_num > before)
            orders += current_ai_order_num - before;
        if (steps % 200 == 0)
            pump(0);
    }
    int moved = 0;
    for (int u = 0; u < gNumUnits; u++)
        if (gUnitDataTable[u].hexnum != 806 && gUnitDataTable[u].hexnum != 807 &&
            gUnitDataTable[u].hexnum != 1506 && gUnitDataTable[u].hexnum != 1608)
            moved++;
    say("played turn %d of %d steps %d orders %d moved %d ended %d", CurrentTurn, last_turn, steps, orders, moved,
        gBattleEnded || (CurrentPhase != PHASE_BATTLE_FIRST_HALF && CurrentPhase != PHASE_BATTLE_SECOND_HALF));
    // The battle screen of the played game.
    destroy_ui_windows();
    CurrentPhase = 928;
    NumOfUiWindows = load_battle_ui_windows(0);
    load_hex_sprite_pages(1);
    set_view_origin(0, 0);
    refresh_battle_windows();
    shoot("played", TopLevelWindow);
    say("game messages %d", gGameMessages);
    say("done");
    return 0;
}
