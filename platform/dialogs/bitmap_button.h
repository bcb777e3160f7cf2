// CBitmapButton: an owner-drawn push button that shows one bitmap when up
// and another when pressed. AutoLoad takes the bitmaps named by the
// button's caption followed by "U" and "D".
#pragma once
#include "platform/dialogs/wnd.h"

class CBitmapButton : public CWnd {
public:
    ~CBitmapButton() override;

    // Binds the dialog's button id, loads "<caption>U" / "<caption>D" and
    // sizes the button to the up picture. False when the button or its up
    // picture is missing.
    BOOL AutoLoad(UINT id, CWnd* parent);
    BOOL LoadBitmaps(const char* up, const char* down);
    void SizeToContent();

    HBITMAP GetUpBitmap() const { return m_up; }
    HBITMAP GetDownBitmap() const { return m_down; }
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

private:
    void FreeBitmaps();
    HBITMAP m_up = nullptr;
    HBITMAP m_down = nullptr;
};
