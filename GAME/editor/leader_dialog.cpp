// Dialog 161: create or edit a leader.
#include <cstdio>
#include <cstring>

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "editor/dialog_lists.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_forms.h"
#include "editor/leader_portraits.h"
#include "res/editor_dialogs.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/palette.h"
#include "shell/surfaces.h"
#include "shell/text_helpers.h"
#include "shell/window_helpers.h"

// Right and bottom are exclusive: 85 - 42 = 43 wide and 173 - 119 = 54 high, exactly one portrait.
static const RECT kPortrait = {42, 119, 85, 173};
// These fields get a two-character limit, which fits the 1 to 99 that store_leader_form accepts.
static const int kRatings[4] = {IDC_LD_INFLUENCE, IDC_LD_ORG, IDC_LD_LOYALTY, IDC_LD_HEALTH};

// The side of the opener (the brigade, pool or organisation dialog): the
// side buttons choose the new leader's side only, and must not turn the
// organisation being edited over to the other side.
static int s_opener_side;

// Every way out of the dialog ends here, so the opener gets its side back whatever the side
// buttons or the edited leader did to gEditSide. The result is 1 after a stored form and 0 after
// cancelling.
static void end_leader_dialog(HWND dlg, int result)
{
    gEditSide = s_opener_side;
    EndDialog(dlg, result);
}

// Builds the unit name from the typed name, the chosen branch and an organisation level. It
// overwrites the unit name field, so text typed there is lost when the name field loses focus or
// the branch changes.
static void show_default_unit_name(HWND dlg)
{
    char name[64] = "", unit[64] = "";
    GetDlgItemTextA(dlg, IDC_LD_NAME, name, sizeof name);
    // The level being edited is the fallback; a leader who is already assigned takes the level of
    // his own organisation, if that link is a valid table position.
    int level = gEditLevel;
    if (!gCreateLeader && gEditLeader >= 0 && gEditLeader < gNumLeaders && gLeaderTable[gEditLeader].assigned) {
        int o = gLeaderTable[gEditLeader].leader_org_addr;
        if (o >= 0 && o < gNumOrgs)
            level = gOrgTable[o].org_level;
    }
    // The limit of 40 keeps 39 characters and the end mark, as much as the form reads back from
    // this field.
    snprintf(unit, 40, "%s", format_name_with_rank(name, chosen_index(GetDlgItem(dlg, IDC_LD_BRANCH)), level));
    SetDlgItemTextA(dlg, IDC_LD_UNIT_NAME, unit);
}

// Side and branch are settled first, because the scroll range, the side buttons and the branch
// selection below read them.
static void init_leader_dialog(HWND dlg)
{
    HWND branch = GetDlgItem(dlg, IDC_LD_BRANCH), rank = GetDlgItem(dlg, IDC_LD_RANK);
    KAZ_ASSERT(branch!=NULL);
    KAZ_ASSERT(rank!=NULL);
    bool edit = !gCreateLeader && gEditLeader >= 0 && gEditLeader < gNumLeaders;
    if (edit) {
        // An edited leader keeps his side and his branch (both lists are
        // disabled): the opener's side and branch may be another's.
        const LeaderRecord &l = gLeaderTable[gEditLeader];
        if (l.side == 0 || l.side == 1)
            gEditSide = l.side;
        if (l.branch_addr >= 0 && l.branch_addr < gNumBranches)
            gLeaderBranchSel = l.branch_addr;
    }
    // Positions run from 0 to 45 for side 0 and to 46 for side 1, the same ends at which
    // step_leader_portrait wraps.
    SetScrollRange(GetDlgItem(dlg, IDC_LD_PORTRAIT), SB_CTL, 0, 45 + (gEditSide == 1), FALSE);
    for (int id : kRatings)
        SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, 2, 0);
    CheckDlgButton(dlg, IDC_SIDE_CONFED, gEditSide == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_SIDE_UNION, gEditSide == 1 ? BST_CHECKED : BST_UNCHECKED);
    // The lists need their entries before CB_SETCURSEL can choose one.
    fill_branch_combo(branch);
    fill_rank_combo(rank);
    if (edit) {
        const LeaderRecord &l = gLeaderTable[gEditLeader];
        SetWindowTextA(dlg, "Edit Leader");
        SetDlgItemInt(dlg, IDC_LD_ID, l.leader_id, TRUE);
        EnableWindow(branch, FALSE);
        EnableWindow(GetDlgItem(dlg, IDC_SIDE_CONFED), FALSE);
        EnableWindow(GetDlgItem(dlg, IDC_SIDE_UNION), FALSE);
        SendMessageA(branch, CB_SETCURSEL, gLeaderBranchSel, 0);
        SetDlgItemTextA(dlg, IDC_LD_NAME, l.name);
        select_index(rank, l.rank_addr);
        SetDlgItemInt(dlg, IDC_LD_INFLUENCE, l.influence, TRUE);
        SetDlgItemInt(dlg, IDC_LD_ORG, l.leader_org_rating, TRUE);
        SetDlgItemInt(dlg, IDC_LD_LOYALTY, l.loyalty, TRUE);
        SetDlgItemInt(dlg, IDC_LD_HEALTH, l.health_rating, TRUE);
        gLeaderPortraitSel = l.portrait;
    } else {
        SetWindowTextA(dlg, "Create Leader");
        EnableWindow(branch, TRUE);
        EnableWindow(GetDlgItem(dlg, IDC_SIDE_CONFED), TRUE);
        EnableWindow(GetDlgItem(dlg, IDC_SIDE_UNION), TRUE);
        SendMessageA(rank, CB_SETCURSEL, 8, 0);
        SendMessageA(branch, CB_SETCURSEL, gLeaderBranchSel, 0);
        gLeaderPortraitSel = 0;
    }
    SetScrollPos(GetDlgItem(dlg, IDC_LD_PORTRAIT), SB_CTL, gLeaderPortraitSel, TRUE);
    // Reads the name and branch controls, so it has to come after both are set.
    show_default_unit_name(dlg);
}

// Composes the portrait in the top left corner of the popup buffer, then copies it to the window.
// Without a buffer or pixels nothing is drawn, but BeginPaint and EndPaint still run; otherwise
// Windows would keep sending WM_PAINT.
static void paint_portrait(HWND dlg)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    int n = gLeaderPortraitSel;
    KAZ_ASSERT(n >= 0 && n < NUM_LEADER_PORTRAITS);
    // The range is tested again after the assertion, and portrait 0 replaces a bad number before
    // it is used as an index.
    if (n < 0 || n >= NUM_LEADER_PORTRAITS)
        n = 0;
    int side = gEditSide == 1 ? 1 : 0;
    if (gPopupBuffer && gPopupDC && gLeaderPortraits[side][n].pixels) {
        put_buffered_sprite(n, gLeaderPortraits[side], gPopupBuffer, 0, 0, 640, nullptr);
        select_game_palette(dc);
        wing_bitblt(dc, kPortrait.left, kPortrait.top, PORTRAIT_W, PORTRAIT_H, gPopupDC, 0, 0);
    }
    EndPaint(dlg, &ps);
}

INT_PTR CALLBACK leader_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Has to be saved before init_leader_dialog, which may put the edited leader's side into
        // gEditSide.
        s_opener_side = gEditSide;
        center_window(dlg, GetParent(dlg));
        init_leader_dialog(dlg);
        ShowWindow(dlg, SW_SHOW);
        return TRUE;
    case WM_PAINT:
        paint_portrait(dlg);
        return TRUE;
    case WM_HSCROLL: {
        int code = LOWORD(wparam);
        // Only the arrows change the portrait; dragging the thumb or clicking the bar does
        // nothing.
        if (code != SB_LINELEFT && code != SB_LINERIGHT)
            return TRUE;
        gLeaderPortraitSel = step_leader_portrait(gLeaderPortraitSel, gEditSide, code == SB_LINELEFT ? -1 : 1);
        SetScrollPos(GetDlgItem(dlg, IDC_LD_PORTRAIT), SB_CTL, gLeaderPortraitSel, TRUE);
        // No background erase is needed, since the new picture covers the whole rectangle.
        InvalidateRect(dlg, &kPortrait, FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_SIDE_UNION: gEditSide = 1; return TRUE;
        case IDC_SIDE_CONFED: gEditSide = 0; return TRUE;
        case IDC_LD_BRANCH:
            if (HIWORD(wparam) == CBN_SELCHANGE)
                show_default_unit_name(dlg);
            return TRUE;
        case IDC_LD_NAME:
            if (HIWORD(wparam) == EN_KILLFOCUS)
                show_default_unit_name(dlg);
            return TRUE;
        case IDC_CONFIRM_BRIGADE: {
            LeaderForm f;
            memset(&f, 0, sizeof f);
            f.side = gEditSide;
            f.branch_index = chosen_index(GetDlgItem(dlg, IDC_LD_BRANCH));
            f.rank_index = chosen_index(GetDlgItem(dlg, IDC_LD_RANK));
            GetDlgItemTextA(dlg, IDC_LD_NAME, f.name, 40);
            GetDlgItemTextA(dlg, IDC_LD_UNIT_NAME, f.unit_name, 40);
            GetDlgItemTextA(dlg, IDC_LD_INFLUENCE, f.influence, sizeof f.influence);
            GetDlgItemTextA(dlg, IDC_LD_ORG, f.organization, sizeof f.organization);
            GetDlgItemTextA(dlg, IDC_LD_LOYALTY, f.loyalty, sizeof f.loyalty);
            GetDlgItemTextA(dlg, IDC_LD_HEALTH, f.health, sizeof f.health);
            f.portrait = gLeaderPortraitSel;
            // A refused form leaves the dialog open with its fields as typed, so they can be
            // corrected.
            if (store_leader_form(&f))
                end_leader_dialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL: end_leader_dialog(dlg, 0); return TRUE;
        }
        break;
    case WM_CLOSE: end_leader_dialog(dlg, 0); return TRUE;
    }
    return FALSE;
}
