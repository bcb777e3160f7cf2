/*
 * Reads profile strings and section key names through the Windows profile API, and tells an
 * existing file from a folder.
 */
#include "tools/common/korvel_files.h"
#include <vector>

CString ReadProfileString(const char* section, const char* key, const char* def,
                          int bufferSize, const char* file)
{
    std::vector<char> buf(bufferSize > 0 ? bufferSize : 1, '\0');
    GetPrivateProfileStringA(section, key, def, buf.data(), static_cast<DWORD>(buf.size()), file);
    buf.back() = '\0';
    return CString(buf.data());
}

void ReadProfileKeyNames(const char* section, int bufferSize, const char* file,
                         void (*each)(const char* name, void* ctx), void* ctx)
{
    std::vector<char> buf(bufferSize + 2, '\0');
    DWORD n = GetPrivateProfileStringA(section, nullptr, "", buf.data(),
                                       static_cast<DWORD>(bufferSize), file);
    // The names lie end to end, each closed by a null: for "A" and "BC" i goes from 0 to 2 to 5,
    // where n or the list's closing null ends the loop.
    for (DWORD i = 0; i < n && buf[i];) {
        const char* name = &buf[i];
        size_t len = strnlen(name, n - i);
        each(name, ctx);
        i += static_cast<DWORD>(len) + 1;
    }
}

bool FileExists(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}
