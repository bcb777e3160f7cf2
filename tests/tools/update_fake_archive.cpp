// A stand-in for a self-extracting patch archive: "<it> -o <folder>"
// writes the files of the payload appended to its own file into the
// folder. The payload: for each file a 32-bit name length, the name, a
// 32-bit data length and the data; a name length of 0 ends it. The file
// ends with the payload's offset (32 bits) and "OSTRIKPK".
#include <windows.h>

namespace {
bool read_at(HANDLE f, DWORD at, void* buf, DWORD n)
{
    DWORD got = 0;
    return SetFilePointer(f, at, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ReadFile(f, buf, n, &got, nullptr) && got == n;
}
}

int main(int argc, char** argv)
{
    if (argc != 3 || lstrcmpA(argv[1], "-o") != 0)
        return 2;
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    HANDLE f = CreateFileA(self, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return 3;
    DWORD size = GetFileSize(f, nullptr);
    char tail[12];
    if (size < 12 || !read_at(f, size - 12, tail, 12) || memcmp(tail + 4, "OSTRIKPK", 8) != 0)
        return 4;
    DWORD at = *reinterpret_cast<DWORD*>(tail);
    for (;;) {
        DWORD nameLen = 0;
        if (!read_at(f, at, &nameLen, 4) || nameLen >= MAX_PATH)
            return 5;
        if (nameLen == 0)
            break;
        char name[MAX_PATH] = "";
        DWORD dataLen = 0;
        if (!read_at(f, at + 4, name, nameLen) || !read_at(f, at + 4 + nameLen, &dataLen, 4))
            return 5;
        name[nameLen] = '\0';
        char path[2 * MAX_PATH];
        wsprintfA(path, "%s\\%s", argv[2], name);
        HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return 6;
        DWORD pos = at + 8 + nameLen, left = dataLen;
        SetFilePointer(f, pos, nullptr, FILE_BEGIN);
        char buf[4096];
        while (left) {
            DWORD n = left < sizeof buf ? left : sizeof buf, got = 0, put = 0;
            if (!ReadFile(f, buf, n, &got, nullptr) || got != n || !WriteFile(out, buf, n, &put, nullptr))
                return 7;
            left -= n;
        }
        CloseHandle(out);
        at = pos + dataLen;
    }
    CloseHandle(f);
    return 0;
}
