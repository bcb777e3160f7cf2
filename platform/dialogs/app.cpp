/*
 * Registers the program's single application object and carries it from start to end. Constructing
 * a CWinApp stores it in g_app, so the object must exist before DialogAppMain runs, usually as a
 * global. DialogAppMain fills in its fields, then calls InitInstance, which decides between the
 * message loop of Run and leaving through ExitInstance at once. The other functions find the
 * module, its path and the help file through the same object.
 */
#include "platform/dialogs/app.h"
#include "platform/dialogs/wnd.h"
#include <commctrl.h>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // An object that is no longer the registered one must not clear its successor's entry.
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* DlgGetApp()
{
    return g_app;
}

HINSTANCE DlgResourceHandle()
{
    if (g_app && g_app->m_hInstance)
        return g_app->m_hInstance;
    // A null name gives the module of the running program, so this also works before m_hInstance
    // is set.
    return GetModuleHandleA(nullptr);
}

CString DlgModulePath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(DlgResourceHandle(), path, MAX_PATH);
    return CString(path);
}

int CWinApp::Run()
{
    MSG msg;
    // Stops on WM_QUIT (0) and on an error (-1).
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (m_pMainWnd && m_pMainWnd->PreTranslateMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return ExitInstance();
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command)
{
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    ::WinHelpA(owner, m_helpFilePath, command, data);
}

void CWinApp::OnHelp()
{
    WinHelp(0, HELP_FINDER);
}

int DialogAppMain(HINSTANCE instance, LPSTR cmdLine, int cmdShow)
{
    CWinApp* app = DlgGetApp();
    if (!app)
        return 1;
    app->m_hInstance = instance;
    app->m_cmdLine = cmdLine ? cmdLine : "";
    app->m_nCmdShow = cmdShow;
    CString path = DlgModulePath();
    int dot = path.ReverseFind('.');
    int slash = path.ReverseFind('\\');
    // Only a dot after the last backslash starts an extension: C:\v1.2\tool becomes
    // C:\v1.2\tool.HLP and is not cut at the folder's dot.
    app->m_helpFilePath = (dot > slash ? path.Left(dot) : path) + ".HLP";

    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    if (app->InitInstance())
        return app->Run();
    return app->ExitInstance();
}
