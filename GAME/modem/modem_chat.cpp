// Chat between the two players of a modem game: the negotiation, the chat
// window (dialog 130) and the pieces of text that travel as CHAT_PACKET.
#include <cstdio>
#include <cstring>
#include <windows.h>

#include "shell/program_state.h"
#include "modem/modem_errors.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "modem/modem_session.h"
#include "res/modem_dialog.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/nowait_message.h"
#include "shell/system_message_box.h"
#include "shell/window_helpers.h"

// Set to 0 while a chat is being agreed or ended, so setup_chat_mode() turns away another request
// in between; the earlier value is then put back.
int gChatAllowed = 1;
int gChatOn = 0;
// Stays 1 for the whole chat, until cleanup_chat_mode() clears it.
int gChatSettingUp = 0;
// 1 on the machine that asked for the chat, except in phase 8. It decides whether Exit ends the
// chat at once or asks the other machine to end it.
int gChatStarter = 0;
int gPeerChatAllowed = 0;
int gChatSavedAutoPlay = 0;
char gChatRemoteText[256];
void *gChatWindow = nullptr;

namespace {

// A piece is one position byte and up to 18 characters. A full text of 84 takes five pieces, at
// positions 1, 19, 37, 55 and 73, the last with 12 characters.
constexpr int CHAT_PIECE_CHARS = 18;
constexpr int CHAT_TEXT_CHARS = 84;
constexpr int REMOTE_TEXT_READ = 253;
// In this phase chat leaves the mouse cursor alone and the chat command cannot end it.
constexpr int PHASE_CHAT_FREE = 8;
int saved_cursor_mode = 0;
int sending = 0;
// Tells the window's WM_CLOSE that cleanup_chat_mode() sent it, so the window is really destroyed.
int closing = 0;

HWND chat_window() { return static_cast<HWND>(gChatWindow); }

void show_remote_text()
{
    if (chat_window())
        SetDlgItemTextA(chat_window(), IDC_CHAT_REMOTE, gChatRemoteText);
}

INT_PTR CALLBACK chat_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        close_nowait_message();
        gChatWindow = dialog;
        gChatRemoteText[0] = 0;
        SetDlgItemTextA(dialog, IDC_CHAT_LOCAL, "");
        SetDlgItemTextA(dialog, IDC_CHAT_REMOTE, "");
        if (TopLevelWindow)
            center_window(dialog, TopLevelWindow);
        EnableWindow(GetDlgItem(dialog, IDC_CHAT_REMOTE), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_CHAT_SEND), TRUE);
        return TRUE;
    // hModeless names the chat window only while it is the active one.
    case WM_ACTIVATE:
        hModeless = LOWORD(wparam) == WA_INACTIVE ? nullptr : dialog;
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_CHAT_SEND:
        case IDOK: {
            // Ignores a second Send that arrives while the first text is still going out.
            if (sending)
                return TRUE;
            sending = 1;
            EnableWindow(dialog, FALSE);
            char text[CHAT_TEXT_CHARS + 1] = "";
            GetDlgItemTextA(dialog, IDC_CHAT_LOCAL, text, sizeof text);
            send_chat_text(text);
            SetDlgItemTextA(dialog, IDC_CHAT_LOCAL, "");
            EnableWindow(dialog, TRUE);
            sending = 0;
            return TRUE;
        }
        case IDC_CHAT_EXIT:
        case IDCANCEL:
            chat_menu_command(1);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        // The close box leaves chat as the Exit button does; the window
        // goes when chat ends.
        if (gChatOn && !closing) {
            chat_menu_command(1);
            return TRUE;
        }
        // Reached when chat is ending or already off. The handle is cleared first, so arriving
        // text is no longer written to a window being destroyed.
        gChatWindow = nullptr;
        DestroyWindow(dialog);
        if (hModeless == dialog)
            hModeless = nullptr;
        return TRUE;
    }
    (void)lparam;
    return FALSE;
}

void setup_chat_mode(int local_request)
{
    if (gChatSettingUp || gChatOn)
        return;
    if (!gChatAllowed) {
        close_nowait_message();
        system_message_box("You can not go into chat mode at this point");
        return;
    }
    // The asking side first has to learn that the other is willing. gPeerChatAllowed is cleared
    // before the question, so a failed send or a missing answer counts as a refusal.
    if (local_request) {
        int saved = gChatAllowed;
        gChatAllowed = 0;
        gPeerChatAllowed = 0;
        modem_packet_byte = 1;
        if (transmit_packet(OK_FOR_CHAT_MODE) == 0 && wait_for_packet_type(OK_FOR_CHAT_RESPONSE) == 0) {
            modem_packet_loop();
            modem_turnaround();
        }
        gChatAllowed = saved;
        if (!gPeerChatAllowed) {
            close_nowait_message();
            system_message_box("Remote can not go into chat mode at this point");
            return;
        }
        int result = transmit_packet(START_CHAT_PACKET);
        if (result) {
            close_nowait_message();
            if (result == 11)
                system_message_box("Chat not available from Remote sight at this time");
            else
                report_modem_error(result, "In setup for chat mode");
            return;
        }
    } else {
        // The answering side saves AutoPlay here; the asking side does so only once the start
        // packet has gone through, so a refused request leaves AutoPlay untouched.
        gChatSavedAutoPlay = AutoPlay;
        AutoPlay = 0;
    }
    if (CurrentPhase != PHASE_CHAT_FREE) {
        saved_cursor_mode = gMouseCursorMode;
        gMouseCursorMode = MOUSE_MODE_CHAT;
        refresh_mouse_cursor();
    }
    gChatOn = 1;
    if (local_request) {
        gChatStarter = CurrentPhase != PHASE_CHAT_FREE;
        gChatSavedAutoPlay = AutoPlay;
        AutoPlay = 0;
    }
    gChatSettingUp = 1;
    gChatRemoteText[0] = 0;
    HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MODEM_CHAT),
                                     TopLevelWindow, chat_dlg_proc, 0);
    KAZ_ASSERT(window);
    if (!window)
        return;
    hModeless = window;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    BringWindowToTop(window);
}

} // namespace

int modem_chat_open() { return modem_game && gChatOn; }

// Counts the modem as busy for the whole setup, including its waits. The test keeps the count from
// going below 0 if it was reset meanwhile.
void enter_chat_mode(int local_request)
{
    ModemBusyCount++;
    setup_chat_mode(local_request);
    if (ModemBusyCount > 0)
        ModemBusyCount--;
}

// Cuts the text at 84 characters and sends it in pieces; an empty text sends nothing.
void send_chat_text(const char *text)
{
    int length = static_cast<int>(strnlen(text, CHAT_TEXT_CHARS));
    for (int offset = 0; offset < length; offset += CHAT_PIECE_CHARS) {
        // Zero-filled, so a short last piece ends with a null, which the receiver uses to find its
        // length.
        char piece[DATA_LEN] = {};
        // Positions count from 1, and 1 tells the receiver to start a new text.
        piece[0] = static_cast<char>(offset + 1);
        int n = length - offset < CHAT_PIECE_CHARS ? length - offset : CHAT_PIECE_CHARS;
        memcpy(piece + 1, text + offset, n);
        char_ptr_data = piece;
        transmit_packet(CHAT_PACKET);
        char_ptr_data = nullptr;
    }
}

// Puts a piece into the remote text at its position and cuts off whatever followed. Position 19
// writes from index 18 and keeps the first 18 characters; position 1 or less replaces the whole
// text.
void receive_chat_piece(const uint8_t *data)
{
    int position = static_cast<signed char>(data[0]);
    const char *chars = reinterpret_cast<const char *>(data + 1);
    int n = static_cast<int>(strnlen(chars, CHAT_PIECE_CHARS));
    char text[sizeof gChatRemoteText] = "";
    int at = 0;
    if (position > 1) {
        if (chat_window())
            GetDlgItemTextA(chat_window(), IDC_CHAT_REMOTE, text, REMOTE_TEXT_READ + 1);
        else
            snprintf(text, REMOTE_TEXT_READ + 1, "%s", gChatRemoteText);
        at = position - 1;
        int have = static_cast<int>(strlen(text));
        // Never past the text read back, nor past the room.
        if (at > have)
            at = have;
    }
    // Leaves room for the null: at index 253 only 2 of 18 characters fit into the 256 bytes.
    if (at + n > static_cast<int>(sizeof text) - 1)
        n = static_cast<int>(sizeof text) - 1 - at;
    memcpy(text + at, chars, n);
    text[at + n] = 0;
    memcpy(gChatRemoteText, text, sizeof gChatRemoteText);
    show_remote_text();
}

// Opens chat when it is off and leaves it when it is on; the argument is not used. The side that
// did not start the chat only sends a request, and its window stays open until cleanup_chat_mode()
// runs.
void chat_menu_command(int)
{
    if (!modem_game) {
        system_message_box("Chat not available in non-modem game");
        return;
    }
    if (!gChatOn) {
        enter_chat_mode(1);
        return;
    }
    if (CurrentPhase == PHASE_CHAT_FREE)
        return;
    if (gChatStarter) {
        cleanup_chat_mode(1);
    } else {
        int result = transmit_packet(REQUEST_EXIT_CHAT);
        if (result)
            report_modem_error(result, "In clean up from chat mode");
    }
}

void cleanup_chat_mode(int send)
{
    if (!gChatOn)
        return;
    int saved = gChatAllowed;
    gChatAllowed = 0;
    if (CurrentPhase != PHASE_CHAT_FREE) {
        gMouseCursorMode = saved_cursor_mode;
        refresh_mouse_cursor();
    }
    if (chat_window()) {
        // gChatOn is still 1 here, so without this flag WM_CLOSE would go back to
        // chat_menu_command() instead of closing the window.
        closing = 1;
        SendMessageA(chat_window(), WM_CLOSE, 0, 0);
        closing = 0;
    }
    gChatSettingUp = 0;
    AutoPlay = gChatSavedAutoPlay;
    int result = send ? transmit_packet(END_CHAT_PACKET) : 0;
    gChatOn = 0;
    gChatStarter = 0;
    gChatAllowed = saved;
    // Reported last, when the chat state is already restored, so a failed send still ends the chat
    // on this machine.
    if (result)
        report_modem_error(result, "In clean up from chat mode");
}
