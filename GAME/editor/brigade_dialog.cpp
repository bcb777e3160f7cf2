// Dialog 158 (modeless): create or edit one organisation.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "editor/dialog_lists.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_forms.h"
#include "editor/order_of_battle.h"
#include "res/editor_dialogs.h"
#include "rules/org_display_name.h"
#include "screens/map_view.h"
#include "screens/unit_panels.h"
#include "shell/game_state.h"
#include "shell/text_helpers.h"
#include "shell/window_helpers.h"
#include "shell/program_state.h"

// These edits are checked for digits when they lose the focus; the id field is filled by the
// dialog but takes no part in that check.
static const int kNumbers[] = {IDC_BR_MEN, IDC_BR_ORG, IDC_BR_HEALTH, IDC_BR_QUALITY, IDC_BR_EXP, IDC_BR_SUPPLY,
                               IDC_BR_TURN, IDC_BR_ORIG_MEN};

// An existing organisation has its own level; a new one takes gEditLevel, and a value outside 0 to
// 3 counts as a regiment. store_brigade_form applies the same fallback to a new record, so the two
// must change together.
static int dialog_level()
{
    if (!gCreateUnit && gEditOrg >= 0 && gEditOrg < gNumOrgs)
        return gOrgTable[gEditOrg].org_level;
    return gEditLevel < 0 || gEditLevel > 3 ? ORG_REGIMENT : gEditLevel;
}

// The name the dialog last proposed: a name typed over it is the author's
// and stays when the leader or the type changes.
static char s_proposed_name[40];

// Proposes a name from the chosen leader, type and level. The field is overwritten only while it
// is blank or still shows the last proposal, so a stored or typed name survives a change of
// leader. Without a chosen leader nothing happens.
static void default_name(HWND dlg)
{
    int l = chosen_index(GetDlgItem(dlg, IDC_BR_LEADER)), t = chosen_index(GetDlgItem(dlg, IDC_BR_TYPE));
    if (l < 0)
        return;
    char shown[40] = "";
    GetDlgItemTextA(dlg, IDC_BR_NAME, shown, sizeof shown);
    if (!is_blank(shown) && strcmp(shown, s_proposed_name) != 0)
        return;
    char name[40];
    snprintf(name, sizeof name, "%s",
             format_name_with_rank(gLeaderTable[l].name, t >= 0 ? gUnitTypeTable[t].branch_addr : -1, dialog_level()));
    // Remembered as cut to 39 characters, the same text that goes into the field, so that the
    // comparison above still matches a long name.
    snprintf(s_proposed_name, sizeof s_proposed_name, "%s", name);
    SetDlgItemTextA(dlg, IDC_BR_NAME, name);
}

// The pool needs an existing organisation, and Edit and Delete need a chosen leader. Call it after
// each change of the leader list or its selection.
static void update_brigade_buttons(HWND dlg)
{
    EnableWindow(GetDlgItem(dlg, IDC_BR_POOL), !gCreateUnit);
    bool chosen = chosen_index(GetDlgItem(dlg, IDC_BR_LEADER)) >= 0;
    EnableWindow(GetDlgItem(dlg, IDC_BR_DELETE), chosen);
    EnableWindow(GetDlgItem(dlg, IDC_BR_EDIT), chosen);
}

// The list depends on gEditSide and on the chosen type, so the type combo must be filled and
// selected first. The organisation's present leader is selected again if the list holds him;
// otherwise, and for a new unit, the first entry is.
static void fill_leaders(HWND dlg)
{
    int own = !gCreateUnit && gEditOrg >= 0 && gEditOrg < gNumOrgs ? gOrgTable[gEditOrg].leader_addr : -1;
    HWND list = GetDlgItem(dlg, IDC_BR_LEADER);
    fill_leader_combo(list, gEditSide, chosen_index(GetDlgItem(dlg, IDC_BR_TYPE)), own);
    if (own < 0 || !select_index(list, own))
        SendMessageA(list, CB_SETCURSEL, 0, 0);
}

// Proposes the weapon's full supply. check_brigade_form accepts up to two more: with a full_supply
// of 10 the field starts at 10 and may go to 12.
static void show_supply(HWND dlg)
{
    int w = chosen_index(GetDlgItem(dlg, IDC_BR_WEAPON));
    if (w >= 0)
        SetDlgItemInt(dlg, IDC_BR_SUPPLY, gWeaponTable[w].full_supply, TRUE);
}

// The order matters: the side decides the type list, the type decides the weapon and leader lists,
// and the proposed name needs both leader and type. When editing, the caller must have checked
// gEditOrg, because the record is read without a test here.
static void init_brigade_dialog(HWND dlg)
{
    bool edit = !gCreateUnit;
    SetWindowTextA(dlg, edit ? "Edit Unit" : "Create Unit");
    // 39 characters and the terminator fill the 40 bytes that read_form reads.
    SendDlgItemMessageA(dlg, IDC_BR_NAME, EM_LIMITTEXT, 39, 0);
    const int limits[][2] = {{IDC_BR_ORIG_MEN, 4}, {IDC_BR_MEN, 4}, {IDC_BR_ORG, 2}, {IDC_BR_HEALTH, 2},
                             {IDC_BR_QUALITY, 2}, {IDC_BR_EXP, 2}, {IDC_BR_SUPPLY, 2}, {IDC_BR_TURN, 2}};
    for (const auto &l : limits)
        SendDlgItemMessageA(dlg, l[0], EM_LIMITTEXT, l[1], 0);
    int level = dialog_level();
    // The record's side replaces gEditSide before any list is filled, since the lists are built
    // for that side.
    const OrgRecord *o = edit ? &gOrgTable[gEditOrg] : nullptr;
    if (o)
        gEditSide = o->side;
    HWND types = GetDlgItem(dlg, IDC_BR_TYPE), weapons = GetDlgItem(dlg, IDC_BR_WEAPON);
    fill_unit_type_combo(types, gEditSide, 0, level <= ORG_DIVISION);
    EnableWindow(GetDlgItem(dlg, IDC_BR_COMMAND), level == ORG_CORPS);
    if (!o || !select_index(types, o->unittype_index))
        SendMessageA(types, CB_SETCURSEL, 0, 0);
    // Only a new regiment under a valid brigade takes the other branch. All other cases select the
    // record's own weapon, or the first one if there is no record or the list lacks it.
    if (!gCreateUnit || level != ORG_REGIMENT || gEditBrigade < 0 || gEditBrigade >= gNumOrgs) {
        fill_weapon_combo(weapons, gEditSide, chosen_index(types));
        if (!o || !select_index(weapons, o->weapon_addr))
            SendMessageA(weapons, CB_SETCURSEL, 0, 0);
    } else {
        // A new regiment takes its brigade's type and weapon.
        select_index(types, gOrgTable[gEditBrigade].unittype_index);
        fill_weapon_combo(weapons, gEditSide, chosen_index(types));
        select_index(weapons, gOrgTable[gEditBrigade].weapon_addr);
        // A new regiment gets no proposed name, so the field stays empty until one is typed;
        // check_brigade_form refuses a blank one.
        SetDlgItemTextA(dlg, IDC_BR_NAME, "");
    }
    // A regiment's type, weapon and strengths can't be typed here. check_brigade_form therefore
    // skips the range checks of those numbers for this level.
    if (level == ORG_REGIMENT)
        for (int id : {IDC_BR_TYPE, IDC_BR_WEAPON, IDC_BR_MEN, IDC_BR_ORG, IDC_BR_HEALTH, IDC_BR_QUALITY, IDC_BR_EXP,
                       IDC_BR_SUPPLY, IDC_BR_ORIG_MEN})
            EnableWindow(GetDlgItem(dlg, id), FALSE);
    char command[256] = "";
    if (o)
        get_org_display_name(command, o->corps_addr, o->division_addr, o->brigade_addr, o->org_level);
    else if (level != ORG_CORPS)
        get_org_display_name(command, gEditCorps, gEditDivision, gEditBrigade, level);
    // Cut to the 39 characters that the form's command name can hold.
    command[39] = 0;
    SetDlgItemTextA(dlg, IDC_BR_COMMAND, command);
    fill_leaders(dlg);
    if (o) {
        SetDlgItemTextA(dlg, IDC_BR_NAME, o->name);
        const int values[][2] = {{IDC_BR_ORIG_MEN, o->orig_men}, {IDC_BR_MEN, o->men}, {IDC_BR_ORG, o->organization},
                                 {IDC_BR_HEALTH, o->health}, {IDC_BR_QUALITY, o->quality},
                                 {IDC_BR_EXP, o->experience}, {IDC_BR_SUPPLY, o->supply},
                                 {IDC_BR_TURN, o->turn_available}, {IDC_BR_ID, o->org_id}};
        for (const auto &v : values)
            SetDlgItemInt(dlg, v[0], v[1], TRUE);
    } else {
        if (level != ORG_REGIMENT)
            default_name(dlg);
        // Must follow the weapon selection above, from which it takes the value.
        show_supply(dlg);
    }
    update_brigade_buttons(dlg);
}

// Copies the raw texts and list choices without judging them; the checks are left to
// store_brigade_form. A list without a selection gives a negative index, which is refused there.
static void read_form(HWND dlg, BrigadeForm *f)
{
    memset(f, 0, sizeof *f);
    f->type_index = chosen_index(GetDlgItem(dlg, IDC_BR_TYPE));
    f->weapon_index = chosen_index(GetDlgItem(dlg, IDC_BR_WEAPON));
    f->leader_index = chosen_index(GetDlgItem(dlg, IDC_BR_LEADER));
    GetDlgItemTextA(dlg, IDC_BR_NAME, f->name, 40);
    GetDlgItemTextA(dlg, IDC_BR_COMMAND, f->command_name, 40);
    struct { int id; char *out; } fields[] = {
        {IDC_BR_MEN, f->men}, {IDC_BR_ORIG_MEN, f->orig_men}, {IDC_BR_ORG, f->organization},
        {IDC_BR_HEALTH, f->health}, {IDC_BR_QUALITY, f->quality}, {IDC_BR_EXP, f->experience},
        {IDC_BR_SUPPLY, f->supply}, {IDC_BR_TURN, f->turn}};
    for (auto &x : fields)
        GetDlgItemTextA(dlg, x.id, x.out, FORM_TEXT);
}

// The leader dialog gets its input through globals and runs modally. It may change the leader
// table, so the list and buttons are rebuilt afterwards. Its owner is the top-level window and not
// this dialog, which is why this one is brought to the front by hand.
static void run_leader_dialog(HWND dlg, int create)
{
    gCreateLeader = create;
    gEditLeader = chosen_index(GetDlgItem(dlg, IDC_BR_LEADER));
    int t = chosen_index(GetDlgItem(dlg, IDC_BR_TYPE));
    gLeaderBranchSel = t >= 0 ? gUnitTypeTable[t].branch_addr : 0;
    DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_LEADER), TopLevelWindow, leader_dlg_proc, 0);
    fill_leaders(dlg);
    update_brigade_buttons(dlg);
    SetForegroundWindow(dlg);
}

// The dialog is modeless, so it ends through DestroyWindow and not EndDialog. Confirm, Cancel and
// a failed start all post WM_CLOSE, which keeps the teardown in one place.
INT_PTR CALLBACK brigade_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // hModeless is taken only when free, and WM_CLOSE clears it only if it still names this
        // dialog.
        if (!hModeless)
            hModeless = dlg;
        center_window(dlg, GetParent(dlg));
        // Without a valid record there is nothing to edit, and init_brigade_dialog would index
        // outside gOrgTable.
        if (!gCreateUnit && (gEditOrg < 0 || gEditOrg >= gNumOrgs)) {
            PostMessageA(dlg, WM_CLOSE, 0, 0);
            return TRUE;
        }
        init_brigade_dialog(dlg);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE)
            gReleaseFocus = 0;
        return FALSE;
    case WM_COMMAND: {
        int id = LOWORD(wparam), code = HIWORD(wparam);
        for (int n : kNumbers)
            if (id == n && code == EN_KILLFOCUS) {
                char text[16] = "";
                GetDlgItemTextA(dlg, id, text, sizeof text);
                char digits[16];
                strcpy(digits, text);
                keep_digits_only(digits);
                // An empty field, or one that the clean-up changed, gets the focus back so that
                // the author sees what was altered.
                if (strcmp(digits, text) != 0 || !*text) {
                    SetDlgItemTextA(dlg, id, digits);
                    SetFocus(GetDlgItem(dlg, id));
                }
                // Fills Men from Orig Men while Men is blank or 0: with 450 typed as Orig Men, Men
                // becomes 450. The text is read again because the field may just have been
                // cleaned.
                if (id == IDC_BR_ORIG_MEN && GetDlgItemInt(dlg, IDC_BR_MEN, nullptr, FALSE) == 0) {
                    GetDlgItemTextA(dlg, IDC_BR_ORIG_MEN, text, sizeof text);
                    SetDlgItemTextA(dlg, IDC_BR_MEN, text);
                }
                return TRUE;
            }
        switch (id) {
        case IDC_BR_LEADER:
            // Regiments are left out, as their names are not proposed from the leader.
            if ((code == CBN_CLOSEUP || code == CBN_SELCHANGE) && dialog_level() != ORG_REGIMENT &&
                SendMessageA(GetDlgItem(dlg, id), CB_GETCOUNT, 0, 0) > 0)
                default_name(dlg);
            update_brigade_buttons(dlg);
            return TRUE;
        case IDC_BR_TYPE:
            if (code == CBN_SELCHANGE) {
                // The name comes last because it uses the leader selected by the refill, and the
                // supply waits for the new weapon selection.
                fill_leaders(dlg);
                fill_weapon_combo(GetDlgItem(dlg, IDC_BR_WEAPON), gEditSide, chosen_index(GetDlgItem(dlg, id)));
                SendDlgItemMessageA(dlg, IDC_BR_WEAPON, CB_SETCURSEL, 0, 0);
                show_supply(dlg);
                default_name(dlg);
            }
            return TRUE;
        case IDC_BR_WEAPON:
            if (code == CBN_SELCHANGE)
                show_supply(dlg);
            return TRUE;
        case IDC_BR_EDIT: run_leader_dialog(dlg, 0); return TRUE;
        case IDC_BR_CREATE:
            run_leader_dialog(dlg, 1);
            default_name(dlg);
            return TRUE;
        case IDC_BR_POOL:
            if (!gCreateUnit) {
                DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_POOL), dlg, replacement_pool_dlg_proc, 0);
                fill_leaders(dlg);
                update_brigade_buttons(dlg);
            }
            return TRUE;
        case IDC_BR_DELETE: {
            int l = chosen_index(GetDlgItem(dlg, IDC_BR_LEADER));
            if (l >= 0 && delete_leader(dlg, l))
                fill_leaders(dlg);
            update_brigade_buttons(dlg);
            return TRUE;
        }
        case IDC_CONFIRM_BRIGADE: {
            BrigadeForm f;
            read_form(dlg, &f);
            // A refused form leaves the dialog open with its input. On success gEditOrg names the
            // stored record, for a new organisation too, and the next call relies on that.
            if (!store_brigade_form(&f))
                return TRUE;
            org_dialog_tables_changed(gEditOrg);
            build_unit_cycle_list(CurrentPlayer);
            gReleaseFocus = 1;
            request_map_redraw(1);
            PostMessageA(dlg, WM_CLOSE, 0, 0);
            return TRUE;
        }
        case IDCANCEL: PostMessageA(dlg, WM_CLOSE, 0, 0); return TRUE;
        }
        break;
    }
    case WM_CLOSE:
        DestroyWindow(dlg);
        if (hModeless == dlg)
            hModeless = nullptr;
        return TRUE;
    }
    return FALSE;
}
