/*
 * Installs a patch from its list file and records the new patch level. ApplyPatch sets the source
 * and product folders by mode, in mode 2 has ExplodePatch check and run the archive, and then
 * walks the list: ExpandPathMacro turns a destination into a folder, and CopyVersionedFile
 * replaces the file there or stages it for the next start of Windows. The current entry travels in
 * the members fileName and destination. A refused or failed entry does not stop the others but
 * keeps the recorded patch level unchanged.
 */
#include "tools/update/patch_info.h"
#include "platform/files/device_names.h"
#include "platform/dialogs/message_box.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/common/update_log.h"
#include "tools/update/signature.h"
#include "tools/update/update_state.h"
#include <windows.h>
#include <vector>

namespace {
// A part is bad only when it is exactly "..": "A\..\B" is refused, "A..B" is not. A slash or a
// colon is refused anywhere.
bool has_bad_part(const CString& sub)
{
    if (sub.Find('/') >= 0 || sub.Find(':') >= 0)
        return true;
    int start = 0;
    while (start <= sub.GetLength()) {
        int end = sub.Find('\\', start);
        if (end < 0)
            end = sub.GetLength();
        CString part = sub.Mid(start, end - start);
        if (part == "..")
            return true;
        start = end + 1;
    }
    return false;
}

CString windows_dir()
{
    char buf[MAX_PATH] = "";
    GetWindowsDirectoryA(buf, MAX_PATH);
    return buf;
}

CString system_dir()
{
    char buf[MAX_PATH] = "";
    GetSystemDirectoryA(buf, MAX_PATH);
    return buf;
}
}

bool IsPlainFileName(const char* name)
{
    CString n(name ? name : "");
    if (n.IsEmpty() || n == "." || n == ".." || is_device_name(n))
        return false;
    for (int i = 0; i < n.GetLength(); ++i) {
        char c = n[i];
        // The cast matters where char is signed: byte 0xE9 would be -23 and count as a control
        // character.
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32)
            return false;
    }
    return true;
}

// The result is written only on success. "*DESTDIR\SUB" with the product folder "C:\APP\" gives
// "C:\APP\SUB\". The product folder brings its own backslash; the Windows folders do not, so their
// branches keep the one from the destination. Text with none of the four macros means the product
// folder itself.
bool ExpandDestination(const char* destination, CString& productFolder, const char* windowsDir,
                       const char* systemDir, CString* folder)
{
    CString dest(destination ? destination : "");
    int slash = dest.Find('\\');
    bool sub = slash >= 0;
    CString fromSlash = sub ? dest.Mid(slash) : CString();
    if (sub && has_bad_part(dest.Mid(slash + 1)))
        return false;

    CString r;
    if (dest.Left(8) == "*DESTDIR") {
        r = productFolder;
        if (sub)
            r += dest.Mid(slash + 1);
    } else if (dest.Left(11) == "*WINDOWSDIR") {
        r = CString(windowsDir) + fromSlash;
    } else if (dest.Left(10) == "*SYSTEMDIR") {
        r = CString(systemDir) + fromSlash;
    } else if (dest.Left(10) == "*KORVELDIR") {
        // This changes the caller's productFolder too. "C:\Korvel\Game\" becomes upper case, is
        // cut at position 3 and yields "C:\KORVEL\".
        productFolder.MakeUpper();
        int k = productFolder.Find("KORVEL");
        r = (k >= 0 ? productFolder.Left(k) : CString()) + "KORVEL" + fromSlash;
    } else {
        r = productFolder;
    }
    if (r.IsEmpty() || r[r.GetLength() - 1] != '\\')
        r += '\\';
    // Without a product folder (the program's own update) a folder-relative
    // destination would be the drive's root.
    if (r[0] == '\\')
        return false;
    *folder = r;
    return true;
}

// Makes one level after another up to the last backslash: "C:\A\B\" makes "C:\A\" and then
// "C:\A\B\". Results are not looked at, since levels that already exist fail too; a folder that
// could not be made shows up when the copy into it fails.
int CreateDirectoryPath(const char* path)
{
    CString p(path);
    int pos = p.Find('\\');
    while (pos >= 0) {
        int next = p.Find('\\', pos + 1);
        if (next < 0)
            break;
        CreateDirectoryA(p.Left(next + 1), nullptr);
        pos = next;
    }
    return 1;
}

bool IsWindowsNT()
{
    OSVERSIONINFOA vi = {};
    vi.dwOSVersionInfoSize = sizeof vi;
    return GetVersionExA(&vi) && vi.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// Joins the two halves into one number, high part first, so that a later version is the greater
// number. On false *version stays as it was.
bool ReadFileVersion(const char* path, uint64_t* version)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return false;
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path, 0, size, data.data()))
        return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &len) || !fixed ||
        len < sizeof(VS_FIXEDFILEINFO))
        return false;
    *version = (static_cast<uint64_t>(fixed->dwFileVersionMS) << 32) | fixed->dwFileVersionLS;
    return true;
}

CString FormatFileVersion(uint64_t v)
{
    CString s;
    s.Format("%d.%d.%d.%d", static_cast<int>((v >> 48) & 0xFFFF), static_cast<int>((v >> 32) & 0xFFFF),
             static_cast<int>((v >> 16) & 0xFFFF), static_cast<int>(v & 0xFFFF));
    return s;
}

bool CDARVPatchInfo::ExpandPathMacro()
{
    // Asked before destination is overwritten, because the expanded folder always ends in a
    // backslash. Folders are made only where the list named a subfolder.
    bool sub = destination.Find('\\') >= 0;
    CString folder;
    if (!ExpandDestination(destination, productFolder, windows_dir(), system_dir(), &folder))
        return false;
    destination = folder;
    if (sub)
        CreateDirectoryPath(destination);
    return true;
}

// "C:\APP\GAME.EXE" is staged as "C:\APP\GAME.UPD"; if GAME.DLL follows, it gets "GAME_1.UPD".
// Staging beside the destination keeps the delayed rename on one volume, as it must be. Names are
// remembered in upper case because Windows file names ignore case.
CString CDARVPatchInfo::StagedName(const char* destinationPath)
{
    CString dest(destinationPath);
    CString staged = dest.Left(dest.GetLength() - 3) + "UPD";
    // Two in-use files of one base name must not share a staged file.
    int dot = dest.ReverseFind('.');
    CString stem = dot > dest.ReverseFind('\\') ? dest.Left(dot) : dest;
    for (int n = 1; n < 1000; ++n) {
        CString upper = staged;
        upper.MakeUpper();
        if (!m_staged.count(upper.str()) && GetFileAttributesA(staged) == INVALID_FILE_ATTRIBUTES)
            break;
        staged.Format("%s_%d.UPD", stem.c_str(), n);
    }
    CString upper = staged;
    upper.MakeUpper();
    m_staged.insert(upper.str());
    return staged;
}

// Skips the copy only when both files have a version and the source's is not newer. A skipped or
// staged file also returns 1, so ApplyPatch counts both as done.
int CDARVPatchInfo::CopyVersionedFile(const char* destinationPath, const char* sourcePath)
{
    // A read-only file could not be deleted below.
    SetFileAttributesA(destinationPath, FILE_ATTRIBUTE_NORMAL);
    uint64_t oldVersion = 0, newVersion = 0;
    bool copy = true;
    if (ReadFileVersion(destinationPath, &oldVersion)) {
        UpdateLog(LOG_OLD_FILE, destinationPath, FormatFileVersion(oldVersion).c_str());
        if (ReadFileVersion(sourcePath, &newVersion)) {
            UpdateLog(LOG_NEW_FILE, sourcePath, FormatFileVersion(newVersion).c_str());
            copy = VersionIsNewer(newVersion, oldVersion);
        }
    }
    if (!copy) {
        UpdateLog(LOG_NOT_NEWER);
        return 1;
    }
    // Deleting doubles as the test for a file in use: it failed, yet the file is there. A
    // destination that does not exist also fails but goes on to the plain copy.
    if (!DeleteFileA(destinationPath) && GetFileAttributesA(destinationPath) != INVALID_FILE_ATTRIBUTES) {
        UpdateLog(LOG_IN_USE);
        CString staged = StagedName(destinationPath);
        if (!MoveFileExA(sourcePath, staged, MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING))
            return 0;
        UpdateLog(LOG_UPDATE_FILE_LOCATION, staged.c_str());
        gRebootNeeded = 1;
        if (IsWindowsNT()) {
            // The order counts: Windows works these off in turn, and the rename does not replace
            // an existing file, so the old one must go first.
            MoveFileExA(destinationPath, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
            MoveFileExA(staged, destinationPath, MOVEFILE_DELAY_UNTIL_REBOOT);
        } else {
            WritePrivateProfileStringA("rename", destinationPath, staged, "Wininit.ini");
        }
        return 1;
    }
    if (!CopyFileA(sourcePath, destinationPath, FALSE))
        return 0;
    UpdateLog(LOG_COPY_TO, destinationPath);
    return 1;
}

int CDARVPatchInfo::ExplodePatch(const char* archivePath)
{
    CString archive(archivePath);
    CString folder = archive.Left(archive.ReverseFind('\\'));
    // Downloaded code runs only when the maker signed it.
    if (!VerifyFileSignature(archive, archive + SIGNATURE_SUFFIX, gUpdateSettings.publicKeyFile)) {
        CString text;
        text.Format("The update %s is not signed by its maker and has been refused.\n"
                    "Nothing of it was installed.", archive.c_str());
        DlgMessageBox(nullptr, text, "Autoupdate", MB_OK | MB_ICONEXCLAMATION);
        UpdateLog(LOG_EXPLODE_FAILED, archivePath);
        return 0;
    }
    // The archive itself runs, with quoted arguments: no command interpreter.
    CString command;
    // The folder was cut before its backslash; one in front of the closing quote would escape that
    // quote in the usual argument parsing.
    command.Format("\"%s\" -o \"%s\"", archive.c_str(), folder.c_str());
    UpdateLog(LOG_EXPLODE_COMMAND, command.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi = {};
    std::vector<char> cmd(command.c_str(), command.c_str() + command.GetLength() + 1);
    if (!CreateProcessA(archive, cmd.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        folder, &si, &pi)) {
        char* text = nullptr;
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
                       GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                       reinterpret_cast<char*>(&text), 0, nullptr);
        DlgMessageBox(nullptr, text ? text : "", "GetLastError", MB_OK | MB_ICONINFORMATION);
        if (text)
            LocalFree(text);
        UpdateLog(LOG_EXPLODE_FAILED, archivePath);
        return 0;
    }
    int ok = 0;
    DWORD w = WaitForSingleObject(pi.hProcess, EXPLODE_TIMEOUT_MS);
    CString line;
    if (w == WAIT_TIMEOUT) {
        line.Format(LOG_EXPLODE_TIMEOUT, archivePath);
        CString text;
        text.Format("The update %s did not finish unpacking in %d seconds and has not been installed.",
                    archive.c_str(), static_cast<int>(EXPLODE_TIMEOUT_MS / 1000));
        DlgMessageBox(nullptr, text, "Autoupdate", MB_OK | MB_ICONEXCLAMATION);
    } else if (w == WAIT_ABANDONED) {
        line.Format(LOG_EXPLODE_ABANDONED, archivePath);
    } else {
        // Starts at 1 so that an exit code that cannot be read counts as a failure.
        DWORD code = 1;
        GetExitCodeProcess(pi.hProcess, &code);
        if (w == WAIT_OBJECT_0 && code == 0) {
            line = LOG_EXPLOSION_WORKED;
            ok = 1;
        } else {
            line.Format(LOG_EXPLODE_FAILED, archivePath);
        }
    }
    UpdateLog("%s", line.c_str());
    // After a timeout the unpacker would otherwise go on writing into the folder.
    if (!ok)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (ok) {
        DeleteFileA(archive);
        DeleteFileA(archive + SIGNATURE_SUFFIX);
    }
    return ok;
}

// record->downloadPath is read as the archive's full name in mode 2, and as a folder with its
// closing backslash in mode 1.
int CDARVPatchInfo::ApplyPatch(CDARVProduct* record)
{
    int ok = 1;
    CString list;
    m_unpacked = false;
    if (mode == 2) {
        CString archive = record->downloadPath;
        sourceFolder = archive.Left(archive.ReverseFind('\\') + 1);
        // The download folder is the product folder followed by "~Ostrik\".
        CString upper = sourceFolder;
        upper.MakeUpper();
        CString tail = DOWNLOAD_SUBFOLDER;
        tail.MakeUpper();
        int cut = upper.GetLength() - tail.GetLength();
        // "C:\APP\~OSTRIK\" has 15 characters and the tail 8, so the cut is at 7 and leaves
        // "C:\APP\". In any other folder the product folder stays empty, and ExpandDestination
        // then refuses folder-relative entries.
        productFolder = cut >= 0 && upper.Mid(cut) == tail ? sourceFolder.Left(cut) : CString();
        list = sourceFolder + PATCH_LIST;
        // A list left from an earlier patch must not be taken for this one's.
        DeleteFileA(list);
        ok = ExplodePatch(archive);
        m_unpacked = ok != 0;
        if (!ok)
            return 0;  // nothing of a refused or failed archive is copied
    } else {
        sourceFolder = record->downloadPath;
        productFolder = record->folder;
        list = record->downloadPath + PATCH_LIST;
    }

    bool complete = FileExists(list);
    std::vector<CString> sources;
    // The numbering must have no gap: with File1, File2 and File4 the loop ends at File3.
    for (int n = 1;; ++n) {
        CString key;
        key.Format("File%d", n);
        CString value = ReadProfileString("Files", key, "", 260, list);
        if (value.IsEmpty())
            break;
        // The first blank parts name and destination, as in "GAME.EXE *DESTDIR\DATA". Without a
        // blank the file goes to the product folder.
        int blank = value.Find(' ');
        fileName = blank >= 0 ? value.Left(blank) : value;
        destination = blank >= 0 ? value.Mid(blank) : CString();
        destination.TrimLeft();
        // The name is tested first, as ExpandPathMacro may already create folders.
        if (!IsPlainFileName(fileName) || !ExpandPathMacro()) {
            // A name or destination that would leave its folder is refused.
            complete = false;
            continue;
        }
        CString source = sourceFolder + fileName;
        UpdateLog(LOG_COPY_FROM, source.c_str());
        sources.push_back(source);
        if (!CopyVersionedFile(destination + fileName, source))
            complete = false;
    }
    // Deleted only after the loop, since one source may be listed with several destinations.
    for (const CString& s : sources) {
        DeleteFileA(s);
        UpdateLog(LOG_DELETE_FILE, s.c_str());
    }
    // Only a whole patch changes the recorded patch level.
    if (ok && complete) {
        // Read before the list is deleted below; a list without this entry records 0.0.0.0.
        CString version = ReadProfileString("Info", "PatchVersion", "0.0.0.0", 260,
                                            sourceFolder + PATCH_LIST_UPPER);
        UpdateLog(LOG_NEW_PATCH_VER, version.c_str());
        WritePrivateProfileStringA("Ident", "PatchVersion", version, productFolder + KORVEL_INF);
    }
    CString listUpper = sourceFolder + PATCH_LIST_UPPER;
    DeleteFileA(listUpper);
    UpdateLog(LOG_DELETE_FILE, listUpper.c_str());
    return ok && complete ? 1 : 0;
}
