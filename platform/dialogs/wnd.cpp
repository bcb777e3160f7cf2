/*
 * Ties window objects to handles and carries messages to their handlers. Messages of a subclassed
 * window enter SubclassProc, which finds the object in the shared handle map and calls WindowProc.
 * That tries the message maps, then OnCommand for WM_COMMAND, then the procedure the window had
 * before. Bind and Unbind keep m_hWnd and the handle map in step.
 */
#include "platform/dialogs/wnd.h"
#include <map>

namespace {
// Window handle to object; the tools run on one thread.
std::map<HWND, CWnd*>& handle_map()
{
    static std::map<HWND, CWnd*> m;
    return m;
}

bool entry_matches(const DlgMsgEntry& e, UINT msg, WPARAM wp, LPARAM lp)
{
    if (e.message != msg)
        return false;
    if (msg == WM_COMMAND) {
        UINT id = LOWORD(wp), code = HIWORD(wp);
        if (id < e.idFirst || id > e.idLast)
            return false;
        // Menus and BN_CLICKED send code 0 and accelerators send 1, so one ON_COMMAND entry serves
        // all three.
        if (e.code == DLG_COMMAND_CODE)
            return code == 0 || code == 1;
        return e.code == DLG_ANY_CODE || e.code == code;
    }
    if (msg == WM_NOTIFY) {
        const NMHDR* nm = reinterpret_cast<const NMHDR*>(lp);
        if (nm->idFrom < e.idFirst || nm->idFrom > e.idLast)
            return false;
        return e.code == DLG_ANY_CODE || e.code == nm->code;
    }
    return true;
}
}

const DlgMsgMap* CWnd::GetThisMessageMap()
{
    static const DlgMsgEntry entries[] = {{0, 0, 0, 0, nullptr}};
    // The null base marks the root, where the walk in DispatchMessageMap ends.
    static const DlgMsgMap map = {nullptr, entries};
    return &map;
}

CWnd::~CWnd()
{
    if (m_hWnd)
        Unbind();
}

CWnd* CWnd::FromHandlePermanent(HWND h)
{
    // find is used because operator[] would add an empty entry for each unknown handle.
    auto it = handle_map().find(h);
    return it == handle_map().end() ? nullptr : it->second;
}

void CWnd::Bind(HWND h)
{
    m_hWnd = h;
    if (h)
        handle_map()[h] = this;
}

void CWnd::Unbind()
{
    // The old procedure goes back first, while m_hWnd still names the window.
    if (m_oldProc && ::IsWindow(m_hWnd))
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
    m_oldProc = nullptr;
    auto it = handle_map().find(m_hWnd);
    // A later Bind of the same handle replaces the entry, so only an entry that still points here
    // is erased.
    if (it != handle_map().end() && it->second == this)
        handle_map().erase(it);
    m_hWnd = nullptr;
}

bool CWnd::Attach(HWND h)
{
    if (!h || m_hWnd)
        return false;
    Bind(h);
    return true;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h)
        Unbind();
    return h;
}

bool CWnd::SubclassWindow(HWND h)
{
    if (!h || m_hWnd)
        return false;
    // Binding comes before the procedure is swapped, so SubclassProc can find the object from its
    // first message on.
    Bind(h);
    m_oldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)));
    return m_oldProc != nullptr;
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, id));
}

LRESULT CALLBACK CWnd::SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    CWnd* w = FromHandlePermanent(h);
    if (!w)
        return DefWindowProcA(h, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // Unbind clears m_oldProc, so it is saved here to pass this last message on.
        WNDPROC old = w->m_oldProc;
        w->Unbind();
        LRESULT r = old ? CallWindowProcA(old, h, msg, wp, lp) : DefWindowProcA(h, msg, wp, lp);
        // This comes last and w is not used afterwards, so an override may delete the object.
        w->PostNcDestroy();
        return r;
    }
    return w->WindowProc(msg, wp, lp);
}

bool CWnd::DispatchMessageMap(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // The walk goes from the derived class to its bases, and the first matching entry ends it. If
    // that handler calls Default(), the result is false and the base maps are not tried.
    for (const DlgMsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const DlgMsgEntry* e = map->entries; e->message; ++e) {
            if (!entry_matches(*e, msg, wp, lp))
                continue;
            m_passToDefault = false;
            *result = e->thunk(this, msg, wp, lp);
            bool handled = !m_passToDefault;
            m_passToDefault = false;
            return handled;
        }
    }
    return false;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT r = 0;
    if (DispatchMessageMap(msg, wp, lp, &r))
        return r;
    if (msg == WM_COMMAND && OnCommand(wp, lp))
        return 0;
    return DefaultProc(msg, wp, lp);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    return FALSE;
}

LRESULT CWnd::DefaultProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // CallWindowProcA is needed because the saved value may be a special handle and not a plain
    // function address.
    if (m_oldProc)
        return CallWindowProcA(m_oldProc, m_hWnd, msg, wp, lp);
    return DefWindowProcA(m_hWnd, msg, wp, lp);
}

CString CWnd::GetDlgItemText(int id) const
{
    char buf[1024] = "";
    ::GetDlgItemTextA(m_hWnd, id, buf, sizeof buf);
    return CString(buf);
}

CString CWnd::GetWindowText() const
{
    char buf[1024] = "";
    ::GetWindowTextA(m_hWnd, buf, sizeof buf);
    return CString(buf);
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

void CWnd::CenterWindow(HWND alternateOwner)
{
    HWND owner = alternateOwner ? alternateOwner : ::GetWindow(m_hWnd, GW_OWNER);
    RECT area, me;
    // A hidden or minimized owner gives no useful place, so the work area of the screen is used.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
        ::GetWindowRect(owner, &area);
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    ::GetWindowRect(m_hWnd, &me);
    int w = me.right - me.left, h = me.bottom - me.top;
    // An area from 100 to 1100 and a window 400 wide give 100 + (1000 - 400) / 2 = 400.
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}
