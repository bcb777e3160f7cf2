// The full-screen slides.
#include "screens/slides.h"

#include "screens/generic_window.h"
#include "screens/map_hex_services.h"
#include "TOLV/tolv_services.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "shell/mouse.h"
#include "shell/game_state.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/phases.h"
#include "shell/window_helpers.h"

// Shows a run of full-screen pictures, moving on at each key press or mouse click. gSlideSequence
// picks the list and gSlideIndex the place in it, so both must be set before the window is
// created. Creation loads slide 0 into the backdrop buffer, painting copies that buffer to the
// screen, and a press loads the next picture or leaves the show.
static const char *const kClosingSlides[] = {"end1.lbm", "end2.lbm"};
static const char *const kIntroSlides[] = {"introscr.lbm"};

int slide_count(int sequence)
{
    return sequence == 0 ? 2 : sequence == 1 ? 1 : 0;
}

const char *slide_picture(int sequence, int index)
{
    // A sequence other than 0 or 1 has a count of 0, so it fails here with whatever index.
    if (index < 0 || index >= slide_count(sequence))
        return nullptr;
    return sequence == 0 ? kClosingSlides[index] : kIntroSlides[index];
}

static void next_slide(HWND window)
{
    // With sequence 0 the first press takes the index from 0 to 1 and loads end2.lbm; the second
    // makes it 2, equal to the count, and the show ends.
    gSlideIndex++;
    if (gSlideIndex < slide_count(gSlideSequence)) {
        load_screen_picture(slide_picture(gSlideSequence, gSlideIndex), gBackdropBuffer, 1);
        apply_screen_palette();
        InvalidateRect(window, nullptr, FALSE);
        return;
    }
    if (gSlideSequence == 1) {
        black_screen(window);
        gMouseCursorMode = 0;
        change_phase(PHASE_BRIEFING);
    } else {
        shutdown_program();
    }
}

LRESULT CALLBACK closing_screen_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        if (gSlideIndex == 0) {
            if (TopLevelWindow)
                SetMenu(TopLevelWindow, nullptr);
            const char *first = slide_picture(gSlideSequence, 0);
            if (first)
                load_screen_picture(first, gBackdropBuffer, 1);
            apply_screen_palette();
            SetFocus(window);
            if (gSlideSequence == 1) {
                gMouseCursorMode = 7;
                gScreenCursorShape = 37;
            } else {
                SetCursor(LoadCursor(nullptr, IDC_ARROW));
            }
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        // BeginPaint and EndPaint run even during shutdown: they validate the window, and without
        // them WM_PAINT would keep coming.
        if (!ShuttingDown) {
            copy_backdrop_to_screen();
            show_screen_frame();
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the erase, so that no background flashes up before the picture.
        return 1;
    case WM_DESTROY:
        screen_destroyed();
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A key press sends both WM_KEYDOWN and WM_CHAR: one press is one slide.
        if (message == WM_CHAR)
            return 0;
        next_slide(window);
        return 0;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        if (gSlideSequence == 1)
            return mouse_window_hook(window, message, wparam, lparam);
        return message == WM_NCHITTEST ? DefWindowProcA(window, message, wparam, lparam) : 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
