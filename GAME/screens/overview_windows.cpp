// Least form: the overview windows keep no places yet.
#include "screens/overview_windows.h"

void reset_overview_window_positions() {}
