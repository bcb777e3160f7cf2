// The modem log "logs\modem.log" and the click log "mouse.clk".
#pragma once
#include <cstdint>

constexpr int MLOG_NEW_GAME = 1000;
constexpr int MLOG_WRITE_CHAR = 1001;
constexpr int MLOG_READ_CHAR = 1002;
constexpr int MLOG_SENT_PACKET = 1003;
constexpr int MLOG_GOT_PACKET = 1004;
constexpr int MLOG_SENT_GOOD = 1005;
constexpr int MLOG_SENT_BAD = 1006;
constexpr int MLOG_GOT_GOOD = 1007;
constexpr int MLOG_GOT_BAD = 1008;
constexpr int MLOG_GOT_OTHER = 1009;
constexpr int MLOG_GOT_EVEN = 1010;
constexpr int MLOG_WAIT_REPLY = 1011;
constexpr int MLOG_WAIT_TYPE = 1012;
constexpr int MLOG_MESSAGE = -1;

#define MODEM_LOG_FILE "logs\\modem.log"
#define CLICK_LOG_FILE "mouse.clk"

// One entry of a kind without bytes: a value (the byte of 1001/1002, the
// packet type of 1012) where the kind has one.
void write_modem_log(int kind, int value);
// Kinds 1003, 1004 (a packet's 28 bytes) and 1009 (the reply bytes read).
void write_modem_log_bytes(int kind, int type, const uint8_t *bytes, int count);
// A text entry ("Message Only").
void modem_log_message(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The click log; hex below 0 writes the form without a hex.
void write_click_log(int hex, const char *message);
