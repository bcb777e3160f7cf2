/*
 * Creates a tool tip window, registers controls as its tools and reads their texts back. Create
 * must come first, since it stores the parent handle that tool_info puts into each request. The
 * tip control knows a tool by that parent and the control's handle together, so GetToolText finds
 * what AddTool registered.
 */
#include "platform/dialogs/tooltip.h"
#include "platform/dialogs/app.h"
#include <commctrl.h>

namespace {
TTTOOLINFOA tool_info(HWND parent, HWND tool)
{
    TTTOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    // Tells the control that uId is a window handle and not a plain number.
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = parent;
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    return ti;
}
}

CToolTipCtrl::~CToolTipCtrl()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // Detach clears m_hWnd, so the handle is kept in h, and the base destructor then finds
        // nothing left to unbind.
        HWND h = Detach();
        ::DestroyWindow(h);
    }
}

BOOL CToolTipCtrl::Create(CWnd* parent)
{
    m_parent = parent ? parent->m_hWnd : nullptr;
    HWND h = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             m_parent, nullptr, DlgResourceHandle(), nullptr);
    return h && Attach(h);
}

BOOL CToolTipCtrl::AddTool(HWND tool, UINT stringId)
{
    TTTOOLINFOA ti = tool_info(m_parent, tool);
    ti.hinst = DlgResourceHandle();
    // With hinst set, the control takes this value as a string id in that module, not as a
    // pointer.
    ti.lpszText = MAKEINTRESOURCEA(stringId);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(HWND tool, const char* text)
{
    TTTOOLINFOA ti = tool_info(m_parent, tool);
    ti.lpszText = const_cast<char*>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::Activate(BOOL active)
{
    SendMessage(TTM_ACTIVATE, active, 0);
}

void CToolTipCtrl::RelayEvent(MSG* msg)
{
    if (m_hWnd)
        SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

int CToolTipCtrl::GetToolCount()
{
    return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT));
}

CString CToolTipCtrl::GetToolText(HWND tool)
{
    char buf[512] = "";
    TTTOOLINFOA ti = tool_info(m_parent, tool);
    ti.lpszText = buf;
    SendMessage(TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    return CString(buf);
}
