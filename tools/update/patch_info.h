// A patch: files with the list "Ostrik.inf", unpacked from a signed archive
// or already unpacked by a running product, copied by version into place.
#pragma once
#include "platform/dialogs/dlg_string.h"
#include "platform/dialogs/object.h"
#include <cstdint>
#include <set>
#include <string>

class CDARVProduct;

constexpr const char* PATCH_LIST = "Ostrik.inf";
constexpr const char* PATCH_LIST_UPPER = "OSTRIK.INF";
constexpr const char* DOWNLOAD_SUBFOLDER = "~Ostrik\\";
constexpr DWORD EXPLODE_TIMEOUT_MS = 12000;

class CDARVPatchInfo : public CObject {
public:
    explicit CDARVPatchInfo(int32_t mode = 2) : mode(mode) {}

    CString fileName;
    CString sourceFolder;
    CString productFolder;
    CString destination;
    int32_t mode;  // 1: already unpacked in downloadPath; 2: downloadPath is an archive

    // 1 when the patch was unpacked and put in place, else 0.
    int ApplyPatch(CDARVProduct* record);
    // Verifies the archive's signature, then runs it to unpack beside itself.
    int ExplodePatch(const char* archivePath);
    // Turns destination into a folder ending with a backslash and creates
    // its sub-folders; false for a destination that leaves its folder.
    bool ExpandPathMacro();
    // 1 when the file is in place, staged for the next start, or not newer.
    int CopyVersionedFile(const char* destinationPath, const char* sourcePath);

    // Set when the archive of the last ApplyPatch verified and unpacked.
    bool m_unpacked = false;

private:
    CString StagedName(const char* destinationPath);
    std::set<std::string> m_staged;
};

// The macro expansion without side effects: false when the sub-folder
// part climbs out (".."), names a drive or uses forward slashes. *KORVELDIR
// leaves productFolder in upper case.
bool ExpandDestination(const char* destination, CString& productFolder, const char* windowsDir,
                       const char* systemDir, CString* folder);
// A listed file name: letters, digits and the usual punctuation, no
// separators, no drive, not "." or "..".
bool IsPlainFileName(const char* name);
// The fixed file version of a file, false without a version resource.
bool ReadFileVersion(const char* path, uint64_t* version);
CString FormatFileVersion(uint64_t version);
// The four 16-bit parts compared as unsigned numbers in order.
inline bool VersionIsNewer(uint64_t candidate, uint64_t installed) { return candidate > installed; }
// Creates every folder level of a path ending with a backslash.
int CreateDirectoryPath(const char* path);
bool IsWindowsNT();
