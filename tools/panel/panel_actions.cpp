/*
 * Carries out the panel's product buttons. Readme, web and uninstall first let a list dialog pick
 * a product, with a local buffer for its folder; the first two then read KORVEL.INF in that folder
 * and check what it names before gShellOpen gets it. A refused name or address ends in a message
 * box instead. The update program is started directly, and the panel stays hidden until it ends.
 */
#include "tools/panel/panel_actions.h"
#include "platform/files/device_names.h"
#include "tools/common/korvel_files.h"
#include "tools/common/panel_finder.h"
#include "tools/panel/panel_dlg.h"
#include "tools/panel/product_list_dlg.h"
#include <shellapi.h>
#include <cstring>

namespace {
// Extensions the shell would run rather than show.
const char* const kProgramExtensions[] = {
    ".exe", ".com", ".bat", ".cmd", ".pif", ".scr", ".cpl", ".msi", ".msp", ".lnk", ".url",
    ".vbs", ".vbe", ".js", ".jse", ".wsf", ".wsh", ".hta", ".reg", ".inf", ".ins", ".isp",
    ".scf", ".shs", ".shb", ".jar", ".ps1", ".dll", ".sys", ".drv", ".ocx", ".hlp", ".chm"};

INT_PTR shell_open(HWND owner, const char* target)
{
    return reinterpret_cast<INT_PTR>(ShellExecuteA(owner, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL));
}
}

ShellOpenFn gShellOpen = &shell_open;

namespace {
// The shell would run the file itself: it is a program, whatever its name.
bool shell_runs_itself(const char* path)
{
    // FindExecutableA names the program that would open the file, or the file itself when it is
    // one. Results up to 32 mean it found none, and the answer is then false.
    char exe[MAX_PATH] = "";
    if (reinterpret_cast<INT_PTR>(FindExecutableA(path, nullptr, exe)) <= 32)
        return false;
    char full[MAX_PATH] = "";
    GetFullPathNameA(path, MAX_PATH, full, nullptr);
    return _stricmp(exe, full) == 0 || _stricmp(exe, path) == 0;
}
}

// For "readme.txt" the dot is at 6 and the name passes; "README" gives -1 and ".txt" gives 0, and
// both are refused.
bool IsSafeReadmeName(const char* name)
{
    if (!name || !*name)
        return false;
    if (strpbrk(name, "\\/:") || strstr(name, "..") || is_device_name(name))
        return false;
    CString lower(name);
    // Trailing blanks go first, or "SETUP.EXE " would not end in ".exe"; lower case matches the
    // table's spelling.
    lower.TrimRight().MakeLower();
    if (lower.IsEmpty())
        return false;
    for (const char* ext : kProgramExtensions) {
        int n = static_cast<int>(strlen(ext));
        if (lower.GetLength() >= n && lower.Right(n) == ext)
            return false;
    }
    // A bare name may be completed by the shell to a program's name.
    return lower.Find('.') > 0;
}

bool IsWebAddress(const char* address)
{
    if (!address)
        return false;
    size_t n = strlen(address);
    auto starts = [&](const char* p) {
        size_t k = strlen(p);
        return n > k && _strnicmp(address, p, k) == 0;
    };
    if (!starts("http://") && !starts("https://"))
        return false;
    // No blanks or control characters: the address goes to the shell whole.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address); *p; ++p)
        if (*p <= ' ' || *p == '"')
            return false;
    return true;
}

CString UpdateProgramPath()
{
    CString self = DlgModulePath();
    return self.Left(self.ReverseFind('\\') + 1) + "OSTRIK.EXE";
}

CString UninstallerCommandLine(const char* uninstaller, const char* logPath)
{
    CString cmd;
    cmd.Format("\"%s\" -f\"%s\"", uninstaller, logPath);
    return cmd;
}

bool RunHiddenUntilDone(const char* application, const char* commandLine, CWnd* wnd)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessA takes a writable command line, so it gets the buffer of a local copy.
    CString cmd(commandLine);
    if (!CreateProcessA(application, cmd.GetBuffer(cmd.GetLength() + 1), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &si, &pi))
        return false;
    if (wnd && wnd->m_hWnd)
        wnd->ShowWindow(SW_HIDE);
    // The wait blocks this thread, which handles no posted messages until the program ends. The
    // window is hidden only after a successful start, so a failure leaves it in view.
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (wnd && wnd->m_hWnd)
        wnd->ShowWindow(SW_RESTORE);
    return true;
}

int DropQueuedInput()
{
    MSG msg;
    int n = 0;
    // A null window covers every window of this thread; the two ranges leave paint and timer
    // messages in the queue.
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        n++;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        n++;
    return n;
}

CString LoadFormatted(UINT id, const char* a, const char* b)
{
    CString fmt, text;
    fmt.LoadString(id);
    // A null text becomes an empty one, and a format with a single %s ignores the second.
    text.Format(fmt, a ? a : "", b ? b : "");
    return text;
}

void CUtilPanelDlg::OnUpdate()
{
    // By full path beside the panel, never through the search order.
    CString path = UpdateProgramPath();
    // The path is quoted because a folder name may hold blanks.
    if (!RunHiddenUntilDone(path, "\"" + path + "\"", this))
        DlgMessageBox(m_hWnd, LoadFormatted(IDS_UPDATE_NOT_STARTED, path));
}

void CUtilPanelDlg::OnReadme()
{
    // Empty at the start, so ShowReadme does nothing if the list leaves no folder in it.
    char folder[PRODUCT_FOLDER_SIZE] = "";
    CProductListDlg list(PRODUCT_MODE_README, folder, this);
    if (list.DoModal() != IDOK)
        return;
    ShowReadme(folder);
}

void CUtilPanelDlg::ShowReadme(const char* folder)
{
    if (!folder || !*folder)
        return;
    CString inf = CString(folder) + "\\" + KORVEL_INF;
    CString name = ReadProfileString("Ident", "Readme", "readme.txt", 260, inf);
    if (!IsSafeReadmeName(name)) {
        DlgMessageBox(m_hWnd, LoadFormatted(IDS_README_REFUSED, name));
        return;
    }
    CString path = CString(folder) + "\\" + name;
    // The first check sees only the name; this one asks the shell's associations about the file at
    // its full path.
    if (shell_runs_itself(path)) {
        DlgMessageBox(m_hWnd, LoadFormatted(IDS_README_REFUSED, name));
        return;
    }
    gShellOpen(m_hWnd, path);
    DropQueuedInput();
}

void CUtilPanelDlg::OnWeb()
{
    char folder[PRODUCT_FOLDER_SIZE] = "";
    CProductListDlg list(PRODUCT_MODE_WEB, folder, this);
    if (list.DoModal() != IDOK)
        return;
    OpenWebPage(folder);
}

void CUtilPanelDlg::OpenWebPage(const char* folder)
{
    if (!folder || !*folder)
        return;
    CString inf = CString(folder) + "\\" + KORVEL_INF;
    CString address = ReadProfileString("Ident", "WebPage", KORVEL_HOME_PAGE, 260, inf);
    if (!IsWebAddress(address)) {
        DlgMessageBox(m_hWnd, LoadFormatted(IDS_NOT_A_WEB_ADDRESS, address));
        return;
    }
    INT_PTR opened = gShellOpen(m_hWnd, address);
    // Emptied before the message box below opens, so a key pressed earlier cannot dismiss it.
    DropQueuedInput();
    if (opened > 32) {
        OnOK();
        return;
    }
    DlgMessageBox(m_hWnd, LoadFormatted(IDS_NO_ASSOCIATION, address));
}

void CUtilPanelDlg::OnUninstall()
{
    char folder[PRODUCT_FOLDER_SIZE] = "";
    CProductListDlg list(PRODUCT_MODE_REMOVE, folder, this);
    if (list.DoModal() != IDOK)
        return;
    UninstallProduct(folder, list.GetChosenTitle());
}
