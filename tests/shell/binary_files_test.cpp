// Binary files opened through the open-file table.
#include <io.h>

#include <gtest/gtest.h>

#include "box_script.h"
#include "shell/binary_files.h"
#include "shell/open_files.h"

namespace {

// Follows a descriptor from creation through the open-file table to closing, then checks the
// failure results. The table and the C runtime's descriptors are separate, so each file is
// unregistered and closed in two steps.
TEST(BinaryFilesTest, CreateWriteReopenAndReadThroughTheTable)
{
    install_box_script();
    clear_open_file_table();
    // A file left by an earlier run would spoil the check for absence.
    DeleteFileA("block.bin");
    EXPECT_EQ(0, file_exists("block.bin"));

    int out = create_binary_file("block.bin");
    ASSERT_GE(out, 0);
    EXPECT_NE(-1, find_open_file(out));
    const char data[5] = {'a', 0, '\n', 'b', 26};   // no text-mode translation
    EXPECT_EQ(5, _write(out, data, 5));
    unregister_open_file(out);
    _close(out);
    EXPECT_EQ(1, file_exists("block.bin"));

    int in = open_binary_file("block.bin");
    ASSERT_GE(in, 0);
    EXPECT_NE(-1, find_open_file(in));
    char back[8] = {};
    EXPECT_EQ(5, _read(in, back, sizeof back));
    EXPECT_EQ(0, memcmp(data, back, 5));
    // The read has reached the end, so this byte is appended and the file grows to 6 bytes.
    EXPECT_EQ(1, _write(in, "c", 1));   // opened for reading and writing
    unregister_open_file(in);
    _close(in);

    out = create_binary_file("block.bin");   // truncates
    unregister_open_file(out);
    _close(out);
    WIN32_FILE_ATTRIBUTE_DATA info;
    ASSERT_TRUE(GetFileAttributesExA("block.bin", GetFileExInfoStandard, &info));
    // The 6 bytes written before are gone, which shows that creating empties an existing file.
    EXPECT_EQ(0u, info.nFileSizeLow);
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST(BinaryFilesTest, MissingAndNullPaths)
{
    install_box_script();
    clear_open_file_table();
    // A null path is refused without a box, and opening tells it apart from a failed open, which
    // gives -1.
    EXPECT_EQ(-9999, open_binary_file(nullptr));
    EXPECT_EQ(-1, create_binary_file(nullptr));
    EXPECT_EQ(0, file_exists(nullptr));
    EXPECT_EQ(0, fatal_boxes_shown());

    EXPECT_EQ(-1, open_binary_file("no_such.bin"));
    ASSERT_EQ(1, fatal_boxes_shown());
    EXPECT_NE(std::string::npos, gShownBoxes.back().text.find("no_such.bin"));
    EXPECT_EQ(-1, create_binary_file("no_such_folder\\x.bin"));

    CreateDirectoryA("a_folder", nullptr);
    EXPECT_EQ(0, file_exists("a_folder"));
}

} // namespace
