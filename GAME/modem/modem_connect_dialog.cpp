// The connection dialog: the settings of "modem.cfg", then the port, the
// call and the link. It stays open when a step fails.
#include <cstdio>

#include "modem/modem_config.h"
#include "modem/modem_errors.h"
#include "modem/modem_play.h"
#include "modem/modem_session.h"
#include "res/modem_dialog.h"
#include "shell/game_state.h"
#include "shell/window_helpers.h"

namespace {

// Applied to the call and to the link set-up separately, so one attempt can last longer than this.
constexpr int LINK_WAIT_MS = 120000;
const int kBauds[] = {2400, 4800, 9600, 19200};
// Same order as kBauds: one index picks both the speed and its button.
const int kBaudIds[] = {IDC_MODEM_BAUD_2400, IDC_MODEM_BAUD_4800, IDC_MODEM_BAUD_9600,
                        IDC_MODEM_BAUD_19200};

void show_settings(HWND dialog)
{
    int port = ModemConfig.port_index >= 0 && ModemConfig.port_index <= 3 ? ModemConfig.port_index
                                                                          : 1;
    // Adding the port index relies on the four COM button ids being consecutive.
    CheckRadioButton(dialog, IDC_MODEM_COM1, IDC_MODEM_COM4, IDC_MODEM_COM1 + port);
    // A speed without a button here, such as 38400, is shown as 9600, and pressing OK then stores
    // 9600.
    int baud_id = IDC_MODEM_BAUD_9600;
    for (int i = 0; i < 4; i++)
        if (kBauds[i] == ModemConfig.baud)
            baud_id = kBaudIds[i];
    CheckRadioButton(dialog, IDC_MODEM_BAUD_2400, IDC_MODEM_BAUD_19200, baud_id);
    CheckRadioButton(dialog, IDC_MODEM_NULL_MODEM, IDC_MODEM_PHONE_LINE,
                     ModemConfig.line ? IDC_MODEM_PHONE_LINE : IDC_MODEM_NULL_MODEM);
    CheckDlgButton(dialog, IDC_MODEM_ANSWER, ModemConfig.answer ? BST_CHECKED : BST_UNCHECKED);
    // One less than the field size leaves room for the terminator that take_settings needs when it
    // reads the text back.
    SendDlgItemMessageA(dialog, IDC_MODEM_NUMBER, EM_LIMITTEXT, MODEM_PHONE_SIZE - 1, 0);
    SendDlgItemMessageA(dialog, IDC_MODEM_INIT, EM_LIMITTEXT, MODEM_INIT_SIZE - 1, 0);
    SetDlgItemTextA(dialog, IDC_MODEM_NUMBER, ModemConfig.phone);
    SetDlgItemTextA(dialog, IDC_MODEM_INIT, ModemConfig.init);
}

void take_settings(HWND dialog)
{
    int port = 1;
    for (int i = 0; i < 4; i++)
        if (IsDlgButtonChecked(dialog, IDC_MODEM_COM1 + i) == BST_CHECKED)
            port = i;
    int baud = 9600;
    for (int i = 0; i < 4; i++)
        if (IsDlgButtonChecked(dialog, kBaudIds[i]) == BST_CHECKED)
            baud = kBauds[i];
    char number[MODEM_PHONE_SIZE] = {};
    char init[MODEM_INIT_SIZE] = {};
    GetDlgItemTextA(dialog, IDC_MODEM_NUMBER, number, sizeof number);
    GetDlgItemTextA(dialog, IDC_MODEM_INIT, init, sizeof init);
    int answer = IsDlgButtonChecked(dialog, IDC_MODEM_ANSWER) == BST_CHECKED;
    int line = IsDlgButtonChecked(dialog, IDC_MODEM_PHONE_LINE) == BST_CHECKED;
    // Stored before any connection step runs, so the player's entries survive a failed attempt.
    set_modem_config(port, baud, number, answer, line, init);
    save_modem_config();
}

// 0 when the link is up, else the code of the step that failed.
int connect(HWND dialog)
{
    take_settings(dialog);
    // The steps below block, so the dialog takes no input until they finish; otherwise a second OK
    // could start another attempt inside this one.
    EnableWindow(dialog, FALSE);
    int code = open_modem_port_from_config();
    if (code == 0) {
        // With the null-modem choice modem_dial returns 0 at once and the link set-up follows
        // directly. The side that does not answer becomes the master.
        code = modem_dial(LINK_WAIT_MS);
        if (code == 0)
            code = establish_modem_link(!ModemConfig.answer, LINK_WAIT_MS);
        // Without this a failed call or link would leave the port open while the dialog waits for
        // another try. A failed open needs no close.
        if (code != 0)
            close_modem_port();
    }
    EnableWindow(dialog, TRUE);
    return code;
}

// Only a successful connection or Cancel ends the dialog. After a failure the error is reported
// and the controls stay as they were, so the player can change a setting and press OK again.
INT_PTR CALLBACK modem_connect_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        gModemConnectWindow = dialog;
        show_settings(dialog);
        center_window(dialog, TopLevelWindow);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK: {
            int code = connect(dialog);
            if (code == 0)
                EndDialog(dialog, 1);
            else
                report_modem_error(code, "In modem connection");
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

HWND gModemConnectWindow;

int run_modem_connect_dialog(HWND owner)
{
    // Cancel gives 0 and a dialog that could not be created gives -1 or 0; the comparison turns
    // each into 0.
    int up = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MODEM_CONNECT), owner,
                             modem_connect_dlg_proc, 0) == 1;
    // The window is gone once the call returns, so the shared handle must not outlive it.
    gModemConnectWindow = nullptr;
    return up;
}
