// What the layers below ask of the program's spine.
#pragma once

// Main loop: one idle step inside a long wait or a modal loop (no_link_poll
// 1 leaves the modem poll out), the edge-scroll check and the scroll it asks.
void main_idle_step(int no_link_poll);
void detect_edge_scroll();
void scroll_map_by_edge_code(int code);

// Top-level window: the menu bar (mode 0 toggles, 1 shows, -1 hides, -2
// only recomputes gMenuBarSpace) and the redraw of the whole main screen.
void set_menu_bar(int draw, int mode);
void redraw_main_screen(int relayout);

// Shutdown: the one-time end of the program.
void shutdown_program();
