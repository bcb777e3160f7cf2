// The Options dialog and the Game Speed dialog.
#include "shell/option_dialogs.h"

#include "res/resource.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/sound.h"
#include "shell/window_helpers.h"

// Runs two modal dialogs that edit GameOptions in opposite ways. The Options dialog writes each
// click and scroll straight into GameOptions, so it takes a snapshot when it opens and copies that
// back unless button 1134 ends it. The Game Speed dialog changes two private copies and stores
// them only on IDOK. Both pass scroll messages through scroll_code_changes and
// scroll_option_value. music_choice_battle is set while the Options dialog is filled and later
// picks the track that a music click plays.
static int music_choice_battle;
// What the options were when the dialog opened: leaving it without
// Confirm puts them back.
static GameOptionsRecord options_on_open;
static int time_limit_on_open;

// Thumb tracking and end-of-scroll messages give 0, so a drag takes effect once, when the thumb is
// released.
int scroll_code_changes(int code)
{
    switch (code) {
    case SB_LINELEFT: case SB_LINERIGHT: case SB_PAGELEFT: case SB_PAGERIGHT:
    case SB_THUMBPOSITION: case SB_LEFT: case SB_RIGHT:
        return 1;
    }
    return 0;
}

// The step is applied first and the limits afterwards, so a page step near an end stops at the
// end: with max 150, SB_PAGERIGHT takes 145 to 155 and then to 150, and SB_PAGELEFT takes 4 to -6
// and then to 0.
int scroll_option_value(int code, int thumb, int value, int max)
{
    switch (code) {
    case SB_LINELEFT: value -= 1; break;
    case SB_LINERIGHT: value += 1; break;
    case SB_PAGELEFT: value -= 10; break;
    case SB_PAGERIGHT: value += 10; break;
    case SB_THUMBPOSITION: value = thumb; break;
    case SB_LEFT: value = max; break;    // home
    case SB_RIGHT: value = 0; break;     // end
    default: break;
    }
    if (value < 0)
        value = 0;
    if (value > max)
        value = max;
    return value;
}

static void check(HWND dialog, int id, int on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Sets every button from first to last, so a chosen id outside that range, such as 0, leaves the
// whole group unchecked.
static void check_radio(HWND dialog, int first, int last, int chosen)
{
    for (int id = first; id <= last; id++)
        check(dialog, id, id == chosen);
}

static int in_selection_screens()
{
    return CurrentPhase == 993 || CurrentPhase == 995;
}

// Copies GameOptions into the controls. Button ids are a base plus the option value, so play_level
// 1 checks 1256; a value beyond its group passes 0 and checks nothing.
void init_options_dialog(HWND dialog)
{
    check_radio(dialog, 1255, 1257, GameOptions.play_level <= 2 ? 1255 + GameOptions.play_level : 0);
    // This box is the inverse of the option: it is checked while FOW is 0.
    check(dialog, 1241, GameOptions.FOW == 0);
    check(dialog, 1242, GameOptions.LOS);
    check(dialog, 1243, GameOptions.LOF);
    static const int times[6] = {0, 5, 10, 15, 20, 30};
    // Stays 0, which checks no button, when the limit is not in the table. A limit of 15 is found
    // at index 3 and gives 1252.
    int time_id = 0;
    for (int i = 0; i < 6; i++)
        if (GameOptions.time_limit == times[i])
            time_id = 1249 + i;
    check_radio(dialog, 1249, 1254, time_id);
    // The music buttons do not have consecutive ids, hence a table indexed by the option value
    // instead of a base.
    static const int musics[4] = {1262, 1263, 1265, 1266};
    for (int i = 0; i < 4; i++)
        check(dialog, musics[i], GameOptions.music == i);
    check_radio(dialog, 1258, 1261,
                GameOptions.after_combat_report <= 3 ? 1258 + GameOptions.after_combat_report : 0);
    check(dialog, 1245, GameOptions.sound_effects);
    check(dialog, 1231, GameOptions.turn_separators);
    check(dialog, 1248, GameOptions.auto_resolution);
    check(dialog, 1244, GameOptions.video_clips);
    check(dialog, 1247, GameOptions.auto_select);
    if (GameOptions.FOW == 0) {
        check(dialog, 1242, 0);
        EnableWindow(GetDlgItem(dialog, 1242), FALSE);
    } else {
        EnableWindow(GetDlgItem(dialog, 1242), TRUE);
    }
    HWND scroll = GetDlgItem(dialog, 1077);
    // The range has to be set before the position, because Windows limits a scroll position to the
    // current range.
    SetScrollRange(scroll, SB_CTL, 0, 150, FALSE);
    SetScrollPos(scroll, SB_CTL, GameOptions.scroll_delay, TRUE);
    HWND move = GetDlgItem(dialog, 1078);
    SetScrollRange(move, SB_CTL, 0, 150, FALSE);
    SetScrollPos(move, SB_CTL, GameOptions.move_delay, TRUE);
    // Outside phases 993 and 995 the visibility, line of sight, line of fire, time limit and play
    // level controls are locked. This must follow the FOW block above, which may have just enabled
    // 1242.
    if (!in_selection_screens()) {
        for (int id = 1241; id <= 1243; id++)
            EnableWindow(GetDlgItem(dialog, id), FALSE);
        for (int id = 1249; id <= 1257; id++)
            EnableWindow(GetDlgItem(dialog, id), FALSE);
    }
    music_choice_battle = !in_selection_screens();
}

static void flip(uint8_t *option)
{
    *option = *option ? 0 : 1;
}

// Applies one button to GameOptions at once. Button 1134 is the way out that keeps the changes; in
// edit mode it skips save_flags_cfg, but the new values still stay in memory.
static void options_click(HWND dialog, int id)
{
    switch (id) {
    case 1134:
        if (!gEditMode)
            save_flags_cfg();
        EndDialog(dialog, 1);
        return;
    case 1231: flip(&GameOptions.turn_separators); break;
    case 1242: flip(&GameOptions.LOS); break;
    case 1243: flip(&GameOptions.LOF); break;
    case 1244: flip(&GameOptions.video_clips); break;
    case 1247: flip(&GameOptions.auto_select); break;
    case 1248: flip(&GameOptions.auto_resolution); break;
    case 1241:
        if (GameOptions.FOW == 1) {
            // Full visibility makes line of sight meaningless, as the
            // menu's switch says.
            check(dialog, 1242, 0);
            EnableWindow(GetDlgItem(dialog, 1242), FALSE);
            GameOptions.FOW = 0;
            GameOptions.LOS = 0;
        } else {
            // LOS was set to 0 when full visibility went on and is not restored, so the box comes
            // back enabled but unchecked.
            EnableWindow(GetDlgItem(dialog, 1242), TRUE);
            GameOptions.FOW = 1;
        }
        break;
    case 1245:
        flip(&GameOptions.sound_effects);
        if (!GameOptions.sound_effects)
            stop_all_sound_effects();
        break;
    case 1249: case 1250: case 1251: case 1252: case 1253: case 1254: {
        // Must list the same limits in the same order as the table in init_options_dialog, or a
        // click would store a different limit than the one shown on reopening. Id 1252 gives
        // times[3], which is 15.
        static const int times[6] = {0, 5, 10, 15, 20, 30};
        GameOptions.time_limit = (uint8_t)times[id - 1249];
        // The limit is held in two places, so both are written here and both are put back by
        // options_leave_unsaved.
        TurnTimeLimit = times[id - 1249];
        break;
    }
    case 1255: case 1256: case 1257:
        GameOptions.play_level = (uint8_t)(id - 1255);
        break;
    case 1258: case 1259: case 1260: case 1261:
        GameOptions.after_combat_report = (uint8_t)(id - 1258);
        break;
    case 1262:
        GameOptions.music = 0;
        break;
    case 1263: case 1265: case 1266:
        GameOptions.music = (uint8_t)(id == 1263 ? 1 : id == 1265 ? 2 : 3);
        // The chosen music starts at once: track 19 if the dialog was opened outside phases 993
        // and 995, otherwise track 1.
        play_music(music_choice_battle ? 19 : 1);
        break;
    }
}

static void options_leave_unsaved(HWND dialog)
{
    GameOptions = options_on_open;
    TurnTimeLimit = time_limit_on_open;
    EndDialog(dialog, 0);
}

// The cast to a byte loses nothing as long as max is at most 255, since scroll_option_value keeps
// the result between 0 and max.
static void scroll_option(HWND bar, int code, int thumb, int max, uint8_t *option)
{
    if (!scroll_code_changes(code))
        return;
    int value = scroll_option_value(code, thumb, *option, max);
    *option = (uint8_t)value;
    SetScrollPos(bar, SB_CTL, value, TRUE);
}

INT_PTR CALLBACK options_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Must be taken before any control can be used, because clicks change GameOptions
        // directly.
        options_on_open = GameOptions;
        time_limit_on_open = TurnTimeLimit;
        center_window(dialog, nullptr);
        init_options_dialog(dialog);
        ShowWindow(dialog, SW_SHOW);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wparam);
        // Escape also arrives as IDCANCEL, so it undoes the changes just as closing the window
        // does.
        if (id == IDCANCEL) {
            options_leave_unsaved(dialog);
            return TRUE;
        }
        if (HIWORD(wparam) == BN_CLICKED && id >= 1134 && id <= 1266)
            options_click(dialog, id);
        return TRUE;
    }
    case WM_CLOSE:
        options_leave_unsaved(dialog);
        return TRUE;
    case WM_HSCROLL: {
        HWND bar = (HWND)lparam;
        int code = LOWORD(wparam);
        // The position is packed into the high 16 bits of wparam; the cast to short keeps its
        // sign.
        int thumb = (short)HIWORD(wparam);
        if (bar == GetDlgItem(dialog, 1077))
            scroll_option(bar, code, thumb, 150, &GameOptions.scroll_delay);
        else if (bar == GetDlgItem(dialog, 1078))
            scroll_option(bar, code, thumb, 150, &GameOptions.move_delay);
        return TRUE;
    }
    }
    return FALSE;
}

// ---- Game Speed dialog ----------------------------------------------------

static int speed_scroll, speed_move;

INT_PTR CALLBACK speed_control_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // From here on the dialog works on these copies, so leaving it without IDOK needs no undo.
        speed_scroll = GameOptions.scroll_delay;
        speed_move = GameOptions.move_delay;
        HWND a = GetDlgItem(dialog, 1077);
        HWND b = GetDlgItem(dialog, 1078);
        SetScrollRange(a, SB_CTL, 0, 255, FALSE);
        SetScrollPos(a, SB_CTL, speed_scroll, TRUE);
        SetScrollRange(b, SB_CTL, 0, 255, FALSE);
        SetScrollPos(b, SB_CTL, speed_move, TRUE);
        center_window(dialog, TopLevelWindow);
        return TRUE;
    }
    case WM_HSCROLL: {
        HWND bar = (HWND)lparam;
        int code = LOWORD(wparam);
        if (!scroll_code_changes(code))
            return TRUE;
        int thumb = (short)HIWORD(wparam);
        // Picks the copy that belongs to the bar; a message from another control gives null and is
        // ignored.
        int *value = bar == GetDlgItem(dialog, 1077) ? &speed_scroll
                     : bar == GetDlgItem(dialog, 1078) ? &speed_move
                                                       : nullptr;
        if (value) {
            *value = scroll_option_value(code, thumb, *value, 255);
            SetScrollPos(bar, SB_CTL, *value, TRUE);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            // The bars run from 0 to 255, so both values fit a byte. They have to be in
            // GameOptions before save_flags_cfg is called.
            GameOptions.scroll_delay = (uint8_t)speed_scroll;
            GameOptions.move_delay = (uint8_t)speed_move;
            save_flags_cfg();
            EndDialog(dialog, 1);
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

void run_options_dialog(HWND owner)
{
    HINSTANCE module = ResourceModule ? ResourceModule : GetModuleHandleA(nullptr);
    // The press that opened the dialog is over; its capture would take the
    // dialog's first click.
    if (GetCapture())
        ReleaseCapture();
    // Returns only after the dialog has called EndDialog. The result is dropped, since by then
    // GameOptions holds either the new values or the restored ones.
    DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_OPTIONS), owner, options_dlg_proc, 0);
}
