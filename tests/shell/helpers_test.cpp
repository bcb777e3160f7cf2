/*
 * Calls the text, path, hex-number and game-type helpers with small tables of inputs and compares
 * exact results. The helpers read global state such as gBranchTable, GamePath, GameType and
 * AutoPlay, so a test sets what its helper needs before the calls, and most put it back or clear
 * it afterwards because the tests share one process. Where an error box may appear,
 * install_box_script runs first, and the test then inspects gShownBoxes or the count of fatal
 * boxes. The expected values pin down edge cases: empty and overlong text, indexes out of range,
 * and names that must be refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/data_paths.h"
#include "data/text_tables.h"
#include "modem/modem_game.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/hex_helpers.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "shell/box_script.h"

// Fields count from 0, and a missing field gives 0, the same as a field without digits. Letters
// are passed over and the rest is read as one number, so "x-1y2" gives -12. A minus after a digit
// ends the number, so "4-5" gives 4, and a double minus gives 0.
TEST(TextHelpers, GetNthNumber) {
    struct Case {
        const char *text;
        char sep;
        int n;
        int want;
    } cases[] = {
        {"12,-4,x7", ',', 0, 12}, {"12,-4,x7", ',', 1, -4}, {"12,-4,x7", ',', 2, 7},
        {"12,-4,x7", ',', 3, 0},  {"12,-4,x7", ',', -1, 0}, {"", ',', 0, 0},
        {"a,,b", ',', 1, 0},      {"1 2 3", ' ', 2, 3},     {"4-5,6", ',', 0, 4},
        {"--3", ',', 0, 0},       {"x-1y2", ',', 0, -12},
    };
    for (const Case &c : cases)
        EXPECT_EQ(get_nth_number(c.text, c.sep, c.n), c.want) << c.text << " n=" << c.n;
}

TEST(TextHelpers, Words) {
    EXPECT_STREQ(get_first_word("John Q Public"), "John");
    EXPECT_STREQ(get_first_word("alone"), "alone");
    EXPECT_STREQ(get_first_word(""), "");
    // The last word is held to the same length limit as reversed text, as the long-text test
    // shows, so both helpers are checked together.
    EXPECT_STREQ(reverse_text("abc"), "cba");
    EXPECT_STREQ(get_last_word("John Q Public"), "Public");
    EXPECT_STREQ(get_last_word("alone"), "alone");

    // A run of blanks separates tokens once, and blanks at either end add none: " lead trail "
    // holds two tokens.
    struct Case {
        const char *text;
        int want;
    } tokens[] = {{"", 0}, {"   ", 0}, {"a", 1}, {"a b  c", 3}, {" lead trail ", 2}};
    for (const Case &c : tokens)
        EXPECT_EQ(count_tokens(c.text), c.want) << '"' << c.text << '"';
    EXPECT_STREQ(get_token("a b  c", 2), "c");
    EXPECT_STREQ(get_token(" x y", 0), "x");
    // An index past the last token gives a null pointer, not an empty string, so a caller has to
    // test it before use.
    EXPECT_EQ(get_token("a b", 2), nullptr);

    // Unlike tokens, separated fields may be empty. The count is the separators plus one: three
    // commas in "a,b,,c" make four fields, and an empty text is still one field.
    EXPECT_EQ(count_char_fields("", ','), 1);
    EXPECT_EQ(count_char_fields("a,b,,c", ','), 4);
}

// Texts longer than the static buffers are cut, never written past them.
TEST(TextHelpers, LongTextsAreCut) {
    // 500 characters exceed every buffer tested below, so each result must come out one short of
    // its buffer size, the last byte being the terminator.
    std::string word(500, 'w');
    EXPECT_EQ(strlen(get_first_word(word.c_str())), size_t(WORD_SIZE - 1));
    EXPECT_EQ(strlen(reverse_text(word.c_str())), size_t(REVERSED_SIZE - 1));
    EXPECT_EQ(strlen(get_last_word(word.c_str())), size_t(REVERSED_SIZE - 1));
    // The text is 100 characters long with "b" as the very last. A count of 1 shows that "b" is
    // cut off before the tokens are counted.
    EXPECT_EQ(count_tokens((std::string(98, 'a') + " b").c_str()), 1);
    EXPECT_EQ(strlen(get_token(word.c_str(), 0)), size_t(TOKEN_COPY_SIZE - 1));
    // The name alone fills the buffer, so the possessive ending and the level word find no room
    // and must not be written past its end.
    EXPECT_EQ(strlen(format_org_name(word.c_str(), 0, 1)), size_t(ORG_NAME_SIZE - 1));
}

// The organization name is built from the last word of the person's name, a possessive ending and
// the branch's word for the level. A level without a word leaves the ending with its trailing
// blank.
TEST(TextHelpers, FormatOrgName) {
    // Zeroed storage leaves the level words that are not filled in below as empty strings.
    static BranchRecord branches[1] = {};
    strcpy(branches[0].level_word[0], "Corps");
    strcpy(branches[0].level_word[1], "Division");
    BranchRecord *saved = gBranchTable;
    int saved_count = gNumBranches;
    gBranchTable = branches;
    // With one branch in the table only branch 0 exists, which makes the later call with branch 1
    // an out-of-range case.
    gNumBranches = 1;
    EXPECT_STREQ(format_org_name("John Q. Public", 0, 1), "Public's Division");
    EXPECT_STREQ(format_org_name("Smith", 0, 0), "Smith's Corps");
    EXPECT_STREQ(format_org_name("John Q. Public", 0, 4), "Public's ");
    EXPECT_STREQ(format_org_name("John Q. Public", 0, -1), "Public's ");
    // The editor's default unit name keeps the whole trimmed name.
    EXPECT_STREQ(format_name_with_rank("  John Q. Public ", 0, 1), "John Q. Public's Division");
    EXPECT_STREQ(format_name_with_rank("Smith", 0, 3), "Smith's ");
    EXPECT_STREQ(format_name_with_rank("Smith", 1, 0), "Smith's ");
    // A null name is treated as an empty one: the ending and the level word still appear.
    EXPECT_STREQ(format_name_with_rank(nullptr, 0, 0), "'s Corps");
    // The table pointer and its count go back together, since a count that doesn't match the table
    // would let later lookups run past it.
    gBranchTable = saved;
    gNumBranches = saved_count;
}

TEST(TextHelpers, InPlaceEdits) {
    // The minus sign is dropped with the other non-digits, and a text left without digits becomes
    // "0". An empty input therefore grows by one character, and its buffer needs room for two
    // bytes.
    struct Case {
        const char *in;
        const char *want;
    } digits[] = {{"abc", "0"}, {"a1b2", "12"}, {"", "0"}, {"-7", "7"}, {"0", "0"}};
    for (const Case &c : digits) {
        char buf[16];
        strcpy(buf, c.in);
        keep_digits_only(buf);
        EXPECT_STREQ(buf, c.want) << c.in;
    }
    char text[] = "a\nb\nc";
    // Five characters lose two line feeds and three remain. The returned 4 matches those three
    // plus the terminator, not the plain text length.
    EXPECT_EQ(remove_char(text, '\n'), 4);
    EXPECT_STREQ(text, "abc");
    int a = 1, b = 2;
    swap_ints(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

// The folder part keeps its leading and closing backslash, so drive, folder and name join back
// into the path without adding anything. This holds only when the path contains a backslash.
TEST(PathHelpers, SplitPath) {
    struct Case {
        const char *path, *drive, *folder, *name;
    } cases[] = {
        {"D:\\A\\B\\c.sav", "D:", "\\A\\B\\", "c.sav"},
        {"D:c.sav", "D:", "", "D:c.sav"},   // no backslash: the whole path
        {"c.sav", "keep", "", "c.sav"},
        {"\\A\\b", "keep", "", "b"},
        {"D:\\", "D:", "\\", ""},
    };
    for (const Case &c : cases) {
        // The marker text shows whether the drive buffer was written: a path without a drive must
        // leave "keep" in place. The marker takes five bytes with its terminator, hence the extra
        // room.
        char drive[DRIVE_TEXT_SIZE + 2] = "keep";
        char folder[PATH_TEXT_SIZE], name[PATH_TEXT_SIZE];
        split_path(c.path, drive, folder, name);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(folder, c.folder) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
}

// The name is split at its first dot, not its last, and the dot stays with the extension. "a.b.c"
// gives "a" and ".b.c", so base plus extension always restores the name in these cases.
TEST(PathHelpers, SplitExtensionAndBackslash) {
    struct Case {
        const char *name, *base, *ext;
    } cases[] = {{"a.b.c", "a", ".b.c"}, {"abc", "abc", ""}, {"", "", ""}, {".x", "", ".x"}};
    for (const Case &c : cases) {
        char base[PATH_TEXT_SIZE], ext[PATH_TEXT_SIZE];
        split_file_extension(c.name, base, ext);
        EXPECT_STREQ(base, c.base) << c.name;
        EXPECT_STREQ(ext, c.ext) << c.name;
    }
    // Positions count from 0, which is why a missing backslash is reported as -1 and not as 0.
    EXPECT_EQ(last_backslash("a\\b\\c"), 3);
    EXPECT_EQ(last_backslash("abc"), -1);
    EXPECT_EQ(last_backslash(""), -1);
    EXPECT_EQ(has_drive_letter("C:\\x"), 1);
    EXPECT_EQ(has_drive_letter("x"), 0);
    EXPECT_EQ(has_drive_letter(""), 0);
}

// The caller's name keeps its line feeds; the result has none and is cut
// to PATH_TEXT_SIZE.
TEST(PathHelpers, MakePathsWorkOnACopy) {
    char name[] = "game.sav\n";
    char out[PATH_TEXT_SIZE];
    make_file_path(out, "D:", "\\saves\\", name);
    EXPECT_STREQ(out, "D:\\saves\\game.sav");
    EXPECT_STREQ(name, "game.sav\n");
    // A null drive or folder adds nothing to the path, so only the name without its line feed
    // remains.
    make_file_path(out, nullptr, nullptr, name);
    EXPECT_STREQ(out, "game.sav");

    // The last argument of make_data_file_path picks between these two folders: 1 takes the save
    // folder, 0 the scenario folder.
    strcpy(SaveGamePath, "D:\\game\\savegame\\");
    strcpy(ScenarioPath, "D:\\game\\scenario\\");
    make_data_file_path(out, name, 1);
    EXPECT_STREQ(out, "D:\\game\\savegame\\game.sav");
    make_data_file_path(out, name, 0);
    EXPECT_STREQ(out, "D:\\game\\scenario\\game.sav");
    // A name that already has a drive letter is taken as a full path, and the save folder isn't
    // put in front of it.
    make_data_file_path(out, "C:\\x.sav\n", 1);
    EXPECT_STREQ(out, "C:\\x.sav");
    EXPECT_STREQ(name, "game.sav\n");

    std::string long_name(400, 'n');
    make_file_path(out, "D:", "\\", long_name.c_str());
    EXPECT_EQ(strlen(out), size_t(PATH_TEXT_SIZE - 1));
}

TEST(PathHelpers, CountRecordsInFile) {
    install_box_script();
    // The lines probe the accepted range. The expected count of 3 fits 1, 999999 and the blank-led
    // 5, while 1000000, 0, the negative number and the header line don't count.
    FILE *f = fopen("records.txt", "w");
    fputs("1\tfirst\n999999\tlast\n1000000\ttoo big\n0\tzero\nheader line\n  5 blank-led\n"
          "-3\tnegative\n",
          f);
    fclose(f);
    char name[] = "records.txt\n";
    EXPECT_EQ(count_records_in_file(name), 3);
    EXPECT_STREQ(name, "records.txt\n");
    EXPECT_TRUE(gShownBoxes.empty());

    // A missing file gives -1, which keeps it apart from a file with no records, and the fatal box
    // names the file.
    EXPECT_EQ(count_records_in_file("missing.txt"), -1);
    ASSERT_EQ(fatal_boxes_shown(), 1);
    EXPECT_NE(gShownBoxes[0].text.find("File not found"), std::string::npos);
    EXPECT_NE(gShownBoxes[0].text.find("missing.txt"), std::string::npos);
}

// Names from data files: inside the game's folders and never a device.
TEST(PathHelpers, NamesStayInsideAndNameNoDevice) {
    strcpy(GamePath, "D:\\game\\");
    // Device names match in either case, with or without an extension, and even with a blank
    // before the dot, as in "nul .txt". The match must cover the whole name: "com1" is refused,
    // but "com10.txt" and "console.txt" pass. Windows treats reserved names as devices in any
    // folder, so subfolders are checked too.
    struct Case {
        const char *name;
        int inside;
    } cases[] = {
        {"ashford.mhx", 1},         {"sub\\a.txt", 1},        {"D:\\game\\scenario\\a.mpf", 1},
        {"a..b.txt", 1},            {"com10.txt", 1},         {"console.txt", 1},
        {"auxiliary", 1},           {"com", 1},               {"lpt0.txt", 1},
        {"..\\a.txt", 0},           {"\\a.txt", 0},           {"C:\\other\\a.txt", 0},
        {"com1", 0},                {"COM9", 0},              {"aux", 0},
        {"Aux.txt", 0},             {"con", 0},               {"prn.log", 0},
        {"NUL", 0},                 {"lpt1", 0},              {"nul .txt", 0},
        {"sub\\con.txt", 0},        {"D:\\game\\aux.txt", 0}, {"clock$", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(name_stays_inside(c.name), c.inside) << c.name;
    // An empty GamePath keeps this folder from leaking into later tests.
    GamePath[0] = 0;
}

// A name a game file gives for a member of a folder: plain names, and
// the member routine that refuses the others with the name.
TEST(PathHelpers, MembersOfAGameFolder) {
    strcpy(GamePath, "D:\\game\\");
    // A plain name has no folder part, while a member may lie in a subfolder. "sub\\a.saf" is
    // therefore a member but not plain, and "a\rb" is neither.
    struct Case {
        const char *name;
        int plain, member;
    } cases[] = {
        {"a.saf", 1, 1},  {"sub\\a.saf", 0, 1}, {"", 0, 0},          {"aux", 0, 0},     {"com1.saf", 0, 0},
        {"..", 0, 0},     {"..\\a.saf", 0, 0},  {"C:\\x.saf", 0, 0}, {"a\rb", 0, 0},   {"a/b", 0, 1},
    };
    for (const Case &c : cases) {
        // Installed again for each name, so that the box count below belongs to this name alone.
        install_box_script();
        char path[260] = "";
        EXPECT_EQ(plain_file_name(c.name), c.plain) << c.name;
        EXPECT_EQ(game_member_path("saves\\", c.name, path, sizeof path), c.member) << c.name;
        EXPECT_EQ(fatal_boxes_shown(), c.member ? 0 : 1) << c.name;
        if (c.member) {
            EXPECT_EQ(std::string(path), std::string("saves\\") + c.name);
        }
        // Null either way: a refused name is never opened, and an accepted one has no such file
        // here. It comes after the box count because a failed open may report a box of its own.
        EXPECT_EQ(open_game_member("saves\\", c.name, "rb", path, sizeof path), nullptr) << c.name;
    }
    GamePath[0] = 0;
}

// A hex number is column times 100 plus row, so 1204 is column 12, row 4, and 7 is column 0, row
// 7. The returned -1 comes with valid outputs and isn't a failure sign here.
TEST(HexHelpers, SplitHexnum) {
    int col = 0, row = 0;
    EXPECT_EQ(split_hexnum(1204, &col, &row), -1);
    EXPECT_EQ(col, 12);
    EXPECT_EQ(row, 4);
    split_hexnum(7, &col, &row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 7);
}

// Both column parities: the diagonal neighbours of an even target column
// lie a row up, those of an odd one a row down.
TEST(HexHelpers, CheckHexesAdjacent) {
    // The result is 0 for neighbours. Otherwise it is the first hex minus the second along the
    // chosen axis, 0 for x and 1 for y: columns 4 and 8 give -4. Since 0 already means adjacent, a
    // difference of 0 is returned as -1.
    struct Case {
        int x1, y1, x2, y2, axis, want;
    } cases[] = {
        {4, 5, 5, 6, 0, 0},   // x2 odd, (1, 1)
        {4, 5, 5, 4, 0, -1},  // x2 odd, (1, -1): not a neighbour
        {4, 5, 3, 6, 0, 0},   // x2 odd, (-1, 1)
        {4, 5, 5, 5, 0, 0},   // x2 odd, (1, 0)
        {5, 5, 4, 4, 0, 0},   // x2 even, (-1, -1)
        {3, 5, 4, 4, 0, 0},   // x2 even, (1, -1)
        {5, 5, 4, 6, 0, 1},   // x2 even, (-1, 1): not, minus dx
        {5, 5, 4, 6, 1, -1},  // same, minus dy
        {4, 5, 4, 6, 0, 0},   // (0, 1)
        {4, 5, 4, 4, 1, 0},   // (0, -1)
        {4, 5, 4, 5, 0, -1},  // the hex itself: difference 0
        {4, 5, 4, 8, 0, -1},  // dx 0
        {4, 5, 4, 8, 1, -3},
        {4, 5, 8, 5, 0, -4},
        {4, 5, 8, 5, 1, -1},  // dy 0
        {8, 5, 4, 5, 0, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check_hexes_adjacent(c.x1, c.y1, c.x2, c.y2, c.axis), c.want)
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") axis " << c.axis;
}

TEST(GameTypeTests, ByGameType) {
    int saved = GameType;
    // The range runs one past the known types on both sides, so -1 and 16 must count as neither
    // campaign nor computer games.
    for (int t = -1; t <= 16; t++) {
        GameType = t;
        bool campaign = t >= 10 && t <= 15;
        bool ai = t == 0 || t == 1 || t == 2 || t == 10 || t == 11 || t == 12;
        EXPECT_EQ(is_campaign_game(), campaign ? 1 : 0) << t;
        EXPECT_EQ(is_ai_game_type(), ai ? 1 : 0) << t;
    }
    GameType = saved;
}

TEST(GameTypeTests, MayPlayerAct) {
    // In a modem game AutoPlay 1 refuses even when the side isn't checked, as the second case
    // shows. Without a modem, AutoPlay 1 refuses only if the side is checked and the local side
    // isn't the one to move.
    struct Case {
        int modem, autoplay, local, current, check, want;
    } cases[] = {
        {0, 0, 0, 1, 1, 1},  // a person plays the side to move
        {1, 1, 0, 0, 0, 0},  // the peer plays in a modem game
        {1, 0, 0, 1, 1, 0},  // chat clears AutoPlay: the waiting side still may not act
        {1, 0, 1, 1, 1, 1},
        {0, 1, 0, 1, 1, 0},  // the computer plays the other side's turn
        {0, 1, 0, 1, 0, 1},  // side not checked
        {0, 1, 1, 1, 1, 1},
        {0, 2, 0, 1, 1, 1},  // only AutoPlay 1 refuses
    };
    for (const Case &c : cases) {
        modem_game = c.modem;
        AutoPlay = c.autoplay;
        LocalSide = c.local;
        CurrentPlayer = c.current;
        EXPECT_EQ(may_player_act(c.check), c.want)
            << c.modem << c.autoplay << c.local << c.current << c.check;
    }
    modem_game = AutoPlay = LocalSide = CurrentPlayer = 0;
}
