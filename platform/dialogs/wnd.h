// CWnd: a window object bound to an HWND, with a message map through which
// derived classes name their handlers. A handler that calls Default() lets
// the window's default processing run as well.
#pragma once
#include <windows.h>
#include "platform/dialogs/dlg_string.h"
#include "platform/dialogs/object.h"

class CWnd;

// One entry of a message map. For WM_COMMAND and WM_NOTIFY the entry also
// matches a notification code and a range of control ids.
struct DlgMsgEntry {
    UINT message;     // 0 ends the table
    UINT code;        // DLG_ANY_CODE, DLG_COMMAND_CODE or a notification code
    UINT idFirst;
    UINT idLast;
    LRESULT (*thunk)(CWnd* wnd, UINT message, WPARAM wp, LPARAM lp);
};

struct DlgMsgMap {
    const DlgMsgMap* (*base)();
    const DlgMsgEntry* entries;
};

constexpr UINT DLG_ANY_CODE = 0xFFFFFFFFu;
constexpr UINT DLG_COMMAND_CODE = 0xFFFFFFFEu;  // menu, accelerator or BN_CLICKED
constexpr UINT DLG_ID_HELP = 57670;             // the help command

#define DECLARE_MESSAGE_MAP()                                       \
protected:                                                          \
    static const DlgMsgMap* GetThisMessageMap();                    \
    const DlgMsgMap* GetMessageMap() const override { return GetThisMessageMap(); }

#define BEGIN_MESSAGE_MAP(cls, basecls)                             \
    const DlgMsgMap* cls::GetThisMessageMap()                       \
    {                                                               \
        using ThisClass = cls;                                      \
        using TheBase = basecls;                                    \
        static const DlgMsgEntry entries[] = {

#define END_MESSAGE_MAP()                                           \
            {0, 0, 0, 0, nullptr}};                                 \
        static const DlgMsgMap map = {&TheBase::GetThisMessageMap, entries}; \
        return &map;                                                \
    }

#define DLG_THUNK(...)                                             \
    [](CWnd* w_, UINT m_, WPARAM wp_, LPARAM lp_) -> LRESULT {      \
        ThisClass* t_ = static_cast<ThisClass*>(w_);                \
        (void)t_; (void)m_; (void)wp_; (void)lp_;                   \
        __VA_ARGS__                                                 \
    }

#define ON_COMMAND(id, fn) \
    {WM_COMMAND, DLG_COMMAND_CODE, (UINT)(id), (UINT)(id), DLG_THUNK(t_->fn(); return 0;)},
#define ON_COMMAND_RANGE(first, last, fn) \
    {WM_COMMAND, DLG_COMMAND_CODE, (UINT)(first), (UINT)(last), DLG_THUNK(t_->fn(LOWORD(wp_)); return 0;)},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), DLG_THUNK(t_->fn(); return 0;)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
// void fn(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), \
     DLG_THUNK(LRESULT r_ = 0; t_->fn(reinterpret_cast<NMHDR*>(lp_), &r_); return r_;)},
// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(msg, fn) \
    {(UINT)(msg), DLG_ANY_CODE, 0, 0, DLG_THUNK(return t_->fn(wp_, lp_);)},
#define ON_WM_PAINT() {WM_PAINT, DLG_ANY_CODE, 0, 0, DLG_THUNK(t_->OnPaint(); return 0;)},
// BOOL OnEraseBkgnd(HDC)
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, DLG_ANY_CODE, 0, 0, DLG_THUNK(return t_->OnEraseBkgnd((HDC)wp_);)},
// HBRUSH OnCtlColor(HDC, HWND control, UINT kind), kind being the WM_CTLCOLOR* message
#define DLG_CTLCOLOR_ENTRY(msg) \
    {msg, DLG_ANY_CODE, 0, 0, DLG_THUNK(return (LRESULT)t_->OnCtlColor((HDC)wp_, (HWND)lp_, m_);)},
#define ON_WM_CTLCOLOR()                                                              \
    DLG_CTLCOLOR_ENTRY(WM_CTLCOLORMSGBOX) DLG_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT)         \
    DLG_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX) DLG_CTLCOLOR_ENTRY(WM_CTLCOLORBTN)         \
    DLG_CTLCOLOR_ENTRY(WM_CTLCOLORDLG) DLG_CTLCOLOR_ENTRY(WM_CTLCOLORSCROLLBAR)       \
    DLG_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC)
// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, DLG_ANY_CODE, 0, 0, DLG_THUNK(return (LRESULT)t_->OnQueryDragIcon();)},
// void OnSysCommand(UINT id, LPARAM)
#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND, DLG_ANY_CODE, 0, 0, DLG_THUNK(t_->OnSysCommand((UINT)wp_, lp_); return 0;)},
// void OnMouseMove(UINT flags, POINT client)
#define ON_WM_MOUSEMOVE()                                                             \
    {WM_MOUSEMOVE, DLG_ANY_CODE, 0, 0, DLG_THUNK(                                    \
        POINT p_ = {(short)LOWORD(lp_), (short)HIWORD(lp_)};                          \
        t_->OnMouseMove((UINT)wp_, p_); return 0;)},
#define ON_WM_DESTROY() {WM_DESTROY, DLG_ANY_CODE, 0, 0, DLG_THUNK(t_->OnDestroy(); return 0;)},
#define ON_WM_CLOSE() {WM_CLOSE, DLG_ANY_CODE, 0, 0, DLG_THUNK(t_->OnClose(); return 0;)},
// void OnShowWindow(BOOL show, UINT status)
#define ON_WM_SHOWWINDOW() \
    {WM_SHOWWINDOW, DLG_ANY_CODE, 0, 0, DLG_THUNK(t_->OnShowWindow((BOOL)wp_, (UINT)lp_); return 0;)},
// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER() {WM_TIMER, DLG_ANY_CODE, 0, 0, DLG_THUNK(t_->OnTimer((UINT_PTR)wp_); return 0;)},

class CWnd : public CObject {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object bound to a window, or null.
    static CWnd* FromHandlePermanent(HWND h);
    // Binds this object to an existing window without subclassing it.
    bool Attach(HWND h);
    HWND Detach();
    // Binds this object to a dialog control and routes its messages
    // through this object's message map first.
    bool SubclassDlgItem(UINT id, CWnd* parent);
    bool SubclassWindow(HWND h);

    // Thin wrappers of the window functions the tools call.
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    CString GetDlgItemText(int id) const;
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    CString GetWindowText() const;
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
    void GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return ::SendMessageA(m_hWnd, msg, wp, lp); }
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return ::PostMessageA(m_hWnd, msg, wp, lp); }
    HICON SetIcon(HICON icon, BOOL big);
    void CenterWindow(HWND alternateOwner = nullptr);
    HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }
    BOOL DestroyWindow();

    // Runs the message map; unhandled messages go to DefaultProc.
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // A handler calls this to have the default processing run too.
    void Default() { m_passToDefault = true; }
    // WM_COMMAND not found in the map; return TRUE when handled.
    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    // Owner-drawn controls draw themselves when their parent reflects this.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
    // Called once the window is destroyed.
    virtual void PostNcDestroy() {}

protected:
    static const DlgMsgMap* GetThisMessageMap();
    virtual const DlgMsgMap* GetMessageMap() const { return GetThisMessageMap(); }
    // Looks the message up along the map chain; true when a handler ran
    // and did not ask for default processing.
    bool DispatchMessageMap(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
    void Bind(HWND h);
    void Unbind();

    WNDPROC m_oldProc = nullptr;
    bool m_passToDefault = false;

private:
    static LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
};
