// The modeless "Please wait" box of the four-field command line.
#pragma once
#include "platform/dialogs/dialog.h"

class CDARVStatusDlg : public CDialog {
public:
    CDARVStatusDlg();
    BOOL OnInitDialog() override;
    void SetStatusText(const char* text);
    void OnCancel() override { m_cancelled = 1; }
    void OnOK() override {}
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_icon); }

    HICON m_icon = nullptr;
    int m_cancelled = 0;
    static DWORD s_pauseMs;

protected:
    DECLARE_MESSAGE_MAP()
};
