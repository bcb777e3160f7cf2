// The notice window that stays up while the program goes on (dialog 127).
#include "shell/nowait_message.h"

#include <cstdarg>
#include <cstring>

#include "res/resource.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/window_helpers.h"

// Shows a modeless dialog with a few lines of text and takes it down on request. nowait_message
// first copies its arguments into static buffers, because notice_proc reads them from there while
// the dialog is being created. The dialog is then sized to end just below its last used line, and
// notice holds its handle until close_nowait_message clears it.
constexpr int MAX_MESSAGE_LINES = 7;

static HWND notice;
static int notice_lines;
static char notice_text[MAX_MESSAGE_LINES][256];

HWND nowait_message_window()
{
    return notice;
}

static INT_PTR CALLBACK notice_proc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    for (int i = 0; i < MAX_MESSAGE_LINES; i++) {
        HWND field = GetDlgItem(dialog, IDC_NOTICE_LINE0 + i);
        if (!field)
            continue;
        if (i < notice_lines)
            SetWindowTextA(field, notice_text[i]);
        else
            ShowWindow(field, SW_HIDE);
    }
    HWND last = GetDlgItem(dialog, IDC_NOTICE_LINE0 + (notice_lines > 0 ? notice_lines - 1 : 0));
    if (last) {
        RECT field, client, frame;
        GetWindowRect(last, &field);
        MapWindowPoints(nullptr, dialog, (POINT *)&field, 2);
        GetClientRect(dialog, &client);
        GetWindowRect(dialog, &frame);
        // Title bar and borders, as outer height minus client height. With a frame 200 high, a
        // client area of 170 and the last line ending at 90, extra is 30 and the new height is 90
        // + 10 + 30 = 130.
        int extra = (frame.bottom - frame.top) - client.bottom;
        SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, field.bottom + 10 + extra,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (TopLevelWindow)
        center_window(dialog, TopLevelWindow);
    return TRUE;
}

void nowait_message(int, int count, ...)
{
    close_nowait_message();
    // One slot stays unused: a count of 7 already asserts and is cut to 6.
    if (count >= MAX_MESSAGE_LINES) {
        assert_failed(0, "ntitles < MAX_MESSAGE_LINES", __FILE_NAME__, __LINE__);
        count = MAX_MESSAGE_LINES - 1;
    }
    if (count < 0)
        count = 0;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; i++) {
        const char *line = va_arg(args, const char *);
        strncpy(notice_text[i], line ? line : "", sizeof notice_text[i] - 1);
        notice_text[i][sizeof notice_text[i] - 1] = 0;
    }
    va_end(args);
    notice_lines = count;
    // The notice belongs to the top-level window; without one (a run with
    // no window) there is nothing to show it over.
    if (!TopLevelWindow)
        return;
    // WM_INITDIALOG arrives inside this call, so notice_text and notice_lines must be complete
    // before it.
    notice = CreateDialogParamA(ResourceModule ? ResourceModule : GetModuleHandleA(nullptr),
                                MAKEINTRESOURCEA(IDD_NOTICE), TopLevelWindow, notice_proc, 0);
    if (!notice)
        assert_failed(0, "hModeles", __FILE_NAME__, __LINE__);
    else
        ShowWindow(notice, SW_SHOWNOACTIVATE);
}

void close_nowait_message()
{
    // Windows destroys an owned dialog along with its owner, so the stored handle may already be
    // stale.
    if (notice && IsWindow(notice))
        DestroyWindow(notice);
    notice = nullptr;
}
