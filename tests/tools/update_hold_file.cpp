// Holds files open without delete sharing, so that they are "in use":
// "<it> <ready file> <quit file> <file>...". Writes the ready file once the
// files are open and waits for the quit file (60 seconds at most).
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    for (int i = 3; i < argc; ++i)
        if (CreateFileA(argv[i], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr) ==
            INVALID_HANDLE_VALUE)
            return 3;
    HANDLE r = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(r);
    for (int t = 0; t < 600 && GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES; ++t)
        Sleep(100);
    return 0;
}
