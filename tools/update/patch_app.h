// Ostrik's application object: the interpreter check, the three command
// line forms, and the end with the reboot note or the self-update helper.
#pragma once
#include "platform/dialogs/app.h"
#include "tools/common/update_finder.h"
#include "tools/update/command_line.h"

class CDARVPatchApp : public CWinApp, public CDARVProductFinder {
public:
    CDARVPatchApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

    // False (after its message) while the maker's interpreter stays open.
    bool CheckInterpreter();
    void RunInstalledProduct(const UpdateCommandLine& cmd);
    void RunInstallUnpacked(const UpdateCommandLine& cmd);
    // Closes the product's window; false when it would not close.
    bool CloseProductWindow(const CString& windowClass, const CString& title, CWnd* status);

    CString m_title;
    CString m_className;
    CString m_installedPath;
    CString m_restartCommand;

    // Waits, shortened by tests.
    static DWORD s_interpreterWaitMs;
    static DWORD s_productWaitMs;
    static DWORD s_closeWaitMs;
    static int s_closeRounds;
};

// Mode 2 when the title is empty, else mode 1.
int UnpackedPatchMode(const CString& title);
