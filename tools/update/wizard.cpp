/*
 * Runs the wizard's frame. Its four pages are child dialogs, created once in OnInitDialog and laid
 * on the same spot, so a step hides one page and shows another. m_nav holds the current page
 * number and the button states; the Wizard functions change it and ShowNav copies it to the
 * buttons. The order in which pages are added is their number, from the introduction at 0 to the
 * download at 3.
 */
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

// The picture keeps the place the template gives it (SS_CENTERIMAGE: its
// static is not resized to the bitmap); the bitmap is scaled to fit inside,
// so that it never covers the separator or the buttons below it.
void CDARVAutomatedUpdate::FitPicture()
{
    HWND place = GetDlgItem(IDC_PICTURE);
    RECT inside;
    ::GetClientRect(place, &inside);
    HBITMAP original = static_cast<HBITMAP>(
        LoadImageA(DlgResourceHandle(), MAKEINTRESOURCEA(IDB_WIZARD_PICTURE), IMAGE_BITMAP, 0, 0, 0));
    BITMAP bm = {};
    if (!original || !GetObjectA(original, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0 ||
        inside.right <= 0 || inside.bottom <= 0) {
        if (original)
            DeleteObject(original);
        return;
    }
    // The full width is tried first, then the full height if that is too tall. A 400 by 200 bitmap
    // in a 100 by 40 place would be 100 by 50, so it becomes 80 by 40.
    int w = inside.right, h = bm.bmHeight * inside.right / bm.bmWidth;
    if (h > inside.bottom) {
        h = inside.bottom;
        w = bm.bmWidth * inside.bottom / bm.bmHeight;
    }
    // The flag deletes the original once the copy succeeds, so it is deleted by hand only on
    // failure.
    m_picture = static_cast<HBITMAP>(CopyImage(original, IMAGE_BITMAP, w, h, LR_COPYDELETEORG));
    if (!m_picture) {
        DeleteObject(original);
        return;
    }
    HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
        ::SendMessageA(place, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_picture)));
    // The control hands back the bitmap it showed before, which nothing else here would free.
    if (old && old != m_picture)
        DeleteObject(old);
}

void CDARVAutomatedUpdate::ShowNav()
{
    ::EnableWindow(GetDlgItem(IDC_BACK), m_nav.backEnabled);
    ::EnableWindow(GetDlgItem(IDC_NEXT), m_nav.nextEnabled);
}

BOOL CDARVAutomatedUpdate::OnInitDialog()
{
    CenterWindow();
    FitPicture();
    m_nav = WizardOpen(gAutomaticMode != 0);
    ShowNav();

    WINDOWPLACEMENT wp = {};
    // GetWindowPlacement needs the length filled in beforehand. The locator control's place is
    // then given to every page.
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
    // This changes m_nav.page, so the old page has to be hidden before the call and the new one
    // shown after it.
    bool startSearch = WizardNext(m_nav, gProductList.GetCount() == 0);
    Page(m_nav.page)->ShowWindow(SW_SHOW);
    ShowNav();
    // The click on the search page's start button is posted, not sent, so the search begins only
    // after this handler has returned.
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
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing.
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
        // The window goes before its object, so that messages sent while it closes still find the
        // page alive.
        page->DestroyWindow();
        delete page;
    }
    m_pages.RemoveAll();
    if (m_picture) {
        DeleteObject(m_picture);
        m_picture = nullptr;
    }
}
