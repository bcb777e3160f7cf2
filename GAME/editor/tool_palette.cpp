/*
 * Keeps the chosen editor tool and turns map clicks into changes of the world. The palette's
 * dialog procedure stores a table position in gEditorTool; a click then reaches
 * editor_tool_click(), which tests the hex with accepted() and passes it to apply(), where the
 * left button mostly adds or opens a dialog and the right removes. Height and coast clicks work on
 * gNumQual and gQualHexes, which must be filled for the click beforehand. The palette does not
 * destroy itself: it sends command 40121 to the main window.
 */
#include "editor/tool_palette.h"

#include "data/world_grid.h"
#include "editor/connection_tools.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_forms.h"
#include "editor/hex_overlays.h"
#include "editor/order_of_battle.h"
#include "screens/generic_window.h"
#include "screens/map_clicks.h"
#include "screens/map_drawing.h"
#include "screens/map_view.h"
#include "editor/terrain_tools.h"
#include "res/editor_dialogs.h"
#include "rules/hex_geometry.h"
#include "rules/move_area.h"
#include "screens/map_view.h"
#include "shell/game_state.h"

// An entry's position is the tool number held in gEditorTool and tested in accepted() and apply(),
// so moving an entry changes what its button does. New tools go at the end.
const EditorTool kEditorTools[NUM_EDITOR_TOOLS] = {
    {1148, "H", 159, 0, 0},          {1149, "W", 161, 1, 0},        {1150, "City", 165, 3, 0},
    {1151, "VP", 181, 11, 0},        {1152, "LBL", 180, 10, 1},     {1153, "water", 183, 6, 1},
    {1154, "coast", 171, 6, 0},      {1155, "road", 163, 2, 0},     {1156, "strm", 169, 5, 0},
    {1158, "wall", 173, 7, 0},       {1157, "rail", 167, 4, 0},     {1159, "river", 170, 5, 1},
    {1160, "swmp", 162, 1, 1},       {1161, "uf rail", 168, 4, 1},  {1183, "Fort", 175, 8, 0},
    {1188, "Major Road", 164, 2, 1}, {1191, "Units", 172, 12, 0},   {1185, "Terrain Modifier", 179, 10, 0},
    {1187, "Plateau", 160, 0, 1},    {1189, "Sunken Road", 166, 3, 1}, {1190, "Abatis", 174, 7, 1},
    {1193, "Pontoon Bridge", 177, 9, 0}, {1186, "Rocky Knoll", 178, 9, 1}, {1192, "Reinforcements", 182, 11, 1},
    {1184, "Ruins", 176, 8, 1},
};

static const int TOOL_HEIGHT = 0, TOOL_VP = 3, TOOL_LABEL = 4, TOOL_UNITS = 16, TOOL_TERRAIN_MOD = 17,
                 TOOL_PLATEAU = 18, TOOL_SUPPLY = 23;

// Searches the table because button ids do not follow tool order: 1157 gives tool 10, while 1158
// gives 9.
int tool_of_button(int button)
{
    for (int t = 0; t < NUM_EDITOR_TOOLS; t++)
        if (kEditorTools[t].button == button)
            return t;
    return -1;
}

// The tools that draw from hex to hex: roads of the three kinds, stream, wall, the two rails and
// river. Swamp, 12, sits among them in the table but fills single hexes.
static bool connection_tool(int t)
{
    return (t >= 7 && t <= 11) || t == 13 || t == 15 || t == 19;
}

// Tells whether the click suits the tool, before anything is changed. One candidate hex means a
// click on a centre and three a click on a corner; height and coast refuse other counts.
static int accepted(int tool, int x, int y)
{
    switch (tool) {
    case TOOL_HEIGHT:
    case TOOL_COAST: return gNumQual == 1 || gNumQual == 3;
    case TOOL_VP: return is_valid_hex(x, y);
    case TOOL_UNITS: return gNumUnits >= 1 && is_valid_hex(x, y);
    // on_map() must come first, as it guards the index into gWorld.
    case TOOL_SUPPLY: return on_map(x, y) && gWorld[x][y].map_edge != 0;
    default: return connection_tool(tool) ? is_next_to_anchor(x, y) : 1;
    }
}

// Modal: returns once the dialog ends, with the value the dialog procedure gave to EndDialog. A 0
// therefore counts as no change, and the map is not redrawn.
static int run_dialog(int id, DLGPROC proc)
{
    return (int)DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(id), TopLevelWindow, proc, 0);
}

// Carries out the tool on a click that accepted() has passed. The result is that of the called
// function, or 0 for a tool number without a case.
static int apply(int tool, int x, int y, int right)
{
    switch (tool) {
    case TOOL_HEIGHT:
        if (gNumQual == 1)
            return raise_lower_centre(gQualHexes, 1, right);
        return raise_lower_vertex(gQualHexes, 3, right);
    case 1: return right ? remove_woods(x, y, 1) : add_woods(x, y, 1);
    case 2: return right ? remove_city(x, y, 1) : add_city(x, y, 1);
    case TOOL_VP:
    case TOOL_SUPPLY: return right ? clear_vp_hex(x, y) : run_dialog(IDD_VICTORY_POINTS, vp_hex_dialog_proc);
    case TOOL_LABEL: return right ? delete_map_label(x, y) : run_dialog(IDD_MAP_LABEL, map_label_dialog_proc);
    case TOOL_TERRAIN_MOD:
        return right ? clear_terrain_mod(x, y) : run_dialog(IDD_TERRAIN_MOD, terrain_modifier_dlg_proc);
    case TOOL_WATER: return right ? remove_water(x, y, TOOL_WATER, 1) : add_water(x, y, TOOL_WATER, 1);
    case TOOL_COAST:
        if (gNumQual == 1)
            return right ? remove_water(x, y, TOOL_COAST, 1) : add_water(x, y, TOOL_COAST, 1);
        return right ? remove_coast_vertex(gQualHexes, 3, 1) : add_coast_vertex(gQualHexes, 3, 1);
    // Tools 7, 15 and 19 share one add function and differ in the kind they pass: 1, 2 or 4.
    // Removal takes no kind, so all three use the same call.
    case 7: return right ? remove_road(x, y, 1) : add_road(x, y, 1, 1);
    case 8: return right ? remove_stream(x, y, 1) : add_stream(x, y, 1);
    case 9: return right ? remove_wall(x, y, 1) : add_wall(x, y, 1);
    case 10: return right ? remove_rail(x, y, 1) : add_rail(x, y, 1);
    case 11: return right ? remove_river(x, y, 1) : add_river(x, y, 1);
    case 12: return right ? remove_swamp(x, y, 1) : add_swamp(x, y, 1);
    case 13: return right ? remove_unfinished_rail(x, y, 1) : add_unfinished_rail(x, y, 1);
    case 14: return right ? remove_fort(x, y, 1) : add_fort(x, y, 1);
    case 15: return right ? remove_road(x, y, 1) : add_road(x, y, 2, 1);
    // Ignores the right button, because editor_tool_click() has already turned a right click with
    // this tool into a height click.
    case TOOL_PLATEAU: return make_plateau(x, y);
    case 19: return right ? remove_road(x, y, 1) : add_road(x, y, 4, 1);
    case 20: return right ? remove_abatis(x, y, 1) : add_abatis(x, y, 1);
    case 21: return right ? remove_pontoon_bridge(x, y, 1) : add_pontoon_bridge(x, y, 1);
    case 22: return right ? remove_rocky_knoll(x, y, 1) : add_rocky_knoll(x, y, 1);
    case 24: return right ? remove_ruins(x, y, 1) : add_ruins(x, y, 1);
    }
    return 0;
}

int editor_tool_click(int, int, int x, int y, int button)
{
    int tool = gEditorTool;
    bool plateau_lowering = button == 1 && tool == TOOL_PLATEAU;
    if (plateau_lowering)
        tool = TOOL_HEIGHT;
    // The border ring (column or row -1) is no hex: a single-hex tool there
    // would act on a wrapped hex number. The corner tools take their hexes
    // from the candidates and skip those off the map themselves.
    bool corner_tool = tool == TOOL_HEIGHT || tool == TOOL_COAST;
    if (!corner_tool && !on_map(x, y))
        return 0;
    if (tool == TOOL_UNITS && gNumUnits < 1) {
        editor_error_box("There are no units to move yet: make one in the Unit/Organization dialog and place it.",
                         "Units");
        return 0;
    }
    int h = arr_to_hexnum(x, y);
    // Further left clicks on the same hex do not run the plateau tool again. Lowering passes this
    // test, since tool is the height tool by then.
    if (h == gLastToolHex && tool == TOOL_PLATEAU)
        return 0;
    gLastToolHex = h;
    int result = 0;
    if (accepted(tool, x, y)) {
        // run_dialog() passes 0 to the dialog, so the hex has to be in this global before apply()
        // opens it.
        if (tool == TOOL_VP || tool == TOOL_LABEL || tool == TOOL_TERRAIN_MOD || tool == TOOL_SUPPLY)
            gToolHex = h;
        if (tool == TOOL_UNITS) {
            // Units are redrawn whatever the result, while the other tools redraw only after a
            // change.
            result = editor_select_or_move_unit(x, y, button);
            request_map_redraw(1);
        } else {
            result = apply(tool, x, y, button == 1);
            if (result)
                request_map_redraw(1);
        }
    }
    if (plateau_lowering)
        gEditorTool = TOOL_PLATEAU;
    return result;
}

// Puts the palette at the main window's left edge, 40 pixels below its top, then moves it back
// inside the screen. With a screen 1024 wide and a palette 100 wide, a left edge of 1000 becomes
// 924, and one of -4 becomes 0.
void place_terrain_tool_dialog(HWND dlg, HWND main_window)
{
    RECT d, m;
    GetWindowRect(dlg, &d);
    GetWindowRect(main_window, &m);
    HDC dc = GetDC(dlg);
    int sw = GetDeviceCaps(dc, HORZRES), sh = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(dlg, dc);
    int w = d.right - d.left, h = d.bottom - d.top;
    int x = m.left, y = m.top + 40;
    x = x < 0 ? 0 : x > sw - w ? sw - w : x;
    y = y < 0 ? 0 : y > sh - h ? sh - h : y;
    SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Sets or clears every button, so exactly the chosen tool shows as pressed. Call it after each
// change of gEditorTool.
static void mark_terrain_tool(HWND dlg)
{
    for (int t = 0; t < NUM_EDITOR_TOOLS; t++)
        SendDlgItemMessageA(dlg, kEditorTools[t].button, BM_SETCHECK, t == gEditorTool ? 1 : 0, 0);
}

static void paint_terrain_tool_buttons(HWND dlg)
{
    // Buttons whose bitmap is not in the resources keep their caption.
    for (int t = 0; t < NUM_EDITOR_TOOLS; t++) {
        HBITMAP b = LoadBitmapA(editor_resources(), MAKEINTRESOURCEA(kEditorTools[t].bitmap));
        if (b)
            SendDlgItemMessageA(dlg, kEditorTools[t].button, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)b);
    }
    HBITMAP redraw = LoadBitmapA(editor_resources(), MAKEINTRESOURCEA(188));
    if (redraw)
        SendDlgItemMessageA(dlg, IDC_TOOL_REDRAW, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)redraw);
}

// Clears the overlay's flag before sending its command, so the command finds it off however it
// stood before. SendMessage returns only when the main window has handled the command. An overlay
// without a flag just gets the command.
static void show_overlay(int command)
{
    if (int *flag = get_overlay_flag(command))
        *flag = 0;
    if (TopLevelWindow)
        SendMessageA(TopLevelWindow, WM_COMMAND, command, 0);
}

// The full-screen pages between battles: the palette has no map there.
static bool page_without_map(int phase)
{
    switch (phase) {
    case PHASE_TITLE:
    case PHASE_COMMAND_TENT:
    case PHASE_BATTLE_RESULT:
    case PHASE_BATTLE_SELECTION:
    case PHASE_BRIEFING:
    case PHASE_CLOSING: return true;
    default: return false;
    }
}

// The timer's id within the dialog. It fires every 250 ms, so a change of phase is noticed within
// about a quarter of a second.
constexpr UINT_PTR PHASE_WATCH = 1;

INT_PTR CALLBACK terrain_tool_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_TIMER:
        // The game left the map (to the title, the result, the closing
        // slides): the editor ends with it, palette and all.
        if (wparam == PHASE_WATCH && page_without_map(CurrentPhase) && TopLevelWindow) {
            // Stopped before the command is sent, so no further tick can send it again while the
            // main window is still busy with it.
            KillTimer(dlg, PHASE_WATCH);
            SendMessageA(TopLevelWindow, WM_COMMAND, 40121, 0);
        }
        return TRUE;
    case WM_INITDIALOG:
        SetTimer(dlg, PHASE_WATCH, 250, nullptr);
        // Each opening starts with the height tool; this must precede mark_terrain_tool(), which
        // reads it.
        gEditorTool = 0;
        if (TopLevelWindow)
            place_terrain_tool_dialog(dlg, TopLevelWindow);
        mark_terrain_tool(dlg);
        ShowWindow(dlg, SW_SHOW);
        paint_terrain_tool_buttons(dlg);
        return TRUE;
    case WM_CLOSE:
        if (TopLevelWindow)
            SendMessageA(TopLevelWindow, WM_COMMAND, 40121, 0);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wparam);
        // A button click has notification code 0; other notifications and controls outside the
        // palette's range are left to the default handling.
        if (HIWORD(wparam) != 0 || id < IDC_TOOL_FIRST || id > IDC_TOOL_LAST)
            return FALSE;
        // The redraw button lies in the id range but is no tool, so it is handled before the table
        // search and leaves the chosen tool alone.
        if (id == IDC_TOOL_REDRAW) {
            request_map_redraw(1);
            return TRUE;
        }
        int tool = tool_of_button(id);
        if (tool < 0)
            return TRUE;
        if (tool == TOOL_VP)
            show_overlay(40165);
        else if (tool == TOOL_LABEL)
            show_overlay(40166);
        gEditorTool = tool;
        mark_terrain_tool(dlg);
        // Uses the same overlay as the victory point tool, and marks the edge hexes before asking
        // for the redraw.
        if (tool == TOOL_SUPPLY) {
            show_overlay(40165);
            mark_map_edge_hexes();
            request_map_redraw(1);
        }
        return TRUE;
    }
    }
    return FALSE;
}
