// Dialog 141: the order of battle of one side in four lists, the way into
// the brigade, leader and pool dialogs and to placing a unit.
#include <cstdio>

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "editor/editor_context.h"
#include "editor/editor_dialogs.h"
#include "editor/order_of_battle.h"
#include "editor/placing_state.h"
#include "res/editor_dialogs.h"
#include "screens/map_view.h"
#include "shell/game_state.h"
#include "shell/window_helpers.h"
#include "shell/program_state.h"

// The position in this array is the org_level that list shows, 0 to 3, so the list of an
// organisation's parent is always found at its level minus one.
static const int kLists[4] = {IDC_ORG_CORPS, IDC_ORG_DIVISION, IDC_ORG_BRIGADE, IDC_ORG_REGIMENT};
// The organisation that "Move" picked up, waiting for its new parent.
static int gMovingOrg = -1;

// Gives the index into gOrgTable that fill_level stored with the selected line, not the line's
// position. Without a selection LB_GETCURSEL answers a negative value and the result is -1.
static int chosen_org(HWND dlg, int level)
{
    HWND list = GetDlgItem(dlg, kLists[level]);
    LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return at < 0 ? -1 : (int)SendMessageA(list, LB_GETITEMDATA, at, 0);
}

// The level the user works in: the deepest list with a choice.
static int working_level(HWND dlg)
{
    // Searches from the bottom up: with a corps and a division chosen the answer is 1. Level 0
    // also comes back when nothing is chosen at all, so callers still have to test chosen_org for
    // -1.
    for (int level = 3; level >= 0; level--)
        if (chosen_org(dlg, level) >= 0)
            return level;
    return 0;
}

// Rebuilds one list from the organisations of gEditSide at that level whose parent is the choice
// in the list above. Clearing a list loses its selection, so the levels have to be filled from the
// top down.
static void fill_level(HWND dlg, int level)
{
    HWND list = GetDlgItem(dlg, kLists[level]);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Below the corps a missing parent choice leaves the list empty, and that in turn empties
    // every list under it.
    int parent = level > 0 ? chosen_org(dlg, level - 1) : -1;
    if (level > 0 && parent < 0)
        return;
    for (int i = 0; gOrgTable && i < gNumOrgs; i++) {
        const OrgRecord &o = gOrgTable[i];
        if (o.side != gEditSide || o.org_level != level)
            continue;
        // Each level keeps the link to its direct parent in a different field. The links are
        // indexes into gOrgTable, so they compare directly with what chosen_org returns.
        int up = level == 1 ? o.corps_addr : level == 2 ? o.division_addr : level == 3 ? o.brigade_addr : -1;
        if (level > 0 && up != parent)
            continue;
        // LB_ADDSTRING reports where the line landed, which in a sorted list is not the order of
        // adding. The table index must be attached to that position.
        LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)o.name);
        SendMessageA(list, LB_SETITEMDATA, at, i);
    }
}

// The read-only texts of the chosen organisation and of its commander;
// all empty when nothing is chosen.
static void show_chosen(HWND dlg)
{
    int o = chosen_org(dlg, working_level(dlg));
    static const int kTexts[] = {1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208,
                                 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217};
    // Everything is blanked first, because the fields below are written only when their index is
    // valid; otherwise the weapon or commander of the previous choice would stay on show.
    for (int id : kTexts)
        SetDlgItemTextA(dlg, id, "");
    if (o >= 0) {
        const OrgRecord &r = gOrgTable[o];
        SetDlgItemTextA(dlg, 1206, r.name);
        SetDlgItemTextA(dlg, 1207, r.command_name);
        if (gUnitTypeTable && r.unittype_index >= 0 && r.unittype_index < gNumUnitTypes)
            SetDlgItemTextA(dlg, 1208, gUnitTypeTable[r.unittype_index].name);
        if (gWeaponTable && r.weapon_addr >= 0 && r.weapon_addr < gNumWeapons)
            SetDlgItemTextA(dlg, 1209, gWeaponTable[r.weapon_addr].name);
        SetDlgItemInt(dlg, 1210, r.men, TRUE);
        SetDlgItemInt(dlg, 1211, r.turn_available, TRUE);
        SetDlgItemInt(dlg, 1212, r.organization, TRUE);
        SetDlgItemInt(dlg, 1214, r.health, TRUE);
        SetDlgItemInt(dlg, 1213, r.quality, TRUE);
        SetDlgItemInt(dlg, 1215, r.experience, TRUE);
        SetDlgItemInt(dlg, 1216, r.supply, TRUE);
        SetDlgItemInt(dlg, 1217, r.org_id, TRUE);
        // A leader_addr outside the table means there is no commander to show, and 1199 to 1205
        // stay empty.
        if (gLeaderTable && r.leader_addr >= 0 && r.leader_addr < gNumLeaders) {
            const LeaderRecord &l = gLeaderTable[r.leader_addr];
            char name[64];
            // The precision stops reading after 39 characters, so the text fits the buffer
            // whatever the record holds.
            snprintf(name, sizeof name, "%.39s", l.name);
            SetDlgItemTextA(dlg, 1199, name);
            if (gRankTable && l.rank_addr >= 0 && l.rank_addr < gNumRanks)
                SetDlgItemTextA(dlg, 1200, gRankTable[l.rank_addr].name);
            SetDlgItemInt(dlg, 1201, l.influence, TRUE);
            SetDlgItemInt(dlg, 1202, l.leader_org_rating, TRUE);
            SetDlgItemInt(dlg, 1203, l.loyalty, TRUE);
            SetDlgItemInt(dlg, 1204, l.health_rating, TRUE);
            SetDlgItemInt(dlg, 1205, l.leader_id, TRUE);
        }
    }
    EnableWindow(GetDlgItem(dlg, IDC_ORG_POOL), o >= 0);
    EnableWindow(GetDlgItem(dlg, IDC_ORG_DELETE), o >= 0);
    // A corps has no parent to move to, so it cannot be picked up; but while a move is pending it
    // can be the destination of a division, and the button must then work for it too.
    EnableWindow(GetDlgItem(dlg, IDC_ORG_MOVE), o >= 0 && (gMovingOrg >= 0 || gOrgTable[o].org_level > 0));
}

// Refills the lists from the given level down, in the order fill_level needs, and then the texts.
// A value of 4 touches no list and only refreshes the texts.
static void refill(HWND dlg, int from)
{
    for (int level = from; level < 4; level++)
        fill_level(dlg, level);
    show_chosen(dlg);
}

// Looks the organisation up by its stored table index and selects its line. LB_SETCURSEL sends no
// LBN_SELCHANGE, so the lists below are not refilled by this; the caller has to do it.
static void select_in_list(HWND dlg, int level, int org)
{
    HWND list = GetDlgItem(dlg, kLists[level]);
    int n = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int k = 0; k < n; k++)
        if ((int)SendMessageA(list, LB_GETITEMDATA, k, 0) == org)
            SendMessageA(list, LB_SETCURSEL, k, 0);
}

// Shows an organisation: its side, and it and its parents chosen in the lists.
static void choose_org(HWND dlg, int org)
{
    if (!gOrgTable || org < 0 || org >= gNumOrgs)
        return;
    const OrgRecord &o = gOrgTable[org];
    // The side must be set before the first fill_level, which filters by it.
    gEditSide = o.side == 1 ? 1 : 0;
    CheckRadioButton(dlg, IDC_SIDE_UNION, IDC_SIDE_CONFED, gEditSide == 1 ? IDC_SIDE_UNION : IDC_SIDE_CONFED);
    // The parents from the top down; the organisation's own level takes org instead of the entry
    // here. For a brigade at index 40 in division 12 of corps 3 the lists select 3, 12 and 40.
    const int path[4] = {o.corps_addr, o.division_addr, o.brigade_addr, org};
    // Filling and selecting have to alternate, since each list is built from the choice just made
    // in the one above it.
    for (int level = 0; level <= o.org_level && level < 4; level++) {
        fill_level(dlg, level);
        select_in_list(dlg, level, level == o.org_level ? org : path[level]);
    }
    refill(dlg, o.org_level + 1);
}

// Finds the first unit on the map made from this organisation, or -1. Both id and side have to
// match, so a unit of the other side with the same id does not count.
static int placed_unit_of(const OrgRecord &o)
{
    for (int u = 0; gUnitDataTable && u < gNumUnits; u++)
        if (gUnitDataTable[u].org_id == o.org_id && gUnitDataTable[u].side == o.side)
            return u;
    return -1;
}

// The pending organisation and the button's caption change together, so that "Move Here" is shown
// only while something is picked up.
static void end_move(HWND dlg)
{
    gMovingOrg = -1;
    SetDlgItemTextA(dlg, IDC_ORG_MOVE, "&Move");
}

// First press picks the organisation up; the second puts it under the
// organisation then chosen one level above it.
static void move_command(HWND dlg)
{
    if (gMovingOrg < 0) {
        int o = chosen_org(dlg, working_level(dlg));
        if (o < 0 || gOrgTable[o].org_level < 1)
            return;
        gMovingOrg = o;
        SetDlgItemTextA(dlg, IDC_ORG_MOVE, "Move &Here");
        return;
    }
    int moving = gMovingOrg;
    // Only levels 1 to 3 can be picked up, so the level above is always a valid list.
    int parent = chosen_org(dlg, gOrgTable[moving].org_level - 1);
    if (parent < 0 ||
        (gOrgTable[moving].org_level == 1 && parent == gOrgTable[moving].corps_addr) ||
        (gOrgTable[moving].org_level == 2 && parent == gOrgTable[moving].division_addr) ||
        (gOrgTable[moving].org_level == 3 && parent == gOrgTable[moving].brigade_addr)) {
        end_move(dlg);   // nowhere new: the move is dropped
        choose_org(dlg, moving);
        return;
    }
    // After a refusal gMovingOrg stays set, so the user can choose another parent and press again.
    if (move_org(moving, parent)) {
        end_move(dlg);
        choose_org(dlg, moving);
        request_map_redraw(1);
    }
}

static void find_command(HWND dlg, int leader)
{
    // The search dialogs answer with a table index, of a leader or of an organisation, or a
    // negative value when nothing was found.
    int found = (int)DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(leader ? IDD_FIND_LEADER : IDD_FIND_UNIT),
                                     dlg, leader ? find_leader_dlg_proc : find_unit_dlg_proc, 0);
    if (found < 0)
        return;
    if (!leader) {
        choose_org(dlg, found);
        return;
    }
    // The leader names his organisation by id and not by index, so the table is searched for that
    // id on his side. If none matches, the lists stay as they are.
    const LeaderRecord &l = gLeaderTable[found];
    for (int i = 0; i < gNumOrgs; i++)
        if (gOrgTable[i].org_id == l.leader_org_id && gOrgTable[i].side == l.side) {
            choose_org(dlg, i);
            return;
        }
}

// The open organisation dialog: the brigade dialog, a window of its own,
// tells it when the tables changed.
static HWND s_org_dialog;

// Call it after the tables have changed: a valid index shows that organisation, any other value
// keeps the current choice. Without an open dialog it does nothing.
void org_dialog_tables_changed(int org)
{
    if (!s_org_dialog || !IsWindow(s_org_dialog))
        return;
    // The choice has to be read before the refill, which clears the selections.
    int kept = org >= 0 && org < gNumOrgs ? org : chosen_org(s_org_dialog, working_level(s_org_dialog));
    refill(s_org_dialog, 0);
    if (kept >= 0 && kept < gNumOrgs)
        choose_org(s_org_dialog, kept);
}

INT_PTR CALLBACK unit_org_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_DESTROY:
        // Only the dialog that is registered clears the handle, so a late WM_DESTROY cannot drop a
        // newer dialog's.
        if (s_org_dialog == dlg)
            s_org_dialog = nullptr;
        return FALSE;
    case WM_INITDIALOG:
        s_org_dialog = dlg;
        center_window(dlg, GetParent(dlg));
        gMovingOrg = -1;
        CheckDlgButton(dlg, gEditSide == 1 ? IDC_SIDE_UNION : IDC_SIDE_CONFED, BST_CHECKED);
        refill(dlg, 0);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wparam);
        for (int level = 0; level < 4; level++)
            if (id == kLists[level] && HIWORD(wparam) == LBN_SELCHANGE) {
                // The lists above keep their choices; a click on a regiment gives 4 and so only
                // refreshes the texts.
                refill(dlg, level + 1);
                return TRUE;
            }
        switch (id) {
        case IDC_SIDE_UNION:
        case IDC_SIDE_CONFED:
            gEditSide = id == IDC_SIDE_UNION ? 1 : 0;
            CheckRadioButton(dlg, IDC_SIDE_UNION, IDC_SIDE_CONFED, id);
            // The organisation picked up belongs to the side being left, so the move is dropped.
            end_move(dlg);
            refill(dlg, 0);
            return TRUE;
        case IDC_ORG_MOVE: move_command(dlg); return TRUE;
        case IDC_ORG_DELETE: {
            int o = chosen_org(dlg, working_level(dlg));
            if (o < 0 || hModeless)
                return TRUE;
            // Taken before delete_org, after which this index may no longer describe the same
            // organisation. Refilling from this level keeps the parents chosen.
            int level = gOrgTable[o].org_level;
            end_move(dlg);
            if (delete_org(o)) {
                refill(dlg, level);
                request_map_redraw(1);
            }
            return TRUE;
        }
        case IDC_ORG_FIND_LEADER: find_command(dlg, 1); return TRUE;
        case IDC_ORG_FIND_UNIT: find_command(dlg, 0); return TRUE;
        case IDC_ORG_CREATE:
        case IDC_ORG_EDIT: {
            if (hModeless)
                return TRUE;
            int level = working_level(dlg);
            if (id == IDC_ORG_CREATE) {
                // A new organisation one level below the deepest choice.
                int below = chosen_org(dlg, level) >= 0 ? level + 1 : 0;
                // With a regiment chosen level + 1 would be 4; the new organisation then becomes
                // another regiment of the same brigade.
                if (below > 3)
                    below = 3;
                // With a corps and a division chosen, below is 2: the corps and division are
                // passed on and the brigade is NO_NOTHING. With nothing chosen it is 0, a new
                // corps without parents.
                gCreateUnit = 1;
                gEditLevel = below;
                gEditCorps = below > 0 ? chosen_org(dlg, 0) : NO_NOTHING;
                gEditDivision = below > 1 ? chosen_org(dlg, 1) : NO_NOTHING;
                gEditBrigade = below > 2 ? chosen_org(dlg, 2) : NO_NOTHING;
            } else {
                int o = chosen_org(dlg, level);
                if (o < 0)
                    return TRUE;
                gCreateUnit = 0;
                gEditOrg = o;
                gEditLevel = level;
                // For a regiment this is the brigade it belongs to, for a brigade the brigade
                // itself; higher levels have none.
                gEditBrigade = level == 3 ? chosen_org(dlg, 2) : level == 2 ? o : NO_NOTHING;
            }
            // This window is modeless and the call returns at once, so the gEdit values must be
            // set before it.
            CreateDialogParamA(GlobalInst ? GlobalInst : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_BRIGADE),
                               TopLevelWindow, brigade_dlg_proc, 0);
            return TRUE;
        }
        case IDC_ORG_LEADER: {
            // As from the brigade dialog: the chosen unit's branch first.
            int o = chosen_org(dlg, working_level(dlg));
            int type = o >= 0 ? gOrgTable[o].unittype_index : -1;
            if (gUnitTypeTable && type >= 0 && type < gNumUnitTypes && gUnitTypeTable[type].branch_addr >= 0 &&
                gUnitTypeTable[type].branch_addr < gNumBranches)
                gLeaderBranchSel = gUnitTypeTable[type].branch_addr;
            gCreateLeader = 1;
            DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_LEADER), dlg, leader_dlg_proc, 0);
            return TRUE;
        }
        case IDC_ORG_POOL: {
            int o = chosen_org(dlg, working_level(dlg));
            if (o >= 0) {
                gEditOrg = o;
                DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_POOL), dlg, replacement_pool_dlg_proc, 0);
            }
            return TRUE;
        }
        case IDC_ORG_PLACE: {
            int o = chosen_org(dlg, working_level(dlg));
            if (o < 0)
                return TRUE;
            prepare_org_unit_for_placing(&gOrgTable[o], o);
            // The call above fills gPlacingUnit; a unit_id of NO_NOTHING means there is nothing to
            // put down, and the dialog stays open.
            if (gPlacingUnit.unit_id == NO_NOTHING)
                return TRUE;
            // A commander may be attached again; a unit stands on the map once.
            if (!AttachingLeader(&gPlacingUnit) && placed_unit_of(gOrgTable[o]) >= 0) {
                editor_error_box("That unit is on the map already.");
                return TRUE;
            }
            // Set only after every check has passed, as the next map click then belongs to
            // gPlacingUnit. The result 1 tells this ending from a plain close, which gives 0.
            gPlacingActive = 1;
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDOK:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE) {
            // The tables may have changed meanwhile; keep the choice.
            int kept = chosen_org(dlg, working_level(dlg));
            // The refill clears the selections, so the choice read above is put back afterwards,
            // provided its index still lies within the table.
            refill(dlg, 0);
            if (kept >= 0 && kept < gNumOrgs)
                choose_org(dlg, kept);
        }
        return FALSE;
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    }
    return FALSE;
}
