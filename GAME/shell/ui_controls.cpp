// Least form of the UI controls: no control exists yet.
#include "shell/ui_controls.h"

void ui_controls_tick() {}
void initialize_ui_system(int, int) {}
void shutdown_windows() {}
