// The list of installed products (dialog 130) from which each panel action
// takes its product; the finder fills it when it opens.
#pragma once
#include "platform/dialogs/dialogs.h"
#include "tools/common/panel_finder.h"
#include "tools/panel/resource.h"

constexpr int PRODUCT_FOLDER_SIZE = 260;

class CProductListDlg : public CDialog, public CPanelProductFinder {
public:
    // folder: the caller's buffer of PRODUCT_FOLDER_SIZE characters.
    CProductListDlg(int mode, char* folder, CWnd* parent);
    ~CProductListDlg() override;

    const CString& GetChosenTitle() const { return m_chosenTitle; }
    int GetChosenIndex() const { return m_chosenIndex; }
    int GetFoundCount() const { return m_found; }
    // The prompt of a mode on static 1008.
    static const char* PromptForMode(int mode);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDblclkList();
    void ShowFinderMessage(const char* text) override;
    void FreeFolders();

    int m_mode;
    char* m_folder;
    int m_chosenIndex = -1;
    CString m_chosenTitle;
    int m_found = 0;
    HWND m_list = nullptr;

    DECLARE_MESSAGE_MAP()
};
