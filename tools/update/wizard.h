// The update wizard's frame: Back, Next, Cancel, Help, the picture and the
// page area (the hidden LOCATOR button) in which one page shows at a time.
#pragma once
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/object.h"
#include "tools/update/wizard_pages.h"

class CDARVAutomatedUpdate : public CDialog {
public:
    CDARVAutomatedUpdate();
    BOOL OnInitDialog() override;
    void OnNext();
    void OnBack();
    void OnHelpButton();
    void OnSysCommand(UINT id, LPARAM lp);
    void OnDestroy();
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_icon); }

    CDialog* Page(int i) const { return static_cast<CDialog*>(m_pages.GetAt(i)); }
    CDARVDownLoadProgress* DownloadPage() const { return static_cast<CDARVDownLoadProgress*>(Page(3)); }
    int CurrentPage() const { return m_nav.page; }

    CObArray m_pages;
    WizardNav m_nav;
    HICON m_icon = nullptr;
    HBITMAP m_picture = nullptr;

protected:
    void ShowNav();
    void FitPicture();
    DECLARE_MESSAGE_MAP()
};
