// What the rules ask of the combat report screen: enter phase 991, run the
// report's loop until the player closes it (g_combat_report_done) and go
// back to the given phase. The caller keeps the selection hexes.
#pragma once

void run_combat_report_window(int saved_phase);
