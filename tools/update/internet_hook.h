// The update program's FTP client: log in, find an update by patch level,
// download with progress and cancel, read the version cross-reference.
#pragma once
#include "platform/dialogs/dlg_string.h"
#include "platform/dialogs/object.h"
#include <windows.h>
#include <wininet.h>

class CDARVProduct;
class CDARVDownLoadProgress;

constexpr const char* UPDATE_ROOT = "/private/update";
constexpr const char* UPDATE_AGENT = "DARV Patch";
constexpr DWORD TRANSFER_PIECE = 512;
constexpr DWORD INTERNET_TIMEOUT_MS = 30000;

// A found name may only be letters, digits and underscores plus the
// extension; anything else could change a path or a command.
bool IsSafeUpdateName(const char* name, const char* extension);
// A listed name that fits the search pattern: the patch level, four more
// characters and the extension. The server's own matching is not trusted.
bool MatchesUpdatePattern(const char* name, const char* level, const char* extension);
// A patch version as the server's cross-reference gives it: digits and
// dots, at least one digit. A patch level (its dots removed): digits only.
bool IsPatchVersionText(const char* text);
bool IsPatchLevel(const char* text);

class CDARVInternetHook : public CObject {
public:
    explicit CDARVInternetHook(CDARVDownLoadProgress* owner) : m_owner(owner) {}
    ~CDARVInternetHook() override;

    int OpenInternet();
    int ConnectServer();
    void CloseInternet();
    // 1 only when the whole remote file is in the local file.
    int DownloadFile(const char* remoteName, const char* localPath);
    int FindUpdate(CDARVProduct* record, const char* extension);
    // 0 when the server's cross-reference is no patch version; the
    // record's patch version then stays.
    int CrossReferenceVersion(CDARVProduct* record);

private:
    void Status(const char* text);
    void Pump();
    void CloseConnection();

    CDARVDownLoadProgress* m_owner;
    HINTERNET m_internet = nullptr;
    HINTERNET m_connection = nullptr;
};
