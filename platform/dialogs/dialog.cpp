/*
 * Runs dialogs as modeless windows and builds modality on top of them. DoModal creates the window,
 * disables the parent and loops until EndDialog sets m_modalEnded. Window messages reach
 * DialogProc, which binds the object at WM_INITDIALOG and later finds it by its handle;
 * HandleDialogMessage then tries the message map, the standard commands and owner-drawn items in
 * turn. DlgPumpMessages and the modal loop share DlgPreTranslate, so both offer a message to the
 * window objects before the dialog keys are handled.
 */
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/app.h"

namespace {
// A static inside the function is made on first use, so a hook can be set even while other globals
// are being constructed.
CDialog::ModalHook& modal_hook()
{
    static CDialog::ModalHook hook;
    return hook;
}

// For these messages Windows takes the dialog procedure's own return value as the result; for
// others it reads DWLP_MSGRESULT.
bool returns_value_directly(UINT msg)
{
    switch (msg) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: case WM_COMPAREITEM: case WM_VKEYTOITEM:
    case WM_CHARTOITEM: case WM_QUERYDRAGICON: case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}
}

void CDialog::SetModalHook(ModalHook hook)
{
    modal_hook() = std::move(hook);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // Unbinding first means that the messages sent by DestroyWindow no longer find this
        // object, whose derived parts are already gone.
        HWND h = m_hWnd;
        Unbind();
        ::DestroyWindow(h);
    }
}

bool DlgPreTranslate(MSG* msg, HWND top)
{
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h))
            if (w->PreTranslateMessage(msg))
                return true;
        if (h == top)
            break;
    }
    return false;
}

void DlgPumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has taken the quit off the queue, so it is posted again for the loop
            // that should end on it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (DlgPreTranslate(&msg, nullptr))
            continue;
        // The message may belong to any open dialog, so its topmost window is looked up for the
        // handling of Tab, Enter and the like.
        HWND top = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (top && IsDialogMessageA(top, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

INT_PTR CDialog::DoModal()
{
    if (modal_hook()) {
        INT_PTR r = -1;
        if (modal_hook()(*this, &r))
            return r;
    }
    HWND parent = m_parent ? m_parent->m_hWnd : nullptr;
    // Without a parent of its own the dialog is owned by the main window, unless it is the main
    // window itself.
    if (!parent && DlgGetApp() && DlgGetApp()->m_pMainWnd && DlgGetApp()->m_pMainWnd != this)
        parent = DlgGetApp()->m_pMainWnd->m_hWnd;
    // These must be reset before the window is made: OnInitDialog runs inside CreateDialogParamA
    // and may already call EndDialog.
    m_modalEnded = false;
    m_modalResult = -1;
    m_modeless = false;
    HWND h = CreateDialogParamA(DlgResourceHandle(), MAKEINTRESOURCEA(m_templateId), parent,
                                &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (!h)
        return -1;
    // A parent that was disabled before, say by an outer modal dialog, must not be enabled when
    // this one ends.
    bool parentWasEnabled = parent && ::IsWindowEnabled(parent);
    if (parentWasEnabled)
        ::EnableWindow(parent, FALSE);
    // A dialog ended in OnInitDialog skips both the showing and the loop.
    if (!m_modalEnded) {
        if (!(GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) && !m_modalEnded)
            ::ShowWindow(h, SW_SHOW);
        RunModalLoop();
    }
    // The parent is enabled while the dialog still exists; otherwise Windows could activate
    // another program's window when the dialog goes.
    if (parentWasEnabled) {
        ::EnableWindow(parent, TRUE);
        ::SetActiveWindow(parent);
    }
    if (m_hWnd == h) {
        Unbind();
        ::DestroyWindow(h);
    } else if (::IsWindow(h)) {
        ::DestroyWindow(h);
    }
    return m_modalResult;
}

void CDialog::RunModalLoop()
{
    m_inModalLoop = true;
    MSG msg;
    // The loop also ends when the window is destroyed without EndDialog; the result then stays -1.
    while (!m_modalEnded && m_hWnd && ::IsWindow(m_hWnd)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // Keep the quit for the outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1)
            break;
        if (DlgPreTranslate(&msg, m_hWnd))
            continue;
        if (IsDialogMessageA(m_hWnd, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    m_inModalLoop = false;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    m_parent = parent;
    m_modeless = true;
    HWND h = CreateDialogParamA(DlgResourceHandle(), MAKEINTRESOURCEA(templateId),
                                parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc,
                                reinterpret_cast<LPARAM>(this));
    return h != nullptr;
}

void CDialog::EndDialog(INT_PTR result)
{
    // The result is stored before the window is destroyed or woken. In the modal case the window
    // lives on until DoModal destroys it, and the posted WM_NULL lets a waiting GetMessageA return
    // so that the loop sees the flag.
    m_modalResult = result;
    m_modalEnded = true;
    if (m_modeless && m_hWnd)
        ::DestroyWindow(m_hWnd);
    else if (m_hWnd)
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wake the modal loop
}

LRESULT CDialog::DefaultProc(UINT, WPARAM, LPARAM)
{
    return 0;  // the dialog manager does the default processing
}

INT_PTR CALLBACK CDialog::DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        CDialog* dlg = reinterpret_cast<CDialog*>(lp);
        // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object below and get the
        // default handling.
        dlg->Bind(h);
        return dlg->OnInitDialog();
    }
    CDialog* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h));
    if (!dlg)
        return FALSE;
    if (msg == WM_NCDESTROY) {
        dlg->Unbind();
        // The object is not touched after this call, so an override may delete it.
        dlg->PostNcDestroy();
        return FALSE;
    }
    return dlg->HandleDialogMessage(msg, wp, lp);
}

INT_PTR CDialog::HandleDialogMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT r = 0;
    bool handled = DispatchMessageMap(msg, wp, lp, &r);
    if (!handled && msg == WM_COMMAND) {
        handled = true;
        switch (LOWORD(wp)) {
        case IDOK:
            // The notification code is 0 for a click and 1 for an accelerator key; lp is 0 when no
            // control sent the command. Other notifications from a control with this id count as
            // not handled.
            if (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == 1 || lp == 0)
                OnOK();
            else
                handled = false;
            break;
        case IDCANCEL:
            if (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == 1 || lp == 0)
                OnCancel();
            else
                handled = false;
            break;
        case DLG_ID_HELP:
            if (DlgGetApp())
                DlgGetApp()->OnHelp();
            break;
        default:
            handled = OnCommand(wp, lp) != FALSE;
        }
        r = 0;
    }
    // The parent receives WM_DRAWITEM, so it is passed on to the item's own object, as
    // CBitmapButton needs.
    if (!handled && msg == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lp);
        if (CWnd* item = CWnd::FromHandlePermanent(dis->hwndItem)) {
            item->DrawItem(dis);
            handled = true;
            r = TRUE;
        }
    }
    if (!handled)
        return FALSE;
    if (returns_value_directly(msg))
        return static_cast<INT_PTR>(r);
    // TRUE only tells the dialog manager that the message was handled; the result itself travels
    // in DWLP_MSGRESULT.
    SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, r);
    return TRUE;
}
