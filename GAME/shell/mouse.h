// The software cursor (the game draws its own) and the mouse areas: click
// areas, cursor-shape areas and message-bar hint areas of the phase's
// windows.
#pragma once
#include <cstdint>
#include <windows.h>

struct SpriteDesc;

constexpr int MAX_NUM_OF_MOUSE_CLICK_AREAS = 150;
constexpr int MAX_NUM_OF_MOUSE_CURSOR_AREAS = 36;
constexpr int MAX_NUM_OF_MOUSE_MSG_BAR_AREAS = 50;
constexpr int MAX_NUM_OF_MOUSE_SPRITES = 42;

// Rectangles are inclusive, in the window's client coordinates.
struct MouseClickArea {
    int16_t x1, x2, y1, y2;
    int16_t id;
    int16_t active;   // 1 when added
    uint8_t flag;
    HWND window;
};

struct MouseCursorArea {
    HWND window;
    int16_t x1, x2, y1, y2;
    int16_t shape;
};

struct MouseMsgBarArea {
    HWND window;
    int16_t x1, x2, y1, y2;
    int16_t hint;
};

struct MouseCursorShape {
    int16_t id;
    int16_t width, height;
    int32_t sprite;   // into the cursor sprite table
};

extern MouseClickArea s_mouse_click_areas[MAX_NUM_OF_MOUSE_CLICK_AREAS];
extern int NumOfMouseClickAreas;
extern MouseCursorArea gMouseCursorAreas[MAX_NUM_OF_MOUSE_CURSOR_AREAS];
extern int NumOfMouseCursorAreas;
extern MouseMsgBarArea gMouseMsgBarAreas[MAX_NUM_OF_MOUSE_MSG_BAR_AREAS];
extern int NumOfMouseMsgBarAreas;
extern MouseCursorShape gMouseCursors[MAX_NUM_OF_MOUSE_SPRITES];
extern int NumOfMouseCursors;

extern int gMouseX, gMouseY;        // the cursor's position (top-level client)
extern int gLastMouseX, gLastMouseY; // the last point, in its own window
extern int gMouseCursorOn;
extern SpriteDesc *gMouseCursorSprites;
// "mouse01.lbm" (the screens' button sprites) and "mouse02.lbm" (cursors).
extern uint8_t *gCursorSheet;
extern uint8_t *gCursorSheet2;

// Hot-spot filter of the cursor areas: 0 vetoes the area of that index.
typedef int (*CursorAreaFilter)(int area_index);
extern CursorAreaFilter gCursorAreaFilter;

// ---- Areas ----------------------------------------------------------------
// Each adder refuses an area past its table (after the assertion report).
void add_mouse_click_area(int id, int x1, int y1, int x2, int y2, int flag, int ignored,
                          HWND window);
void add_mouse_cursor_area(HWND window, int shape_id, int x1, int y1, int x2, int y2);
void add_mouse_msgbar_area(HWND window, int hint_id, int x1, int y1, int x2, int y2);
void clear_mouse_click_areas();
void clear_mouse_cursor_areas();
// Returns the old count.
int clear_mouse_msgbar_areas();
// The id of the first area of the window holding the point (0, index -1
// when none).
int find_mouse_click_area(int x, int y, HWND window, int *index);
int find_click_area_index(int id);
// The hint id of the first hint area holding the point, -1 when none.
int find_mouse_msgbar_area(int x, int y, HWND window, int *index);

// ---- Cursor -----------------------------------------------------------------
// Cursor off, position (320, 220).
void reset_cursor_state();
int load_mouse_cursors();
void SetupMouseShape(int sprite, SpriteDesc *table);
void ShapeCursor(int sprite);
void show_mouse_cursor();
void hide_mouse_cursor();
void update_mouse_cursor(HWND window, uint8_t *buffer);
// The index in gMouseCursors of the shape for the window at the last point.
int choose_cursor_shape(HWND window);
// Index of the shape id in gMouseCursors, or -1.
int find_cursor_shape(int shape_id);
// The cursor drawn into buffer and copied to the window; the buffer keeps
// nothing of it.
void draw_software_cursor(uint8_t *buffer);
// The screen rectangle the cursor was last drawn in (clipped).
void last_cursor_rect(int *x, int *y, int *w, int *h);
LRESULT mouse_window_hook(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Map points -------------------------------------------------------------
// The hex under a map-window point on the model in play: -1 found, 0 none.
int screen_to_map_hex(int x, int y, int *column, int *row);
int map_hover_hint(int x, int y);
void update_msgbar_hint(HWND window, int x, int y);
