/*
 * Renames the leader or unit shown on a unit panel, in either game model. The number given when
 * the dialog opens picks the panel and the kind of name, and stays in the dialog's user data until
 * OK. Reading and storing each look the unit up afresh from CurrentPlayer, CurrentUnit and
 * EnemyUnit, then go to the board records or, in hex world mode, to the unit, leader and
 * organisation tables. The name is stored before the dialog ends, and the panel is refreshed after
 * that.
 */
#include "screens/name_change_dialog.h"

#include <cstring>

#include "board/board_tables.h"
#include "data/unit_tables.h"
#include "res/resource.h"
#include "screens/unit_panels.h"
#include "shell/game_state.h"
#include "shell/config.h"
#include "shell/trace_log.h"

// The unit the panel shows, on the model in play.
static int panel_unit(int which)
{
    // Values from 4 up mean side 1. With CurrentPlayer 0, which 5 therefore leads to EnemyUnit and
    // which 1 to CurrentUnit.
    int side = which >= NAME_CHANGE_LEADER_2 ? 1 : 0;
    int unit = side == CurrentPlayer ? CurrentUnit : EnemyUnit;
    // A missing unit table counts as zero units, so the range test below turns down every index
    // and callers may use a result of 0 or more without testing it again.
    int count = HexWorldMode ? (gUnitDataTable ? gNumUnits : 0) : NumOfUnitsOnBoard;
    return unit >= 0 && unit < count ? unit : -1;
}

static BoardLeaderRecord *panel_board_leader(int which)
{
    int unit = panel_unit(which);
    if (unit < 0)
        return nullptr;
    int l = s_unit_data[unit].leader;
    // A leader index outside the table means the unit has no leader, and the callers then have
    // nothing to rename.
    return l >= 0 && l < MAX_BOARD_LEADERS ? &leader_db_info[l] : nullptr;
}

static LeaderRecord *panel_leader(int which)
{
    int unit = panel_unit(which);
    // The hex world tables are read only in that mode; on the board model this gives null.
    if (unit < 0 || !HexWorldMode)
        return nullptr;
    int l = gUnitDataTable[unit].leader_addr;
    return l >= 0 && l < gNumLeaders ? &gLeaderTable[l] : nullptr;
}

static bool is_leader(int which) { return which == NAME_CHANGE_LEADER_1 || which == NAME_CHANGE_LEADER_2; }

int name_change_current(int which, char *out, int size)
{
    if (size <= 0)
        return 0;
    // Emptied first, so the dialog can show the buffer without looking at the result.
    out[0] = 0;
    const char *name = nullptr;
    if (!HexWorldMode) {
        if (is_leader(which)) {
            if (BoardLeaderRecord *l = panel_board_leader(which))
                name = l->name;
        } else if (int unit = panel_unit(which); unit >= 0) {
            name = s_unit_data[unit].name;
        }
    } else if (is_leader(which)) {
        if (LeaderRecord *l = panel_leader(which))
            name = l->name;
    } else if (int unit = panel_unit(which); unit >= 0) {
        name = gUnitDataTable[unit].name;
    }
    if (!name)
        return 0;
    strncpy(out, name, size - 1);
    // strncpy writes no terminator when it has to cut the name.
    out[size - 1] = 0;
    return 1;
}

// Copies at most keep characters and never more than room - 1, so the terminator fits; room must
// be at least 1. A 20-character name with keep 18 loses its last two.
static void copy_cut(char *to, size_t room, const char *from, size_t keep)
{
    size_t n = strnlen(from, keep);
    if (n >= room)
        n = room - 1;
    memcpy(to, from, n);
    to[n] = 0;
}

int name_change_store(int which, const char *name)
{
    if (!HexWorldMode) {
        // The board's records: the unit's own name, the leader's in the
        // board leader table.
        if (is_leader(which)) {
            BoardLeaderRecord *l = panel_board_leader(which);
            if (!l)
                return 0;
            copy_cut(l->name, sizeof l->name, name, 18);
        } else {
            int unit = panel_unit(which);
            if (unit < 0)
                return 0;
            copy_cut(s_unit_data[unit].name, sizeof s_unit_data[unit].name, name, 29);
        }
    } else if (is_leader(which)) {
        LeaderRecord *l = panel_leader(which);
        if (!l)
            return 0;
        copy_cut(l->name, sizeof l->name, name, 18);
    } else {
        int unit = panel_unit(which);
        if (unit < 0)
            return 0;
        UnitDataRecord &u = gUnitDataTable[unit];
        copy_cut(u.name, sizeof u.name, name, 29);
        // The organisation takes the unit's name as already cut, limited again by its own field. A
        // unit without a valid organisation is still renamed.
        if (u.org_addr >= 0 && u.org_addr < gNumOrgs)
            copy_cut(gOrgTable[u.org_addr].name, sizeof gOrgTable[u.org_addr].name, u.name, 29);
    }
    trace_log(LOG_TRACE, "name change %d: %s", which, name);
    return 1;
}

static void centre_on_owner(HWND dialog)
{
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT o, d;
    if (!owner || !GetWindowRect(owner, &o) || !GetWindowRect(dialog, &d))
        return;
    // An owner 640 wide at left 100 puts a dialog 300 wide at 100 + 170 = 270. The size arguments
    // are ignored because of SWP_NOSIZE.
    int w = d.right - d.left, h = d.bottom - d.top;
    SetWindowPos(dialog, nullptr, o.left + (o.right - o.left - w) / 2, o.top + (o.bottom - o.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK name_change_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        centre_on_owner(dialog);
        // Limits what the player types; a longer name set by the program below still appears
        // whole.
        SendDlgItemMessageA(dialog, IDC_NAME_CHANGE_EDIT, EM_LIMITTEXT, 20, 0);
        char name[48];
        name_change_current((int)lparam, name, sizeof name);
        SetDlgItemTextA(dialog, IDC_NAME_CHANGE_EDIT, name);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            char name[24];
            GetDlgItemTextA(dialog, IDC_NAME_CHANGE_EDIT, name, sizeof name);
            int which = (int)GetWindowLongPtrA(dialog, DWLP_USER);
            // Stored first because the result becomes the dialog's return value. The panel is
            // refreshed even when nothing was stored.
            int stored = name_change_store(which, name);
            EndDialog(dialog, stored);
            refresh_unit_panel(which >= NAME_CHANGE_LEADER_2 ? 1 : 0);
        } else if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

int run_name_change_dialog(HWND owner, int which)
{
    // The dialog template comes from the resource module when one is loaded, otherwise from the
    // program itself.
    HINSTANCE module = ResourceModule ? ResourceModule : GetModuleHandleA(nullptr);
    if (GetCapture())
        ReleaseCapture();   // the opening press's capture would take the first click
    return (int)DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_NAME_CHANGE), owner, name_change_dlg_proc, which);
}
