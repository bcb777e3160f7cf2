// The board model's combat report window (phase 991): the report window of
// the hex-world model, whose rows follow the model in play (no leader rows
// on the board).
#include "screens/combat_report.h"
#include "screens/generic_window.h"

LRESULT CALLBACK show_combat_report(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return combat_report_screen(window, message, wparam, lparam);
}
