// The files of a modem game start: the scenario check by checksum, the
// names a peer may send, and the store of a received saved game.
//
// The peer names a file of this machine's current folder that is copied and
// then deleted, so only a plain saved-game name is taken: never a folder,
// drive, parent step, device or any file but a ".sav".
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/campaign_catalogue.h"
#include "modem/modem_play.h"
#include "shell/binary_files.h"
#include "shell/path_helpers.h"
#include "shell/trace_log.h"

namespace {

constexpr int MAX_NAME = 19;  // a packet text is at most 19 characters
constexpr int COPY_BLOCK = 2048;
constexpr int LAST_STORE_NUMBER = 9998;

} // namespace

int32_t file_xor_checksum(const char *path)
{
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    int32_t sum = 0;
    unsigned char block[COPY_BLOCK];
    size_t n;
    while ((n = fread(block, 1, sizeof block, f)) > 0)
        for (size_t i = 0; i < n; i++)
            sum ^= static_cast<int32_t>(static_cast<signed char>(block[i]));
    fclose(f);
    return sum;
}

int find_battle_by_file_name(const char *name)
{
    if (!name || !*name)
        return -1;
    for (int i = 0; i < NumOfBattles && i < MAX_CATALOGUE_BATTLES; i++)
        if (gCatalogueBattles[i].data_file && _stricmp(gCatalogueBattles[i].data_file, name) == 0)
            return i;
    return -1;
}

int check_scenario_exists(int battle, int32_t checksum, int byte_argument)
{
    if (byte_argument == 3 || battle < 0 || battle >= NumOfBattles)
        return 0;
    char *path = get_battle_data_path(0, 0, battle, 0);
    int same = 0;
    if (path && file_exists(path))
        same = file_xor_checksum(path) == checksum;
    free(path);
    return same;
}

int is_plain_saved_game_name(const char *name)
{
    if (!name)
        return 0;
    size_t len = strlen(name);
    if (len < 5 || len > MAX_NAME || _stricmp(name + len - 4, ".sav") != 0)
        return 0;
    for (size_t i = 0; i + 4 < len; i++) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (!(isalnum(c) || c == '_' || c == '-'))
            return 0;
    }
    return name_stays_inside(name);
}

int first_free_modem_save_name(char *out, int size)
{
    for (int n = 0; n <= LAST_STORE_NUMBER; n++) {
        snprintf(out, size, "common\\savegame\\modm%04d.sav", n);
        if (!file_exists(out))
            return 1;
    }
    out[0] = 0;
    return 0;
}

int store_received_saved_game(const char *name, char *stored, int size)
{
    stored[0] = 0;
    if (!is_plain_saved_game_name(name)) {
        trace_log(LOG_TRACE, "Refused the received file name (%s)", name ? name : "");
        return 13;
    }
    // Every number taken: nothing is overwritten.
    if (!first_free_modem_save_name(stored, size))
        return 13;
    FILE *in = fopen(name, "rb");
    if (!in) {
        stored[0] = 0;
        return 13;
    }
    FILE *out = fopen(stored, "wb");
    if (!out) {
        fclose(in);
        stored[0] = 0;
        return 13;
    }
    unsigned char block[COPY_BLOCK];
    size_t n;
    int ok = 1;
    while ((n = fread(block, 1, sizeof block, in)) > 0)
        if (fwrite(block, 1, n, out) != n) {
            ok = 0;
            break;
        }
    if (ferror(in))
        ok = 0;
    fclose(in);
    if (fclose(out) != 0)
        ok = 0;
    if (!ok) {
        remove(stored);
        stored[0] = 0;
        return 13;
    }
    remove(name);
    return 0;
}
