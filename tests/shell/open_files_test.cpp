/*
 * Checks a fixed-size table of open file handles and the checked reads and writes that rely on it.
 * Some tests register invented handle numbers, others real handles of small files written to the
 * current directory. Misuse of the table is reported through message boxes, which a script records
 * and answers, so the tests look at the box texts as well as at return values. A short transfer
 * also closes the file and removes its handle. The table is global and is therefore cleared before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "shell/open_files.h"
#include "shell/box_script.h"

namespace {

// Each byte holds its own offset, so the contents show where a read began.
void write_bytes(const char *path, int count)
{
    FILE *f = fopen(path, "wb");
    for (int i = 0; i < count; i++)
        fputc(i, f);
    fclose(f);
}

class OpenFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        install_box_script();
        clear_open_file_table();
    }
    void TearDown() override { clear_open_file_table(); }
};

}  // namespace

TEST_F(OpenFiles, TableOfTwenty) {
    for (int h = 100; h < 100 + MAX_OPEN_FILES; h++)
        register_open_file(h);
    EXPECT_TRUE(gShownBoxes.empty());
    // Handles take the lowest free place: 100 went to 0, so 105 is at 5. After it is removed
    // below, 200 gets that same place.
    EXPECT_EQ(find_open_file(105), 5);
    register_open_file(200);   // the 21st
    ASSERT_EQ(fatal_boxes_shown(), 1);
    EXPECT_NE(gShownBoxes[0].text.find("pos != -1"), std::string::npos);
    EXPECT_EQ(find_open_file(200), -1);

    unregister_open_file(105);
    EXPECT_EQ(find_open_file(105), -1);
    register_open_file(200);
    EXPECT_EQ(find_open_file(200), 5);
    EXPECT_EQ(gShownBoxes.size(), 1u);
}

// The second registration expects the handle to be absent, and the second removal expects it to be
// present. Each failed check adds one box.
TEST_F(OpenFiles, DoubleRegistrationAndMissingHandle) {
    register_open_file(7);
    register_open_file(7);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("pos == -1"), std::string::npos);
    unregister_open_file(7);
    unregister_open_file(7);
    ASSERT_EQ(gShownBoxes.size(), 2u);
    EXPECT_NE(gShownBoxes[1].text.find("pos != -1"), std::string::npos);
}

// A short read closes the file, leaves the table, and is fatal code -4.
TEST_F(OpenFiles, ShortReadIsFatalAndUnregisters) {
    write_bytes("ten.bin", 10);
    int h = _open("ten.bin", _O_RDONLY | _O_BINARY);
    ASSERT_GE(h, 0);
    register_open_file(h);
    char buf[20];
    // Abort makes the fatal box end the program. Under the script the end is only recorded, so the
    // call still returns the 10 bytes it got.
    gBoxAnswers = {IDABORT};
    EXPECT_EQ(checked_read(h, buf, 20, "sgame.c", 42), 10);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("FILE: (sgame.c)\nLINE: (42)\n\nUnable to read from file"),
              std::string::npos);
    EXPECT_EQ(gProgramEnds, std::vector<int>{-4});
    EXPECT_EQ(find_open_file(h), -1);
    EXPECT_EQ(_close(h), -1);   // already closed
}

TEST_F(OpenFiles, FullReadAndShortWrite) {
    write_bytes("ten.bin", 10);
    int h = _open("ten.bin", _O_RDONLY | _O_BINARY);
    register_open_file(h);
    char buf[10];
    EXPECT_EQ(checked_read(h, buf, 10, "a.c", 1), 10);
    EXPECT_TRUE(gShownBoxes.empty());
    EXPECT_EQ(buf[9], 9);
    // Writing to a file opened for reading transfers nothing.
    EXPECT_EQ(checked_write(h, buf, 10, "b.c", 2), 0);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("Unable to write to file"), std::string::npos);
    EXPECT_EQ(find_open_file(h), -1);
    EXPECT_TRUE(gProgramEnds.empty());   // Ignore goes on
}

TEST_F(OpenFiles, ReadFileBlock) {
    write_bytes("block.bin", 10);
    char buf[20] = {};
    // Three bytes from offset 4 are the values 4, 5 and 6.
    EXPECT_EQ(read_file_block("block.bin", buf, 4, 3), 3);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[2], 6);
    EXPECT_TRUE(gShownBoxes.empty());
    // All twenty places can be filled without a box only if the read left none occupied.
    for (int h = 100; h < 100 + MAX_OPEN_FILES; h++)   // the handle left the table
        register_open_file(h);
    EXPECT_TRUE(gShownBoxes.empty());
    clear_open_file_table();

    EXPECT_EQ(read_file_block("block.bin", buf, 0, 20), 10);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("filename = (block.bin)  total_bytes = (20), len_read=(10)"),
              std::string::npos);

    // A null name fails quietly, while a name that cannot be opened fails with a box.
    EXPECT_EQ(read_file_block(nullptr, buf, 0, 1), -1);
    EXPECT_EQ(gShownBoxes.size(), 1u);
    EXPECT_EQ(read_file_block("missing.bin", buf, 0, 1), -1);
    EXPECT_EQ(gShownBoxes.size(), 2u);
}
