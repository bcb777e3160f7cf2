// Dialogs 157 and 164: a leader or an organisation of the side chosen from
// a sorted list, with the formation it belongs to; and dialog 163, the
// arrival turn whose units the editor shows.
#include <cstdio>

#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/kaz_init.h"
#include "data/save_sets.h"
#include "data/terrain_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "res/editor_dialogs.h"
#include "screens/map_view.h"
#include "shell/window_helpers.h"

// The entry text: by name "name  (#id)", by id the id first, zero-padded
// so that the sorted list runs by number.
static void entry_text(char *out, int size, const char *name, int id, int by_id)
{
    // Id 42 becomes "00042", which sorts as text before "00107"; unpadded, "107" would come before
    // "42".
    if (by_id)
        snprintf(out, size, "%05d : %s", id, name);
    else
        snprintf(out, size, "%s : %d", name, id);
}

// An index outside the table, such as the -1 of leader_org, is a normal case and reads
// "Unassigned". An organisation without a command name is shown by its plain name.
static void formation_of_org(char *out, int size, int org)
{
    if (!gOrgTable || org < 0 || org >= gNumOrgs) {
        snprintf(out, size, "Unassigned");
        return;
    }
    const OrgRecord &o = gOrgTable[org];
    snprintf(out, size, "%s", o.command_name[0] ? o.command_name : o.name);
}

// Finds the organisation by id and side together, so one of the other side with the same number is
// not taken. The result is a table index, or -1 when none matches; leader itself must be a valid
// index, as it is not checked here.
static int leader_org(int leader)
{
    const LeaderRecord &l = gLeaderTable[leader];
    for (int i = 0; gOrgTable && i < gNumOrgs; i++)
        if (gOrgTable[i].org_id == l.leader_org_id && gOrgTable[i].side == l.side)
            return i;
    return -1;
}

// kind 0 leaders, 1 organisations.
static void fill_find_list(HWND dlg, int kind)
{
    int list = kind ? IDC_FIND_UNITS : IDC_FIND_LEADERS;
    int by_id = IsDlgButtonChecked(dlg, IDC_FIND_BY_ID) == BST_CHECKED;
    SendDlgItemMessageA(dlg, list, LB_RESETCONTENT, 0, 0);
    char text[120];
    int n = kind ? gNumOrgs : gNumLeaders;
    for (int i = 0; i < n; i++) {
        if (kind) {
            if (!gOrgTable || gOrgTable[i].side != gEditSide)
                continue;
            entry_text(text, sizeof text, gOrgTable[i].name, gOrgTable[i].org_id, by_id);
        } else {
            if (!gLeaderTable || gLeaderTable[i].side != gEditSide)
                continue;
            entry_text(text, sizeof text, gLeaderTable[i].name, gLeaderTable[i].leader_id, by_id);
        }
        // The table index goes to the position the list box reports, because a sorted list may put
        // the entry anywhere. chosen_entry later reads it back from there.
        LRESULT at = SendDlgItemMessageA(dlg, list, LB_ADDSTRING, 0, (LPARAM)text);
        SendDlgItemMessageA(dlg, list, LB_SETITEMDATA, at, i);
    }
    // Refilling drops the selection, so the formation of the entry chosen before must not stay on
    // show.
    SetDlgItemTextA(dlg, IDC_FIND_FORMATION, "");
}

static int chosen_entry(HWND dlg, int kind)
{
    int list = kind ? IDC_FIND_UNITS : IDC_FIND_LEADERS;
    LRESULT at = SendDlgItemMessageA(dlg, list, LB_GETCURSEL, 0, 0);
    return at < 0 ? -1 : (int)SendDlgItemMessageA(dlg, list, LB_GETITEMDATA, at, 0);
}

static void show_formation(HWND dlg, int kind)
{
    int i = chosen_entry(dlg, kind);
    // With nothing chosen the field is blank, which differs from the "Unassigned" of an entry that
    // has no formation.
    char text[80] = "";
    if (i >= 0)
        formation_of_org(text, sizeof text, kind ? i : leader_org(i));
    SetDlgItemTextA(dlg, IDC_FIND_FORMATION, text);
}

// Both find dialogs run through here; kind picks the list control and the table. The dialog's
// result is the table index from chosen_entry, or -1 on cancel, on close, or on confirming with
// nothing chosen.
static INT_PTR find_dlg(HWND dlg, UINT msg, WPARAM wparam, int kind)
{
    int list = kind ? IDC_FIND_UNITS : IDC_FIND_LEADERS;
    switch (msg) {
    case WM_INITDIALOG:
        center_window(dlg, GetParent(dlg));
        CheckRadioButton(dlg, IDC_FIND_BY_NAME, IDC_FIND_BY_ID, IDC_FIND_BY_NAME);
        fill_find_list(dlg, kind);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wparam);
        if (id == list && HIWORD(wparam) == LBN_SELCHANGE) {
            show_formation(dlg, kind);
            return TRUE;
        }
        // A double click selects the entry first, so it can end the dialog just as OK does.
        if (id == list && HIWORD(wparam) == LBN_DBLCLK) {
            EndDialog(dlg, chosen_entry(dlg, kind));
            return TRUE;
        }
        switch (id) {
        case IDC_FIND_BY_NAME:
        case IDC_FIND_BY_ID: {
            CheckRadioButton(dlg, IDC_FIND_BY_NAME, IDC_FIND_BY_ID, id);
            // The choice must be read before the refill, which empties the list. Changing the
            // entry text also changes the sort order, so the entry is found again by its table
            // index and not by its position. If nothing was chosen, keep is -1 and matches no
            // entry.
            int keep = chosen_entry(dlg, kind);
            fill_find_list(dlg, kind);
            int n = (int)SendDlgItemMessageA(dlg, list, LB_GETCOUNT, 0, 0);
            for (int k = 0; k < n; k++)
                if ((int)SendDlgItemMessageA(dlg, list, LB_GETITEMDATA, k, 0) == keep)
                    SendDlgItemMessageA(dlg, list, LB_SETCURSEL, k, 0);
            // Needed because fill_find_list blanked the field and LB_SETCURSEL sends no
            // LBN_SELCHANGE that would fill it again.
            show_formation(dlg, kind);
            return TRUE;
        }
        case IDOK: EndDialog(dlg, chosen_entry(dlg, kind)); return TRUE;
        case IDCANCEL: EndDialog(dlg, -1); return TRUE;
        }
        break;
    }
    case WM_CLOSE: EndDialog(dlg, -1); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK find_leader_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    return find_dlg(dlg, msg, wparam, 0);
}

INT_PTR CALLBACK find_unit_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    return find_dlg(dlg, msg, wparam, 1);
}

// Turn 0 is the start of the battle; arrivals come on turns 1 to 99.
static int battle_turns()
{
    // The count is held to 1 to 99: a last date that gives 0 or less still offers turn 1, and 120
    // turns are cut to 99.
    int n = date_to_turn(gBattleInfo.first_date, gBattleInfo.last_date);
    return n < 1 ? 1 : (n > 99 ? 99 : n);
}

INT_PTR CALLBACK turn_selection_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_window(dlg, GetParent(dlg));
        HWND list = GetDlgItem(dlg, IDC_TURN_LIST);
        char text[32];
        SendMessageA(list, CB_ADDSTRING, 0, (LPARAM) "Start (0)");
        // The list position serves as the turn number: "Start (0)" goes in first at position 0, so
        // "Turn 7" lands at position 7. No item data is stored, so the combo must keep the order
        // of adding and not sort.
        for (int t = 1; t <= battle_turns(); t++) {
            snprintf(text, sizeof text, "Turn %d", t);
            SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)text);
        }
        // A turn beyond this battle's range, perhaps left from a longer one, falls back to the
        // start; EditorTurn itself changes only on OK.
        int shown = EditorTurn >= 0 && EditorTurn <= battle_turns() ? EditorTurn : 0;
        SendMessageA(list, CB_SETCURSEL, shown, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            // The position is the turn itself. With no selection it is negative, and the dialog
            // stays open with EditorTurn unchanged.
            int t = (int)SendDlgItemMessageA(dlg, IDC_TURN_LIST, CB_GETCURSEL, 0, 0);
            if (t < 0)
                return TRUE;
            // The turn is set first so that the rebuild, the title and the redraw all run with the
            // new value already in place.
            EditorTurn = t;
            rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
            set_main_window_title();
            request_map_redraw(1);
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
