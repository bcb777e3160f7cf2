// The UI controls of the screens (buttons, lists, scroll bars, hot spots):
// a linked list a screen, drawn into the screen buffer, fed the screen
// window's mouse messages; a control posts UM_CONTROL_PRESSED to the window.
#pragma once
#include <cstdint>

#include <windows.h>

#include "shell/sprites.h"

struct FontRecord;

constexpr int UI_PUSH_BUTTON = 0;
constexpr int UI_SHAPED_BUTTON = 1;
constexpr int UI_LIST_BOX = 2;
constexpr int UI_SCROLL_BAR = 3;
constexpr int UI_HOT_SPOT = 4;
constexpr int UI_REPEAT_BUTTON = 5;
constexpr int NUM_UI_CONTROL_TYPES = 6;

constexpr UINT UM_CONTROL_TICK = 1285;
constexpr UINT UM_CONTROL_ENTER = 1286;
constexpr UINT UM_CONTROL_LEAVE = 1287;
constexpr UINT UM_CONTROL_PRESSED = 1288;

// Scroll-bar parts.
constexpr int SB_PART_NONE = 0, SB_PART_UP = 1, SB_PART_DOWN = 2, SB_PART_PAGE_UP = 3,
              SB_PART_PAGE_DOWN = 4, SB_PART_THUMB = 5;

struct UiControl;
// List box row drawer: (list box, row rectangle (inclusive), font, item).
typedef void (*ListItemDrawer)(UiControl *list, const ClipRect *row, FontRecord *font, int item);

struct UiControl {
    UiControl *next;
    int32_t type;
    int32_t x, y, w, h;   // hit tests take x..x+w and y..y+h inclusive
    int32_t id;
    int32_t min, max;
    int32_t value;
    int32_t enabled;
    uint32_t last_tick;
    uint8_t *background;  // 640 wide; a hot-spot control's hot-spot map
    intptr_t aux1;        // latch flag; list box: ListItemDrawer; scroll bar: SpriteDesc *
    int32_t aux2;         // command; scroll bar: page size
    intptr_t aux3;        // first SpriteDesc; list box: row height; scroll bar: part held;
                          // hot spot: its colour
    intptr_t aux4;        // caption; shaped/hot spot: saved state; list box: its scroll
                          // bar; scroll bar: its list box or null
    int32_t aux5;         // caption style; scroll bar: style (1 slider); hot spot: hint
    int32_t hover_shape;
    int32_t normal_shape;
};

struct UiControlHandlers {
    void (*message)(UiControl *control, HWND window, UINT message, int x, int y);
    void (*draw)(UiControl *control);
    int (*hit)(UiControl *control, int x, int y);
    void (*free)(UiControl *control);
};
extern const UiControlHandlers gUiControlHandlers[NUM_UI_CONTROL_TYPES];

extern UiControl *gPressedControl;
extern UiControl *gHoveredControl;
extern HWND gCaptureWindow;
extern UiControl *gCaptureControls;
extern int gScrollPressedPart;
extern int gControlsRedrawn;

// Feeds a screen's window message to its controls. WM_NCHITTEST gives the
// mouse layer's answer; every other message gives 1 when a control was hit
// or held (it took the message), else 0.
LRESULT ui_controls_mouse(UiControl *list, HWND window, UINT message, WPARAM wparam,
                          LPARAM lparam);
// Sends UM_CONTROL_TICK to the control held at the moment, if any.
void ui_controls_tick();
void draw_ui_controls(UiControl *list);
void redraw_ui_control(UiControl *control);
// Inclusive rectangle of the screen buffer to the window.
void blit_rect_to_window(const RECT *rect);
UiControl *find_ui_control(UiControl *list, int id);
int set_ui_control_value(UiControl *control, int value);
int set_ui_control_enabled(UiControl *control, int flag);
void set_list_box_count(UiControl *list_box, int count);
// Frees every control; returns null. No routing pointer outlives its list.
UiControl *free_ui_controls(UiControl *list);
void free_ui_control(UiControl *control);

int control_rect_hit(UiControl *control, int x, int y);
int shaped_button_hit(UiControl *control, int x, int y);
int hot_spot_hit(UiControl *control, int x, int y);
int scroll_bar_part_at(UiControl *bar, int px, int py);
int scroll_bar_thumb_value(UiControl *bar, int px, int py);
// Thumb start along the bar (0 when the range is 0).
int scroll_bar_thumb_start(UiControl *bar);

void initialize_ui_system(int font_width, int font_height);
void set_font_size(int font_width, int font_height);
int window_size(int x1, int y1, int x2, int y2);
void shutdown_windows();
