// The panel's product actions and the checks that keep their inputs safe.
#pragma once
#include "platform/dialogs/dialogs.h"

// A readme named by KORVEL.INF opens only when it is a plain file name
// (no folder part, no "..") of a document, never of a program.
bool IsSafeReadmeName(const char* name);
// Only web addresses are handed to the shell.
bool IsWebAddress(const char* address);
// "OSTRIK.EXE" beside the panel's own program.
CString UpdateProgramPath();
// The uninstaller's command line with the program and its argument quoted.
CString UninstallerCommandLine(const char* uninstaller, const char* logPath);
// Starts the program and waits for it with wnd hidden; false when it did
// not start.
bool RunHiddenUntilDone(const char* application, const char* commandLine, CWnd* wnd);
// Opens a document or address with the shell's default action, shown
// normally; a result above 32 is success. Tests put their own in its place.
using ShellOpenFn = INT_PTR (*)(HWND owner, const char* target);
extern ShellOpenFn gShellOpen;
// Drops the clicks and keys that wait in the thread's queue: those made
// while another program's box (the shell's, the help program's) stood over
// the panel, which would otherwise all act once it is gone. The count.
int DropQueuedInput();
// String id formatted with up to two texts.
CString LoadFormatted(UINT id, const char* a, const char* b = nullptr);
