// The game's own modal message box: layout, drawing, keys and its loop.
#include <cstdlib>
#include <cstring>

#include "shell/program_state.h"
#include "shell/waits.h"
#include "TOLV/tolv_services.h"
#include "shell/view_state.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/palette.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"
#include "shell/window_helpers.h"

// Runs a modal box whose whole state sits in the single gMsgBox. show_msg_box lays out the text
// and buttons, creates the window and pumps messages while the result is -1. The window procedure
// turns keys and clicks into choose_msg_box_button, which stores the result and destroys the
// window, and that ends the loop. Drawing goes through the popup buffer and reads the same layout.
// The top-level window is disabled while the box is up and enabled again on the way out, and
// destruction frees the text lines.
MsgBoxState gMsgBox = {0, -1, 0, 0, 0, {}, 0, nullptr, 0, {}};
HWND hwndMyMsgBox;
FontRecord *current_dialog_font;
GameBoxHook gGameBoxHook;

// Sent by show_msg_box to a box that is already open, to press the button whose index is in
// wparam.
constexpr UINT UM_MSGBOX_CHOOSE = WM_USER + 0x1A0;

// Palette entries of the fixed Windows colours.
constexpr int COLOUR_BLACK = 0;
constexpr int COLOUR_FACE = 7;
constexpr int COLOUR_SHADOW = 248;
constexpr int COLOUR_LIGHT = 255;

// Hands back the previous font so that a caller can restore it. With no font set and no hook,
// show_msg_box falls back to the system's box.
FontRecord *set_msg_box_font(FontRecord *font)
{
    FontRecord *old = current_dialog_font;
    current_dialog_font = font;
    return old;
}

// Pointers are nulled and the count reset, so a second call does nothing. Both split_lines and
// WM_DESTROY rely on that.
void free_msg_box_lines()
{
    for (int i = 0; i < gMsgBox.num_of_strs && i < MAX_STRINGS; i++) {
        free(gMsgBox.lines[i]);
        gMsgBox.lines[i] = nullptr;
    }
    gMsgBox.num_of_strs = 0;
}

// Set at the first dropped line and cleared by split_lines, so each text gets its own report.
static int lines_full;

// Appends a heap copy of the piece of text, ended with a zero; gMsgBox owns it until
// free_msg_box_lines. If the allocation fails the line is left out and the count stays, so the
// table has no gaps.
static void add_line(const char *start, size_t len)
{
    if (gMsgBox.num_of_strs >= MAX_STRINGS - 1) {
        // Reported once; the lines beyond the 19th are dropped.
        if (!lines_full)
            assert_failed(0, "num_of_strs < MAX_STRINGS", __FILE_NAME__, __LINE__);
        lines_full = 1;
        return;
    }
    // An overlong line is reported and then cut to 2047 characters, not dropped.
    if (len >= 2048) {
        assert_failed(0, "new_ctr < 2048", __FILE_NAME__, __LINE__);
        len = 2047;
    }
    char *line = (char *)malloc(len + 1);
    if (!line)
        return;
    memcpy(line, start, len);
    line[len] = 0;
    gMsgBox.lines[gMsgBox.num_of_strs++] = line;
}

// Lines end at a line feed, a carriage return and the end; LF CR and CR LF
// are one break each.
static void split_lines(const char *text)
{
    // The old lines go first, so the text must not point into gMsgBox.lines. Empty lines are kept:
    // "a\n\nb" gives "a", "" and "b", and a break at the very end adds an empty last line.
    free_msg_box_lines();
    lines_full = 0;
    const char *start = text;
    const char *p = text;
    for (;;) {
        if (*p == 0) {
            add_line(start, (size_t)(p - start));
            return;
        }
        if (*p == '\n' || *p == '\r') {
            add_line(start, (size_t)(p - start));
            // Steps onto the second half of a pair, so the next line starts after both. Two equal
            // characters, as in "\n\n", stay two breaks.
            if ((p[0] == '\n' && p[1] == '\r') || (p[0] == '\r' && p[1] == '\n'))
                p++;
            start = p + 1;
        }
        p++;
    }
}

// The buttons of a box type: caption entries and results; -1 for none.
static int type_buttons(int type, int entries[3], int results[3], int *focus)
{
    *focus = 0;
    // Entries are message_text numbers. The results 1, 2, 6 and 7 equal the Windows values IDOK,
    // IDCANCEL, IDYES and IDNO. Slots beyond the returned count are left unset, so callers must
    // not read them.
    switch (type) {
    case 0:
        entries[0] = 251; results[0] = 1;
        return 1;
    case 3:
        entries[0] = 252; results[0] = 6;
        entries[1] = 253; results[1] = 7;
        entries[2] = 254; results[2] = 2;
        return 3;
    case 4: case 9999:
        entries[0] = 252; results[0] = 6;
        entries[1] = 253; results[1] = 7;
        if (type == 9999)
            *focus = 1;
        return 2;
    case 10090:
        entries[0] = 249; results[0] = 2345;
        entries[1] = 250; results[1] = 2346;
        return 2;
    case 10091:
        entries[0] = 247; results[0] = 2345;
        entries[1] = 248; results[1] = 2347;
        return 2;
    case 10092:
        entries[0] = 245; results[0] = 2345;
        entries[1] = 246; results[1] = 2346;
        return 2;
    case 10093:
        entries[0] = 372; results[0] = 2348;
        entries[1] = 243; results[1] = 2349;
        entries[2] = 244; results[2] = 2;
        return 3;
    }
    return -1;
}

// Rounds up to a multiple strictly above the value: with step 20, 59 gives 60 but 60 gives 80. The
// layout gets spare room even from an exact fit.
static int above_multiple(int value, int step)
{
    return (value / step + 1) * step;
}

// Sizes the box from the text and captions, then places the buttons from its right edge. An
// unknown type returns -1 before gMsgBox is touched. Example: a widest line of 200 needs 220, and
// one button of 80 needs 100, so the width becomes 224.
int layout_msg_box(const char *text, int type)
{
    const FontRecord *font = current_dialog_font;
    const FontRecord *bfont = button_font ? button_font : font;
    int entries[3], results[3], focus;
    int n = type_buttons(type, entries, results, &focus);
    if (n < 0)
        return -1;
    gMsgBox.type = type;
    split_lines(text ? text : "");

    int widest = 1;
    for (int i = 0; i < gMsgBox.num_of_strs; i++) {
        int w = GetStringWidth(gMsgBox.lines[i], font);
        if (w > widest)
            widest = w;
    }
    int fh = get_font_height(font);
    int text_w = widest + 20;
    int text_h = (fh + 5) * gMsgBox.num_of_strs + 15;

    int caption = 0;
    for (int i = 0; i < n; i++) {
        int w = GetStringWidth(message_text(entries[i]), font);
        if (w > caption)
            caption = w;
    }
    // The buttons share one width, taken from the widest caption. A caption of 30 gives 44, is
    // raised to 60 and then rounded to 80.
    int bw = caption + 14;
    if (bw < 60)
        bw = 60;
    bw = above_multiple(bw, 20);
    int box_w = (bw + 10) * n + 10;
    if (text_w > box_w)
        box_w = text_w;
    if (box_w < 1)
        box_w = 1;
    // The 42 extra pixels hold the 22-pixel button row and 10 pixels above and below it.
    int box_h = text_h + 42;
    if (box_h < 1)
        box_h = 1;
    gMsgBox.width = above_multiple(box_w, 32);
    gMsgBox.height = above_multiple(box_h, 32);

    gMsgBox.num_buttons = n;
    int bh = get_font_height(bfont);
    for (int i = 0; i < n; i++) {
        MsgBoxButton &b = gMsgBox.buttons[i];
        b.index = i;
        b.result = results[i];
        b.flags = MSG_BUTTON_RAISED | (i == focus ? MSG_BUTTON_FOCUS : 0);
        b.txt = message_text(entries[i]);
        b.w = bw;
        b.h = 22;
        b.y = gMsgBox.height - 32;
        // Button 0 is the rightmost and higher indices go left. In a box 288 wide with three
        // buttons of 80, x is 198, 108 and 18. The arrow keys depend on this order.
        b.x = gMsgBox.width - bw - 10 - i * (bw + 10);
        int cw = GetStringWidth(b.txt, font);
        b.xt = b.w / 2 - cw / 2;
        b.yt = b.h / 2 - bh / 2;
        KAZ_ASSERT(gMsgBox.buttons[i].yt > 0);
        KAZ_ASSERT(gMsgBox.buttons[i].xt > 0);
        KAZ_ASSERT((b.xt + cw) < (b.w));
        KAZ_ASSERT((b.yt + bh) < (b.h));
        KAZ_ASSERT(b.y > 0);
        KAZ_ASSERT(b.x > 0);
        KAZ_ASSERT((b.x + b.w) < gMsgBox.width);
    }
    return 0;
}

int msg_box_safe_button()
{
    // Result 2 is searched through all buttons before 7, so type 3 gives its button 2 and type 4
    // its button 1. A box with neither result gives button 0.
    static const int safe_results[2] = {2, 7};
    for (int want : safe_results)
        for (int i = 0; i < gMsgBox.num_buttons; i++)
            if (gMsgBox.buttons[i].result == want)
                return i;
    return 0;
}

// ---- Drawing ------------------------------------------------------------

static void fill(uint8_t *buf, int x, int y, int w, int h, int colour)
{
    // Clips to the screen-sized buffer, whose rows are SCREEN_WIDTH bytes apart, so partly outside
    // rectangles are allowed.
    for (int r = y; r < y + h && r < SCREEN_HEIGHT; r++)
        if (r >= 0)
            for (int c = x; c < x + w && c < SCREEN_WIDTH; c++)
                if (c >= 0)
                    buf[r * SCREEN_WIDTH + c] = (uint8_t)colour;
}

// Draws a one-pixel outline and leaves the inside alone. The bottom and right edges come last and
// so own the corners they share with the top and left.
static void bevel(uint8_t *buf, int x, int y, int w, int h, int pressed)
{
    int top = pressed ? COLOUR_SHADOW : COLOUR_LIGHT;
    int bottom = pressed ? COLOUR_LIGHT : COLOUR_SHADOW;
    fill(buf, x, y, w, 1, top);
    fill(buf, x, y, 1, h, top);
    fill(buf, x, y + h - 1, w, 1, bottom);
    fill(buf, x + w - 1, y, 1, h, bottom);
}

// Paints back to front: face, black border, bevel, text, buttons. The line step of fh + 5 must
// match the one in layout_msg_box, or the text would run into the buttons.
static void draw_box(uint8_t *buf)
{
    int w = gMsgBox.width, h = gMsgBox.height;
    fill(buf, 0, 0, w, h, COLOUR_FACE);
    fill(buf, 0, 0, w, 1, COLOUR_BLACK);
    fill(buf, 0, h - 1, w, 1, COLOUR_BLACK);
    fill(buf, 0, 0, 1, h, COLOUR_BLACK);
    fill(buf, w - 1, 0, 1, h, COLOUR_BLACK);
    bevel(buf, 1, 1, w - 2, h - 2, 0);
    int fh = get_font_height(current_dialog_font);
    ClipRect clip = {0, 0, w - 1, h - 1};
    for (int i = 0; i < gMsgBox.num_of_strs; i++)
        draw_text(gMsgBox.lines[i], current_dialog_font, buf, 10, 10 + i * (fh + 5), &clip, 0);
    const FontRecord *bfont = button_font ? button_font : current_dialog_font;
    for (int i = 0; i < gMsgBox.num_buttons; i++) {
        const MsgBoxButton &b = gMsgBox.buttons[i];
        int pressed = (b.flags & MSG_BUTTON_PRESSED) != 0;
        fill(buf, b.x, b.y, b.w, b.h, COLOUR_FACE);
        bevel(buf, b.x, b.y, b.w, b.h, pressed);
        // The focus ring lies two pixels outside the button and leaves its face and caption
        // untouched.
        if (b.flags & MSG_BUTTON_FOCUS)
            bevel(buf, b.x - 2, b.y - 2, b.w + 4, b.h + 4, 1);
        // A pressed button's caption moves one pixel right and down.
        draw_text(b.txt, bfont, buf, b.x + b.xt + pressed, b.y + b.yt + pressed, &clip, 0);
    }
}

static void paint_box(HWND window, HDC dc)
{
    if (!gPopupBuffer || !gPopupDC)
        return;
    draw_box(gPopupBuffer);
    select_game_palette(dc);
    wing_bitblt(dc, 0, 0, gMsgBox.width, gMsgBox.height, gPopupDC, 0, 0);
    (void)window;
}

static void redraw_box(HWND window)
{
    // Paints at once instead of queuing a WM_PAINT, so choose_msg_box_button can show the pressed
    // state before it waits.
    HDC dc = GetDC(window);
    if (dc) {
        paint_box(window, dc);
        ReleaseDC(window, dc);
    }
}

// ---- The box window -----------------------------------------------------

static int button_at(int x, int y)
{
    // The right and bottom edges are outside, unlike the inclusive mouse areas: x = 134 with width
    // 80 covers 134 to 213.
    for (int i = 0; i < gMsgBox.num_buttons; i++) {
        const MsgBoxButton &b = gMsgBox.buttons[i];
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h)
            return i;
    }
    return -1;
}

static int focused_button()
{
    for (int i = 0; i < gMsgBox.num_buttons; i++)
        if (gMsgBox.buttons[i].flags & MSG_BUTTON_FOCUS)
            return i;
    return 0;
}

static void move_focus(int step)
{
    int n = gMsgBox.num_buttons;
    if (n <= 0)
        return;
    // Adding n keeps the remainder from going negative: from button 0 of 3, step -1 gives (0 - 1 +
    // 3) % 3 = 2.
    int i = (focused_button() + step + n) % n;
    for (int k = 0; k < n; k++)
        gMsgBox.buttons[k].flags &= ~MSG_BUTTON_FOCUS;
    gMsgBox.buttons[i].flags |= MSG_BUTTON_FOCUS;
}

static int window_is_ours(HWND window)
{
    DWORD process = 0;
    if (!window)
        return 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// Stores the answer, shows the press, then gives activation back and destroys the window. It also
// works with a stale handle, since each window call is guarded. by_keyboard affects just the trace
// text.
void choose_msg_box_button(int index, int by_keyboard)
{
    // Also covers the index that arrives in UM_MSGBOX_CHOOSE.
    if (index < 0 || index >= gMsgBox.num_buttons)
        return;
    HWND box = hwndMyMsgBox;
    gMsgBox.result = gMsgBox.buttons[index].result;
    play_sound_effect(3, 1);
    // The focus bit is kept and the other flags are rebuilt, so one button at most looks pressed.
    for (int i = 0; i < gMsgBox.num_buttons; i++)
        gMsgBox.buttons[i].flags = (gMsgBox.buttons[i].flags & MSG_BUTTON_FOCUS) |
                                   (i == index ? MSG_BUTTON_PRESSED : MSG_BUTTON_RAISED);
    if (box && IsWindow(box))
        redraw_box(box);
    busy_wait_ms(250);
    for (int i = 0; i < gMsgBox.num_buttons; i++)
        gMsgBox.buttons[i].flags =
            (gMsgBox.buttons[i].flags & MSG_BUTTON_FOCUS) | MSG_BUTTON_RAISED;
    if (box && IsWindow(box))
        redraw_box(box);
    busy_wait_ms(40);
    // The top-level window is enabled before the box goes, because Windows will not activate a
    // disabled window and could bring another program forward.
    if (TopLevelWindow && !IsWindowEnabled(TopLevelWindow)) {
        trace_log(9999, by_keyboard ? "#40       EnableWindow(TopLevelWindow, TRUE)"
                                    : "#41       EnableWindow(TopLevelWindow, TRUE)");
        EnableWindow(TopLevelWindow, TRUE);
    }
    HWND prev = gMsgBox.prev_active;
    if (prev && IsWindow(prev) && IsWindowEnabled(prev))
        SetActiveWindow(prev);
    else if (TopLevelWindow && IsWindowEnabled(TopLevelWindow))
        SetActiveWindow(TopLevelWindow);
    // WM_DESTROY runs inside this call and frees the lines, so nothing below may use them.
    if (box && IsWindow(box))
        DestroyWindow(box);
    hwndMyMsgBox = nullptr;
}

LRESULT CALLBACK msg_box_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE: {
        // The building flag is set just around the creation in show_msg_box. Returning -1 makes
        // any other creation fail.
        if (!gMsgBox.building) {
            system_message_box("%s", "This function must be called from its wrapper");
            return -1;
        }
        // Taken before the top-level window is disabled, so it still names the window to return
        // to.
        HWND active = GetActiveWindow();
        gMsgBox.prev_active = window_is_ours(active) ? active : nullptr;
        if (TopLevelWindow)
            center_window(window, TopLevelWindow);
        // The real window size replaces the computed one, so drawing fills whatever Windows
        // created.
        RECT r;
        GetWindowRect(window, &r);
        gMsgBox.width = r.right - r.left;
        gMsgBox.height = r.bottom - r.top;
        if (TopLevelWindow && IsWindowEnabled(TopLevelWindow)) {
            trace_log(9999, "#42       EnableWindow(TopLevelWindow, FALSE)");
            EnableWindow(TopLevelWindow, FALSE);
        }
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // BeginPaint and EndPaint run even at shutdown; without them the area would stay invalid
        // and WM_PAINT would keep coming.
        if (!ShuttingDown)
            paint_box(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Tells Windows that the background is done, since painting covers the whole box; this
        // avoids flicker.
        return 1;
    case WM_NCHITTEST: {
        // The casts keep the sign, as screen coordinates are negative on a monitor to the left of
        // or above the main one.
        POINT pt = {(short)LOWORD(lparam), (short)HIWORD(lparam)};
        ScreenToClient(window, &pt);
        // With the button held outside the box's own buttons, the point counts as a title bar, so
        // the box can be dragged by its face.
        if ((GetKeyState(VK_LBUTTON) & 0x8000) && button_at(pt.x, pt.y) < 0)
            return HTCAPTION;
        return HTCLIENT;
    }
    case WM_KEYDOWN: {
        int shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        switch (wparam) {
        case VK_RETURN: case VK_SPACE:
            // The window is destroyed in this call, so the case returns without the redraw below.
            choose_msg_box_button(focused_button(), 1);
            return 0;
        case VK_TAB:
            // Tab goes to the next lower index, which is to the right on screen, and wraps from
            // button 0 to the leftmost.
            move_focus(shift ? 1 : -1);
            break;
        case VK_RIGHT:
            move_focus(-1);
            break;
        case VK_LEFT:
            move_focus(1);
            break;
        default:
            return 0;
        }
        redraw_box(window);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        int i = button_at((short)LOWORD(lparam), (short)HIWORD(lparam));
        if (i >= 0)
            choose_msg_box_button(i, 0);
        return 0;
    }
    case UM_MSGBOX_CHOOSE:
        choose_msg_box_button((int)wparam, 1);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off. Swallowing
        // the close command, Alt+F4 included, leaves the box waiting for a button.
        if ((wparam & 0xFFF0) == SC_CLOSE)
            return 0;
        break;
    case WM_DESTROY:
        if (!ShuttingDown)
            blit_screen();
        if (hwndOverview)
            InvalidateRect(hwndOverview, nullptr, FALSE);
        // Needed again here for a box destroyed without a choice, as after a quit, which would
        // otherwise leave the main window disabled.
        if (TopLevelWindow && !IsWindowEnabled(TopLevelWindow)) {
            trace_log(9999, "#43      EnableWindow(TopLevelWindow, TRUE)");
            EnableWindow(TopLevelWindow, TRUE);
        }
        if (gMsgBox.prev_active && IsWindow(gMsgBox.prev_active))
            InvalidateRect(gMsgBox.prev_active, nullptr, FALSE);
        else if (TopLevelWindow)
            InvalidateRect(TopLevelWindow, nullptr, FALSE);
        free_msg_box_lines();
        if (hwndMyMsgBox == window)
            hwndMyMsgBox = nullptr;
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// ---- show_msg_box -----------------------------------------------------

static int loop_passes(const MSG &msg, HWND box)
{
    // Decides what stays alive behind the box. Other windows still get painting, activation and
    // timer messages; their queued keys and clicks are refused, which keeps the box modal.
    if (msg.hwnd == box)
        return 1;
    switch (msg.message) {
    case WM_PAINT: case WM_ERASEBKGND: case WM_NCACTIVATE: case WM_TIMER:
        return 1;
    }
    return 0;
}

// Before the fonts are loaded (a start-up warning): the same text, header
// and buttons in the system's box, which needs no game font.
static int fontless_msg_box(const char *text, const char *header, int type, const int results[3])
{
    // Types other than 0 and 3 become a Yes/No box, with No as the default for 9999.
    unsigned style = MB_OK;
    if (type == 3)
        style = MB_YESNOCANCEL;
    else if (type != 0)
        style = type == 9999 ? (MB_YESNO | MB_DEFBUTTON2) : MB_YESNO;
    int answer = show_system_box(text, header ? header : "", style | MB_SETFOREGROUND);
    // Translates the system's answer into the type's own result: for type 10090, Yes returns 2345
    // and No 2346.
    switch (answer) {
    case IDYES: return results[0];
    case IDNO: return results[1];
    case IDCANCEL: return type == 3 ? results[2] : results[1];
    default: return results[0];
    }
}

// Returns the chosen button's result, or -1 when the type is unknown, no window could be made or
// the loop ended without a choice.
int show_msg_box(HWND owner, const char *text, const char *header, int type)
{
    if (!text)
        text = "";
    if (hwndMyMsgBox) {
        trace_log(4566, "Trying to put up a message box with one already up\nMessage is (%s)", text);
        if (PreemptOpenBox) {
            // Never answer a question for the player: the open box takes
            // its safe choice (Cancel or No).
            if (IsWindow(hwndMyMsgBox))
                SendMessageA(hwndMyMsgBox, UM_MSGBOX_CHOOSE, (WPARAM)msg_box_safe_button(), 0);
            else
                choose_msg_box_button(msg_box_safe_button(), 1);
            return system_message_box("%s", text);
        }
    }
    int entries[3], results[3], focus;
    if (type_buttons(type, entries, results, &focus) < 0) {
        // A box without a button could never be closed: refused.
        system_message_box("Unknown message type of (%d)", type);
        return -1;
    }
    if (!current_dialog_font && !gGameBoxHook)
        return fontless_msg_box(text, header, type, results);
    if (current_dialog_font)
        layout_msg_box(text, type);
    // -1 means unanswered and keeps the loop below running, so no button may use it as its result.
    gMsgBox.result = -1;
    // The hook answers in place of the window. No WM_DESTROY follows in that case, so the lines
    // are freed here.
    if (gGameBoxHook) {
        int answer = gGameBoxHook(text, header ? header : "", type);
        if (!hwndMyMsgBox)
            free_msg_box_lines();
        return answer;
    }

    // The mode is put back at the end, so the cursor forced by the caller survives the box.
    int saved_mode = gMouseCursorMode;
    gMouseCursorMode = MOUSE_MODE_ARROW;
    refresh_mouse_cursor();

    // The press that opened the box is over: a window that captured the
    // mouse for it would otherwise take the box's first click, which the
    // box's loop then drops.
    if (GetCapture())
        ReleaseCapture();
    // WM_CREATE arrives inside CreateWindowExA, so the flag is needed for just that call.
    gMsgBox.building = 1;
    // The text is also the window's name, for screen readers and tests.
    HWND box = CreateWindowExA(0, "MyMsgBoxWindowClass", text, WS_POPUP, 100, 100, gMsgBox.width,
                               gMsgBox.height, owner, nullptr, GlobalInst, nullptr);
    gMsgBox.building = 0;
    KAZ_ASSERT(box != NULL);
    hwndMyMsgBox = box;
    if (box) {
        hide_mouse_cursor();
        ShowWindow(box, SW_SHOW);
        UpdateWindow(box);
        SetForegroundWindow(box);
        SetFocus(box);
        MSG msg;
        while (gMsgBox.result == -1 && IsWindow(box)) {
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // Sleeps until input arrives or 10 ms pass, so an idle box does not use the
                // processor fully.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                continue;
            }
            if (msg.message == WM_QUIT) {
                // The main loop must still see the quit.
                PostQuitMessage((int)msg.wParam);
                break;
            }
            music_refill();
            if (loop_passes(msg, box)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            } else {
                // The refused message is dropped, and the game's idle step runs in its place.
                main_idle_step(0);
            }
        }
        // Reached after a quit: the box goes without an answer, and WM_DESTROY does the usual
        // clean-up.
        if (IsWindow(box) && gMsgBox.result == -1) {
            DestroyWindow(box);
        }
        hwndMyMsgBox = nullptr;
    } else {
        free_msg_box_lines();
    }
    show_mouse_cursor();
    gMouseCursorMode = saved_mode;
    refresh_mouse_cursor();
    return gMsgBox.result;
}
