/*
 * Fills a list box with the products the finder returns and hands the chosen one back to the
 * caller: the folder through the caller's buffer, the title and index through members read after
 * the dialog closes. Each list item with a folder owns a heap copy of it as item data, so those
 * copies can be reached only while the list window exists. OnOK and OnCancel therefore settle the
 * caller's buffer and call FreeFolders before EndDialog.
 */
#include "tools/panel/product_list_dlg.h"
#include <cstring>

BEGIN_MESSAGE_MAP(CProductListDlg, CDialog)
    ON_LBN_DBLCLK(IDC_PRODUCT_LIST, OnDblclkList)
END_MESSAGE_MAP()

CProductListDlg::CProductListDlg(int mode, char* folder, CWnd* parent)
    : CDialog(IDD_PRODUCT_LIST, parent), CPanelProductFinder(mode), m_mode(mode), m_folder(folder)
{
}

CProductListDlg::~CProductListDlg()
{
    // The item data can be read only while the list window exists; after a normal close the copies
    // are already freed.
    if (m_list && ::IsWindow(m_list))
        FreeFolders();
}

const char* CProductListDlg::PromptForMode(int mode)
{
    switch (mode) {
    case PRODUCT_MODE_REMOVE:
        return "These products were found on your system.\nSelect the product to remove below.";
    case PRODUCT_MODE_WEB:
        return "These products were found on your system.\nSelect the product webpage to visit.";
    case PRODUCT_MODE_README:
        return "These products were found on your system.\nSelect the product readme you wish to view.";
    default:
        return "These products were found on your system.\nSelect the product to work with below.";
    }
}

void CProductListDlg::ShowFinderMessage(const char* text)
{
    DlgMessageBox(m_hWnd, text);
}

BOOL CProductListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_PROMPT, PromptForMode(m_mode));
    m_list = GetDlgItem(IDC_PRODUCT_LIST);
    m_found = FindProducts();
    for (const PanelProductEntry& e : Entries()) {
        // The returned index is used for the folder, since a sorting list may place the title
        // elsewhere than at the end.
        LRESULT i = ::SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.title.c_str()));
        if (i < 0)
            continue;
        char* folder = nullptr;
        if (e.hasFolder) {
            folder = new char[e.folder.GetLength() + 1];
            strcpy(folder, e.folder);
        }
        ::SendMessageA(m_list, LB_SETITEMDATA, i, reinterpret_cast<LPARAM>(folder));
    }
    if (m_found == 0) {
        DlgMessageBox(m_hWnd, "No Korvel products found!", "Korvel Utilities");
        FreeFolders();
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CProductListDlg::FreeFolders()
{
    if (!m_list)
        return;
    // LB_ERR is -1, so a failed count skips the loop; clearing each item to 0 makes a second call
    // harmless.
    int n = static_cast<int>(::SendMessageA(m_list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        auto* folder = reinterpret_cast<char*>(::SendMessageA(m_list, LB_GETITEMDATA, i, 0));
        if (folder && folder != reinterpret_cast<char*>(LB_ERR))
            delete[] folder;
        ::SendMessageA(m_list, LB_SETITEMDATA, i, 0);
    }
}

void CProductListDlg::OnOK()
{
    int i = static_cast<int>(::SendMessageA(m_list, LB_GETCURSEL, 0, 0));
    // Without a selection the dialog stays open.
    if (i == LB_ERR)
        return;
    m_chosenIndex = i;
    auto* folder = reinterpret_cast<char*>(::SendMessageA(m_list, LB_GETITEMDATA, i, 0));
    // An entry without a folder gives an empty folder; the actions refuse it.
    if (folder && folder != reinterpret_cast<char*>(LB_ERR)) {
        strncpy(m_folder, folder, PRODUCT_FOLDER_SIZE - 1);
        m_folder[PRODUCT_FOLDER_SIZE - 1] = '\0';
    } else {
        m_folder[0] = '\0';
    }
    // The length excludes the terminator, hence the extra character in the buffer.
    int len = static_cast<int>(::SendMessageA(m_list, LB_GETTEXTLEN, i, 0));
    CString title;
    ::SendMessageA(m_list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(title.GetBuffer(len + 1)));
    title.ReleaseBuffer();
    m_chosenTitle = title;
    FreeFolders();
    EndDialog(IDOK);
}

void CProductListDlg::OnDblclkList()
{
    OnOK();
}

void CProductListDlg::OnCancel()
{
    FreeFolders();
    m_folder[0] = '\0';
    EndDialog(IDCANCEL);
}
