// Dialog 162: the replacement pool of the organisation being edited.
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "editor/dialog_lists.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/order_of_battle.h"
#include "res/editor_dialogs.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/window_helpers.h"

// Offers the leaders that fill_leader_combo picks for the side and the unit type of gEditOrg; the
// type is -1 when gEditOrg is outside the table.
static void fill_pool_candidates(HWND list, int side)
{
    int type = gEditOrg >= 0 && gEditOrg < gNumOrgs ? gOrgTable[gEditOrg].unittype_index : -1;
    fill_leader_combo(list, side, type, -1);
}

// The four pool slots hold leader ids, so each is looked up in the leader table, and the table
// index is stored with the line.
static void fill_pool_list(HWND list)
{
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    if (gEditOrg < 0 || gEditOrg >= gNumOrgs)
        return;
    const OrgRecord &o = gOrgTable[gEditOrg];
    // An empty slot ends the inner loop before it starts, and an id without a leader adds no line.
    // The break keeps an id to one line per slot.
    for (int k = 0; k < 4; k++)
        for (int l = 0; o.pool_leader_id[k] != NO_NOTHING && l < gNumLeaders; l++)
            if (gLeaderTable[l].leader_id == o.pool_leader_id[k]) {
                LRESULT at = SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)gLeaderTable[l].name);
                SendMessageA(list, CB_SETITEMDATA, at, l);
                break;
            }
}

// Rebuilds both lists and selects their first lines. It runs again after each change, because the
// leaders in the pool or their names may differ; in an empty list nothing gets selected.
static void init_pool_dialog(HWND dlg)
{
    HWND pool = GetDlgItem(dlg, IDC_PL_POOL), cand = GetDlgItem(dlg, IDC_PL_CANDIDATES);
    KAZ_ASSERT(pool!=NULL);
    KAZ_ASSERT(cand!=NULL);
    fill_pool_candidates(cand, gEditSide);
    fill_pool_list(pool);
    SendMessageA(cand, CB_SETCURSEL, 0, 0);
    SendMessageA(pool, CB_SETCURSEL, 0, 0);
}

INT_PTR CALLBACK replacement_pool_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_window(dlg, GetParent(dlg));
        init_pool_dialog(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_PL_ADD: {
            // A negative index means that no leader is chosen, and the button then does nothing.
            int l = chosen_index(GetDlgItem(dlg, IDC_PL_CANDIDATES));
            if (l >= 0) {
                gEditLeader = l;
                add_leader_to_pool(dlg, l, gEditOrg);
                init_pool_dialog(dlg);
            }
            return TRUE;
        }
        case IDC_PL_REMOVE: {
            int l = chosen_index(GetDlgItem(dlg, IDC_PL_POOL));
            if (l >= 0) {
                gEditLeader = l;
                remove_leader_from_pool(dlg, l, gEditOrg);
                init_pool_dialog(dlg);
            }
            return TRUE;
        }
        case IDC_PL_CREATE: {
            // The branch of the organisation's unit type comes first, so that
            // the new leader can join this pool.
            int type = gEditOrg >= 0 && gEditOrg < gNumOrgs ? gOrgTable[gEditOrg].unittype_index : -1;
            // If the type or its branch lies outside its table, gLeaderBranchSel keeps its earlier
            // value.
            if (type >= 0 && type < gNumUnitTypes && gUnitTypeTable[type].branch_addr >= 0 &&
                gUnitTypeTable[type].branch_addr < gNumBranches)
                gLeaderBranchSel = gUnitTypeTable[type].branch_addr;
            gCreateLeader = 1;
            // The leader dialog is modal, so the lists are rebuilt only after it has closed and
            // can show the new leader.
            DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_LEADER), TopLevelWindow, leader_dlg_proc, 0);
            init_pool_dialog(dlg);
            return TRUE;
        }
        case IDC_PL_EDIT: {
            // gCreateLeader and gEditLeader have to be set before the leader dialog opens: 0 here,
            // against 1 for a new leader.
            gCreateLeader = 0;
            int l = chosen_index(GetDlgItem(dlg, IDC_PL_POOL));
            if (l >= 0) {
                gEditLeader = l;
                DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_LEADER), TopLevelWindow, leader_dlg_proc, 0);
                init_pool_dialog(dlg);
            }
            return TRUE;
        }
        case IDOK:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        }
        break;
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    }
    return FALSE;
}
