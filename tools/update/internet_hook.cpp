/*
 * Finds and downloads product updates over FTP through WinINet. OpenInternet must come first, as
 * it creates the session that ConnectServer logs in with; after that FindUpdate and DownloadFile
 * see to their own connection and close it when they end, while the session stays open until
 * CloseInternet. CrossReferenceVersion may replace the record's patch version, which FindUpdate
 * then searches for, and both take dirName as the product's directory. FindUpdate turns dirName
 * into the path of the archive found, so it has to run last of the two.
 */
#include "tools/update/internet_hook.h"
#include "platform/dialogs/message_box.h"
#include "tools/common/darv_product.h"
#include "tools/common/korvel_files.h"
#include "tools/common/update_log.h"
#include "tools/update/update_state.h"
#include "tools/update/wizard_pages.h"
#include <cstring>

namespace {
void busy()
{
    SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
}

CString server_response()
{
    char text[256] = "";
    DWORD error = 0, len = sizeof text;
    InternetGetLastResponseInfoA(&error, text, &len);
    text[sizeof text - 1] = '\0';
    return text;
}
}

bool IsSafeUpdateName(const char* name, const char* extension)
{
    CString n(name ? name : "");
    CString ext = CString(".") + extension;
    // For 120004.EXE and the extension EXE the stem is 10 - 4 = 6 characters. Only letters, digits
    // and underscores may stand in it, so a name with a path separator, a wildcard or a second dot
    // is refused.
    int stem = n.GetLength() - ext.GetLength();
    if (stem <= 0 || n.Mid(stem).CompareNoCase(ext) != 0)
        return false;
    for (int i = 0; i < stem; ++i) {
        char c = n[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool MatchesUpdatePattern(const char* name, const char* level, const char* extension)
{
    if (!IsSafeUpdateName(name, extension) || !level)
        return false;
    CString n(name), l(level);
    // The server does the wildcard matching, so its answer is measured again: level 12 with EXE
    // needs 2 + 4 + 1 + 3 = 10 characters, which 120004.EXE has and 12004.EXE has not.
    int length = l.GetLength() + 4 + 1 + static_cast<int>(strlen(extension));
    return n.GetLength() == length && n.Left(l.GetLength()).CompareNoCase(l) == 0;
}

bool IsPatchVersionText(const char* text)
{
    bool digit = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            digit = true;
        else if (*p != '.')
            return false;
    }
    // At least one digit is needed, so an empty text, null or a lone dot fails.
    return digit;
}

bool IsPatchLevel(const char* text)
{
    return IsPatchVersionText(text) && !strchr(text, '.');
}

CDARVInternetHook::~CDARVInternetHook()
{
    if (m_internet)
        CloseInternet();
}

void CDARVInternetHook::Status(const char* text)
{
    if (m_owner)
        m_owner->ShowStatus(text);
}

void CDARVInternetHook::Pump()
{
    if (m_owner)
        PumpMessages(m_owner->m_hWnd);
}

void CDARVInternetHook::CloseConnection()
{
    if (m_connection)
        InternetCloseHandle(m_connection);
    m_connection = nullptr;
}

void CDARVInternetHook::CloseInternet()
{
    // The connection was made from the session handle and is closed before it; both handles are
    // set to null, so a repeated call does nothing.
    CloseConnection();
    if (m_internet)
        InternetCloseHandle(m_internet);
    m_internet = nullptr;
}

int CDARVInternetHook::OpenInternet()
{
    busy();
    Status("Connecting to the Internet.");
    m_internet = InternetOpenA(UPDATE_AGENT, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    UpdateLog(LOG_CONNECTING, gUpdateSettings.host.c_str());
    int result = 0;
    if (m_internet) {
        // A server that stops answering must not hold the run for ever.
        DWORD ms = INTERNET_TIMEOUT_MS;
        // Set on the session before ConnectServer, because connections made from it take over its
        // options.
        InternetSetOptionA(m_internet, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms);
        InternetSetOptionA(m_internet, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof ms);
        InternetSetOptionA(m_internet, INTERNET_OPTION_SEND_TIMEOUT, &ms, sizeof ms);
        Status("Verifying Internet connection.");
        UpdateLog(LOG_VERIFYING);
        result = ConnectServer();
    }
    Status("Searching for DARV.");
    return result;
}

int CDARVInternetHook::ConnectServer()
{
    // Cleared first so that a missing session ends in the same message and result as a failed
    // login.
    m_connection = nullptr;
    busy();
    if (m_internet)
        m_connection = InternetConnectA(m_internet, gUpdateSettings.host,
                                        static_cast<INTERNET_PORT>(gUpdateSettings.port),
                                        gUpdateSettings.user, gUpdateSettings.password,
                                        INTERNET_SERVICE_FTP, 0, 0);
    UpdateLog(LOG_LOGGING_IN);
    Pump();
    if (!m_connection) {
        DlgMessageBox(m_owner ? m_owner->m_hWnd : nullptr,
                      "Your connection to the Internet is invalid.\nPlease check your settings, and try again.");
        return 0;
    }
    return 1;
}

// Returns 1 only for a complete file. Each exit after the login closes the connection, so the next
// operation has to connect again.
int CDARVInternetHook::DownloadFile(const char* remoteName, const char* localPath)
{
    if (!ConnectServer())
        return 0;
    busy();
    Status("Loging into DARV Update Server.");
    CString remote;
    remote.Format("%s%s", UPDATE_ROOT, remoteName);
    UpdateLog(LOG_LOOKING_FOR, remote.c_str());

    HANDLE local = CreateFileA(localPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (local == INVALID_HANDLE_VALUE) {
        CloseConnection();
        return 0;
    }
    UpdateLog(LOG_LOCAL_PATCH_NAME, localPath);
    Status("Verifying update file information.");
    HINTERNET file = FtpOpenFileA(m_connection, remote, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY, 0);
    if (!file) {
        if (GetLastError() == ERROR_INTERNET_EXTENDED_ERROR)
            UpdateLog(LOG_SERVER_REFUSED, server_response().c_str());
        CloseHandle(local);
        DeleteFileA(localPath);  // no empty file stands for a missing one
        CloseConnection();
        return 0;
    }
    if (m_owner)
        m_owner->StartDownloadProgress();
    // Progress reports the bytes of earlier pieces, before the current one is added: reads of 100,
    // 50 and 0 bytes show 0, 100 and 150, so the closing empty read shows the full size.
    DWORD total = 0;
    bool cancelled = false;
    for (;;) {
        char piece[TRANSFER_PIECE];
        DWORD got = 0;
        if (!InternetReadFile(file, piece, sizeof piece, &got)) {
            // The part received so far stays on disk; CrossReferenceVersion tells a broken
            // transfer from a missing file by it.
            CloseHandle(local);
            UpdateLog(LOG_CANT_READ);
            InternetCloseHandle(file);
            CloseConnection();
            return 0;
        }
        if (m_owner)
            m_owner->UpdateDownloadProgress(total);
        total += got;
        // A successful read of no bytes marks the end. It is tested before the cancel flag, so a
        // cancel that comes after the last byte does not spoil a complete file.
        if (got == 0)
            break;
        if (m_owner && m_owner->m_cancel) {
            cancelled = true;
            break;
        }
        DWORD written = 0;
        if (!WriteFile(local, piece, got, &written, nullptr) || written != got) {
            CloseHandle(local);
            UpdateLog(LOG_CANT_WRITE);
            InternetCloseHandle(file);
            CloseConnection();
            return 0;
        }
        // With an owner, window messages are handled between pieces, so the window keeps
        // responding and the cancel flag can change during the transfer.
        Pump();
    }
    InternetCloseHandle(file);
    CloseConnection();
    if (m_owner)
        m_owner->EndDownloadProgress();
    FlushFileBuffers(local);
    CloseHandle(local);
    // A cancelled transfer is no download.
    return cancelled ? 0 : 1;
}

int CDARVInternetHook::FindUpdate(CDARVProduct* record, const char* extension)
{
    int ok = 1;
    if (!m_connection)
        ok = ConnectServer();
    busy();
    if (!ok)
        return 0;
    // The level becomes part of the server's search pattern: a wildcard or
    // a separator in it would find another product's or patch's archive.
    if (!IsPatchLevel(record->patchVersion)) {
        UpdateLog(LOG_NO_UPDATES);
        CloseConnection();
        return 0;
    }
    CString pattern;
    pattern.Format("%s%s%s/%s????.%s", UPDATE_ROOT, "/", record->dirName.c_str(),
                   record->patchVersion.c_str(), extension);
    Status("Looking for possible updates.");
    UpdateLog(LOG_CHECKING_FOR, pattern.c_str());

    WIN32_FIND_DATAA fd = {};
    HINTERNET find = FtpFindFirstFileA(m_connection, pattern, &fd, INTERNET_FLAG_RELOAD, 0);
    bool found = false;
    if (find) {
        // The first plain name that fits the pattern counts; others are refused.
        for (;;) {
            if (MatchesUpdatePattern(fd.cFileName, record->patchVersion, extension)) {
                found = true;
                break;
            }
            if (!InternetFindNextFileA(find, &fd))
                break;
        }
        InternetCloseHandle(find);
    }
    if (!found) {
        UpdateLog(LOG_NO_UPDATES);
        if (GetLastError() == ERROR_INTERNET_EXTENDED_ERROR)
            server_response();
        CloseConnection();
        return 0;
    }
    // For directory ABC and file 120004.EXE, dirName becomes /ABC/120004.EXE, a form that
    // DownloadFile can append to UPDATE_ROOT.
    CString path;
    path.Format("%s%s/%s", "/", record->dirName.c_str(), fd.cFileName);
    record->dirName = path;
    UpdateLog(LOG_FILE_SIZE, static_cast<int>(fd.nFileSizeLow));
    record->updateSize = static_cast<int32_t>(fd.nFileSizeLow);
    CloseConnection();
    UpdateLog(LOG_UPDATE_FOUND, record->dirName.c_str());
    return 1;
}

int CDARVInternetHook::CrossReferenceVersion(CDARVProduct* record)
{
    CString remote;
    remote.Format("/%s/%s", record->dirName.c_str(), "VERSION.INI");
    CString local = TempFolder() + "VERSION.INI";
    Status("Cross refrencing updates.");
    // A copy left from an earlier run must not stand for this server's file.
    DeleteFileA(local);
    // No cross-reference file on the server reads as a missing entry (the
    // default "0"); a broken transfer leaves its part behind and changes
    // nothing.
    if (!DownloadFile(remote, local) && GetFileAttributesA(local) != INVALID_FILE_ATTRIBUTES)
        return 1;
    // The key is the product's version. A missing entry gives 0 as the patch version, while an
    // entry that is present but empty leaves the record unchanged.
    CString ref = ReadProfileString("VerRef", record->version, "0", 12, local);
    DeleteFileA(local);
    // Only digits and dots are accepted, because the value goes into the record and from there
    // into the server search.
    if (!ref.IsEmpty() && !IsPatchVersionText(ref)) {
        CString text;
        text.Format("VERSION.INI of %s gives \"%s\" for version %s, which is not a patch version",
                    record->dirName.c_str(), ref.c_str(), record->version.c_str());
        UpdateLog(LOG_SERVER_REFUSED, text.c_str());
        return 0;
    }
    if (!ref.IsEmpty())
        record->patchVersion = ref;
    return 1;
}
