#include "tools/panel/panel_app.h"
#include "tools/panel/panel_dlg.h"
#include <objbase.h>

BOOL CUtilPanelApp::InitInstance()
{
    EnableControlContainer();
    CoInitialize(nullptr);
    Enable3dControls();
    CUtilPanelDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The dialog was the program: no message loop follows.
    return FALSE;
}

int CUtilPanelApp::ExitInstance()
{
    CoUninitialize();
    return CWinApp::ExitInstance();
}
