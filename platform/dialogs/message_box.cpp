/*
 * Shows message boxes, with every overload ending in the owner form. That form settles the caption
 * first, so the hook sees the same one as the user would. Setting an empty hook brings the real
 * boxes back.
 */
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/app.h"
#include "platform/dialogs/wnd.h"

namespace {
DlgMessageBoxHook& box_hook()
{
    static DlgMessageBoxHook hook;
    return hook;
}

CString program_name()
{
    CString path = DlgModulePath();
    // For "C:\Tools\edit.exe" the last backslash is at 8, so Mid(9) gives "edit.exe"; without one,
    // -1 + 1 keeps everything.
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}
}

void DlgSetMessageBoxHook(DlgMessageBoxHook hook)
{
    box_hook() = std::move(hook);
}

int DlgMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    CString cap = caption ? CString(caption) : program_name();
    if (box_hook())
        return box_hook()(text, cap, type);
    if (!owner && DlgGetApp() && DlgGetApp()->m_pMainWnd)
        owner = DlgGetApp()->m_pMainWnd->m_hWnd;
    return MessageBoxA(owner, text, cap, type);
}

int DlgMessageBox(const char* text, UINT type)
{
    return DlgMessageBox(nullptr, text, nullptr, type);
}

int DlgMessageBoxId(UINT stringId, UINT type)
{
    CString s;
    s.LoadString(stringId);
    return DlgMessageBox(nullptr, s, nullptr, type);
}
