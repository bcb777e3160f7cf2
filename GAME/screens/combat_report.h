// The combat report window of phase 991.
#pragma once
#include <windows.h>

#include "screens/screen_services.h"

extern int g_combat_report_done;

// The rows the report shows: label, attacker value, defender value; the
// leader rows only when any leader was hit. Returns the row count.
struct CombatReportRow {
    const char *label;
    int attacker, defender;
    int y;   // window-relative row
};
int combat_report_rows(const int *report, int hex_world, CombatReportRow *rows);
LRESULT CALLBACK combat_report_screen(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The driver's local loop: runs until the report is done; a WM_QUIT ends it
// and is posted again for the program's own loop. 1 when done, 0 on quit.
int run_combat_report_loop();
