// The Esc abort of the modem waits.
#include <windows.h>

#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "shell/errors.h"
#include "shell/window_helpers.h"

namespace {

int escape_held()
{
    if (gEscapeKeyHook)
        return gEscapeKeyHook();
    // The high bit says that the key is down at this moment.
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

} // namespace

// Asks only while gModemEscAbort is set and Esc is down. A Yes clears the flag, so later calls
// return 0 without asking until it is set again.
int modem_user_aborts()
{
    if (!gModemEscAbort || !escape_held())
        return 0;
    flush_key_messages();
    flush_mouse_messages();
    int answer = show_system_box("Do you wish to abort the connection phase?",
                                 "Modem Connection Abort", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return 0;
    gModemEscAbort = 0;
    modem_log_message("User Aborted");
    return 1;
}
