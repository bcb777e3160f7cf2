// Dialog 155: the scenario's names, sides, scale, turns and starting
// values. "Save" stores them into the battle information and writes the
// scenario's files under its file name, "Load" shows the stored ones
// again, "New" the values of a new scenario; "Description" and "Full Desc"
// edit its texts, "Commanders" picks the army commanders, "Delete" removes
// the files of the named scenario. "Lift All" stays disabled: no field of
// the dialog or of the battle information gives it a meaning.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/save_sets.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_forms.h"
#include "editor/order_of_battle.h"
#include "editor/scenario_files.h"
#include "res/editor_dialogs.h"
#include "shell/window_helpers.h"

// The order matters: the position in the list, 0 for January, is what the form holds.
static const char *const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
// Both arrays keep the order month, day, year, time, which is also the order of first[] and last[]
// in ScenarioForm.
static const int kFirst[4] = {IDC_SC_FIRST_MONTH, IDC_SC_FIRST_DAY, IDC_SC_FIRST_YEAR, IDC_SC_FIRST_TIME};
static const int kLast[4] = {IDC_SC_LAST_MONTH, IDC_SC_LAST_DAY, IDC_SC_LAST_YEAR, IDC_SC_LAST_TIME};
// These three are indexed by side, 0 Confederate and 1 Union, like the form's supply, morale and
// vp.
static const int kSupply[2] = {IDC_SC_SUPPLY_CONFED, IDC_SC_SUPPLY_UNION};
static const int kMorale[2] = {IDC_SC_MORALE_CONFED, IDC_SC_MORALE_UNION};
static const int kVp[2] = {IDC_SC_VP_CONFED, IDC_SC_VP_UNION};

// Fills the four lists of one date. The form keeps positions and not values, so the lines must
// stay in the order added here: day position 0 is the 1st, and time position t is entry t of
// gTurnTimeTable.
static void fill_lists(HWND dlg, const int *ids)
{
    char text[32];
    for (int k = 0; k < 4; k++)
        SendDlgItemMessageA(dlg, ids[k], CB_RESETCONTENT, 0, 0);
    for (int m = 0; m < 12; m++)
        SendDlgItemMessageA(dlg, ids[0], CB_ADDSTRING, 0, (LPARAM)kMonths[m]);
    for (int d = 1; d <= 31; d++) {
        snprintf(text, sizeof text, "%d", d);
        SendDlgItemMessageA(dlg, ids[1], CB_ADDSTRING, 0, (LPARAM)text);
    }
    // Positions 0 to 4 stand for 1861 to 1865.
    for (int y = 0; y <= 4; y++) {
        snprintf(text, sizeof text, "%d", 1861 + y);
        SendDlgItemMessageA(dlg, ids[2], CB_ADDSTRING, 0, (LPARAM)text);
    }
    for (int t = 0; t < gNumTurnSlots; t++)
        SendDlgItemMessageA(dlg, ids[3], CB_ADDSTRING, 0, (LPARAM)gTurnTimeTable[t].time_text);
}

// Declared ahead because show_form ends with it, while it needs read_form.
static void show_turns(HWND dlg);

// Puts a form into the controls. The turn count comes last, since show_turns reads the controls
// again and not the form passed in.
static void show_form(HWND dlg, const ScenarioForm &f)
{
    SetDlgItemTextA(dlg, IDC_SC_FULL_NAME, f.full_name);
    SetDlgItemTextA(dlg, IDC_SC_FILE_NAME, f.file_name);
    SetDlgItemTextA(dlg, IDC_SC_MAP_TITLE, f.map_title);
    // Any first_player other than 1 shows as Confederate, and below any level other than 3 as
    // brigade scale, so one button of each pair is always checked.
    CheckRadioButton(dlg, IDC_SC_FIRST_UNION, IDC_SC_FIRST_CONFED,
                     f.first_player == 1 ? IDC_SC_FIRST_UNION : IDC_SC_FIRST_CONFED);
    CheckRadioButton(dlg, IDC_SC_BRIGADE, IDC_SC_REGIMENT, f.level == 3 ? IDC_SC_REGIMENT : IDC_SC_BRIGADE);
    CheckRadioButton(dlg, IDC_SC_HISTORICAL, IDC_SC_NOT_HISTORICAL,
                     f.historical ? IDC_SC_HISTORICAL : IDC_SC_NOT_HISTORICAL);
    for (int k = 0; k < 4; k++) {
        SendDlgItemMessageA(dlg, kFirst[k], CB_SETCURSEL, f.first[k], 0);
        SendDlgItemMessageA(dlg, kLast[k], CB_SETCURSEL, f.last[k], 0);
    }
    for (int s = 0; s < 2; s++) {
        SetDlgItemTextA(dlg, kSupply[s], f.supply[s]);
        SetDlgItemTextA(dlg, kMorale[s], f.morale[s]);
        SetDlgItemTextA(dlg, kVp[s], f.vp[s]);
    }
    show_turns(dlg);
}

// Collects the controls into a cleared form without judging the values. Texts longer than their
// field are cut to fit.
static void read_form(HWND dlg, ScenarioForm *f)
{
    *f = {};
    GetDlgItemTextA(dlg, IDC_SC_FULL_NAME, f->full_name, sizeof f->full_name);
    GetDlgItemTextA(dlg, IDC_SC_FILE_NAME, f->file_name, sizeof f->file_name);
    GetDlgItemTextA(dlg, IDC_SC_MAP_TITLE, f->map_title, sizeof f->map_title);
    f->first_player = IsDlgButtonChecked(dlg, IDC_SC_FIRST_UNION) == BST_CHECKED ? 1 : 0;
    f->level = IsDlgButtonChecked(dlg, IDC_SC_REGIMENT) == BST_CHECKED ? 3 : 2;
    f->historical = IsDlgButtonChecked(dlg, IDC_SC_HISTORICAL) == BST_CHECKED ? 1 : 0;
    for (int k = 0; k < 4; k++) {
        // Without a choice CB_GETCURSEL gives -1, which show_turns looks for.
        f->first[k] = (int)SendDlgItemMessageA(dlg, kFirst[k], CB_GETCURSEL, 0, 0);
        f->last[k] = (int)SendDlgItemMessageA(dlg, kLast[k], CB_GETCURSEL, 0, 0);
    }
    for (int s = 0; s < 2; s++) {
        GetDlgItemTextA(dlg, kSupply[s], f->supply[s], FORM_TEXT);
        GetDlgItemTextA(dlg, kMorale[s], f->morale[s], FORM_TEXT);
        GetDlgItemTextA(dlg, kVp[s], f->vp[s], FORM_TEXT);
    }
}

// Recomputes the number of turns from what the controls hold now. The field stays empty while any
// of the eight date lists has no choice, or when the count is below 1.
static void show_turns(HWND dlg)
{
    ScenarioForm f;
    read_form(dlg, &f);
    bool chosen = true;
    for (int k = 0; k < 4; k++)
        chosen = chosen && f.first[k] >= 0 && f.last[k] >= 0;
    int turns = chosen ? scenario_form_turns(&f) : 0;
    char text[16] = "";
    if (turns >= 1)
        snprintf(text, sizeof text, "%d", turns);
    SetDlgItemTextA(dlg, IDC_SC_TURNS, text);
}

// A new scenario: one day from morning to evening, even sides.
static void new_form(ScenarioForm *f)
{
    // The values go through a temporary battle information and scenario_form_from, the same
    // conversion that "Load" uses, so gBattleInfo stays as it is until "Save".
    BattleInfo b = {};
    snprintf(b.filename, sizeof b.filename, "new");
    snprintf(b.full_filename, sizeof b.full_filename, "New Scenario");
    b.level = 2;
    // Both dates name the same day and differ only in the time slot, which is kept inside the
    // table: more than 12 slots give 6 and 12, ten slots give 6 and 9, five give 0 and 4, and none
    // gives 0 and 0.
    b.first_date = {6, 0, 2, gNumTurnSlots > 6 ? 6 : 0};
    b.last_date = {6, 0, 2, gNumTurnSlots > 12 ? 12 : (gNumTurnSlots > 0 ? gNumTurnSlots - 1 : 0)};
    for (int s = 0; s < 2; s++) {
        b.supply[s] = 100;
        b.morale[s] = 90;
    }
    MapDesc m = {};
    scenario_form_from(f, &b, &m);
}

// The edit shows line ends as CR LF; the texts keep LF.
static char *with_crlf(const char *text)
{
    // Each line feed counts twice for the CR put before it. A CR already in the text is counted
    // but not copied, so the block can only be too large: "a", CR, LF, "b" counts 5 and writes 4
    // characters.
    size_t n = 0;
    for (const char *p = text; *p; p++)
        n += *p == '\n' ? 2 : 1;
    char *out = static_cast<char *>(malloc(n + 1));
    if (!out)
        return nullptr;
    char *q = out;
    for (const char *p = text; *p; p++) {
        // Dropping an existing CR keeps a CR LF in the source from turning into CR CR LF.
        if (*p == '\r')
            continue;
        if (*p == '\n')
            *q++ = '\r';
        *q++ = *p;
    }
    *q = 0;
    // The caller owns the block and must free it; the result is null when there was no memory.
    return out;
}

// Works in place: the write position never passes the read position, so nothing unread is
// overwritten.
static void drop_cr(char *text)
{
    char *q = text;
    for (char *p = text; *p; p++)
        if (*p != '\r')
            *q++ = *p;
    *q = 0;
}

// Limits what the user can type. EM_LIMITTEXT does not cut a text set by the program, so a longer
// briefing is still shown whole.
constexpr int BRIEFING_LIMIT = 30000;

// lparam 0: the short description of the selection lists (one paragraph);
// 1: the full briefing of the description screen.
INT_PTR CALLBACK scenario_text_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_window(dlg, GetParent(dlg));
        // lparam comes only with WM_INITDIALOG, so it is kept in the window for the OK button,
        // which has to know which of the two texts to store.
        SetWindowLongPtrA(dlg, DWLP_USER, lparam);
        bool full = lparam != 0;
        SetWindowTextA(dlg, full ? "Full Description" : "Description");
        SendDlgItemMessageA(dlg, IDC_ST_TEXT, EM_LIMITTEXT,
                            full ? BRIEFING_LIMIT : sizeof gBattleInfo.description - 1, 0);
        const char *text = full ? (gBattleInfo.text_buffer ? gBattleInfo.text_buffer : "") : gBattleInfo.description;
        char *shown = with_crlf(text);
        SetDlgItemTextA(dlg, IDC_ST_TEXT, shown ? shown : "");
        // The edit control has its own copy by now, so the converted text can go.
        free(shown);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            bool full = GetWindowLongPtrA(dlg, DWLP_USER) != 0;
            int n = GetWindowTextLengthA(GetDlgItem(dlg, IDC_ST_TEXT));
            char *text = static_cast<char *>(malloc((size_t)n + 1));
            // The dialog stays open on failure, so the text typed is not lost.
            if (!text) {
                editor_error_box("Not enough memory for the text.", "Error");
                return TRUE;
            }
            GetDlgItemTextA(dlg, IDC_ST_TEXT, text, n + 1);
            drop_cr(text);
            if (full) {
                // gBattleInfo owns its briefing as a malloc block: the old one is freed and the
                // new one handed over, so text must not be freed on this path. The short
                // description is copied into a fixed field, and there the block is freed.
                free(gBattleInfo.text_buffer);
                gBattleInfo.text_buffer = text;
            } else {
                // One paragraph: the battle information keeps no line ends.
                for (char *p = text; *p; p++)
                    if (*p == '\n')
                        *p = ' ';
                snprintf(gBattleInfo.description, sizeof gBattleInfo.description, "%s", text);
                free(text);
            }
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

// Lists the leaders of one side with their table index and selects the one whose name is the
// current commander's. If no name matches, nothing is selected, and OK then leaves that commander
// alone.
static void fill_commanders(HWND combo, int side, const char *current)
{
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int l = 0; gLeaderTable && l < gNumLeaders; l++) {
        const LeaderRecord &r = gLeaderTable[l];
        if (r.side != side)
            continue;
        LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)r.name);
        if (at < 0)
            continue;
        SendMessageA(combo, CB_SETITEMDATA, at, l);
        if (current[0] && strcmp(r.name, current) == 0)
            SendMessageA(combo, CB_SETCURSEL, at, 0);
    }
}

// The chosen leader's name and portrait become the side's army commander;
// a side left without a choice keeps its commander.
INT_PTR CALLBACK scenario_commanders_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    // Index 0 is the Confederate side and 1 the Union; names and pictures below must keep this
    // order, as one loop index serves all three.
    static const int kCombo[2] = {IDC_CMD_CONFED, IDC_CMD_UNION};
    switch (msg) {
    case WM_INITDIALOG:
        center_window(dlg, GetParent(dlg));
        fill_commanders(GetDlgItem(dlg, kCombo[0]), 0, gBattleInfo.r_leader_name);
        fill_commanders(GetDlgItem(dlg, kCombo[1]), 1, gBattleInfo.u_leader_name);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            char *names[2] = {gBattleInfo.r_leader_name, gBattleInfo.u_leader_name};
            int32_t *pictures[2] = {&gBattleInfo.r_leader_gfx_id, &gBattleInfo.u_leader_gfx_id};
            for (int s = 0; s < 2; s++) {
                LRESULT at = SendDlgItemMessageA(dlg, kCombo[s], CB_GETCURSEL, 0, 0);
                if (at < 0)
                    continue;
                int l = (int)SendDlgItemMessageA(dlg, kCombo[s], CB_GETITEMDATA, at, 0);
                if (l < 0 || l >= gNumLeaders)
                    continue;
                // Name and portrait are copied and no link to the leader is kept, so a later
                // change to his record does not reach the battle information by itself.
                snprintf(names[s], sizeof gBattleInfo.r_leader_name, "%s", gLeaderTable[l].name);
                *pictures[s] = gLeaderTable[l].portrait;
            }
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

// The fields of this dialog reach gBattleInfo and gMapDesc only through "Save". The text and
// commander dialogs write to gBattleInfo on their own OK, so cancelling here does not take those
// changes back.
INT_PTR CALLBACK scenario_setup_dlg_proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_window(dlg, GetParent(dlg));
        SendDlgItemMessageA(dlg, IDC_SC_FULL_NAME, EM_LIMITTEXT, sizeof gBattleInfo.full_filename - 1, 0);
        SendDlgItemMessageA(dlg, IDC_SC_FILE_NAME, EM_LIMITTEXT, 15, 0);
        SendDlgItemMessageA(dlg, IDC_SC_MAP_TITLE, EM_LIMITTEXT, sizeof gMapDesc.description - 1, 0);
        // Three digits allow a supply such as 100, two allow a morale up to 99, and four are left
        // for victory points.
        for (int s = 0; s < 2; s++) {
            SendDlgItemMessageA(dlg, kSupply[s], EM_LIMITTEXT, 3, 0);
            SendDlgItemMessageA(dlg, kMorale[s], EM_LIMITTEXT, 2, 0);
            SendDlgItemMessageA(dlg, kVp[s], EM_LIMITTEXT, 4, 0);
        }
        // The lists must be filled before show_form, which selects by position.
        fill_lists(dlg, kFirst);
        fill_lists(dlg, kLast);
        ScenarioForm f;
        scenario_form_from(&f, &gBattleInfo, &gMapDesc);
        show_form(dlg, f);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wparam);
        // Comes before the switch so that a change in any of the date lists updates the turn count
        // at once.
        if (HIWORD(wparam) == CBN_SELCHANGE) {
            show_turns(dlg);
            return TRUE;
        }
        ScenarioForm f;
        switch (id) {
        case IDC_SC_SAVE:
            // The values stay stored when the files are refused: the
            // dialog stays open for another name.
            read_form(dlg, &f);
            // The values are stored first and the files written second. The title is refreshed
            // whether or not the files were written; only a result of 0 closes the dialog.
            if (store_scenario_form(&f, &gBattleInfo, &gMapDesc)) {
                int saved = save_new_scenario(f.file_name);
                set_main_window_title();
                if (saved == 0)
                    EndDialog(dlg, 1);
            }
            return TRUE;
        case IDC_SC_DESCRIPTION:
        case IDC_SC_FULL_DESC:
            // The comparison passes 1 for the full briefing and 0 for the short description, the
            // lparam that scenario_text_dlg_proc expects.
            DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_SCENARIO_TEXT), dlg, scenario_text_dlg_proc,
                            id == IDC_SC_FULL_DESC);
            return TRUE;
        case IDC_SC_COMMANDERS:
            if (gNumLeaders < 1) {
                editor_error_box("The scenario has no leaders yet: make them with the leader dialog first.",
                                 "Error");
                return TRUE;
            }
            DialogBoxParamA(editor_resources(), MAKEINTRESOURCEA(IDD_SCENARIO_COMMANDERS), dlg,
                            scenario_commanders_dlg_proc, 0);
            return TRUE;
        case IDC_SC_DELETE:
            // The name comes from the field as typed now, which need not be the stored one. The
            // dialog and the battle information stay as they are.
            read_form(dlg, &f);
            delete_scenario_files(f.file_name);
            return TRUE;
        case IDC_SC_LOAD:
            // Takes the values from memory and not from the files, and overwrites whatever was
            // typed since the last "Save".
            scenario_form_from(&f, &gBattleInfo, &gMapDesc);
            show_form(dlg, f);
            return TRUE;
        case IDC_SC_NEW:
            // Changes the fields alone; the stored scenario remains until "Save", and "Load"
            // brings it back.
            new_form(&f);
            show_form(dlg, f);
            return TRUE;
        case IDC_SC_CANCEL:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        }
        break;
    }
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    }
    return FALSE;
}
