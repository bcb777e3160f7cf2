// The table files' own number reading, line reading and row writing give
// what the C library's conversions give, on the awkward cases too.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "data/table_lines.h"

TEST(TableText, LeadingNumberReadsAsStrtoll)
{
    const char *cases[] = {"0",          "17\tx",       "-42,",        "+8",          "  \t 12",      "\n\r\v\f9",
                           "",           "abc",         "-",           "+",           "- 5",          "007",
                           "2147483647", "2147483648",  "-2147483648", "-2147483649", "99999999999999999999999",
                           "-99999999999999999999999",  "12abc",       "1e5",         "0x1A",         "\t-0"};
    for (const char *text : cases) {
        long long v = strtoll(text, nullptr, 10);
        int want = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
        EXPECT_EQ(leading_number(text), want) << "\"" << text << "\"";
    }
}

TEST(TableText, RowsAreWhatPrintfWrites)
{
    std::string row;
    append_row(row, "%d\t%s\t%d,%d,\t%u%c%%\n", INT_MIN, "Ashford Ford", -1, 0, 4000000000u, 'x');
    char want[200];
    snprintf(want, sizeof want, "%d\t%s\t%d,%d,\t%u%c%%\n", INT_MIN, "Ashford Ford", -1, 0, 4000000000u, 'x');
    EXPECT_EQ(row, want);
    append_row(row, "%d", INT_MAX);
    EXPECT_EQ(row, std::string(want) + "2147483647");
}

// Each line, read whole at once, comes out as fgets gives it from the same
// text stream: line ends, long lines in pieces, a last line without an end,
// an end-of-file mark.
TEST(TableText, LinesComeOutAsTheStreamGivesThem)
{
    std::string long_line(1200, 'a');
    const std::string contents[] = {
        "1\tone\r\n2\ttwo\r\n", "1\tone\n\n\n3\tthree", long_line + "\r\n4\n", "1\r\r\n2\r", "1\n2\x1a" "3\n4\n",
        std::string("5\0six\n7\n", 8), "",
    };
    char path[MAX_PATH];
    snprintf(path, sizeof path, "table_text_%d.txt", (int)GetCurrentProcessId());
    for (const std::string &text : contents) {
        FILE *f = fopen(path, "wb");
        ASSERT_TRUE(f);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        for (int size : {TABLE_LINE_BUFFER, 2, 7}) {
            FILE *a = fopen(path, "rt");
            FILE *b = fopen(path, "rt");
            ASSERT_TRUE(a && b);
            TableLineReader lines(b);
            char want[TABLE_LINE_BUFFER], got[TABLE_LINE_BUFFER];
            int n = 0;
            for (;;) {
                bool more = fgets(want, size, a) != nullptr;
                ASSERT_EQ(lines.next(got, size) != 0, more) << "line " << n << " of size " << size;
                if (!more)
                    break;
                EXPECT_STREQ(got, want) << "line " << n << " of size " << size;
                n++;
            }
            fclose(a);
            fclose(b);
        }
    }
    remove(path);
}
