// Dialogs 149 (victory points, also "Supply Source") and 150 (map label).
#include <cstdio>

#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_forms.h"
#include "res/editor_dialogs.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/window_helpers.h"

// Prefers the separate resource module when one is set, then the program's stored instance, and
// last the module of the running executable, which GetModuleHandleA returns for a null name.
HINSTANCE editor_resources()
{
    if (ResourceModule)
        return (HINSTANCE)ResourceModule;
    return hInstance ? hInstance : GetModuleHandleA(nullptr);
}

static WorldHexCell *tool_cell()
{
    // A hex number is column * 100 + row, so 1234 is column 12, row 34. Negative numbers and those
    // beyond the grid give null, which callers must test.
    int x = gToolHex / 100, y = gToolHex % 100;
    if (gToolHex < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return nullptr;
    return &gWorld[x][y];
}

// gVpOwnerChoice holds the choice and the three buttons only mirror it. A click therefore sets the
// variable first and then calls this, and OK reads the variable, not the buttons.
static void mark_vp_owner(HWND dlg)
{
    CheckDlgButton(dlg, IDC_SIDE_CONFED, gVpOwnerChoice == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_SIDE_UNION, gVpOwnerChoice == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_UNCONTROLLED, gVpOwnerChoice == 2 ? BST_CHECKED : BST_UNCHECKED);
}

static const int SUPPLY_TOOL = 23;

INT_PTR CALLBACK vp_hex_dialog_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    // Looked up afresh for each message, so gToolHex must not change while the dialog is open.
    // With no cell the dialog shows zeros and no owner, and OK stores nothing though it still ends
    // with 1.
    WorldHexCell *c = tool_cell();
    switch (msg) {
    case WM_INITDIALOG: {
        center_window(dlg, GetParent(dlg));
        ShowWindow(dlg, SW_SHOW);
        SendDlgItemMessageA(dlg, IDC_VP_CONFED, EM_LIMITTEXT, 4, 0);
        SendDlgItemMessageA(dlg, IDC_VP_UNION, EM_LIMITTEXT, 4, 0);
        SetDlgItemInt(dlg, IDC_VP_CONFED, c ? c->vp_value[0] : 0, TRUE);
        SetDlgItemInt(dlg, IDC_VP_UNION, c ? c->vp_value[1] : 0, TRUE);
        SetFocus(GetDlgItem(dlg, IDC_VP_CONFED));
        gVpOwnerChoice = c ? c->owner_side : 2;
        if (gEditorTool == SUPPLY_TOOL) {
            // A supply source has to belong to a side, as store_vp_form marks one only for owner 0
            // or 1. An uncontrolled hex therefore starts as Confederate and the third button is
            // disabled.
            SetWindowTextA(dlg, "Supply Source");
            if (gVpOwnerChoice == 2)
                gVpOwnerChoice = 0;
            EnableWindow(GetDlgItem(dlg, IDC_UNCONTROLLED), FALSE);
        }
        mark_vp_owner(dlg);
        // FALSE keeps the focus set above; TRUE would let Windows move it to its own default
        // control.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_SIDE_UNION: gVpOwnerChoice = 1; mark_vp_owner(dlg); return TRUE;
        case IDC_SIDE_CONFED: gVpOwnerChoice = 0; mark_vp_owner(dlg); return TRUE;
        case IDC_UNCONTROLLED: gVpOwnerChoice = 2; mark_vp_owner(dlg); return TRUE;
        case IDOK: {
            char a[16] = "", b[16] = "";
            GetDlgItemTextA(dlg, IDC_VP_CONFED, a, sizeof a);
            GetDlgItemTextA(dlg, IDC_VP_UNION, b, sizeof b);
            if (c)
                store_vp_form(c, a, b, gVpOwnerChoice, gEditorTool == SUPPLY_TOOL);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        }
        break;
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK map_label_dialog_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    WorldHexCell *c = tool_cell();
    switch (msg) {
    case WM_INITDIALOG:
        center_window(dlg, GetParent(dlg));
        ShowWindow(dlg, SW_SHOW);
        // The limit of 39 characters plus the terminator matches the 40 bytes read on OK, so typed
        // text is not cut there.
        SendDlgItemMessageA(dlg, IDC_LABEL_TEXT, EM_LIMITTEXT, 39, 0);
        // The cell holds a label id, not an index, so the record is searched for. An id without a
        // record leaves the field empty.
        if (c && c->label_id != NO_NOTHING)
            for (int i = 0; i < gNumLabels; i++)
                if (gMapLabels[i].id == c->label_id)
                    SetDlgItemTextA(dlg, IDC_LABEL_TEXT, gMapLabels[i].text);
        SetFocus(GetDlgItem(dlg, IDC_LABEL_TEXT));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            char text[64] = "";
            GetDlgItemTextA(dlg, IDC_LABEL_TEXT, text, 40);
            // A full label table keeps the dialog open after its message.
            if (!store_map_label_text(gToolHex / 100, gToolHex % 100, text))
                return TRUE;
            EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        break;
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    }
    return FALSE;
}
