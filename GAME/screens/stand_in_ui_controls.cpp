// Stand-in: the least form of the UI controls, the click-area table and the
// mouse hook that the screens call, until the shell provides them. Buttons
// and list boxes answer a press and release; nothing hovers or repeats.
#include "screens/screen_stand_ins.h"

#include <cstdlib>
#include <cstring>

#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/pictures.h"
#include "shell/data_files.h"
#include "shell/sprites.h"
#include "shell/message_texts.h"
#include "shell/surfaces.h"

// Keeps the controls of a screen as linked lists, draws them into gScreenBuffer and turns mouse
// presses into UM_CONTROL_PRESSED messages for the owning window. A press marks one control as
// held and the release decides whether it counts, while list boxes answer at the press itself.
// Changing a value or the enabled flag redraws the control at once. A separate table maps screen
// rectangles to click ids per window, and the cursor picture is loaded on first use.
int gScreenCursorShape;
int gLoadSaveCursorShape;
uint8_t *gCursorSheet;

// The control that took the last press, held until the button is released. free_ui_controls clears
// it when that control goes, so a late release cannot reach freed memory.
static UiControl *pressed_control;

static int rect_hit(const UiControl *c, int x, int y)
{
    // Both far edges count as hits, which makes the area w + 1 by h + 1 pixels.
    return x >= c->x && x <= c->x + c->w && y >= c->y && y <= c->y + c->h;
}

int ui_controls_mouse(UiControl *list, HWND window, UINT message, WPARAM, LPARAM lparam)
{
    int x = LOWORD(lparam), y = HIWORD(lparam);
    if (message == WM_LBUTTONDOWN) {
        for (UiControl *c = list; c; c = c->next) {
            // Where controls overlap, the first in the list takes the press; type 4 lets it
            // through to those behind.
            if (c->type == 4 || !rect_hit(c, x, y))
                continue;
            pressed_control = c;
            if (c->type == 0 || c->type == 5) {
                set_ui_control_value(c, 1);
            } else if (c->type == 2 && c->max > 0) {
                int row_h = c->aux3 > 0 ? (int)c->aux3 : 1;
                UiControl *bar = reinterpret_cast<UiControl *>(c->aux4);
                int first = bar ? bar->value : 0;
                // Adds the rows scrolled off the top before dividing. With y = 100, rows of 20,
                // first = 3 and a click at 145, (45 + 60) / 20 gives item 5.
                int r = (y - c->y + first * row_h) / row_h;
                if (r < 0)
                    r = 0;
                if (r >= c->max)
                    r = c->max - 1;
                // Only a changed selection is reported: a click on the row already chosen posts
                // nothing.
                if (set_ui_control_value(c, r))
                    PostMessageA(window, UM_CONTROL_PRESSED, c->aux2, (LPARAM)c);
            }
            return 1;
        }
        return 0;
    }
    if (message == WM_LBUTTONUP && pressed_control) {
        UiControl *c = pressed_control;
        pressed_control = nullptr;
        if (c->type == 0 || c->type == 1 || c->type == 5) {
            // Releasing outside the control cancels the press, so no message goes out.
            if (rect_hit(c, x, y))
                PostMessageA(window, UM_CONTROL_PRESSED, c->aux2, (LPARAM)c);
            // A button with aux1 set stays down after a release inside it; otherwise it springs
            // back to 0. Type 1 keeps its value either way.
            if (c->type != 1 && !(c->aux1 && rect_hit(c, x, y)))
                set_ui_control_value(c, 0);
        }
        return 1;
    }
    return 0;
}

static void draw_control_background(const UiControl *c)
{
    if (!c->background || !gScreenBuffer)
        return;
    // The background is a full 640-wide picture, read at the same coordinates as the screen. Rows
    // above or below the screen are skipped, but a control that crosses the left or right edge
    // gets no background at all.
    for (int row = 0; row < c->h && c->y + row < 480; row++) {
        if (c->y + row < 0 || c->x < 0 || c->x + c->w > 640)
            continue;
        memcpy(gScreenBuffer + (c->y + row) * 640 + c->x, c->background + (c->y + row) * 640 + c->x,
               c->w);
    }
}

static void draw_one(UiControl *c)
{
    if (!gScreenBuffer)
        return;
    switch (c->type) {
    case 0:
    case 5:
        if (!c->enabled) {
            draw_control_background(c);
            break;
        }
        if (c->aux3)
            PutSprite(c->value, reinterpret_cast<SpriteDesc *>(c->aux3), gScreenBuffer, c->x, c->y,
                      nullptr, __FILE__, __LINE__);
        if (c->aux5) {
            FontRecord *font = c->aux5 == 2 ? button_font : (c->value == 1 ? gControlFontB : gControlFontA);
            ClipRect r = {c->x + 5, c->y + 6, c->x + c->w - 6, c->y + c->h - 6};
            // Pressed, the caption's rectangle moves 2 pixels right and down, from an inset of 5,
            // 6 to one of 7, 8.
            if (c->aux5 == 1 && c->value == 1)
                r = {c->x + 7, c->y + 8, c->x + c->w - 4, c->y + c->h - 4};
            if (font && c->aux4 >= 0 && c->aux4 < 511 && MessageText[c->aux4])
                draw_text_in_rect(-1, MessageText[c->aux4], font, gScreenBuffer, &r, 1);
        }
        break;
    case 1:
        if (c->aux3)
            PutSprite(c->value, reinterpret_cast<SpriteDesc *>(c->aux3), gScreenBuffer, c->x, c->y,
                      nullptr, __FILE__, __LINE__);
        break;
    case 2: {
        draw_control_background(c);
        // The row height is at least 1, since it divides the box height below.
        int row_h = c->aux3 > 0 ? (int)c->aux3 : 1;
        UiControl *bar = reinterpret_cast<UiControl *>(c->aux4);
        int first = bar ? bar->value : 0;
        // Counts whole rows only: a height of 105 with rows of 20 shows 5, and the last 5 pixels
        // stay background.
        int rows = c->h / row_h;
        ListItemDrawer drawer = reinterpret_cast<ListItemDrawer>(c->aux1);
        for (int i = first; i < c->max && i < first + rows; i++) {
            ClipRect r = {c->x, c->y + (i - first) * row_h, c->x + c->w - 1,
                          c->y + (i - first) * row_h + row_h - 1};
            FontRecord *font = button_font;
            // The chosen row is filled before its drawer runs, so the text lands on top of the
            // fill.
            if (i == c->value) {
                fill_rect_clipped(gScreenBuffer, r.left, r.top, r.right, r.bottom, 0, nullptr);
                font = gListFont;
            }
            if (drawer)
                drawer(c, &r, font, i);
        }
        break;
    }
    case 3:
        draw_control_background(c);
        break;
    default:
        break;
    }
}

void draw_ui_controls(UiControl *list)
{
    for (UiControl *c = list; c; c = c->next)
        draw_one(c);
}

void redraw_ui_control(UiControl *control)
{
    draw_one(control);
    // One pixel more each way, to cover the inclusive far edges.
    blit_screen_rect(control->x, control->y, control->w + 1, control->h + 1, control->x, control->y);
}

UiControl *find_ui_control(UiControl *list, int id)
{
    for (UiControl *c = list; c; c = c->next)
        if (c->id == id)
            return c;
    return nullptr;
}

int set_ui_control_value(UiControl *control, int value)
{
    // Returns 1 only for a real change, which the list box press relies on; a null control or an
    // equal value neither redraws nor reports.
    if (!control || control->value == value)
        return 0;
    control->value = value;
    redraw_ui_control(control);
    return 1;
}

int set_ui_control_enabled(UiControl *control, int flag)
{
    if (!control || control->enabled == flag)
        return 0;
    control->enabled = flag;
    redraw_ui_control(control);
    return 1;
}

UiControl *free_ui_controls(UiControl *list)
{
    while (list) {
        // The link is read before the node is freed.
        UiControl *next = list->next;
        if (pressed_control == list)
            pressed_control = nullptr;
        free(list);
        list = next;
    }
    return nullptr;
}

void set_list_box_count(UiControl *list_box, int count)
{
    if (!list_box)
        return;
    list_box->max = count;
    UiControl *bar = reinterpret_cast<UiControl *>(list_box->aux4);
    int row_h = list_box->aux3 > 0 ? (int)list_box->aux3 : 1;
    if (bar) {
        // The bar's maximum is the highest first row that still fills the box: 30 items with 5
        // visible give 25, and a list shorter than the box gives 0.
        int m = count - list_box->h / row_h;
        bar->max = m < 0 ? 0 : m;
    }
}

void blit_rect_to_window(int left, int top, int right, int bottom)
{
    // The edges are inclusive, so 10 to 19 is 10 pixels wide.
    blit_screen_rect(left, top, right - left + 1, bottom - top + 1, left, top);
}

// ---- Click areas -------------------------------------------------------
struct StandInClickArea {
    // Both x values come before the y values here, unlike the parameters of add_mouse_click_area,
    // which reorders them when it fills an entry.
    int16_t x1, x2, y1, y2, id;
    HWND window;
};
static StandInClickArea click_areas[150];
static int num_click_areas;

int add_mouse_click_area(int id, int x1, int y1, int x2, int y2, int, int, HWND window)
{
    if (num_click_areas >= 150)
        return -1;
    click_areas[num_click_areas++] = {(int16_t)x1, (int16_t)x2, (int16_t)y1, (int16_t)y2, (int16_t)id, window};
    // Returns the new count, one more than the entry's index; a full table returns -1.
    return num_click_areas;
}

int add_mouse_msgbar_area(HWND, int, int, int, int, int) { return 0; }
int add_mouse_cursor_area(HWND, int, int, int, int, int) { return 0; }

void clear_mouse_click_areas()
{
    num_click_areas = 0;
}

int find_mouse_click_area(int x, int y, HWND window, int *index)
{
    for (int i = 0; i < num_click_areas; i++) {
        const StandInClickArea &a = click_areas[i];
        // The window must match exactly, null included, and the earliest entry added wins where
        // areas overlap.
        if (a.window == window && x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) {
            if (index)
                *index = i;
            return a.id;
        }
    }
    if (index)
        *index = -1;
    return 0;
}

LRESULT mouse_window_hook(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCHITTEST)
        return DefWindowProcA(window, message, wparam, lparam);
    return 0;
}

uint8_t *load_cursor_sheet()
{
    // Loaded once and then shared. A failed load leaves the pointer null, so the next call tries
    // again.
    if (gCursorSheet)
        return gCursorSheet;
    char *path = find_data_file("mouse01.lbm", FT_PICS, 8);
    if (!path)
        return nullptr;
    uint8_t *sheet = static_cast<uint8_t *>(calloc(640 * 480, 1));
    if (sheet && load_lbm(path, sheet, nullptr) == 0)
        gCursorSheet = sheet;
    else
        free(sheet);
    free(path);
    return gCursorSheet;
}
