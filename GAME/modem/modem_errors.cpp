/*
 * Turns the numeric results of the modem steps into one message box. The codes form a single
 * numbering shared by dialling, link set-up and the file exchange, so a result can be passed here
 * unchanged. The box also carries the port's status.
 */
#include "modem/modem_errors.h"

#include <cstdio>

#include "modem/modem_port.h"
#include "shell/system_message_box.h"

const char *modem_error_text(int code)
{
    switch (code) {
    case 1: return "Invalid telephone number given";
    case 2: return "Unable to install modem";
    case 3: return "No reply from other side";
    case 4: return "Undefined modem type -- No Modem Connected";
    case 5: return "Unable initializing modem, recheck parameters";
    case 6: return "User aborted";
    case 7: return "MODEM_ERROR_TIMEOUT";
    case 8: return "MODEM_ERROR_CONNECTION_LOST";
    case 9: return "MODEM_RETRY";
    case 10: return "MODEM_NO_WAITING_DATA";
    case 11: return "MODEM_ERROR_NO_ACK";
    case 12: return "MODEM_ERROR_NOT_CONNECTED";
    case 13: return "Modem Error while getting file";
    case 14: return "Modem Error while sending file";
    case 15: return "Unable to initialize modem";
    case 16: return "Modem cannot set auto answer";
    case 17: return "No Call From Master";
    case 18: return "Timed out waiting to empty transmit buffer";
    case 20: return "Can not send modem packet";
    case 24: return "Other user does not have this scenario.";
    // Codes in the gaps, such as 19 or 22, land here as well as 0; callers must test for null.
    default: return nullptr;
    }
}

void report_modem_error(int code, const char *where)
{
    if (code == 0)
        return;
    int status = port_status(modem_port);
    char text[128];
    const char *known = modem_error_text(code);
    // Code 19, for example, has no text, so the message shows the number 19 and the port status
    // instead.
    if (known)
        snprintf(text, sizeof text, "%s", known);
    else
        snprintf(text, sizeof text, "Unknown modem error code =%d, modem_status = %d", code, status);
    char status_line[64];
    snprintf(status_line, sizeof status_line, "Modem Status Code = %d", status);
    // The separate format avoids an empty gap where the place would stand.
    if (where && where[0])
        system_message_box("MODEM ERROR HAS OCCURED %s %s %s", where, text, status_line);
    else
        system_message_box("MODEM ERROR HAS OCCURED %s %s", text, status_line);
}
