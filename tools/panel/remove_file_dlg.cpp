/*
 * Asks whether an unused shared file may be deleted and returns the answer as the result of
 * DoModal.
 */
#include "tools/panel/remove_file_dlg.h"
#include "tools/panel/panel_actions.h"

BEGIN_MESSAGE_MAP(CRemoveFileDlg, CDialog)
    ON_BN_CLICKED(IDYES, OnYes)
    ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

CRemoveFileDlg::CRemoveFileDlg(const char* path, CWnd* parent)
    : CDialog(IDD_REMOVE_FILE, parent), m_path(path)
{
}

BOOL CRemoveFileDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_REMOVE_LINE1, LoadFormatted(IDS_SYSTEM_FILE_UNUSED, m_path));
    CString question;
    question.LoadString(IDS_REMOVE_FILE_QUESTION);
    SetDlgItemText(IDC_REMOVE_LINE2, question);
    return TRUE;
}

void CRemoveFileDlg::OnYes()
{
    // RemoveInstalledFile goes on only with IDYES, so a dialog closed any other way keeps the
    // file.
    EndDialog(IDYES);
}

void CRemoveFileDlg::OnNo()
{
    EndDialog(IDNO);
}
