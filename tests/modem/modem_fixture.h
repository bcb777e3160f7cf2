// Common set-up of the modem tests: a scripted port, the virtual clock,
// answered boxes, a fresh layer and an empty modem log.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

#include "scripted_port.h"

struct BoxSeen {
    std::string text;
    std::string caption;
};

extern std::vector<BoxSeen> gBoxesSeen;
extern int gBoxAnswer;  // the answer to Yes/No boxes; fatal boxes get Ignore

class ModemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The modem log as text (empty when none).
    std::string modem_log();
    int boxes_with(const std::string &part);

    ScriptedPort *port = nullptr;
};

// A correct packet's 28 bytes.
std::vector<uint8_t> make_packet(int type, const std::vector<uint8_t> &data, int sequence,
                                 int length = -1);

// The word of an action packet as its sender builds it: the value in the
// low two bytes, the type in the third.
std::vector<uint8_t> tagged_word(int type, int value);
