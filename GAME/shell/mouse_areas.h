// The three area tables of a phase: click areas (what a click means),
// cursor areas (which cursor shape a point shows) and message-bar hint
// areas. Rectangles are inclusive, in the window's client coordinates.
#pragma once
#include <cstdint>

#include <windows.h>

constexpr int MAX_NUM_OF_MOUSE_CLICK_AREAS = 150;
constexpr int MAX_NUM_OF_MOUSE_CURSOR_AREAS = 36;
constexpr int MAX_NUM_OF_MOUSE_MSG_BAR_AREAS = 50;

struct MouseClickArea {
    int16_t x1, x2, y1, y2;
    int16_t id;
    int16_t active;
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

extern MouseClickArea s_mouse_click_areas[MAX_NUM_OF_MOUSE_CLICK_AREAS];
extern int NumOfMouseClickAreas;
extern MouseCursorArea gMouseCursorAreas[MAX_NUM_OF_MOUSE_CURSOR_AREAS];
extern int NumOfMouseCursorAreas;
extern MouseMsgBarArea gMouseMsgBarAreas[MAX_NUM_OF_MOUSE_MSG_BAR_AREAS];
extern int NumOfMouseMsgBarAreas;

void add_mouse_click_area(int id, int x1, int y1, int x2, int y2, int flag, int ignored, HWND window);
void add_mouse_cursor_area(HWND window, int shape, int x1, int y1, int x2, int y2);
void add_mouse_msgbar_area(HWND window, int hint, int x1, int y1, int x2, int y2);
void clear_mouse_click_areas();
void clear_mouse_cursor_areas();
// Returns the old count.
int clear_mouse_msgbar_areas();
// The id of the first area of the window holding the point (index in *index);
// 0 and -1 when none.
int find_mouse_click_area(int x, int y, HWND window, int *index);
// The hint id of the first hint area of the window holding the point; -1.
int find_mouse_msgbar_area(int x, int y, HWND window, int *index);
