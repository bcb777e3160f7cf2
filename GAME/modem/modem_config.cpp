/*
 * Keeps the modem settings in one global record whose bytes are also the file's bytes, so loading
 * and saving are single block transfers. Loading either takes a full record from disk or builds
 * the defaults through set_modem_config and writes them out at once; a failed write there is
 * fatal. The interrupt number is derived from the port whenever settings are set.
 */
#include "modem/modem_config.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "shell/errors.h"
#include "shell/game_messages.h"

static_assert(offsetof(ModemConfigRecord, phone) == 12, "modem.cfg layout");
static_assert(offsetof(ModemConfigRecord, reserved44) == 44, "modem.cfg layout");
static_assert(offsetof(ModemConfigRecord, answer) == 48, "modem.cfg layout");
static_assert(offsetof(ModemConfigRecord, line) == 50, "modem.cfg layout");
static_assert(offsetof(ModemConfigRecord, init) == 56, "modem.cfg layout");
// init starts at 56 and takes 39 bytes, so rest begins at 95; its 161 bytes complete the 256.
static_assert(offsetof(ModemConfigRecord, rest) == 95, "modem.cfg layout");

ModemConfigRecord ModemConfig;

namespace {

void config_fatal(const char *text)
{
    game_message(100, 0, 0, "FATAL ERROR", "%s", text);
    fatal_error(1003, text, __FILE_NAME__, __LINE__);
}

// Zero-fills first, so a shorter text leaves no old bytes behind and the last byte stays a
// terminator. A phone field of 30 keeps at most 29 characters; null gives an empty text.
void copy_padded(char *out, int size, const char *text)
{
    memset(out, 0, size);
    if (text)
        strncpy(out, text, size - 1);
}

} // namespace

void set_modem_irq(ModemConfigRecord *config)
{
    switch (config->port_index) {
    case 0:
    case 2: config->irq = 4; break;
    case 1:
    case 3: config->irq = 3; break;
    default: config->irq = -1; break;
    }
}

void set_modem_config(int port_index, int baud, const char *phone, int answer, int line,
                      const char *init)
{
    ModemConfig.port_index = port_index;
    ModemConfig.baud = baud;
    copy_padded(ModemConfig.phone, MODEM_PHONE_SIZE, phone);
    ModemConfig.reserved44 = 0;
    // Only exactly 1 selects answering; the two flags are always set as opposites.
    ModemConfig.answer = answer == 1 ? 1 : 0;
    ModemConfig.originate = answer == 1 ? 0 : 1;
    ModemConfig.line = static_cast<uint8_t>(line);
    copy_padded(ModemConfig.init, MODEM_INIT_SIZE, init);
    set_modem_irq(&ModemConfig);
}

int save_modem_config()
{
    FILE *f = fopen(MODEM_CFG_FILE, "wb");
    if (!f)
        return -1;
    size_t n = fwrite(&ModemConfig, 1, sizeof ModemConfig, f);
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a short
    // write.
    if (fclose(f) != 0)
        n = 0;
    return n == sizeof ModemConfig ? 1 : 0;
}

// A file shorter than the record is not a settings image: it is replaced
// by the defaults like a missing one.
void load_modem_config()
{
    FILE *f = fopen(MODEM_CFG_FILE, "rb");
    if (f) {
        // Read into a local first, so a short file leaves ModemConfig untouched.
        ModemConfigRecord record;
        size_t n = fread(&record, 1, sizeof record, f);
        fclose(f);
        if (n == sizeof record) {
            ModemConfig = record;
            // The texts are used as C strings.
            ModemConfig.phone[MODEM_PHONE_SIZE - 1] = 0;
            ModemConfig.init[MODEM_INIT_SIZE - 1] = 0;
            return;
        }
    }
    memset(&ModemConfig, 0, sizeof ModemConfig);
    set_modem_config(1, 9600, "", 0, 0, "AT&FZEV1T");
    int saved = save_modem_config();
    if (saved < 0)
        config_fatal("Unable to create modem config file");
    else if (saved == 0)
        config_fatal("Invalid number of bytes written while creating modem config file");
}
