// The modem settings "modem.cfg": the 256-byte image of ModemConfig.
#pragma once
#include <cstdint>

#define MODEM_CFG_FILE "modem.cfg"
constexpr int MODEM_CFG_SIZE = 256;
constexpr int MODEM_PHONE_SIZE = 30;
constexpr int MODEM_INIT_SIZE = 39;

struct ModemConfigRecord {
    int32_t port_index;          // 0..3: COM1..COM4
    int32_t irq;                 // from the port index
    int32_t baud;
    char phone[MODEM_PHONE_SIZE];
    uint8_t pad42[2];
    int32_t reserved44;          // always 0
    uint8_t answer;              // 1: this machine answers calls
    uint8_t originate;           // 1: this machine places the call
    uint8_t line;
    uint8_t pad51[5];
    char init[MODEM_INIT_SIZE];  // modem initialisation string
    uint8_t rest[161];
};
static_assert(sizeof(ModemConfigRecord) == MODEM_CFG_SIZE, "modem.cfg holds 256 bytes");

extern ModemConfigRecord ModemConfig;

// Reads "modem.cfg", or sets the defaults and creates it.
void load_modem_config();
// Writes ModemConfig to "modem.cfg": 1 done, 0 a short write, -1 the file
// could not be created.
int save_modem_config();
void set_modem_config(int port_index, int baud, const char *phone, int answer, int line,
                      const char *init);
// 4 for ports 0 and 2, 3 for ports 1 and 3, -1 otherwise.
void set_modem_irq(ModemConfigRecord *config);
