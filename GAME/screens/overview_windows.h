// The overview windows: the whole battle map in miniature with the units,
// the frame of the map view and the highlights of the view menu.
#pragma once
#include <cstdint>

#include <windows.h>

#include "screens/screen_services.h"

// 0 none, 1 victory points, 2 ready units, 3 fleeing, 4 low supply,
// 5 commanders, 6 reinforcements.
extern int gHighlightMode;
extern int gOverviewPainted;

void request_overview_redraw(int flag);
// Builds the picture into buffer (640 wide); mark side -1 means no marks.
void build_hexworld_overview(uint8_t *buffer, int mark_side, int mark_turn);
// The terrain layer is kept between builds while the map, its terrain and the
// miniatures stay the same; this drops it (the next build makes it afresh).
void forget_overview_terrain();
void draw_overview_units(uint8_t *buffer, int mark_side, int mark_turn);
void draw_overview_highlights(uint8_t *buffer);
void hex_to_overview_pixel(int hex, int *x, int *y, int x0, int y0);
void hex_to_overview_pixel_plain(int hex, int *x, int *y, int x0, int y0);
void overview_click(int x, int y);
// The messages both models' overview windows answer alike (place kept in
// *place); anything else goes to the caption frame.
LRESULT overview_shared_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, POINT *place);
// The board model's overview: the click, the picture ("overview.lbm", at
// night "novrview.lbm"; 0 or -1) and its kept 100 by 100 copy.
void overview_click_board(int x, int y);
int load_overview_picture();
uint8_t *get_overview_picture_copy();
void select_highlight_mode(int menu_id);
void check_highlight_menu_items();
void save_overview_picture(const char *path);
// The same, as the save sets' picture writer: 0, or -1 when it could not be
// written (nothing is written outside a hex-world battle).
int write_overview_picture(const char *path);

LRESULT CALLBACK caption_frame_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Enables the items of the caption's menu as the window allows (restore,
// move, size, minimize, maximize).
void prepare_caption_menu(HWND window, HMENU menu);
