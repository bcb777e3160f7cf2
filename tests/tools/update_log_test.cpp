// The opt-in update log in the root of the current drive.
#include <gtest/gtest.h>
#include "tool_fixture.h"
#include "tools/common/update_log.h"

using namespace toolfix;

namespace {

class UpdateLogTest : public ::testing::Test {
protected:
    // The log is closed before the deletion, since an open handle could keep the file from going
    // away. TearDown also runs after a failed ASSERT, so no log is left to switch logging on for
    // the next test.
    void TearDown() override
    {
        CloseUpdateLog();
        DeleteFileA(UPDATE_LOG_FILE);
    }
};

TEST_F(UpdateLogTest, WithoutTheFileNothingIsLoggedOrCreated)
{
    DeleteFileA(UPDATE_LOG_FILE);
    EXPECT_FALSE(OpenUpdateLog());
    UpdateLog(LOG_LOOKING_IN, "C:\\GAMES");
    CloseUpdateLog();
    EXPECT_FALSE(Exists(UPDATE_LOG_FILE));
}

TEST_F(UpdateLogTest, ExistingFileIsEmptiedAndLinesEndWhereTheirFormatsEnd)
{
    WriteText(UPDATE_LOG_FILE, "old contents of an earlier run\r\n");
    ASSERT_TRUE(OpenUpdateLog());
    EXPECT_TRUE(UpdateLogIsOn());
    UpdateLog(LOG_LOOKING_IN, "C:\\GAMES");
    UpdateLog(LOG_FILE_SIZE, 1234);
    UpdateLog(LOG_PRINTING);
    UpdateLog(LOG_ADDING, "Tarn Game");
    CloseUpdateLog();
    EXPECT_FALSE(UpdateLogIsOn());
    // Line ends come from the formats alone: LOG_PRINTING has none, so "Adding" follows "begin"
    // directly.
    EXPECT_EQ(ReadText(UPDATE_LOG_FILE),
              "DARV Patch log:\r\nLooking in C:\\GAMES\r\nFile size: 1234 \r\n"
              "Printing will now beginAdding Tarn Game \r\n");
}

TEST_F(UpdateLogTest, TheFileIsInTheRootOfTheCurrentDrive)
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    // The first two characters are the drive and its colon: from C:\a\b this gives
    // C:\DARVPatch.log. The current directory must therefore have a drive letter.
    std::string root = std::string(cwd, 2) + "\\DARVPatch.log";
    WriteText(root, "");
    ASSERT_TRUE(OpenUpdateLog());
    CloseUpdateLog();
    EXPECT_EQ(ReadText(root), "DARV Patch log:\r\n");
}

}  // namespace
