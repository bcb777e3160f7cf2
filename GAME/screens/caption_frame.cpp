// The narrow caption of the overview windows: a thin strip with the title,
// a system-menu box at its start and the minimize and maximize boxes at its
// end, instead of the system's caption.
#include <windows.h>

#include "screens/overview_windows.h"

// Draws and runs a thin caption in the non-client area of windows that carry one of two style
// bits, horizontal or vertical. The window procedure keeps the strip's thickness and a menu flag
// as window properties from WM_NCCREATE to WM_NCDESTROY. The strip and its boxes are computed
// afresh from that thickness and the style, so painting, hit testing and press tracking agree on
// the same rectangles. WM_NCCALCSIZE takes the strip from the client area, WM_NCHITTEST names the
// part under the pointer, and WM_NCLBUTTONDOWN acts on that name.
static const DWORD kHorizontalCaption = 0x4000;
static const DWORD kVerticalCaption = 0x8000;

// The number is stored directly in the property's handle value. Without the property GetPropA
// gives null, so the size reads as 0 before WM_NCCREATE and after WM_NCDESTROY.
static int caption_size(HWND window)
{
    return int(reinterpret_cast<intptr_t>(GetPropA(window, "ibSize")));
}

static DWORD style_of(HWND window)
{
    return GetWindowLongA(window, GWL_STYLE);
}

static bool has_narrow_caption(HWND window)
{
    return (style_of(window) & (kHorizontalCaption | kVerticalCaption)) != 0;
}

static bool vertical(HWND window)
{
    return (style_of(window) & kVerticalCaption) != 0;
}

// A stored 0 and a missing property both read as null, so either one means closed.
static bool menu_open(HWND window)
{
    return GetPropA(window, "ibFlag") != nullptr;
}

static void set_menu_open(HWND window, bool open)
{
    SetPropA(window, "ibFlag", reinterpret_cast<HANDLE>(intptr_t(open ? 1 : 0)));
}

// The frame's thickness by the kind of frame the style asks for.
static SIZE frame_size(HWND window)
{
    // The tests run from the thickest frame down, and the first match wins: a style with both
    // WS_DLGFRAME and WS_BORDER gets the dialog frame's size.
    DWORD style = style_of(window);
    if (style & WS_THICKFRAME)
        return SIZE{GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)};
    if (style & WS_DLGFRAME)
        return SIZE{GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME),
                    GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYDLGFRAME)};
    if (style & WS_BORDER)
        return SIZE{GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER)};
    return SIZE{0, 0};
}

// The caption strip in window coordinates (0, 0 the window's corner).
static RECT caption_strip(HWND window)
{
    // The strip lies inside the frame and is cut to the caption's thickness. For a 300 by 200
    // window with a frame of 4 and a size of 12 it is (4, 4) to (296, 16), or (4, 4) to (16, 196)
    // when vertical.
    RECT w;
    GetWindowRect(window, &w);
    SIZE f = frame_size(window);
    RECT r = {f.cx, f.cy, w.right - w.left - f.cx, w.bottom - w.top - f.cy};
    int size = caption_size(window);
    if (vertical(window))
        r.right = r.left + size;
    else
        r.bottom = r.top + size;
    return r;
}

// The n-th square of the strip from its start (n >= 0) or from its end
// (n < 0: -1 the last), one pixel smaller in each direction.
static RECT strip_square(HWND window, int n)
{
    // Squares follow each other at steps of the full size, so the pixel taken off leaves a gap
    // between neighbours. On a horizontal strip from 4 to 296 with size 12, square 0 spans 4 to
    // 15, square -1 284 to 295 and square -2 272 to 283.
    RECT s = caption_strip(window);
    int size = caption_size(window);
    if (vertical(window)) {
        int top = n >= 0 ? s.top + n * size : s.bottom + n * size;
        return RECT{s.left, top, s.left + size - 1, top + size - 1};
    }
    int left = n >= 0 ? s.left + n * size : s.right + n * size;
    return RECT{left, s.top, left + size - 1, s.top + size - 1};
}

static bool has_system_box(HWND window) { return (style_of(window) & WS_SYSMENU) != 0; }
static bool has_min_box(HWND window) { return (style_of(window) & WS_MINIMIZEBOX) != 0; }
static bool has_max_box(HWND window) { return (style_of(window) & WS_MAXIMIZEBOX) != 0; }

static RECT system_box(HWND window) { return strip_square(window, 0); }
static RECT max_box(HWND window) { return strip_square(window, -1); }
// The minimize box takes the last square unless a maximize box holds it, and then moves one square
// inward.
static RECT min_box(HWND window) { return strip_square(window, has_max_box(window) ? -2 : -1); }

static HBRUSH solid(COLORREF c)
{
    return CreateSolidBrush(c);
}

static void fill(HDC dc, const RECT &r, COLORREF c)
{
    HBRUSH b = solid(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

static const COLORREF kLightGrey = RGB(0xC0, 0xC0, 0xC0);
static const COLORREF kDarkGrey = RGB(0x80, 0x80, 0x80);

static void draw_system_box(HWND window, HDC dc)
{
    RECT b = system_box(window);
    fill(dc, b, GetNearestColor(dc, kLightGrey));
    int size = caption_size(window);
    // A strip of 4 pixels or less has no room for the bar and shows just the grey square.
    if (size > 4) {
        int mid = (b.top + b.bottom) / 2;
        int inset = size / 4 > 1 ? size / 4 : 1;
        // The shadow lies one pixel right of and below the bar and must be drawn first, since the
        // bar then covers all but its edge. The bar is three rows high, so its black frame leaves
        // one white row in the middle.
        RECT shadow = {b.left + inset + 1, mid, b.right - inset + 1, mid + 3};
        fill(dc, shadow, kDarkGrey);
        RECT bar = {b.left + inset, mid - 1, b.right - inset, mid + 2};
        fill(dc, bar, RGB(255, 255, 255));
        FrameRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    // Inverting comes last so that it turns the finished box, bar included.
    if (menu_open(window))
        InvertRect(dc, &b);
}

// A triangle in the box: up (1) or down (-1), in the given half (0 whole,
// 1 upper, 2 lower).
static void draw_triangle(HDC dc, const RECT &box, int direction, int half, int shift)
{
    int w = box.right - box.left, h = box.bottom - box.top;
    int top = box.top, bottom = box.bottom;
    if (half == 1)
        bottom = top + h / 2;
    else if (half == 2)
        top = top + h / 2;
    int cx = box.left + w / 2 + shift;
    // The triangle is as high as half its area and twice as wide as high. In a 9 by 9 area from 0
    // the span is 4: pointing up, the apex is at row 2 and the base at 6; pointing down, the apex
    // is at 6 and the base at 2. The minimum of 1 keeps it from collapsing in a tiny box.
    int span = (bottom - top) / 2;
    if (span < 1)
        span = 1;
    int apex = direction > 0 ? (top + bottom - span) / 2 + shift : (top + bottom + span) / 2 + shift;
    POINT p[3];
    if (direction > 0) {
        p[0] = POINT{cx, apex};
        p[1] = POINT{cx - span, apex + span};
        p[2] = POINT{cx + span, apex + span};
    } else {
        p[0] = POINT{cx, apex};
        p[1] = POINT{cx - span, apex - span};
        p[2] = POINT{cx + span, apex - span};
    }
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, p, 3);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
}

// kind 0 minimize, 1 maximize, 2 restore.
static void draw_size_box(HWND window, HDC dc, const RECT &b, int kind, bool pressed)
{
    fill(dc, b, GetNearestColor(dc, kLightGrey));
    int edge = caption_size(window) >= 20 ? 2 : 1;
    COLORREF light = pressed ? kDarkGrey : RGB(255, 255, 255);
    // Each pass draws a ring one pixel further in. The dark bottom and right lines come after the
    // light ones and so win the corners they share. When pressed, the upper lines turn dark too
    // and the triangle moves by one pixel, which makes the box look sunken.
    for (int i = 0; i < edge; i++) {
        RECT top = {b.left + i, b.top + i, b.right - i, b.top + i + 1};
        RECT left = {b.left + i, b.top + i, b.left + i + 1, b.bottom - i};
        RECT bottom = {b.left + i, b.bottom - i - 1, b.right - i, b.bottom - i};
        RECT right = {b.right - i - 1, b.top + i, b.right - i, b.bottom - i};
        fill(dc, top, light);
        fill(dc, left, light);
        fill(dc, bottom, kDarkGrey);
        fill(dc, right, kDarkGrey);
    }
    int shift = pressed ? 1 : 0;
    RECT inner = {b.left + edge, b.top + edge, b.right - edge, b.bottom - edge};
    if (kind == 0)
        draw_triangle(dc, inner, -1, 0, shift);
    else if (kind == 1)
        draw_triangle(dc, inner, 1, 0, shift);
    else {
        // Restore is shown as two triangles, one pointing up in the upper half and one pointing
        // down in the lower.
        draw_triangle(dc, inner, 1, 1, shift);
        draw_triangle(dc, inner, -1, 2, shift);
    }
}

static void draw_min_box(HWND window, HDC dc, bool pressed)
{
    draw_size_box(window, dc, min_box(window), 0, pressed);
}

static void draw_max_box(HWND window, HDC dc, bool pressed)
{
    draw_size_box(window, dc, max_box(window), IsZoomed(window) ? 2 : 1, pressed);
}

static void draw_caption(HWND window, bool active)
{
    // A window DC has its origin at the window's corner, the same origin as the strip and box
    // rectangles, so they are used without conversion.
    HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    RECT s = caption_strip(window);
    fill(dc, s, GetSysColor(COLOR_WINDOWFRAME));
    HBRUSH face = GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    FillRect(dc, &s, face);
    FrameRect(dc, &s, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const bool down = vertical(window);
    int size = caption_size(window);
    // The title gets what the boxes leave: each box drawn below moves one end of this rectangle
    // inward.
    RECT text = s;
    if (has_system_box(window)) {
        draw_system_box(window, dc);
        RECT b = system_box(window);
        if (down)
            text.top = b.bottom + 1;
        else
            text.left = b.right + 1;
    }
    // The maximize box is handled before the minimize box because the latter lies further in; its
    // edge must be the last one written as the title's limit.
    if (has_max_box(window)) {
        draw_max_box(window, dc, false);
        RECT b = max_box(window);
        if (down)
            text.bottom = b.top;
        else
            text.right = b.left;
    }
    if (has_min_box(window)) {
        draw_min_box(window, dc, false);
        RECT b = min_box(window);
        if (down)
            text.bottom = b.top;
        else
            text.right = b.left;
    }
    char title[80];
    GetWindowTextA(window, title, sizeof title);
    // The negative height asks for the height of the characters without the font's internal
    // leading. A size of 12 gives 9, and thin strips stop at 6. The angles are in tenths of a
    // degree, so 900 turns the title to read from bottom to top.
    int height = size - 3 > 6 ? size - 3 : 6;
    HFONT font = CreateFontA(-height, 0, down ? 900 : 0, down ? 900 : 0, size >= 20 ? FW_BOLD : FW_NORMAL, 0, 0,
                             0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    if (!down) {
        DrawTextA(dc, title, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        // Turned text only in a font that turns (vector or TrueType).
        TEXTMETRICA tm;
        if (GetTextMetricsA(dc, &tm) && (tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE))) {
            SIZE extent;
            int n = lstrlenA(title);
            GetTextExtentPoint32A(dc, title, n, &extent);
            // For turned text the extents change roles: cx runs along the strip and cy across it.
            // Output starts at the lower end, so with a text area from 20 to 180 and a cx of 100,
            // y is 180 - 30 = 150 and the title reaches up to 50.
            int x = text.left + (text.right - text.left - extent.cy) / 2;
            int y = text.bottom - (text.bottom - text.top - extent.cx) / 2;
            TextOutA(dc, x, y, title, n);
        }
    }
    // The font has to leave the DC before it is deleted, as GDI objects must not be deleted while
    // selected.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
}

// The caption's menu: the window's system menu with its items enabled as the
// window allows.
void prepare_caption_menu(HWND window, HMENU menu)
{
    if (!menu)
        return;
    const DWORD style = style_of(window);
    const bool zoomed = IsZoomed(window) != 0, iconic = IsIconic(window) != 0;
    auto enable = [menu](UINT item, bool on) {
        EnableMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    // Items that would do nothing in the present state are greyed: a maximized window can't be
    // moved or sized, and one in its normal state has nothing to restore. Close is not touched and
    // keeps the state the system menu gives it.
    enable(SC_RESTORE, zoomed || iconic);
    enable(SC_MOVE, !zoomed);
    enable(SC_SIZE, (style & WS_THICKFRAME) && !iconic && !zoomed);
    enable(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !iconic);
    enable(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !zoomed);
}

static void open_caption_menu(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    prepare_caption_menu(window, menu);
    // The flag is set before the redraw, because draw_system_box reads it to show the box inverted
    // while the menu is up.
    set_menu_open(window, true);
    RECT w, b = system_box(window);
    GetWindowRect(window, &w);
    draw_caption(window, GetActiveWindow() == window);
    // At the box's outer corner: below it, or to its right on a vertical
    // caption.
    int x = vertical(window) ? w.left + b.right + 1 : w.left + b.left;
    int y = vertical(window) ? w.top + b.top : w.top + b.bottom + 1;
    // TrackPopupMenu runs its own message loop and returns only when the menu closes.
    // TPM_RETURNCMD makes it hand back the chosen item, or 0 when the menu was dismissed.
    int cmd = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, x, y, 0, window, nullptr);
    set_menu_open(window, false);
    // The window may have been destroyed while the menu's loop ran, so it is checked before being
    // drawn again.
    if (IsWindow(window))
        draw_caption(window, GetActiveWindow() == window);
    if (cmd)
        PostMessageA(window, WM_SYSCOMMAND, cmd, 0);
}

// Follows a press of a box until the button is released: drawn pressed while
// the pointer is over it. True when released over the box.
static bool track_box_press(HWND window, const RECT &box, void (*draw)(HWND, HDC, bool))
{
    // Capture brings the mouse messages here even when the pointer leaves the window, so that a
    // release outside is seen too.
    SetCapture(window);
    RECT w;
    GetWindowRect(window, &w);
    bool over = true, released_over = false;
    if (HDC dc = GetWindowDC(window)) {
        draw(window, dc, true);
        ReleaseDC(window, dc);
    }
    for (;;) {
        MSG msg;
        // Only mouse messages are taken from the queue; others wait until the press is over. If
        // the capture has gone elsewhere no release may ever arrive, so the loop ends and the
        // press counts as not released over the box. The wait of at most 10 ms lets that check run
        // again without spinning.
        if (!PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (GetCapture() != window)
                break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE);
            continue;
        }
        // The coordinates are signed, since a captured pointer can be left of or above the client
        // area. They go from client to screen and then to window coordinates, in which the box is
        // given.
        POINT p = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
        if (msg.hwnd)
            ClientToScreen(msg.hwnd, &p);
        p.x -= w.left;
        p.y -= w.top;
        bool now = PtInRect(&box, p) != 0;
        if (msg.message == WM_LBUTTONUP) {
            released_over = now;
            break;
        }
        // Redrawn only when the pointer crosses the box's edge, not on each move.
        if (now != over) {
            over = now;
            if (HDC dc = GetWindowDC(window)) {
                draw(window, dc, over);
                ReleaseDC(window, dc);
            }
        }
    }
    if (GetCapture() == window)
        ReleaseCapture();
    if (IsWindow(window))
        if (HDC dc = GetWindowDC(window)) {
            draw(window, dc, false);
            ReleaseDC(window, dc);
        }
    return released_over;
}

// Key handling without the system's own menu: WS_SYSMENU is off for the
// default processing.
static LRESULT key_without_system_menu(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Alt+Space arrives as WM_SYSCHAR with a space. It opens this caption's own menu, or does
    // nothing when the window has no system box.
    if (message == WM_SYSCHAR && wparam == VK_SPACE && has_narrow_caption(window)) {
        if (has_system_box(window))
            open_caption_menu(window);
        return 0;
    }
    DWORD style = style_of(window);
    if (!(style & WS_SYSMENU))
        return DefWindowProcA(window, message, wparam, lparam);
    // The style bit is off just for the duration of the default call. It is put back onto the
    // style as read afterwards, not the saved one, so other style changes made during the call
    // survive; a window destroyed meanwhile is left alone.
    SetWindowLongA(window, GWL_STYLE, style & ~WS_SYSMENU);
    LRESULT r = DefWindowProcA(window, message, wparam, lparam);
    if (IsWindow(window))
        SetWindowLongA(window, GWL_STYLE, style_of(window) | WS_SYSMENU);
    return r;
}

LRESULT CALLBACK caption_frame_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCCREATE: {
        // A little over half the system caption's height: 23 gives 12.
        SetPropA(window, "ibSize", reinterpret_cast<HANDLE>(intptr_t(GetSystemMetrics(SM_CYCAPTION) / 2 + 1)));
        set_menu_open(window, false);
        DWORD style = style_of(window);
        // The system draws its own caption when WS_BORDER and WS_DLGFRAME are both set. Clearing
        // WS_DLGFRAME before the default processing leaves the place to the strip.
        if ((style & (kHorizontalCaption | kVerticalCaption)) && (style & WS_DLGFRAME))
            SetWindowLongA(window, GWL_STYLE, style & ~WS_DLGFRAME);
        break;
    }
    case WM_NCDESTROY:
        RemovePropA(window, "ibSize");
        RemovePropA(window, "ibFlag");
        break;
    case WM_GETMINMAXINFO: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        if (has_narrow_caption(window) && (style_of(window) & WS_THICKFRAME)) {
            // Room for the caption and its boxes, with a box's room for the title.
            MINMAXINFO *info = reinterpret_cast<MINMAXINFO *>(lparam);
            SIZE f = frame_size(window);
            int size = caption_size(window);
            // The extra 1 is the title's share. With three boxes, size 12 and a frame of 4, a
            // horizontal caption needs at least 2 * 4 + 4 * 12 = 56 by 2 * 4 + 12 = 20. Windows
            // sends the first WM_GETMINMAXINFO before WM_NCCREATE, when the size still reads as 0.
            int boxes = has_system_box(window) + has_min_box(window) + has_max_box(window) + 1;
            LONG along = boxes * size, across = size;
            if (vertical(window)) {
                info->ptMinTrackSize.x = 2 * f.cx + across;
                info->ptMinTrackSize.y = 2 * f.cy + along;
            } else {
                info->ptMinTrackSize.x = 2 * f.cx + along;
                info->ptMinTrackSize.y = 2 * f.cy + across;
            }
        }
        return r;
    }
    case WM_NCCALCSIZE: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        if (has_narrow_caption(window) && !IsIconic(window)) {
            // Whichever form lparam takes, a RECT or NCCALCSIZE_PARAMS, it begins with the
            // rectangle to change. The default processing has already reduced it to the client
            // area, so moving one edge sets the strip aside.
            RECT *rect = reinterpret_cast<RECT *>(lparam);
            if (vertical(window))
                rect->left += caption_size(window);
            else
                rect->top += caption_size(window);
        }
        return r;
    }
    case WM_NCHITTEST: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        // The default processing doesn't know the strip and reports it as nowhere or border. Other
        // answers, such as client area or sizing edges, are kept.
        if (has_narrow_caption(window) && !IsIconic(window) && (r == HTNOWHERE || r == HTBORDER)) {
            RECT w;
            GetWindowRect(window, &w);
            POINT p = {short(LOWORD(lparam)) - w.left, short(HIWORD(lparam)) - w.top};
            RECT s = caption_strip(window);
            if (PtInRect(&s, p)) {
                // These rectangles are computed even for boxes the window lacks, so each is tested
                // together with its style bit. Where boxes overlap in a short strip, the system
                // box wins, then the maximize box.
                RECT b = system_box(window), mn = min_box(window), mx = max_box(window);
                if (has_system_box(window) && PtInRect(&b, p))
                    r = HTSYSMENU;
                else if (has_max_box(window) && PtInRect(&mx, p))
                    r = HTMAXBUTTON;
                else if (has_min_box(window) && PtInRect(&mn, p))
                    r = HTMINBUTTON;
                else
                    r = HTCAPTION;
            }
        }
        if (r != HTSYSMENU)
            set_menu_open(window, false);
        return r;
    }
    case WM_NCPAINT: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        // Drawn after the default processing, which paints the frame, so that the strip ends up on
        // top.
        if (has_narrow_caption(window))
            draw_caption(window, GetActiveWindow() == window);
        return r;
    }
    case WM_NCACTIVATE: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        // Here wparam tells the state the window is changing to, so it picks the colours instead
        // of GetActiveWindow.
        if (has_narrow_caption(window))
            draw_caption(window, wparam != 0);
        return r;
    }
    // wparam holds the code that WM_NCHITTEST returned. HTCAPTION is not handled here and goes to
    // the default processing, which moves the window.
    case WM_NCLBUTTONDOWN:
        if (!has_narrow_caption(window))
            break;
        if (wparam == HTSYSMENU) {
            if (menu_open(window)) {
                set_menu_open(window, false);
                return 0;
            }
            open_caption_menu(window);
            return 0;
        }
        if (wparam == HTMINBUTTON) {
            // The command is sent only when the button is released over the box, so dragging off
            // it cancels the press.
            if (track_box_press(window, min_box(window), draw_min_box))
                SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, lparam);
            return 0;
        }
        if (wparam == HTMAXBUTTON) {
            if (track_box_press(window, max_box(window), draw_max_box))
                SendMessageA(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lparam);
            return 0;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (wparam == HTSYSMENU && has_narrow_caption(window)) {
            SendMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return key_without_system_menu(window, message, wparam, lparam);
    case WM_COMMAND:
        if (wparam >= 0xF000) {
            PostMessageA(window, WM_SYSCOMMAND, wparam, lparam);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
