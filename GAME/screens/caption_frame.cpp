// The narrow caption of the overview windows: a thin strip with the title
// and a system-menu box instead of the system's caption.
#include <windows.h>

#include "screens/overview_windows.h"

static const DWORD kHorizontalCaption = 0x4000;
static const DWORD kVerticalCaption = 0x8000;

static int caption_size(HWND window)
{
    return int(reinterpret_cast<intptr_t>(GetPropA(window, "ibSize")));
}

static bool has_narrow_caption(HWND window)
{
    return (GetWindowLongA(window, GWL_STYLE) & (kHorizontalCaption | kVerticalCaption)) != 0;
}

// The caption strip in window coordinates (0, 0 the window's corner).
static RECT caption_strip(HWND window)
{
    RECT w;
    GetWindowRect(window, &w);
    int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    DWORD style = GetWindowLongA(window, GWL_STYLE);
    if (style & WS_THICKFRAME) {
        bx = GetSystemMetrics(SM_CXFRAME);
        by = GetSystemMetrics(SM_CYFRAME);
    }
    RECT r = {bx, by, w.right - w.left - bx, w.bottom - w.top - by};
    int size = caption_size(window);
    if (style & kVerticalCaption)
        r.right = r.left + size;
    else
        r.bottom = r.top + size;
    return r;
}

static RECT system_box(HWND window)
{
    RECT s = caption_strip(window);
    int size = caption_size(window);
    return RECT{s.left, s.top, s.left + size - 1, s.top + size - 1};
}

static void draw_caption(HWND window, bool active)
{
    HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    RECT s = caption_strip(window);
    HBRUSH face = GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    FillRect(dc, &s, face);
    FrameRect(dc, &s, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    int size = caption_size(window);
    if (GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) {
        RECT b = system_box(window);
        FillRect(dc, &b, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        if (size > 4) {
            int mid = (b.top + b.bottom) / 2;
            RECT bar = {b.left + 2, mid - 1, b.right - 2, mid + 2};
            FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            FrameRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        s.left = b.right + 1;
    }
    char title[80];
    GetWindowTextA(window, title, sizeof title);
    HFONT font = CreateFontA(-(size - 3 > 6 ? size - 3 : 6), 0, 0, 0, size >= 20 ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                             DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(dc, title, -1, &s, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);
}

LRESULT CALLBACK caption_frame_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCCREATE: {
        SetPropA(window, "ibSize", reinterpret_cast<HANDLE>(intptr_t(GetSystemMetrics(SM_CYCAPTION) / 2 + 1)));
        SetPropA(window, "ibFlag", nullptr);
        DWORD style = GetWindowLongA(window, GWL_STYLE);
        if ((style & (kHorizontalCaption | kVerticalCaption)) && (style & WS_DLGFRAME))
            SetWindowLongA(window, GWL_STYLE, style & ~WS_DLGFRAME);
        break;
    }
    case WM_NCDESTROY:
        RemovePropA(window, "ibSize");
        RemovePropA(window, "ibFlag");
        break;
    case WM_NCCALCSIZE: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        if (has_narrow_caption(window) && !IsIconic(window)) {
            RECT *rect = reinterpret_cast<RECT *>(lparam);
            if (GetWindowLongA(window, GWL_STYLE) & kVerticalCaption)
                rect->left += caption_size(window);
            else
                rect->top += caption_size(window);
        }
        return r;
    }
    case WM_NCHITTEST: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        if (has_narrow_caption(window) && !IsIconic(window) && (r == HTNOWHERE || r == HTBORDER)) {
            RECT w;
            GetWindowRect(window, &w);
            POINT p = {short(LOWORD(lparam)) - w.left, short(HIWORD(lparam)) - w.top};
            RECT s = caption_strip(window);
            RECT b = system_box(window);
            if (PtInRect(&s, p))
                r = ((GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) && PtInRect(&b, p)) ? HTSYSMENU : HTCAPTION;
        }
        if (r != HTSYSMENU)
            SetPropA(window, "ibFlag", nullptr);
        return r;
    }
    case WM_NCPAINT: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        if (has_narrow_caption(window))
            draw_caption(window, GetActiveWindow() == window);
        return r;
    }
    case WM_NCACTIVATE: {
        LRESULT r = DefWindowProcA(window, message, wparam, lparam);
        if (has_narrow_caption(window))
            draw_caption(window, wparam != 0);
        return r;
    }
    case WM_NCLBUTTONDOWN:
        if (wparam == HTSYSMENU && has_narrow_caption(window)) {
            if (GetPropA(window, "ibFlag")) {
                SetPropA(window, "ibFlag", nullptr);
                return 0;
            }
            SetPropA(window, "ibFlag", reinterpret_cast<HANDLE>(intptr_t(1)));
            RECT w, b = system_box(window);
            GetWindowRect(window, &w);
            HMENU menu = GetSystemMenu(window, FALSE);
            int cmd = menu ? TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, w.left + b.left, w.top + b.bottom + 1, 0,
                                            window, nullptr)
                           : 0;
            if (cmd)
                PostMessageA(window, WM_SYSCOMMAND, cmd, 0);
            return 0;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (wparam == HTSYSMENU && has_narrow_caption(window)) {
            SendMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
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
