/*
 * Runs the game's own buttons, list boxes, scroll bars and hot spots, which are linked lists of
 * UiControl records drawn into gScreenBuffer. Mouse messages enter through ui_controls_mouse and
 * timer ticks through ui_controls_tick; route_message picks the control, and the
 * gUiControlHandlers row for its type does the rest. Handlers change a control's value, which
 * redraws it, and report a click or selection by posting UM_CONTROL_PRESSED to the window. The
 * pressed and hovered controls are globals shared by all lists, so freeing a control must also
 * clear them. The aux fields mean something different for each control type.
 */
#include "shell/ui_controls.h"

#include <cstdlib>
#include <cstring>

#include <mmsystem.h>

#include "shell/waits.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/surfaces.h"
#include "shell/window_helpers.h"

// The control that took the last button press. While it is set it receives the moves, ticks and
// the release, wherever the pointer is.
UiControl *gPressedControl;
UiControl *gHoveredControl;
// Window and list of the last press, kept so that ticks, which carry no window of their own, can
// be routed. They stay set after the release.
HWND gCaptureWindow;
UiControl *gCaptureControls;
// The scroll bar part under the pointer at the press; the bar's aux3 holds the part active right
// now, which can drop to 0 and come back during one hold.
int gScrollPressedPart;
// Set by each blit to the screen and cleared once the mouse cursor has been updated, so several
// redraws in one message cost a single cursor update.
int gControlsRedrawn;

static DWORD now_ms()
{
    return gTickHook ? gTickHook() : timeGetTime();
}

static void post_pressed(HWND window, UiControl *c)
{
    // The message is queued, not sent: the window handles it after the handler has returned, and
    // the control must still exist then because lparam points to it.
    PostMessageA(window, UM_CONTROL_PRESSED, (WPARAM)c->aux2, (LPARAM)c);
}

static const char *control_caption(intptr_t index)
{
    // An index outside the table or an empty slot yields an empty caption, so the drawing code
    // never gets a null text.
    if (index < 0 || index >= NUM_MESSAGE_TEXTS || !MessageText[index])
        return "";
    return MessageText[index];
}

// ---- Hit tests ------------------------------------------------------------

int control_rect_hit(UiControl *c, int px, int py)
{
    // Both far edges count as inside, so the area is w + 1 by h + 1 pixels; redraw_ui_control
    // blits the same size.
    return c->x <= px && px <= c->x + c->w && c->y <= py && py <= c->y + c->h;
}

// Uses sprite 3 of the control's table as a mask: a point hits only where that sprite has a
// non-zero pixel, so transparent corners don't react.
int shaped_button_hit(UiControl *c, int px, int py)
{
    if (!control_rect_hit(c, px, py))
        return 0;
    const SpriteDesc *sprites = reinterpret_cast<const SpriteDesc *>(c->aux3);
    if (!sprites || !sprites[3].pixels)
        return 0;
    int dx = px - c->x, dy = py - c->y;
    // The rectangle test lets through dx == w, and the sprite may be smaller than the control, so
    // the offset is checked again before the pixels are read.
    if (dx >= sprites[3].w || dy >= sprites[3].h)
        return 0;
    // Sprite rows lie 640 bytes apart whatever the sprite's width.
    return sprites[3].pixels[dy * 640 + dx] != 0;
}

// Treats the background as a 640 by 480 map of area numbers: the control is hit where the byte
// equals the low byte of aux3. Its x, y, w and h play no part, so an area can have any outline.
int hot_spot_hit(UiControl *c, int px, int py)
{
    if (!c->background || px < 0 || py < 0 || px >= 640 || py >= 480)
        return 0;
    return c->background[py * 640 + px] == (uint8_t)c->aux3;
}

// ---- Drawing ----------------------------------------------------------------

static const ClipRect kScreenClip = {0, 0, 640, 480};

static void draw_control_background(UiControl *c)
{
    if (c->background && gScreenBuffer)
        copy_rect_clipped(gScreenBuffer, c->x, c->y, 640, c->background, c->x, c->y, c->w, c->h,
                          640, &kScreenClip);
}

static void put_control_sprite(UiControl *c, const SpriteDesc *table, int index, int x, int y)
{
    if (table && gScreenBuffer)
        PutSprite(index, table, gScreenBuffer, x, y, &gDefaultClipRect, __FILE_NAME__, __LINE__);
    (void)c;
}

static void draw_button(UiControl *c)
{
    // A disabled button is erased by restoring the background under it.
    if (!c->enabled) {
        draw_control_background(c);
        return;
    }
    put_control_sprite(c, reinterpret_cast<const SpriteDesc *>(c->aux3), c->value, c->x, c->y);
    ClipRect r;
    const FontRecord *font;
    // When pressed, the caption rectangle moves 2 pixels right and down (7, 8 instead of 5, 6)
    // with its size unchanged, so the text follows the button. An aux5 other than 1 or 2 means a
    // button without caption.
    if (c->aux5 == 1 && c->value == 1) {
        r = {c->x + 7, c->y + 8, c->x + c->w - 4, c->y + c->h - 4};
        font = gControlFontB;
    } else if (c->aux5 == 1) {
        r = {c->x + 5, c->y + 6, c->x + c->w - 6, c->y + c->h - 6};
        font = gControlFontA;
    } else if (c->aux5 == 2) {
        r = {c->x + 5, c->y + 6, c->x + c->w - 6, c->y + c->h - 6};
        font = button_font;
    } else {
        return;
    }
    if (font && gScreenBuffer)
        draw_text_in_rect(-1, control_caption(c->aux4), font, gScreenBuffer, &r, 1);
}

static void draw_shaped_button(UiControl *c)
{
    put_control_sprite(c, reinterpret_cast<const SpriteDesc *>(c->aux3), c->value, c->x, c->y);
}

// Never returns less than 1, because the callers divide by it.
static int list_row_height(const UiControl *list)
{
    return list->aux3 > 0 ? (int)list->aux3 : 1;
}

// Draws the rows from the linked bar's value on, or from 0 without a bar. Only whole rows are
// shown: a height of 100 with rows of 12 gives 8. The text itself comes from the callback in aux1.
static void draw_list_box(UiControl *c)
{
    draw_control_background(c);
    UiControl *bar = reinterpret_cast<UiControl *>(c->aux4);
    int first = bar ? bar->value : 0;
    int p = list_row_height(c);
    int visible = c->h / p;
    ListItemDrawer drawer = reinterpret_cast<ListItemDrawer>(c->aux1);
    for (int i = first; i < c->max && i < first + visible; i++) {
        ClipRect row = {c->x, c->y + (i - first) * p, c->x + c->w - 1, c->y + (i - first) * p + p - 1};
        FontRecord *font = button_font;
        // The selected row gets a fill of colour 0 and another font; the fill has to come before
        // the callback draws its text.
        if (i == c->value) {
            if (gScreenBuffer)
                fill_rect_clipped(gScreenBuffer, row.left, row.top, row.right, row.bottom, 0,
                                  &gDefaultClipRect);
            font = gListFont;
        }
        if (drawer)
            drawer(c, &row, font, i);
    }
}

// Bar geometry of the normal style: position along the bar and length.
static void bar_axis(const UiControl *b, int px, int py, int *p, int *len, int *thick)
{
    bool horizontal = b->h < b->w;
    *p = horizontal ? px - b->x : py - b->y;
    *len = horizontal ? b->w : b->h;
    *thick = horizontal ? b->h : b->w;
}

// Offset of the thumb from the start of the bar. For the normal style, a bar 200 long with range 0
// to 10 and value 5 gives 11 + 5 * 167 / 10 = 94.
int scroll_bar_thumb_start(UiControl *b)
{
    int range = b->max - b->min;
    // An empty range would divide by zero below.
    if (range == 0)
        return 0;
    if (b->aux5 == 1)
        return b->w + (b->value - b->min) * (b->h - 2 * b->w - 4) / range - 4;
    int p, len, thick;
    bar_axis(b, b->x, b->y, &p, &len, &thick);
    // A bar of 33 pixels or less has no room to move its thumb.
    int span = len - 33 > 0 ? len - 33 : 0;
    return 11 + (b->value - b->min) * span / range;
}

// Splits the bar along its length into arrow, page area, thumb, page area and arrow, each arrow
// being as long as the bar is thick. On a bar 16 by 200 with the thumb at 94, offsets 94 to 110
// are the thumb, and 16 to 93 page up.
int scroll_bar_part_at(UiControl *b, int px, int py)
{
    if (!control_rect_hit(b, px, py))
        return SB_PART_NONE;
    int p, len, thick;
    if (b->aux5 == 1) {
        p = py - b->y;
        len = b->h;
        thick = b->w;
    } else {
        bar_axis(b, px, py, &p, &len, &thick);
    }
    if (p < thick)
        return SB_PART_UP;
    if (p > len - thick)
        return SB_PART_DOWN;
    // With nothing to scroll only the arrows answer; the test must stay after theirs.
    if (b->max - b->min == 0)
        return SB_PART_NONE;
    int s = scroll_bar_thumb_start(b);
    int e = b->aux5 == 1 ? 12 : thick;
    if (p < s)
        return SB_PART_PAGE_UP;
    if (p > s + e)
        return SB_PART_PAGE_DOWN;
    return SB_PART_THUMB;
}

// Turns a pointer position into a value, with the pointer at the middle of the thumb; adding span
// / 2 rounds to the nearest. For length 200 and range 0 to 10, offset 102 gives (86 * 10 + 83) /
// 167 = 5. The result can lie outside the range, so the caller clamps it.
int scroll_bar_thumb_value(UiControl *b, int px, int py)
{
    int p, len, thick;
    bar_axis(b, px, py, &p, &len, &thick);
    int range = b->max - b->min;
    int span = len - 33;
    // No room to move the thumb: the half of the bar under the pointer picks the minimum or
    // maximum, and the division is avoided.
    if (span <= 0)
        return p > len / 2 ? b->max : b->min;
    return b->min + ((p - 16) * range + span / 2) / span;
}

static void draw_scroll_bar(UiControl *c)
{
    const SpriteDesc *sprites = reinterpret_cast<const SpriteDesc *>(c->aux1);
    // Restoring the background first wipes the old thumb and arrow highlight, so an arrow needs a
    // sprite only while it is pressed.
    if (c->aux5 != 1)
        draw_control_background(c);
    // A bar wider than it is high gets neither thumb nor arrow sprites.
    if (c->h < c->w)
        return;
    int range = c->max - c->min;
    if (c->aux5 != 1) {
        if (c->aux3 == SB_PART_UP)
            put_control_sprite(c, sprites, 1, c->x, c->y);
        else if (c->aux3 == SB_PART_DOWN)
            put_control_sprite(c, sprites, 4, c->x, c->y + c->h - 11);
        if (range != 0)
            put_control_sprite(c, sprites, 2, c->x, c->y + scroll_bar_thumb_start(c));
    } else if (range != 0) {
        put_control_sprite(c, sprites, 18, c->x,
                           c->y + c->w + (c->value - c->min) * (c->h - 2 * c->w - 4) / range);
    }
}

// ---- Message handlers -------------------------------------------------------

static void push_button_message(UiControl *c, HWND window, UINT message, int x, int y)
{
    int inside = control_rect_hit(c, x, y);
    if (message == WM_MOUSEMOVE) {
        set_ui_control_value(c, inside ? 1 : 0);
    } else if (message == WM_LBUTTONDOWN) {
        set_ui_control_value(c, 1);
    } else if (message == WM_LBUTTONUP) {
        if (inside) {
            post_pressed(window, c);
            // A non-zero aux1 keeps the button down after the click, until other code resets its
            // value.
            if (!c->aux1)
                set_ui_control_value(c, 0);
        } else {
            set_ui_control_value(c, 0);
        }
    }
}

// Unlike the push button, this one posts at the press and again on ticks while held. The pointer
// position affects only how it is drawn, not the repeat.
static void repeat_button_message(UiControl *c, HWND window, UINT message, int x, int y)
{
    int inside = control_rect_hit(c, x, y);
    if (message == WM_LBUTTONDOWN) {
        set_ui_control_value(c, 1);
        post_pressed(window, c);
    } else if (message == UM_CONTROL_TICK || message == WM_MOUSEMOVE) {
        if (message == UM_CONTROL_TICK) {
            DWORD now = now_ms();
            // Repeats at most once per 32 ms. The unsigned difference stays right when the
            // millisecond counter wraps to 0.
            if (now - c->last_tick > 31) {
                c->last_tick = now;
                post_pressed(window, c);
            }
        }
        set_ui_control_value(c, inside ? 1 : 0);
    } else if (message == WM_LBUTTONUP) {
        set_ui_control_value(c, inside && c->aux1 ? 1 : 0);
    }
}

// Shared by shaped buttons and hot spots. Value 0 is idle, 1 hovered and 2 pressed; hot spots also
// switch the message bar text and the cursor shape.
static void hover_message(UiControl *c, HWND window, UINT message, int x, int y)
{
    int hit = gUiControlHandlers[c->type].hit(c, x, y);
    bool hot_spot = c->type == UI_HOT_SPOT;
    if (message == UM_CONTROL_ENTER) {
        if (c->value == 0) {
            set_ui_control_value(c, 1);
            if (hot_spot) {
                draw_message_bar_text(hwndMessage, control_caption(c->aux5));
                gScreenCursorShape = c->hover_shape;
                if (hwndMessage)
                    repaint_window_from_buffer(hwndMessage);
            }
        }
    } else if (message == UM_CONTROL_LEAVE) {
        // Acts only on a hovered control: one left at 2 by a click keeps that value when the
        // pointer goes away.
        if (c->value == 1) {
            set_ui_control_value(c, 0);
            if (hot_spot) {
                clear_message_bar(hwndMessage);
                gScreenCursorShape = c->normal_shape;
                if (hwndMessage)
                    repaint_window_from_buffer(hwndMessage);
            }
        }
    } else if (message == WM_LBUTTONDOWN) {
        // Remembers the value before the press, so that dragging off the control shows it again
        // while the button is still held.
        c->aux4 = c->value;
        set_ui_control_value(c, 2);
    } else if (message == WM_MOUSEMOVE) {
        set_ui_control_value(c, hit ? 2 : (int)c->aux4);
    } else if (message == WM_LBUTTONUP) {
        if (hit) {
            set_ui_control_value(c, 2);
            post_pressed(window, c);
        } else {
            set_ui_control_value(c, 0);
        }
    }
}

// Moves the list by one row through its bar. The bar's last_tick limits the speed, so fast mouse
// moves don't make the list race.
static void scroll_list_box(UiControl *list, int step)
{
    UiControl *bar = reinterpret_cast<UiControl *>(list->aux4);
    if (!bar)
        return;
    DWORD now = now_ms();
    if (now - bar->last_tick <= 31)
        return;
    bar->last_tick = now;
    // The rows depend on the bar's value, so the list is redrawn only when that changed.
    if (set_ui_control_value(bar, bar->value + step))
        redraw_ui_control(list);
}

static void list_box_message(UiControl *c, HWND window, UINT message, int, int y)
{
    if (message != WM_LBUTTONDOWN && message != WM_MOUSEMOVE && message != UM_CONTROL_TICK)
        return;
    UiControl *bar = reinterpret_cast<UiControl *>(c->aux4);
    int first = bar ? bar->value : 0;
    int p = list_row_height(c);
    int visible = c->h / p;
    // Row under the pointer, counted from the first item: with rows of 10 and 3 scrolled off, a
    // pointer 5 above the box gives (-5 + 30) / 10 = 2, the row just above the view.
    int r = (y - c->y + first * p) / p;
    if (r < 0)
        r = 0;
    if (r >= c->max)
        r = c->max - 1;
    // Reached with -1 when the list is empty, as the upper limit is then below zero.
    if (r < 0)
        return;
    // Dragging past an edge scrolls towards the pointer. Since r is an existing item, one step
    // can't push the bar below 0 or past its last position.
    if (r < first)
        scroll_list_box(c, -1);
    else if (r >= first + visible)
        scroll_list_box(c, 1);
    // Posts only when the selection changes, so holding the button still sends nothing more.
    if (set_ui_control_value(c, r))
        post_pressed(window, c);
}

// The press only notes the part and shows it; the value moves on the moves and ticks that follow.
// Releasing clears both records of the part.
static void scroll_bar_message(UiControl *c, HWND, UINT message, int x, int y)
{
    if (message == WM_LBUTTONDOWN) {
        int part = scroll_bar_part_at(c, x, y);
        gScrollPressedPart = part;
        c->aux3 = part;
        if (part != 0)
            redraw_ui_control(c);
    } else if (message == WM_LBUTTONUP) {
        if (c->aux3 != 0) {
            c->aux3 = 0;
            redraw_ui_control(c);
        }
        gScrollPressedPart = 0;
    } else if (message == WM_MOUSEMOVE || message == UM_CONTROL_TICK) {
        // Bars with aux5 1 step at most once per 201 ms, the others once per 32 ms.
        DWORD interval = c->aux5 == 1 ? 200 : 31;
        DWORD now = now_ms();
        if (now - c->last_tick <= interval)
            return;
        c->last_tick = now;
        int old_value = c->value;
        intptr_t old_part = c->aux3;
        // A grabbed thumb stays grabbed even if the pointer slips off the bar. Any other part
        // works only while the pointer is on the part first pressed, so paging stops once the
        // thumb arrives under the pointer.
        if (c->aux3 != SB_PART_THUMB) {
            c->aux3 = scroll_bar_part_at(c, x, y);
            if (c->aux3 != 0 && c->aux3 != gScrollPressedPart)
                c->aux3 = 0;
        }
        int step = 0;
        switch (c->aux3) {
        case SB_PART_UP: step = -1; break;
        case SB_PART_DOWN: step = 1; break;
        case SB_PART_PAGE_UP: step = -c->aux2; break;
        case SB_PART_PAGE_DOWN: step = c->aux2; break;
        // Expressed as a difference so that the shared addition and clamping below serve the thumb
        // too.
        case SB_PART_THUMB: step = scroll_bar_thumb_value(c, x, y) - old_value; break;
        default: step = 0; break;
        }
        int v = old_value + step;
        v = v < c->min ? c->min : (v < c->max ? v : c->max);
        // A change of part alone still needs a redraw, to show or remove the arrow highlight. That
        // is why the value is set directly here, not through set_ui_control_value.
        if (v == old_value && c->aux3 == old_part)
            return;
        c->value = v;
        redraw_ui_control(c);
        if (gControlsRedrawn) {
            update_mouse_cursor(nullptr, gScreenBuffer);
            gControlsRedrawn = 0;
        }
        // The linked list takes its first row from this bar, so it is redrawn after the new value
        // is stored.
        if (UiControl *list = reinterpret_cast<UiControl *>(c->aux4))
            redraw_ui_control(list);
    }
}

// Indexed by a control's type, so the row order must match the type constants. Each row holds
// message, draw, hit and free; draw may be null, as for hot spots, and callers test for that.
const UiControlHandlers gUiControlHandlers[NUM_UI_CONTROL_TYPES] = {
    {push_button_message, draw_button, control_rect_hit, free_ui_control},
    {hover_message, draw_shaped_button, shaped_button_hit, free_ui_control},
    {list_box_message, draw_list_box, control_rect_hit, free_ui_control},
    {scroll_bar_message, draw_scroll_bar, control_rect_hit, free_ui_control},
    {hover_message, nullptr, hot_spot_hit, free_ui_control},
    {repeat_button_message, draw_button, control_rect_hit, free_ui_control},
};

// ---- Routing ----------------------------------------------------------------

static UiControl *first_hit(UiControl *list, int x, int y)
{
    // Where controls overlap, the one earlier in the list wins.
    for (UiControl *c = list; c; c = c->next)
        if (gUiControlHandlers[c->type].hit(c, x, y))
            return c;
    return nullptr;
}

// Returns 1 when a control was hit or held.
static int route_message(UiControl *list, HWND window, UINT message, int x, int y)
{
    int took = 0;
    if (message == WM_LBUTTONDOWN) {
        if (UiControl *c = first_hit(list, x, y)) {
            gPressedControl = c;
            gUiControlHandlers[c->type].message(c, window, message, x, y);
            took = 1;
        }
    } else if (message == WM_LBUTTONUP) {
        // The release goes to the pressed control without a hit test; its handler decides whether
        // the pointer is still inside.
        if (UiControl *c = gPressedControl) {
            gUiControlHandlers[c->type].message(c, window, message, x, y);
            gPressedControl = nullptr;
            took = 1;
        }
    } else if ((message == WM_MOUSEMOVE || message == UM_CONTROL_TICK) && gPressedControl) {
        UiControl *c = gPressedControl;
        gUiControlHandlers[c->type].message(c, window, message, x, y);
        took = 1;
    } else if (message == WM_MOUSEMOVE) {
        UiControl *c = first_hit(list, x, y);
        took = c != nullptr;
        if (c != gHoveredControl) {
            // Leave comes before enter because hot spots share the message bar and cursor shape:
            // the other way round, the old one would wipe what the new one just set.
            if (UiControl *old = gHoveredControl)
                gUiControlHandlers[old->type].message(old, window, UM_CONTROL_LEAVE, 0, 0);
            if (c)
                gUiControlHandlers[c->type].message(c, window, UM_CONTROL_ENTER, x, y);
            gHoveredControl = c;
        }
    }
    if (gControlsRedrawn) {
        update_mouse_cursor(nullptr, gScreenBuffer);
        gControlsRedrawn = 0;
    }
    return took;
}

LRESULT ui_controls_mouse(UiControl *list, HWND window, UINT message, WPARAM wparam,
                          LPARAM lparam)
{
    int x = (int)(uint16_t)LOWORD(lparam), y = (int)(uint16_t)HIWORD(lparam);
    switch (message) {
    case WM_NCHITTEST:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_MOUSEMOVE: {
        // Routing comes first, so a cursor shape chosen by a hot spot is already set when the
        // mouse hook runs.
        int took = route_message(list, window, message, x, y);
        mouse_window_hook(window, message, wparam, lparam);
        return took;
    }
    case WM_LBUTTONDOWN:
        // Capture makes Windows deliver the release to this window even when the pointer has left
        // it; otherwise the control would stay pressed.
        SetCapture(window);
        gCaptureWindow = window;
        gCaptureControls = list;
        return route_message(list, window, message, x, y);
    case WM_LBUTTONUP: {
        int took = route_message(list, window, message, x, y);
        ReleaseCapture();
        return took;
    }
    case UM_CONTROL_TICK:
        return route_message(list, window, message, x, y);
    default:
        return 0;
    }
}

// Keeps held controls repeating while the mouse is still, using the last known pointer position.
void ui_controls_tick()
{
    route_message(gCaptureControls, gCaptureWindow, UM_CONTROL_TICK, gLastMouseX, gLastMouseY);
}

// Draws into the screen buffer only; showing the result is left to the caller.
void draw_ui_controls(UiControl *list)
{
    for (UiControl *c = list; c; c = c->next)
        if (gUiControlHandlers[c->type].draw)
            gUiControlHandlers[c->type].draw(c);
}

void redraw_ui_control(UiControl *c)
{
    if (gUiControlHandlers[c->type].draw)
        gUiControlHandlers[c->type].draw(c);
    blit_screen_rect(c->x, c->y, c->w + 1, c->h + 1, c->x, c->y);
    gControlsRedrawn = 1;
}

void blit_rect_to_window(const RECT *r)
{
    // The right and bottom edges count as part of the rectangle, unlike the usual Windows RECT: 10
    // to 19 is 10 pixels wide.
    blit_screen_rect(r->left, r->top, r->right - r->left + 1, r->bottom - r->top + 1, r->left,
                     r->top);
    gControlsRedrawn = 1;
}

UiControl *find_ui_control(UiControl *list, int id)
{
    for (UiControl *c = list; c; c = c->next)
        if (c->id == id)
            return c;
    return nullptr;
}

// Returns 1 only on a change, which callers use to decide on further redraws or messages. The
// value is not checked against min and max.
int set_ui_control_value(UiControl *c, int value)
{
    if (c->value == value)
        return 0;
    c->value = value;
    redraw_ui_control(c);
    return 1;
}

int set_ui_control_enabled(UiControl *c, int flag)
{
    if (c->enabled == flag)
        return 0;
    c->enabled = flag;
    redraw_ui_control(c);
    return 1;
}

// Sets the bar's maximum to the first row that still fills the box: 20 items with 8 visible give
// 12, and a list that fits gives 0. Current values stay as they are and nothing is redrawn.
void set_list_box_count(UiControl *list, int count)
{
    list->max = count;
    if (UiControl *bar = reinterpret_cast<UiControl *>(list->aux4)) {
        int m = count - list->h / list_row_height(list);
        bar->max = m < 0 ? 0 : m;
    }
}

// Clears the globals that point to this control before freeing it, so that a later move or tick
// doesn't follow a dead pointer. The record must come from malloc; whatever its aux fields point
// to is not freed.
void free_ui_control(UiControl *c)
{
    if (gHoveredControl == c)
        gHoveredControl = nullptr;
    if (gPressedControl == c)
        gPressedControl = nullptr;
    if (gCaptureControls == c)
        gCaptureControls = nullptr;
    std::free(c);
}

UiControl *free_ui_controls(UiControl *list)
{
    while (list) {
        // The link has to be read before the record is freed. The null result lets a caller clear
        // its list pointer in the same statement.
        UiControl *next = list->next;
        gUiControlHandlers[list->type].free(list);
        list = next;
    }
    return nullptr;
}

// ---- UI system start and end --------------------------------------------------

static uint8_t *s_window_buffer[2];
static int s_window_buffer_in_use[2];
static int s_font_width, s_font_height;
static int s_ui_ready;

int window_size(int x1, int y1, int x2, int y2)
{
    not_implemented_message("window_size, File=%s, Line=%d", __FILE_NAME__, __LINE__);
    // Both corners are included: 0, 0, 200, 200 gives 201 * 201 = 40401.
    return (y2 - y1 + 1) * (x2 - x1 + 1);
}

void set_font_size(int font_width, int font_height)
{
    not_implemented_message("set_font_size, File=%s, Line=%d", __FILE_NAME__, __LINE__);
    KAZ_ASSERT(font_width > 0 && font_width < 50);
    KAZ_ASSERT(font_height > 0 && font_height < 50);
    s_font_width = font_width;
    s_font_height = font_height;
}

void initialize_ui_system(int font_width, int font_height)
{
    not_implemented_message("initialize_ui_system, File=%s, Line=%d", __FILE_NAME__, __LINE__);
    for (int i = 0; i < 2; i++) {
        long size = window_size(0, 0, 200, 200);
        KAZ_ASSERT(size > 0 && size < 200000L);
        // Releases the buffer of an earlier start, so a repeated call doesn't leak; on the first
        // call the pointer is null and free does nothing.
        std::free(s_window_buffer[i]);
        s_window_buffer[i] = static_cast<uint8_t *>(std::malloc(size));
        if (!s_window_buffer[i]) {
            fatal_error(-2, "initialize_ui_system: out of memory", __FILE_NAME__, __LINE__);
            return;
        }
        s_window_buffer_in_use[i] = 0;
    }
    set_font_size(font_width, font_height);
    s_ui_ready = 1;
}

void shutdown_windows()
{
    not_implemented_message("shutdown_windows, File=%s, Line=%d", __FILE_NAME__, __LINE__);
    if (!s_ui_ready)
        return;
    for (int i = 0; i < 2; i++) {
        std::free(s_window_buffer[i]);
        // Cleared because initialize_ui_system frees these pointers again on the next start.
        s_window_buffer[i] = nullptr;
        s_window_buffer_in_use[i] = 0;
    }
    s_ui_ready = 0;
}
