/*
 * Gives each modem test a fresh state and builds the packets it feeds in. SetUp routes message
 * boxes into a recorder that answers them at once, starts the virtual clock, then opens the
 * scripted port and marks the link as up. Tests read the outcome back as recorded boxes and log
 * text.
 */
#include "shell/box_script.h"
#include "modem_fixture.h"

#include <cstdio>
#include <direct.h>
#include <fstream>
#include <sstream>

#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_session.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"

std::vector<BoxSeen> gBoxesSeen;
int gBoxAnswer = IDNO;

namespace {

int answer_box(const char *text, const char *caption, unsigned style)
{
    gBoxesSeen.push_back({text ? text : "", caption ? caption : ""});
    // The low four bits of the style hold the button set, so icon flags do not matter: 0x24 gives
    // 4, a Yes/No box, which gets gBoxAnswer.
    if ((style & 0xF) == MB_ABORTRETRYIGNORE)
        return IDIGNORE;
    if ((style & 0xF) == MB_OK)
        return IDOK;
    return gBoxAnswer;
}

} // namespace

void ModemTest::SetUp()
{
    _mkdir("logs");
    // Tests also call SetUp between cases; an old log would let a search match an earlier case's
    // lines.
    remove("logs\\modem.log");
    remove("modem.cfg");
    gBoxesSeen.clear();
    gBoxAnswer = IDNO;
    gMessageBoxHook = answer_box;
    gGameBoxHook = game_box_through_system_hook;
    gProgramEndHook = [](int) {};
    reset_fatal_error_state();
    command_line_no_modem_log = 0;
    install_virtual_clock();
    modem_port = nullptr;
    modem_new_game_reset();
    port = open_scripted_port();
    modem_game = 1;
    link_established = 1;
    gModemEscAbort = 0;
    gEscapeKeyHook = nullptr;
    gBoxesSeen.clear();
}

void ModemTest::TearDown()
{
    modem_port = nullptr;
    modem_game = 0;
    link_established = 0;
    gEscapeKeyHook = nullptr;
    remove_virtual_clock();
    gMessageBoxHook = nullptr;
    reset_fatal_error_state();
    ShuttingDown = 0;
}

std::string ModemTest::modem_log()
{
    std::ifstream in("logs\\modem.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int ModemTest::boxes_with(const std::string &part)
{
    int n = 0;
    for (const BoxSeen &box : gBoxesSeen)
        n += box.text.find(part) != std::string::npos;
    return n;
}

std::vector<uint8_t> make_packet(int type, const std::vector<uint8_t> &data, int sequence,
                                 int length)
{
    std::vector<uint8_t> p(PACKET_LEN, PACKET_FILLER);
    p[0] = PACKET_SIG_1;
    p[1] = PACKET_SIG_2;
    p[2] = PACKET_HEADER;
    // An explicit length may be shorter than the data: with 8 bytes and length 4, all 8 are copied
    // but the checksum covers only the first 4.
    p[3] = static_cast<uint8_t>(length < 0 ? data.size() : length);
    p[4] = static_cast<uint8_t>(type);
    p[6] = static_cast<uint8_t>(sequence);
    for (size_t i = 0; i < data.size() && i < DATA_LEN; i++)
        p[PACKET_START + i] = data[i];
    p[5] = packet_checksum(p.data() + PACKET_START, p[3]);
    p[SIG_END_START] = PACKET_END_MARK;
    return p;
}

std::vector<uint8_t> tagged_word(int type, int value)
{
    // Low byte first: 1234 is 0x04D2, giving D2 04, then the type and 0.
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(type), 0};
}
