// Stand-in until the combat report screen is built: the report is not
// shown and the call returns at once, in the phase it was given.
#include "screens/combat_report_window.h"

void run_combat_report_window(int) {}
