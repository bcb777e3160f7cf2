/*
 * Removes an installed product. UninstallProduct first has IsRemovableProductFolder check the
 * folder, then either starts the external uninstaller or, after a confirmation, calls
 * RemoveProductByScript. That reads KORVEL.INF for the shortcuts to drop, then RemoveDirectoryTree
 * walks the folder and passes its files to RemoveInstalledFile, which deletes, schedules or keeps
 * each one. The results add up in the global gRemovalTally, from which the outcome is chosen if
 * the folder is still there, so the tally has to be reset between the shortcuts and the tree.
 */
#include "tools/panel/product_removal.h"
#include "platform/files/device_names.h"
#include "platform/dialogs/dialogs.h"
#include "tools/common/korvel_files.h"
#include "tools/panel/panel_actions.h"
#include "tools/panel/panel_dlg.h"
#include "tools/panel/remove_file_dlg.h"
#include <shlobj.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <io.h>
#include <string>
#include <vector>

RemovalTally gRemovalTally = {0, 0, 0};
int gWindowsNtOverride = -1;

namespace {
constexpr const char* SHARED_DLLS_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

bool starts_no_case(const char* text, const char* word)
{
    return _strnicmp(text, word, strlen(word)) == 0;
}

HWND main_window()
{
    CWinApp* app = DlgGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

CWnd* main_wnd()
{
    CWinApp* app = DlgGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);

FinalPathFn final_path_fn()
{
    static FinalPathFn fn = reinterpret_cast<FinalPathFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
    return fn;
}

// Where a path really leads (links resolved), upper case, without the
// "\\?\" prefix and a trailing backslash; empty when it cannot be told.
CString final_path(const char* path)
{
    FinalPathFn fn = final_path_fn();
    if (!fn)
        return CString();
    // Access 0 is enough to query the name; without FILE_FLAG_BACKUP_SEMANTICS a directory could
    // not be opened at all.
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return CString();
    char buf[MAX_PATH * 2] = "";
    DWORD n = fn(h, buf, sizeof buf, 0);
    CloseHandle(h);
    if (n == 0 || n >= sizeof buf)
        return CString();
    CString s(buf);
    if (s.Left(4) == "\\\\?\\")
        s = s.Mid(4);
    // \\?\UNC\server\share has become UNC\server\share by now and ends as \\server\share, the form
    // full_path gives for shares.
    if (s.Left(4).CompareNoCase("UNC\\") == 0)
        s = "\\\\" + s.Mid(4);
    while (s.GetLength() > 1 && s[s.GetLength() - 1] == '\\')
        s = s.Left(s.GetLength() - 1);
    return s.MakeUpper();
}

CString full_path(const char* path)
{
    char buf[MAX_PATH];
    DWORD n = GetFullPathNameA(path, MAX_PATH, buf, nullptr);
    if (n == 0 || n >= MAX_PATH)
        return CString();
    CString s(buf);
    while (s.GetLength() > 1 && s[s.GetLength() - 1] == '\\')
        s = s.Left(s.GetLength() - 1);
    return s.MakeUpper();
}

// "C:", a UNC share "\\server\share" and anything shorter.
bool is_root(const CString& p)
{
    if (p.GetLength() <= 2)
        return true;
    if (p.Left(2) == "\\\\") {
        int slashes = 0;
        // \\SERVER\SHARE has one backslash after the leading pair and is a root;
        // \\SERVER\SHARE\APP has two and is not.
        for (int i = 2; i < p.GetLength(); ++i)
            slashes += p[i] == '\\';
        return slashes < 2;
    }
    return false;
}

// a is b or one of its ancestors.
bool same_or_ancestor(const CString& a, const CString& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    if (a == b)
        return true;
    // The backslash test keeps C:\WIN from passing as an ancestor of C:\WINDOWS, where the
    // character after the common part is D.
    return b.GetLength() > a.GetLength() && b.Left(a.GetLength()) == a && b[a.GetLength()] == '\\';
}

bool inside(const CString& sub, const CString& root)
{
    // Unlike same_or_ancestor this is strict: a folder that resolves to the root itself is not
    // inside it.
    return !sub.IsEmpty() && !root.IsEmpty() && sub.GetLength() > root.GetLength() &&
           sub.Left(root.GetLength()) == root && sub[root.GetLength()] == '\\';
}

bool remove_tree(const CString& folder, const CString& root)
{
    // An empty folder goes at once; otherwise its contents are removed first and the removal is
    // tried again at the end. A file that stays makes that second try fail, and with it the
    // removal of the folders above.
    if (RemoveDirectoryA(folder))
        return true;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(folder + "\\*.*", &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            CString path = folder + "\\" + fd.cFileName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (strcmp(fd.cFileName, ".") == 0 || strcmp(fd.cFileName, "..") == 0)
                    continue;
                bool link = (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
                // The reparse attribute is the first test. Where paths can be resolved, a
                // subfolder must also resolve to a place below root; one that cannot be resolved
                // gives an empty path and counts as a link. For root C:\APP, C:\APP\DATA is
                // entered, but a subfolder that leads to D:\DATA is not.
                if (!link && final_path_fn())
                    link = !inside(final_path(path), root);
                if (link) {
                    // Never followed: only the link itself may go.
                    if (!RemoveDirectoryA(path))
                        ++gRemovalTally.kept;
                    continue;
                }
                remove_tree(path, root);
            } else {
                RemoveInstalledFile(path);
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    return RemoveDirectoryA(folder) != FALSE;
}
}

bool IsWindowsNT()
{
    if (gWindowsNtOverride >= 0)
        return gWindowsNtOverride != 0;
    OSVERSIONINFOA vi = {};
    vi.dwOSVersionInfoSize = sizeof vi;
    return GetVersionExA(&vi) && vi.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool IsSafePathTitle(const char* title)
{
    if (!title || !*title)
        return false;
    if (strpbrk(title, "\\/:*?\"<>|") || strstr(title, "..") || is_device_name(title))
        return false;
    for (const char* p = title; *p; ++p)
        if (static_cast<unsigned char>(*p) < ' ')
            return false;
    return true;
}

bool IsRemovableProductFolder(const char* folder)
{
    if (!folder || !*folder)
        return false;
    CString full = full_path(folder);
    if (full.IsEmpty() || is_root(full))
        return false;
    DWORD a = GetFileAttributesA(full);
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    CString real = final_path(full);
    // With the resolver present, a folder whose real place is unknown or a root is refused.
    // Without it real stays empty, same_or_ancestor then answers false for it, and only the
    // textual path is compared with the guarded folders.
    if (final_path_fn() && (real.IsEmpty() || is_root(real)))
        return false;

    char windows[MAX_PATH] = "", system[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    GetSystemDirectoryA(system, MAX_PATH);
    const CString guarded[] = {full_path(windows), full_path(system),
                               full_path(CString(windows) + "\\system")};
    for (const CString& g : guarded) {
        // Both spellings are tested, because a folder reached through a link can have an unrelated
        // text and still resolve to a guarded folder or its parent.
        if (same_or_ancestor(full, g))
            return false;
        CString realGuard = final_path(g);
        if (same_or_ancestor(real, realGuard))
            return false;
    }

    HANDLE h = CreateFileA(full + "\\" + KORVEL_INF, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

// Returns 0 only for a refused title; 1 says that the removal was tried, not that the shortcut is
// gone.
int RemoveShortcut(const char* title, const char* group)
{
    // Titles come from LANGUAGE.INF: each must stay one path component.
    if (!IsSafePathTitle(title) || (group && *group && !IsSafePathTitle(group)))
        return 0;
    char programs[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(main_window(), programs, CSIDL_PROGRAMS, FALSE)) {
        GetWindowsDirectoryA(programs, MAX_PATH);
        strncat(programs, "\\Start Menu\\Programs", MAX_PATH - strlen(programs) - 1);
    }
    bool hasGroup = group && *group;
    CString groupFolder = CString(programs) + (hasGroup ? CString("\\") + group : CString());
    RemoveInstalledFile(groupFolder + "\\" + title + ".lnk");
    // Only the group's own folder, and only when it is empty.
    if (hasGroup)
        RemoveDirectoryA(groupFolder);
    return 1;
}

bool RemoveDirectoryTree(const char* folder)
{
    CString f(folder);
    return remove_tree(f, final_path(f));
}

// Returns 1 if the file is deleted or will go at the restart, 0 if it stays, and adds one to the
// matching tally count in each case. A shared library has to pass its use count and the question
// before the read-only check and the deletion are reached.
int RemoveInstalledFile(const char* path)
{
    CString lower(path);
    lower.MakeLower();
    bool shared = lower.Find("system\\") >= 0 && lower.Find(".dll") >= 0;
    // A missing file fails with ENOENT, not EACCES, so it is not taken for a read-only one and
    // goes on to DeleteFileA.
    bool readOnly = _access(path, 2) == -1 && errno == EACCES;

    if (shared) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SHARED_DLLS_KEY, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
            ++gRemovalTally.kept;
            return 0;
        }
        DWORD count = 0, type = 0, size = sizeof count;
        if (RegQueryValueExA(key, path, nullptr, &type, reinterpret_cast<BYTE*>(&count), &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            count = 0;
        // A count of 3 is written back as 2 and the file stays. A count of 1 gives 0, and a
        // missing or non-DWORD entry counts as 0 and gives -1; both drop the entry and lead to the
        // question.
        long lowered = static_cast<long>(count) - 1;
        if (lowered > 0) {
            DWORD value = static_cast<DWORD>(lowered);
            RegSetValueExA(key, path, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
            RegCloseKey(key);
            ++gRemovalTally.kept;
            return 0;
        }
        RegDeleteValueA(key, path);
        CRemoveFileDlg question(path, main_wnd());
        INT_PTR answer = question.DoModal();
        RegCloseKey(key);
        if (answer != IDYES) {
            ++gRemovalTally.kept;
            return 0;
        }
    }
    if (readOnly) {
        if (ScheduleDeleteAtRestart(path)) {
            ++gRemovalTally.scheduled;
            return 1;
        }
        ++gRemovalTally.kept;
        return 0;
    }
    if (DeleteFileA(path)) {
        ++gRemovalTally.deleted;
        return 1;
    }
    ++gRemovalTally.kept;
    return 0;
}

bool ScheduleDeleteAtRestart(const char* path)
{
    if (IsWindowsNT())
        return MoveFileExA(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    return AddWininitDeletion(CString(windows) + "\\WININIT.INI", path);
}

bool AddWininitDeletion(const char* wininitPath, const char* path)
{
    // The profile writer would keep one NUL= key; WININIT.INI takes every
    // line of [Rename], so the entry is added as a line of its own.
    std::vector<std::string> lines;
    if (FILE* f = fopen(wininitPath, "rt")) {
        char buf[1024];
        while (fgets(buf, sizeof buf, f)) {
            std::string s(buf);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            lines.push_back(s);
        }
        fclose(f);
    }
    auto is_section = [](const std::string& s) {
        size_t i = s.find_first_not_of(" \t");
        return i != std::string::npos && s[i] == '[';
    };
    auto is_rename = [](const std::string& s) {
        size_t i = s.find_first_not_of(" \t");
        return i != std::string::npos && _strnicmp(s.c_str() + i, "[rename]", 8) == 0;
    };
    std::string entry = std::string("NUL=") + path;
    // The entry goes after the last line of [Rename] that is not blank. With the lines [Rename],
    // NUL=A, an empty one and [Other], at ends as 2, so the entry lands between NUL=A and the
    // empty line. Without the section, it is created at the end of the file.
    size_t at = lines.size();
    bool found = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!is_rename(lines[i]))
            continue;
        found = true;
        at = i + 1;
        for (size_t j = i + 1; j < lines.size() && !is_section(lines[j]); ++j)
            if (lines[j].find_first_not_of(" \t") != std::string::npos)
                at = j + 1;
        break;
    }
    if (!found) {
        lines.push_back("[Rename]");
        at = lines.size();
    }
    lines.insert(lines.begin() + at, entry);
    // The whole file is rewritten, so lines must hold the other sections as well; the result of
    // fclose counts because buffered text may fail to reach the disk only then.
    FILE* f = fopen(wininitPath, "wt");
    if (!f)
        return false;
    for (const std::string& s : lines)
        fprintf(f, "%s\n", s.c_str());
    return fclose(f) == 0;
}

RemovalOutcome CUtilPanelDlg::RemoveProductByScript(const char* korvelInf, const char* languageInf)
{
    // Stays in force until the next ADDPROGMANGROUP line; items before the first one have their
    // shortcuts directly in Programs.
    char group[80] = "";
    FILE* script = fopen(korvelInf, "rt");
    // Without its script the folder is not known to be a product's: leave it.
    if (!script)
        return REMOVAL_REFUSED;
    char line[500];
    while (fgets(line, sizeof line, script)) {
        char* p = line;
        // FLAG words in front of a command are skipped one by one and the rest of the line is read
        // again. Each repeat drops at least the four letters, so the loop ends.
        for (;;) {
            p += strspn(p, " \n\t");
            if (starts_no_case(p, "ADDPROGMANITEM")) {
                p += strlen("ADDPROGMANITEM");
                p += strcspn(p, " \t");
                p += strspn(p, " \t");
                bool optD = false, optR = false;
                while (*p == '/') {
                    char c = p[1];
                    if (c == 'D' || c == 'd')
                        optD = true;
                    else if (c == 'R' || c == 'r')
                        optR = true;
                    p += c ? 2 : 1;
                    p += strspn(p, " \t");
                }
                // For ADDPROGMANITEM /D *KORVELDIR\APP.EXE, TITLE1 optD is set and the shortcut is
                // removed; without /D it would stay. Other targets are removed unless /R is given.
                // The text after the comma, TITLE1, is the key looked up in [Strings] of
                // LANGUAGE.INF.
                bool remove = starts_no_case(p, "*KORVELDIR") ? (optD && !optR) : !optR;
                char* comma = remove ? strchr(p, ',') : nullptr;
                if (comma) {
                    char* q = comma + strspn(comma, ", \t");
                    size_t len = strcspn(q, ",\n");
                    CString key(q, static_cast<int>(len));
                    CString title = ReadProfileString("Strings", key, "", 256, languageInf);
                    if (title.IsEmpty())
                        DlgMessageBox(m_hWnd, "Unable to find the following title " + key);
                    RemoveShortcut(title, group);
                    p = q + len;
                }
            } else if (starts_no_case(p, "ADDPROGMANGROUP")) {
                p += strlen("ADDPROGMANGROUP");
                p += strspn(p, " \t");
                size_t len = strcspn(p, "\n");
                CString key(p, static_cast<int>(len));
                CString title = ReadProfileString("Strings", key, "Korvel", 80, languageInf);
                strncpy(group, title, sizeof group - 1);
                group[sizeof group - 1] = '\0';
                p += len;
            }
            if (starts_no_case(p, "FLAG")) {
                p += strcspn(p, " \n\t");
                p += strspn(p, " \n\t");
                continue;
            }
            break;
        }
    }
    // The script lies in the folder about to be deleted, and while open it could not be removed.
    fclose(script);

    CString inf(korvelInf);
    CString folder = inf.Left(inf.ReverseFind('\\'));
    // Shortcuts went through RemoveInstalledFile too; only the files of the tree may decide the
    // outcome.
    gRemovalTally = {0, 0, 0};
    if (RemoveDirectoryTree(folder))
        return REMOVAL_COMPLETE;
    // Five deleted and one scheduled with none kept means at restart; five deleted and one kept
    // means partial; if only kept was raised, nothing was removed.
    if (gRemovalTally.kept == 0 && gRemovalTally.scheduled > 0)
        return REMOVAL_AT_RESTART;
    if (gRemovalTally.deleted + gRemovalTally.scheduled > 0)
        return REMOVAL_PARTIAL;
    return REMOVAL_NOTHING;
}

void CUtilPanelDlg::UninstallProduct(const char* folder, const char* title)
{
    if (!IsRemovableProductFolder(folder)) {
        DlgMessageBox(m_hWnd, LoadFormatted(IDS_REMOVAL_REFUSED, title, folder), " ", MB_OK | MB_ICONSTOP);
        return;
    }
    CString base(folder);
    CString inf = base + "\\" + KORVEL_INF;
    CString lang = base + "\\" + LANGUAGE_INF;
    CString log = base + "\\UNINST.ISU";

    // InstallShield products are left to an external uninstaller, which is given the log; this
    // branch returns without the script removal or the question below.
    if (GetPrivateProfileIntA("Setup", "InstallShield", 0, inf) != 0) {
        FILE* f = fopen(log, "r");
        if (!f) {
            DlgMessageBox(m_hWnd, LoadFormatted(IDS_NO_UNINSTALL_LOG, nullptr));
            return;
        }
        fclose(f);
        CString uninstaller = ReadProfileString("Redirect", "UnInstall", DEFAULT_UNINSTALLER, 260, KORVEL_INI);
        RunHiddenUntilDone(nullptr, UninstallerCommandLine(uninstaller, log), this);
        return;
    }

    if (DlgMessageBox(m_hWnd, LoadFormatted(IDS_CONFIRM_REMOVAL, title, folder), " ",
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    UINT message = IDS_PRODUCT_REMOVED;
    switch (RemoveProductByScript(inf, lang)) {
    case REMOVAL_COMPLETE: message = IDS_PRODUCT_REMOVED; break;
    case REMOVAL_AT_RESTART: message = IDS_REMOVED_AT_RESTART; break;
    case REMOVAL_PARTIAL: message = IDS_PARTLY_REMOVED; break;
    case REMOVAL_REFUSED: message = IDS_REMOVAL_REFUSED; break;
    case REMOVAL_NOTHING: message = IDS_NOT_REMOVED; break;
    }
    DlgMessageBox(m_hWnd, LoadFormatted(message, title, folder), " ", MB_OK);
}
