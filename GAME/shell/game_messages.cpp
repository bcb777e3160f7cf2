// game_message: who answers a message (the player here, the modem peer or
// the computer opponent), and the answer that counts.
#include "shell/game_messages.h"

#include <cstdarg>
#include <cstdio>

#include "ai/ai_services.h"
#include "modem/modem_services.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/trace_log.h"

// Formats a message, works out from mode and game type who has to answer it, and returns the
// result code from that source. With a computer side in the game the test is is_ai_turn();
// otherwise, in a modem game, it compares LocalSide with CurrentPlayer; in other games the box is
// shown here. A box shown with a nonzero mode still sends its result through
// get_modem_message_box_choice, whose return value replaces it. record logs the decision before
// the wait and the choice after it.
int PreemptOpenBox;

static void record(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void record(const char *format, ...)
{
    char line[3000];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished line goes out through "%s", so a percent sign in the message text is not read
    // as a format a second time.
    trace_log(LOG_REAL_MSG_TRACE, "%s", line);
    if (is_ai_game_type() && AutoPlay)
        write_ai_log(LOG_REAL_MSG_TRACE, "%s", line);
}

int game_message(int id, int mode, int box_type, const char *header, const char *format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (!header)
        header = "";

    // Worked case: on the computer's turn, modes 0 and 3 give shown 0 and the computer answers,
    // while mode 2 gives shown 1.
    int shown = 1;
    int ai_answers = 0;
    if (is_ai_game_type()) {
        int ai_turn = is_ai_turn();
        switch (mode) {
        case 0: case 3: shown = !ai_turn; break;
        case 1: shown = 1; break;
        case 2: shown = ai_turn; break;
        default:
            if (ai_turn)
                assert_failed(0, "need_ai_response_to_mesg", __FILE_NAME__, __LINE__);
            // With no one else to answer, the player here does.
            shown = 1;
            break;
        }
        ai_answers = !shown;
    } else if (modem_game) {
        // With LocalSide 0 and CurrentPlayer 1, mode 2 shows the box here and mode 3 leaves it to
        // the peer; modes 0 and 1 show it on both machines.
        shown = mode == 0 || mode == 1 || (mode == 3 && LocalSide == CurrentPlayer) ||
                (mode == 2 && LocalSide != CurrentPlayer);
    }

    record("message_id=%d, Modem=(%d), smg=%d, need_ai_response_to_mesg=%d, is_ai_game_type()=%d, "
           "is_ai_turn()=%d, Hdr (%s)  Msg (%s)",
           id, mode, shown, ai_answers, is_ai_game_type(), is_ai_turn(), header, text);

    int result;
    if (shown) {
        // Remembers that the window was enabled just for the box, so a window that was already
        // enabled is not disabled afterwards.
        int enabled_here = 0;
        if (TopLevelWindow && !IsWindowEnabled(TopLevelWindow)) {
            trace_log(9999, "#54      EnableWindow(TopLevelWindow, TRUE)");
            EnableWindow(TopLevelWindow, TRUE);
            enabled_here = 1;
        }
        result = show_msg_box(GetFocus(), text, header, box_type);
        if (mode != 0)
            result = get_modem_message_box_choice(id, result, mode == 2);
        if (enabled_here && TopLevelWindow && IsWindowEnabled(TopLevelWindow)) {
            trace_log(9999, "#55      EnableWindow(TopLevelWindow, FALSE)");
            EnableWindow(TopLevelWindow, FALSE);
        }
    } else if (ai_answers) {
        result = get_ai_message_box_choice(id, text);
    } else {
        // The -1 says that no choice was made here, so the answer has to come from the peer.
        result = get_modem_message_box_choice(id, -1, mode == 2);
    }
    record("Choice Made for real msg was (%d)", result);
    return result;
}
