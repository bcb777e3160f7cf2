// The phase window table: creation, showing, destruction and look-ups of
// its entries, and the entries of the battle phases.
#include "screens/ui_windows.h"

#include <cstring>

#include "board/board_tables.h"
#include "data/world_grid.h"
#include "screens/map_hex_services.h"
#include "shell/program_state.h"
#include "screens/screen_windows.h"
#include "shell/board_terrain.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/phases.h"

// Keeps the UiWindow table in step with the real windows of the battle screens.
// load_battle_ui_windows fills the table through put_window and put_group, creates a window for
// each entry that is not a click group, then shows them. A click group has no window of its own;
// it is a rectangle placed relative to its parent's entry. A window's handle is held twice, in its
// entry and in a separate handle variable, and destroy_ui_windows clears both.
extern int gMenuBarSpace;

int OverviewShown = 1;

// TopLevelWindow must exist by now, as it becomes parent or owner of the windows made here. A
// failed creation stores null in both the entry and the handle variable, and show_ui_windows then
// passes over that entry.
void create_ui_windows(int count)
{
    for (int i = 0; i < count && i < MAX_NUM_UI_WINDOWS; i++) {
        UiWindowRecord &w = UiWindow[i];
        if (w.style == UI_CLICK_GROUP)
            continue;
        HINSTANCE inst = GlobalInst ? GlobalInst : GetModuleHandleA(nullptr);
        KAZ_ASSERT(TopLevelWindow != NULL);
        KAZ_ASSERT(inst != 0);
        HWND *slot = ui_window_handle_variable(w.id);
        if (!slot) {
            KAZ_ASSERT(1 > 2);
            continue;
        }
        w.handle = CreateWindowExA(0, w.class_name, w.title ? w.title : "", w.style, w.x, w.y, w.width,
                                   w.height, TopLevelWindow,
                                   (w.style & WS_CHILD) ? reinterpret_cast<HMENU>(intptr_t(w.child_id)) : nullptr,
                                   inst, nullptr);
        *slot = w.handle;
    }
}

void show_ui_windows(int count)
{
    for (int i = 0; i < count && i < MAX_NUM_UI_WINDOWS; i++) {
        const UiWindowRecord &w = UiWindow[i];
        if (w.style == UI_CLICK_GROUP || !w.handle)
            continue;
        // The overview window appears without taking the activation, and is hidden while
        // OverviewShown is 0.
        if (w.id == 104)
            ShowWindow(w.handle, OverviewShown ? SW_SHOWNOACTIVATE : SW_HIDE);
        else
            ShowWindow(w.handle, SW_SHOWNORMAL);
    }
}

void clear_ui_window_handle(int index)
{
    if (index < 0 || index >= MAX_NUM_UI_WINDOWS || UiWindow[index].style == UI_CLICK_GROUP)
        return;
    HWND *slot = ui_window_handle_variable(UiWindow[index].id);
    if (!slot) {
        KAZ_ASSERT(1 > 2);
        return;
    }
    *slot = nullptr;
}

// Walks every slot, not just the filled ones, and leaves the whole table zeroed. NumOfUiWindows is
// not touched here.
void destroy_ui_windows()
{
    // The main window is made active first, so that Windows need not choose another one when the
    // active window is destroyed.
    if (TopLevelWindow && IsWindowEnabled(TopLevelWindow))
        SetActiveWindow(TopLevelWindow);
    for (int i = 0; i < MAX_NUM_UI_WINDOWS; i++) {
        UiWindowRecord &w = UiWindow[i];
        if (w.style != UI_CLICK_GROUP && w.id != 0) {
            // A window closed behind the table's back is only forgotten.
            if (w.handle && IsWindow(w.handle))
                DestroyWindow(w.handle);
            clear_ui_window_handle(i);
        }
        // The record is wiped last, because clear_ui_window_handle still reads its id and style.
        std::memset(&w, 0, sizeof w);
    }
}

int get_ui_window_rect(int id, int with_parent, RECT *out)
{
    int group = find_ui_window(id);
    if (!(group > -1)) {
        KAZ_ASSERT(group > -1);
        *out = RECT{0, 0, 0, 0};
        return group;
    }
    const UiWindowRecord &w = UiWindow[group];
    *out = RECT{w.x, w.y, w.x + w.width, w.y + w.height};
    // Group 842 at (6, 4), 69 by 58, in panel 116 at (0, m + 365) gives left 6, top m + 369, right
    // 75, bottom m + 427.
    if (with_parent && w.style == UI_CLICK_GROUP && w.parent_id >= 1) {
        int parent_group = find_ui_window(w.parent_id);
        if (!(parent_group > -1)) {
            KAZ_ASSERT(parent_group > -1);
            return group;
        }
        OffsetRect(out, UiWindow[parent_group].x, UiWindow[parent_group].y);
    }
    return group;
}

int find_parent_group(int id)
{
    int group = find_ui_window(id);
    if (!(group > -1)) {
        KAZ_ASSERT(group > -1);
        return -1;
    }
    const UiWindowRecord &w = UiWindow[group];
    if (w.style != UI_CLICK_GROUP || w.parent_id < 1)
        return -1;
    int parent_group = find_ui_window(w.parent_id);
    if (!(parent_group > -1))
        KAZ_ASSERT(parent_group > -1);
    return parent_group;
}

// Returns 0 in either case; an unknown id shows only in the empty rectangle.
int get_click_area_rect(int click_id, int, RECT *out)
{
    int i = find_click_area_index(click_id);
    if (i < 0) {
        *out = RECT{0, 0, 0, 0};
        return 0;
    }
    const MouseClickArea &a = s_mouse_click_areas[i];
    *out = RECT{a.x1, a.y1, a.x2, a.y2};
    return 0;
}

// Overwrites slot i and returns the next free index, so calls are chained through i. An old handle
// is wiped without closing its window, so a table in use has to go through destroy_ui_windows
// first.
static int put_window(int i, int id, const char *cls, int x, int y, int w, int h)
{
    UiWindowRecord &e = UiWindow[i];
    std::memset(&e, 0, sizeof e);
    e.id = id;
    e.class_name = cls;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    e.style = WS_CHILD;
    return i + 1;
}

static int put_group(int i, int id, int parent, int x, int y, int w, int h)
{
    i = put_window(i, id, nullptr, x, y, w, h);
    UiWindow[i - 1].style = UI_CLICK_GROUP;
    UiWindow[i - 1].parent_id = parent;
    return i;
}

int fill_battle_window_table(int side_to_move)
{
    const int m = gMenuBarSpace;
    int i = 0;
    i = put_window(i, 103, "MainWindowClass", gMapViewX, gMapViewY, gMapViewW, gMapViewH + m);
    if (HexWorldMode) {
        KAZ_ASSERT(gMapDesc.xsize > 0);
        KAZ_ASSERT(gMapDesc.ysize > 0);
        // Three pixels per hex plus a fixed margin: a map of 100 by 80 gives 302 by 252.
        i = put_window(i, 104, "KAZOverviewWindowClass", 300, 40, gMapDesc.xsize * 3 + 2,
                       gMapDesc.ysize * 3 + 12);
    } else {
        KAZ_ASSERT(mini_hex_size_w > 0);
        KAZ_ASSERT(mini_hex_size_h > 0);
        KAZ_ASSERT(ScenarioData.x_hex > 0);
        KAZ_ASSERT(ScenarioData.y_hex > 0);
        i = put_window(i, 104, "OverviewWindowClass", 300, 40, ScenarioData.x_hex * mini_hex_size_w + 2,
                       (ScenarioData.y_hex - 2) * mini_hex_size_h + 12);
    }
    // WS_SYSMENU gives the narrow caption its close box.
    UiWindow[1].style = 0x80C84000u;
    // Index 1 is the overview entry in both branches above. Its style lacks WS_CHILD, so
    // create_ui_windows passes no child id and the window is owned by the main one, not placed
    // inside it.
    UiWindow[1].title = "Map";
    i = put_window(i, 116, "Unit1WindowClass", 0, m + 365, 320, 74);
    // Positions and sizes of the groups are repeated in kGroupPos and kSizes of draw_panel_group,
    // so change both together. The second panel's groups sit 13 pixels further right.
    i = put_group(i, 842, 116, 6, 4, 69, 58);
    i = put_group(i, 843, 116, 77, 3, 145, 60);
    i = put_group(i, 844, 116, 226, 4, 75, 34);
    i = put_group(i, 859, 116, 228, 38, 74, 25);
    i = put_window(i, 117, "Unit2WindowClass", 320, m + 365, 320, 74);
    i = put_group(i, 845, 117, 19, 4, 69, 58);
    i = put_group(i, 846, 117, 90, 3, 145, 60);
    i = put_group(i, 847, 117, 239, 4, 75, 34);
    i = put_group(i, 860, 117, 241, 38, 74, 25);
    const int y = m + 437;
    // Each bar starts where the one before it ends, for example 3 + 111 = 114 and 114 + 80 = 194.
    if (side_to_move == 0) {
        i = put_window(i, 838, "ButtonBar1Class", 3, y, 111, 23);
        i = put_window(i, 839, "ButtonBar2Class", 114, y, 80, 23);
        i = put_window(i, 840, "MessageBarClass", 194, y, 257, 23);
        i = put_window(i, 841, "TurnDisplayClass", 451, y, 194, 23);
    } else {
        i = put_window(i, 841, "TurnDisplayClass", 3, y, 191, 23);
        i = put_window(i, 840, "MessageBarClass", 194, y, 256, 23);
        i = put_window(i, 838, "ButtonBar1Class", 450, y, 111, 23);
        i = put_window(i, 839, "ButtonBar2Class", 561, y, 80, 23);
    }
    return i;
}

int load_battle_ui_windows(int side_to_move)
{
    KAZ_ASSERT(NumOfUiWindows >= 0 && NumOfUiWindows < MAX_NUM_UI_WINDOWS);
    int n = fill_battle_window_table(side_to_move);
    NumOfUiWindows = n;
    create_ui_windows(n);
    show_ui_windows(n);
    return n;
}
