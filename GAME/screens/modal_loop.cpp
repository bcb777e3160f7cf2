/*
 * Holds up its caller while messages and idle steps run, testing the caller's flag again before
 * each pass.
 */
#include "screens/modal_loop.h"

#include <windows.h>

#include "TOLV/tolv_services.h"
#include "screens/screen_windows.h"
#include "shell/sound.h"

int run_modal_screen_loop(int *flag, int until, int no_link_poll)
{
    MSG m;
    while (*flag != until) {
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(int(m.wParam));
                return 0;
            }
            music_refill();
            // Other messages are already off the queue and are dropped, so input for other windows
            // is lost, not delayed.
            if (m.hwnd == hwndGeneric || m.message == WM_PAINT || m.message == WM_NCPAINT ||
                m.message == WM_ERASEBKGND) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
        } else {
            main_idle_step(no_link_poll);
        }
    }
    return 1;
}
