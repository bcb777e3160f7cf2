// Stand-in for the mouse area tables until the software cursor's own
// module lands: the tables, their add, clear and search, nothing more.
#include "shell/mouse_areas.h"

#include <cstring>

#include "shell/errors.h"

// Keeps three fixed tables of window rectangles, each with a count of its used entries. The adders
// append at the count and drop an entry when the table is full, the clears zero a table and its
// count, and the searches scan from the oldest entry. Where areas of one window overlap, the one
// added first therefore wins, so the order of adding matters.
MouseClickArea s_mouse_click_areas[MAX_NUM_OF_MOUSE_CLICK_AREAS];
int NumOfMouseClickAreas;
MouseCursorArea gMouseCursorAreas[MAX_NUM_OF_MOUSE_CURSOR_AREAS];
int NumOfMouseCursorAreas;
MouseMsgBarArea gMouseMsgBarAreas[MAX_NUM_OF_MOUSE_MSG_BAR_AREAS];
int NumOfMouseMsgBarAreas;

void add_mouse_click_area(int id, int x1, int y1, int x2, int y2, int flag, int, HWND window)
{
    if (NumOfMouseClickAreas >= MAX_NUM_OF_MOUSE_CLICK_AREAS) {
        KAZ_ASSERT(NumOfMouseClickAreas <= MAX_NUM_OF_MOUSE_CLICK_AREAS);
        return;
    }
    // The slot is taken and counted in one step, after the full-table test above, so indices stay
    // within 0 to 149. Coordinates and id are cut to 16 bits.
    MouseClickArea &a = s_mouse_click_areas[NumOfMouseClickAreas++];
    a.x1 = (int16_t)x1;
    a.y1 = (int16_t)y1;
    a.x2 = (int16_t)x2;
    a.y2 = (int16_t)y2;
    a.id = (int16_t)id;
    a.active = 1;
    a.flag = (uint8_t)flag;
    a.window = window;
}

void add_mouse_cursor_area(HWND window, int shape, int x1, int y1, int x2, int y2)
{
    if (NumOfMouseCursorAreas >= MAX_NUM_OF_MOUSE_CURSOR_AREAS) {
        KAZ_ASSERT(NumOfMouseCursorAreas >= 0 && NumOfMouseCursorAreas <= MAX_NUM_OF_MOUSE_CURSOR_AREAS);
        return;
    }
    MouseCursorArea &a = gMouseCursorAreas[NumOfMouseCursorAreas++];
    a.window = window;
    a.shape = (int16_t)shape;
    a.x1 = (int16_t)x1;
    a.y1 = (int16_t)y1;
    a.x2 = (int16_t)x2;
    a.y2 = (int16_t)y2;
}

void add_mouse_msgbar_area(HWND window, int hint, int x1, int y1, int x2, int y2)
{
    if (NumOfMouseMsgBarAreas >= MAX_NUM_OF_MOUSE_MSG_BAR_AREAS) {
        KAZ_ASSERT(NumOfMouseMsgBarAreas >= 0 && NumOfMouseMsgBarAreas <= MAX_NUM_OF_MOUSE_MSG_BAR_AREAS);
        return;
    }
    MouseMsgBarArea &a = gMouseMsgBarAreas[NumOfMouseMsgBarAreas++];
    a.window = window;
    a.hint = (int16_t)hint;
    a.x1 = (int16_t)x1;
    a.y1 = (int16_t)y1;
    a.x2 = (int16_t)x2;
    a.y2 = (int16_t)y2;
}

void clear_mouse_click_areas()
{
    memset(s_mouse_click_areas, 0, sizeof s_mouse_click_areas);
    NumOfMouseClickAreas = 0;
}

void clear_mouse_cursor_areas()
{
    memset(gMouseCursorAreas, 0, sizeof gMouseCursorAreas);
    NumOfMouseCursorAreas = 0;
}

int clear_mouse_msgbar_areas()
{
    // Read before the reset, since the count is gone afterwards.
    int old = NumOfMouseMsgBarAreas;
    memset(gMouseMsgBarAreas, 0, sizeof gMouseMsgBarAreas);
    NumOfMouseMsgBarAreas = 0;
    return old;
}

int find_mouse_click_area(int x, int y, HWND window, int *index)
{
    for (int i = 0; i < NumOfMouseClickAreas; i++) {
        const MouseClickArea &a = s_mouse_click_areas[i];
        // Both edges count as inside: an area with x1 = 10 and x2 = 20 holds x = 10 and x = 20.
        // The active field plays no part in the match.
        if (a.window == window && x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) {
            if (index)
                *index = i;
            return a.id;
        }
    }
    if (index)
        *index = -1;
    // An area added with id 0 returns the same value as a miss; the index tells the two apart.
    return 0;
}

int find_mouse_msgbar_area(int x, int y, HWND window, int *index)
{
    for (int i = 0; i < NumOfMouseMsgBarAreas; i++) {
        const MouseMsgBarArea &a = gMouseMsgBarAreas[i];
        if (a.window == window && x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) {
            if (index)
                *index = i;
            return a.hint;
        }
    }
    if (index)
        *index = -1;
    // Hint 0 can be a real hit here, because a miss is -1.
    return -1;
}
