// The question whether a shared system file may go (dialog 131).
#pragma once
#include "platform/dialogs/dialogs.h"
#include "tools/panel/resource.h"

class CRemoveFileDlg : public CDialog {
public:
    CRemoveFileDlg(const char* path, CWnd* parent);
    const CString& GetFilePath() const { return m_path; }

protected:
    BOOL OnInitDialog() override;
    void OnYes();
    void OnNo();
    CString m_path;

    DECLARE_MESSAGE_MAP()
};
