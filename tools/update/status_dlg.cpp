/*
 * Shows a status line that stays readable during blocking work: each new text is painted at once
 * and then held for s_pauseMs, without waiting for the caller to get back to a message loop.
 */
#include "tools/update/status_dlg.h"
#include "platform/dialogs/app.h"
#include "tools/update/resource.h"
#include "tools/update/wizard_pages.h"

DWORD CDARVStatusDlg::s_pauseMs = 200;

BEGIN_MESSAGE_MAP(CDARVStatusDlg, CDialog)
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CDARVStatusDlg::CDARVStatusDlg() : CDialog(IDD_STATUS) {}

BOOL CDARVStatusDlg::OnInitDialog()
{
    m_icon = LoadIconA(DlgResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    return TRUE;
}

void CDARVStatusDlg::SetStatusText(const char* text)
{
    SetDlgItemText(IDC_STATUS_TEXT, CString("Status: ") + text);
    Invalidate();
    UpdateWindow();
    PaintTopLevelWindows();
    Sleep(s_pauseMs);
}
