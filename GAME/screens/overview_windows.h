// The remembered places of the overview windows.
#pragma once

// Forgets them, so the windows are placed anew.
void reset_overview_window_positions();
