#include "tools/update/wizard.h"
#include "platform/dialogs/app.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/update/patch_details_dlg.h"
#include "tools/update/resource.h"
#include "tools/update/update_state.h"

BEGIN_MESSAGE_MAP(CDARVAutomatedUpdate, CDialog)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_BN_CLICKED(IDC_BACK, OnBack)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CDARVAutomatedUpdate::CDARVAutomatedUpdate() : CDialog(IDD_WIZARD) {}

void CDARVAutomatedUpdate::ShowNav()
{
    ::EnableWindow(GetDlgItem(IDC_BACK), m_nav.backEnabled);
    ::EnableWindow(GetDlgItem(IDC_NEXT), m_nav.nextEnabled);
}

BOOL CDARVAutomatedUpdate::OnInitDialog()
{
    CenterWindow();
    m_nav = WizardOpen(gAutomaticMode != 0);
    ShowNav();

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    ::GetWindowPlacement(GetDlgItem(IDC_LOCATOR), &wp);
    m_pages.Add(new CDARVIntroDlg);
    m_pages.Add(new CDARVSearchDlg);
    m_pages.Add(new CDARVFoundProductsDlg);
    m_pages.Add(new CDARVDownLoadProgress);
    for (int i = 0; i < 4; ++i) {
        CDialog* page = Page(i);
        page->Create(page->GetTemplateId(), this);
        ::SetWindowPlacement(page->m_hWnd, &wp);
        page->ShowWindow(SW_HIDE);
    }
    Page(m_nav.page)->ShowWindow(SW_SHOW);

    CString about;
    about.LoadString(IDS_ABOUT_MENU);
    HMENU menu = GetSystemMenu(FALSE);
    if (menu) {
        if (!about.IsEmpty()) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, about);
        }
        RemoveMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    }
    m_icon = LoadIconA(DlgResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    return TRUE;
}

void CDARVAutomatedUpdate::OnNext()
{
    if (m_nav.page >= 3)
        return;
    Page(m_nav.page)->ShowWindow(SW_HIDE);
    bool startSearch = WizardNext(m_nav, gProductList.GetCount() == 0);
    Page(m_nav.page)->ShowWindow(SW_SHOW);
    ShowNav();
    if (startSearch)
        Page(1)->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SEARCH_START, BN_CLICKED), 0);
}

void CDARVAutomatedUpdate::OnBack()
{
    if (m_nav.page <= 0)
        return;
    Page(m_nav.page)->ShowWindow(SW_HIDE);
    WizardBack(m_nav);
    Page(m_nav.page)->ShowWindow(SW_SHOW);
    ShowNav();
}

void CDARVAutomatedUpdate::OnHelpButton()
{
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    if (!FileExists(CString(cwd) + "\\Ostrik.hlp"))
        SetCurrentDirectoryA("..\\");
    ::WinHelpA(m_hWnd, "Ostrik.hlp", HELP_CONTENTS, 3);
}

void CDARVAutomatedUpdate::OnSysCommand(UINT id, LPARAM)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CDARVAboutDlg about;
        about.DoModal();
    } else {
        Default();
    }
}

void CDARVAutomatedUpdate::OnDestroy()
{
    Default();
    for (int i = 0; i < m_pages.GetSize(); ++i) {
        CDialog* page = Page(i);
        page->DestroyWindow();
        delete page;
    }
    m_pages.RemoveAll();
}
