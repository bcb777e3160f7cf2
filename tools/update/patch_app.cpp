/*
 * Does one update job per start of the program and then ends. InitInstance checks that the
 * interpreter is closed, splits the command line, and opens the wizard, opens it for one installed
 * product, or installs an unpacked patch. That last form closes the product's window, fills a
 * CDARVProduct by hand, lets CDARVPatchInfo copy the files and starts the product again. The
 * globals gRebootNeeded and gSelfUpdateDone carry the outcome to ExitInstance, which picks the
 * reboot note or the helper.
 */
#include "tools/update/patch_app.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/message_box.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/common/update_log.h"
#include "tools/update/patch_info.h"
#include "tools/update/status_dlg.h"
#include "tools/update/update_state.h"
#include "tools/update/resource.h"
#include "tools/update/wizard.h"
#include <cstring>
#include <vector>

// The interpreter wait is spent up to six times, so at 3300 ms CheckInterpreter can hold the start
// for about 20 seconds before it gives up.
DWORD CDARVPatchApp::s_interpreterWaitMs = 3300;
DWORD CDARVPatchApp::s_productWaitMs = 8000;
DWORD CDARVPatchApp::s_closeWaitMs = 30000;
int CDARVPatchApp::s_closeRounds = 20;

namespace {
void arrow()
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// Polls in steps of 50 ms, so 30000 ms means at most 600 rounds; time spent on messages is not
// counted. Pumping lets the status window repaint while this thread waits.
bool wait_gone(HWND h, DWORD ms)
{
    for (DWORD t = 0; ::IsWindow(h) && t < ms; t += 50) {
        DlgPumpMessages();
        if (::IsWindow(h))
            Sleep(50);
    }
    return !::IsWindow(h);
}

void run_wizard(CWinApp* app)
{
    arrow();
    CDARVAutomatedUpdate wizard;
    app->m_pMainWnd = &wizard;
    wizard.DoModal();
    // The wizard is a local object, so the pointer to it must not outlive this function.
    app->m_pMainWnd = nullptr;
}
}

int UnpackedPatchMode(const CString& title)
{
    return title.IsEmpty() ? 2 : 1;
}

CDARVPatchApp::CDARVPatchApp()
{
    OpenUpdateLog();
}

// Walks the top-level windows from the top of the Z order. A match is brought to the front and
// given one wait per try. True means that there was no such window or that it went away in time.
bool CDARVPatchApp::CheckInterpreter()
{
    int tries = 0;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[260] = "";
        GetClassNameA(h, cls, 259);
        if (!strstr(cls, "VemWin"))
            continue;
        while (::IsWindow(h) && tries < 6) {
            SetForegroundWindow(h);
            Sleep(s_interpreterWaitMs);
            ++tries;
        }
        if (::IsWindow(h)) {
            char title[260] = "";
            GetWindowTextA(h, title, 259);
            CString text = CString(title) + " is still running.\nPlease close this application and rerun Autoupdate.";
            DlgMessageBox(nullptr, text, nullptr, MB_OK);
            return false;
        }
        // The handle is dead by now, so GetWindow could not continue the walk from it.
        break;
    }
    return true;
}

BOOL CDARVPatchApp::InitInstance()
{
    SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
    Enable3dControls();
    LoadUpdateSettings(ProgramFolder() + "OSTRIK.INI");
    if (!CheckInterpreter())
        return FALSE;
    UpdateLog(LOG_COMMAND_LINE, m_cmdLine.c_str());
    UpdateCommandLine cmd = SplitCommandLine(m_cmdLine);
    switch (cmd.form) {
    case UpdateCommand::Wizard:
        run_wizard(this);
        break;
    case UpdateCommand::InstalledProduct:
        RunInstalledProduct(cmd);
        break;
    case UpdateCommand::InstallUnpacked:
        RunInstallUnpacked(cmd);
        break;
    }
    // Each form runs to its end inside this call, so FALSE is returned even after success: nothing
    // is left for a message loop.
    return FALSE;
}

// Looks the product up by its folder first, then by the registry key that its short title names.
// File names are appended to the folder as given, so it must end in a backslash.
void CDARVPatchApp::RunInstalledProduct(const UpdateCommandLine& cmd)
{
    m_title.Empty();
    m_className.Empty();
    m_installedPath = cmd.installedPath;
    UpdateLog(LOG_INSTALLED_PATH, m_installedPath.c_str());
    m_restartCommand.Empty();
    bool found = FindProductByFolder(m_installedPath + KORVEL_INF, m_installedPath + LANGUAGE_INF);
    if (!found) {
        CString shortTitle = ReadProfileString("Ident", "ShortTitle", "Unknown", 260, m_installedPath + KORVEL_INF);
        found = FindProductByRegistryKey(CString("SOFTWARE\\Korvel OnLine\\Setup\\") + shortTitle);
    }
    if (!found) {
        DlgMessageBox(nullptr,
                      "There was a problem locating the specified product.\nPlease verify that the product is installed.",
                      "Autoupdate Failed", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    gAutomaticMode = 1;
    run_wizard(this);
}

// Each round asks the window to close, waits, and searches again by class and title, so a second
// window of the same product counts as still open. The user is asked to close it by hand only
// after such a round has failed.
bool CDARVPatchApp::CloseProductWindow(const CString& windowClass, const CString& title, CWnd* status)
{
    Sleep(s_productWaitMs);
    // FindWindow takes null as "any"; an empty title string would match only untitled windows.
    const char* cls = windowClass.IsEmpty() ? nullptr : windowClass.c_str();
    const char* ttl = title.IsEmpty() ? nullptr : title.c_str();
    for (int round = 0; round < s_closeRounds; ++round) {
        HWND h = FindWindowA(cls, ttl);
        // With both null FindWindow would return some unrelated window, which must not get
        // WM_CLOSE. The result is then true.
        if (!h || (!cls && !ttl))
            break;
        ::ShowWindow(h, SW_SHOWNORMAL);
        SetForegroundWindow(h);
        ::PostMessageA(h, WM_CLOSE, 0, 0);
        wait_gone(h, s_closeWaitMs);
        status->ShowWindow(SW_SHOW);
        SetForegroundWindow(status->m_hWnd);
        status->UpdateWindow();
        Sleep(s_productWaitMs);
        h = FindWindowA(cls, ttl);
        if (!h) {
            UpdateLog(LOG_TERMINATED);
            return true;
        }
        status->ShowWindow(SW_HIDE);
        DlgMessageBox(nullptr, CString("Please close ") + title + " before continuing.", "Waiting...",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    if (cls || ttl) {
        if (FindWindowA(cls, ttl)) {
            DlgMessageBox(nullptr, title + " did not close. The update was not installed.", "Autoupdate Failed",
                          MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

void CDARVPatchApp::RunInstallUnpacked(const UpdateCommandLine& cmd)
{
    m_title = cmd.title;
    m_className = cmd.windowClass;
    m_installedPath = cmd.installedPath;
    m_restartCommand = cmd.restartCommand;
    UpdateLog(LOG_APPLICATION_TITLE, m_title.c_str());
    UpdateLog(LOG_CLASS_NAME, m_className.c_str());
    UpdateLog(LOG_INSTALLED_PATH, m_installedPath.c_str());
    UpdateLog(LOG_RESTART, m_restartCommand.c_str());
    if (m_installedPath.GetLength() < 2) {
        ::WinHelpA(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, "Ostrik.hlp", HELP_CONTENTS, 3);
        return;
    }
    // The product's files are named by appending to the folder.
    if (m_installedPath[m_installedPath.GetLength() - 1] != '\\')
        m_installedPath += '\\';
    CDARVStatusDlg status;
    status.Create(IDD_STATUS, nullptr);
    status.SetStatusText("Please wait while we update the product...");
    status.ShowWindow(SW_SHOW);

    if (CloseProductWindow(m_className, m_title, &status)) {
        CDARVPatchInfo info(UnpackedPatchMode(m_title));
        CDARVProduct record;
        record.folder = m_installedPath;
        record.title = ReadProfileString("Ident", "Title", "Unknown Product", 260, m_installedPath + LANGUAGE_INF);
        record.dirName = ReadProfileString("Ident", "DirName", "Unknown", 12, m_installedPath + LANGUAGE_INF);
        record.dirName.MakeUpper();
        record.downloadPath = TempFolder();
        // A refused archive has said so already; an incomplete patch says so here.
        if (!info.ApplyPatch(&record) && (info.mode == 1 || info.m_unpacked)) {
            status.ShowWindow(SW_HIDE);
            DlgMessageBox(nullptr, "The update of " + record.title + " could not be installed completely.",
                          "Autoupdate Failed", MB_OK | MB_ICONEXCLAMATION);
        }
        // Files waiting for a reboot are still the old ones, so the product is not started then. A
        // failed patch does not stop the restart, as the product was closed above.
        if (!gRebootNeeded && !m_restartCommand.IsEmpty()) {
            STARTUPINFOA si = {};
            si.cb = sizeof si;
            si.dwFlags = STARTF_USESHOWWINDOW;
            si.wShowWindow = SW_SHOWNORMAL;
            PROCESS_INFORMATION pi = {};
            std::vector<char> line(m_restartCommand.c_str(), m_restartCommand.c_str() + m_restartCommand.GetLength() + 1);
            if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
                CloseHandle(pi.hThread);
                CloseHandle(pi.hProcess);
            }
        }
    }
    status.DestroyWindow();
    arrow();
}

int CDARVPatchApp::ExitInstance()
{
    CloseUpdateLog();
    if (gRebootNeeded)
        DlgMessageBox(nullptr, "Changes will not go into effect until system is rebooted.", "System Reboot", MB_OK);
    // Only a helper that came out of a verified archive, from the private folder.
    if (gSelfUpdateDone && !gRebootNeeded && !gSelfUpdateHelper.IsEmpty()) {
        CString line = CString("\"") + gSelfUpdateHelper + "\" \"" + DlgModulePath() + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_SHOWMINIMIZED;
        PROCESS_INFORMATION pi = {};
        std::vector<char> buf(line.c_str(), line.c_str() + line.GetLength() + 1);
        // The helper's path is also passed as the application name, so Windows does not have to
        // find the program by splitting the command line at blanks.
        if (CreateProcessA(gSelfUpdateHelper, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
    }
    return CWinApp::ExitInstance();
}
