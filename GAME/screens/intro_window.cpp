// The intro clip and the credits slide show.
#include "screens/intro_window.h"

#include <cstdio>

#include "screens/generic_window.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/surfaces.h"
#include "shell/video.h"
#include "TOLV/tolv_services.h"

// Plays the intro clip and runs the credits as a slide show on a one-second timer. WM_CREATE shows
// picture 0, and every fifth tick brings the next one. After the last picture five more ticks post
// a mouse click, so the show's own end and the player's key or click leave through the same
// function. Closing the window by the system command shuts the program down instead of going to
// the title.
int gCreditNext = 1;
int gCreditCountdown = 5;
int gCreditLeaving;

constexpr UINT_PTR CREDIT_TIMER = 1;

void start_game_intro()
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // With SkipIntroVideo set the clip is left out, but the title phase and the main window follow
    // either way.
    if (!SkipIntroVideo)
        play_video_file("intro1.smk", 1, 0);
    change_phase(PHASE_TITLE);
    if (TopLevelWindow)
        ShowWindow(TopLevelWindow, SW_SHOWNORMAL);
}

static void load_credit(int number)
{
    char name[32];
    // Number 3 gives "credit3.lbm". If the file cannot be found, the backdrop keeps the picture
    // before it.
    snprintf(name, sizeof name, "credit%d.lbm", number);
    load_screen_picture(name, gBackdropBuffer, 1);
    apply_screen_palette();
}

static void leave_credits(HWND window)
{
    // Set first, so that a tick, key or click handled from here on finds the exit already running
    // and does not start it again.
    gCreditLeaving = 1;
    KillTimer(window, CREDIT_TIMER);
    fade_palette_out(25);
    // The fade has darkened the display's colours, so the saved ones are put back before the title
    // appears.
    set_palette_range(gSavedPalette, FIRST_PICTURE_COLOUR, NUM_PICTURE_COLOURS);
    DestroyWindow(window);
    if (hwndGameIntro == window)
        hwndGameIntro = nullptr;
    change_phase(PHASE_TITLE);
}

LRESULT CALLBACK game_intro_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        gCreditNext = 1;
        gCreditCountdown = 5;
        gCreditLeaving = 0;
        load_credit(0);
        SetTimer(window, CREDIT_TIMER, 1000, nullptr);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        if (!ShuttingDown) {
            copy_backdrop_to_screen();
            show_screen_frame();
        }
        EndPaint(window, &ps);
        return 0;
    }
    // WM_PAINT shows the whole back buffer, so erasing first would merely flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (gCreditLeaving)
            return 0;
        // With six pictures, gCreditNext runs from 1 to 5 while pictures are left and reaches 6
        // after about 25 seconds. The countdown then runs once more, and the show ends at about
        // 30.
        if (gCreditNext >= NUM_CREDIT_PICTURES) {
            // Five seconds after the last picture the show ends.
            if (--gCreditCountdown <= 0)
                PostMessageA(window, WM_LBUTTONDOWN, 0, 0);
            return 0;
        }
        if (--gCreditCountdown <= 0) {
            load_credit(gCreditNext);
            gCreditNext++;
            gCreditCountdown = 5;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
        // Further input during the exit is swallowed, since leave_credits must run once.
        if (gCreditLeaving)
            return 1;
        leave_credits(window);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before the
        // comparison. Other system commands are dropped without the default handling.
        if ((wparam & 0xFFF0) == SC_CLOSE) {
            KillTimer(window, CREDIT_TIMER);
            DestroyWindow(window);
            shutdown_program();
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
