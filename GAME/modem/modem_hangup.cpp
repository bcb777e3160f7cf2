// The end of a modem game: hang-up and port close.
#include "modem/modem_clock.h"
#include "modem/modem_config.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_session.h"
#include "screens/screen_windows.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/nowait_message.h"

// Takes a modem game down in a fixed order: the game flags are cleared, the line is dropped, then
// the port is closed and its pointer nulled. The hang-up still needs that pointer, so it comes
// before close_modem_port. An answering machine skips the hang-up and just closes the port.
void hang_up_modem(ModemPort *port)
{
    // The calling machine gives the line time to settle before it drops it.
    if (!ModemConfig.answer)
        for (int i = 0; i < 3; i++)
            modem_wait_ms(2000);
    port_line_control(port, 0);
}

void close_modem_port()
{
    // Should fatal_error return, the early exit keeps port_close from getting a null pointer.
    if (!modem_port) {
        fatal_error(1003, "Attempted to close a closed modem port", __FILE_NAME__, __LINE__);
        return;
    }
    port_close(modem_port);
    modem_port = nullptr;
    ModemBusyCount = 0;
    gModemLinkActive = 0;
}

void hang_up_and_close()
{
    hang_up_modem(modem_port);
    close_modem_port();
}

void end_modem_game()
{
    ModemBusyCount = 0;
    gModemLinkActive = 0;
    modem_game = 0;
    AutoPlay = 0;
    link_established = 0;
    if (!ModemConfig.answer) {
        nowait_message(0, 2, "Please wait", "Hanging up modem");
        hang_up_and_close();
        close_nowait_message();
    } else {
        close_modem_port();
    }
    clear_modem_message_replies();
    update_turn_display();
}
