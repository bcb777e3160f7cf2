// Drives Pannock.exe for the program test. Every wait is bounded.
//   panel_driver update <Pannock.exe>  UPDATE with the stand-in OSTRIK.EXE
//                                      beside it: hidden while it runs,
//                                      shown again after
//   panel_driver show <Pannock.exe> <ready file> <quit file>
//                                      writes the window's rectangle into the
//                                      ready file, waits for the quit file
#include <windows.h>
#include <cstdio>
#include <string>

namespace {

// The caller sets pid before the enumeration, and find_panel fills in panel when it finds a match.
struct Found {
    DWORD pid;
    HWND panel;
};

// A window counts as the panel if it belongs to the started process and its control 1001 reads
// "UPDATE". The process check keeps out a panel that another run has open, and the text check
// keeps out other windows of the same process. Returning FALSE ends the enumeration at the first
// match.
BOOL CALLBACK find_panel(HWND h, LPARAM lp)
{
    auto* f = reinterpret_cast<Found*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    char text[32] = "";
    HWND update = GetDlgItem(h, 1001);
    if (pid == f->pid && update && GetWindowTextA(update, text, sizeof text) && strcmp(text, "UPDATE") == 0) {
        f->panel = h;
        return FALSE;
    }
    return TRUE;
}

// Checks every 50 ms and once more after the last sleep, so a condition that comes true during
// that sleep still counts. With 5000 ms this makes 100 sleeps and up to 101 checks. The condition
// is a plain function pointer, so lambdas passed here cannot capture and get their data through
// ctx or through statics.
bool wait_for(int ms, bool (*done)(void*), void* ctx)
{
    for (int t = 0; t < ms; t += 50) {
        if (done(ctx))
            return true;
        Sleep(50);
    }
    return done(ctx);
}

bool exists(const std::string& p)
{
    return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Flushes at once so that the reason is written out even if the driver is ended from outside. The
// return value serves as the exit code.
int fail(const char* what)
{
    printf("FAIL: %s\n", what);
    fflush(stdout);
    return 1;
}

struct Run {
    PROCESS_INFORMATION pi = {};
    Found found = {};
};

bool start_panel(const char* exe, Run& run)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // The quotes keep a path with spaces together as one argument.
    std::string cmd = std::string("\"") + exe + "\"";
    if (!CreateProcessA(exe, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &run.pi))
        return false;
    run.found.pid = run.pi.dwProcessId;
    return wait_for(20000, [](void* c) {
        auto* r = static_cast<Run*>(c);
        // Cleared before each enumeration, so a handle from an earlier round cannot pass for a
        // current one.
        r->found.panel = nullptr;
        EnumWindows(find_panel, reinterpret_cast<LPARAM>(&r->found));
        return r->found.panel && IsWindowVisible(r->found.panel) != FALSE;
    }, &run);
}

// Posts the command of the QUIT button and gives the process ten seconds to end by itself. If it
// has to be terminated the result is false, and the handles are closed in both cases.
bool quit_panel(Run& run)
{
    PostMessageA(run.found.panel, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    bool ended = WaitForSingleObject(run.pi.hProcess, 10000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(run.pi.hProcess, 9);
    CloseHandle(run.pi.hThread);
    CloseHandle(run.pi.hProcess);
    return ended;
}

int update(const char* exe)
{
    std::string dir(exe);
    // For "C:\T\Pannock.exe" this keeps "C:\T\". Without a backslash, npos + 1 wraps to 0, which
    // leaves an empty folder and a relative file name.
    dir = dir.substr(0, dir.find_last_of('\\') + 1);
    std::string ostrik = dir + "OSTRIK.EXE", ran = ostrik + ".ran", hold = ostrik + ".hold";
    // A marker left from an earlier run would pass for a fresh start of the update program, so it
    // goes before the panel is started. The hold file must also be there before the click.
    DeleteFileA(ran.c_str());
    if (FILE* f = fopen(hold.c_str(), "wb"))
        fclose(f);

    Run run;
    if (!start_panel(exe, run))
        return fail("the panel did not open");
    HWND panel = run.found.panel;
    PostMessageA(panel, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(panel, 1001)));
    // A static can be read by a lambda without capturing it, which the function pointer of
    // wait_for requires.
    static std::string s_ran;
    s_ran = ran;
    if (!wait_for(15000, [](void*) { return exists(s_ran); }, nullptr))
        return fail("the update program did not start");
    static HWND s_panel;
    s_panel = panel;
    if (!wait_for(5000, [](void*) { return !IsWindowVisible(s_panel); }, nullptr))
        return fail("the panel stayed visible while the update program ran");
    printf("update program ran; panel hidden\n");
    // Removed only after the panel was seen hidden. Removing it earlier could let the panel return
    // before that check.
    DeleteFileA(hold.c_str());
    if (!wait_for(25000, [](void*) { return IsWindowVisible(s_panel) != FALSE; }, nullptr))
        return fail("the panel did not come back");
    printf("panel shown again\n");

    char cmd[1024] = "";
    if (FILE* f = fopen(ran.c_str(), "rb")) {
        // Reads at most 1023 bytes, which leaves room for the terminator. If the file cannot be
        // opened, cmd stays empty and the comparison below fails.
        cmd[fread(cmd, 1, sizeof cmd - 1, f)] = '\0';
        fclose(f);
    }
    char full[MAX_PATH] = "";
    // The path given to the driver may be relative, so it is made absolute before the comparison,
    // which ignores case as Windows paths do.
    GetFullPathNameA(ostrik.c_str(), MAX_PATH, full, nullptr);
    if (_stricmp(cmd, (std::string("\"") + full + "\"").c_str()) != 0) {
        printf("command line: %s\n", cmd);
        return fail("the update program was not started by its full path");
    }
    if (!quit_panel(run))
        return fail("the panel did not end on QUIT");
    printf("OK\n");
    return 0;
}

// Keeps the panel on screen between two files: the ready file is written after the panel has been
// moved and had time to paint, and the quit file ends the wait.
int show(const char* exe, const char* readyFile, const char* quitFile)
{
    Run run;
    if (!start_panel(exe, run))
        return fail("the panel did not open");
    // Where it opened, before it is moved for the screenshot.
    RECT opened, work;
    GetWindowRect(run.found.panel, &opened);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Other tests' windows share the display: keep the panel above them,
    // clear of the game's window at the top left.
    SetWindowPos(run.found.panel, HWND_TOPMOST, 420, 360, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(run.found.panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Sleep(700);  // let it paint
    RECT c;
    GetClientRect(run.found.panel, &c);
    POINT origin = {0, 0};
    ClientToScreen(run.found.panel, &origin);
    if (FILE* f = fopen(readyFile, "wb")) {
        // Eight numbers: the client area's origin on the screen, its width and height, the centre
        // of the window as it first opened, and the centre of the work area.
        fprintf(f, "%ld %ld %ld %ld %ld %ld %ld %ld\n", origin.x, origin.y, c.right, c.bottom,
                (opened.left + opened.right) / 2, (opened.top + opened.bottom) / 2, (work.left + work.right) / 2,
                (work.top + work.bottom) / 2);
        fclose(f);
    }
    static std::string s_quit;
    s_quit = quitFile;
    // The result is not used: after 30 seconds without a quit file the panel is closed in the same
    // way.
    wait_for(30000, [](void*) { return exists(s_quit); }, nullptr);
    return quit_panel(run) ? 0 : fail("the panel did not end on QUIT");
}

}  // namespace

// The exit code is 0 for success, 1 for a failed step and 2 for a wrong command line.
int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "update") == 0)
        return update(argv[2]);
    if (argc >= 5 && strcmp(argv[1], "show") == 0)
        return show(argv[2], argv[3], argv[4]);
    fprintf(stderr, "usage: panel_driver update|show <Pannock.exe> [ready quit]\n");
    return 2;
}
