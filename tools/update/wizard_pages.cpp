/*
 * Runs the pages of the update wizard, from product search through selection to download, together
 * with the navigation and progress arithmetic behind them. The selection page marks records in the
 * global gProductList, and the download page lists only the marked ones. Long work runs inside
 * button handlers, so PumpMessages is called along the way to keep the windows painted and to let
 * a Stop click enter the same handler again, where m_searching or m_state picks the branch. The
 * Wizard functions and DownloadProgress touch no window and change only the struct passed to them.
 * A download is displayed by StartDownloadProgress, repeated UpdateDownloadProgress calls, then
 * EndDownloadProgress.
 */
#include "tools/update/wizard_pages.h"
#include "platform/dialogs/app.h"
#include "tools/common/darv_product.h"
#include "tools/update/resource.h"
#include <commctrl.h>
#include <ctime>

// Both pauses are in milliseconds and go to Sleep, which blocks the calling thread, so no message
// is handled while they last.
DWORD CDARVDownLoadProgress::s_statusPauseMs = 400;
DWORD CDARVSearchDlg::s_foundPauseMs = 200;

void PumpMessages(HWND window)
{
    HWND main = DlgGetApp() && DlgGetApp()->m_pMainWnd ? DlgGetApp()->m_pMainWnd->m_hWnd : nullptr;
    MSG msg;
    for (;;) {
        // A null window is skipped, because PeekMessage would take it to mean any window of the
        // thread. With a real handle, messages for its child controls are fetched too, so button
        // clicks on a page get through.
        bool got = window && PeekMessageA(&msg, window, 0, 895, PM_REMOVE);
        if (!got)
            got = main && PeekMessageA(&msg, main, 0, 895, PM_REMOVE);
        if (!got)
            break;
        // A message consumed by pre-translation must not be dispatched as well. The loop then
        // starts over with the page's own messages before those of the main window.
        if (DlgPreTranslate(&msg, nullptr))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void PaintTopLevelWindows()
{
    struct Paint {
        static BOOL CALLBACK Each(HWND h, LPARAM)
        {
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // TRUE keeps the enumeration going to the next window.
            return TRUE;
        }
    };
    EnumThreadWindows(GetCurrentThreadId(), &Paint::Each, 0);
}

WizardNav WizardOpen(bool automaticMode)
{
    WizardNav nav;
    nav.backEnabled = false;
    // Automatic mode opens directly on the download page with Back and Next both disabled;
    // otherwise the wizard starts on page 0 with only Next enabled.
    nav.page = automaticMode ? 3 : 0;
    nav.nextEnabled = !automaticMode;
    return nav;
}

// Moves one page forward and sets the buttons for the new page. From page 0 with an empty product
// list it gives page 1, Next disabled and a true result; with a filled list Next stays enabled and
// the result is false. On page 3 nothing changes.
bool WizardNext(WizardNav& nav, bool productListEmpty)
{
    if (nav.page >= 3)
        return false;
    // Next was pressed, so it was enabled.
    nav.nextEnabled = true;
    nav.backEnabled = true;
    ++nav.page;
    bool startSearch = false;
    if (nav.page == 1 && productListEmpty) {
        nav.nextEnabled = false;
        startSearch = true;
    }
    if (nav.page == 3)
        nav.nextEnabled = false;
    return startSearch;
}

void WizardBack(WizardNav& nav)
{
    if (nav.page <= 0)
        return;
    // Next is enabled again because the page being left may have disabled it, as page 3 does.
    nav.nextEnabled = true;
    --nav.page;
    if (nav.page == 0)
        nav.backEnabled = false;
}

// Estimates the remaining time from the mean of sampled rates, where bytes is the running total
// for the file. With fresh timing, 1000 of 4000 bytes after 2 seconds gives one sample of 500
// bytes per second, so 3000 / 500 = 6 seconds remain and percent is 25.
DownloadProgressText DownloadProgress(DownloadTiming& t, int32_t bytes, int32_t total, double elapsed)
{
    DownloadProgressText r;
    t.calls += 1;
    // During the first seconds each call adds a sample, so an estimate appears early. Zero elapsed
    // time is left out because it would be a divisor.
    if (elapsed != 0 && elapsed < 10) {
        t.rateSum += bytes / elapsed;
        t.samples += 1;
    }
    // Every tenth call also adds a sample, and from 10 seconds on this is the only source of new
    // ones, so the mean shifts more slowly.
    if (t.calls >= 10) {
        t.calls = 0;
        if (elapsed != 0) {
            t.rateSum += bytes / elapsed;
            t.samples += 1;
        }
    }
    double remaining = 0;
    // The product is zero when there are no samples or no bytes have arrived; either would cause a
    // division by zero, so remaining stays 0.
    if (t.samples * t.rateSum != 0)
        remaining = (total - bytes) / (t.rateSum / t.samples);
    // The cast drops the fraction: 90 seconds gives 1.5, so 1 minute, and 30 seconds are left
    // over.
    double minutes = static_cast<double>(static_cast<long long>(remaining / 60));
    double seconds = remaining - 60 * minutes;
    // Below one second, which includes having no estimate yet, the time line is left out.
    if (static_cast<long long>(minutes) < 1 && static_cast<long long>(seconds) < 1)
        r.text.Format("%d bytes copied out of %d\n", bytes, total);
    else
        r.text.Format("%d bytes copied out of %d\nTime remaining: %3.0fmin %3.0fsec", bytes, total,
                      minutes, seconds);
    // Without a known size percent keeps its -1. A byte count beyond total is held at 100.
    if (total > 0) {
        // 64-bit so that archives above 42 MB do not wrap.
        uint64_t p = static_cast<uint64_t>(static_cast<uint32_t>(bytes)) * 100u / static_cast<uint32_t>(total);
        r.percent = static_cast<int>(p > 100 ? 100 : p);
    }
    return r;
}

// ---- page 0 ----

CDARVIntroDlg::CDARVIntroDlg() : CDialog(IDD_PAGE_INTRO) {}

// ---- page 1 ----

BEGIN_MESSAGE_MAP(CDARVSearchDlg, CDialog)
    ON_BN_CLICKED(IDC_SEARCH_START, StartStopSearch)
END_MESSAGE_MAP()

CDARVSearchDlg::CDARVSearchDlg() : CDialog(IDD_PAGE_SEARCH) {}

BOOL CDARVSearchDlg::OnInitDialog()
{
    m_tooltip.Create(this);
    m_tooltip.Activate(TRUE);
    m_tooltip.AddTool(GetDlgItem(IDC_SEARCH_START), IDS_TIP_START_SEARCH);
    SetDlgItemText(IDC_SEARCH_TEXT, "Press the start button to begin the search for Products.");
    return TRUE;
}

BOOL CDARVSearchDlg::PreTranslateMessage(MSG* msg)
{
    // The tooltip control exists only after OnInitDialog. It merely observes the message, and
    // returning FALSE lets normal handling continue.
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    return FALSE;
}

void CDARVSearchDlg::OnProductFound(const char* title)
{
    CString t = CString("Last product found: ") + title;
    SetDlgItemText(IDC_LAST_FOUND, t);
}

void CDARVSearchDlg::OnProductCounted(int count)
{
    CString t;
    t.Format("Number of products found: %d", count);
    SetDlgItemText(IDC_FOUND_COUNT, t);
    // Waiting paint and click messages are dispatched before the pause, so the new count is
    // visible during it and a Stop click can be acted on.
    PumpMessages(m_hWnd);
    Sleep(s_foundPauseMs);
}

void CDARVSearchDlg::StartStopSearch()
{
    HWND frame = ::GetParent(m_hWnd);
    HWND anim = GetDlgItem(IDC_SEARCH_ANIMATION);
    if (!m_searching) {
        SetDlgItemText(IDC_SEARCH_START, "&Stop");
        SetDlgItemText(IDC_SEARCH_TEXT, "Please wait while we search your system for installed components.");
        ::EnableWindow(::GetDlgItem(frame, IDC_NEXT), FALSE);
        ::EnableWindow(::GetDlgItem(frame, IDC_BACK), FALSE);
        ::ShowWindow(anim, SW_SHOW);
        Animate_OpenEx(anim, DlgResourceHandle(), MAKEINTRESOURCEA(IDR_AVI_SEARCH));
        // Plays from the first frame to the last (-1) and repeats until stopped (-1).
        Animate_Play(anim, 0, -1, -1);
        // Must be set before SearchProducts, which returns only when the search is over: a click
        // dispatched in the meantime has to reach the else branch.
        m_searching = 1;
        SearchProducts();
        Animate_Stop(anim);
        Animate_Close(anim);
        ::ShowWindow(anim, SW_HIDE);
        ::ShowWindow(GetDlgItem(IDC_SEARCH_START), SW_HIDE);
    } else {
        SetDlgItemText(IDC_SEARCH_START, "&Start");
        ::EnableWindow(::GetDlgItem(frame, IDC_NEXT), TRUE);
        ::EnableWindow(::GetDlgItem(frame, IDC_BACK), TRUE);
        Animate_Stop(anim);
        Animate_Close(anim);
        ::ShowWindow(anim, SW_HIDE);
        m_searching = 0;
    }
    // Both branches end here, so a stopped search is also judged by gProductFound. On success a
    // Next click is posted rather than sent, so the frame handles it after this handler has
    // returned.
    if (gProductFound) {
        SetDlgItemText(IDC_SEARCH_TEXT, "Search is now complete.\nClick Next to continue updating");
        ::EnableWindow(::GetDlgItem(frame, IDC_NEXT), TRUE);
        ::EnableWindow(::GetDlgItem(frame, IDC_BACK), TRUE);
        ::SetFocus(::GetDlgItem(frame, IDC_NEXT));
        ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(IDC_NEXT, BN_CLICKED), 0);
    } else {
        SetDlgItemText(IDC_SEARCH_TEXT, "Unable to locate any valid Products.\n"
                                        "Please check to see if your product(s) have been installed.");
        ::EnableWindow(::GetDlgItem(frame, IDC_NEXT), FALSE);
        ::EnableWindow(::GetDlgItem(frame, IDC_BACK), TRUE);
        ::SetFocus(::GetDlgItem(frame, IDCANCEL));
    }
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// ---- page 2 ----

BEGIN_MESSAGE_MAP(CDARVFoundProductsDlg, CDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(NM_CLICK, IDC_FOUND_LIST, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_FOUND_LIST, OnListClick)
END_MESSAGE_MAP()

CDARVFoundProductsDlg::CDARVFoundProductsDlg() : CDialog(IDD_PAGE_FOUND) {}

CDARVFoundProductsDlg::~CDARVFoundProductsDlg()
{
    // Still null if the dialog was never initialised.
    if (m_stateImages)
        ImageList_Destroy(m_stateImages);
}

BOOL CDARVFoundProductsDlg::OnInitDialog()
{
    HWND list = GetDlgItem(IDC_FOUND_LIST);
    m_stateImages = ImageList_LoadImageA(DlgResourceHandle(), MAKEINTRESOURCEA(IDB_STATE_IMAGES), 16, 1,
                                         RGB(255, 0, 0), IMAGE_BITMAP, 0);
    ListView_SetImageList(list, m_stateImages, LVSIL_STATE);
    // The date column fits its heading plus 25 pixels, and the product column takes the rest less
    // 4. A 300 pixel list with a 70 pixel heading gives 95 and 201.
    int w = ListView_GetStringWidth(list, const_cast<char*>("Last Checked")) + 25;
    RECT r;
    ::GetWindowRect(list, &r);
    LVCOLUMNA col = {};
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = LVCFMT_LEFT;
    col.cx = (r.right - r.left) - w - 4;
    col.pszText = const_cast<char*>("Product(s) Found");
    ListView_InsertColumn(list, 0, &col);
    col.cx = w;
    col.iSubItem = 1;
    col.pszText = const_cast<char*>("Last Checked");
    ListView_InsertColumn(list, 1, &col);
    m_tooltip.Create(this);
    m_tooltip.Activate(TRUE);
    m_tooltip.AddTool(list, IDS_TIP_SELECT_PRODUCT);
    return TRUE;
}

BOOL CDARVFoundProductsDlg::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    return FALSE;
}

void CDARVFoundProductsDlg::OnShowWindow(BOOL show, UINT)
{
    Default();
    HWND list = GetDlgItem(IDC_FOUND_LIST);
    // The list is filled only once, so the check marks survive moving away and back.
    if (!show || ListView_GetItemCount(list) != 0)
        return;
    for (int i = 0; i < gProductList.GetCount(); ++i) {
        CDARVProduct* p = gProductList.GetAt(i);
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_STATE;
        item.iItem = i;
        item.pszText = const_cast<char*>(p->title.c_str());
        // State images count from 1. Image 2 is the one ToggleAt shows for a selected record,
        // image 1 for an unselected one.
        item.state = INDEXTOSTATEIMAGEMASK(2);
        item.stateMask = LVIS_STATEIMAGEMASK;
        int at = ListView_InsertItem(list, &item);
        ListView_SetItemText(list, at, 1, const_cast<char*>(p->patchDate.c_str()));
    }
}

void CDARVFoundProductsDlg::ToggleAt(POINT windowPoint)
{
    HWND list = GetDlgItem(IDC_FOUND_LIST);
    LVHITTESTINFO hit = {};
    hit.pt = windowPoint;
    int row = ListView_HitTest(list, &hit);
    // A miss returns -1. The row number doubles as the index into gProductList, so the rows must
    // stay in the order of that list.
    if (row < 0 || row >= gProductList.GetCount())
        return;
    CDARVProduct* p = gProductList.GetAt(row);
    if (p->selected) {
        ListView_SetItemState(list, row, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
        p->selected = 0;
    } else {
        ListView_SetItemState(list, row, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
        p->selected = 1;
    }
}

// Serves single and double clicks alike. The cursor's screen position is made relative to the
// list's window: a cursor at (420, 310) over a list at (400, 250) gives (20, 60).
void CDARVFoundProductsDlg::OnListClick(NMHDR*, LRESULT*)
{
    POINT pt;
    GetCursorPos(&pt);
    RECT r;
    ::GetWindowRect(GetDlgItem(IDC_FOUND_LIST), &r);
    pt.x -= r.left;
    pt.y -= r.top;
    ToggleAt(pt);
}

// ---- page 3 ----

BEGIN_MESSAGE_MAP(CDARVDownLoadProgress, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_DOWNLOAD_START, StepStartButton)
END_MESSAGE_MAP()

CDARVDownLoadProgress::CDARVDownLoadProgress() : CDialog(IDD_PAGE_DOWNLOAD) {}

HWND CDARVDownLoadProgress::FrameItem(int id) const
{
    // The navigation buttons belong to the frame, so the page must be its direct child.
    return ::GetDlgItem(::GetParent(m_hWnd), id);
}

BOOL CDARVDownLoadProgress::OnInitDialog()
{
    ::ShowWindow(GetDlgItem(IDC_DOWNLOAD_ANIMATION), SW_HIDE);
    ::ShowWindow(GetDlgItem(IDC_DOWNLOAD_PROGRESS), SW_HIDE);
    SetDlgItemText(IDC_DOWNLOAD_STATUS, "Click the start button to begin update download.\n"
                                        "You may need to be connected to the Internet first.");
    HWND list = GetDlgItem(IDC_DOWNLOAD_LIST);
    int w = ListView_GetStringWidth(list, const_cast<char*>("Status")) + 85;
    RECT r;
    ::GetWindowRect(list, &r);
    LVCOLUMNA col = {};
    col.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.cx = (r.right - r.left) - w - 4;
    col.pszText = const_cast<char*>("Product");
    ListView_InsertColumn(list, 0, &col);
    col.cx = w;
    col.iSubItem = 1;
    col.pszText = const_cast<char*>("Status");
    ListView_InsertColumn(list, 1, &col);
    ::SendDlgItemMessageA(m_hWnd, IDC_DOWNLOAD_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    return TRUE;
}

// Rebuilds the rows on each showing, since the selection may have changed on the previous page. An
// empty product list leaves the rows as they are.
void CDARVDownLoadProgress::OnShowWindow(BOOL show, UINT)
{
    Default();
    if (!show || gProductList.GetCount() < 1)
        return;
    HWND list = GetDlgItem(IDC_DOWNLOAD_LIST);
    ListView_DeleteAllItems(list);
    // Rows are counted apart from records: if the second of three products is unselected, rows 0
    // and 1 hold records 0 and 2. Callers of SetRowStatus and RowStatus must count in the same
    // way.
    int row = 0;
    for (int i = 0; i < gProductList.GetCount(); ++i) {
        CDARVProduct* p = gProductList.GetAt(i);
        if (!p->selected)
            continue;
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(p->title.c_str());
        int at = ListView_InsertItem(list, &item);
        ListView_SetItemText(list, at, 1, const_cast<char*>("Pending"));
        ++row;
    }
}

void CDARVDownLoadProgress::StopAnimation()
{
    HWND anim = GetDlgItem(IDC_DOWNLOAD_ANIMATION);
    Animate_Stop(anim);
    ::ShowWindow(anim, SW_HIDE);
    Animate_Close(anim);
}

void CDARVDownLoadProgress::OnDestroy()
{
    Default();
    // Clears the cancel request and the rate samples so that they do not carry over if the page is
    // created again.
    m_cancel = 0;
    m_timing = DownloadTiming();
    HWND anim = GetDlgItem(IDC_DOWNLOAD_ANIMATION);
    Animate_Stop(anim);
    Animate_Close(anim);
}

// One button drives three steps: state 0 starts the download, state 1 cancels it, and any other
// state installs what was retrieved.
void CDARVDownLoadProgress::StepStartButton()
{
    switch (m_state) {
    case 0:
        SetDlgItemText(IDC_DOWNLOAD_START, "&Stop");
        ::EnableWindow(FrameItem(IDC_NEXT), FALSE);
        ::EnableWindow(FrameItem(IDC_BACK), FALSE);
        ::EnableWindow(FrameItem(IDCANCEL), FALSE);
        // Set before RunUpdate so that a Stop click dispatched while it is still working, for
        // instance by UpdateDownloadProgress, finds state 1 instead of starting a second run.
        m_state = 1;
        RunUpdate();
        break;
    case 1:
        // Only records the request and resets the display; the interrupted RunUpdate is still on
        // the call stack and resumes once this handler returns.
        m_cancel = 1;
        ::ShowWindow(GetDlgItem(IDC_DOWNLOAD_PROGRESS), SW_HIDE);
        ::EnableWindow(GetDlgItem(IDC_DOWNLOAD_START), FALSE);
        StopAnimation();
        ::EnableWindow(FrameItem(IDC_BACK), TRUE);
        ::EnableWindow(FrameItem(IDCANCEL), TRUE);
        m_state = 2;
        break;
    default:
        ::ShowWindow(GetDlgItem(IDC_DOWNLOAD_START), SW_HIDE);
        if (ApplyUpdates() == 0)
            SetDlgItemText(IDC_DOWNLOAD_STATUS, "Updating is now complete.\nThank you.");
        else
            SetDlgItemText(IDC_DOWNLOAD_STATUS, "Some updates could not be installed completely.\n"
                                                "See the products marked \"Not updated\".");
        ::SetWindowTextA(FrameItem(IDCANCEL), "Close");
        ::EnableWindow(FrameItem(IDCANCEL), TRUE);
        break;
    }
}

void CDARVDownLoadProgress::ShowStatus(const char* text)
{
    SetDlgItemText(IDC_DOWNLOAD_STATUS, text);
    Sleep(s_statusPauseMs);
}

void CDARVDownLoadProgress::StartDownloadProgress()
{
    // Only the start time is renewed here; the rate sum, sample count and call count keep their
    // values.
    m_timing.startTime = static_cast<int32_t>(time(nullptr));
    ::ShowWindow(GetDlgItem(IDC_DOWNLOAD_PROGRESS), SW_SHOW);
    HWND anim = GetDlgItem(IDC_DOWNLOAD_ANIMATION);
    ::ShowWindow(anim, SW_SHOW);
    Animate_OpenEx(anim, DlgResourceHandle(), MAKEINTRESOURCEA(IDR_AVI_DOWNLOAD));
    Animate_Play(anim, 0, -1, -1);
}

// Needs m_fileSize set and StartDownloadProgress called beforehand, as the elapsed time is
// measured from its start time in whole seconds.
void CDARVDownLoadProgress::UpdateDownloadProgress(int32_t bytes)
{
    double elapsed = static_cast<double>(time(nullptr) - m_timing.startTime);
    DownloadProgressText p = DownloadProgress(m_timing, bytes, m_fileSize, elapsed);
    SetDlgItemText(IDC_DOWNLOAD_STATUS, p.text);
    if (p.percent >= 0)
        ::SendDlgItemMessageA(m_hWnd, IDC_DOWNLOAD_PROGRESS, PBM_SETPOS, p.percent, 0);
    if (DlgGetApp() && DlgGetApp()->m_pMainWnd)
        ::SendMessageA(DlgGetApp()->m_pMainWnd->m_hWnd, WM_PAINT, 0, 0);
    // A Stop click may be handled in here, so m_cancel can have changed by the time this returns.
    PumpMessages(m_hWnd);
}

void CDARVDownLoadProgress::EndDownloadProgress()
{
    SetDlgItemText(IDC_DOWNLOAD_STATUS, "Looking for next update...");
    ::ShowWindow(GetDlgItem(IDC_DOWNLOAD_PROGRESS), SW_HIDE);
    StopAnimation();
}

void CDARVDownLoadProgress::SetRowStatus(int row, const char* text)
{
    ListView_SetItemText(GetDlgItem(IDC_DOWNLOAD_LIST), row, 1, const_cast<char*>(text));
}

CString CDARVDownLoadProgress::RowStatus(int row) const
{
    // Holds 63 characters and the terminator; longer status text is cut.
    char buf[64] = "";
    ListView_GetItemText(GetDlgItem(IDC_DOWNLOAD_LIST), row, 1, buf, sizeof buf);
    return buf;
}
