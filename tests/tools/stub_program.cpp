// A stand-in for the programs the panel starts (the update program, the
// uninstaller): writes its command line to "<its path>.ran" and, while a
// file "<its path>.hold" exists, waits (20 seconds at most).
#include <windows.h>
#include <cstdio>
#include <string>

int main()
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string ran = std::string(self) + ".ran", hold = std::string(self) + ".hold";
    if (FILE* f = fopen(ran.c_str(), "wb")) {
        fputs(GetCommandLineA(), f);
        fclose(f);
    }
    for (int i = 0; i < 200 && GetFileAttributesA(hold.c_str()) != INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    return 0;
}
