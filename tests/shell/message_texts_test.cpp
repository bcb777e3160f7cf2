// The message texts: every position has a text under its resource id.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <windows.h>

#include "shell/config.h"
#include "shell/message_texts.h"

namespace {

// Checks the table MessageText and the mapping from a position in it to a string resource id. The
// suite loads the table once, and the tests then only read it, so they can run in any order. Some
// walk the whole table, while others pin chosen ids, texts and the results just outside the range.
class MessageTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The module handle is that of the running executable, so it has to be set before the load
        // that looks for the strings there.
        ResourceModule = GetModuleHandleA(nullptr);
        load_string_table();
    }
};

TEST_F(MessageTexts, EveryPositionHasAText)
{
    for (int pos = 0; pos < NUM_MESSAGE_TEXTS; pos++) {
        // Stops the test at a null entry, because strlen on the next line must not receive one.
        ASSERT_NE(nullptr, MessageText[pos]) << "position " << pos;
        EXPECT_GT(strlen(MessageText[pos]), 0u) << "position " << pos;
    }
}

// Each resource id is used once, so no two positions share a text slot.
TEST_F(MessageTexts, IdsAreDistinct)
{
    std::set<int> ids;
    for (int pos = 0; pos < NUM_MESSAGE_TEXTS; pos++) {
        int id = message_text_resource_id(pos);
        EXPECT_GT(id, 0) << "position " << pos;
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    }
    EXPECT_EQ(-1, message_text_resource_id(-1));
    EXPECT_EQ(-1, message_text_resource_id(NUM_MESSAGE_TEXTS));
}

TEST_F(MessageTexts, RunBoundaries)
{
    // Each pair is a position and its id. Ids do not simply rise with positions: 163 jumps to 659,
    // 164 is back at 164, and 434 and 435 map crosswise to 408 and 407.
    const int cases[][2] = {
        {0, 1},     {162, 163}, {163, 659}, {164, 164}, {405, 405}, {406, 416}, {424, 434},
        {425, 500}, {428, 600}, {432, 604}, {433, 406}, {434, 408}, {435, 407}, {436, 606},
        {437, 605}, {448, 611}, {459, 620}, {476, 646}, {477, 647}, {487, 660}, {489, 657},
        {490, 658}, {491, 662}, {505, 676}, {508, 679}, {510, 681},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c[1], message_text_resource_id(c[0])) << "position " << c[0];
}

TEST_F(MessageTexts, SpotTexts)
{
    EXPECT_STREQ("Only one copy of this program can be run at a time.\n", MessageText[373]);
    EXPECT_STREQ("This program requires 256 colors to run properly\n\n"
                 "Please refer to either the Game Manual or Online Manual\n"
                 "for further infomation.",
                 MessageText[81]);
    EXPECT_STREQ("Time just ran out.", MessageText[432]);
    EXPECT_STREQ("Question?", MessageText[377]);
    EXPECT_STREQ("-i\tSkip Intro\r\n", MessageText[357]);
    EXPECT_STREQ("Brig. General", MessageText[0]);
    EXPECT_STREQ("  ", MessageText[122]);
    EXPECT_STREQ(" ", MessageText[173]);
    EXPECT_STREQ("Tarnwick II     %s    Army Supply = %d", MessageText[508]);
    EXPECT_STREQ("General, our boys are too busy fightin' to be refitted\n"
                 "with new weapons. Wait 'til the shootin's over.",
                 MessageText[510]);
}

TEST_F(MessageTexts, AccessorOutsideTheTable)
{
    // Outside the table the accessor gives an empty string rather than null.
    EXPECT_STREQ("", message_text(-1));
    EXPECT_STREQ("", message_text(NUM_MESSAGE_TEXTS));
    EXPECT_STREQ("Question?", message_text(377));
}

}  // namespace
