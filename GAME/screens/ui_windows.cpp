// The phase's child windows, created from and recorded in the UiWindow table.
#include "screens/ui_windows.h"

#include <cstring>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "screens/screen_windows.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/phases.h"

HWND hwndCommandTent;
HWND hwndGameIntro;
HWND hwndTitle;
HWND hwndBattleSelect;
HWND hwndScenarioDesc;
HWND hwndLoadSave;
HWND hwndButtonBar1;
HWND hwndButtonBar2;
HWND hwndMessage;
HWND hwndTurnDisplay;
HWND hwndClosingScreen;

HWND *ui_window_handle_variable(int id)
{
    switch (id) {
    case 103: return &hwndMain;
    case 104: return &hwndOverview;
    case 115: return &hwndCommandTent;
    case 116: return &hwndUnit1;
    case 117: return &hwndUnit2;
    case 122: return &hwndGameIntro;
    case 123: return &hwndGeneric;
    case 124: return &hwndTitle;
    case 125: return &hwndBattleSelect;
    case 126: return &hwndScenarioDesc;
    case 127: return &hwndLoadSave;
    case 838: return &hwndButtonBar1;
    case 839: return &hwndButtonBar2;
    case 840: return &hwndMessage;
    case 841: return &hwndTurnDisplay;
    case 848: return &hwndClosingScreen;
    }
    return nullptr;
}

void create_ui_windows(int count)
{
    KAZ_ASSERT(TopLevelWindow != NULL);
    KAZ_ASSERT(GlobalInst != 0);
    for (int i = 0; i < count && i < MAX_NUM_UI_WINDOWS; i++) {
        UiWindowRecord &w = UiWindow[i];
        if (w.style == UI_CLICK_GROUP)
            continue;
        HWND *var = ui_window_handle_variable(w.id);
        if (!var) {
            assert_failed(0, "1 > 2", __FILE_NAME__, __LINE__);
            continue;
        }
        HWND parent = TopLevelWindow;
        w.handle = CreateWindowA(w.class_name, w.title ? w.title : "", w.style, w.x, w.y,
                                 w.width, w.height, parent,
                                 (w.style & WS_CHILD) ? (HMENU)(INT_PTR)w.child_id : nullptr,
                                 GlobalInst, nullptr);
        *var = w.handle;
    }
}

void show_ui_windows(int count)
{
    for (int i = 0; i < count && i < MAX_NUM_UI_WINDOWS; i++) {
        HWND h = UiWindow[i].handle;
        if (!h || UiWindow[i].style == UI_CLICK_GROUP)
            continue;
        if (h == hwndOverview && !OverviewShown) {
            ShowWindow(h, SW_HIDE);
            continue;
        }
        ShowWindow(h, SW_SHOW);
        UpdateWindow(h);
    }
}

void destroy_ui_windows()
{
    if (TopLevelWindow && IsWindowEnabled(TopLevelWindow))
        SetActiveWindow(TopLevelWindow);
    for (int i = 0; i < MAX_NUM_UI_WINDOWS; i++) {
        UiWindowRecord &w = UiWindow[i];
        if (w.handle) {
            if (IsWindow(w.handle))
                DestroyWindow(w.handle);
            HWND *var = ui_window_handle_variable(w.id);
            if (var && *var == w.handle)
                *var = nullptr;
        }
        memset(&w, 0, sizeof w);
    }
}

int find_ui_window(int id)
{
    for (int i = 0; i < NumOfUiWindows && i < MAX_NUM_UI_WINDOWS; i++)
        if (UiWindow[i].id == id)
            return i;
    return -1;
}

int find_parent_group(int id)
{
    int group = find_ui_window(id);
    KAZ_ASSERT(group > -1);
    if (group < 0 || UiWindow[group].style != UI_CLICK_GROUP)
        return -1;
    int parent_group = find_ui_window(UiWindow[group].parent_id);
    KAZ_ASSERT(parent_group > -1);
    return parent_group;
}

int get_ui_window_rect(int id, int with_parent, RECT *out)
{
    int group = find_ui_window(id);
    KAZ_ASSERT(group > -1);
    if (group < 0) {
        SetRectEmpty(out);
        return -1;
    }
    const UiWindowRecord &w = UiWindow[group];
    out->left = w.x;
    out->top = w.y;
    out->right = w.x + w.width;
    out->bottom = w.y + w.height;
    if (with_parent && w.style == UI_CLICK_GROUP && w.parent_id) {
        int parent_group = find_ui_window(w.parent_id);
        KAZ_ASSERT(parent_group > -1);
        if (parent_group > -1)
            OffsetRect(out, UiWindow[parent_group].x, UiWindow[parent_group].y);
    }
    return group;
}
