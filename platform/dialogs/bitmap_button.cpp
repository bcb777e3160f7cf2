/*
 * Loads, owns and paints the two pictures of an owner-drawn button. AutoLoad binds the control,
 * derives the picture names from its caption and fits the button to the up picture. DrawItem is
 * then called for each repaint and picks the picture by the button's state. The bitmap handles
 * belong to the object and are deleted on reload and in the destructor.
 */
#include "platform/dialogs/bitmap_button.h"
#include "platform/dialogs/app.h"

CBitmapButton::~CBitmapButton()
{
    FreeBitmaps();
}

void CBitmapButton::FreeBitmaps()
{
    if (m_up)
        DeleteObject(m_up);
    if (m_down)
        DeleteObject(m_down);
    m_up = m_down = nullptr;
}

BOOL CBitmapButton::LoadBitmaps(const char* up, const char* down)
{
    // Drops the old pair first, so that loading again does not leak it and no old down picture
    // remains when down is null.
    FreeBitmaps();
    m_up = LoadBitmapA(DlgResourceHandle(), up);
    if (down)
        m_down = LoadBitmapA(DlgResourceHandle(), down);
    return m_up != nullptr;
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent)
{
    if (!m_hWnd && !SubclassDlgItem(id, parent))
        return FALSE;
    CString caption = GetWindowText();
    // A caption of "Play" asks for "PlayU" and "PlayD". A missing down picture is no failure, as
    // LoadBitmaps reports on the up picture alone.
    if (caption.IsEmpty() || !LoadBitmaps(caption + "U", caption + "D"))
        return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    BITMAP bm;
    if (!m_up || !GetObjectA(m_up, sizeof bm, &bm))
        return;
    SetWindowPos(m_hWnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // Without a down picture the pressed button keeps showing the up one.
    HBITMAP bmp = (dis->itemState & ODS_SELECTED) && m_down ? m_down : m_up;
    if (!bmp)
        return;
    BITMAP bm;
    GetObjectA(bmp, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dis->hDC);
    HGDIOBJ old = SelectObject(mem, bmp);
    const RECT& r = dis->rcItem;
    // The pressed picture may be smaller than the button: clear around it.
    if (bm.bmWidth < r.right - r.left || bm.bmHeight < r.bottom - r.top)
        FillRect(dis->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BitBlt(dis->hDC, r.left, r.top, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap has to be out of the memory DC again, because GDI does not delete a bitmap that
    // is still selected into one.
    SelectObject(mem, old);
    DeleteDC(mem);
}
