// CToolTipCtrl: a tool tip window whose tools are controls of its parent.
// The owner relays its messages (RelayEvent) from PreTranslateMessage.
#pragma once
#include "platform/dialogs/wnd.h"

class CToolTipCtrl : public CWnd {
public:
    ~CToolTipCtrl() override;
    BOOL Create(CWnd* parent);
    // A tool is a control window; its text is a string of the string table
    // or a text of its own.
    BOOL AddTool(HWND tool, UINT stringId);
    BOOL AddTool(HWND tool, const char* text);
    void Activate(BOOL active);
    void RelayEvent(MSG* msg);
    int GetToolCount();
    // The text of the tool, empty when it has none.
    CString GetToolText(HWND tool);

private:
    HWND m_parent = nullptr;
};
