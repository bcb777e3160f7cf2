// Ids of the modem connection dialog.
#pragma once

// Numbers the connection and chat dialogs with their controls. Port and baud ids run in
// consecutive blocks, so the offset from the first gives the choice: IDC_MODEM_COM3 is 1303 - 1301
// = 2, the port index of COM3.
#define IDD_MODEM_CONNECT       125
#define IDC_MODEM_COM1          1301
#define IDC_MODEM_COM2          1302
#define IDC_MODEM_COM3          1303
#define IDC_MODEM_COM4          1304
#define IDC_MODEM_BAUD_2400     1311
#define IDC_MODEM_BAUD_4800     1312
#define IDC_MODEM_BAUD_9600     1313
#define IDC_MODEM_BAUD_19200    1314
#define IDC_MODEM_NULL_MODEM    1321
#define IDC_MODEM_PHONE_LINE    1322
#define IDC_MODEM_ANSWER        1323
#define IDC_MODEM_NUMBER        1331
#define IDC_MODEM_INIT          1332

#define IDD_MODEM_CHAT          130
#define IDC_CHAT_LOCAL          1051
#define IDC_CHAT_REMOTE         1053
#define IDC_CHAT_EXIT           1075
#define IDC_CHAT_SEND           1076
