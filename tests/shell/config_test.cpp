// Configuration sources: the command line, tarnwick.ini, flags.cfg and the
// help box that is built from the message texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"

namespace {

// Checks how start-up settings reach the program's globals from the command line, the ini file and
// the saved option bytes. Each test first puts the globals or files into a known state, runs one
// parse or load, and compares the globals afterwards. The help tests replace the message box and
// program exit with recording hooks, since the real ones would stop the run. Both kinds of file
// are read from the current folder, so their fixtures remove them before and after each test.
struct Switches {
    // All fields are int, so the struct has no padding and two of them can be compared with
    // memcmp. After a reset every field is 0 except ai_mild, which is 1.
    int intro, videos, music, effects, sound_menu, combat, wibra, modem, ai_mild;
};

// The initialisers are matched to the fields by position, so both lists must keep the same order.
Switches current_switches()
{
    return {SkipIntroVideo,  NoVideos,
            MusicOff,        SoundFxOff,
            SoundMenuOff,    command_line_no_combat_log,
            command_line_no_wibra_log, command_line_no_modem_log,
            AiMoveRollsMild};
}

// Gives each switch the opposite of its reset value, so one that the parser forgets to reset shows
// up as a difference.
void set_all_switches()
{
    SkipIntroVideo = NoVideos = MusicOff = SoundFxOff = SoundMenuOff = 1;
    command_line_no_combat_log = command_line_no_wibra_log = command_line_no_modem_log = 1;
    AiMoveRollsMild = 0;
}

struct LineCase {
    const char *line;
    Switches want;
};

// The cases fix the parsing rules. Only the letter right after '-' or '/' counts, so "-iv" sets
// the intro switch but not the video one, while "-i-v" sets both without a space. Capitals work
// too; unknown letters, a lone dash and letters without a dash change nothing.
TEST(CommandLine, OptionsSetTheirSwitches)
{
    //                      intro vid mus fx menu cmb wib mdm mild
    const LineCase cases[] = {
        {"-i -v",            {1, 1, 0, 0, 0, 0, 0, 0, 1}},
        {"-i-v",             {1, 1, 0, 0, 0, 0, 0, 0, 1}},
        {"-iv",              {1, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"/V",               {0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {"-l",               {0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"-s",               {0, 0, 1, 1, 1, 0, 0, 0, 1}},
        {"-x",               {0, 0, 1, 1, 1, 0, 0, 0, 1}},
        {"-p",               {0, 0, 0, 1, 1, 0, 0, 0, 1}},
        {"-a",               {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"-c -f -m",         {0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"-u -z -",          {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"",                 {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"i v s",            {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"-i -s -v",         {1, 1, 1, 1, 1, 0, 0, 0, 1}},
    };
    for (const LineCase &c : cases) {
        set_all_switches();   // every parse starts from reset switches
        parse_command_line(c.line);
        Switches got = current_switches();
        EXPECT_EQ(0, memcmp(&got, &c.want, sizeof got)) << "command line \"" << c.line << "\"";
    }
}

// A null line must still reset the switches, just as an empty one does.
TEST(CommandLine, NullLineOnlyResets)
{
    set_all_switches();
    parse_command_line(nullptr);
    Switches got = current_switches();
    Switches want = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(0, memcmp(&got, &want, sizeof got));
}

TEST(CommandLine, DebugHitSwitch)
{
    // This switch is not part of Switches; it is cleared first so that the 1 can only come from
    // the parser.
    ForceLeaderHit = 0;
    parse_command_line("/D");
    EXPECT_EQ(1, ForceLeaderHit);
}

TEST(CommandLine, MissingLanguageLibraryKeepsProgramResources)
{
    // Win32 resource calls take a null module as the program itself, so a failed language load
    // must leave it null for the built-in texts to be used.
    ResourceModule = nullptr;
    parse_command_line("-2");
    EXPECT_EQ(nullptr, ResourceModule);
}

// ---- The help box ----

std::vector<std::string> boxes;
// Kept at namespace scope because the hooks are plain functions and cannot carry state of their
// own.
std::vector<int> exits;

int record_box(const char *text, const char *, unsigned)
{
    boxes.push_back(text);
    return IDYES;
}

void record_exit(int code) { exits.push_back(code); }

class HelpBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.clear();
        exits.clear();
        gMessageBoxHook = record_box;
        gConfigExitHook = record_exit;
        CommandLineHelpPending = 0;
    }
    // The hooks and the pending flag are globals: left set, they would send a later test's boxes
    // here or bring up help it never asked for.
    void TearDown() override
    {
        gMessageBoxHook = nullptr;
        gConfigExitHook = nullptr;
        CommandLineHelpPending = 0;
    }
};

// The help is made of message texts, which start-up loads only after the
// command line: the option asks for it, and it is shown once they are
// there, with the same exit code.
TEST_F(HelpBox, WaitsForTheTextsThenEndsWithCodeOne)
{
    // Each spelling runs the whole cycle, so both vectors are emptied at the start of each round.
    for (const char *line : {"-h", "/?", "-H"}) {
        boxes.clear();
        exits.clear();
        parse_command_line(line);
        EXPECT_TRUE(boxes.empty()) << line;
        EXPECT_TRUE(exits.empty()) << line;
        // The texts are loaded from the test program's own resources, and only after the parse, in
        // the same order as at start-up.
        ResourceModule = GetModuleHandleA(nullptr);
        load_string_table();
        show_pending_command_line_help();
        // The counts are fatal checks because boxes[0] and exits[0] below must not be read from an
        // empty vector.
        ASSERT_EQ(1u, boxes.size()) << line;
        ASSERT_EQ(1u, exits.size()) << line;
        EXPECT_EQ(1, exits[0]);
        EXPECT_NE(std::string::npos, boxes[0].find("-i\tSkip Intro\r\n-s\tDo not use music\r\n"));
    }
}

// The whole text is compared, line ends and blank lines included, so a change to any of the
// message texts it uses must be made here too. Some accepted options, such as -a and -D, are not
// listed in it.
TEST_F(HelpBox, TextInOrder)
{
    ResourceModule = GetModuleHandleA(nullptr);
    load_string_table();
    char text[2048];
    build_command_line_help(text, sizeof text);
    EXPECT_STREQ("Version 1.39\r\n"
                 "\r\n"
                 "Valid Command Line Options  (Preceded by '-' or '/')\r\n"
                 "     \r\n"
                 "-i\tSkip Intro\r\n"
                 "-s\tDo not use music\r\n"
                 "-x\tDo not use sound effects and speech\r\n"
                 "-p\tDo not use speech\r\n"
                 "-m\tDon't create modem.log\r\n"
                 "-c\tDon't create combat.log\r\n"
                 "-f\tDon't create wibra.log\r\n"
                 "-l\tDon't create any log files\r\n"
                 "-v\tDo not show any videos\r\n"
                 "     \r\n",
                 text);
}

TEST_F(HelpBox, NothingPendingShowsNothing)
{
    parse_command_line("-i -v");
    show_pending_command_line_help();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(exits.empty());
}

// ---- tarnwick.ini ----

void write_file(const char *name, const std::string &text)
{
    // Binary mode keeps the bytes as given; text mode would turn each "\r\n" into "\r\r\n".
    FILE *f = fopen(name, "wb");
    ASSERT_NE(nullptr, f);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

class IniFile : public ::testing::Test {
protected:
    void SetUp() override { remove("tarnwick.ini"); }
    void TearDown() override { remove("tarnwick.ini"); }
};

TEST_F(IniFile, NoFileKeepsDefaults)
{
    // Set by hand because, with no file, the read must leave the weights as they are.
    VictoryWeightP1 = VictoryWeightP2 = 10;
    read_ini_settings();
    EXPECT_EQ(10, VictoryWeightP1);
    EXPECT_EQ(10, VictoryWeightP2);
    EXPECT_STREQ("\\TARNWICK\\", CdRootPath);
    EXPECT_STREQ("", GamePath);
    EXPECT_STREQ("", LanguageDir);
    // The file is looked for in the current folder.
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    EXPECT_EQ(std::string(folder) + "\\tarnwick.ini", IniFilePath);
}

// A file that lacks a key is not the same as no file: the missing path becomes "error" and the
// missing weight 0, where no file would leave the weight alone. Numbers skip leading blanks and
// stop at the first character that is not a digit, so "  -35xyz" gives -35.
TEST_F(IniFile, KeysAndMissingKeys)
{
    write_file("tarnwick.ini",
               "[main]\r\n"
               "cdrootpath=D:\\game\\cd\\\r\n"
               "language=english\\\r\n"
               "victoryweightp2=  -35xyz\r\n");
    read_ini_settings();
    EXPECT_STREQ("D:\\game\\cd\\TARNWICK\\", CdRootPath);
    EXPECT_STREQ("english\\", LanguageDir);
    EXPECT_STREQ("error", GamePath);      // no gamepath key
    EXPECT_EQ(0, VictoryWeightP1);        // no victoryweightp1 key
    EXPECT_EQ(-35, VictoryWeightP2);
}

TEST_F(IniFile, KeyNamesIgnoreCase)
{
    // Section and key names are both written in another case than in the test above.
    write_file("tarnwick.ini", "[MAIN]\r\nGamePath=D:\\game\\\r\nVictoryWeightP1=60\r\n");
    read_ini_settings();
    EXPECT_STREQ("D:\\game\\", GamePath);
    EXPECT_EQ(60, VictoryWeightP1);
}

// The longest values the file can give stay inside their texts, the CD
// root with its "TARNWICK\" too.
TEST_F(IniFile, LongValuesStayInTheirBuffers)
{
    // Each value is 50 characters too long and must be cut to INI_VALUE_SIZE - 1 plus the
    // terminator. The CD root then gains the 9 characters of "TARNWICK\", so its buffer has to be
    // larger than the others.
    std::string root(INI_VALUE_SIZE + 50, 'r');
    std::string game(INI_VALUE_SIZE + 50, 'g');
    write_file("tarnwick.ini", "[main]\r\ncdrootpath=" + root + "\r\ngamepath=" + game +
                                   "\r\nlanguage=" + game + "\r\n");
    read_ini_settings();
    std::string want = std::string(INI_VALUE_SIZE - 1, 'r') + "TARNWICK\\";
    EXPECT_EQ(want, CdRootPath);
    EXPECT_EQ(std::string(INI_VALUE_SIZE - 1, 'g'), GamePath);
    EXPECT_EQ(std::string(INI_VALUE_SIZE - 1, 'g'), LanguageDir);
}

// A current folder far longer than 100 characters is still found.
TEST_F(IniFile, DeepCurrentFolder)
{
    char home[MAX_PATH];
    GetCurrentDirectoryA(sizeof home, home);
    std::string deep = "deep_folder_with_a_rather_long_name_for_the_ini_test";
    CreateDirectoryA(deep.c_str(), nullptr);
    // The two names and the backslash between them make 52 + 1 + 86 = 139 characters, so the path
    // passes 100 wherever the test is run.
    std::string deeper = deep + "\\" + deep + "_again_and_again_to_pass_the_limit";
    CreateDirectoryA(deeper.c_str(), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(deeper.c_str()));
    write_file("tarnwick.ini", "[main]\r\nvictoryweightp1=77\r\n");
    read_ini_settings();
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);
    // The file is removed while its folder is still current, since TearDown looks only in the home
    // folder. The folder is restored before the checks, so later tests start from the usual place.
    remove("tarnwick.ini");
    SetCurrentDirectoryA(home);
    EXPECT_GT(strlen(here), 100u);
    EXPECT_EQ(std::string(here) + "\\tarnwick.ini", IniFilePath);
    EXPECT_EQ(77, VictoryWeightP1);
}

// ---- flags.cfg ----

class FlagsFile : public ::testing::Test {
protected:
    void SetUp() override { remove(FLAGS_CFG_FILE); }
    void TearDown() override { remove(FLAGS_CFG_FILE); }
};

TEST_F(FlagsFile, Defaults)
{
    // The filler is neither 0 nor 1, so an option the defaults fail to write is noticed even where
    // 0 is expected.
    memset(game_option_bytes(), 0x55, NUM_OPTION_BYTES);
    set_game_option_defaults();
    const uint8_t want[NUM_OPTION_BYTES] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,
                                            0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(want, game_option_bytes(), NUM_OPTION_BYTES));
}

TEST_F(FlagsFile, MissingFileKeepsOptions)
{
    set_game_option_defaults();
    GameOptions.grid = 1;
    // The turn limit is held outside the option bytes, so it is checked separately.
    TurnTimeLimit = 7;
    load_flags_cfg();
    EXPECT_EQ(1, GameOptions.grid);
    EXPECT_EQ(7, TurnTimeLimit);
}

TEST_F(FlagsFile, SaveThenLoadGivesTheSameBytes)
{
    uint8_t bytes[NUM_OPTION_BYTES];
    // Gives 3, 10, 17 and so on, all different, so a moved or swapped byte is caught. They also
    // show that values other than 0 and 1 survive unchanged.
    for (int i = 0; i < NUM_OPTION_BYTES; i++)
        bytes[i] = (uint8_t)(i * 7 + 3);
    memcpy(game_option_bytes(), bytes, NUM_OPTION_BYTES);
    save_flags_cfg();
    FILE *f = fopen(FLAGS_CFG_FILE, "rb");
    ASSERT_NE(nullptr, f);
    // Larger than the option block, so extra bytes in the file would show in the count read.
    uint8_t on_disk[64];
    size_t n = fread(on_disk, 1, sizeof on_disk, f);
    fclose(f);
    ASSERT_EQ((size_t)NUM_OPTION_BYTES, n);   // no header, no count
    EXPECT_EQ(0, memcmp(bytes, on_disk, NUM_OPTION_BYTES));

    set_game_option_defaults();
    load_flags_cfg();
    EXPECT_EQ(0, memcmp(bytes, game_option_bytes(), NUM_OPTION_BYTES));
}

TEST_F(FlagsFile, ShortFileFillsOnlyItsBytes)
{
    // The value 9 appears nowhere in the defaults, so bytes 0 to 9 can be told from the untouched
    // ones after them.
    write_file(FLAGS_CFG_FILE, std::string(10, '\x09'));
    set_game_option_defaults();
    uint8_t before[NUM_OPTION_BYTES];
    memcpy(before, game_option_bytes(), NUM_OPTION_BYTES);
    load_flags_cfg();
    for (int i = 0; i < NUM_OPTION_BYTES; i++)
        EXPECT_EQ(i < 10 ? 9 : before[i], game_option_bytes()[i]) << "byte " << i;
}

TEST_F(FlagsFile, TimeLimitByteBecomesTheTurnLimit)
{
    for (int minutes : {20, 30, 0}) {
        std::string bytes(NUM_OPTION_BYTES, '\0');
        // Byte 14 holds the time limit in minutes.
        bytes[14] = (char)minutes;
        write_file(FLAGS_CFG_FILE, bytes);
        // Starting from 99 proves that a stored 0 is copied as well, and not taken as "no value".
        TurnTimeLimit = 99;
        load_flags_cfg();
        EXPECT_EQ(minutes, TurnTimeLimit);
    }
}

}  // namespace
