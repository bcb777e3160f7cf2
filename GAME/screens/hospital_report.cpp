// The hospital report: the report file of the human side's leaders,
// before the weapon purchase.
#include "screens/hospital_report.h"

#include <cstdio>
#include <cstring>

#include "data/between_battles.h"
#include "screens/generic_window.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "shell/game_state.h"
#include "shell/window_helpers.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sound.h"

// Shows the human side's hospital report on a report page. WM_CREATE blackens the screen, loads
// the picture, and opens, fills and settles the page. From then on the page's own handler sees
// each message first. Control 3 ends the screen: the battle experience is applied and the phase
// goes on to the weapon purchase.
ReportPage gHospitalPage;

void read_hospital_report(const char *path, char *out, int size)
{
    if (!out || size <= 0)
        return;
    // The end is written before the file is opened, so an absent file leaves an empty string.
    out[0] = 0;
    FILE *f = fopen(path, "rt");
    if (!f)
        return;
    int used = 0;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        int n = (int)strlen(line);
        // One byte is kept for the end. With size 10, 6 bytes used and a line of 5, n becomes 3
        // and used 9; the next line gets n 0 and stops the loop.
        if (used + n >= size)
            n = size - 1 - used;
        if (n <= 0)
            break;
        memcpy(out + used, line, (size_t)n);
        used += n;
    }
    out[used] = 0;
    fclose(f);
}

static void set_up_hospital(HWND window)
{
    load_screen_picture("hospital.lbm", gBackdropBuffer, 1);
    open_report_page(&gHospitalPage, 0);
    // The page's text may be absent, and the file is then not read. The text must be in place
    // before settle_report_page runs.
    if (gHospitalPage.text) {
        char path[MAX_PATH];
        hospital_report_path(HumanSide, path, sizeof path);
        read_hospital_report(path, gHospitalPage.text, REPORT_TEXT_SIZE);
    }
    settle_report_page(&gHospitalPage);
    (void)window;
    apply_screen_palette();
}

LRESULT CALLBACK hospital_report_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CREATE) {
        hide_mouse_cursor();
        black_screen(window);
        apply_screen_palette();
        set_up_hospital(window);
        return 0;
    }
    LRESULT result;
    // result is filled by the page's handler and may be read only when that call returned nonzero.
    if (report_page_message(&gHospitalPage, window, message, wparam, lparam, &result))
        return result;
    if (message == UM_CONTROL_PRESSED && (int)wparam == 3) {
        play_sound_effect(3, 1);
        apply_battle_experience();
        change_phase(PHASE_WEAPON_PURCHASE);
        return 0;
    }
    // Presses of other controls end here and do not reach the default procedure.
    if (message == UM_CONTROL_PRESSED)
        return 0;
    return DefWindowProcA(window, message, wparam, lparam);
}
