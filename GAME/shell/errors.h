// Assertions, the fatal-error box and the two debugging boxes.
//
// Every assertion names the failed expression, its source file and line and
// goes to assert_failed, which reports through fatal_error with code 1000.
#pragma once

// Exit codes of fatal_error.
constexpr int FATAL_ASSERTION = 1000;
constexpr int FATAL_FORMULA = 9934;

// KAZ_ASSERT(expr): when expr is false, report it through assert_failed.
// KAZ_FORMULA_CHECK(expr): the same for the range checks of the formulas.
// Both go on after the check when the user chooses Retry or Ignore.
#define KAZ_ASSERT(expr) \
    ((expr) ? (void)0 : (void)assert_failed(0, #expr, __FILE_NAME__, __LINE__))
#define KAZ_FORMULA_CHECK(expr) \
    ((expr) ? (void)0 : (void)formula_error(0, #expr, __FILE_NAME__, __LINE__))

// Switches debug_message_box on; cleared at start-up and set by nothing else.
extern int DebugFlag;

// Builds the assertion text and calls fatal_error with code 1000.
// The first argument is not read. The file name is upper-cased in a copy.
int assert_failed(int unused, const char *expression, const char *file, int line);
// The assertion of the formula checks: fatal_error with code 9934.
int formula_error(int unused, const char *expression, const char *file, int line);
// Saves the game as "bugsave.sav", records the report in the trace log and
// offers Abort, Retry and Ignore. Abort closes the three logs, shuts the
// program down and exits with code. Retry and Ignore return 0. A nested call
// (while the box is up) returns 0 at once. Sets ShuttingDown on every call.
int fatal_error(int code, const char *text, const char *file, int line);
// Yes/No/Cancel box while DebugFlag is set; else returns 1 and shows nothing.
int debug_message_box(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Records the text with log kind 3 (dropped); a format that begins with "!"
// shows a Yes/No/Cancel box and returns the button, otherwise returns 0.
int not_implemented_message(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ---- Test seams -------------------------------------------------------
// Every standard Windows box of the shell (fatal_error, debug_message_box,
// not_implemented_message, system_message_box) goes through show_system_box.
// When gMessageBoxHook is set it is called instead of MessageBoxA with the
// text, the caption and the MB_ style, and its result (IDABORT, IDRETRY,
// IDIGNORE, IDYES, IDNO, IDCANCEL...) is taken as the button pressed.
typedef int (*MessageBoxHook)(const char *text, const char *caption, unsigned style);
extern MessageBoxHook gMessageBoxHook;
int show_system_box(const char *text, const char *caption, unsigned style);

// When gProgramEndHook is set, fatal_error's Abort calls it with the exit code
// instead of running shutdown_program and ending the process, and then
// returns 0 to its caller (the logs are closed before, as on the real path).
typedef void (*ProgramEndHook)(int code);
extern ProgramEndHook gProgramEndHook;

// Clears fatal_error's once-flag (a test that left a box "up" starts afresh).
void reset_fatal_error_state();
