// Drives OSTRIK.EXE for the program test; every wait is bounded.
//   update_program_driver auto <OSTRIK.EXE> <product folder\> <shot folder>
//       "/i:" form: Start, No to the notes question, Continue, Close;
//       the finished page 3 is shown for a screenshot first
//   update_program_driver pages <OSTRIK.EXE> <shot folder>
//       the wizard's four pages one after the other for screenshots
// For a screenshot the driver writes "<shot folder>\<name>.txt" with the
// frame's client rectangle on the screen and waits for "<name>.go".
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// start() sets the process id and then the frame, and the helpers below read both; one driver run
// handles one wizard process.
DWORD g_pid;
HWND g_frame;
std::string g_shots;

int fail(const char* what)
{
    printf("FAIL: %s\n", what);
    fflush(stdout);
    return 1;
}

// The timeout keeps a hung window from blocking the driver: after 2 seconds, or at once if the
// system already counts it as hung, the result is normally empty and simply fails the caller's
// comparison. Text beyond 511 characters is cut.
std::string text_of(HWND h)
{
    char buf[512] = "";
    DWORD_PTR n = 0;
    SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, &n);
    return buf;
}

// Polls every 50 ms and tests once more after the last sleep, so a condition that comes true
// during that sleep still counts. Only the sleeps are counted: 5000 ms means 100 of them, plus
// whatever time done() itself takes.
template <class F>
bool wait_for(int ms, F done)
{
    for (int t = 0; t < ms; t += 50) {
        if (done())
            return true;
        Sleep(50);
    }
    return done();
}

struct Find {
    const char* caption;
    HWND found;
};

// Returning FALSE stops the enumeration at the first match. The process id is compared first, so
// windows of other programs with the same caption are passed over and are not asked for their
// text.
BOOL CALLBACK find_top(HWND h, LPARAM lp)
{
    auto* f = reinterpret_cast<Find*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == g_pid && IsWindowVisible(h) && text_of(h) == f->caption) {
        f->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND top_window(const char* caption)
{
    Find f = {caption, nullptr};
    EnumWindows(find_top, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// The visible page of the frame: the child dialog that holds control id.
HWND page_with(int id)
{
    for (HWND c = GetWindow(g_frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && GetDlgItem(c, id))
            return c;
    return nullptr;
}

// The click is posted, not sent: a handler that opens a modal box would hold a sent message until
// the box closes, and the driver could not answer it.
void click(HWND parent, int id)
{
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(parent, id)));
}

// A client rectangle starts at 0,0, so right and bottom are its width and height; only the origin
// needs converting to screen coordinates. The short sleep lets the page finish painting before the
// text file announces it. False means that no go file came within 30 seconds.
bool shot(const char* name)
{
    Sleep(400);
    RECT r;
    GetClientRect(g_frame, &r);
    POINT p = {0, 0};
    ClientToScreen(g_frame, &p);
    std::string base = g_shots + "\\" + name;
    if (FILE* f = fopen((base + ".txt").c_str(), "w")) {
        fprintf(f, "%ld %ld %ld %ld\n", p.x, p.y, r.right, r.bottom);
        fclose(f);
    }
    return wait_for(30000, [&] { return GetFileAttributesA((base + ".go").c_str()) != INVALID_FILE_ATTRIBUTES; });
}

bool start(const char* exe, const std::string& args, PROCESS_INFORMATION* pi)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // The program path is quoted so that spaces in it do not split it; args are appended as they
    // stand.
    std::string cmd = std::string("\"") + exe + "\"" + (args.empty() ? "" : " " + args);
    if (!CreateProcessA(exe, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi))
        return false;
    // Must be set before the wait, because find_top accepts only windows of this process.
    g_pid = pi->dwProcessId;
    return wait_for(20000, [] { return (g_frame = top_window("Quorne Software Automated Product Upgrade")) != nullptr; });
}

// A program still running after 15 seconds is killed and reported as false, so a failed close
// leaves no process behind. Both handles are closed either way, so pi must not be used afterwards.
bool ended(PROCESS_INFORMATION& pi)
{
    bool done = WaitForSingleObject(pi.hProcess, 15000) == WAIT_OBJECT_0;
    if (!done)
        TerminateProcess(pi.hProcess, 9);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return done;
}

int run_auto(const char* exe, const char* folder)
{
    PROCESS_INFORMATION pi = {};
    if (!start(exe, std::string("/i:") + folder, &pi))
        return fail("the wizard opens in automatic mode");
    HWND page = nullptr;
    if (!wait_for(5000, [&] { return (page = page_with(1022)) != nullptr; }))
        return fail("automatic mode opens on the download page");
    if (IsWindowEnabled(GetDlgItem(g_frame, 1002)) || IsWindowEnabled(GetDlgItem(g_frame, 1003)))
        return fail("Back and Next are disabled in automatic mode");
    click(page, 1018);
    HWND start_button = GetDlgItem(page, 1018);
    bool answered = false;
    // Each poll does two jobs: it answers No if the notes question is open, and it tests whether
    // the download is over. The caption is compared with its ampersand, as WM_GETTEXT returns it,
    // and the button must be enabled as well.
    bool ready = wait_for(90000, [&] {
        if (HWND box = top_window("Get More information.")) {
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
            answered = true;
        }
        return text_of(start_button) == "&Continue" && IsWindowEnabled(start_button);
    });
    if (!ready)
        return fail("the download ends with Continue");
    // Checked separately, since the button could reach Continue without the question ever
    // appearing.
    if (!answered)
        return fail("the notes question was asked");
    click(page, 1018);
    // Control ids are unique only within their parent: 1002 on this page is the status text, while
    // on the frame it is Back.
    HWND status = GetDlgItem(page, 1002);
    if (!wait_for(60000, [&] { return text_of(status) == "Updating is now complete.\nThank you."; }))
        return fail("the updates are applied");
    if (text_of(GetDlgItem(g_frame, IDCANCEL)) != "Close")
        return fail("Cancel reads Close");
    if (!shot("ostrik_page3_done"))
        return fail("screenshot taken");
    click(g_frame, IDCANCEL);
    if (!ended(pi))
        return fail("Close ends the program");
    printf("ok: automatic update run\n");
    return 0;
}

int run_pages(const char* exe)
{
    PROCESS_INFORMATION pi = {};
    if (!start(exe, "", &pi))
        return fail("the wizard opens");
    if (!wait_for(5000, [] { return IsWindowVisible(g_frame) != FALSE; }) || !shot("ostrik_page0"))
        return fail("page 0");
    click(g_frame, 1003);
    // An empty product list: the search runs at once and moves on to page 2.
    if (!wait_for(30000, [] { return page_with(1011) != nullptr; }))
        return fail("the search finds the product and moves on to page 2");
    if (!shot("ostrik_page2"))
        return fail("page 2");
    // The search has skipped past page 1, so Back is the way to show it; the shots are taken in
    // the order 0, 2, 1, 3.
    click(g_frame, 1002);
    if (!wait_for(5000, [] { return page_with(1010) != nullptr; }) || !shot("ostrik_page1"))
        return fail("page 1");
    click(g_frame, 1003);
    // Page 2 must be showing before the next click, so that each Next acts on a known page. Pages
    // are told apart by a control they hold: 1010 for page 1, 1011 for page 2, 1022 for page 3.
    if (!wait_for(5000, [] { return page_with(1011) != nullptr; }))
        return fail("back on page 2");
    click(g_frame, 1003);
    if (!wait_for(5000, [] { return page_with(1022) != nullptr; }) || !shot("ostrik_page3"))
        return fail("page 3");
    if (IsWindowEnabled(GetDlgItem(g_frame, 1003)))
        return fail("Next is disabled on page 3");
    click(g_frame, IDCANCEL);
    if (!ended(pi))
        return fail("Cancel ends the program");
    printf("ok: four pages\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The count includes the program name, so auto takes three arguments after the mode. The shot
    // folder is stored before the run because shot() builds its paths from it.
    if (argc == 5 && strcmp(argv[1], "auto") == 0) {
        g_shots = argv[4];
        return run_auto(argv[2], argv[3]);
    }
    if (argc == 4 && strcmp(argv[1], "pages") == 0) {
        g_shots = argv[3];
        return run_pages(argv[2]);
    }
    return fail("usage");
}
