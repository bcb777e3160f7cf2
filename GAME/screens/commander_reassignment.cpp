// Corps commander reassignment between the board model's turns: the offer,
// the modeless box with "Done", "Next" and "Prev", the commander search and
// the move of a commander to another brigade.
#include "screens/commander_reassignment.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/formation_rest.h"
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "board/unit_placement.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "screens/battle_pictures.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/ui_messages.h"
#include "shell/program_state.h"
#include "shell/waits.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/palette.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"
#include "shell/window_helpers.h"

// Lets a player move corps commanders between brigades with the help of a modeless box. Opening it
// records where each commander stands, saves the phase and enters 979; Next and Prev then step
// through the commanders, making the unit found current, marking the board and rewriting the text.
// Clicks, keys and the other modem player's actions all end in box_command, which sends local
// actions to the peer before acting on them. Done frees the list, destroys the box and restores
// the phase. Size, lines and buttons are globals, so one box can be open at a time.
HWND hwndMyMsgBoxNew;
int gReassignUnit = -1;
int gReplaceOpenMsgBox;
ButtonInfoNewRecord ButtonInfoNew[3];
int gMsgBoxNewWidth, gMsgBoxNewHeight;
char *gMsgBoxNewLines[MAX_STRINGS_NEW];
int gMsgBoxNewLineCount;

static int restore_phase;
// Non-zero only while show_msg_box_new is inside CreateWindowExA, so the window procedure can tell
// a box made any other way.
static int creating_box;
static int remote_command;
// The command of the last button pressed; -1 from the creation of a box until then.
static int box_result = -1;
static HWND remembered_active;
static int box_active;

struct CommanderEntry {
    int32_t leader_id;
    int32_t hexnum;
};
static CommanderEntry *commanders;
static int num_commanders;

static const char *const kNoOneText = "We have no one to relieve them with, Sir.";

static bool valid_unit(int u) { return u >= 0 && u < MAX_UNITS_ON_BOARD && u < NumOfUnitsOnBoard; }
static bool valid_leader(int l) { return l >= 0 && l < MAX_BOARD_LEADERS && l < num_of_leaders_in_db; }

int is_commander_unit(int u, int side)
{
    if (!valid_unit(u))
        return 0;
    const BoardUnitRecord &r = s_unit_data[u];
    if (r.player != side || r.move_allowance < 0 || r.arrival_turn != -1 || r.arrival_area != -1)
        return 0;
    return valid_leader(r.leader) && leader_db_info[r.leader].corps_commander == 1;
}

// Takes a snapshot of the side's commanders in place of any earlier list. One entry per possible
// unit is allocated, so the loop cannot overrun it; when the allocation fails the list is empty.
void build_commander_list(int side)
{
    free(commanders);
    commanders = static_cast<CommanderEntry *>(calloc(MAX_UNITS_ON_BOARD, sizeof(CommanderEntry)));
    num_commanders = 0;
    if (!commanders)
        return;
    for (int u = 0; u < NumOfUnitsOnBoard && u < MAX_UNITS_ON_BOARD; u++)
        if (is_commander_unit(u, side))
            commanders[num_commanders++] = {leader_db_info[s_unit_data[u].leader].leader_id, s_unit_data[u].hexnum};
}

static void free_commander_list()
{
    free(commanders);
    commanders = nullptr;
    num_commanders = 0;
}

int lookup_commander_hex(int leader_id)
{
    for (int i = 0; i < num_commanders; i++)
        if (commanders[i].leader_id == leader_id)
            return commanders[i].hexnum;
    assert_failed(0, "hexnum > -1", __FILE_NAME__, __LINE__);
    return -1;
}

void mark_commander_radius(int unit)
{
    if (!valid_unit(unit) || !valid_leader(s_unit_data[unit].leader))
        return;
    fill_board_marks(1);
    // The centre comes from the list, not from the unit: after a reassignment the marks stay
    // around the hex the commander held when the list was built. A hex of 1207 splits into column
    // 12, row 7.
    int hex = lookup_commander_hex(leader_db_info[s_unit_data[unit].leader].leader_id);
    if (hex < 0)
        return;
    mark_radius_board(hex / 100, hex % 100, 14, 0, 1);
}

// Keeps three globals in step: Done centres the view on CurrentUnit, while Next, Prev and the box
// text go by gReassignUnit. The unit number is not checked here and must be valid.
static void make_current(int unit)
{
    CurrentUnit = unit;
    CurrentUnitHex = s_unit_data[unit].hexnum;
    gReassignUnit = unit;
    if (hwndMain)
        board_refresh_unit_panels();
}

// Searches away from the given unit, wrapping round the table but never trying that unit itself.
// With 10 units and from = 7, forward tries 8, 9, then 0 to 6; from = -1 tries the whole table. If
// no other commander turns up, a message is shown, the selection stays as it was and 0 is
// returned.
int select_commander_unit(int from, int side, int forward)
{
    int n = NumOfUnitsOnBoard < MAX_UNITS_ON_BOARD ? NumOfUnitsOnBoard : MAX_UNITS_ON_BOARD;
    int found = -1;
    if (forward) {
        for (int u = from + 1; u < n && found < 0; u++)
            if (is_commander_unit(u, side))
                found = u;
        for (int u = 0; u < from && found < 0; u++)
            if (is_commander_unit(u, side))
                found = u;
    } else {
        for (int u = from - 1; u >= 0 && found < 0; u--)
            if (is_commander_unit(u, side))
                found = u;
        for (int u = n - 1; u > from && found < 0; u--)
            if (is_commander_unit(u, side))
                found = u;
    }
    if (found < 0) {
        game_message(102, 0, 0, "ERROR", "%s", kNoOneText);
        return 0;
    }
    make_current(found);
    mark_commander_radius(found);
    if (hwndMain)
        center_view_on_hex(s_unit_data[found].hexnum);
    return 1;
}

int reassign_commander_board(int u, int column, int row)
{
    if (!valid_unit(u) || column < 0 || column >= BOARD_COLS || row < 0 || row >= BOARD_ROWS)
        return 0;
    const BoardHexCell &cell = world_map[column][row];
    int t = -1;
    // Two units in the hex bring up a question. Answer 2345 takes the first slot if its unit is of
    // type 2, else the second; another answer takes the opposite slot. Units beyond the second are
    // not offered.
    if (cell.num_units_stacked >= 2) {
        int a = cell.unit_num[0], b = cell.unit_num[1];
        int answer = game_message(109, 3, 10092, "Question?", "%s",
                                  "General, which brigade do you wish to re-assign this Corps Commander to?");
        int first_artillery = valid_unit(a) && s_unit_data[a].unit_type == 2;
        if (answer == 2345)
            t = first_artillery ? a : b;
        else
            t = first_artillery ? b : a;
    } else if (cell.num_units_stacked == 1) {
        t = cell.unit_num[0];
    }
    if (!valid_unit(t)) {
        assert_failed(0, "new_unit_num > -1", __FILE_NAME__, __LINE__);
        return 0;
    }
    BoardUnitRecord &from = s_unit_data[u];
    BoardUnitRecord &to = s_unit_data[t];
    if (!valid_leader(from.leader) || !valid_leader(to.leader))
        return 0;
    // This also refuses a move to the commander's own brigade, since the leader found there is
    // himself.
    if (leader_db_info[to.leader].corps_commander == 1) {
        game_message(99, 0, 0, "ERROR", "%s", "Two Corps Commanders in one brigade? Sir, please reconsider!");
        return 0;
    }
    BoardLeaderRecord &L = leader_db_info[from.leader];
    // A commander that displaced nobody would leave his brigade without a
    // leader: refused.
    int successor = L.successor_id > 0 ? find_leader_in_db(L.successor_id) : -1;
    if (!valid_leader(successor)) {
        game_message(99, 0, 0, "ERROR", "%s", kNoOneText);
        return 0;
    }
    // Say commander 50 leads the old brigade with successor 12, and 20 leads the new one. The old
    // brigade goes back to 12, 20 gets successor -1, 50 gets successor 20 and the new brigade gets
    // 50. The order matters: the commander's index is saved before from.leader is overwritten, and
    // each id is read before the line that replaces it.
    int commander = from.leader;
    from.leader_id = L.successor_id;
    from.leader = (int16_t)successor;
    leader_db_info[successor].assigned = 1;
    leader_db_info[successor].successor_id = 0;
    leader_db_info[to.leader].successor_id = -1;
    L.successor_id = to.leader_id;
    to.leader_id = L.leader_id;
    to.leader = (int16_t)commander;
    set_leader_combat_flag(t, 0);
    make_current(t);
    mark_commander_radius(t);
    if (hwndMain)
        center_view_on_hex(to.hexnum);
    return 1;
}

// Counts first, so a side without corps commanders is not asked. The box is modeless, so this
// returns while it is still open.
void offer_commander_reassignment_board(int side)
{
    int count = 0;
    for (int u = 0; u < NumOfUnitsOnBoard && u < MAX_UNITS_ON_BOARD; u++)
        count += is_commander_unit(u, side);
    if (count == 0)
        return;
    static const char kQuestion[] = "Do you still wish to reassign your Corps Commanders?";
    if (game_message(108, 3, 4, "Corps Commander Reassignment?", "%s", kQuestion) == 6)
        show_msg_box_new(0, kQuestion, "Test", 4);
}

// ---- The box ------------------------------------------------------------------

static void free_lines()
{
    for (int i = 0; i < gMsgBoxNewLineCount; i++)
        free(gMsgBoxNewLines[i]);
    gMsgBoxNewLineCount = 0;
}

// Returns the number of lines, each allocated for the caller to free, or -1 with none left
// allocated. A CR and LF together, in either order, are one break; two LFs in a row leave an empty
// line between, and an empty text gives one empty line. At most MAX_STRINGS_NEW - 1 lines fit, and
// a line of 2048 characters or more is cut to 2047.
static int split_lines(const char *text, char *out[MAX_STRINGS_NEW])
{
    int n = 0;
    const char *start = text, *p = text;
    for (;;) {
        if (*p == 0 || *p == '\n' || *p == '\r') {
            if (n >= MAX_STRINGS_NEW - 1) {
                assert_failed(0, "num_of_strs_new < MAX_STRINGS", __FILE_NAME__, __LINE__);
                for (int i = 0; i < n; i++)
                    free(out[i]);
                return -1;
            }
            size_t len = (size_t)(p - start);
            if (len >= 2048) {
                assert_failed(0, "new_ctr < 2048", __FILE_NAME__, __LINE__);
                len = 2047;
            }
            out[n] = static_cast<char *>(malloc(len + 1));
            if (out[n]) {
                memcpy(out[n], start, len);
                out[n][len] = 0;
                n++;
            }
            if (*p == 0)
                return n;
            if ((p[0] == '\n' && p[1] == '\r') || (p[0] == '\r' && p[1] == '\n'))
                p++;
            start = p + 1;
        }
        p++;
    }
}

static int set_lines(const char *text)
{
    char *lines[MAX_STRINGS_NEW];
    // The new text is split into a local array first, so one with too many lines leaves the lines
    // on show untouched.
    int n = split_lines(text ? text : "", lines);
    if (n < 0)
        return -1;
    free_lines();
    for (int i = 0; i < n; i++)
        gMsgBoxNewLines[i] = lines[i];
    gMsgBoxNewLineCount = n;
    return 0;
}

// Rounds up past v even when v is already a multiple: in steps of 20, 59 gives 60 but 60 gives 80.
static int above_multiple(int v, int m) { return (v / m + 1) * m; }

int layout_msg_box_new(const char *text)
{
    if (set_lines(text) < 0)
        return -1;
    const FontRecord *font = current_dialog_font;
    int widest = 0;
    for (int i = 0; i < gMsgBoxNewLineCount; i++) {
        int w = GetStringWidth(gMsgBoxNewLines[i], font);
        widest = w > widest ? w : widest;
    }
    int fh = get_font_height(font);
    int w = widest + 20;
    int h = (fh + 5) * gMsgBoxNewLineCount + 15;
    static const char *const captions[3] = {"Done", "Next", "Prev"};
    static const int commands[3] = {BOX_NEW_DONE, BOX_NEW_NEXT, BOX_NEW_PREV};
    int bw = 0;
    for (const char *c : captions) {
        int cw = GetStringWidth(c, font);
        bw = cw > bw ? cw : bw;
    }
    bw += 14;
    if (bw < 60)
        bw = 60;
    bw = above_multiple(bw, 20);
    // Three buttons and their gaps set the least width. Short captions give bw = 60, rounded to
    // 80, so w is at least 3 * 90 + 10 = 280, then 300, and 320 after rounding. Two lines of a
    // font 12 high give h = 34 + 15 + 42 = 91, rounded to 96.
    if (w < (bw + 10) * 3 + 10)
        w = (bw + 10) * 3 + 10;
    h += 42;
    w += 20;
    w = above_multiple(w, 32);
    h = above_multiple(h, 32);
    gMsgBoxNewWidth = w;
    gMsgBoxNewHeight = h;
    int bh = get_font_height(button_font);
    for (int i = 0; i < 3; i++) {
        ButtonInfoNewRecord &b = ButtonInfoNew[i];
        b.w = bw;
        b.h = 22;
        b.y = h - 32;
        // Buttons are placed from the right, so index 0, Done, is the rightmost: with w = 320 and
        // bw = 80 the x values are 230, 140 and 50.
        b.x = w - bw - 10 - i * (bw + 10);
        snprintf(b.caption, sizeof b.caption, "%s", captions[i]);
        b.xt = bw / 2 - GetStringWidth(b.caption, font) / 2;
        b.yt = 22 / 2 - bh / 2;
        // Flag 4 marks the keyboard focus, which starts on Prev; flag 2 draws a button pressed.
        b.flags = i == 2 ? 1 | 4 : 1;
        b.command = commands[i];
        if (b.xt <= 0)
            assert_failed(0, "ButtonInfoNew[i].xt > 0", __FILE_NAME__, __LINE__);
        if (b.yt <= 0)
            assert_failed(0, "ButtonInfoNew[i].yt > 0", __FILE_NAME__, __LINE__);
        if (b.x <= 0)
            assert_failed(0, "ButtonInfoNew[i].x > 0", __FILE_NAME__, __LINE__);
        if (b.y <= 0)
            assert_failed(0, "ButtonInfoNew[i].y > 0", __FILE_NAME__, __LINE__);
        if (b.x + b.w >= w)
            assert_failed(0, "(ButtonInfoNew[i].x + ButtonInfoNew[i].w) < mb_w", __FILE_NAME__, __LINE__);
    }
    return 0;
}

int show_msg_box_new(int, const char *text, const char *header, int)
{
    (void)header;
    if (!text)
        text = "";
    if (hwndMyMsgBoxNew) {
        trace_log(4566, "Trying to put up a message box with one already up\nMessage is (%s)", text);
        if (gReplaceOpenMsgBox) {
            SendMessageA(hwndMyMsgBoxNew, WM_KEYDOWN, VK_RETURN, 0);
            system_message_box("%s", text);
            return box_result;
        }
        assert_failed(0, "hwndMyMsgBoxNew == NULL", __FILE_NAME__, __LINE__);
        return box_result;
    }
    if (!current_dialog_font) {
        system_message_box("%s", "MUST FIRST REGISTER A FONT");
        system_message_box("%s", text);
        return box_result;
    }
    if (layout_msg_box_new(text) < 0)
        return box_result;
    box_result = -1;
    // CreateWindowExA sends WM_CREATE before it returns, so the flag has to be up around the call.
    creating_box = 1;
    HWND box = CreateWindowExA(0, "MyMsgBoxWindowClassNew", "", WS_POPUP, 100, 100, gMsgBoxNewWidth,
                               gMsgBoxNewHeight, TopLevelWindow, nullptr, GlobalInst, nullptr);
    creating_box = 0;
    if (box) {
        ShowWindow(box, SW_SHOW);
        UpdateWindow(box);
    }
    return box_result;
}

// which is 0 for Done, 1 for Prev and 2 for Next, not the order of ButtonInfoNew. Raising
// remote_command lets the command through during the other side's turn and keeps it from being
// sent back to the peer.
void corps_commander_box_command(int which)
{
    static const int commands[3] = {BOX_NEW_DONE, BOX_NEW_PREV, BOX_NEW_NEXT};
    if (which < 0 || which > 2 || !hwndMyMsgBoxNew)
        return;
    remote_command = 1;
    SendMessageA(hwndMyMsgBoxNew, WM_COMMAND, (WPARAM)commands[which], 0);
}

void refresh_commander_box()
{
    if (hwndMyMsgBoxNew)
        SendMessageA(hwndMyMsgBoxNew, UM_REFRESH_PANEL, 0, 0);
}

// Only the lines change; the box keeps the size worked out for its opening text, and paint_box
// clips to it. Without a valid unit the text is empty.
static void refresh_text(HWND window)
{
    char text[256] = "";
    if (valid_unit(gReassignUnit)) {
        const BoardUnitRecord &u = s_unit_data[gReassignUnit];
        const char *leader = valid_leader(u.leader) ? leader_db_info[u.leader].name : "";
        snprintf(text, sizeof text, "Do what with Corps Commander - %.32s\nAttached to unit %.26s", leader, u.name);
    }
    set_lines(text);
    InvalidateRect(window, nullptr, FALSE);
}

// The whole box is drawn in the popup buffer and then copied to the window in one go. A pressed
// button's caption moves one pixel right and down.
static void paint_box(HDC dc)
{
    uint8_t *buf = gPopupBuffer;
    if (!buf || !gPopupDC)
        return;
    int w = gMsgBoxNewWidth, h = gMsgBoxNewHeight;
    draw_panel_frame(buf, 0, 0, w - 1, h - 1);
    int fh = get_font_height(current_dialog_font);
    ClipRect clip = {0, 0, w - 1, h - 1};
    for (int i = 0; i < gMsgBoxNewLineCount; i++)
        draw_text(gMsgBoxNewLines[i], gSmallFont, buf, 10, 10 + i * (fh + 5), &clip, 0);
    for (const ButtonInfoNewRecord &b : ButtonInfoNew) {
        int pressed = (b.flags & 2) != 0;
        draw_button_face(buf, pressed ? 1 : 0, b.x, b.y, b.x + b.w - 1, b.y + b.h - 1);
        draw_text(b.caption, button_font, buf, b.x + b.xt + pressed, b.y + b.yt + pressed, &clip, 0);
    }
    select_game_palette(dc);
    wing_bitblt(dc, 0, 0, w, h, gPopupDC, 0, 0);
}

static int button_at(int x, int y)
{
    for (int i = 0; i < 3; i++) {
        const ButtonInfoNewRecord &b = ButtonInfoNew[i];
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h)
            return i;
    }
    return -1;
}

static int focused_button()
{
    for (int i = 0; i < 3; i++)
        if (ButtonInfoNew[i].flags & 4)
            return i;
    return 2;
}

static void set_focus_button(int i)
{
    for (ButtonInfoNewRecord &b : ButtonInfoNew)
        b.flags &= ~4;
    ButtonInfoNew[i].flags |= 4;
}

// Shows the press, lets the button up after 250 ms and only then sends the command. The focus flag
// is kept throughout. Done destroys the window during the send, so nothing here may use it
// afterwards.
static void press_button(HWND window, int i)
{
    box_result = ButtonInfoNew[i].command;
    play_sound_effect(3, 1);
    ButtonInfoNew[i].flags = (ButtonInfoNew[i].flags & 4) | 2;
    HDC dc = GetDC(window);
    if (dc) {
        paint_box(dc);
        busy_wait_ms(250);
        for (ButtonInfoNewRecord &b : ButtonInfoNew)
            b.flags = (b.flags & 4) | 1;
        paint_box(dc);
        ReleaseDC(window, dc);
    }
    busy_wait_ms(40);
    SendMessageA(window, WM_COMMAND, (WPARAM)ButtonInfoNew[i].command, 0);
}

static void box_command(HWND window, int command)
{
    // In a modem game the local player may not act during the other side's turn; only a command
    // marked remote passes.
    if (modem_game && CurrentPlayer != LocalSide && !remote_command) {
        play_sound_effect(1051, 1);
        return;
    }
    // Taken and cleared at once, so the next local click is not treated as remote.
    int remote = remote_command;
    remote_command = 0;
    switch (command) {
    case BOX_NEW_DONE:
        if (!remote && send_action_to_peer(32, "In reassignment done"))
            return;
        free_commander_list();
        // WM_DESTROY is handled inside this call, while the phase is still 979.
        DestroyWindow(window);
        CurrentPhase = restore_phase;
        build_moveable_unit_list(CurrentPlayer);
        if (hwndMain) {
            request_map_redraw(1);
            if (valid_unit(CurrentUnit))
                center_view_on_hex(s_unit_data[CurrentUnit].hexnum);
        }
        return;
    case BOX_NEW_NEXT:
        if (!remote && send_action_to_peer(34, "In reassignment next"))
            return;
        select_commander_unit(gReassignUnit, CurrentPlayer, 1);
        refresh_text(window);
        return;
    case BOX_NEW_PREV:
        if (!remote && send_action_to_peer(33, "In reassignment previous"))
            return;
        select_commander_unit(gReassignUnit, CurrentPlayer, 0);
        refresh_text(window);
        return;
    default:
        return;
    }
}

LRESULT CALLBACK msg_box_new_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
    case WM_INITDIALOG: {
        hwndMyMsgBoxNew = window;
        box_active = 1;
        remote_command = 0;
        // The list must exist before select_commander_unit below, which looks up the found
        // commander's hex in it.
        build_commander_list(CurrentPlayer);
        if (!creating_box) {
            system_message_box("%s", "This function must be called from its wrapper");
            return 0;
        }
        HWND active = GetActiveWindow();
        DWORD pid = 0;
        if (active)
            GetWindowThreadProcessId(active, &pid);
        remembered_active = active && pid == GetCurrentProcessId() ? active : nullptr;
        if (hwndMain)
            place_window(window, hwndMain, CurrentPlayer == 0 ? 4 : 2, -1, -1, 0, 0);
        restore_phase = CurrentPhase;
        CurrentPhase = 979;
        gReassignUnit = -1;
        select_commander_unit(-1, CurrentPlayer, 1);
        refresh_text(window);
        return 0;
    }
    case UM_REFRESH_PANEL:
        refresh_text(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (!ShuttingDown)
            paint_box(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST: {
        POINT pt = {(short)LOWORD(lparam), (short)HIWORD(lparam)};
        ScreenToClient(window, &pt);
        // The popup has no title bar; while the left button is down outside the buttons it claims
        // to be one, so Windows drags the box.
        if ((GetKeyState(VK_LBUTTON) & 0x8000) && button_at(pt.x, pt.y) < 0)
            return HTCAPTION;
        return HTCLIENT;
    }
    case WM_LBUTTONDOWN: {
        int i = button_at((short)LOWORD(lparam), (short)HIWORD(lparam));
        if (i >= 0)
            press_button(window, i);
        return 0;
    }
    case WM_KEYDOWN: {
        int shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        int f = focused_button();
        switch (wparam) {
        case VK_RETURN:
        case VK_SPACE:
            press_button(window, f);
            break;
        // Indexes grow from right to left, so Right lowers the index and wraps from Done (0) to
        // Prev (2); Tab goes the same way, Shift with Tab the other.
        case VK_RIGHT:
            set_focus_button(f == 0 ? 2 : f - 1);
            break;
        case VK_LEFT:
            set_focus_button(f == 2 ? 0 : f + 1);
            break;
        case VK_TAB:
            set_focus_button(shift ? (f == 2 ? 0 : f + 1) : (f == 0 ? 2 : f - 1));
            break;
        default:
            return 0;
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_COMMAND:
        box_command(window, (int)LOWORD(wparam));
        return 0;
    case WM_SYSCOMMAND:
        // A close from the system is ignored, because only the Done command restores the phase.
        if ((wparam & 0xFFF0) == SC_CLOSE)
            return 0;
        return DefWindowProcA(window, message, wparam, lparam);
    // Makes the client area cover the whole window, which the layout's coordinates count on.
    case WM_NCCALCSIZE:
        return 0;
    case WM_DESTROY:
        box_active = 0;
        blit_screen();
        request_overview_redraw(1);
        if (remembered_active && IsWindow(remembered_active))
            InvalidateRect(remembered_active, nullptr, FALSE);
        else if (TopLevelWindow)
            InvalidateRect(TopLevelWindow, nullptr, FALSE);
        free_lines();
        hwndMyMsgBoxNew = nullptr;
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
