// The main loop never waits for messages: whenever the queue is empty the
// idle step runs, so the music, the modem link, edge scrolling, the held
// control, the computer opponent and the orders keep going.
#include "TOLV/program.h"

#include "ai/ai_turn.h"
#include "data/save_sets.h"
#include "modem/modem_game.h"
#include "rules/order_bus.h"
#include "screens/screen_windows.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/sound.h"
#include "shell/ui_controls.h"

// Takes one message per pass from the queue, or runs one idle step when there is none, until
// WM_QUIT supplies the exit code. The idle step also runs after a message that the modeless dialog
// took. Edge scrolling travels through EdgeScrollCode: detect_edge_scroll sets it during a pass,
// and the end of the same pass turns it into an arrow or paging key for the map window.
int ScreenWidth;
int ScreenHeight;

int run_main_loop()
{
    MSG msg;
    for (;;) {
        // Cleared on every pass, so a code found earlier does not scroll again when this pass
        // merely dispatches a message.
        EdgeScrollCode = 0;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            music_refill();
            if (hModeless && IsDialogMessageA(hModeless, &msg)) {
                main_idle_step(0);
            } else if (!TranslateAcceleratorA(TopLevelWindow, AcceleratorTable, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } else {
            main_idle_step(0);
        }
        if (EdgeScrollCode != 0)
            scroll_map_by_edge_code(EdgeScrollCode);
    }
    return (int)msg.wParam;
}

// A nonzero no_link_poll leaves out the modem poll; the other steps run as usual.
void main_idle_step(int no_link_poll)
{
    music_refill();
    if (no_link_poll == 0)
        modem_idle_poll();
    detect_edge_scroll();
    ui_controls_tick();
    if (hwndMyMsgBox)
        return;
    report_finished_recent_game_save();
    do_ai_turn();
    dispatch_orders();
}

// Codes run clockwise from 1 at the top to 8 at the top left. On a 640 by 480 screen (639, 240)
// gives 3, while (639, 10) fails the straight-edge tests and gives 2.
int edge_scroll_code(int x, int y, int w, int h, int active, int phase)
{
    if (!active || (phase != 928 && phase != 929 && phase != 979))
        return 0;
    if (y == 0 && x > 20 && x < w - 20) return 1;
    if (y == h - 1 && x > 20 && x < w - 20) return 5;
    if (x == 0 && y > 20 && y < h - 20) return 7;
    if (x == w - 1 && y > 20 && y < h - 20) return 3;
    if ((y == 0 && x >= w - 20) || (x == w - 1 && y < 20)) return 2;
    if ((y == h - 1 && x >= w - 20) || (x == w - 1 && y >= h - 20)) return 4;
    if ((x == 0 && y <= 20) || (y == 0 && x <= 20)) return 8;
    if ((x == 0 && y >= h - 20) || (y == h - 1 && x <= 20)) return 6;
    return 0;
}

static bool window_is_ours(HWND window)
{
    DWORD process = 0;
    if (!window)
        return false;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

void detect_edge_scroll()
{
    EdgeScrollCode = 0;
    POINT pt;
    if (!GetCursorPos(&pt))
        return;
    HWND under = WindowFromPoint(pt);
    bool on_edge = pt.x == 0 || pt.x == ScreenWidth - 1 || pt.y == 0 || pt.y == ScreenHeight - 1;
    // Away from the edge and over one of the program's own windows, the cursor is left as it is
    // and the code stays 0.
    if (!on_edge && window_is_ours(under))
        return;
    if (on_edge)
        EdgeScrollCode =
            edge_scroll_code(pt.x, pt.y, ScreenWidth, ScreenHeight, AppActive, CurrentPhase);
    if (under != hwndOverview && under != TopLevelWindow)
        hide_mouse_cursor();
    else
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void scroll_map_by_edge_code(int code)
{
    // Indexed by the edge code, with entry 0 as a filler; the diagonals use the paging keys, so 2
    // becomes VK_PRIOR and 6 becomes VK_END.
    static const WPARAM keys[9] = {0,       VK_UP,   VK_PRIOR, VK_RIGHT, VK_NEXT,
                                   VK_DOWN, VK_END,  VK_LEFT,  VK_HOME};
    if (code < 1 || code > 8)
        return;
    SendMessageA(hwndMain, WM_KEYDOWN, keys[code], 0);
}
