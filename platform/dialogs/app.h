// CWinApp: the one application object of a tool program. The program's
// WinMain calls DialogAppMain, which runs InitInstance and, when that asks
// for it, a message loop; ExitInstance ends the run.
#pragma once
#include <windows.h>
#include "platform/dialogs/dlg_string.h"
#include "platform/dialogs/object.h"

class CWnd;

class CWinApp : public CObject {
public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return m_exitCode; }
    // The message loop of a program whose InitInstance returned TRUE.
    virtual int Run();

    // The 3-D control look and control containment are built in; these
    // stay for the programs' start-up sequence.
    void Enable3dControls() {}
    void EnableControlContainer() {}

    // Opens the program's help file (its own path with the extension ".HLP").
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    // The help command (57670): the help file's contents.
    virtual void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CString m_cmdLine;
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_helpFilePath;
    int m_exitCode = 0;
};

CWinApp* DlgGetApp();
// The module whose resources the library loads (the program's own).
HINSTANCE DlgResourceHandle();
// The program's own full path.
CString DlgModulePath();

int DialogAppMain(HINSTANCE instance, LPSTR cmdLine, int cmdShow);
