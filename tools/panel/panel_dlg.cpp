/*
 * Runs the panel's main window, six picture buttons over a stretched bitmap. OnInitDialog selects
 * the bitmap into a memory DC and records the client area once; OnEraseBkgnd copies from that DC
 * at each erase, and the destructor frees both. Mouse moves shift the keyboard focus to the window
 * under the pointer. The Support button is handled here, the other product buttons in
 * panel_actions.cpp.
 */
#include "tools/panel/panel_dlg.h"
#include "tools/panel/about_dlg.h"
#include "tools/panel/panel_actions.h"

namespace {
const UINT kButtonIds[6] = {IDC_UPDATE, IDC_UNINSTALL, IDC_SUPPORT, IDC_WEB, IDC_README, IDCANCEL};
}

BEGIN_MESSAGE_MAP(CUtilPanelDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_UPDATE, OnUpdate)
    ON_BN_CLICKED(IDC_UNINSTALL, OnUninstall)
    ON_BN_CLICKED(IDC_SUPPORT, OnSupport)
    ON_BN_CLICKED(IDC_WEB, OnWeb)
    ON_BN_CLICKED(IDC_README, OnReadme)
END_MESSAGE_MAP()

CUtilPanelDlg::CUtilPanelDlg(CWnd* parent) : CDialog(IDD_UTILPANEL_DIALOG, parent)
{
    m_hIcon = LoadIconA(DlgResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

CUtilPanelDlg::~CUtilPanelDlg()
{
    if (m_memDC) {
        // The DC's first bitmap goes back before the DC is deleted, which also releases
        // m_background for DeleteObject: a bitmap still selected into a DC cannot be deleted.
        SelectObject(m_memDC, m_oldBitmap);
        DeleteDC(m_memDC);
    }
    if (m_background)
        DeleteObject(m_background);
}

BOOL CUtilPanelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    m_toolTip.Create(this);
    m_toolTip.AddTool(GetDlgItem(IDC_UPDATE), static_cast<UINT>(IDS_TIP_UPDATE));
    m_toolTip.AddTool(GetDlgItem(IDC_UNINSTALL), static_cast<UINT>(IDS_TIP_UNINSTALL));
    m_toolTip.AddTool(GetDlgItem(IDC_SUPPORT), static_cast<UINT>(IDS_TIP_SUPPORT));
    m_toolTip.AddTool(GetDlgItem(IDC_WEB), static_cast<UINT>(IDS_TIP_WEB));
    m_toolTip.AddTool(GetDlgItem(IDCANCEL), static_cast<UINT>(IDS_TIP_QUIT));
    m_toolTip.Activate(TRUE);

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The buttons must have their pictures before CentreButtonColumn measures them.
    for (int i = 0; i < 6; ++i)
        m_buttons[i].AutoLoad(kButtonIds[i], this);
    CentreButtonColumn();

    m_background = LoadBitmapA(DlgResourceHandle(), MAKEINTRESOURCEA(IDB_BACKGROUND));
    BITMAP bm = {};
    if (m_background && GetObjectA(m_background, sizeof bm, &bm)) {
        m_bitmapWidth = bm.bmWidth;
        m_bitmapHeight = bm.bmHeight;
    }
    m_nullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    GetClientRect(&m_clientRect);
    HDC dc = ::GetDC(m_hWnd);
    m_memDC = CreateCompatibleDC(dc);
    ::ReleaseDC(m_hWnd, dc);
    if (m_memDC && m_background)
        m_oldBitmap = SelectObject(m_memDC, m_background);
    return TRUE;
}

void CUtilPanelDlg::CentreButtonColumn()
{
    // Sized to their pictures the buttons differ in width: they stand
    // centred on one line, that of the widest, from the column's left edge.
    RECT r[6];
    int left = 0, widest = 0;
    for (int i = 0; i < 6; ++i) {
        HWND b = GetDlgItem(kButtonIds[i]);
        // One missing button leaves the whole column where it was, since nothing moves before the
        // second loop.
        if (!b)
            return;
        ::GetWindowRect(b, &r[i]);
        // Screen coordinates become client ones, which SetWindowPos wants for a child window.
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r[i]), 2);
        left = i == 0 ? r[i].left : (r[i].left < left ? r[i].left : left);
        if (r[i].right - r[i].left > widest)
            widest = r[i].right - r[i].left;
    }
    // With left 10 and widest 80 the centre is 50, and a button 60 wide starts at 20.
    int centre = left + widest / 2;
    for (int i = 0; i < 6; ++i) {
        int w = r[i].right - r[i].left;
        ::SetWindowPos(GetDlgItem(kButtonIds[i]), nullptr, centre - w / 2, r[i].top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CUtilPanelDlg::PreTranslateMessage(MSG* msg)
{
    // The tool tips see the message before the base class can consume it.
    m_toolTip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

BOOL CUtilPanelDlg::OnEraseBkgnd(HDC dc)
{
    // A client area's left and top are 0, so right and bottom serve as width and height.
    if (m_memDC && m_background)
        StretchBlt(dc, m_clientRect.left, m_clientRect.top, m_clientRect.right, m_clientRect.bottom,
                   m_memDC, 0, 0, m_bitmapWidth - 1, m_bitmapHeight - 1, SRCCOPY);
    return TRUE;
}

HBRUSH CUtilPanelDlg::OnCtlColor(HDC dc, HWND, UINT)
{
    // A transparent text background and an empty brush let the bitmap show behind the controls.
    SetBkMode(dc, TRANSPARENT);
    return m_nullBrush;
}

void CUtilPanelDlg::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    RECT r;
    GetClientRect(&r);
    // Centres the icon: a client width of 36 and an icon of 32 give (36 - 32 + 1) / 2 = 2.
    DrawIcon(dc, (r.right - r.left - cx + 1) / 2, (r.bottom - r.top - cy + 1) / 2, m_hIcon);
    EndPaint(m_hWnd, &ps);
}

HCURSOR CUtilPanelDlg::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(m_hIcon);
}

void CUtilPanelDlg::OnSysCommand(UINT id, LPARAM)
{
    // The system uses the low four bits of a command id itself, so they are masked off: ids 16 to
    // 31 open the About box.
    if ((id & 0xFFF0) == 16) {
        CUtilAboutDlg about(this);
        about.DoModal();
    } else {
        Default();
    }
}

void CUtilPanelDlg::OnMouseMove(UINT, POINT point)
{
    // The point is in client coordinates; the window under it is asked
    // for by its screen position.
    POINT screen = point;
    ClientToScreen(m_hWnd, &screen);
    HWND under = WindowFromPoint(screen);
    DWORD pid = 0;
    // Only a window of this process takes the focus; another program's window over the panel is
    // left alone.
    if (under && GetWindowThreadProcessId(under, &pid) && pid == GetCurrentProcessId())
        SetFocus(under);
    Default();
}

void CUtilPanelDlg::OnDestroy()
{
    Default();
}

void CUtilPanelDlg::OnSupport()
{
    CWinApp* app = DlgGetApp();
    if (!app)
        return;
    // A missing help file is said here, in a box that holds the panel,
    // rather than by the help program while the panel takes clicks.
    if (GetFileAttributesA(app->m_helpFilePath) == INVALID_FILE_ATTRIBUTES) {
        DlgMessageBox(m_hWnd, LoadFormatted(IDS_HELP_NOT_FOUND, app->m_helpFilePath));
    } else {
        app->WinHelp(1, HELP_CONTEXT);
    }
    // Reached from both branches; only a missing application object skips it.
    DropQueuedInput();
}
