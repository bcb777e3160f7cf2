// The UI controls of the screens (buttons, lists, scroll bars).
#pragma once

// Sends UM_CONTROL_TICK to the control held at the moment, if any.
void ui_controls_tick();
void initialize_ui_system(int font_width, int font_height);
void shutdown_windows();
